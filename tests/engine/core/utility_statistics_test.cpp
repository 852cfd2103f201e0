/*
 * Hangs counters, a timing and a child group on the process-wide Game and Render statistics trees,
 * then checks that terminating the statistics module unlinks them all. The entries are locals of
 * the test, while the trees outlive it.
 */
#include "engine/core/utility_statistics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/profile_statistics.h"

namespace {

using namespace Zizuz::PStatistics;

TEST(PUtilityStatistics, ShutdownEmptiesTheGameAndRenderTreesDownToTheirChildren) {
    PStatisticsGroup* game = getFrameStatistics(kGameStatisticsTree);
    PStatisticsGroup* render = getFrameStatistics(kRenderStatisticsTree);
    ASSERT_STREQ(game->m_name, "Game");
    ASSERT_STREQ(render->m_name, "Render");

    PStatisticsGroup child("Preprocess ringbuffer");
    PStatisticsCounter counters[3];
    PStatisticsTiming timing(4, 0);
    ASSERT_EQ(game->addCounter(&counters[0]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(game->addTiming(&timing), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(render->addChild(&child), Zizuz::ZE_RESULT_NO_ERROR);
    // The child gets a counter of its own, so clearing only the direct entries of the render root
    // would not be enough.
    ASSERT_EQ(child.addCounter(&counters[1]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(render->addCounter(&counters[2]), Zizuz::ZE_RESULT_NO_ERROR);

    PUtilityStatistics& module = getUtilityStatistics();
    EXPECT_STREQ(module.getName(), "Statistics");
    EXPECT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);

    for (PStatisticsGroup* root : {game, render}) {
        EXPECT_EQ(root->m_counters, nullptr);
        EXPECT_EQ(root->m_timings, nullptr);
        EXPECT_EQ(root->m_children, nullptr);
    }
    EXPECT_EQ(child.m_counters, nullptr);
    EXPECT_EQ(child.m_parent, nullptr);
    // Unlinked entries may join a group again.
    EXPECT_EQ(game->addChild(&child), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(render->addTiming(&timing), Zizuz::ZE_RESULT_NO_ERROR);
    // Terminating again unlinks the child and the timing before they go out of scope, so the trees
    // keep no pointers to dead locals.
    module.terminate();
}

}  // namespace
