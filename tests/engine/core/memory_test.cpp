/*
 * Drives the process-wide allocation functions and checks statistics, header flags and the
 * out-of-memory report. The heap is shared with whatever else runs in the process, so the figures
 * are compared with a snapshot taken beforehand and not with fixed totals.
 */
#include "engine/core/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/recording_sink.h"

namespace {

// These run against the process-wide heap in whichever form the build uses.

TEST(ProcessHeap, StatisticsFollowEachBlock) {
    Zizuz::PHeapStatistics before = Zizuz::getHeapStatistics();
    void* data = AllocMem(100);
    ASSERT_NE(data, nullptr);
    Zizuz::PHeapStatistics during = Zizuz::getHeapStatistics();
    // A heap not used before reports 0, yet counts one allocation of its own once it is running,
    // so the first block moves it from 0 to 2. Later it is a plain step, such as 5 to 6.
    EXPECT_EQ(during.m_allocationCount, (before.m_allocationCount == 0 ? 1u : before.m_allocationCount) + 1);
    EXPECT_GE(during.m_bytesInUse, before.m_bytesInUse + 112 + 56);
    EXPECT_EQ(during.m_arenaSize, Zizuz::kHeapArenaSize);
    EXPECT_GT(getMaxFreeBlockSize(), 0u);
    EXPECT_LE(getMaxFreeBlockSize(), Zizuz::kHeapArenaSize);
    FreeMem(data);
    FreeMem(nullptr);
    Zizuz::PHeapStatistics after = Zizuz::getHeapStatistics();
    EXPECT_EQ(after.m_bytesInUse, before.m_bytesInUse);
    if (before.m_allocationCount > 1) {
        EXPECT_EQ(after.m_allocationCount, before.m_allocationCount);
    } else {
        // If this test was the first user, the heap's own allocation may remain after the free.
        EXPECT_LE(after.m_allocationCount, 1u);
    }
}

TEST(ProcessHeap, TagMarksTheHeaderOfLaterBlocks) {
    SetMemTag(0x8000000);
    void* tagged = AllocMem(8);
    SetMemTag(0);
    void* plain = AllocMem(8);
    // The tag is combined with the flag 1 seen on the untagged block: 0x8000000 + 1 = 0x8000001.
    // Resetting the tag affects later blocks and leaves this header alone.
    EXPECT_EQ(Zizuz::PHeap::headerOf(tagged)->m_flags, 0x8000001u);
    EXPECT_EQ(Zizuz::PHeap::headerOf(plain)->m_flags, 1u);
    EXPECT_EQ(Zizuz::PHeap::headerOf(plain)->m_magic, Zizuz::kMemBlockMagic);
    FreeMem(tagged);
    FreeMem(plain);
}

TEST(ProcessHeap, RequestBeyondTheArenaFailsWithTheReport) {
    void* keep = AllocMem(16);
    ZizuzTest::RecordingSink sink;
    // 0x70000000 bytes are 1792 MB, more than the 1536 MB arena, so the request fails however
    // empty the heap is.
    EXPECT_EQ(AllocMem(0x70000000), nullptr);
    std::vector<std::string> lines = sink.lines();
    // One failure line, one summary line and one line for each of the eight size classes.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Out of memory (1879048192 bytes)\n");
    EXPECT_EQ(lines[1].rfind("DumpMem: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" / 1536.00 MB, allocCount = "), std::string::npos) << lines[1];
    for (int sizeClass = 0; sizeClass < 8; ++sizeClass) {
        EXPECT_EQ(lines[2 + sizeClass].rfind(std::to_string(sizeClass) + ": ", 0), 0u);
    }
    FreeMem(keep);
}

}  // namespace
