// The condition lists' kept summary: every way a slot can be written (the
// operations of the magic work, an index, a walk, a slot found for writing)
// shows in the next query, and the active kind-16 test reads only active
// slots not pending removal that hold exactly that kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/battle/battle_magic.h"

namespace {

// Runs a table of writes, in order, against one BattleMagic built without an owner, and compares
// both lists' masks and the active sleep test after each. Nothing is reset between rows, so the
// expected masks are the running result of the writes so far, and moving or dropping a row changes
// the answers of those below it. The queries after one row also fill any kept summary just before
// the next write has to outdate it.
TEST(BattleConditionList, EveryWriteShowsInTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(BattleMagic&)> write;
        std::uint32_t first;
        std::uint32_t second;
        bool kind16;
    };
    // One call with two bits takes two slots: the sleep test needs a slot of exactly that kind and
    // already holds after the first row, and curing vanish later leaves sleep behind.
    const Case cases[] = {
        {"added", [](BattleMagic& m) { (void)m.addCondition(COND_SLEEP | COND_VANISH, false, 3, 0, 100); },
         COND_SLEEP | COND_VANISH, 0, true},
        {"added to the second list", [](BattleMagic& m) { (void)m.addCondition(COND2_TEMP_HP, true, 3, 0, 100); },
         COND_SLEEP | COND_VANISH, COND2_TEMP_HP, true},
        {"cured", [](BattleMagic& m) { m.cureCondition(COND_VANISH, false); }, COND_SLEEP, COND2_TEMP_HP, true},
        {"marked pending: still counted, no longer active",
         [](BattleMagic& m) { m.findConditionSlot(COND_SLEEP, false, true)->pendingRemoval = 1; }, COND_SLEEP,
         COND2_TEMP_HP, false},
        {"written by index", [](BattleMagic& m) { m.conditions[5].kind = COND_DEATH; }, COND_SLEEP | COND_DEATH,
         COND2_TEMP_HP, false},
        {"written in a walk",
         [](BattleMagic& m) {
             for (ConditionSlot& slot : m.cond2) {
                 slot.kind = slot.kind == COND2_TEMP_HP ? COND2_BERSERK : slot.kind;
             }
         },
         COND_SLEEP | COND_DEATH, COND2_BERSERK, false},
        {"two bits in one slot are no kind-16 slot",
         [](BattleMagic& m) {
             // This slot is active and adds both bits to the mask, yet the sleep test stays false
             // because its kind is not exactly COND_SLEEP.
             m.conditions[7].kind = COND_SLEEP | COND_PETRIFY;
             m.conditions[7].active = 1;
         },
         COND_SLEEP | COND_DEATH | COND_PETRIFY, COND2_BERSERK, false},
        {"added again: the pending slot is written afresh",
         [](BattleMagic& m) { (void)m.addCondition(COND_SLEEP, false, 2, 0, 100); },
         COND_SLEEP | COND_DEATH | COND_PETRIFY, COND2_BERSERK, true},
        {"counted down to its end",
         [](BattleMagic& m) {
             // Berserk sits in the slot added with 3 turns, as the walk changed only its kind, so
             // three ticks empty the second list.
             m.tickConditions(nullptr, 0, 0, true);
             m.tickConditions(nullptr, 0, 0, true);
             m.tickConditions(nullptr, 0, 0, true);
         },
         COND_SLEEP | COND_DEATH | COND_PETRIFY, 0, true},
    };
    BattleMagic magic(nullptr);
    EXPECT_EQ(magic.getConditionFlags(false), 0u);
    EXPECT_EQ(magic.getCond2Flags(), 0u);
    for (const Case& c : cases) {
        c.write(magic);
        EXPECT_EQ(magic.getConditionFlags(false), c.first) << c.what;
        EXPECT_EQ(magic.getCond2Flags(), c.second) << c.what;
        EXPECT_EQ(magic.conditions.holdsActive(COND_SLEEP), c.kind16) << c.what;
    }
}

}  // namespace
