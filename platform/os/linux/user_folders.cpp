// Per-user folders and values on Linux.
// Implements: Saved Games as $XDG_DATA_HOME (default ~/.local/share), application
// data as $XDG_CONFIG_HOME (default ~/.config), $KORVANE_USER_ROOT overriding
// both; per-user values as small text files under the application data folder.
// Does not: follow the XDG user-dirs configuration, or lock values against
// concurrent writers (the last rename wins).
#include "platform/os/user_folders.h"

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/file_system.h"

namespace Platform {
namespace {

bool homeFolder(std::string& path) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        path = home;
        return true;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        path = found->pw_dir;
        return true;
    }
    return false;
}

// The XDG rule: a relative value is invalid and the default applies.
bool xdgFolder(const char* variable, const char* rootPart, const char* homeDefault, std::string& path) {
    const char* root = std::getenv("KORVANE_USER_ROOT");
    if (root != nullptr && root[0] != '\0') {
        path = std::string(root) + "/" + rootPart;
        return true;
    }
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        path = value;
        return true;
    }
    if (!homeFolder(path)) {
        return false;
    }
    path += homeDefault;
    return true;
}

// Appends the parts of a relative path split at '\' or '/'; refuses parts that
// would leave the folder.
bool appendRelative(std::string& path, const char* relative) {
    std::string part;
    auto flush = [&]() {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        path += '/';
        path += part;
        part.clear();
        return true;
    };
    for (const char* cursor = relative; *cursor != '\0'; ++cursor) {
        if (*cursor == '\\' || *cursor == '/') {
            if (!flush()) return false;
        } else {
            part += *cursor;
        }
    }
    return flush();
}

bool userValuePath(const char* key, const char* name, std::string& path) {
    if (key == nullptr || name == nullptr || !applicationDataFolder(path)) {
        return false;
    }
    std::string relative = key;
    for (const char* prefix : {"Software\\", "Software/"}) {
        if (relative.rfind(prefix, 0) == 0) {
            relative.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    }
    relative += '/';
    relative += name;
    return appendRelative(path, relative.c_str());
}

}  // namespace

bool savedGamesFolder(std::string& path) {
    return xdgFolder("XDG_DATA_HOME", "data", "/.local/share", path);
}

bool savedGamesPath(const char* relative, std::string& path) {
    if (relative == nullptr || !savedGamesFolder(path)) {
        return false;
    }
    return appendRelative(path, relative);
}

bool applicationDataFolder(std::string& path) {
    return xdgFolder("XDG_CONFIG_HOME", "config", "/.config", path);
}

bool readUserValue(const char* key, const char* name, std::string& value) {
    std::string path;
    if (!userValuePath(key, name, path)) {
        return false;
    }
    FileHandle file = kInvalidFileHandle;
    if (openFileForReading(path.c_str(), &file) != FileStatus::Ok) {
        return false;
    }
    std::uint64_t size = 0;
    bool ok = getFileSize(file, &size) && size < 0x10000;
    std::uint32_t got = 0;
    if (ok) {
        value.assign(static_cast<std::size_t>(size), '\0');
        ok = readFile(file, value.data(), static_cast<std::uint32_t>(size), &got) && got == size;
    }
    closeFile(file);
    return ok;
}

bool writeUserValue(const char* key, const char* name, const std::string& value) {
    std::string path;
    if (!userValuePath(key, name, path)) {
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || !createDirectory(path.substr(0, slash).c_str(), true)) {
        return false;
    }
    return replaceUserFile(path, value.data(), value.size());
}

bool replaceUserFile(const std::string& path, const void* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        return false;
    }
    const std::string temporary = path + ".new";
    FileHandle file = kInvalidFileHandle;
    if (openFileForWriting(temporary.c_str(), &file) != FileStatus::Ok) {
        return false;
    }
    // A stale ".new" from an earlier failed attempt may be longer.
    std::uint32_t written = 0;
    bool ok = truncateFile(file) && writeFile(file, data, static_cast<std::uint32_t>(size), &written) &&
              written == size;
    ok = closeFile(file) && ok;
    if (!ok || !renameFile(temporary.c_str(), path.c_str())) {
        removeFile(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Platform
