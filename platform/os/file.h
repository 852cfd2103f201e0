// Files: open for reading or writing, read, write, seek, size, truncate, close.
// Names are UTF-8; '\' separates folders as well as '/'.
#pragma once

#include <cstdint>

namespace Platform {

using FileHandle = std::intptr_t;
constexpr FileHandle kInvalidFileHandle = -1;

enum class FileStatus {
    Ok,
    NotFound,        // the file (or a folder on its path) does not exist
    WriteProtected,  // the file exists but may not be written
    Failed,          // any other reason
};

enum class SeekOrigin { Begin, Current, End };

// Opens an existing file for sequential reading; others may read it too. When
// the exact name is missing, each part of the path is looked up again without
// regard to letter case (data files are named in lower case).
FileStatus openFileForReading(const char* name, FileHandle* handle);
// Opens a file for writing, creating it when missing; existing content is kept
// (truncateFile cuts it). The name is used exactly as given. A file without
// write permission bits counts as write protected for every user.
FileStatus openFileForWriting(const char* name, FileHandle* handle);

// Reads until size bytes arrived or the file ended; bytesRead gets the count.
// False on a read error (bytesRead still holds what arrived).
bool readFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* bytesRead);
// Writes all size bytes; false on an error (bytesWritten holds what was written).
bool writeFile(FileHandle handle, const void* buffer, std::uint32_t size, std::uint32_t* bytesWritten);
// Moves the file position; newPosition, when given, receives it.
bool seekFile(FileHandle handle, std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition);
bool getFileSize(FileHandle handle, std::uint64_t* size);
// Sets the end of the file at the current position (files open for writing only).
bool truncateFile(FileHandle handle);
bool closeFile(FileHandle handle);

}  // namespace Platform
