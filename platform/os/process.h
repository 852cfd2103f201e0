// Starting other programs and the path of the running program.
#pragma once

#include <string>

namespace Platform {

// Full path of the running program's file. False when it cannot be found.
bool currentProgramPath(std::string& path);

// Starts the program at the path as a new process with no arguments, this
// process's environment and current folder and normal priority, and does not
// wait for it. False when the program cannot be started (missing, not
// executable, or the process cannot be created).
bool startProgram(const char* path);

}  // namespace Platform
