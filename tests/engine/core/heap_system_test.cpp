/*
 * Checks that PSystemHeap gives its blocks the same headers, statistics and out-of-memory report
 * as the arena heap, with the constructor's argument acting as a budget. The expected numbers
 * follow the arena's accounting of rounded sizes plus 56 bytes a block.
 */
#include "engine/core/heap_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PHeap;
using Zizuz::PSystemHeap;

TEST(SystemHeap, BlocksCarryTheEngineHeaderAndCountAsTheArenaWould) {
    PSystemHeap heap(1 << 20);
    heap.setTag(0x4000000);
    void* data = heap.allocate(17);
    ASSERT_NE(data, nullptr);
    Zizuz::PMemBlockHeader* header = PHeap::headerOf(data);
    EXPECT_EQ(header->m_magic, Zizuz::kMemBlockMagic);
    EXPECT_EQ(header->m_flags, 0x4000001u);
    EXPECT_EQ(header->m_data, data);
    // The header keeps the 17 bytes asked for, while the statistics below count them as 32.
    EXPECT_EQ(header->m_size, 17u);
    std::memset(data, 0x5A, 17);

    Zizuz::PHeapStatistics statistics = heap.statistics();
    EXPECT_EQ(statistics.m_arenaSize, 1u << 20);
    EXPECT_EQ(statistics.m_allocationCount, 2u);
    EXPECT_EQ(statistics.m_bytesInUse, 32u + 56u);
    // What is left is 1048576 - 88 in use, less the 56-byte header another block would need.
    EXPECT_EQ(statistics.m_maxFreeBlockSize, (1u << 20) - 88u - 56u);

    heap.free(data);
    statistics = heap.statistics();
    EXPECT_EQ(statistics.m_allocationCount, 0u);
    EXPECT_EQ(statistics.m_bytesInUse, 0u);
}

TEST(SystemHeap, TheBudgetBoundsBytesInUseWithTheSameReport) {
    PSystemHeap heap(4096);
    ZizuzTest::RecordingSink sink;
    void* data = heap.allocate(4000);
    ASSERT_NE(data, nullptr);
    // The first block takes 4000 + 56 = 4056 bytes. The 40 left cannot hold a header, so even 16
    // bytes are refused and maxFreeSize is 0.
    EXPECT_EQ(heap.allocate(16), nullptr);
    EXPECT_EQ(heap.allocate(~0ull), nullptr);

    std::vector<std::string> lines = sink.lines();
    // Two refusals write ten lines each, with no start-up line.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Out of memory (16 bytes)\n");
    EXPECT_EQ(lines[1], "DumpMem:   0.00 /   0.00 MB, allocCount = 2, maxFreeSize = 0 bytes\n");
    for (int sizeClass = 0; sizeClass < 8; ++sizeClass) {
        EXPECT_EQ(lines[2 + sizeClass], std::to_string(sizeClass) + ": 0\n");
    }
    EXPECT_EQ(lines[10], "Out of memory (18446744073709551615 bytes)\n");
    heap.free(data);
    EXPECT_EQ(heap.statistics().m_allocationCount, 0u);
}

}  // namespace
