// The master-quartz effect lookup: the level's entry, the effects a main and
// a sub quartz offer, absent effects and the fallback for a missing level.
#include "game/tables/master_quartz_effect.h"

#include <gtest/gtest.h>

namespace {

TEST(MasterQuartzEffect, FindsTheFirstPresentEffectTheSlotOffers) {
    MasterQuartzRecord row;
    row.id = 3570;
    row.levels[0].level = 1;
    row.levels[0].effects[0] = {44, {1.1f, 0, 0}};
    row.levels[1].level = 2;
    row.levels[1].effects[0] = {44, {-1.0f, -1.0f, -1.0f}};  // absent
    row.levels[1].effects[1] = {55, {2.0f, 0, 0}};
    row.levels[1].effects[2] = {44, {1.5f, 0, 0}};

    struct Case {
        std::uint16_t level;
        std::uint32_t slot;
        std::int32_t kind;
        float value;  // 0: none
        std::int32_t index;
    };
    const Case cases[] = {
        {1, 0, 44, 1.1f, 0},
        {2, 0, 44, 1.5f, 2},   // the absent first entry is passed over
        {2, 0, 55, 2.0f, 1},
        {2, 1, 55, 0.0f, -1},  // a sub quartz offers only its first effect
        {1, 1, 44, 1.1f, 0},
        {1, 2, 44, 0.0f, -1},  // no other slot
        {9, 0, 44, 1.1f, 0},   // a level without an entry uses the first
        {1, 0, 99, 0.0f, -1},
    };
    for (const Case& c : cases) {
        std::int32_t index = -1;
        const MasterQuartzEffect* effect = findMasterQuartzEffect(&row, c.level, c.slot, c.kind, &index);
        if (c.value == 0.0f) {
            EXPECT_EQ(effect, nullptr) << c.level << " " << c.slot << " " << c.kind;
        } else {
            ASSERT_NE(effect, nullptr) << c.level << " " << c.slot << " " << c.kind;
            EXPECT_EQ(effect->values[0], c.value);
        }
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(findMasterQuartzEffect(nullptr, 1, 0, 44), nullptr);
}

}  // namespace
