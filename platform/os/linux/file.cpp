// Files on Linux.
// Implements: reading (existing files, case-insensitive fallback lookup) and
// writing (created when missing, never truncated on open) over file
// descriptors; read and write loops over short counts and EINTR; 64-bit seeks;
// size; truncation at the current position; '\' mapped to '/'; UTF-8 names
// passed through as bytes.
// Does not: lock files or deny sharing (every open allows others to read and
// write); open folders as files.
#include "platform/os/file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/linux/path_lookup.h"

namespace Platform {
namespace {

// Largest count handed to one system call.
constexpr std::uint32_t kChunk = 1u << 30;

FileStatus statusOf(int error) {
    return error == ENOENT || error == ENOTDIR ? FileStatus::NotFound : FileStatus::Failed;
}

// Opens an existing regular file for reading; folders are refused.
FileStatus openExisting(const char* path, int* descriptor) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return statusOf(errno);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        return FileStatus::Failed;
    }
    *descriptor = fd;
    return FileStatus::Ok;
}

bool isOpen(FileHandle handle) {
    return handle >= 0;
}

int descriptorOf(FileHandle handle) {
    return static_cast<int>(handle);
}

}  // namespace

FileStatus openFileForReading(const char* name, FileHandle* handle) {
    char path[kPathBufferSize];
    if (handle == nullptr || !toSystemPath(name, path, sizeof(path))) {
        return FileStatus::Failed;
    }
    *handle = kInvalidFileHandle;
    int fd = -1;
    FileStatus status = openExisting(path, &fd);
    if (status == FileStatus::NotFound) {
        char found[kPathBufferSize];
        if (findPathIgnoringCase(path, found, sizeof(found))) {
            status = openExisting(found, &fd);
        }
    }
    if (status != FileStatus::Ok) {
        return status;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    *handle = fd;
    return FileStatus::Ok;
}

FileStatus openFileForWriting(const char* name, FileHandle* handle) {
    char path[kPathBufferSize];
    if (handle == nullptr || !toSystemPath(name, path, sizeof(path))) {
        return FileStatus::Failed;
    }
    *handle = kInvalidFileHandle;
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The privileged user may write any file; a file without write bits is
        // still treated as read-only, as the target treats its read-only flag.
        struct stat status;
        if (::fstat(fd, &status) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            ::close(fd);
            return FileStatus::WriteProtected;
        }
    } else if (errno == ENOENT) {
        fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            return statusOf(errno);
        }
    } else {
        // It exists but cannot be written: tell a protected file from a path
        // that cannot be opened at all.
        int reader = -1;
        const FileStatus readable = openExisting(path, &reader);
        if (readable != FileStatus::Ok) {
            return readable;
        }
        ::close(reader);
        return FileStatus::WriteProtected;
    }
    *handle = fd;
    return FileStatus::Ok;
}

bool readFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* bytesRead) {
    std::uint32_t total = 0;
    bool ok = isOpen(handle) && (buffer != nullptr || size == 0);
    auto* cursor = static_cast<unsigned char*>(buffer);
    while (ok && total < size) {
        const std::uint32_t want = size - total < kChunk ? size - total : kChunk;
        const ssize_t got = ::read(descriptorOf(handle), cursor + total, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            total += static_cast<std::uint32_t>(got);
        }
    }
    if (bytesRead != nullptr) {
        *bytesRead = total;
    }
    return ok;
}

bool writeFile(FileHandle handle, const void* buffer, std::uint32_t size, std::uint32_t* bytesWritten) {
    std::uint32_t total = 0;
    bool ok = isOpen(handle) && (buffer != nullptr || size == 0);
    const auto* cursor = static_cast<const unsigned char*>(buffer);
    while (ok && total < size) {
        const std::uint32_t want = size - total < kChunk ? size - total : kChunk;
        const ssize_t put = ::write(descriptorOf(handle), cursor + total, want);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else if (put == 0) {
            ok = false;
        } else {
            total += static_cast<std::uint32_t>(put);
        }
    }
    if (bytesWritten != nullptr) {
        *bytesWritten = total;
    }
    return ok;
}

bool seekFile(FileHandle handle, std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition) {
    if (!isOpen(handle)) {
        return false;
    }
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(descriptorOf(handle), static_cast<off_t>(offset), whence);
    if (position < 0) {
        return false;
    }
    if (newPosition != nullptr) {
        *newPosition = static_cast<std::uint64_t>(position);
    }
    return true;
}

bool getFileSize(FileHandle handle, std::uint64_t* size) {
    struct stat status;
    if (!isOpen(handle) || size == nullptr || ::fstat(descriptorOf(handle), &status) != 0) {
        return false;
    }
    *size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool truncateFile(FileHandle handle) {
    if (!isOpen(handle)) {
        return false;
    }
    const int flags = ::fcntl(descriptorOf(handle), F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return false;
    }
    const off_t position = ::lseek(descriptorOf(handle), 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(descriptorOf(handle), position) == 0;
}

bool closeFile(FileHandle handle) {
    if (!isOpen(handle)) {
        return false;
    }
    // The descriptor is gone even when close reports EINTR; never retry.
    return ::close(descriptorOf(handle)) == 0 || errno == EINTR;
}

}  // namespace Platform
