// FPackedFile: a ".pkg" archive (header, 80-byte entries, entry data) read in
// image mode (whole archive in memory) or file mode (through an FFile), the
// list of archives mounted for the run, and the stream reader that lets the
// cluster reader read a stored entry straight from an archive.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/serialization/stream.h"
#include "framework/core/file.h"

class FMemPool;

struct FPackedFileEntry {
    static constexpr std::uint8_t kMarkerLz = 0x1;
    static constexpr std::uint8_t kStoredHash = 0x2;
    static constexpr std::uint8_t kLz4 = 0x4;
    static constexpr std::uint8_t kZstd = 0x8;
    static constexpr std::uint8_t kCompressed = kMarkerLz | kLz4 | kZstd;

    char m_name[64];
    std::uint32_t m_unpackedSize;
    std::uint32_t m_packedSize;
    std::uint32_t m_offset;
    std::uint8_t m_flags;
    std::uint8_t m_reserved[3];

    bool isCompressed() const { return (m_flags & kCompressed) != 0; }
    bool hasStoredHash() const { return (m_flags & kStoredHash) != 0; }
    // Where the entry's file bytes (after a stored hash) begin, and their count.
    std::uint64_t dataOffset() const { return std::uint64_t{m_offset} + (hasStoredHash() ? 4 : 0); }
    std::uint32_t dataSize() const { return hasStoredHash() ? m_packedSize - 4 : m_packedSize; }
};
static_assert(sizeof(FPackedFileEntry) == 80, "entries are 80 bytes in the file and in memory");

constexpr std::uint32_t kPackedFileHeaderSize = 8;
constexpr std::uint32_t kPackedFileEntrySize = 80;

class FPackedFile : public Zizuz::PSimpleListElement<FPackedFile>, public Zizuz::PMemoryBase {
public:
    FPackedFile() = default;
    FPackedFile(const FPackedFile&) = delete;
    FPackedFile& operator=(const FPackedFile&) = delete;
    virtual ~FPackedFile();

    // File mode: 0 or 9.
    int mount(const char* path, std::int32_t flags);
    // Image mode; the archive owns the image (from pool, or the engine heap
    // when pool is null). The header's result.
    int mountImage(const char* path, std::uint8_t* image, std::uint32_t size, FMemPool* pool);
    // 0, 9 (empty or cut table) or 13.
    int _parseHeader();
    const FPackedFileEntry* findEntry(const char* name) const;
    // 0 (the caller owns the buffer, engine delete), 9 or 13.
    int extract(std::uint8_t** bufferOut, std::uint32_t* sizeOut, const char* name);
    std::uint32_t read(void* destination, std::uint32_t count);
    std::uint32_t seek(std::int32_t offset, std::int32_t origin);
    void close();
    bool isImage() const { return m_image != nullptr; }
    const char* name() const;
    std::uint32_t entryCount() const { return m_entries.count(); }
    const FPackedFileEntry& entry(std::uint32_t index) const { return m_entries[index]; }

    char* m_name = nullptr;  // engine string
    FFile m_file;
    std::uint32_t m_totalSize = 0;
    std::uint8_t* m_image = nullptr;
    std::uint32_t m_imagePosition = 0;
    FMemPool* m_imagePool = nullptr;
    Zizuz::PArray<FPackedFileEntry, 4> m_entries;

private:
    bool readAt(std::uint64_t offset, void* destination, std::uint32_t count);
    bool entryInBounds(const FPackedFileEntry& entry) const;
};

// The mounted archive with that path (case-insensitive), or null.
FPackedFile* findMountedPackage(const char* path);
// The first mounted archive, in list order, with an entry of that name.
FPackedFile* findMountedPackageFor(const char* name);
// Reads the whole archive (from the file pool when usePool and one exists)
// and mounts it in image mode for the run; a path already mounted answers
// the archive it has.
FPackedFile* mountPackedFile(const char* path, std::int32_t flags, bool atHead, bool usePool);
// Deletes every mounted archive (the file layer's shutdown).
void deleteMountedPackages();

// A stream over one stored entry's file bytes, for the cluster reader.
class PStreamReaderFPackedFile : public Zizuz::PSerialization::PStreamReader {
public:
    PStreamReaderFPackedFile(FPackedFile* archive, const FPackedFileEntry* entry);
    bool close() override;
    bool isOpen() override;
    bool open(const char* name) override;
    // Rewinds to the entry's first byte.
    bool reopen() override;
    std::uint64_t read(void* buffer, std::uint64_t n) override;
    std::uint64_t skip(std::uint64_t n) override;

    FPackedFile* m_archive;
    const FPackedFileEntry* m_entry;
};
