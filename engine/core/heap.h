// The engine heap's arena algorithm: boundary-tagged blocks in one arena, eight
// size-class free lists kept in size order, best fit, splitting and merging.
#pragma once

#include <bit>
#include <cstdint>
#include <mutex>

#include "engine/core/heap_lock.h"

namespace Zizuz {

constexpr std::uint32_t kMemBlockMagic = 0x4D454D46;  // the bytes "FMEM" in memory order
constexpr std::uint32_t kMemBlockAllocated = 0x1;     // flag bit; the other bits hold the tag
constexpr std::uint32_t kHeapSizeClassCount = 8;
// The process-wide arena: 1.5 GiB.
constexpr std::uint64_t kHeapArenaSize = 0x60000000;
// A split leaves a free remainder only when the excess can hold a header and 16 bytes.
constexpr std::uint64_t kHeapMinimumSplitExcess = 72;

// Header directly in front of the user area of every block, free or allocated.
struct PMemBlockHeader {
    std::uint32_t m_magic;
    std::uint32_t m_flags;  // bit 0: allocated; other bits: the tag in force at allocation
    void* m_data;           // the user area, header + 56
    std::uint64_t m_size;   // bytes in the user area
    PMemBlockHeader* m_previousBlock;  // neighbours in address order, null at the ends
    PMemBlockHeader* m_nextBlock;
    PMemBlockHeader* m_previousFree;  // links in the size-class free list
    PMemBlockHeader* m_nextFree;
};
constexpr std::uint64_t kMemBlockHeaderSize = sizeof(PMemBlockHeader);
static_assert(kMemBlockHeaderSize == 56, "blocks are laid out around a 56-byte header");

// Size class of a block or request: 0 up to 16 bytes, 1 up to 32, doubling up to
// class 6 (up to 1024); class 7 above that.
constexpr std::uint32_t heapSizeClass(std::uint64_t size) {
    if (size <= 16) {
        return 0;
    }
    if (size > 1024) {
        return kHeapSizeClassCount - 1;
    }
    return static_cast<std::uint32_t>(std::bit_width(size - 1)) - 4;
}

// The free lists are indexed by size buckets: one per 8 bytes up to
// kHeapExactBucketLimit, one for every larger size. Bucket order follows size
// order and no bucket straddles two size classes, so the blocks of one bucket
// stand together in their class's list.
constexpr std::uint32_t kHeapSizeBucketCount = 1024;
constexpr std::uint64_t kHeapExactBucketLimit = 8 * (kHeapSizeBucketCount - 2);
constexpr std::uint32_t heapSizeBucket(std::uint64_t size) {
    return size <= kHeapExactBucketLimit ? static_cast<std::uint32_t>((size + 7) >> 3) : kHeapSizeBucketCount - 1;
}
static_assert(kHeapSizeBucketCount % 64 == 0 && kHeapSizeBucketCount / 64 <= 32, "bucket bits fill whole words");
static_assert(kHeapExactBucketLimit >= 1024, "every class below the last is indexed exactly");

// Requests are served in multiples of 16 bytes.
constexpr std::uint64_t roundHeapRequest(std::uint64_t size) {
    return (size + 15) & ~std::uint64_t{15};
}

// Running statistics of a heap, as the out-of-memory report shows them.
struct PHeapStatistics {
    std::uint64_t m_arenaSize;
    std::uint64_t m_bytesInUse;  // sum over allocated blocks of size + 56
    std::uint64_t m_maxFreeBlockSize;
    std::uint32_t m_allocationCount;  // 0 while not set up, else 1 + live allocations
    std::uint32_t m_freeBlockCounts[kHeapSizeClassCount];
};

// Writes the out-of-memory report of a failed request to the log, at level 7.
void writeOutOfMemoryReport(std::uint64_t requestedSize, const PHeapStatistics& statistics);

// Where a heap takes its arena from and returns it to. The memory handed out
// must read as zero, as fresh pages do.
struct PHeapArenaSource {
    void* (*m_reserve)(void* context, std::uint64_t size);
    void (*m_release)(void* context, void* arena, std::uint64_t size);
    void* m_context;
};

void* reserveVirtualMemoryArena(void* context, std::uint64_t size);
void releaseVirtualMemoryArena(void* context, void* arena, std::uint64_t size);
// Arenas reserved as address space from the platform; pages are committed on first touch.
constexpr PHeapArenaSource kVirtualMemoryArenaSource = {reserveVirtualMemoryArena, releaseVirtualMemoryArena, nullptr};

// One heap over one arena. The arena is taken from the source by the first
// allocation and returned when the last live block is freed; one lock, never
// destroyed, guards every operation including set-up and teardown.
class PHeap {
public:
    constexpr PHeap(std::uint64_t arenaSize, const PHeapArenaSource& source)
        : m_reserveSize(arenaSize), m_source(source) {}
    ~PHeap();
    PHeap(const PHeap&) = delete;
    PHeap& operator=(const PHeap&) = delete;

    // A user area of at least size bytes, at header + 56, or null after writing
    // the out-of-memory report.
    void* allocate(std::uint64_t size);
    // Frees a user area from allocate and merges it with free neighbours; null is ignored.
    void free(void* data);
    // The tag OR-ed into the flags of every later allocation.
    void setTag(std::uint32_t tag);
    // Size of the largest free block, 0 when there is none.
    std::uint64_t getMaxFreeBlockSize();
    PHeapStatistics statistics();
    // Walks every block, free list and the lists' size index; null when the
    // heap is sound, otherwise a description of the first broken invariant.
    const char* checkInvariants();

    static PMemBlockHeader* headerOf(void* data) {
        return reinterpret_cast<PMemBlockHeader*>(static_cast<unsigned char*>(data) - kMemBlockHeaderSize);
    }

private:
    void* takeBlock(PMemBlockHeader* block, std::uint64_t size);
    void* allocateSlowly(std::uint64_t size);
    bool setUp();
    void tearDown();
    void clearFreeLists();
    PMemBlockHeader* findBestFit(std::uint64_t size) const;
    std::uint32_t nextNonEmptyBucket(std::uint32_t from) const;
    void setBucketFirst(std::uint32_t bucket, PMemBlockHeader* first);
    void clearBucket(std::uint32_t bucket);
    void splitBlock(PMemBlockHeader* block, std::uint64_t size);
    void insertFreeBlock(PMemBlockHeader* header);
    void removeFreeBlock(PMemBlockHeader* header);
    std::uint64_t maxFreeBlockSizeLocked() const;
    PHeapStatistics statisticsLocked() const;
    const char* checkBlocksLocked(std::uint32_t& freeBlocks) const;
    const char* checkFreeListsLocked(std::uint32_t freeBlocks) const;
    const char* checkIndexLocked() const;
    unsigned char* arenaEnd() const;

    void* m_arena = nullptr;
    std::uint64_t m_arenaSize = 0;
    PMemBlockHeader* m_base = nullptr;
    std::uint64_t m_bytesInUse = 0;
    std::uint32_t m_allocationCount = 0;
    std::uint32_t m_tag = 0;
    // Dummy headers; only their next-free link is used.
    PMemBlockHeader m_listHeads[kHeapSizeClassCount] = {};
    std::uint32_t m_freeBlockCounts[kHeapSizeClassCount] = {};
    // The index that lets a search skip what cannot fit: the last block of
    // each list, the first block of each size bucket, a bit per non-empty
    // bucket and a bit per non-empty word of those bits.
    PMemBlockHeader* m_listTails[kHeapSizeClassCount] = {};
    PMemBlockHeader* m_bucketFirst[kHeapSizeBucketCount] = {};
    std::uint64_t m_bucketMask[kHeapSizeBucketCount / 64] = {};
    std::uint32_t m_bucketWordMask = 0;
    PHeapLock m_lock;
    std::uint64_t m_reserveSize;
    PHeapArenaSource m_source;
};

}  // namespace Zizuz
