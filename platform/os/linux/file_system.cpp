// Folders and attributes on Linux.
// Implements: attribute and last-write-time queries with the case-insensitive fallback lookup;
// folder creation with parents; removal; rename over an existing file in one
// step; '\' mapped to '/'.
// Does not: enumerate folders; change attributes; use the fallback lookup for
// anything that creates, removes or renames.
#include "platform/os/file_system.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/linux/path_lookup.h"

namespace Platform {
namespace {

// Follows symbolic links, so a link to a folder counts as one; a path that cannot be queried gives
// false.
bool isDirectoryPath(const char* path) {
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool getFileAttributes(const char* name, FileAttributes* attributes) {
    char path[kPathBufferSize];
    if (!toSystemPath(name, path, sizeof(path))) {
        return false;
    }
    struct stat status;
    if (::stat(path, &status) != 0) {
        char found[kPathBufferSize];
        // errno is tested first, before the lookup can overwrite it. Only ENOENT leads to the
        // second try; a denied path, for example, fails at once.
        if (errno != ENOENT || !findPathIgnoringCase(path, found, sizeof(found)) || ::stat(found, &status) != 0) {
            return false;
        }
    }
    // A null pointer is allowed and turns the call into a plain existence test.
    if (attributes != nullptr) {
        attributes->isDirectory = S_ISDIR(status.st_mode);
        // Read-only means that no class has a write bit: 0444 is, 0464 is not. Whether the caller
        // itself may write is not considered.
        attributes->isReadOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    return true;
}

// Gives nanoseconds since the Unix epoch: 2 s and 5 ns become 2000000005. On failure the output
// stays untouched.
bool getLastWriteTime(const char* name, std::int64_t* time) {
    char path[kPathBufferSize];
    if (!toSystemPath(name, path, sizeof(path))) {
        return false;
    }
    struct stat status;
    if (::stat(path, &status) != 0) {
        char found[kPathBufferSize];
        if (errno != ENOENT || !findPathIgnoringCase(path, found, sizeof(found)) || ::stat(found, &status) != 0) {
            return false;
        }
    }
    *time = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

bool fileExists(const char* name) {
    FileAttributes attributes;
    // The attributes are filled only on success, so the && must test the result first. Anything
    // but a folder counts, devices included.
    return getFileAttributes(name, &attributes) && !attributes.isDirectory;
}

bool directoryExists(const char* name) {
    FileAttributes attributes;
    return getFileAttributes(name, &attributes) && attributes.isDirectory;
}

bool createDirectory(const char* name, bool withParents) {
    char path[kPathBufferSize];
    if (!toSystemPath(name, path, sizeof(path)) || path[0] == '\0') {
        return false;
    }
    if (withParents) {
        // Starting at the second character keeps a leading '/' from being cut to an empty path.
        // For "a/b/c" the loop makes "a" and "a/b"; the call after it makes the last part.
        for (char* cursor = path + 1; *cursor != '\0'; ++cursor) {
            if (*cursor != '/') {
                continue;
            }
            *cursor = '\0';
            ::mkdir(path, 0777);
            *cursor = '/';
        }
    }
    ::mkdir(path, 0777);
    // Success is judged by the end state: a folder that already existed gives true, a regular file
    // of that name false.
    return isDirectoryPath(path);
}

bool removeFile(const char* name) {
    char path[kPathBufferSize];
    // unlink refuses folders and removes a symbolic link itself, not its target.
    return toSystemPath(name, path, sizeof(path)) && ::unlink(path) == 0;
}

bool removeDirectory(const char* name) {
    char path[kPathBufferSize];
    // rmdir fails on a folder that still has entries.
    return toSystemPath(name, path, sizeof(path)) && ::rmdir(path) == 0;
}

bool renameFile(const char* from, const char* to) {
    char source[kPathBufferSize];
    char target[kPathBufferSize];
    // A missing source passes the folder check and then fails in rename.
    return toSystemPath(from, source, sizeof(source)) && toSystemPath(to, target, sizeof(target)) &&
           !isDirectoryPath(source) && ::rename(source, target) == 0;
}

}  // namespace Platform
