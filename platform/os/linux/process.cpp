// Program start and the running program's path on Linux.
// Implements: the program path from /proc/self/exe, a detached start through
// posix_spawn with no arguments and the inherited environment and folder.
// Does not: reap the started process (the caller ends soon after it), or pass
// arguments.
#include "platform/os/process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

bool currentProgramPath(std::string& path) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            path = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool startProgram(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    // posix_spawn reports a missing program only through the child's exit on
    // some systems; check first so the caller learns of it.
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode) || ::access(path, X_OK) != 0) {
        return false;
    }
    char* const arguments[] = {const_cast<char*>(path), nullptr};
    pid_t child = 0;
    int result = ::posix_spawn(&child, path, nullptr, nullptr, arguments, environ);
    return result == 0;
}

}  // namespace Platform
