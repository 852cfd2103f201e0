/*
 * Exercises a fixed-size memory pool whose blocks carry headers linked in address order.
 * Allocation walks that chain for the first gap that fits, and freeing takes a block's header out
 * so that its gap can be used again. The tests read the chain directly to check alignment and
 * overlap, and watch the log for refused requests. A last test runs four threads over two pools
 * and looks for blocks that were overwritten.
 */
#include "framework/core/mem_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "tests/engine/core/recording_sink.h"

namespace {

bool anyLineContains(ZizuzTest::RecordingSink& sink, const char* part) {
    for (const std::string& line : sink.lines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class MemPool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_pool.initialize(4096, false), 0); }
    // Some tests leave blocks allocated, so terminate has to answer 0 with live blocks as well.
    void TearDown() override { EXPECT_EQ(m_pool.terminate(), 0); }
    FMemPool m_pool;
};

std::uintptr_t address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

TEST_F(MemPool, AlignsToAtLeast32AndHonoursLargerAlignments) {
    void* a = m_pool.allocMem(10, 1);
    void* b = m_pool.allocMem(10, 16);
    void* c = m_pool.allocMem(10, 64);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(address(a) % 32, 0u);
    EXPECT_EQ(address(b) % 32, 0u);
    EXPECT_EQ(address(c) % 64, 0u);
    // Headers are chained in address order, each on a 32-byte boundary.
    for (FMemPool::BlockHeader* header = m_pool.m_firstBlock; header != nullptr; header = header->m_next) {
        EXPECT_EQ(address(header) % 32, 0u);
        EXPECT_GE(address(header->m_data), address(header) + 32);
        if (header->m_next != nullptr) {
            EXPECT_GE(address(header->m_next), address(header->m_data) + header->m_size);
        }
    }
    // Alignments below 32 are raised to 32, so 1 byte takes 32; with alignment 64, 65 bytes take
    // 128.
    EXPECT_EQ(m_pool.roundSize(1, 16), 32u);
    EXPECT_EQ(m_pool.roundSize(65, 64), 128u);
}

TEST_F(MemPool, FirstFitReusesTheFreedMiddleGap) {
    void* a = m_pool.allocMem(100, 16);
    void* b = m_pool.allocMem(100, 16);
    void* c = m_pool.allocMem(100, 16);
    m_pool.freeMem(b);
    // The gap left by b held 100 bytes, so 64 fit. It comes before the free space behind c, and
    // first fit has to choose it.
    void* d = m_pool.allocMem(64, 16);
    EXPECT_EQ(d, b);
    EXPECT_LT(address(d), address(c));
    m_pool.freeMem(a);
    m_pool.freeMem(c);
    m_pool.freeMem(d);
}

TEST_F(MemPool, ExactLastGapFitsAndOneMoreFails) {
    ZizuzTest::RecordingSink sink;
    const std::uint32_t largest = m_pool.getLargestFree(32);
    ASSERT_GT(largest, 0u);
    // Rounded down to a multiple of 32. One byte more would round up to exact + 32, which is above
    // the largest gap, so that request has to fail.
    const std::uint32_t exact = largest & ~31u;
    void* block = m_pool.allocMem(exact + 1, 32);
    EXPECT_EQ(block, nullptr);
    EXPECT_TRUE(anyLineContains(sink, "failed to allocate memory"));
    block = m_pool.allocMem(exact, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_pool.getLargestFree(32), 0u);
    m_pool.freeMem(block);
}

TEST_F(MemPool, FreeingNullOrForeignAddresses) {
    ZizuzTest::RecordingSink sink;
    m_pool.freeMem(nullptr);
    EXPECT_TRUE(sink.lines().empty());
    int local = 0;
    m_pool.freeMem(&local);
    EXPECT_TRUE(anyLineContains(sink, "unable to free memory block"));
    void* block = m_pool.allocMem(40, 1);
    m_pool.freeMem(block);
    // Drops earlier lines, so the next match can only come from the second free of the same
    // address.
    sink.clear();
    m_pool.freeMem(block);
    EXPECT_TRUE(anyLineContains(sink, "unable to free memory block"));
}

TEST_F(MemPool, OverwrittenTagIsReportedAndTheWalkGoesOn) {
    ZizuzTest::RecordingSink sink;
    void* a = m_pool.allocMem(40, 1);
    // With a small alignment the header lies directly before the data, 32 bytes back. A larger
    // alignment could leave padding between them, and this step back would miss it.
    auto* header = reinterpret_cast<FMemPool::BlockHeader*>(static_cast<std::uint8_t*>(a) - 32);
    header->m_tag = 0;
    void* b = m_pool.allocMem(40, 1);
    EXPECT_NE(b, nullptr);
    EXPECT_TRUE(anyLineContains(sink, "corrupted memory block found"));
    // Puts the tag back so that the pool is whole again when the fixture terminates it.
    header->m_tag = FMemPool::kLiveTag;
}

TEST_F(MemPool, ZeroSizeAnswersNull) { EXPECT_EQ(m_pool.allocMem(0, 16), nullptr); }

TEST(MemPoolThreads, StressUnderTheOneMutex) {
    FMemPool pool;
    ASSERT_EQ(pool.initialize(1 << 20, false), 0);
    FMemPool second;
    ASSERT_EQ(second.initialize(1 << 16, false), 0);
    auto worker = [&](int seed, int* failures) {
        std::vector<std::pair<std::uint8_t*, std::uint32_t>> held;
        std::uint32_t state = static_cast<std::uint32_t>(seed);
        for (int round = 0; round < 3000; ++round) {
            // Each thread steps its own generator, so its request sequence is the same on every
            // run; only the interleaving varies. Multiplier and increment are both odd, so the low
            // bit flips each round and allocating rounds alternate with releasing ones.
            state = state * 1664525u + 1013904223u;
            // The top two bits are both zero for about a quarter of the states, and those rounds
            // go to the small pool.
            FMemPool& target = (state >> 30) == 0 ? second : pool;
            if (held.size() < 20 && (state & 1) == 0) {
                // Sizes run from 1 to 2000, so a zero-size request, which answers null, never
                // occurs.
                const std::uint32_t size = 1 + (state >> 8) % 2000;
                auto* block = static_cast<std::uint8_t*>(target.allocMem(size, 16));
                // Only blocks of the first pool are filled and held, which is why the releases
                // below can always use that pool. Blocks of the second go back at once.
                if (block != nullptr && &target == &pool) {
                    std::memset(block, seed, size);
                    held.emplace_back(block, size);
                } else if (block != nullptr) {
                    target.freeMem(block);
                }
            } else if (!held.empty()) {
                auto [block, size] = held.back();
                held.pop_back();
                for (std::uint32_t index = 0; index < size; ++index) {
                    // The threads fill with different bytes, 1 to 4, so a block shared with
                    // another thread shows up as a foreign value.
                    if (block[index] != static_cast<std::uint8_t>(seed)) {
                        ++*failures;
                        break;
                    }
                }
                pool.freeMem(block);
            }
        }
        for (auto [block, size] : held) {
            pool.freeMem(block);
        }
    };
    // One counter per thread needs no lock; they are read only after the joins.
    int failures[4] = {};
    std::vector<std::thread> threads;
    for (int index = 0; index < 4; ++index) {
        threads.emplace_back(worker, index + 1, &failures[index]);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : failures) {
        EXPECT_EQ(count, 0);
    }
    // Everything came back: only the sentinel remains.
    EXPECT_EQ(pool.m_firstBlock->m_next, nullptr);
    EXPECT_EQ(pool.terminate(), 0);
    EXPECT_EQ(second.terminate(), 0);
}

}  // namespace
