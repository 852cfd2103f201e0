// FFile: the one way game data is read. A name is looked up in the memory file
// registry, then in the mounted archives, then on disk, and the first place
// that knows it serves it.
#pragma once

#include <cstdint>

#include "platform/os/file.h"

class FPackedFile;

// The text after the last '/' or '\\' (the whole path without separators).
const char* fileNamePart(const char* path);

class FFileBase {
public:
    FFileBase() = default;
    FFileBase(const FFileBase&) = delete;
    FFileBase& operator=(const FFileBase&) = delete;
    virtual ~FFileBase() = default;
    // Writes the path into the buffer through snprintf_s (the path is the format).
    virtual char* formatPath(char* buffer, std::uint32_t capacity, const char* path);
    virtual bool open(const char* path, std::int32_t flags);
    virtual bool isOpen();
    virtual void close();
    virtual std::uint32_t read(void* destination, std::uint32_t count);
    virtual std::uint32_t write(const void* source, std::uint32_t count);
    virtual std::uint32_t seek(std::int32_t offset, std::int32_t origin);
    virtual std::uint32_t tell();
    virtual bool exists(const char* path, std::int32_t flags, std::uint32_t* sizeOut);
    virtual bool query();
    // A pattern with one text argument, formatted the same way.
    char* formatPath(char* buffer, std::uint32_t capacity, const char* pattern, const char* argument);

    std::uint32_t m_size = 0;
};

// The disk side of a file, over the platform layer.
class FFilePlatform {
public:
    FFilePlatform() = default;
    FFilePlatform(const FFilePlatform&) = delete;
    FFilePlatform& operator=(const FFilePlatform&) = delete;

    // Closes a file still open, then opens path; files of 4 GiB or more are refused.
    bool platformOpen(const char* path, std::uint32_t* sizeOut);
    void platformClose();
    std::uint32_t platformRead(void* destination, std::uint32_t count);
    std::uint32_t platformSeek(std::int32_t offset, std::int32_t origin);
    std::uint32_t platformTell();
    // Any path that exists counts, folders included; the size's low 32 bits.
    static bool getAttributes(const char* path, std::uint32_t* sizeOut);

    Platform::FileHandle m_handle = Platform::kInvalidFileHandle;
};

class FMemoryFile;

class FFile : public FFilePlatform, public FFileBase {
public:
    FFile() = default;
    // The owner calls close first; a file left open is closed here, so a
    // registry entry it holds is never pinned.
    ~FFile() override;

    bool open(const char* path, std::int32_t flags) override;
    bool isOpen() override;
    void close() override;
    std::uint32_t read(void* destination, std::uint32_t count) override;
    std::uint32_t write(const void* source, std::uint32_t count) override;
    std::uint32_t seek(std::int32_t offset, std::int32_t origin) override;
    std::uint32_t tell() override;
    bool exists(const char* path, std::int32_t flags, std::uint32_t* sizeOut) override;
    bool query() override;

    static bool fileExists(const char* path, std::int32_t flags, std::uint32_t* sizeOut);
    // Reads the file whole and registers it under its file-name part, so
    // that an open of any path with that name reads it (or counts one more
    // reference when the name is registered); null when it cannot be read.
    static FMemoryFile* addMemoryFile(const char* path);
    // Drops the reference addMemoryFile gave; at none the name is
    // unregistered and the bytes freed.
    static void removeMemoryFile(FMemoryFile* file);

    const std::uint8_t* m_memoryData = nullptr;
    std::uint8_t* m_ownedBuffer = nullptr;
    std::uint32_t m_position = 0;
    // The registry entry served from, held by one reference from open to
    // close so that its bytes outlive a release by their owner meanwhile.
    FMemoryFile* m_memoryEntry = nullptr;
};

// Reads a whole file into an engine-heap buffer at the alignment (0 means 1);
// the size, or 0 when it cannot be opened, read or allocated (nothing to free).
std::uint32_t readWholeFile(const char* path, std::uint8_t** bufferOut, std::int32_t flags, std::uint32_t alignment);
// Reads the file as it stands and frees it again: this platform decodes no
// PNG, so the answer is always false.
bool loadPNG(void* context, const char* path);
