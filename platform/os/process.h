// The running program (its file, the processors it may use, its end) and
// the start of other programs.
#pragma once

#include <cstdint>

namespace Platform {

// Copies the program's full path into buffer (cut to size - 1 characters and
// always terminated) and returns the number of characters copied; 0 on failure.
std::uint32_t getExecutablePath(char* buffer, std::uint32_t size);
// The process's working folder: relative paths are opened from it.
bool setCurrentDirectory(const char* path);
// Copies the working folder (terminated); false when it does not fit.
bool getCurrentDirectory(char* buffer, std::uint32_t size);
// Processors this process may run on; at least 1.
std::uint32_t getProcessorCount();
// Ends the process at once with the exit code, without running exit handlers.
[[noreturn]] void fatalExit(int exitCode);

// Starts the program at the path as a new process with no arguments, this
// process's environment and current folder and normal priority, and does not
// wait for it. False when the program cannot be started (missing, not
// executable, or the process cannot be created).
bool startProgram(const char* path);

// Runs the program at the path with the arguments (null-terminated list, not
// counting the program itself) in the folder (null: this process's), without
// a shell, and waits until it ends. This process's own working folder never
// changes: other threads open relative paths meanwhile. The exit code, or -1
// when the program cannot be started or did not end normally.
int runProgramAndWait(const char* path, const char* const* arguments, const char* folder);

// Opens the file or folder with the desktop's handler for it (the shell's
// "open" verb), without a shell between and without waiting; the handler's
// end is collected in the background. False when no handler can be started.
bool openInShell(const char* path);

}  // namespace Platform
