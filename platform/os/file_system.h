// Folders and file attributes: create folders, query, remove and rename.
// Names are UTF-8; '\' separates folders as well as '/'.
#pragma once

#include <cstdint>

namespace Platform {

struct FileAttributes {
    bool isDirectory;
    bool isReadOnly;  // no write permission bits
};

// False when nothing is there. Like reading, falls back to a lookup without
// regard to letter case when the exact name is missing.
bool getFileAttributes(const char* name, FileAttributes* attributes);
// A file that is not a folder / a folder.
bool fileExists(const char* name);
bool directoryExists(const char* name);

// Creates the folder and, when withParents, every missing folder above it.
// True when the folder exists afterwards.
bool createDirectory(const char* name, bool withParents);
bool removeFile(const char* name);
// Removes an empty folder.
bool removeDirectory(const char* name);
// Renames a file, replacing an existing file of the new name in one step.
bool renameFile(const char* from, const char* to);
// The last-write time of a file or folder in nanoseconds since 1970; false
// when nothing is there (with the same case-insensitive fallback as above).
bool getLastWriteTime(const char* name, std::int64_t* time);

}  // namespace Platform
