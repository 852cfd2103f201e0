// A fighter's list of condition icons: one entry per slot with an icon, in
// the order they came, places of 32 per entry.
#include <gtest/gtest.h>

#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_magic.h"

namespace {

// Makes an active condition slot with its other fields at their defaults. The lists in these tests
// keep the slot's address, so a slot has to outlive the list's use of it.
ConditionSlot slotOf(std::uint32_t kind, bool second = false) {
    ConditionSlot slot;
    slot.kind = kind;
    slot.active = 1;
    slot.isCond2 = second ? 1 : 0;
    return slot;
}

// The answer is 32 times the entry's index, for a new slot as well as for one already listed.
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
    // 0 is also the place of the first entry, so the answer alone cannot tell a refused condition
    // from a first one. The count below settles it.
    EXPECT_EQ(marks.addIconMark(owner, &death), 0u);
    EXPECT_EQ(marks.count(), 2u) << "one entry per slot, none for an icon-less condition";
    EXPECT_EQ(marks.entries[0].slot, &poison);
    EXPECT_EQ(marks.entries[1].slot, &petrify);
    EXPECT_FLOAT_EQ(marks.entries[1].alpha, 1.0f);
    // A null slot is answered with 0 and leaves the list alone.
    EXPECT_EQ(marks.addIconMark(owner, nullptr), 0u);
    EXPECT_EQ(marks.count(), 2u);
}

// Entries stay packed from the front: removing one closes the gap, and the next slot goes behind
// the last entry.
TEST(IconMarkList, RemovingTheFirstMovesTheOthersUp) {
    BattleIconMarks marks;
    ConditionSlot a = slotOf(COND_POISON);
    ConditionSlot b = slotOf(COND_SEAL);
    ConditionSlot c = slotOf(COND2_ABS_DEFENSE, true);
    for (ConditionSlot* s : {&a, &b, &c}) {
        (void)marks.addIconMark(nullptr, s);
    }
    // Marks the second entry, to show that its offset travels with the slot instead of staying at
    // the index.
    marks.entries[1].offsetX = 2.0f;
    marks.removeIconMark(&a);
    EXPECT_EQ(marks.entries[0].slot, &b);
    EXPECT_FLOAT_EQ(marks.entries[0].offsetX, 2.0f) << "the entry moves whole";
    EXPECT_EQ(marks.entries[1].slot, &c);
    EXPECT_EQ(marks.entries[2].slot, nullptr) << "the third place is free";
    EXPECT_EQ(marks.count(), 2u);
    ConditionSlot d = slotOf(COND_BLIND);
    // Two entries remain, so the new one gets index 2 and place 2 x 32 = 64.
    EXPECT_EQ(marks.addIconMark(nullptr, &d), 64u) << "the freed place is taken again";
    marks.removeIconMark(&a);  // not listed: nothing moves
    EXPECT_EQ(marks.count(), 3u);
}

// Shows the one answer that is not a place: a full list gives the condition's icon number, so the
// result must not be taken as an offset without regard to the count.
TEST(IconMarkList, FullListAnswersTheIconAndAddsNothing) {
    BattleIconMarks marks;
    ConditionSlot slots[BattleIconMarks::kCapacity];
    for (ConditionSlot& s : slots) {
        // All slots share one kind and still fill the list, because entries are told apart by the
        // slot's address and not by its condition.
        s = slotOf(COND_POISON);
        (void)marks.addIconMark(nullptr, &s);
    }
    ConditionSlot extra = slotOf(COND_PETRIFY);
    EXPECT_EQ(marks.addIconMark(nullptr, &extra), 263u);
    EXPECT_EQ(marks.count(), BattleIconMarks::kCapacity);
    // Nothing follows the last entry, so no neighbour can overwrite it; its slot has to be emptied
    // explicitly.
    marks.removeIconMark(&slots[BattleIconMarks::kCapacity - 1]);
    EXPECT_EQ(marks.entries[BattleIconMarks::kCapacity - 1].slot, nullptr);
}

// The ticker: three entries at most never rotate and show whole; with four
// or more the list turns by one each second, the first fading out over the
// second half of the second and the fourth fading in over the first half.
TEST(IconMarkTicker, FourEntriesOrMoreTurnOnceASecond) {
    const std::uint32_t kinds[] = {COND_POISON, COND_SEAL, COND_BLIND, COND_MUTE, COND_BURN};
    // Three is the largest list that stands still, four the smallest that turns, and five also has
    // an entry beyond the four that take part in the fading.
    for (const std::uint32_t listed : {3u, 4u, 5u}) {
        SCOPED_TRACE(listed);
        BattleIconMarks marks;  // shown: the ticker runs without an owner
        ConditionSlot slots[5];
        for (std::uint32_t n = 0; n < listed; ++n) {
            slots[n] = slotOf(kinds[n]);
            (void)marks.addIconMark(nullptr, &slots[n]);
        }
        // The timer counts down from 1.0, so a quarter of a second leaves 0.75. The first entry's
        // alpha follows the time left and the fourth's the time passed, both doubled and held to
        // 1.
        marks.updateConditionTicker(0.25f);
        const bool turns = listed >= 4;
        EXPECT_FLOAT_EQ(marks.tickerTimer, turns ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(marks.entries[0].phase, marks.tickerTimer);
        EXPECT_FLOAT_EQ(marks.entries[0].alpha, 1.0f) << "min(2 x 0.75, 1)";
        EXPECT_FLOAT_EQ(marks.entries[1].alpha, 1.0f);
        EXPECT_FLOAT_EQ(marks.entries[2].alpha, 1.0f);
        EXPECT_FLOAT_EQ(marks.entries[3].alpha, turns ? 0.5f : 0.0f) << "min(2 x 0.25, 1)";
        EXPECT_FLOAT_EQ(marks.entries[4].alpha, 0.0f);
        marks.updateConditionTicker(0.5f);
        // The timer is at 0.25 now, so the first entry is at 2 x 0.25 = 0.5.
        EXPECT_FLOAT_EQ(marks.entries[0].alpha, turns ? 0.5f : 1.0f);
        EXPECT_EQ(marks.entries[0].slot, &slots[0]) << "not yet a second";
        // The steps add up to exactly one second, as quarters are exact in binary. The timer
        // starts again at 1.0 and the list turns in this same call.
        marks.updateConditionTicker(0.25f);
        EXPECT_FLOAT_EQ(marks.tickerTimer, 1.0f);
        if (turns) {
            for (std::uint32_t n = 0; n < listed; ++n) {
                // With five listed, entry 0 now holds slot 1 and entry 4 holds slot 0.
                EXPECT_EQ(marks.entries[n].slot, &slots[(n + 1) % listed]) << n;
            }
        } else {
            EXPECT_EQ(marks.entries[0].slot, &slots[0]);
            EXPECT_EQ(marks.entries[2].slot, &slots[2]);
        }
        EXPECT_EQ(marks.count(), listed) << "none lost in the turn";
    }
}

// The list has no spare place at its end, so this checks that the first entry is neither dropped
// nor overwritten while it goes round.
TEST(IconMarkTicker, AFullListTurnsTheFirstIntoTheLastPlace) {
    BattleIconMarks marks;
    ConditionSlot slots[BattleIconMarks::kCapacity];
    for (ConditionSlot& s : slots) {
        s = slotOf(COND_POISON);
        (void)marks.addIconMark(nullptr, &s);
    }
    marks.updateConditionTicker(1.0f);
    EXPECT_EQ(marks.entries[0].slot, &slots[1]);
    EXPECT_EQ(marks.entries[BattleIconMarks::kCapacity - 1].slot, &slots[0]);
}

// Hidden, with no owner on the field and no battle asking, it stands still.
TEST(IconMarkTicker, AHiddenTickerWaits) {
    BattleIconMarks marks;
    marks.visible = false;
    ConditionSlot slots[4];
    for (ConditionSlot& s : slots) {
        s = slotOf(COND_POISON);
        (void)marks.addIconMark(nullptr, &s);
    }
    marks.updateConditionTicker(1.0f);
    EXPECT_EQ(marks.entries[0].slot, &slots[0]);
    // A global switch, set for one update and cleared before the expectation, so that it does not
    // reach other tests.
    showAllConditionTickers = 1;
    marks.updateConditionTicker(1.0f);
    showAllConditionTickers = 0;
    EXPECT_EQ(marks.entries[0].slot, &slots[1]) << "every ticker runs";
}

}  // namespace
