// FFile over the memory file registry, the mounted archives and the disk.
#include "framework/core/file.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/file_system.h"
#include "framework/core/packed_file.h"
#include "framework/core/text_helpers.h"
#include "platform/os/file_system.h"

const char* fileNamePart(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // Starting at the whole path, part moves behind each separator met, so the last one wins:
    // "data/tex/a.dds" gives "a.dds", and "data/" gives an empty text. The result points into path
    // and lives only as long as it does.
    const char* part = path;
    for (const char* cursor = path; *cursor != '\0'; ++cursor) {
        if (*cursor == '/' || *cursor == '\\') {
            part = cursor + 1;
        }
    }
    return part;
}

char* FFileBase::formatPath(char* buffer, std::uint32_t capacity, const char* path) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf_s(buffer, capacity, path);
#pragma GCC diagnostic pop
    return buffer;
}

char* FFileBase::formatPath(char* buffer, std::uint32_t capacity, const char* pattern, const char* argument) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf_s(buffer, capacity, pattern, argument);
#pragma GCC diagnostic pop
    return buffer;
}

bool FFileBase::open(const char*, std::int32_t) { return false; }
bool FFileBase::isOpen() { return false; }
void FFileBase::close() {}
std::uint32_t FFileBase::read(void*, std::uint32_t) { return 0; }
std::uint32_t FFileBase::write(const void*, std::uint32_t) { return 0; }
std::uint32_t FFileBase::seek(std::int32_t, std::int32_t) { return 0; }
std::uint32_t FFileBase::tell() { return 0; }
bool FFileBase::exists(const char*, std::int32_t, std::uint32_t*) { return false; }
bool FFileBase::query() { return false; }

bool FFilePlatform::platformOpen(const char* path, std::uint32_t* sizeOut) {
    platformClose();
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    if (Platform::openFileForReading(path, &handle) != Platform::FileStatus::Ok) {
        return false;
    }
    std::uint64_t size = 0;
    // Sizes and positions are 32-bit: a file of 4 GiB or more is not supported.
    if (!Platform::getFileSize(handle, &size) || size > 0xFFFFFFFFu) {
        frameworkLog(1, "file too large or unreadable: %s\n", path);
        Platform::closeFile(handle);
        return false;
    }
    // The handle becomes a member only after the size check, so a refused file leaves this object
    // closed.
    m_handle = handle;
    *sizeOut = static_cast<std::uint32_t>(size);
    return true;
}

void FFilePlatform::platformClose() {
    if (m_handle != Platform::kInvalidFileHandle) {
        Platform::closeFile(m_handle);
        m_handle = Platform::kInvalidFileHandle;
    }
}

std::uint32_t FFilePlatform::platformRead(void* destination, std::uint32_t count) {
    if (m_handle == Platform::kInvalidFileHandle) {
        return 0;
    }
    std::uint32_t got = 0;
    // A failed read and the end of the file both give 0; a caller that needs to tell them apart
    // has to compare with the size.
    if (!Platform::readFile(m_handle, destination, count, &got)) {
        return 0;
    }
    return got;
}

// Origin 1 counts from the current position, 2 from the end, and any other value from the start.
// Success returns the offset passed in rather than the new position, which platformTell gives.
std::uint32_t FFilePlatform::platformSeek(std::int32_t offset, std::int32_t origin) {
    if (m_handle == Platform::kInvalidFileHandle) {
        return 0;
    }
    const Platform::SeekOrigin from = origin == 1   ? Platform::SeekOrigin::Current
                                      : origin == 2 ? Platform::SeekOrigin::End
                                                    : Platform::SeekOrigin::Begin;
    // From the start the offset is unsigned: archives reach up to 4 GiB.
    const std::int64_t distance = origin == 0 ? std::int64_t{static_cast<std::uint32_t>(offset)} : offset;
    // An offset whose top bit is set is negative as a 32-bit value: from the start, -2147483648
    // becomes 2147483648, the 2 GiB mark, while from the other origins it stays negative and moves
    // backwards.
    if (!Platform::seekFile(m_handle, distance, from, nullptr)) {
        return 0;
    }
    return static_cast<std::uint32_t>(offset);
}

std::uint32_t FFilePlatform::platformTell() {
    if (m_handle == Platform::kInvalidFileHandle) {
        return 0;
    }
    std::uint64_t position = 0;
    if (!Platform::seekFile(m_handle, 0, Platform::SeekOrigin::Current, &position)) {
        return 0;
    }
    return static_cast<std::uint32_t>(position);
}

bool FFilePlatform::getAttributes(const char* path, std::uint32_t* sizeOut) {
    Platform::FileAttributes attributes{};
    if (!Platform::getFileAttributes(path, &attributes)) {
        return false;
    }
    std::uint32_t size = 0;
    // Only existence decides the result: a folder, or a file that cannot be opened, still answers
    // true with a size of 0.
    if (!attributes.isDirectory) {
        Platform::FileHandle handle = Platform::kInvalidFileHandle;
        if (Platform::openFileForReading(path, &handle) == Platform::FileStatus::Ok) {
            std::uint64_t full = 0;
            Platform::getFileSize(handle, &full);
            size = static_cast<std::uint32_t>(full);
            Platform::closeFile(handle);
        }
    }
    if (sizeOut != nullptr) {
        *sizeOut = size;
    }
    return true;
}

bool FFile::open(const char* path, std::int32_t flags) {
    (void)flags;
    if (path == nullptr) {
        return false;
    }
    // Whatever was open is let go before the lookup, so its buffer or registry reference is not
    // lost when the members below are overwritten.
    close();
    const char* name = fileNamePart(path);
    // Registry and archives are asked for the name part alone, so the folder in path matters only
    // for the disk: "a/x.bin" and "b/x.bin" both get a registered "x.bin".
    FMemoryFile* registered = acquireMemoryFile(name, &m_size);
    if (registered != nullptr) {
        m_memoryEntry = registered;
        m_memoryData = registered->m_data;
        m_position = 0;
        return true;
    }
    FPackedFile* archive = findMountedPackageFor(name);
    if (archive != nullptr) {
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
        // An archive that knows the name but fails to extract it ends the open; the disk is not
        // tried.
        if (archive->extract(&buffer, &size, name) != 0) {
            return false;
        }
        // The extracted copy belongs to this object. Registry bytes go into m_memoryData alone,
        // and close relies on that difference when it frees.
        m_ownedBuffer = buffer;
        m_memoryData = buffer;
        m_size = size;
        m_position = 0;
        return true;
    }
    return platformOpen(path, &m_size);
}

FFile::~FFile() {
    if (isOpen()) {
        close();
    }
}

bool FFile::isOpen() { return m_memoryData != nullptr || m_handle != Platform::kInvalidFileHandle; }

void FFile::close() {
    if (m_memoryData != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_ownedBuffer);
        m_ownedBuffer = nullptr;
        m_memoryData = nullptr;
        m_position = 0;
        if (m_memoryEntry != nullptr) {
            // The member is cleared before the release, which may free the entry together with the
            // bytes that were read.
            FMemoryFile* entry = m_memoryEntry;
            m_memoryEntry = nullptr;
            entry->release();
        }
        return;
    }
    platformClose();
}

std::uint32_t FFile::read(void* destination, std::uint32_t count) {
    if (m_memoryData == nullptr) {
        return platformRead(destination, count);
    }
    if (m_position >= m_size) {
        return 0;
    }
    // The check above keeps this subtraction from wrapping below zero. With size 100 and position
    // 90, a request for 20 bytes copies 10, and the next read returns 0.
    const std::uint32_t available = m_size - m_position;
    const std::uint32_t n = count < available ? count : available;
    std::memcpy(destination, m_memoryData + m_position, n);
    m_position += n;
    return n;
}

std::uint32_t FFile::write(const void*, std::uint32_t) { return 0; }

std::uint32_t FFile::seek(std::int32_t offset, std::int32_t origin) {
    if (m_memoryData == nullptr) {
        return platformSeek(offset, origin);
    }
    // Positions stay within 0..size, so later reads never leave the data.
    std::int64_t target = origin == 0 ? std::int64_t{static_cast<std::uint32_t>(offset)} : offset;
    // The sum is 64-bit, so it cannot overflow before it is clamped. With size 100 and position
    // 40, -60 from the current position gives -20 and ends at 0; 10 from the end gives 110 and
    // ends at 100. The offset is returned even when the target was clamped; tell gives the real
    // position.
    if (origin == 1) {
        target += m_position;
    } else if (origin == 2) {
        target += m_size;
    }
    if (target < 0) {
        target = 0;
    }
    if (target > m_size) {
        target = m_size;
    }
    m_position = static_cast<std::uint32_t>(target);
    return static_cast<std::uint32_t>(offset);
}

std::uint32_t FFile::tell() { return m_memoryData != nullptr ? m_position : platformTell(); }

bool FFile::exists(const char* path, std::int32_t flags, std::uint32_t* sizeOut) {
    return fileExists(path, flags, sizeOut);
}

bool FFile::query() { return false; }

bool FFile::fileExists(const char* path, std::int32_t, std::uint32_t* sizeOut) {
    if (path == nullptr) {
        return false;
    }
    const char* name = fileNamePart(path);
    std::uint32_t size = 0;
    if (findMemoryFile(name, &size) != nullptr) {
        if (sizeOut != nullptr) {
            *sizeOut = size;
        }
        return true;
    }
    FPackedFile* archive = findMountedPackageFor(name);
    if (archive != nullptr) {
        if (sizeOut != nullptr) {
            *sizeOut = archive->findEntry(name)->m_unpackedSize;
        }
        return true;
    }
    return FFilePlatform::getAttributes(path, sizeOut);
}

// On success the caller owns the buffer and frees it with PMemoryBase::operator delete. bufferOut
// is left untouched on failure.
std::uint32_t readWholeFile(const char* path, std::uint8_t** bufferOut, std::int32_t flags, std::uint32_t alignment) {
    FFile file;
    if (!file.open(path, flags)) {
        return 0;
    }
    const std::uint32_t size = file.m_size;
    // An empty file gets no buffer and so returns 0, the same answer as a failure.
    auto* buffer = size != 0 ? static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size, alignment == 0 ? 1 : alignment))
                             : nullptr;
    if (buffer == nullptr) {
        file.close();
        return 0;
    }
    const std::uint32_t got = file.read(buffer, size);
    file.close();
    // A short read gives up the whole buffer, so a caller never sees partly filled data.
    if (got != size) {
        Zizuz::PMemoryBase::operator delete(buffer);
        return 0;
    }
    *bufferOut = buffer;
    return size;
}

bool loadPNG(void*, const char* path) {
    std::uint8_t* buffer = nullptr;
    if (readWholeFile(path, &buffer, 0, 0) == 0) {
        frameworkLog(2, "loadPNG( %s ): file open is failed.\n", path);
        return false;
    }
    Zizuz::PMemoryBase::operator delete(buffer);
    return false;
}

// The alignment of 16 applies only when this call reads the file; a name already registered keeps
// the bytes it has.
FMemoryFile* FFile::addMemoryFile(const char* path) { return loadMemoryFile(path, 0, 16); }

void FFile::removeMemoryFile(FMemoryFile* file) {
    if (file != nullptr) {
        file->release();
    }
}
