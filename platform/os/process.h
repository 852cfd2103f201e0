// The running program (its file, the processors it may use, its end) and
// the start of other programs.
#pragma once

#include <cstdint>

namespace Platform {

// Copies the program's full path into buffer (cut to size - 1 characters and
// always terminated) and returns the number of characters copied; 0 on failure.
std::uint32_t getExecutablePath(char* buffer, std::uint32_t size);
// Processors this process may run on; at least 1.
std::uint32_t getProcessorCount();
// Ends the process at once with the exit code, without running exit handlers.
[[noreturn]] void fatalExit(int exitCode);

// Starts the program at the path as a new process with no arguments, this
// process's environment and current folder and normal priority, and does not
// wait for it. False when the program cannot be started (missing, not
// executable, or the process cannot be created).
bool startProgram(const char* path);

}  // namespace Platform
