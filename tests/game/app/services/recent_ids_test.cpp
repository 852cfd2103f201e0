/*
 * Checks a list of 12 distinct ids in which -1 marks a free entry, with add and find returning an
 * entry's index, or -1 for none.
 */
#include "game/app/services/recent_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentIdList, AddFindRemoveAndAFullList) {
    RecentIdList recent;
    EXPECT_EQ(recent.add(-1), -1);
    for (std::int16_t id = 0; id < 12; ++id) {
        ASSERT_EQ(recent.add(static_cast<std::int16_t>(100 + id)), id);
    }
    EXPECT_EQ(recent.add(105), 5) << "an id is kept once";
    EXPECT_EQ(recent.add(200), -1) << "a 13th id finds no room";
    EXPECT_EQ(recent.find(200), -1);
    EXPECT_EQ(recent.find(-1), -1);
    EXPECT_EQ(recent.find(111), 11);

    // Removal leaves a gap at index 3 and does not shift later ids.
    recent.remove(103);
    recent.remove(-1);
    EXPECT_EQ(recent.find(103), -1);
    EXPECT_EQ(recent.add(200), 3) << "the first free entry";
    recent.clear();
    for (std::uint32_t n = 0; n < RecentIdList::kCapacity; ++n) {
        EXPECT_EQ(recent.at(n), -1);
    }
}

}  // namespace
