// The running program on Linux.
// Implements: the program path from /proc/self/exe; the processor count from
// the affinity mask (falling back to the online count); ending the process
// with _exit; a detached start of another program through posix_spawn with no
// arguments and the inherited environment and folder; a run with arguments in
// a given folder that waits for the program (posix_spawn with a chdir file
// action, waitpid); opening a path with the desktop's handler (xdg-open
// from PATH, reaped by a detached thread).
// Does not: query other processes or modules, or reap a detached program
// (the caller ends soon after it).
#include "platform/os/process.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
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

bool setCurrentDirectory(const char* path) { return path != nullptr && ::chdir(path) == 0; }

bool getCurrentDirectory(char* buffer, std::uint32_t size) {
    return buffer != nullptr && size != 0 && ::getcwd(buffer, size) != nullptr;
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

bool openInShell(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    // The path is one argument of the handler, never a command line.
    char* const arguments[] = {const_cast<char*>("xdg-open"), const_cast<char*>(path), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    std::thread([child] {
        int status = 0;
        (void)::waitpid(child, &status, 0);
    }).detach();
    return true;
}

int runProgramAndWait(const char* path, const char* const* arguments, const char* folder) {
    if (path == nullptr || path[0] == '\0') {
        return -1;
    }
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode) || ::access(path, X_OK) != 0) {
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path));
    for (const char* const* argument = arguments; argument != nullptr && *argument != nullptr; ++argument) {
        argv.push_back(const_cast<char*>(*argument));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    // The folder changes in the child alone.
    if (folder != nullptr && folder[0] != '\0' && ::posix_spawn_file_actions_addchdir_np(&actions, folder) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, path, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Platform
