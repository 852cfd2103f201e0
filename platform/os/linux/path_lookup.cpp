// Path helpers on Linux.
// Implements: '\' to '/' mapping; per-part case-insensitive lookup (ASCII
// letters only; other bytes must match exactly).
// Does not: fold the case of non-ASCII letters; cache directory listings.
#include "platform/os/linux/path_lookup.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace Platform {
namespace {

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return b[length] == '\0';
}

bool append(char* path, std::size_t* length, std::size_t size, const char* part, std::size_t partLength) {
    if (*length + partLength + 1 >= size) {
        return false;
    }
    std::memcpy(path + *length, part, partLength);
    *length += partLength;
    path[*length] = '\0';
    return true;
}

// Looks the part up in the folder found so far; stores the matching name.
bool matchPart(const char* folder, const char* part, std::size_t partLength, char* match, std::size_t matchSize) {
    DIR* directory = ::opendir(folder[0] != '\0' ? folder : ".");
    if (directory == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(directory)) {
        if (!equalIgnoringAsciiCase(part, entry->d_name, partLength)) {
            continue;
        }
        const std::size_t length = std::strlen(entry->d_name);
        if (length < matchSize && (!found || std::strcmp(entry->d_name, match) < 0)) {
            std::memcpy(match, entry->d_name, length + 1);
            found = true;
        }
    }
    ::closedir(directory);
    return found;
}

}  // namespace

bool toSystemPath(const char* name, char* path, std::size_t size) {
    if (name == nullptr) {
        return false;
    }
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i + 1 >= size) {
            return false;
        }
        path[i] = name[i] == '\\' ? '/' : name[i];
    }
    path[i] = '\0';
    return true;
}

bool findPathIgnoringCase(const char* path, char* found, std::size_t size) {
    std::size_t length = 0;
    found[0] = '\0';
    const char* cursor = path;
    if (*cursor == '/') {
        if (!append(found, &length, size, "/", 1)) {
            return false;
        }
        ++cursor;
    }
    while (*cursor != '\0') {
        const char* end = std::strchr(cursor, '/');
        const std::size_t partLength = end != nullptr ? static_cast<std::size_t>(end - cursor) : std::strlen(cursor);
        if (partLength > 0) {
            const std::size_t folderLength = length;
            if (!append(found, &length, size, cursor, partLength)) {
                return false;
            }
            struct stat status;
            const bool dots = (partLength == 1 && cursor[0] == '.') ||
                              (partLength == 2 && cursor[0] == '.' && cursor[1] == '.');
            if (!dots && ::lstat(found, &status) != 0) {
                char match[256];
                found[folderLength] = '\0';
                if (!matchPart(found, cursor, partLength, match, sizeof(match))) {
                    return false;
                }
                length = folderLength;
                if (!append(found, &length, size, match, std::strlen(match))) {
                    return false;
                }
            }
            if (end != nullptr && !append(found, &length, size, "/", 1)) {
                return false;
            }
        }
        if (end == nullptr) {
            break;
        }
        cursor = end + 1;
    }
    return true;
}

}  // namespace Platform
