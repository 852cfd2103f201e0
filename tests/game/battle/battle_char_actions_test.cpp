// A fighter's action lists and entries: the lists from its AI table, the
// attack-kind lottery of its stance rows (defaults, guard break, levels and
// a sum with nothing to draw from), the kinds seen, the actions aimed at
// it, the equipment search and the S-break test's codes in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/battle/battle_condition_kinds.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

// Checks how a fighter picks and screens its actions: the weighted attack-kind draw, the craft
// lists built from its AI rows, the entries for actions aimed at it, the equipment search and the
// S-break codes. Each test builds its fighters through the battle fixture, changes one field at a
// time and asks again, so many expectations rest on state left by the lines above them. The
// fixture's own action row is handed to the AI work by pointer, so a test switches the fighter's
// current action by rewriting that row's id.
class BattleCharActions : public BattleTest::AtBarFixture {
protected:
    // A fighter whose current AI action is the id, with one stance row for it.
    BattleCharWork* stanceFighter(std::uint16_t actionId, BattleAttackKindRow row) {
        BattleCharWork* c = fighter(1, 10, true, false);
        m_row.data.id = actionId;
        c->aiWork->setAction(&m_row);
        row.actionId = actionId;
        EXPECT_EQ(c->attackKindRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        return c;
    }
    // Fills column 0, the one read for attack kind 3. A column's index is 3 minus the attack kind,
    // so kind 2 reads column 1 and kind 1 reads column 2.
    static BattleAttackKindRow row(std::uint16_t level, float w0, float w1, float w2, float w3) {
        BattleAttackKindRow r;
        r.stanceLevels[0] = level;  // attack kind 3
        r.weights[0][0] = w0;
        r.weights[0][1] = w1;
        r.weights[0][2] = w2;
        r.weights[0][3] = w3;
        return r;
    }
    // Gathers the distinct answers of many draws, so a random result can be compared exactly. With
    // two equally likely kinds, the chance that 200 draws miss one of them is negligible.
    static std::set<std::int32_t> draws(const BattleCharWork* c, int times = 200) {
        std::set<std::int32_t> seen;
        for (int n = 0; n < times; ++n) {
            seen.insert(c->attackKindLottery());
        }
        return seen;
    }
    BattleActionRow m_row;
};

// Weights become running thresholds after scaling by ten: 1, 0, 0, 1 gives 0, 10, 10, 10, 20, so
// kinds 1 and 2 have empty ranges and are never drawn. Weights 0.02 and 0.03 scale to 0.5 in
// total, which is below one and yields the fallback 3. A negative weight is replaced by its
// level's default, while an explicit zero stays zero.
TEST_F(BattleCharActions, TheLotteryDrawsBetweenItsWeightedThresholds) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::uint32_t attackKind;
        BattleAttackKindRow row;
        std::set<std::int32_t> expected;
    };
    const Case cases[] = {
        {"only kind 2 weighs", 3, row(0, 0.0f, 0.0f, 10.0f, 0.0f), {2}},
        {"kinds 0 and 3 only: the thresholds 0, 10, 10, 10, 20", 3, row(0, 1.0f, 0.0f, 0.0f, 1.0f), {0, 3}},
        {"level 4's defaults", 3, row(4, -1.0f, -1.0f, -1.0f, -1.0f), {0}},
        {"level 0's defaults", 3, row(0, -1.0f, -1.0f, -1.0f, -1.0f), {2, 3}},
        {"a negative weight alone takes its default", 3, row(3, 0.0f, -1.0f, 0.0f, 0.0f), {1}},
        {"0, 0, 0, 0", 3, row(0, 0.0f, 0.0f, 0.0f, 0.0f), {3}},
        {"a sum below one has nothing to draw from", 3, row(0, 0.02f, 0.03f, 0.0f, 0.0f), {3}},
        {"a NaN weight", 3, row(0, nan, 1.0f, 1.0f, 1.0f), {3}},
        {"a level above 4", 3, row(5, 10.0f, 0.0f, 0.0f, 0.0f), {1}},
        {"attack kind 0 weighs nothing", 0, row(0, 10.0f, 0.0f, 0.0f, 0.0f), {3}},
    };
    for (const Case& test : cases) {
        BattleCharWork* c = stanceFighter(500, test.row);
        c->attackKind = test.attackKind;
        EXPECT_EQ(draws(c), test.expected) << test.what;
        // Drops this case's fighter so that the next one starts with a fresh fighter holding a
        // single stance row.
        m_battle.releaseChars();
    }

    // Kinds 2 and 1 read their own columns.
    BattleAttackKindRow columns;
    // Level 2 and the weight on kind 1 sit in column 1, while column 2 puts its weight on kind 0.
    // Reading the wrong column would therefore change the answer.
    columns.stanceLevels[1] = 2;
    columns.weights[1][1] = 5.0f;
    columns.stanceLevels[2] = 3;
    columns.weights[2][0] = 5.0f;
    BattleCharWork* c = stanceFighter(500, columns);
    c->attackKind = 2;
    EXPECT_EQ(draws(c), (std::set<std::int32_t>{1}));
    std::int32_t level = -1;
    // With an out pointer the call reports the stance level, here the 2 from column 1. Its return
    // value is then 0 and not the drawn kind, which would be 1.
    EXPECT_EQ(c->attackKindLottery(&level), 0);
    EXPECT_EQ(level, 2);
    c->attackKind = 1;
    EXPECT_EQ(draws(c), (std::set<std::int32_t>{0}));

    // The current action is looked up under its alias; no row, no rows: 1.
    ASSERT_EQ(c->actionAliases.pushBack({700, 500}), Zizuz::ZE_RESULT_NO_ERROR);
    // Rewrites the row the fighter already points to. Id 700 has no stance row of its own, but the
    // alias pair leads it to 500, so the draw still gives 0.
    m_row.data.id = 700;
    EXPECT_EQ(draws(c), (std::set<std::int32_t>{0}));
    // 701 has neither an alias nor a row.
    m_row.data.id = 701;
    EXPECT_EQ(c->attackKindLottery(), 1);
    (void)c->attackKindRows.reset();
    // Id 500 had a row until the list was emptied, so the 1 now comes from the empty list and not
    // from an unknown id.
    m_row.data.id = 500;
    EXPECT_EQ(c->attackKindLottery(), 1);

    // A broken guard answers 0 before any row.
    ASSERT_TRUE(c->magicWork->addCondition(COND2_GUARD_BREAK, true, 2, 0, 100));
    // The rows are still empty, which alone would give 1, so the 0 can only come from the guard
    // break being tested first.
    EXPECT_EQ(c->attackKindLottery(), 0);
    EXPECT_EQ(c->stanceLevel(), 1) << "its own owner entry";
}

// A kind sets bit 3 minus kind, the same order as the weight columns. Kind 3 sets 0x1, kind 2 sets
// 0x2 and kind 1 sets 0x4, so noting kinds 1 and 2 leaves 0x6.
TEST_F(BattleCharActions, TheKindsSeenAreMarkedOnTheActionsRow) {
    BattleAttackKindRow first;
    first.actionId = 15000;
    BattleAttackKindRow second;
    second.actionId = 320;
    BattleCharWork* c = fighter(1, 10, true, false);
    ASSERT_EQ(c->attackKindRows.pushBack(first), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(c->attackKindRows.pushBack(second), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(c->actionAliases.pushBack({321, 320}), Zizuz::ZE_RESULT_NO_ERROR);
    c->noteAttackKindSeen(0, 3);
    c->noteAttackKindSeen(321, 1);
    c->noteAttackKindSeen(321, 2);
    // An id with neither row nor alias must not fall back to the first row, whose flags would then
    // read 0x3.
    c->noteAttackKindSeen(999, 2);
    EXPECT_EQ(c->attackKindRows[0].seenFlags, 0x1u) << "id 0 is action 15000's row";
    EXPECT_EQ(c->attackKindRows[1].seenFlags, 0x6u) << "through the alias: kinds 1 and 2";
}

TEST_F(BattleCharActions, ListsFromTheAiTableAndTheAimedActions) {
    BattleCharWork* c = fighter(1, 10, true, false);
    // Categories 20 and 21 go to the S-craft list, and 0, 23 and 32 to the craft list. Category 5
    // goes to neither, so action 12 appears nowhere. Both lists keep the table's order.
    const std::pair<std::uint16_t, std::uint8_t> rows[] = {{10, 0}, {11, 21}, {12, 5}, {13, 32}, {14, 20}, {15, 23}};
    for (const auto& [id, category] : rows) {
        auto* made = new BattleActionRow;  // the AI work owns its rows
        made->data.id = id;
        made->data.category = category;
        ASSERT_EQ(c->aiWork->actionRows.pushBack(made), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(c->craftIds.pushBack(99), Zizuz::ZE_RESULT_NO_ERROR);
    // False appends to what is there, so the 99 put in beforehand stays in front.
    c->buildCraftListsFromAi(false);
    EXPECT_EQ(std::vector<std::uint16_t>(c->craftIds.begin(), c->craftIds.end()),
              (std::vector<std::uint16_t>{99, 10, 13, 15}));
    EXPECT_EQ(std::vector<std::uint16_t>(c->sCraftIds.begin(), c->sCraftIds.end()),
              (std::vector<std::uint16_t>{11, 14}));
    // True empties the lists first: 99 is gone and three crafts remain, where appending again
    // would have left seven.
    c->buildCraftListsFromAi(true);
    EXPECT_EQ(c->craftIds.count(), 3u);
    Zizuz::PArray<BattleCharWork::CraftPair> pairs;
    EXPECT_EQ(c->sCraftPairs(pairs).count(), 2u);
    EXPECT_EQ(pairs[1].actionId, 14);

    // Actions aimed at a fighter: refused from a party member outside the
    // front, for effect 222 and on an untouchable fighter.
    BattleCharWork* member = fighter(2, 10, false, false);
    // The outsider never joins activeParty, which is the only reason its action is refused below.
    BattleCharWork* outsider = fighter(3, 10, false, false);
    ASSERT_TRUE(m_battle.activeParty.append(member));
    ASSERT_EQ(member->magicWork->damageEnable.pushBack(7), Zizuz::ZE_RESULT_NO_ERROR);
    MagicData action;
    action.id = 300;
    EXPECT_EQ(c->addTargetedAction(action, outsider), nullptr);
    BattleTargetedAction* entry = c->addTargetedAction(action, member);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->firstIds.count(), 1u);
    // Changes the source after the entry was made; a shared array would now show 8 in the entry as
    // well.
    member->magicWork->damageEnable[0] = 8;
    EXPECT_EQ(entry->firstIds[0], 7u) << "the entry holds its own copy";
    // The second argument admits unused entries and the third admits used ones. Once the entry is
    // marked used, asking for unused ones alone finds nothing.
    EXPECT_EQ(c->findTargetedAction(member, true, true), entry);
    entry->used = 1;
    EXPECT_EQ(c->findTargetedAction(member, true, false), nullptr);
    EXPECT_EQ(c->findTargetedAction(member, false, true), entry);
    // The effect sits in slot 4, so a check of the first slot alone would miss it.
    action.effects[4].type = 222;
    EXPECT_EQ(c->addTargetedAction(action, member), nullptr);
    // Clears the effect again so that the next refusal can come only from the fighter's state bit.
    action.effects[4].type = 0;
    c->stateFlags |= 0x10;
    EXPECT_EQ(c->addTargetedAction(action, member), nullptr);
    // Only the first accepted call left an entry; the refused ones added nothing.
    EXPECT_EQ(c->targetedActions.count(), 1u);

    // Blocked while the battle marks its automatic enemies: 1 with one of
    // them, 2 without; action 2115 never.
    m_battle.battleFlags = 0x8000000;
    EXPECT_EQ(c->actionBlockReason(action), 2);
    // Bit 0x200 makes this fighter one of the automatic enemies, which turns reason 2 into 1.
    c->stateFlags |= 0x200;
    EXPECT_EQ(c->actionBlockReason(action), 1);
    // The battle flag and the fighter's bit are both still set, so the 0 comes from the action id
    // alone.
    action.id = 2115;
    EXPECT_EQ(c->actionBlockReason(action), 0);
    m_battle.battleFlags = 0;
    // An action with effect 223 passes until the fighter's actionMode becomes 3.
    action.effects[2].type = 223;
    EXPECT_TRUE(c->isActionAllowed(action));
    c->magicWork->actionMode = 3;
    EXPECT_FALSE(c->isActionAllowed(action));
}

// The slot comes back through the reference and is set to -1 when nothing matches. Item 601 is
// worn in slots 4 and 6, and the lowest matching slot wins unless it is spent and the last
// argument asks to pass spent ones.
TEST_F(BattleCharActions, TheEquipmentSearchPassesSpentSlots) {
    useItemRows({600, 601});
    BattleCharWork* c = fighter(1);
    c->equipment[2] = 600;
    c->equipment[4] = 601;
    c->equipment[6] = 601;
    c->equipment[7] = 4999;  // no row
    std::int32_t slot = 9;
    // With both item and effect at -1 there is nothing to look for, so worn items do not match.
    EXPECT_EQ(c->findEquipment(-1, -1, slot, false), nullptr);
    EXPECT_EQ(slot, -1);
    EXPECT_NE(c->findEquipment(601, -1, slot, false), nullptr);
    EXPECT_EQ(slot, 4);
    ASSERT_EQ(c->usedEquipSlots.pushBack(4), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(c->findEquipment(601, -1, slot, true), nullptr);
    EXPECT_EQ(slot, 6);
    EXPECT_NE(c->findEquipment(601, -1, slot, false), nullptr);
    EXPECT_EQ(slot, 4);
    // Slot 7 does hold 4999, but without an item row it cannot be found.
    EXPECT_EQ(c->findEquipment(4999, -1, slot, false), nullptr);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(c->findEquipment(-1, 77, slot, false), nullptr) << "no item has effect 77";
}

// The steps show this precedence: quick stage (6), battle flag (2), missing or sealed craft (1),
// condition (2), pending request (3). Code 2 has several causes, so a caller cannot tell them
// apart by the code.
TEST_F(BattleCharActions, TheSBreakTestGivesItsCodesInOrder) {
    BattleCharWork* c = fighter(1);
    std::int32_t code = -1;
    // Each step adds the next hindrance; the earlier one answers first.
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 1) << "no S-break craft";
    c->sBreakCraftId = 400;
    EXPECT_TRUE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 0);
    c->workFlags |= BattleCharWork::kSBreakRequested;
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 3);
    ASSERT_TRUE(c->magicWork->addCondition(0x2, false, 3, 0, 100));
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 2) << "a condition of the mask";
    c->sealCraft(400);
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 1) << "a sealed craft before any condition";
    // The craft is still sealed, so the change from 1 to 2 shows that the battle's flag is tested
    // before the craft.
    m_battle.battleFlags |= 0x2;
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 2);
    m_battle.quickStage = 2;
    EXPECT_FALSE(c->sBreakAvailability(code));
    EXPECT_EQ(code, 6);
    // The battle is shared with the next fighter, so its hindrances are lifted before that one is
    // tested.
    m_battle.quickStage = 0;
    m_battle.battleFlags = 0;

    // Battles 227 and 228 forbid it until flag 972; an unpaid cost gives 4.
    BattleCharWork* d = fighter(2);
    d->sBreakCraftId = 401;
    m_battle.leadBattleId = 227;
    EXPECT_FALSE(d->sBreakAvailability(code));
    EXPECT_EQ(code, 2);
    m_app.setFlag(972);
    EXPECT_TRUE(d->sBreakAvailability(code));
    // Puts the flag and the battle id back so that only the cost can refuse the craft below.
    m_app.resetFlag(972);
    m_battle.leadBattleId = 0;
    auto* craft = new BattleActionRow;  // the AI work owns its rows
    craft->data.id = 401;
    craft->data.category = 21;
    craft->cost = 50;
    ASSERT_EQ(d->aiWork->actionRows.pushBack(craft), Zizuz::ZE_RESULT_NO_ERROR);
    // A lost arts costs the whole maximum EP.
    d->status.maxEp = 50;
    d->status.ep = 10;
    EXPECT_FALSE(d->sBreakAvailability(code));
    EXPECT_EQ(code, 4);
    // Having exactly the cost is enough: 50 EP pays for 50, while 10 gave code 4.
    d->status.ep = 50;
    EXPECT_TRUE(d->sBreakAvailability(code));
}

}  // namespace
