// The engine heap's arena algorithm and its out-of-memory report.
#include "engine/core/heap.h"

#include <bit>

#include "engine/core/log.h"
#include "platform/os/virtual_memory.h"

namespace Zizuz {
namespace {

// The cast makes the argument exactly the type that %llu expects, since std::uint64_t is unsigned
// long on some platforms and a mismatch in a variadic call is undefined.
unsigned long long printable(std::uint64_t value) {
    return static_cast<unsigned long long>(value);
}

double megabytes(std::uint64_t bytes) {
    // Computed in single precision, then printed as a double.
    return static_cast<double>(static_cast<float>(bytes) / 1048576.0f);
}

// Only bit 0 decides. The other bits carry the tag, so comparing the whole word with
// kMemBlockAllocated would miss tagged blocks.
bool isAllocated(const PMemBlockHeader* header) {
    return (header->m_flags & kMemBlockAllocated) != 0;
}

unsigned char* bytesOf(PMemBlockHeader* header) {
    return reinterpret_cast<unsigned char*>(header);
}

const unsigned char* bytesOf(const PMemBlockHeader* header) {
    return reinterpret_cast<const unsigned char*>(header);
}

// The block above joins this one, header and all, and leaves the address chain.
void absorbNextBlock(PMemBlockHeader* block) {
    // The absorbed block must already be out of its free list, and so must this one if it was
    // listed, because the size that selects its list changes here.
    PMemBlockHeader* next = block->m_nextBlock;
    // The absorbed header becomes usable room: a block of 32 bytes joined by one of 64 ends up
    // with 32 + 64 + 56 = 152.
    block->m_size += next->m_size + kMemBlockHeaderSize;
    block->m_nextBlock = next->m_nextBlock;
    if (block->m_nextBlock != nullptr) {
        block->m_nextBlock->m_previousBlock = block;
    }
}

// Writes a header for a free block that is not linked anywhere yet. The caller sets the address
// links and passes it to insertFreeBlock. The size counts the user area only, without the header.
PMemBlockHeader* writeFreeHeader(void* at, std::uint64_t size) {
    auto* header = static_cast<PMemBlockHeader*>(at);
    header->m_magic = kMemBlockMagic;
    header->m_flags = 0;
    header->m_data = bytesOf(header) + kMemBlockHeaderSize;
    header->m_size = size;
    header->m_previousBlock = nullptr;
    header->m_nextBlock = nullptr;
    header->m_previousFree = nullptr;
    header->m_nextFree = nullptr;
    return header;
}

}  // namespace

// Works from a copied snapshot rather than from the heap, so it needs no heap lock and can run
// after the lock is released.
void writeOutOfMemoryReport(std::uint64_t requestedSize, const PHeapStatistics& statistics) {
    logPrintf(7, "Out of memory (%llu bytes)\n", printable(requestedSize));
    logPrintf(7, "DumpMem: %6.2f / %6.2f MB, allocCount = %u, maxFreeSize = %llu bytes\n",
              megabytes(statistics.m_bytesInUse), megabytes(statistics.m_arenaSize), statistics.m_allocationCount,
              printable(statistics.m_maxFreeBlockSize));
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        logPrintf(7, "%u: %u\n", sizeClass, statistics.m_freeBlockCounts[sizeClass]);
    }
}

void* reserveVirtualMemoryArena(void*, std::uint64_t size) {
    return Platform::reserveVirtualMemory(size);
}

void releaseVirtualMemoryArena(void*, void* arena, std::uint64_t size) {
    Platform::releaseVirtualMemory(arena, size);
}

// Blocks still live at this point lose their memory with the arena. No lock is taken, so no other
// thread may still be using the heap.
PHeap::~PHeap() {
    if (m_arena != nullptr) {
        m_source.m_release(m_source.m_context, m_arena, m_arenaSize);
    }
}

void* PHeap::allocate(std::uint64_t size) {
    {
        std::lock_guard<PHeapLock> guard(m_lock);
        // A request beyond the arena cannot fit; checking first also keeps the
        // rounding below from wrapping around.
        if (m_allocationCount != 0 && size <= m_arenaSize) {
            // A count other than 0 means the arena exists and its lists are valid, so this path
            // never sets anything up. Whatever it cannot serve, including the first request, goes
            // to allocateSlowly after the guard's scope has ended, because that method takes the
            // same lock itself.
            PMemBlockHeader* block = findBestFit(roundHeapRequest(size));
            if (block != nullptr) {
                return takeBlock(block, size);
            }
        }
    }
    return allocateSlowly(size);
}

// Turns a free block into an allocated one. The caller holds the lock and passes a block whose
// size is at least the rounded request.
void* PHeap::takeBlock(PMemBlockHeader* block, std::uint64_t size) {
    block->m_flags = m_tag | kMemBlockAllocated;
    // Removal comes before the split because it finds the list and the bucket from the block's
    // size, which splitBlock may reduce.
    removeFreeBlock(block);
    splitBlock(block, roundHeapRequest(size));
    ++m_allocationCount;
    // Counted after the split, so the sum uses the size the block really keeps; free subtracts the
    // same amount. A request for 100 bytes that is split off exactly adds 112 + 56 = 168.
    m_bytesInUse += block->m_size + kMemBlockHeaderSize;
    return block->m_data;
}

// Sets the heap up or reports the failure; the search is repeated because
// another thread may have freed a block since the first look.
void* PHeap::allocateSlowly(std::uint64_t size) {
    bool setUpNow = false;
    void* result = nullptr;
    PHeapStatistics report{};
    {
        std::lock_guard<PHeapLock> guard(m_lock);
        bool ready = m_allocationCount != 0;
        if (!ready) {
            // Noted even if setUp then fails, so the log shows each attempt to reserve an arena.
            setUpNow = true;
            ready = setUp();
        }
        PMemBlockHeader* block = nullptr;
        // Tested again because m_arenaSize is 0 until setUp has succeeded, so allocate could not
        // judge a first request.
        if (ready && size <= m_arenaSize) {
            block = findBestFit(roundHeapRequest(size));
        }
        if (block != nullptr) {
            result = takeBlock(block, size);
        } else {
            // Taken under the same lock as the failed search, so the numbers describe the heap at
            // the moment of failure. After a failed setUp the arena size in the report is 0.
            report = statisticsLocked();
        }
    }
    // The log goes out after the lock is released: a sink may allocate.
    if (setUpNow) {
        logPrintf(7, "AllocMem: %llu bytes\n", printable(m_reserveSize));
    }
    if (result == nullptr) {
        writeOutOfMemoryReport(size, report);
    }
    return result;
}

// The pointer must be one that allocate returned and that has not been freed since. The block
// merges with the block above and then the one below, so two free blocks never stand side by side
// and one merge in each direction is enough.
void PHeap::free(void* data) {
    if (data == nullptr) {
        return;
    }
    std::lock_guard<PHeapLock> guard(m_lock);
    PMemBlockHeader* block = headerOf(data);
    // Subtracted before any merge, while the size is still the one that takeBlock added.
    m_bytesInUse -= block->m_size + kMemBlockHeaderSize;
    block->m_flags = 0;

    PMemBlockHeader* next = block->m_nextBlock;
    if (next != nullptr && !isAllocated(next)) {
        // A neighbour leaves its free list before the merge, while its size still names the right
        // list and bucket. Its header then becomes part of the larger block's user area.
        removeFreeBlock(next);
        absorbNextBlock(block);
    }
    PMemBlockHeader* previous = block->m_previousBlock;
    if (previous != nullptr && !isAllocated(previous)) {
        removeFreeBlock(previous);
        // The lower block survives and takes in this one, together with anything this one has just
        // absorbed. With free neighbours of 16 and 64 bytes around a block of 32, the result is 16
        // + 32 + 64 + 2 * 56 = 224 bytes.
        absorbNextBlock(previous);
        block = previous;
    }
    insertFreeBlock(block);

    --m_allocationCount;
    // The count is one more than the number of live blocks, so 1 means that the last one has just
    // gone. The next allocation then sets the heap up again.
    if (m_allocationCount == 1) {
        tearDown();
    }
}

void PHeap::setTag(std::uint32_t tag) {
    std::lock_guard<PHeapLock> guard(m_lock);
    // Blocks already allocated keep the tag they were given; free clears it with the rest of the
    // flags.
    m_tag = tag;
}

std::uint64_t PHeap::getMaxFreeBlockSize() {
    std::lock_guard<PHeapLock> guard(m_lock);
    return maxFreeBlockSizeLocked();
}

PHeapStatistics PHeap::statistics() {
    std::lock_guard<PHeapLock> guard(m_lock);
    return statisticsLocked();
}

// Takes an arena and makes it one free block. The caller holds the lock. On failure the heap stays
// unset, so a later allocation tries again.
bool PHeap::setUp() {
    void* arena = m_source.m_reserve(m_source.m_context, m_reserveSize);
    if (arena == nullptr) {
        return false;
    }
    auto address = reinterpret_cast<std::uintptr_t>(arena);
    // Moves the first header up to a multiple of 16 and cuts the rest down to one. An arena of
    // 4096 bytes at an address ending in 8 gives a rounding of 8 and 4080 usable bytes, so the
    // first block has a user area of 4024.
    std::uint64_t rounding = ((address + 15) & ~std::uintptr_t{15}) - address;
    std::uint64_t usable = m_reserveSize > rounding ? (m_reserveSize - rounding) & ~std::uint64_t{15} : 0;
    // An arena that cannot hold one header and 16 bytes is handed back at once with its original
    // address and size.
    if (usable < kMemBlockHeaderSize + 16) {
        m_source.m_release(m_source.m_context, arena, m_reserveSize);
        return false;
    }
    // The source hands out zeroed pages, so the arena is not filled here:
    // filling would commit every page of it at once.
    m_arena = arena;
    m_arenaSize = m_reserveSize;
    clearFreeLists();
    m_base = writeFreeHeader(static_cast<unsigned char*>(arena) + rounding, usable - kMemBlockHeaderSize);
    insertFreeBlock(m_base);
    // The extra 1 marks the heap as set up; takeBlock adds the first live block on top.
    m_allocationCount = 1;
    return true;
}

void PHeap::tearDown() {
    // The source gets back the address and size it handed out, not the rounded base.
    m_source.m_release(m_source.m_context, m_arena, m_arenaSize);
    m_arena = nullptr;
    m_base = nullptr;
    m_allocationCount = 0;
    m_bytesInUse = 0;
    // Every listed header lay in the released arena, so a link or bucket entry left behind would
    // point into memory that is gone.
    clearFreeLists();
}

void PHeap::clearFreeLists() {
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        m_listHeads[sizeClass] = PMemBlockHeader{};
        m_freeBlockCounts[sizeClass] = 0;
        m_listTails[sizeClass] = nullptr;
    }
    for (PMemBlockHeader*& first : m_bucketFirst) {
        first = nullptr;
    }
    for (std::uint64_t& word : m_bucketMask) {
        word = 0;
    }
    m_bucketWordMask = 0;
}

PMemBlockHeader* PHeap::findBestFit(std::uint64_t size) const {
    // Lists are sorted and higher classes hold larger blocks, so the first
    // fit in size order is the best fit in the heap, the newest of equal
    // blocks first. Buckets below the request's hold only smaller blocks;
    // any block of a higher bucket is larger, so past the request's own
    // bucket the first block of the next non-empty one is the fit.
    std::uint32_t bucket = heapSizeBucket(size);
    // Block sizes are multiples of 8, so a bucket below the last holds one size only and its first
    // block fits. Real walking happens just in the last bucket, which mixes all sizes above 8176.
    for (PMemBlockHeader* block = m_bucketFirst[bucket]; block != nullptr; block = block->m_nextFree) {
        if (block->m_size >= size) {
            return block;
        }
    }
    std::uint32_t larger = nextNonEmptyBucket(bucket + 1);
    return larger < kHeapSizeBucketCount ? m_bucketFirst[larger] : nullptr;
}

std::uint32_t PHeap::nextNonEmptyBucket(std::uint32_t from) const {
    // Reached when the search starts from the last bucket; reading the mask at that index would
    // run past its end.
    if (from >= kHeapSizeBucketCount) {
        return kHeapSizeBucketCount;
    }
    std::uint32_t word = from / 64;
    // Drops the bits below the starting bucket. From 70, word 1 is read without its bits 0 to 5.
    // If nothing is left and the next marked word is 3 with lowest bit 5, the answer is 3 * 64 + 5
    // = 197.
    std::uint64_t bits = m_bucketMask[word] & (~std::uint64_t{0} << (from % 64));
    if (bits == 0) {
        std::uint64_t words = m_bucketWordMask & (~std::uint64_t{0} << (word + 1));
        if (words == 0) {
            return kHeapSizeBucketCount;
        }
        word = static_cast<std::uint32_t>(std::countr_zero(words));
        // A marked word has at least one bit set, so the count of trailing zeros below stays under
        // 64.
        bits = m_bucketMask[word];
    }
    return word * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
}

void PHeap::setBucketFirst(std::uint32_t bucket, PMemBlockHeader* first) {
    m_bucketFirst[bucket] = first;
    // Pointer, bucket bit and word bit change together, as nextNonEmptyBucket trusts the bits and
    // findBestFit then uses the pointer without a null test.
    m_bucketMask[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    m_bucketWordMask |= 1u << (bucket / 64);
}

void PHeap::clearBucket(std::uint32_t bucket) {
    m_bucketFirst[bucket] = nullptr;
    std::uint64_t& word = m_bucketMask[bucket / 64];
    word &= ~(std::uint64_t{1} << (bucket % 64));
    // The word's bit goes only with its last bucket; cleared earlier, it would hide the remaining
    // free blocks from the search.
    if (word == 0) {
        m_bucketWordMask &= ~(1u << (bucket / 64));
    }
}

void PHeap::splitBlock(PMemBlockHeader* block, std::uint64_t size) {
    std::uint64_t excess = block->m_size - size;
    // With an excess of 72 the remainder is a free block of 16 bytes. With 64 only 8 would be
    // left, so the block keeps the whole excess as spare room for its user.
    if (excess < kHeapMinimumSplitExcess) {
        return;
    }
    PMemBlockHeader* rest = writeFreeHeader(bytesOf(block) + kMemBlockHeaderSize + size, excess - kMemBlockHeaderSize);
    rest->m_previousBlock = block;
    rest->m_nextBlock = block->m_nextBlock;
    // The block above has to point back at the remainder, or a later free of that block would
    // merge with the wrong neighbour.
    if (rest->m_nextBlock != nullptr) {
        rest->m_nextBlock->m_previousBlock = rest;
    }
    block->m_nextBlock = rest;
    block->m_size = size;
    insertFreeBlock(rest);
}

// Links a free block into its size-ordered list and updates the index. Its size must stay
// unchanged until removeFreeBlock. With 80 and 112 in the list, a block of 96 finds bucket 12
// empty, takes 112 from bucket 14 as its successor and 80 as its predecessor.
void PHeap::insertFreeBlock(PMemBlockHeader* header) {
    std::uint64_t size = header->m_size;
    std::uint32_t sizeClass = heapSizeClass(size);
    std::uint32_t bucket = heapSizeBucket(size);
    ++m_freeBlockCounts[sizeClass];
    // In front of the first block at least as large: the newest of equal
    // blocks comes first. Every block in front of the bucket's first is
    // smaller; with the bucket empty, the first block of the next non-empty
    // bucket of this class is larger, and without one the block goes last.
    PMemBlockHeader* larger = m_bucketFirst[bucket];
    if (larger != nullptr) {
        while (larger != nullptr && larger->m_size < size) {
            larger = larger->m_nextFree;
        }
    } else {
        std::uint32_t next = nextNonEmptyBucket(bucket + 1);
        // The next bucket may belong to a higher class. For a block of 128 bytes the next one
        // could hold 160, which is in another list; linking to it would join the two lists, so the
        // block goes last in its own.
        if (next < kHeapSizeBucketCount && heapSizeClass(m_bucketFirst[next]->m_size) == sizeClass) {
            larger = m_bucketFirst[next];
        }
    }
    // The dummy head stands in as predecessor when the list is empty, so the link below needs no
    // special case.
    PMemBlockHeader* previous = larger != nullptr                   ? larger->m_previousFree
                                : m_listTails[sizeClass] != nullptr ? m_listTails[sizeClass]
                                                                    : &m_listHeads[sizeClass];
    header->m_previousFree = previous;
    header->m_nextFree = larger;
    if (larger != nullptr) {
        larger->m_previousFree = header;
    } else {
        m_listTails[sizeClass] = header;
    }
    previous->m_nextFree = header;
    // The new block starts its bucket if the bucket was empty or if it went in front of the
    // bucket's first. Otherwise a smaller block of the last bucket still leads.
    if (m_bucketFirst[bucket] == nullptr || m_bucketFirst[bucket] == larger) {
        setBucketFirst(bucket, header);
    }
}

void PHeap::removeFreeBlock(PMemBlockHeader* header) {
    std::uint32_t sizeClass = heapSizeClass(header->m_size);
    --m_freeBlockCounts[sizeClass];
    PMemBlockHeader* next = header->m_nextFree;
    std::uint32_t bucket = heapSizeBucket(header->m_size);
    if (m_bucketFirst[bucket] == header) {
        // Blocks of one bucket stand together, so if the next block is in another bucket, this was
        // the last of its own. When one remains, the bits are already set and only the pointer
        // moves.
        if (next != nullptr && heapSizeBucket(next->m_size) == bucket) {
            m_bucketFirst[bucket] = next;
        } else {
            clearBucket(bucket);
        }
    }
    if (next != nullptr) {
        next->m_previousFree = header->m_previousFree;
    } else {
        // A tail is a real block or null, never the dummy head; maxFreeBlockSizeLocked would
        // otherwise read the dummy's size as that of a free block.
        m_listTails[sizeClass] = header->m_previousFree != &m_listHeads[sizeClass] ? header->m_previousFree : nullptr;
    }
    header->m_previousFree->m_nextFree = next;
    header->m_previousFree = nullptr;
    header->m_nextFree = nullptr;
}

std::uint64_t PHeap::maxFreeBlockSizeLocked() const {
    std::uint64_t largest = 0;
    // Lists are sorted by size, so each tail is the largest block of its class and no list has to
    // be walked.
    for (const PMemBlockHeader* last : m_listTails) {
        if (last != nullptr && last->m_size > largest) {
            largest = last->m_size;
        }
    }
    return largest;
}

PHeapStatistics PHeap::statisticsLocked() const {
    PHeapStatistics statistics{};
    statistics.m_arenaSize = m_arenaSize;
    statistics.m_bytesInUse = m_bytesInUse;
    statistics.m_maxFreeBlockSize = maxFreeBlockSizeLocked();
    statistics.m_allocationCount = m_allocationCount;
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        statistics.m_freeBlockCounts[sizeClass] = m_freeBlockCounts[sizeClass];
    }
    return statistics;
}

// Repeats the rounding of setUp to find where the last block must end. Needs a heap that is set
// up. For the 4096-byte arena with a rounding of 8 this is 4080 bytes past m_base.
unsigned char* PHeap::arenaEnd() const {
    auto address = reinterpret_cast<std::uintptr_t>(m_arena);
    std::uint64_t rounding = reinterpret_cast<std::uintptr_t>(m_base) - address;
    return bytesOf(m_base) + ((m_arenaSize - rounding) & ~std::uint64_t{15});
}

const char* PHeap::checkInvariants() {
    std::lock_guard<PHeapLock> guard(m_lock);
    if (m_allocationCount == 0) {
        if (m_arena != nullptr || m_bytesInUse != 0) {
            return "a heap that is not set up holds an arena or bytes in use";
        }
        return nullptr;
    }
    std::uint32_t freeBlocks = 0;
    // The order matters: the block walk counts the free blocks, the list check uses that count as
    // its limit, and the index check relies on sorted lists without cycles.
    const char* problem = checkBlocksLocked(freeBlocks);
    if (problem == nullptr) {
        problem = checkFreeListsLocked(freeBlocks);
    }
    return problem != nullptr ? problem : checkIndexLocked();
}

const char* PHeap::checkBlocksLocked(std::uint32_t& freeBlocks) const {
    const unsigned char* end = arenaEnd();
    const PMemBlockHeader* previous = nullptr;
    const unsigned char* expected = bytesOf(m_base);
    std::uint64_t allocated = 0;
    std::uint64_t bytesInUse = 0;
    for (const PMemBlockHeader* block = m_base; block != nullptr; block = block->m_nextBlock) {
        // Position and room for a header are tested before any field is read, so a bad link ends
        // the walk instead of being followed.
        if (bytesOf(block) != expected || expected + kMemBlockHeaderSize > end) {
            return "the blocks do not tile the arena";
        }
        if (block->m_magic != kMemBlockMagic || block->m_data != bytesOf(block) + kMemBlockHeaderSize) {
            return "a block header is damaged";
        }
        if (block->m_previousBlock != previous) {
            return "a previous-block link is wrong";
        }
        if (isAllocated(block)) {
            ++allocated;
            bytesInUse += block->m_size + kMemBlockHeaderSize;
        } else {
            if (block->m_flags != 0) {
                return "a free block carries flags";
            }
            if (previous != nullptr && !isAllocated(previous)) {
                return "two free blocks are neighbours";
            }
            ++freeBlocks;
        }
        // Stops a damaged size before it is added to a pointer. One that is too large by no more
        // than a header passes here, but moves the expected address beyond the end and fails the
        // next test of it.
        if (block->m_size > static_cast<std::uint64_t>(end - expected)) {
            return "a block runs past the end of the arena";
        }
        expected = bytesOf(block) + kMemBlockHeaderSize + block->m_size;
        previous = block;
    }
    if (expected != end) {
        return "the blocks do not reach the end of the arena";
    }
    if (m_allocationCount != allocated + 1) {
        return "the allocation count does not match the allocated blocks";
    }
    if (m_bytesInUse != bytesInUse) {
        return "bytes in use do not match the allocated blocks";
    }
    return nullptr;
}

const char* PHeap::checkFreeListsLocked(std::uint32_t freeBlocks) const {
    const unsigned char* begin = bytesOf(m_base);
    const unsigned char* end = arenaEnd();
    std::uint32_t listed = 0;
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        const PMemBlockHeader* previous = &m_listHeads[sizeClass];
        std::uint32_t count = 0;
        for (const PMemBlockHeader* block = previous->m_nextFree; block != nullptr; block = block->m_nextFree) {
            // The range is tested before the block is read, and a count above the number of free
            // blocks ends a list that loops.
            if (bytesOf(block) < begin || bytesOf(block) >= end || ++count > freeBlocks) {
                return "a free list holds a block that is not a free block of the arena";
            }
            // An address inside the arena could still lie in the middle of a user area, so the
            // block below must point at this one.
            bool inChain = block == m_base || (block->m_previousBlock != nullptr && block->m_previousBlock->m_nextBlock == block);
            if (!inChain || isAllocated(block)) {
                return "a free list holds a block that is not a free block of the arena";
            }
            if (heapSizeClass(block->m_size) != sizeClass) {
                return "a free block is in the list of another size class";
            }
            if (block->m_previousFree != previous) {
                return "a previous-free link is wrong";
            }
            // Equal sizes may follow one another; only a drop in size breaks the order.
            if (previous != &m_listHeads[sizeClass] && previous->m_size > block->m_size) {
                return "a free list is not sorted by size";
            }
            previous = block;
        }
        if (count != m_freeBlockCounts[sizeClass]) {
            return "a free-block count does not match its list";
        }
        listed += count;
    }
    // The lists together must hold as many blocks as the walk found free; a smaller sum means that
    // one cannot be found by an allocation.
    if (listed != freeBlocks) {
        return "not every free block is in a free list";
    }
    return nullptr;
}

// Run after the lists are known to be sound and sorted.
const char* PHeap::checkIndexLocked() const {
    std::uint32_t bucketsSeen = 0;
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        const PMemBlockHeader* last = nullptr;
        for (const PMemBlockHeader* block = m_listHeads[sizeClass].m_nextFree; block != nullptr; block = block->m_nextFree) {
            std::uint32_t bucket = heapSizeBucket(block->m_size);
            // In a sorted list each bucket is one unbroken run, so a change of bucket marks the
            // first block of the next, and each non-empty bucket is counted once.
            if (last == nullptr || heapSizeBucket(last->m_size) != bucket) {
                if (m_bucketFirst[bucket] != block) {
                    return "a size bucket does not start at its first free block";
                }
                ++bucketsSeen;
            }
            last = block;
        }
        if (m_listTails[sizeClass] != last) {
            return "a free list's tail is not its last block";
        }
    }
    std::uint32_t bucketsMarked = 0;
    for (std::uint32_t bucket = 0; bucket < kHeapSizeBucketCount; ++bucket) {
        bool marked = (m_bucketMask[bucket / 64] >> (bucket % 64) & 1) != 0;
        bool wordMarked = (m_bucketWordMask >> (bucket / 64) & 1) != 0;
        if (marked != (m_bucketFirst[bucket] != nullptr) || (marked && !wordMarked)) {
            return "a size bucket's bit does not match its first block";
        }
        bucketsMarked += marked ? 1 : 0;
    }
    for (std::uint32_t word = 0; word < kHeapSizeBucketCount / 64; ++word) {
        // The loop above finds marked buckets in unmarked words; this one also finds marked words
        // without any bucket, which would break the search in nextNonEmptyBucket.
        if (((m_bucketWordMask >> word & 1) != 0) != (m_bucketMask[word] != 0)) {
            return "a size bucket's bit does not match its first block";
        }
    }
    // Every bucket seen in the lists has been matched with its pointer, so a surplus of marked
    // ones means an entry whose block is in no list.
    if (bucketsMarked != bucketsSeen) {
        return "a size bucket points at a block that is not free";
    }
    return nullptr;
}

}  // namespace Zizuz
