// The heap's indexed search against a plain model of the arena algorithm:
// sorted class lists walked from the smallest block, blocks kept by offset.
// Over one random sequence both must hand out the same offsets and keep the
// same statistics, so the index changes only how fast a block is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/heap.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/test_arena.h"

namespace {

using Zizuz::heapSizeClass;
using Zizuz::kHeapSizeClassCount;
using Zizuz::kMemBlockHeaderSize;

// The blocks tile the arena without gaps: a block at offset o with size s is followed by one at o
// + header + s. Sizes leave the header out. A free block's offset stands in exactly one list, that
// of its size's class; an allocated block stands in none.
class PlainHeapModel {
public:
    // The arena starts as one free block. The usable bytes must cover at least one header, or the
    // unsigned subtraction wraps.
    explicit PlainHeapModel(std::uint64_t usable) {
        m_blocks[0] = {usable - kMemBlockHeaderSize, false};
        insertFree(0);
    }

    // The offset of the chosen block's header, or -1 when nothing fits.
    std::int64_t allocate(std::uint64_t request) {
        std::uint64_t size = Zizuz::roundHeapRequest(request);
        // Classes below the request's own hold only smaller blocks, so the walk starts there. In
        // that first class a block can still be too small: 48 and 64 share class 2, so a request
        // for 64 must step over a 48. In higher classes the first block already fits.
        for (std::uint32_t sizeClass = heapSizeClass(size); sizeClass < kHeapSizeClassCount; ++sizeClass) {
            for (std::uint64_t offset : m_lists[sizeClass]) {
                Block& block = m_blocks[offset];
                if (block.size < size) {
                    continue;
                }
                // The list is found through the block's present size, so the block must leave it
                // before the split changes that size. This also erases from the list being walked,
                // which is sound because the function returns without advancing the loop.
                removeFree(offset);
                block.allocated = true;
                std::uint64_t excess = block.size - size;
                // For a free block of 104 and a request of 16 the excess is 88: the rest starts 72
                // bytes further on and keeps 88 - 56 = 32. With too little excess the block keeps
                // its full size, and that full size is counted as in use.
                if (excess >= Zizuz::kHeapMinimumSplitExcess) {
                    std::uint64_t rest = offset + kMemBlockHeaderSize + size;
                    // Inserting into a std::map leaves references to its other elements valid, so
                    // block can still be used after this.
                    m_blocks[rest] = {excess - kMemBlockHeaderSize, false};
                    block.size = size;
                    insertFree(rest);
                }
                m_bytesInUse += block.size + kMemBlockHeaderSize;
                return static_cast<std::int64_t>(offset);
            }
        }
        return -1;
    }

    // The offset must belong to an allocated block, since the result of the lookup is not checked.
    // The following neighbour is absorbed first, then the block itself may be absorbed by the
    // preceding one, and the result is filed once, under its final size.
    void free(std::uint64_t offset) {
        auto block = m_blocks.find(offset);
        block->second.allocated = false;
        m_bytesInUse -= block->second.size + kMemBlockHeaderSize;
        auto next = std::next(block);
        if (next != m_blocks.end() && !next->second.allocated) {
            // A neighbour leaves its list while its size still names the right class. Its header
            // becomes usable space: 16 and 32 merge to 16 + 32 + 56 = 104.
            removeFree(next->first);
            block->second.size += next->second.size + kMemBlockHeaderSize;
            m_blocks.erase(next);
        }
        if (block != m_blocks.begin()) {
            auto previous = std::prev(block);
            if (!previous->second.allocated) {
                removeFree(previous->first);
                previous->second.size += block->second.size + kMemBlockHeaderSize;
                m_blocks.erase(block);
                // The surviving block is now the preceding one, so the insertion below uses its
                // offset and not the erased one.
                block = previous;
            }
        }
        insertFree(block->first);
    }

    std::uint64_t bytesInUse() const { return m_bytesInUse; }
    std::uint32_t freeCount(std::uint32_t sizeClass) const { return static_cast<std::uint32_t>(m_lists[sizeClass].size()); }
    // Each list is sorted by size, so its last entry is the largest of its class. With no free
    // block the result is 0.
    std::uint64_t maxFreeSize() const {
        std::uint64_t largest = 0;
        for (const std::vector<std::uint64_t>& list : m_lists) {
            if (!list.empty()) {
                largest = std::max(largest, m_blocks.at(list.back()).size);
            }
        }
        return largest;
    }

private:
    struct Block {
        std::uint64_t size;
        bool allocated;
    };

    // The block's size must be final before this call. Stopping at the first entry that is not
    // smaller puts a block ahead of others of equal size, so among equals the one freed last is
    // handed out first.
    void insertFree(std::uint64_t offset) {
        std::uint64_t size = m_blocks[offset].size;
        std::vector<std::uint64_t>& list = m_lists[heapSizeClass(size)];
        auto before = std::find_if(list.begin(), list.end(), [&](std::uint64_t other) { return m_blocks[other].size >= size; });
        list.insert(before, offset);
    }

    // The offset must be in the list of its current size class; erasing the end iterator that a
    // failed search returns would be undefined.
    void removeFree(std::uint64_t offset) {
        std::vector<std::uint64_t>& list = m_lists[heapSizeClass(m_blocks[offset].size)];
        list.erase(std::find(list.begin(), list.end(), offset));
    }

    std::map<std::uint64_t, Block> m_blocks;
    std::vector<std::uint64_t> m_lists[kHeapSizeClassCount];
    std::uint64_t m_bytesInUse = 0;
};

// Sizes that crowd a few buckets with equal blocks, spread over every class
// and reach past the exactly indexed sizes; now and then more than the arena holds.
std::uint64_t sequenceSize(std::mt19937& random) {
    // About 30 of 100 picks give 16, 32, 48 or 64, the next 30 give 0 to 299, and 25 more give 0
    // to 2047. Then 14 give 1024 to 21023, and the last one 200000 to 299999.
    std::uint32_t pick = random() % 100;
    if (pick < 30) return 16 * (1 + random() % 4);
    if (pick < 60) return random() % 300;
    if (pick < 85) return random() % 2048;
    if (pick < 99) return 1024 + random() % 20000;
    return 200000 + random() % 100000;
}

TEST(HeapBestFit, IndexedSearchPicksThePlainSearchesBlockOverARandomSequence) {
    constexpr std::uint64_t kArena = 512 * 1024;
    ZizuzTest::TestArena arena;
    Zizuz::PHeap heap(kArena, arena.source());
    ZizuzTest::RecordingSink sink;
    // This block lives through the whole sequence, so the heap does not give its arena back when
    // the live list runs empty. The model has no such teardown and would fall out of step. It
    // takes the same 16 bytes at offset 0.
    void* anchor = heap.allocate(16);
    ASSERT_NE(anchor, nullptr);
    unsigned char* base = arena.arena();
    PlainHeapModel model(kArena);
    ASSERT_EQ(model.allocate(16), 0);

    std::mt19937 random(20261217);
    std::vector<std::uint64_t> live;
    int refused = 0;
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || random() % 100 < 52) {
            std::uint64_t size = sequenceSize(random);
            std::int64_t expected = model.allocate(size);
            void* data = heap.allocate(size);
            if (expected < 0) {
                ASSERT_EQ(data, nullptr) << "step " << step;
                ++refused;
                // A refused request skips the comparisons below; the next step that succeeds makes
                // them.
                continue;
            }
            ASSERT_NE(data, nullptr) << "step " << step;
            // The model returns the offset of a header, the heap the address of the data 56 bytes
            // after it.
            ASSERT_EQ(static_cast<unsigned char*>(data) - base, expected + 56) << "step " << step << " size " << size;
            live.push_back(static_cast<std::uint64_t>(expected));
        } else {
            std::size_t index = random() % live.size();
            heap.free(base + live[index] + 56);
            model.free(live[index]);
            live[index] = live.back();
            live.pop_back();
        }
        Zizuz::PHeapStatistics statistics = heap.statistics();
        ASSERT_EQ(statistics.m_bytesInUse, model.bytesInUse()) << "step " << step;
        // One block is counted as 2 while the arena is set up, so the anchor gives 2 and every
        // live block adds one.
        ASSERT_EQ(statistics.m_allocationCount, 2 + live.size()) << "step " << step;
        ASSERT_EQ(statistics.m_maxFreeBlockSize, model.maxFreeSize()) << "step " << step;
        for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
            ASSERT_EQ(statistics.m_freeBlockCounts[sizeClass], model.freeCount(sizeClass)) << "step " << step;
        }
        if (step % 97 == 0) {
            const char* problem = heap.checkInvariants();
            ASSERT_EQ(problem, nullptr) << problem << " at step " << step;
        }
    }
    // These two make sure the run met both full and well populated arenas, without which the
    // comparisons would prove little.
    EXPECT_GT(refused, 0) << "the sequence should also exhaust the arena";
    EXPECT_GT(live.size(), 100u);

    // The out-of-memory report shows the same statistics the model keeps.
    sink.clear();
    // A request as large as the arena cannot fit beside any header. The arena is already set up,
    // so the report has no start-up line: two heading lines and one line for each of eight
    // classes.
    ASSERT_EQ(heap.allocate(kArena), nullptr);
    std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NE(lines[1].find("maxFreeSize = " + std::to_string(model.maxFreeSize()) + " bytes"), std::string::npos) << lines[1];
    for (std::uint32_t sizeClass = 0; sizeClass < kHeapSizeClassCount; ++sizeClass) {
        EXPECT_EQ(lines[2 + sizeClass], std::to_string(sizeClass) + ": " + std::to_string(model.freeCount(sizeClass)) + "\n");
    }

    for (std::uint64_t offset : live) {
        heap.free(base + offset + 56);
    }
    // The anchor goes last, so its release is what returns the arena.
    heap.free(anchor);
    EXPECT_EQ(arena.m_releases, arena.m_reserves);
}

}  // namespace
