// Packed archives: header and table parsing with bounds checks, extraction
// with the stored hash and the three codecs, the mounted list.
#include "framework/core/packed_file.h"

#include <lz4.h>
// The frame bound below is in the library's advanced interface.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <cstring>

#include "engine/core/engine_string.h"
#include "framework/core/file_system.h"
#include "framework/core/marker_lz.h"
#include "framework/core/mem_pool.h"
#include "framework/core/name_hash.h"
#include "framework/core/text_helpers.h"

namespace {

// Mounts archives, finds entries by name and hands out their bytes, decoded where needed. An
// archive works from an open file or from an image in memory, and a non-null m_image selects the
// second way. Mounting parses the table into m_entries; extract then finds the entry, checks its
// bounds, gets at the packed bytes, compares the stored hash and decodes into a new buffer for the
// caller. Archives mounted by mountPackedFile form one list from g_mountedHead, whose order
// decides which archive answers for a shared name. The stream reader serves an entry's stored
// bytes without decoding them.
FPackedFile* g_mountedHead = nullptr;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of the
// pointer matters: 78 56 34 12 gives 0x12345678. The casts come before the shifts because a byte
// would otherwise be shifted as a signed int.
std::uint32_t readLe32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Whether n packed bytes of the entry's codec can decode to unpacked bytes:
// a marker-LZ token of three bytes gives at most 255, an LZ4 sequence at
// most 255 per byte; zstd frames state their size, and frames that do not
// can give at most what their blocks hold, so a size beyond either is never
// allocated.
bool canDecodeTo(const FPackedFileEntry& entry, const std::uint8_t* source, std::uint32_t n, std::uint32_t unpacked) {
    if ((entry.m_flags & FPackedFileEntry::kMarkerLz) != 0) {
        // 255 bytes from a three-byte token make 85 for each packed byte, so 30 bytes can give
        // 2550 at most. The product is taken in 64 bits, as it can pass 32.
        return unpacked <= std::uint64_t{n} * 85;
    }
    if ((entry.m_flags & FPackedFileEntry::kLz4) != 0) {
        return unpacked <= std::uint64_t{n} * 255 + 255;
    }
    const unsigned long long bound = ZSTD_decompressBound(source, n);
    if (bound == ZSTD_CONTENTSIZE_ERROR) {
        return false;
    }
    const unsigned long long stated = ZSTD_findDecompressedSize(source, n);
    if (stated != ZSTD_CONTENTSIZE_UNKNOWN && stated != ZSTD_CONTENTSIZE_ERROR) {
        // A frame that states its size has to agree with the entry table exactly; the looser bound
        // serves only frames that state none.
        return stated == unpacked;
    }
    return unpacked <= bound;
}

void decodeEntry(const std::uint8_t* bytes, FPackedFileEntry& entry) {
    std::memcpy(entry.m_name, bytes, sizeof entry.m_name);
    // A name may fill its whole field, and the comparisons and log calls need a terminator.
    entry.m_name[sizeof entry.m_name - 1] = '\0';
    entry.m_unpackedSize = readLe32(bytes + 64);
    entry.m_packedSize = readLe32(bytes + 68);
    entry.m_offset = readLe32(bytes + 72);
    entry.m_flags = bytes[76];
    entry.m_reserved[0] = entry.m_reserved[1] = entry.m_reserved[2] = 0;
}

void logAllocationFailure(std::uint32_t size, const char* name) {
    frameworkLog(3, "FPackedFile::extract(): failed to allocate memory: %d(%s)\n", static_cast<int>(size), name);
    logSeparator();
}

}  // namespace

FPackedFile::~FPackedFile() {
    close();
    Zizuz::PString::release(m_name);
}

const char* FPackedFile::name() const {
    // Never answers null, so the result can go straight into _stricmp and the log formats.
    const char* text = Zizuz::PString::textOf(m_name);
    return text != nullptr ? text : "";
}

bool FPackedFile::readAt(std::uint64_t offset, void* destination, std::uint32_t count) {
    // The sum is taken in 64 bits, so an offset and a count near the 32-bit limit cannot wrap past
    // the check.
    if (offset + count > m_totalSize) {
        return false;
    }
    if (m_image != nullptr) {
        // Copies from the entry's own offset: no position is shared between
        // threads extracting from one image.
        std::memcpy(destination, m_image + offset, count);
        return true;
    }
    if (!m_file.isOpen()) {
        return false;
    }
    m_file.seek(static_cast<std::int32_t>(offset), 0);
    // The seek takes a signed 32-bit offset, so the position is confirmed before anything is read.
    // This path moves the archive's single file position, so two threads must not read one
    // file-backed archive at once.
    if (m_file.tell() != offset) {
        return false;
    }
    return m_file.read(destination, count) == count;
}

// Steps over the first four bytes, reads the entry count after them and then the whole table in
// one go. m_totalSize must be set beforehand, since readAt checks against it.
int FPackedFile::_parseHeader() {
    std::uint8_t countBytes[4];
    std::uint32_t position = 4;
    if (m_image != nullptr) {
        m_imagePosition += 4;
        position = m_imagePosition;
    } else {
        m_file.seek(4, 1);
        position = m_file.tell();
    }
    if (!readAt(position, countBytes, 4)) {
        frameworkLog(3, "FPackedFile::_parseHeader(): truncated header: %s\n", name());
        return 9;
    }
    position += 4;
    const std::uint32_t count = readLe32(countBytes);
    if (count == 0) {
        frameworkLog(3, "FPackedFile::_parseHeader(): empty pkg\n");
        return 9;
    }
    const std::uint64_t tableBytes = std::uint64_t{count} * kPackedFileEntrySize;
    // Checked before the table is allocated, so a damaged count cannot ask for gigabytes.
    if (position + tableBytes > m_totalSize) {
        frameworkLog(3, "FPackedFile::_parseHeader(): entry table past the end (%u entries): %s\n", count, name());
        return 9;
    }
    auto* raw = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(tableBytes, 4));
    if (raw == nullptr || m_entries.resize(count) != 0) {
        Zizuz::PMemoryBase::operator delete(raw);
        return 13;
    }
    if (!readAt(position, raw, static_cast<std::uint32_t>(tableBytes))) {
        Zizuz::PMemoryBase::operator delete(raw);
        // The entries were already resized; dropping them keeps a failed parse from leaving blank
        // ones to be found.
        m_entries.reset();
        return 9;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        decodeEntry(raw + std::uint64_t{index} * kPackedFileEntrySize, m_entries[index]);
    }
    Zizuz::PMemoryBase::operator delete(raw);
    if (m_image != nullptr) {
        // Leaves the image position on the first byte after the table.
        m_imagePosition = static_cast<std::uint32_t>(position + tableBytes);
    }
    return 0;
}

int FPackedFile::mount(const char* path, std::int32_t flags) {
    // Closing first lets one object be mounted again and again.
    close();
    if (path == nullptr || !m_file.open(path, flags)) {
        frameworkLog(1, "failed to mount pkg: %s\n", path != nullptr ? path : "");
        return 9;
    }
    Zizuz::PString::assign(m_name, path);
    m_totalSize = m_file.m_size;
    if (_parseHeader() != 0) {
        // Whatever the parser's result, the caller gets 9 and an archive with no file open and no
        // entries.
        close();
        return 9;
    }
    return 0;
}

int FPackedFile::mountImage(const char* path, std::uint8_t* image, std::uint32_t size, FMemPool* pool) {
    Zizuz::PString::assign(m_name, path);
    // From here the archive owns the image, and close gives it back to the pool or the heap. That
    // holds even when parsing fails, so the caller must not free it. Nothing mounted earlier is
    // closed here; call this on a new object.
    m_image = image;
    m_imagePosition = 0;
    m_totalSize = size;
    m_imagePool = pool;
    return _parseHeader();
}

const FPackedFileEntry* FPackedFile::findEntry(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // A linear, case-blind search in which the first of several equal names wins. The pointer
    // leads into m_entries and is good only until the archive is closed or mounted again.
    for (const FPackedFileEntry& entry : m_entries) {
        if (_stricmp(entry.m_name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

bool FPackedFile::entryInBounds(const FPackedFileEntry& entry) const {
    // The hash takes the first four of the packed bytes, so a smaller entry could not hold it.
    if (entry.hasStoredHash() && entry.m_packedSize < 4) {
        return false;
    }
    return std::uint64_t{entry.m_offset} + entry.m_packedSize <= m_totalSize;
}

// Answers 0, 9 for a missing or damaged entry, or 13 when memory runs out. The two outputs are
// written only on success, and the buffer then belongs to the caller, to be released with
// Zizuz::PMemoryBase::operator delete.
int FPackedFile::extract(std::uint8_t** bufferOut, std::uint32_t* sizeOut, const char* entryName) {
    const FPackedFileEntry* found = findEntry(entryName);
    if (found == nullptr) {
        frameworkLog(1, "'%s' not found in '%s'\n", entryName != nullptr ? entryName : "", name());
        return 9;
    }
    const FPackedFileEntry entry = *found;
    if (!entryInBounds(entry)) {
        frameworkLog(3, "FPackedFile::extract(): entry past the end of the archive: %s\n", entry.m_name);
        return 9;
    }
    std::uint32_t storedHash = 0;
    if (entry.hasStoredHash()) {
        std::uint8_t hashBytes[4];
        if (!readAt(entry.m_offset, hashBytes, 4)) {
            return 9;
        }
        storedHash = readLe32(hashBytes);
    }
    const std::uint32_t n = entry.dataSize();
    // An image's compressed entries decode straight from the image (the entry
    // lies inside it); every other entry is copied out first.
    const bool decodeInPlace = m_image != nullptr && entry.isCompressed();
    std::uint8_t* packed = nullptr;
    const std::uint8_t* source = decodeInPlace ? m_image + entry.dataOffset() : nullptr;
    if (!decodeInPlace) {
        // Alignment 4 and at least one byte, so an empty entry still hands out a buffer.
        packed = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(n != 0 ? n : 1, 4));
        if (packed == nullptr) {
            logAllocationFailure(n, entry.m_name);
            return 13;
        }
        if (!readAt(entry.dataOffset(), packed, n)) {
            frameworkLog(3, "FPackedFile::extract(): failed to read: %s\n", entry.m_name);
            Zizuz::PMemoryBase::operator delete(packed);
            return 9;
        }
        source = packed;
    }
    if (entry.hasStoredHash()) {
        // The hash covers the bytes as stored, before decoding. A mismatch is logged and
        // extraction goes on, so a result of 0 does not mean that the hash agreed.
        const std::uint32_t computed = nameHash(source, n);
        if (computed != storedHash) {
            frameworkLog(3, "FPackedFile::extract(): hash values do not match (%x != %x): %s\n", storedHash, computed,
                         entry.m_name);
        }
    }
    // In-place decoding is chosen only for compressed entries, so packed is a buffer of its own
    // here and can be given away. The size comes from the stored bytes, not from m_unpackedSize.
    if (!entry.isCompressed()) {
        *bufferOut = packed;
        *sizeOut = n;
        return 0;
    }
    const std::uint32_t unpacked = entry.m_unpackedSize;
    // A size the packed bytes cannot decode to is refused before its buffer
    // is allocated: a few damaged bytes would otherwise claim gigabytes.
    if (!canDecodeTo(entry, source, n, unpacked)) {
        frameworkLog(3, "FPackedFile::extract(): %u packed bytes cannot decode to %u: %s\n", n, unpacked, entry.m_name);
        Zizuz::PMemoryBase::operator delete(packed);
        return 9;
    }
    auto* output = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(unpacked != 0 ? unpacked : 1, 4));
    if (output == nullptr) {
        logAllocationFailure(unpacked, entry.m_name);
        Zizuz::PMemoryBase::operator delete(packed);
        return 13;
    }
    // Starts as a failure, so an LZ4 entry too large for the library's int sizes ends in the error
    // path without being decoded.
    std::int64_t decoded = -1;
    // The codecs are tested in the same order as in canDecodeTo, with zstd when neither flag is
    // set. The two must stay in step, or an entry would be bounded by one codec's rule and decoded
    // by another.
    if ((entry.m_flags & FPackedFileEntry::kMarkerLz) != 0) {
        decoded = decodeMarkerLz(source, n, output, unpacked);
    } else if ((entry.m_flags & FPackedFileEntry::kLz4) != 0) {
        if (n <= 0x7FFFFFFFu && unpacked <= 0x7FFFFFFFu) {
            decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(source), reinterpret_cast<char*>(output),
                                          static_cast<int>(n), static_cast<int>(unpacked));
        }
    } else {
        const std::size_t result = ZSTD_decompress(output, unpacked, source, n);
        // zstd reports errors inside its size_t result, so they are turned into the same -1 the
        // other failures use.
        decoded = ZSTD_isError(result) ? -1 : static_cast<std::int64_t>(result);
    }
    // Only now, as source points into this buffer unless the image was decoded in place.
    Zizuz::PMemoryBase::operator delete(packed);
    // A failed or short decode hands out nothing: the buffer would be damaged.
    if (decoded < 0) {
        frameworkLog(3, "failed to decode: %s\n", entry.m_name);
        Zizuz::PMemoryBase::operator delete(output);
        return 9;
    }
    if (decoded != unpacked) {
        frameworkLog(3, "invalid decoded size (%d != %d): %s\n", static_cast<int>(decoded), static_cast<int>(unpacked),
                     entry.m_name);
        Zizuz::PMemoryBase::operator delete(output);
        return 9;
    }
    *bufferOut = output;
    *sizeOut = unpacked;
    return 0;
}

std::uint32_t FPackedFile::read(void* destination, std::uint32_t count) {
    if (m_image != nullptr) {
        // Clamps the read to what is left, so reading near the end gives a short count and reading
        // at the end gives 0.
        const std::uint32_t available = m_imagePosition < m_totalSize ? m_totalSize - m_imagePosition : 0;
        const std::uint32_t n = count < available ? count : available;
        // A read of nothing may come with no buffer at all (an empty payload).
        if (n != 0) {
            std::memcpy(destination, m_image + m_imagePosition, n);
        }
        m_imagePosition += n;
        return n;
    }
    return m_file.isOpen() ? m_file.read(destination, count) : 0;
}

std::uint32_t FPackedFile::seek(std::int32_t offset, std::int32_t origin) {
    if (m_image != nullptr) {
        // For an image, origin 1 moves from the current position and any other value counts from
        // the start. The sum is taken in 64 bits and then held between 0 and the total size.
        std::int64_t target = origin == 1 ? std::int64_t{m_imagePosition} + offset : offset;
        if (target < 0) {
            target = 0;
        }
        if (target > m_totalSize) {
            target = m_totalSize;
        }
        m_imagePosition = static_cast<std::uint32_t>(target);
        // Answers the offset as passed, not the new position: at 100, seek(20, 1) moves to 120 and
        // returns 20.
        return static_cast<std::uint32_t>(offset);
    }
    return m_file.isOpen() ? m_file.seek(offset, origin) : 0;
}

void FPackedFile::close() {
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (m_image != nullptr) {
        // The image goes back to where it came from, so a pool has to outlive the archives whose
        // images it holds.
        if (m_imagePool != nullptr) {
            m_imagePool->freeMem(m_image);
        } else {
            Zizuz::PMemoryBase::operator delete(m_image);
        }
        m_image = nullptr;
    }
    // With everything reset, closing twice does no harm. The name stays until the next mount or
    // the destructor.
    m_imagePosition = 0;
    m_imagePool = nullptr;
    m_totalSize = 0;
    m_entries.reset();
}

FPackedFile* findMountedPackage(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    for (FPackedFile* archive = g_mountedHead; archive != nullptr; archive = archive->m_next) {
        // Compares the path text as it was given at mounting, ignoring case only; two spellings of
        // one file count as two archives.
        if (_stricmp(archive->name(), path) == 0) {
            return archive;
        }
    }
    return nullptr;
}

FPackedFile* findMountedPackageFor(const char* name) {
    for (FPackedFile* archive = g_mountedHead; archive != nullptr; archive = archive->m_next) {
        // The archive nearest the head wins when several hold the name.
        if (archive->findEntry(name) != nullptr) {
            return archive;
        }
    }
    return nullptr;
}

FPackedFile* mountPackedFile(const char* path, std::int32_t flags, bool atHead, bool usePool) {
    FPackedFile* existing = findMountedPackage(path);
    // A path already mounted is answered as it is: its place in the list does not change, whatever
    // atHead says.
    if (existing != nullptr) {
        return existing;
    }
    std::uint8_t* image = nullptr;
    std::uint32_t size = 0;
    // Without a file pool the heap path below is taken, even when usePool is set.
    FMemPool* pool = usePool ? getFilePool() : nullptr;
    if (pool != nullptr) {
        FFile file;
        if (!file.open(path, flags)) {
            return nullptr;
        }
        size = file.m_size;
        image = size != 0 ? static_cast<std::uint8_t*>(pool->allocMem(size, 16)) : nullptr;
        // An empty file, a full pool and a short read all end here; freeMem accepts the null of
        // the first two.
        if (image == nullptr || file.read(image, size) != size) {
            pool->freeMem(image);
            file.close();
            return nullptr;
        }
        file.close();
    } else {
        size = readWholeFile(path, &image, flags, 16);
        if (size == 0) {
            return nullptr;
        }
    }
    auto* archive = new FPackedFile();
    if (archive == nullptr) {
        if (pool != nullptr) {
            pool->freeMem(image);
        } else {
            Zizuz::PMemoryBase::operator delete(image);
        }
        return nullptr;
    }
    if (archive->mountImage(path, image, size, pool) != 0) {
        // Deleting the archive also frees the image through close, so freeing it here as well
        // would release it twice.
        delete archive;
        return nullptr;
    }
    if (atHead) {
        // At the head the archive is searched first and its entries hide those of the same name
        // further back.
        archive->m_next = g_mountedHead;
        g_mountedHead = archive;
    } else {
        // Walks the links rather than the archives, so an empty list needs no special case.
        FPackedFile** link = &g_mountedHead;
        while (*link != nullptr) {
            link = &(*link)->m_next;
        }
        *link = archive;
    }
    return archive;
}

void deleteMountedPackages() {
    while (g_mountedHead != nullptr) {
        FPackedFile* archive = g_mountedHead;
        // Moved on before the delete, because m_next lives in the object about to go. Pointers
        // handed out by the find functions are dead afterwards.
        g_mountedHead = archive->m_next;
        delete archive;
    }
}

// Borrows the archive and the entry without copying either, so both must outlive the reader. The
// stream size is that of the stored data, so a compressed entry comes out still packed.
PStreamReaderFPackedFile::PStreamReaderFPackedFile(FPackedFile* archive, const FPackedFileEntry* entry)
    : m_archive(archive), m_entry(entry) {
    m_result = 0;
    m_streamSize = entry != nullptr ? entry->dataSize() : 0;
    reopen();
}

// Leaves the archive open, as it belongs to others. open refuses because the entry is fixed at
// construction.
bool PStreamReaderFPackedFile::close() { return true; }
bool PStreamReaderFPackedFile::isOpen() { return true; }
bool PStreamReaderFPackedFile::open(const char*) { return false; }

bool PStreamReaderFPackedFile::reopen() {
    if (m_archive != nullptr && m_entry != nullptr) {
        m_archive->seek(static_cast<std::int32_t>(m_entry->dataOffset()), 0);
    }
    m_position = 0;
    return true;
}

// Reads at the stream position, which the stream utilities advance (as every
// engine stream reader does).
std::uint64_t PStreamReaderFPackedFile::read(void* buffer, std::uint64_t n) {
    if (m_archive == nullptr || m_entry == nullptr || m_position >= m_entry->dataSize()) {
        return 0;
    }
    const std::uint64_t available = m_entry->dataSize() - m_position;
    const std::uint64_t count = n < available ? n : available;
    const std::uint64_t start = m_entry->dataOffset() + m_position;
    // An entry reaching past the archive's end gives nothing at all rather than a part.
    if (start + count > m_archive->m_totalSize) {
        return 0;
    }
    // Seeks before each read, because the archive has one position and other readers may have
    // moved it since the last call.
    m_archive->seek(static_cast<std::int32_t>(start), 0);
    return m_archive->read(buffer, static_cast<std::uint32_t>(count));
}

std::uint64_t PStreamReaderFPackedFile::skip(std::uint64_t n) {
    // The position is compared before the subtraction so that the unsigned difference cannot wrap.
    // A skip is granted whole or not at all: at 90 of 100 bytes, 10 answers 10 and 11 answers 0.
    // As with read, m_position itself is not moved here.
    if (m_entry == nullptr || m_position > m_entry->dataSize() || n > m_entry->dataSize() - m_position) {
        return 0;
    }
    return n;
}
