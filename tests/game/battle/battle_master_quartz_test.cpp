// A fighter's master quartz in battle: the level and experience repaired
// when a quartz is set, the battle-start and pinch effects with their
// once-only uses, the CP gain bonus and the casting bonus.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

// The helpers read and write live battle data. Progress is repaired in the item manager's own
// record, and conditions are looked up in the fighter's magic work, so the tests check what the
// quartz code really left there.
class BattleMasterQuartzRules : public BattleTest::BattleRulesFixture {
protected:
    std::uint32_t threshold(std::int32_t level) { return static_cast<std::uint32_t>(m_app.getExpDifference(level)); }
    // A reference to the stored record, so assigning to it sets up a case and reading it later
    // shows what was written back. The lookup's result is dereferenced unchecked: the id must have
    // a record.
    MasterQuartzProgress& record(std::uint16_t id) { return *m_app.getItemManager()->area().findMasterQuartzRecord(id); }
    // Null means the fighter does not have the condition, which the tests use to prove an effect
    // was not applied.
    const ConditionSlot* slot(BattleCharWork* c, std::uint32_t kind, bool second = false) {
        return c->magicWork->findConditionSlot(kind, second, true);
    }
};

TEST_F(BattleMasterQuartzRules, SettingAQuartzRepairsItsLevelAndExperience) {
    // The cases below need thresholds that rise with the level; with equal ones a recomputed level
    // could not be told from a kept one.
    ASSERT_LT(threshold(1), threshold(2));
    struct Case {
        const char* what;
        std::uint8_t level;
        std::uint32_t exp;
        std::uint8_t wantLevel;
        std::uint32_t wantExp;
        const char* line;
    };
    // Too much experience changes the experience, too little changes the level: level 3 holding
    // threshold(4) drops to threshold(3), while level 5 holding threshold(2) + 1 keeps its
    // experience and becomes level 2.
    const Case cases[] = {
        {"level 0 counts as 1 and is written back", 0, 0, 1, 0, "Level(0⇒1),Exp(0⇒0)"},
        {"at the next level's threshold: cut back, the level kept", 3, threshold(4), 3, threshold(3),
         "次のレベルの必要経験値を超えています"},
        {"below the current level's: the level recomputed", 5, threshold(2) + 1, 2, threshold(2) + 1,
         "現在のレベルの必要経験値を下回っています"},
        {"consistent: nothing changes", 4, threshold(4) + 5, 4, threshold(4) + 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a warning from an earlier case would still be found and the consistent
        // case, which expects none, would fail.
        m_log.clear();
        record(kMain).level = c.level;
        record(kMain).exp = c.exp;
        quartzEffects(0, kMain, {});
        BattleMasterQuartz quartz(nullptr);
        quartz.setMasterQuartz(kMain, 0);
        EXPECT_EQ(quartz.level, c.wantLevel);
        EXPECT_EQ(quartz.exp, c.wantExp);
        EXPECT_EQ(record(kMain).level, c.wantLevel) << "written back to the item manager";
        EXPECT_EQ(record(kMain).exp, c.wantExp);
        if (c.line != nullptr) {
            EXPECT_TRUE(logged(2, c.line));
        } else {
            EXPECT_FALSE(logged(2, "setMasterQuartz"));
        }
    }
    // The id is kept even when its data is not found, so effect() must cope with a null quartz.
    BattleMasterQuartz unknown(nullptr);
    unknown.setMasterQuartz(3600, 1);
    EXPECT_TRUE(logged(1, "setMasterQuartz：データ設定ができませんでした。(itemNo = 3600)\n"));
    EXPECT_EQ(unknown.quartz, nullptr);
    EXPECT_EQ(unknown.itemId, 3600);
    EXPECT_EQ(unknown.effect(51), nullptr) << "no row: no effect";
    m_log.clear();
    unknown.setMasterQuartz(BattleMasterQuartz::kEmpty, 1);
    EXPECT_FALSE(logged(1, "setMasterQuartz")) << "the empty slot is not reported";
}

TEST_F(BattleMasterQuartzRules, TheSubSlotOffersOnlyItsFirstEntryAndAbsentEntriesAreNone) {
    quartzEffects(0, kMain, {{51, {3, 20, -1}}, {50, {2, 10, -1}}, {45, {-1, -1, -1}}});
    BattleCharWork* c = fighter(1);
    equipMaster(c, kMain, 0);
    // Starts at a value that is no index, so the 1 below must have come from effect(): kind 50 is
    // the second entry, counted from 0.
    std::int32_t index = -1;
    EXPECT_NE(c->masterQuartz[0].effect(50, &index), nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(c->masterQuartz[0].effect(45), nullptr) << "all three values -1: absent";
    // The same quartz goes into both slots, so the different answers for kind 50 come from the
    // slot alone.
    equipMaster(c, kMain, 1);
    EXPECT_NE(c->masterQuartz[1].effect(51), nullptr);
    EXPECT_EQ(c->masterQuartz[1].effect(50), nullptr) << "the sub slot offers only the first entry";
    // The level warning names the quartz and the level in both its lines.
    c->masterQuartz[0].level = 17;
    (void)c->masterQuartz[0].effect(51);
    EXPECT_TRUE(logged(1, "id:3570 lv:17\nマスタークオーツデータのレベル参照がおかしいと思われる id:3570 lv:17\n"));
}

TEST_F(BattleMasterQuartzRules, BattleStartEffectsRunOnceAndAPinchAtTheStartUsesKind60) {
    quartzEffects(0, kMain, {{51, {3, 20, -1}}, {60, {2, 15, -1}}, {15, {4, 10, -1}}});
    BattleCharWork* c = fighter(1);
    c->status.maxHp = 100;
    // 20 of 100 HP already counts as a pinch, so kind 60 runs at the start: STR ends with its 2
    // turns and 15, not the 3 and 20 of kind 51.
    c->status.hp = 20;
    equipMaster(c, kMain, 0);
    c->masterQuartz[0].applyBattleStart();
    ASSERT_NE(slot(c, COND_STR), nullptr);
    EXPECT_EQ(slot(c, COND_STR)->turns, 2) << "kind 60's six conditions come after kind 51's";
    EXPECT_EQ(slot(c, COND_STR)->value, 15);
    ASSERT_NE(slot(c, COND_HP_REGEN), nullptr);
    EXPECT_EQ(slot(c, COND_HP_REGEN)->turns, 4);
    EXPECT_EQ(slot(c, COND_HP_REGEN)->value, 10);
    EXPECT_NE(slot(c, COND_MOV), nullptr) << "at the start in a pinch kind 60 gives MOV too";
    // Uses are counted by the entry's place in the effect list, not by its kind; kind 60 is the
    // second entry here.
    EXPECT_EQ(c->masterQuartz[0].useCount[1], 1);
    EXPECT_EQ(c->masterQuartz[0].startDone, 1);
    EXPECT_TRUE(logged(2, "┌戦闘開始時マスタークオーツ効果("));
    EXPECT_TRUE(logged(2, "｜MasterQuartz(Gale)(lv:1)：★戦闘開始時に「HP徐々に回復」　4ターンHP10％回復\n"));
    EXPECT_TRUE(logged(2, "└---------------------------------------------\n"));

    // Once per battle: a second start changes nothing.
    c->magicWork->cureCondition(COND_STR | COND_MOV, false);
    c->masterQuartz[0].applyBattleStart();
    EXPECT_EQ(slot(c, COND_STR), nullptr);
    // The pinch: kind 60 is spent, 51 and 15 are new to the pinch.
    c->masterQuartz[0].applyPinch();
    EXPECT_EQ(slot(c, COND_MOV), nullptr) << "kind 60 was used at the start";
    ASSERT_NE(slot(c, COND_STR), nullptr);
    // Three turns show that STR came from kind 51 this time; kind 60 would have given 2.
    EXPECT_EQ(slot(c, COND_STR)->turns, 3);
    EXPECT_EQ(c->masterQuartz[0].pinchDone, 1);

    // A fallen owner gets nothing.
    BattleCharWork* fallen = fighter(2);
    fallen->status.hp = 0;
    equipMaster(fallen, kMain, 0);
    fallen->masterQuartz[0].applyBattleStart();
    // The start is not marked as done for a fallen owner.
    EXPECT_EQ(fallen->masterQuartz[0].startDone, 0);
    EXPECT_EQ(slot(fallen, COND_STR), nullptr);
}

TEST_F(BattleMasterQuartzRules, PinchCpAtMostP2TimesAndTheCpGainBonus) {
    quartzEffects(0, kMain, {{3, {20, 2, -1}}, {45, {1.255f, -1, -1}}});
    BattleCharWork* c = fighter(1);
    c->status.maxCp = 200;
    c->status.cp = 0;
    equipMaster(c, kMain, 0);
    for (int pinch = 0; pinch < 3; ++pinch) {
        // pinchDone is reset so that each round is a new pinch and only the use count can stop the
        // gain: CP goes 20, 40, 40, well below the maximum of 200.
        c->masterQuartz[0].pinchDone = 0;
        c->masterQuartz[0].applyPinch();
    }
    EXPECT_EQ(c->status.cp, 40) << "20 CP, at most twice";
    EXPECT_EQ(c->masterQuartz[0].useCount[0], 2);
    EXPECT_EQ(c->masterQuartz[0].cpGainBonus(), 25) << "1.255 x 100 cut to 125, less 100";
    EXPECT_TRUE(logged(2, "★ダメージ時のＣＰ入手量アップ 1.25倍"));
    c->masterQuartz[0].clearBattleUse();
    EXPECT_EQ(c->masterQuartz[0].useCount[0], 0);
    EXPECT_EQ(c->masterQuartz[0].pinchDone, 0);

    // Values from data that are no number or beyond 32 bits stay defined:
    // a pinch gain of minus 10^30 CP is held to what CP can hold.
    quartzEffects(0, kMain, {{3, {-1e30f, 5, -1}}});
    // The new effects reach the quartz without equipping it again. CP is 40 here, so the huge loss
    // must stop at 0.
    c->masterQuartz[0].clearBattleUse();
    c->masterQuartz[0].applyPinch();
    EXPECT_EQ(c->status.cp, 0);
    for (const float p1 : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, 0.5f}) {
        quartzEffects(0, kMain, {{45, {p1, -1, -1}}});
        const std::int32_t bonus = c->masterQuartz[0].cpGainBonus();
        EXPECT_GE(bonus, 0);
        // NaN needs its own test because NaN < 1.0f is false. A factor below 1 gives no penalty:
        // 0.5 would be 50 less 100, and is held at 0.
        if (std::isnan(p1) || p1 < 1.0f) {
            EXPECT_EQ(bonus, 0);
        }
    }
}

TEST_F(BattleMasterQuartzRules, CastingDamagingArtsGainsCpWhileTheQuartzIsOn) {
    quartzEffects(0, kMain, {{4, {15, -1, -1}}});
    BattleCharWork* c = fighter(1);
    c->status.maxCp = 200;
    c->status.cp = 0;
    equipMaster(c, kMain, 0);
    auto* row = new BattleActionRow;  // the AI work owns its rows
    row->data.id = 500;
    row->data.category = 20;
    row->damageClass = 1;
    ASSERT_EQ(c->aiWork->actionRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    // The action is a copy of the row's data and shares its id 500; damageClass stays on the row.
    c->magicWork->action = row->data;
    c->magicWork->masterQuartzEnabled = 0;
    c->magicWork->applyCastCpBonus();
    EXPECT_EQ(c->status.cp, 0) << "switched off";
    c->magicWork->masterQuartzEnabled = 1;
    c->magicWork->applyCastCpBonus();
    EXPECT_EQ(c->status.cp, 15);
    // Only the row changes, not the action already set, so the bonus must look at the row on each
    // cast. Another gain would have made it 30.
    row->damageClass = 3;
    c->magicWork->applyCastCpBonus();
    EXPECT_EQ(c->status.cp, 15) << "a recovery arts gains nothing";
}

}  // namespace
