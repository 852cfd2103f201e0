// The running program on Linux.
// Implements: the program path from /proc/self/exe; the processor count from
// the affinity mask (falling back to the online count); ending the process
// with _exit; a detached start of another program through posix_spawn with no
// arguments and the inherited environment and folder.
// Does not: query other processes or modules, reap a started program (the
// caller ends soon after it), or pass arguments.
#include "platform/os/process.h"

#include <cstring>

#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

std::uint32_t getExecutablePath(char* buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof(path))) {
        buffer[0] = '\0';
        return 0;
    }
    std::uint32_t copied = static_cast<std::uint32_t>(length);
    if (copied > size - 1) {
        copied = size - 1;
    }
    std::memcpy(buffer, path, copied);
    buffer[copied] = '\0';
    return copied;
}

std::uint32_t getProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return static_cast<std::uint32_t>(count);
        }
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::uint32_t>(online) : 1u;
}

void fatalExit(int exitCode) {
    ::_exit(exitCode);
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
    return ::posix_spawn(&child, path, nullptr, nullptr, arguments, environ) == 0;
}

}  // namespace Platform
