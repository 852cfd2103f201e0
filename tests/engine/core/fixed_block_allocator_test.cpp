/*
 * Checks the pool that cuts heap chunks into elements of one size: rounding, layout in a chunk,
 * reuse of freed elements, growth, merging and the return of unused chunks. The tests read the
 * pool's chunk list and free list directly and compare them with the heap's live block count. A
 * chunk counts as one heap block, and a buffer added from outside counts as none.
 */
#include "engine/core/fixed_block_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PFixedBlockAllocator;
using Zizuz::PFixedBlockChunk;

std::uint32_t chunkCount(const PFixedBlockAllocator& pool) {
    std::uint32_t count = 0;
    for (PFixedBlockChunk* chunk = pool.m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        ++count;
    }
    return count;
}

// Free elements are linked through their own first bytes, so an element's content is overwritten
// once it is freed.
std::uint32_t freeCount(const PFixedBlockAllocator& pool) {
    std::uint32_t count = 0;
    for (void* element = pool.m_freeList; element != nullptr; element = *static_cast<void**>(element)) {
        ++count;
    }
    return count;
}

// The heap anchor is declared before the pool, so its baseline is taken first and it outlives the
// pool. TearDown releases all chunks, including those whose elements a test still holds, and then
// expects no live block.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_pool.releaseAll();
        EXPECT_EQ(m_heap.liveBlocks(), 0);
    }

    ZizuzTest::HeapAnchor m_heap;
    PFixedBlockAllocator m_pool;
};

TEST(FixedBlockAllocator, InitializeRoundsSizesAndTakesNoMemory) {
    struct Case {
        std::uint32_t size, alignment;
        std::uint32_t elementSize, storedAlignment, header;
    };
    // Alignment is at least 8, the size is rounded up to a multiple of it and never ends below 8,
    // and the 24-byte header is rounded up the same way. Size 24 at alignment 16 gives elements of
    // 32 bytes behind a 32-byte header; size 41 at alignment 8 gives 48.
    const Case cases[] = {
        {40, 8, 40, 8, 24}, {1, 1, 8, 8, 24},      {0, 0, 8, 8, 24},   {41, 8, 48, 8, 24},
        {64, 1, 64, 8, 24}, {24, 16, 32, 16, 32}, {48, 16, 48, 16, 32}, {100, 128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        PFixedBlockAllocator pool;
        pool.initialize(c.size, 8, c.alignment, "PMapPair");
        EXPECT_EQ(pool.m_elementSize, c.elementSize) << c.size << "/" << c.alignment;
        EXPECT_EQ(pool.m_alignment, c.storedAlignment) << c.size << "/" << c.alignment;
        EXPECT_EQ(pool.chunkHeaderSize(), c.header) << c.size << "/" << c.alignment;
        EXPECT_STREQ(pool.m_name, "PMapPair");
        EXPECT_EQ(pool.m_chunks, nullptr);
        EXPECT_EQ(pool.m_freeList, nullptr);
    }
}

TEST_F(PoolTest, AChunkHoldsItsHeaderAndElementsInAddressOrder) {
    // At alignment 16 the 40-byte elements take 48 bytes each and the header takes 32, which are
    // the offsets checked below.
    m_pool.initialize(40, 4, 16, "PContextSwitch");
    std::vector<unsigned char*> elements;
    for (int i = 0; i < 4; ++i) {
        elements.push_back(static_cast<unsigned char*>(m_pool.allocate()));
    }
    ASSERT_EQ(chunkCount(m_pool), 1u);
    PFixedBlockChunk* chunk = m_pool.m_chunks;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunk) % 16, 0u);
    EXPECT_EQ(chunk->m_firstElement, reinterpret_cast<unsigned char*>(chunk) + 32);
    EXPECT_EQ(chunk->m_count, 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(elements[i], chunk->m_firstElement + i * 48);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(elements[i]) % 16, 0u);
    }
    EXPECT_EQ(m_pool.m_freeList, nullptr);
    EXPECT_EQ(m_heap.liveBlocks(), 1);

    // The fifth element comes from a second chunk at the front of the list.
    ASSERT_NE(m_pool.allocate(), nullptr);
    EXPECT_EQ(chunkCount(m_pool), 2u);
    EXPECT_EQ(m_pool.m_chunks->m_next, chunk);
    // The second chunk brings four elements, and one of them was just handed out.
    EXPECT_EQ(freeCount(m_pool), 3u);
}

TEST_F(PoolTest, FreedElementsAreTakenFirst) {
    m_pool.initialize(16, 8, 8, "PTriggerType");
    void* a = m_pool.allocate();
    void* b = m_pool.allocate();
    m_pool.free(a);
    m_pool.free(b);
    m_pool.free(nullptr);
    // The free list is last in, first out, so b comes back before a; freeing null in between added
    // nothing.
    EXPECT_EQ(m_pool.allocate(), b);
    EXPECT_EQ(m_pool.allocate(), a);
}

TEST_F(PoolTest, WithoutGrowthOnlyGrowAndAddBufferSupplyElements) {
    // A growth count of 0 stops allocate from fetching a chunk by itself, and grow(0) adds nothing
    // either.
    m_pool.initialize(24, 0, 8, "PScheduledScript");
    EXPECT_EQ(m_pool.allocate(), nullptr);
    EXPECT_FALSE(m_pool.grow(0));
    EXPECT_EQ(m_pool.m_chunks, nullptr);

    alignas(8) unsigned char buffer[3 * 24];
    EXPECT_EQ(m_pool.addBuffer(buffer, 0), 0u);
    // Null memory with a count above zero is refused with 1, while a count of zero is accepted and
    // changes nothing.
    EXPECT_EQ(m_pool.addBuffer(nullptr, 3), 1u);
    EXPECT_EQ(m_pool.m_freeList, nullptr);
    EXPECT_EQ(m_pool.addBuffer(buffer, 3), 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_pool.allocate(), buffer + 24 * i);
    }
    EXPECT_EQ(m_pool.allocate(), nullptr);

    ASSERT_TRUE(m_pool.grow(2));
    EXPECT_NE(m_pool.allocate(), nullptr);
    EXPECT_NE(m_pool.allocate(), nullptr);
    EXPECT_EQ(m_pool.allocate(), nullptr);
}

TEST_F(PoolTest, AnUninitialisedPoolCannotGrow) {
    EXPECT_FALSE(m_pool.grow(4));
    EXPECT_EQ(m_pool.allocate(), nullptr);
}

// Only the element size has to match: the pools with 4 and 2 elements per chunk merge, the one
// with 40-byte elements is refused and both sides keep their chunks.
TEST_F(PoolTest, MergeMovesChunksAndFreeElementsOfEqualSizes) {
    m_pool.initialize(32, 4, 8, "PInstanceList");
    PFixedBlockAllocator other;
    other.initialize(32, 2, 8, "PInstanceList");
    PFixedBlockAllocator otherSize;
    otherSize.initialize(40, 2, 8, "PInstanceList");
    void* mine = m_pool.allocate();
    void* theirs = other.allocate();
    ASSERT_NE(otherSize.allocate(), nullptr);

    EXPECT_EQ(m_pool.merge(otherSize), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(chunkCount(m_pool), 1u);
    EXPECT_EQ(chunkCount(otherSize), 1u);

    void* theirFree = other.m_freeList;
    ASSERT_EQ(m_pool.merge(other), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(other.m_chunks, nullptr);
    EXPECT_EQ(other.m_freeList, nullptr);
    EXPECT_EQ(chunkCount(m_pool), 2u);
    // Three elements were left of this pool's four and one of the other's two.
    EXPECT_EQ(freeCount(m_pool), 3u + 1u);
    // The free elements taken over go in front of the pool's own.
    EXPECT_EQ(m_pool.allocate(), theirFree);
    EXPECT_EQ(m_pool.merge(m_pool), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(chunkCount(m_pool), 2u);
    m_pool.free(mine);
    // The element came from the other pool, but its chunk now belongs to this one, so it must be
    // freed here.
    m_pool.free(theirs);
    // Gives its chunk back before TearDown counts live blocks; the merged pool has none left to
    // release.
    otherSize.releaseAll();
}

TEST_F(PoolTest, ReleaseUnusedChunksFreesEveryChunkOnceAllIsFree) {
    m_pool.initialize(40, 8, 8, "PMapPair");
    std::vector<void*> elements;
    for (int i = 0; i < 20; ++i) {
        elements.push_back(m_pool.allocate());
    }
    // Twenty elements at eight per chunk need three chunks, the last of them half used.
    ASSERT_EQ(chunkCount(m_pool), 3u);
    for (void* element : elements) {
        m_pool.free(element);
    }
    m_pool.releaseUnusedChunks();
    EXPECT_EQ(m_pool.m_chunks, nullptr);
    EXPECT_EQ(m_pool.m_freeList, nullptr);
    EXPECT_EQ(m_heap.liveBlocks(), 0);
}

TEST_F(PoolTest, ReleaseUnusedChunksKeepsAChunkInUseWithItsFreeElements) {
    m_pool.initialize(40, 8, 8, "PMapPair");
    std::vector<void*> elements;
    for (int i = 0; i < 24; ++i) {
        elements.push_back(m_pool.allocate());
    }
    ASSERT_EQ(chunkCount(m_pool), 3u);
    // Taking the middle chunk makes the release unlink a chunk on either side of the one it keeps.
    PFixedBlockChunk* middle = m_pool.m_chunks->m_next;
    void* kept = middle->m_firstElement + 3 * 40;
    for (void* element : elements) {
        if (element != kept) {
            m_pool.free(element);
        }
    }
    // These elements join the free list without belonging to a chunk, so the release has to drop
    // them from the list.
    alignas(8) unsigned char outside[2 * 40];
    m_pool.addBuffer(outside, 2);

    m_pool.releaseUnusedChunks();
    ASSERT_EQ(chunkCount(m_pool), 1u);
    EXPECT_EQ(m_pool.m_chunks, middle);
    EXPECT_EQ(m_pool.m_chunks->m_next, nullptr);
    EXPECT_EQ(m_heap.liveBlocks(), 1);
    // Its seven other elements are still there; the outside buffer is gone.
    std::set<void*> again;
    for (int i = 0; i < 7; ++i) {
        auto* element = static_cast<unsigned char*>(m_pool.allocate());
        ASSERT_NE(element, nullptr);
        EXPECT_GE(element, middle->m_firstElement);
        EXPECT_LT(element, middle->m_firstElement + 8 * 40);
        EXPECT_NE(element, kept);
        again.insert(element);
    }
    // The set shows that the seven elements are all different, so none was put on the rebuilt free
    // list twice.
    EXPECT_EQ(again.size(), 7u);
    EXPECT_EQ(chunkCount(m_pool), 1u);
    EXPECT_EQ(m_pool.m_freeList, nullptr);
}

TEST_F(PoolTest, ReleaseUnusedChunksAfterRandomUseKeepsLiveElementsIntact) {
    m_pool.initialize(24, 5, 8, "PCheckVisibleBoundsJob");
    // The fixed seed repeats the same sequence on every run.
    std::mt19937 random(99);
    std::vector<std::pair<void*, std::uint32_t>> live;
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 50; ++step) {
            // About two steps in three allocate, so the live set tends to grow while frees still
            // land in random chunks.
            if (live.empty() || random() % 3 != 0) {
                void* element = m_pool.allocate();
                ASSERT_NE(element, nullptr);
                std::uint32_t stamp = random();
                std::memcpy(element, &stamp, sizeof(stamp));
                live.emplace_back(element, stamp);
            } else {
                std::size_t index = random() % live.size();
                m_pool.free(live[index].first);
                // The last entry fills the gap, so removal needs no shifting; the order of the
                // live elements does not matter.
                live[index] = live.back();
                live.pop_back();
            }
        }
        m_pool.releaseUnusedChunks();
        for (const auto& [element, stamp] : live) {
            std::uint32_t stored = 0;
            std::memcpy(&stored, element, sizeof(stored));
            ASSERT_EQ(stored, stamp);
        }
        // Every chunk left holds at least one element in use.
        EXPECT_LE(chunkCount(m_pool), live.size());
    }
    // A repeated address here would mean that one element was handed out to two holders.
    std::set<void*> distinct;
    for (const auto& entry : live) {
        distinct.insert(entry.first);
    }
    EXPECT_EQ(distinct.size(), live.size());
}

TEST_F(PoolTest, AnExhaustedHeapLeavesThePoolAsItWas) {
    m_pool.initialize(40, 8, 8, "PMapPair");
    void* used = m_pool.allocate();
    void* freeHead = m_pool.m_freeList;
    {
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_FALSE(m_pool.grow(8));
        // The chunk's seven remaining elements need no heap, so they are still handed out; only
        // the next allocation has to grow, and it fails.
        for (int i = 0; i < 7; ++i) {
            EXPECT_NE(m_pool.allocate(), nullptr);
        }
        EXPECT_EQ(m_pool.allocate(), nullptr);
        for (int i = 0; i < 7; ++i) {
            // The first free element was the one right after the used one, so the seven lie 40
            // bytes apart from there and can be freed by address.
            m_pool.free(static_cast<unsigned char*>(freeHead) + 40 * i);
        }
        void* before = m_pool.m_freeList;
        m_pool.releaseUnusedChunks();
        EXPECT_EQ(m_pool.m_freeList, before) << "no table, no change";
        EXPECT_EQ(chunkCount(m_pool), 1u);
    }
    m_pool.free(used);
}

}  // namespace
