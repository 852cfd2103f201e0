// The result bookkeeping on the controller's fighters: the rows the party
// fills, an enemy credited once per row (a proxy or a never-counted enemy
// not at all), the experience quartz's factors, the tactical multiplication
// with the bonus after it and the level cap; the master-quartz list's merge;
// the status commit and the crafts' dry run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "game/battle/link/battle_result_link_exp.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/tables/status_table.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Goes into the wolf's status row as its experience, so one defeat is worth 100 to a row with no
// factor on it.
constexpr std::uint32_t kEnemyExp = 100;
// Members and wolves share this level, which keeps any difference in level out of the expected
// numbers.
constexpr std::uint16_t kLevel = 10;

// Sets up a result manager over the rules fixture's battle. Tests add party members with member(),
// build the rows with setupExpRows(), report defeats through onEnemyDefeated() and read the
// outcome from row(n).
class ResultBookkeeping : public BattleTest::BattleRulesFixture {
protected:
    void writeTables() override {
        BattleRulesFixture::writeTables();
        // An enemy worth 100 experience at every level (no level rule rows:
        // the same level gives the row's value).
        writeRows("t_status", {TblTool::schemaRow("status", {{"name", S("mon_wolf")},
                                                             {"text2", S("MD_wolf")},
                                                             {"text3", S("")},
                                                             {"flags", S("M")},
                                                             {"chrId", N{0xFFFF}},
                                                             {"word2", N{kEnemyExp}}})});
        // Made after its rows are written. The fixture owns the table and the application only
        // borrows the pointer.
        m_status = std::make_unique<StatusTable>();
        m_app.getTables().status = m_status.get();
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        m_result = std::make_unique<BattleResultManager>(m_table.get(), &m_ui);
        // The rows and lists used by the tests belong to the manager's panels, so nothing below
        // makes sense unless it was built.
        ASSERT_TRUE(m_result->isBuilt());
        m_battle.resultManager = m_result.get();
        m_battle.phase = 5;
    }
    // The battle lets go of the manager and of the fighters before they are freed, and the
    // application's borrowed status pointer is cleared before the base class takes the rest down.
    void TearDown() override {
        m_battle.resultManager = nullptr;
        m_battle.partyChars.clear();
        m_battle.activeParty.clear();
        m_battle.reserveParty.clear();
        m_result.reset();
        m_app.getTables().status = nullptr;
        BattleRulesFixture::TearDown();
    }
    // Adds a fighter to both party lists with exactly the experience its level starts at, so a
    // row's base is a known total. Call it before setupExpRows(), which fills the rows from the
    // list.
    BattleCharWork* member(std::uint16_t id) {
        BattleCharWork* c = fighter(id);
        c->status.level = kLevel;
        c->status.exp = static_cast<std::uint32_t>(m_app.getExpForLevel(id, kLevel, false));
        EXPECT_TRUE(m_battle.partyChars.append(c));
        EXPECT_TRUE(m_battle.activeParty.append(c));
        return c;
    }
    // Each call gives a new enemy with its own id, 2600, 2601 and so on, so separate wolves are
    // credited separately. The status name ties it to the row worth 100 experience.
    BattleCharWork* wolf() {
        BattleCharWork* c = fighter(static_cast<std::uint16_t>(2600 + m_enemies++), 10, true);
        (void)c->statusRow.name.assign("mon_wolf");
        c->status.level = kLevel;
        return c;
    }
    UIBtlResult_Exp* row(std::uint32_t n) const { return m_result->expPanel->rows[n]; }

    std::unique_ptr<StatusTable> m_status;
    std::unique_ptr<BattleResultManager> m_result;
    std::uint16_t m_enemies = 0;
};

// Rows follow the order of the party list, and a row past its end has no character. Each kind of
// enemy is then reported in turn, with the gains read after it.
TEST_F(ResultBookkeeping, EachEnemyIsCreditedOncePerRowAndProxiesNever) {
    BattleCharWork* a = member(0);
    BattleCharWork* b = member(1);
    m_result->setupExpRows(m_battle.partyChars);
    EXPECT_EQ(row(0)->character, a);
    EXPECT_EQ(row(1)->character, b);
    EXPECT_EQ(row(2)->character, nullptr);
    EXPECT_FLOAT_EQ(m_result->linkExpPanel->getPosition().getY(), 702.0f) << "fewer than seven rows";

    BattleCharWork* foe = wolf();
    m_result->onEnemyDefeated(foe);
    // Revived by a wave and defeated again: still one credit.
    m_result->onEnemyDefeated(foe);
    EXPECT_EQ(row(0)->gained, 100);
    EXPECT_EQ(row(1)->gained, 100);

    BattleCharWork* proxy = wolf();
    proxy->stateFlags |= BattleCharWork::kLinkedProxy;
    BattleCharWork* uncounted = wolf();
    uncounted->stateFlags |= 0x8000;
    m_result->onEnemyDefeated(proxy);
    m_result->onEnemyDefeated(uncounted);
    // A null enemy is accepted and credits nothing.
    m_result->onEnemyDefeated(nullptr);
    EXPECT_EQ(row(0)->gained, 100);
    // After five reports the counter reads 2 while each row has been credited once, so the number
    // of defeats can't be used as the number of credits.
    EXPECT_EQ(m_result->defeatedEnemies, 2u);

    // A fallen member earns nothing from the next enemy.
    b->status.hp = 0;
    // A new wolf is needed here: the first foe was already credited and would add nothing for
    // either row.
    m_result->onEnemyDefeated(wolf());
    EXPECT_EQ(row(0)->gained, 200);
    EXPECT_EQ(row(1)->gained, 100);
}

// The factors' parts above 1 are added, 1 + 0.2 + 0.3 = 1.5. Multiplying them would give 1.56 and
// a gain of 156.
TEST_F(ResultBookkeeping, ExperienceQuartzFactorsAddUp) {
    // Effect 47 of 1.2 on the main quartz and 1.3 on the sub: 100 becomes 150.
    quartzEffects(0, kMain, {{47, {1.2f, -1, -1}}});
    quartzEffects(1, kSub, {{47, {1.3f, -1, -1}}});
    BattleCharWork* a = member(0);
    equipMaster(a, kMain, 0, 3);
    equipMaster(a, kSub, 1, 3);
    m_result->setupExpRows(m_battle.partyChars);
    m_result->onEnemyDefeated(wolf());
    EXPECT_EQ(row(0)->gained, 150);
    // Both places are filled, so the loop reads two panels with no null check.
    for (UIBtlResult_MasterQuartzExp* q : row(0)->quartz) {
        EXPECT_EQ(q->level, 3);
        EXPECT_GE(q->gainedExp, 1u) << "every quartz below level 15 gains at least 1";
    }

    // The effects switched off: the plain amount.
    a->magicWork->masterQuartzEnabled = 0;
    m_result->onEnemyDefeated(wolf());
    // Gains add up over enemies: the 150 from the first wolf plus a plain 100.
    EXPECT_EQ(row(0)->gained, 250);
}

TEST_F(ResultBookkeeping, TheTacticalTotalMultipliesTheGainAndTheBonusComesAfter) {
    member(0);
    member(1);
    m_result->setupExpRows(m_battle.partyChars);
    struct Case {
        const char* what;
        std::int32_t gained;
        std::uint32_t bonus;
        float total;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"1.5 x 100 + 40", 100, 40, 1.5f, 190}, Case{"truncated", 33, 0, 1.5f, 49},
                          Case{"at most 99999", 90000, 0, 2.0f, 99999}}) {
        SCOPED_TRACE(c.what);
        // applyTacticalBonus writes its result back into gained, so each case sets both inputs
        // again.
        row(0)->gained = c.gained;
        row(0)->bonus = c.bonus;
        m_result->expPanel->applyTacticalBonus(c.total);
        EXPECT_EQ(row(0)->gained, c.expected);
    }

    // A row at the cap gains nothing; one below stops at the cap's total.
    m_app.setMaxLevel(kLevel);
    // A value set by hand that must come through the next defeat unchanged.
    row(0)->gained = 500;
    m_result->onEnemyDefeated(wolf());
    EXPECT_EQ(row(0)->gained, 500) << "nothing credited at the cap";
    m_app.setMaxLevel(kLevel + 1);
    row(1)->gained = 0;
    m_result->onEnemyDefeated(wolf());
    // Far more than one level's worth, put in after the defeat so that only applyTacticalBonus
    // with a neutral factor of 1 can cut it back.
    row(1)->gained = 1000000 - 1;
    m_result->expPanel->applyTacticalBonus(1.0f);
    // The sum is made in 64 bits so that it can't overflow. Base and gain together must land
    // exactly on the total for level 11, the cap set above.
    EXPECT_EQ(static_cast<std::int64_t>(row(1)->base) + row(1)->gained, m_app.getExpForLevel(1, kLevel + 1, false));
    // Puts the default cap back, as the tests above lowered it on the application itself.
    m_app.setMaxLevel(KX3App::kDefaultLevelCap);
}

// All three members hold the same quartz at level 2: the first two as their main one, at place 0,
// the third as a sub, at place 1. The list must show one record, made from the first main and the
// sub.
TEST_F(ResultBookkeeping, TheQuartzListMergesAMainAndASubAndKeepsTwoMains) {
    BattleCharWork* a = member(0);
    BattleCharWork* b = member(1);
    BattleCharWork* c = member(2);
    equipMaster(a, kMain, 0, 2);
    equipMaster(b, kMain, 0, 2);
    equipMaster(c, kMain, 1, 2);
    m_result->setupExpRows(m_battle.partyChars);
    // The gains 10, 20 and 30 differ so that the sum tells who was merged: 10 + 30 = 40 is right,
    // while 60 would mean that the second main was added too.
    for (std::uint32_t n = 0; n < 3; ++n) {
        row(n)->quartz[n == 2 ? 1 : 0]->gainedExp = 10 * (n + 1);
    }
    // Starts recording before build(), which logs the refused pair of mains.
    ZizuzTest::RecordingSink log;
    m_result->masterQuartzExpList->build(m_result->expPanel);
    ASSERT_EQ(m_result->masterQuartzExpList->panels.count(), 1u) << "one record per quartz";
    UIBtlResult_MasterQuartzExp* listed = m_result->masterQuartzExpList->panels[0];
    // The list points at the first row's own panel rather than a copy, so the merged gain also
    // shows up in that row.
    EXPECT_EQ(listed, row(0)->quartz[0]);
    EXPECT_TRUE(log.contains(2, "メイン＋メイン")) << "two mains are not added together";
    EXPECT_EQ(row(1)->quartz[0]->gainedExp, 20u) << "the second main keeps its own gain";
    EXPECT_EQ(listed->gainedExp, 10u + 30u) << "the sub's gain joins the main once";
    EXPECT_EQ(listed->absorbed, 1);
}

// The fighter gets odd values, 120 of 500 hp and 77 str, so that a refill or a recalculation from
// the tables would be noticed.
TEST_F(ResultBookkeeping, ACommitWithoutALevelChangeWritesOnlyTheExperience) {
    BattleCharWork* a = member(0);
    a->status.maxHp = 500;
    a->status.hp = 120;
    a->status.str = 77;
    m_result->setupExpRows(m_battle.partyChars);
    // With zero duration the shown value jumps at once. commitStatus() takes the experience from
    // this shown number, and 42 above the base is too little for a new level, so it returns false.
    row(0)->shownExp.set(row(0)->base + 42, 0.0f, 0);
    EXPECT_FALSE(row(0)->commitStatus());
    EXPECT_EQ(a->status.exp, row(0)->base + 42);
    EXPECT_EQ(a->status.hp, 120);
    EXPECT_EQ(a->status.str, 77);
    EXPECT_EQ(a->status.level, kLevel);

    // The crafts' dry run changes nothing, and nothing is due here.
    const std::uint32_t crafts = a->craftIds.count();
    // With true nothing may be written, so the craft count and the result flags are compared with
    // their values from before the call.
    EXPECT_FALSE(m_result->learnCrafts(a, true));
    EXPECT_EQ(a->craftIds.count(), crafts);
    EXPECT_EQ(a->resultFlags, 0);
    // No character means nothing to learn: the call returns false even when it is not a dry run.
    EXPECT_FALSE(m_result->learnCrafts(nullptr, false));
}

}  // namespace
