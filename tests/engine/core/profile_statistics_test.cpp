/*
 * Covers statistics that link into a tree of groups and turn what was gathered during a frame into
 * a readable value. Code adds to a timing or counter at any moment, and group.update() later
 * publishes it for that group and the groups below it, so tests read results only after an update.
 * Membership lives in links inside the entries themselves, which is why an entry fits in one group
 * at a time and why clearing must reset the entries as well as the group. The last test uses the
 * engine's own trees, which outlast it, and therefore empties them before it returns.
 */
#include "engine/core/profile_statistics.h"

#include <gtest/gtest.h>

namespace {

using namespace Zizuz::PStatistics;

TEST(PStatisticsGroup, TimingPublishesItsAverageOncePerWindowAndKeepsThirtyInHistory) {
    PStatisticsGroup group;
    PStatisticsTiming timing(3, kStatisticsKeepHistory);
    ASSERT_EQ(group.addTiming(&timing), Zizuz::ZE_RESULT_NO_ERROR);
    // This runs 31 windows of three frames, one more than a history of thirty holds. The count
    // stops at 30 while the write index wraps: 0 after the 30th average, 1 after the 31st.
    for (std::uint32_t update = 1; update <= 3 * 31; ++update) {
        timing.accumulate(0.001 * update);
        group.update();
        if (update % 3 != 0) {
            EXPECT_EQ(timing.m_samplesSoFar, update % 3);
            continue;
        }
        // The window's three frames: update - 2, update - 1 and update ms.
        EXPECT_NEAR(timing.m_average, 0.001 * (update - 1), 1e-12) << update;
        EXPECT_EQ(timing.m_samplesSoFar, 0u);
        EXPECT_EQ(timing.m_accumulator, 0.0);
        const std::uint32_t published = update / 3;
        EXPECT_EQ(timing.m_historyCount, published < kStatisticsHistoryLength ? published : kStatisticsHistoryLength);
        EXPECT_EQ(timing.m_historyWriteIndex, published % kStatisticsHistoryLength);
        // The write index names the next free entry, so the newest is one behind it. Adding the
        // length before subtracting 1 keeps the unsigned sum from going below zero: index 0 gives
        // 29.
        const std::uint32_t last = (timing.m_historyWriteIndex + kStatisticsHistoryLength - 1) % kStatisticsHistoryLength;
        // The average is in seconds and the history in milliseconds as floats. At update 6 the
        // window holds 0.004, 0.005 and 0.006, so m_average is 0.005 and the history entry is 5.
        EXPECT_NEAR(timing.m_history[last], static_cast<float>(update - 1), 1e-4f);
    }
}

TEST(PStatisticsGroup, TimingWithoutHistoryOnlyAverages) {
    PStatisticsGroup group;
    PStatisticsTiming timing(2, 0);
    ASSERT_EQ(group.addTiming(&timing), Zizuz::ZE_RESULT_NO_ERROR);
    timing.accumulate(0.5);
    group.update();
    timing.accumulate(1.5);
    group.update();
    // (0.5 + 1.5) / 2 is exact in binary, so this can compare for equality where the first test
    // needs a tolerance.
    EXPECT_EQ(timing.m_average, 1.0);
    EXPECT_EQ(timing.m_historyCount, 0u);
    EXPECT_EQ(timing.m_history[0], 0.0f);
}

TEST(PStatisticsGroup, UpdateKeepsEachCounterAsTheLastFrameValueThroughTheTree) {
    PStatisticsGroup root;
    PStatisticsGroup child;
    PStatisticsGroup grandchild;
    PStatisticsCounter counters[3];
    ASSERT_EQ(root.addChild(&child), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(child.addChild(&grandchild), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(root.addCounter(&counters[0]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(root.addCounter(&counters[1]), Zizuz::ZE_RESULT_NO_ERROR);
    // This counter hangs two levels below the root, and only root.update() is called, so its value
    // shows that the update walks down the whole tree.
    ASSERT_EQ(grandchild.addCounter(&counters[2]), Zizuz::ZE_RESULT_NO_ERROR);
    counters[0].add(3);
    counters[1].add(4);
    counters[2].add(5);
    counters[2].add(1);
    root.update();
    EXPECT_EQ(counters[0].m_lastFrame, 3u);
    EXPECT_EQ(counters[1].m_lastFrame, 4u);
    EXPECT_EQ(counters[2].m_lastFrame, 6u);
    EXPECT_EQ(counters[2].m_accumulating, 0u);
    // An update replaces m_lastFrame and does not add to it: a frame without any add() publishes
    // 0.
    root.update();
    EXPECT_EQ(counters[2].m_lastFrame, 0u);
}

TEST(PStatisticsGroup, EntriesJoinOneGroupOnce) {
    PStatisticsGroup first;
    PStatisticsGroup second;
    PStatisticsCounter counter;
    PStatisticsTiming timing(1, 0);
    ASSERT_EQ(first.addCounter(&counter), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(first.addTiming(&timing), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first.addCounter(&counter), Zizuz::ZE_RESULT_ALREADY_SET);
    // A different group refuses the counter too, because the entry has just one set of links to
    // give.
    EXPECT_EQ(second.addCounter(&counter), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(second.addTiming(&timing), Zizuz::ZE_RESULT_ALREADY_SET);
    ASSERT_EQ(first.addChild(&second), Zizuz::ZE_RESULT_NO_ERROR);
    // This would close a ring from first to second and back, and a walk down the tree would then
    // find no end.
    EXPECT_EQ(second.addChild(&first), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(second.addChild(&second), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(first.addChild(&second), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(first.addCounter(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST(PStatisticsGroup, ClearUnlinksEveryEntryAndChildSoTheyCanJoinAgain) {
    PStatisticsGroup root;
    PStatisticsGroup child;
    PStatisticsCounter counters[2];
    PStatisticsTiming timings[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(root.addChild(&child), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(root.addCounter(&counters[0]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(root.addCounter(&counters[1]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(child.addTiming(&timings[0]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(child.addTiming(&timings[1]), Zizuz::ZE_RESULT_NO_ERROR);
    // Only the root is cleared, yet the child loses its timings and its parent link as well.
    root.clear();
    EXPECT_EQ(root.m_counters, nullptr);
    EXPECT_EQ(root.m_children, nullptr);
    EXPECT_EQ(child.m_timings, nullptr);
    EXPECT_EQ(child.m_parent, nullptr);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(counters[index].m_next, nullptr);
        EXPECT_EQ(timings[index].m_next, nullptr);
    }
    // A cleared tree updates nothing.
    counters[0].add(2);
    root.update();
    EXPECT_EQ(counters[0].m_lastFrame, 0u);
    // Joining again succeeds only if clear() reset the entries' own membership; emptying the
    // group's list heads would still leave ALREADY_SET here.
    EXPECT_EQ(child.addCounter(&counters[0]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(root.addChild(&child), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST(PStatisticsGroup, EngineKeepsTwoFrameStatisticsTrees) {
    PStatisticsGroup* trees[] = {getFrameStatistics(0), getFrameStatistics(1)};
    ASSERT_NE(trees[0], nullptr);
    ASSERT_NE(trees[1], nullptr);
    EXPECT_NE(trees[0], trees[1]);
    // Valid indices end one below the count, so the count itself is the first that gives null.
    EXPECT_EQ(getFrameStatistics(kFrameStatisticsTreeCount), nullptr);
    PStatisticsCounter counters[2];
    ASSERT_EQ(trees[0]->addCounter(&counters[0]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(trees[1]->addCounter(&counters[1]), Zizuz::ZE_RESULT_NO_ERROR);
    counters[0].add(1);
    counters[1].add(2);
    updateFrameStatistics();
    EXPECT_EQ(counters[0].m_lastFrame, 1u);
    EXPECT_EQ(counters[1].m_lastFrame, 2u);
    // The counters are locals of this test, so they must leave the engine's trees before it
    // returns, or the trees would keep pointers to dead objects.
    clearFrameStatistics();
    EXPECT_EQ(trees[0]->m_counters, nullptr);
    EXPECT_EQ(trees[1]->m_counters, nullptr);
}

}  // namespace
