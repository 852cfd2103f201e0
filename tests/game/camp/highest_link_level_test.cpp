/*
 * Checks that the highest level among the pairs is returned and stored in a statistic, and that
 * with the hold-back argument true the call returns 0 and leaves the stored value and the count of
 * two reports unchanged.
 */
#include "game/camp/highest_link_level.h"

#include <gtest/gtest.h>

#include "game/battle/link/link_data_mgr.h"

namespace {

TEST(HighestLinkLevel, TheHighestPairIsReportedUnlessFlag826HoldsItBack) {
    LinkDataMgr links;
    links.setMaxLinkLevel(7);
    LinkStatistic statistic;
    EXPECT_EQ(reportHighestLinkLevel(links, false, statistic), 1) << "every pair starts at 1";
    links.setLinkLevel(3, 9, 5, false);
    links.setLinkLevel(4, 60, 3, false);
    EXPECT_EQ(reportHighestLinkLevel(links, false, statistic), 5);
    EXPECT_EQ(statistic.index, 9u);
    EXPECT_EQ(statistic.value, 5);
    links.setLinkLevel(1, 2, 7, false);
    EXPECT_EQ(reportHighestLinkLevel(links, true, statistic), 0);
    EXPECT_EQ(statistic.value, 5) << "held back";
    EXPECT_EQ(statistic.reports, 2u);
}

}  // namespace
