// A fighter's list of condition icons: one entry per slot with an icon, in
// the order they came, places of 32 per entry.
#include <gtest/gtest.h>

#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_magic.h"

namespace {

ConditionSlot slotOf(std::uint32_t kind, bool second = false) {
    ConditionSlot slot;
    slot.kind = kind;
    slot.active = 1;
    slot.isCond2 = second ? 1 : 0;
    return slot;
}

TEST(IconMarkList, AddsOncePerSlotAndSkipsConditionsWithoutIcon) {
    BattleIconMarks marks;
    auto* owner = reinterpret_cast<BattleCharWork*>(&marks);  // only stored
    ConditionSlot poison = slotOf(COND_POISON);
    ConditionSlot petrify = slotOf(COND_PETRIFY);
    ConditionSlot death = slotOf(COND_DEATH);  // no icon
    EXPECT_EQ(marks.addIconMark(owner, &poison), 0u);
    EXPECT_EQ(marks.owner, owner);
    EXPECT_EQ(marks.addIconMark(owner, &petrify), 32u);
    EXPECT_EQ(marks.addIconMark(owner, &poison), 0u) << "the same slot keeps its place";
    EXPECT_EQ(marks.addIconMark(owner, &death), 0u);
    EXPECT_EQ(marks.count(), 2u) << "one entry per slot, none for an icon-less condition";
    EXPECT_EQ(marks.entries[0].slot, &poison);
    EXPECT_EQ(marks.entries[1].slot, &petrify);
    EXPECT_FLOAT_EQ(marks.entries[1].alpha, 1.0f);
    EXPECT_EQ(marks.addIconMark(owner, nullptr), 0u);
    EXPECT_EQ(marks.count(), 2u);
}

TEST(IconMarkList, RemovingTheFirstMovesTheOthersUp) {
    BattleIconMarks marks;
    ConditionSlot a = slotOf(COND_POISON);
    ConditionSlot b = slotOf(COND_SEAL);
    ConditionSlot c = slotOf(COND2_ABS_DEFENSE, true);
    for (ConditionSlot* s : {&a, &b, &c}) {
        (void)marks.addIconMark(nullptr, s);
    }
    marks.entries[1].offsetX = 2.0f;
    marks.removeIconMark(&a);
    EXPECT_EQ(marks.entries[0].slot, &b);
    EXPECT_FLOAT_EQ(marks.entries[0].offsetX, 2.0f) << "the entry moves whole";
    EXPECT_EQ(marks.entries[1].slot, &c);
    EXPECT_EQ(marks.entries[2].slot, nullptr) << "the third place is free";
    EXPECT_EQ(marks.count(), 2u);
    ConditionSlot d = slotOf(COND_BLIND);
    EXPECT_EQ(marks.addIconMark(nullptr, &d), 64u) << "the freed place is taken again";
    marks.removeIconMark(&a);  // not listed: nothing moves
    EXPECT_EQ(marks.count(), 3u);
}

TEST(IconMarkList, FullListAnswersTheIconAndAddsNothing) {
    BattleIconMarks marks;
    ConditionSlot slots[BattleIconMarks::kCapacity];
    for (ConditionSlot& s : slots) {
        s = slotOf(COND_POISON);
        (void)marks.addIconMark(nullptr, &s);
    }
    ConditionSlot extra = slotOf(COND_PETRIFY);
    EXPECT_EQ(marks.addIconMark(nullptr, &extra), 263u);
    EXPECT_EQ(marks.count(), BattleIconMarks::kCapacity);
    marks.removeIconMark(&slots[BattleIconMarks::kCapacity - 1]);
    EXPECT_EQ(marks.entries[BattleIconMarks::kCapacity - 1].slot, nullptr);
}

}  // namespace
