// A fighter's battle magic work: the condition slots' queries, the kinds'
// default turns and icons (stat changes by the magic table's thresholds),
// the target point with its direction and the reset for a new action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_magic.h"
#include "game/tables/magic_table.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;

// Checks the plain rules behind a condition slot and the state of an action, mostly without
// running a battle. The free functions for icon, turns and debug name are asked by kind and list,
// the stat icons also by value against a magic table the test writes itself. The slot tests use a
// BattleMagic with no owner, while the target point needs a real fighter because its direction is
// measured from the owner's position. Kinds of the two lists share bit values, so each lookup has
// to say which list is meant.
class ConditionModel : public BattleTest::AtBarFixture {};

TEST_F(ConditionModel, StatChangeIconsBySize) {
    // btcalc rows 0..57 with STR's large threshold 50 (row 42) and medium 30 (row 41).
    std::vector<TblTool::Row> rows;
    // The rows run without a gap from 0 to 57 and hold 0 unless set, which leaves MOV's thresholds
    // at 0.
    for (N serial = 0; serial <= 57; ++serial) {
        const N value = serial == 42 ? 50 : serial == 41 ? 30 : 0;
        rows.push_back(TableTest::row("btcalc", {{"serial", serial}, {"value", value}}));
    }
    writeRows("t_magic", rows);
    MagicTable magic;
    // The application's tables point at a local object from here on, so the pointer has to be
    // cleared before the test ends.
    m_app.getTables().magic = &magic;
    const struct {
        std::int32_t value;
        std::int32_t icon;
    } cases[] = {{50, 288}, {49, 304}, {30, 304}, {29, 320}, {0, 320}, {-29, 321}, {-30, 305}, {-50, 289}, {-51, 289}};
    for (const auto& c : cases) {
        EXPECT_EQ(conditionIconId(COND_STR, c.value, false), c.icon) << c.value;
    }
    EXPECT_EQ(conditionIconId(COND_MOV, 0, false), 298) << "MOV's thresholds are 0: every change is large";
    EXPECT_EQ(conditionIconId(COND_MOV, -1, false), 299);
    m_app.getTables().magic = nullptr;
}

TEST_F(ConditionModel, KindTablesOfBothLists) {
    const struct {
        std::uint32_t kind;
        bool second;
        std::uint16_t turns;
        std::int32_t icon;
        const char* name;
    } cases[] = {
        {COND_POISON, false, 7, 256, "毒"},
        {COND_PETRIFY, false, 0, 263, "石化"},
        {COND_CHARM, false, 3, 303, "魅了"},
        {COND_DEATHBLOW, false, 0, 0, "即死"},
        {COND_STEALTH, false, 2, 281, "ステルス"},
        {COND_DEATH, false, 0, 0, "死亡"},
        {COND2_HIDDEN, true, 255, 0, "隠れ"},
        {COND2_SWORD_FLASH_B, true, 3, 287, "不明な状態異常"},
        {COND2_ABS_DEFENSE, true, 1, 276, "絶対防御"},
        {COND2_EXCHANGE, true, 3, 0, "不明な状態異常"},
        {COND2_FLAME_DEMON, true, 0, 319, "炎化身"},
        {0x100000, true, 0, 0, "不明な状態異常"},
        {COND_POISON | COND_SEAL, false, 0, 0, "不明な状態異常"},
    };
    // The last two rows, an unassigned bit and two bits at once, must fall back to 0 turns, no
    // icon and the name for an unknown condition instead of matching one of their bits.
    for (const auto& c : cases) {
        EXPECT_EQ(conditionDefaultTurns(c.kind, c.second), c.turns) << std::hex << c.kind;
        EXPECT_EQ(conditionIconId(c.kind, 0, c.second), c.icon) << std::hex << c.kind;
        EXPECT_STREQ(conditionDebugName(c.kind, c.second), c.name) << std::hex << c.kind;
    }
}

TEST_F(ConditionModel, PendingSlotsCountButAreFoundOnlyWhenAsked) {
    BattleMagic work(nullptr);
    ASSERT_TRUE(work.addCondition(COND_STR, false, 3, -20, 100));
    ASSERT_TRUE(work.addCondition(COND_DEF, false, 3, 15, 100));
    ASSERT_TRUE(work.addCondition(COND2_MARKING, true, 3, 0, 100));
    ConditionSlot* str = work.findConditionSlot(COND_STR, false, false);
    ASSERT_NE(str, nullptr);
    // The slot is marked by hand and not emptied: the masks go on counting STR, but a search finds
    // it only if its last argument is true.
    str->pendingRemoval = 1;
    EXPECT_EQ(work.getConditionFlags(false), COND_STR | COND_DEF);
    EXPECT_EQ(work.getCond2Flags(), COND2_MARKING);
    EXPECT_EQ(work.findConditionSlot(COND_STR, false, false), nullptr);
    EXPECT_EQ(work.findConditionSlot(COND_STR, false, true), str);
    // A mask together with a sign finds a slot by the direction of its value: -1 meets STR at -20,
    // and 1 meets DEF at 15.
    EXPECT_EQ(work.findConditionSlot(COND_STAT_MASK, -1, false, true), str) << "a lowered stat";
    EXPECT_EQ(work.findConditionSlot(COND_STAT_MASK, 1, false, true)->kind, COND_DEF) << "a raised stat";
    EXPECT_EQ(work.findConditionSlot(COND_STAT_MASK, -1, false, false), nullptr);
    // A sign of 0 asks nothing of the value, so the marking with value 0 is found here but not
    // with a sign of 1.
    EXPECT_NE(work.findCond2Slot(COND2_MARKING, 0, false), nullptr);
    EXPECT_EQ(work.findCond2Slot(COND2_MARKING, 1, false), nullptr) << "value 0 has no sign";
}

TEST_F(ConditionModel, TargetPointDirectionAndReset) {
    BattleCharWork* c = fighter(3);
    BattleMagic& work = *c->magicWork;
    EXPECT_FALSE(work.hasTargetPoint());
    EXPECT_EQ(work.targetDirection.getZ(), 1.0f);
    const Zizuz::Math::Vector3 at = c->getPosition();
    // The direction is the point minus the owner's position, (3, -4) on the ground, kept at its
    // full length of 5.
    work.setTargetPoint(Zizuz::Math::Vector3(at.getX() + 3.0f, at.getY(), at.getZ() - 4.0f));
    EXPECT_TRUE(work.hasTargetPoint());
    EXPECT_FLOAT_EQ(work.targetDirection.getX(), 3.0f);
    EXPECT_FLOAT_EQ(work.targetDirection.getZ(), -4.0f) << "not normalised";
    // The difference is zero here and gives no direction, so the default of +Z is used instead.
    work.setTargetPoint(at);
    EXPECT_EQ(work.targetDirection.getX(), 0.0f);
    EXPECT_EQ(work.targetDirection.getZ(), 1.0f) << "a point on the owner";

    // The fields are given values other than their defaults first, so that a field left out of
    // resetAction shows up below.
    work.action.id = 40;
    (void)work.action.name.assign("Gale");
    work.currentTarget = c;
    ASSERT_TRUE(work.targets.append(c));
    ASSERT_TRUE(work.scriptCharList.append(c));
    work.scriptCharCursor = 1;
    work.actionTimer = 3.0f;
    work.oncePerActionDone = 1;
    work.masterQuartzEnabled = 0;
    work.epCostOverride = 12;
    work.resetAction();
    EXPECT_EQ(work.action.id, 0xFFFF);
    EXPECT_TRUE(work.action.name.empty());
    EXPECT_EQ(work.currentTarget, nullptr);
    EXPECT_FALSE(work.hasTargetPoint());
    EXPECT_TRUE(work.targets.empty());
    EXPECT_TRUE(work.scriptCharList.empty());
    EXPECT_EQ(work.scriptCharCursor, 0);
    EXPECT_EQ(work.actionTimer, 0.0f);
    EXPECT_EQ(work.oncePerActionDone, 0);
    EXPECT_EQ(work.masterQuartzEnabled, 1);
    // -1 stands for no override, as 0 would be a cost of its own.
    EXPECT_EQ(work.epCostOverride, -1);
    EXPECT_EQ(work.pendingSe, -1);
    EXPECT_EQ(work.tint[3], 1.0f);
}

}  // namespace
