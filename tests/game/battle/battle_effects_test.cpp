// The battle's own effects on the real effect manager: the table's files
// written by tools/eff, the preload, the on-request rows, the release list
// and the ids that stay; the controller's release in its order.
#include "tests/game/battle/battle_setup_fixture.h"

#include "game/battle/battle_effect_table.h"

namespace {

using BattleTest::BattleSetup;

// The work slot that the script's release hook counts up, so a test can read how often the hook
// has run.
constexpr std::uint32_t kSystemReleaseWork = 220;

// Every row of the battle's effect table gets a real file, so loading and releasing go through the
// effect manager itself and the tests only ask which ids it knows.
class BattleEffects : public BattleSetup {
protected:
    void writeFiles() override {
        BattleSetup::writeFiles();
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
        // The same sample effect goes under each file name: the tests look at ids and never at
        // what an effect contains.
        for (const BattleEffectRow& row : kBattleEffectRows) {
            writeText(std::string("data/effects/") + row.file, std::string(bytes.begin(), bytes.end()));
        }
        // BattleRelease adds 1 to the work slot on each call.
        writeScript("scripts/battle/dat/btlsys.dat", ".script btlsys\n.function \"BattleRelease\" @r\nr:\n  set_work " +
                                                         std::to_string(kSystemReleaseWork) + " [ work:" +
                                                         std::to_string(kSystemReleaseWork) + " 1 + ]\n  return\n");
    }
    bool registered(std::uint32_t id) { return m_app.getEffectMgr().findEffectById(id) != nullptr; }
    std::uint32_t registeredRows() {
        std::uint32_t count = 0;
        // Goes by the rows of the table, so effects registered from elsewhere are not counted.
        for (const BattleEffectRow& row : kBattleEffectRows) {
            count += registered(static_cast<std::uint32_t>(row.id)) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BattleEffects, ThePreloadTakesEveryPreloadRowOnceAndTheOthersOnlyOnRequest) {
    KX3EffectMgr& effects = m_app.getEffectMgr();
    // Id 0 asks for the whole preload; any other id asks for the one row that has it.
    m_battle->loadEffect(0);
    EXPECT_EQ(registeredRows(), 65u);
    EXPECT_FALSE(registered(2070));
    EXPECT_FALSE(registered(2071));
    const std::uint32_t ids = effects.getIdCount();
    KX3EffectData* first = effects.findEffectById(2000);
    // Emptied here, so a line found later can only come from the second preload.
    m_sink.clear();
    m_battle->loadEffect(0);
    EXPECT_EQ(effects.getIdCount(), ids) << "a second preload finds every id and loads nothing";
    EXPECT_EQ(effects.findEffectById(2000), first);
    EXPECT_TRUE(m_sink.lines().empty());
    m_battle->loadEffect(2013);
    EXPECT_EQ(effects.getIdCount(), ids) << "no row has the id";
    m_battle->loadEffect(2070);
    EXPECT_TRUE(registered(2070)) << "a row of preload 0 loads when asked for";
    EXPECT_FALSE(registered(2071));
}

TEST_F(BattleEffects, TheReleaseListGivesItsIdsBackAndFourTableIdsStay) {
    m_battle->loadEffect(0);
    m_battle->loadEffect(2070);
    // An id outside the release list is left alone even when it is asked for by itself.
    m_battle->releaseEffect(2106);
    EXPECT_TRUE(registered(2106)) << "not in the release list";
    m_battle->releaseEffect(2000);
    EXPECT_FALSE(registered(2000));
    EXPECT_TRUE(registered(2001));
    // Id 0 gives back the whole release list, with it row 2070, which was loaded on request. Row
    // 2000 is already gone by then and must do no harm.
    m_battle->releaseEffect(0);
    for (const BattleEffectRow& row : kBattleEffectRows) {
        const auto id = static_cast<std::uint32_t>(row.id);
        // These ids are in the table but not in the release list, so they outlive a battle.
        const bool stays = id == 2018 || id == 2033 || id == 2034 || id == 2106;
        EXPECT_EQ(registered(id), stays) << id;
    }
    // The next preload finds the four and registers the rest again.
    m_battle->loadEffect(0);
    EXPECT_EQ(registeredRows(), 65u);
}

TEST_F(BattleEffects, TheReleaseEndsTheBattleRunsTheHookTwiceAndGivesTheEffectsBack) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    m_battle->loadEffect(0);
    m_battle->loadEffect(2071);
    ASSERT_TRUE(registered(2071));
    // Cleared after the setup, so the count below belongs to release() alone.
    m_app.setWork(kSystemReleaseWork, 0);
    m_sink.clear();
    m_battle->release();
    EXPECT_EQ(m_app.getWork(kSystemReleaseWork), 2) << "once in the end, once after it";
    EXPECT_TRUE(m_battle->chars.empty());
    // The effect loaded on request is given back together with the preloaded ones.
    EXPECT_FALSE(registered(2071));
    EXPECT_FALSE(registered(2000));
    EXPECT_TRUE(registered(2018));
    EXPECT_TRUE(logged(2, "BattleProc::release() - start -\n"));
    EXPECT_TRUE(logged(2, "BattleProc::release() end -\n"));
    EXPECT_EQ(m_battle->view, nullptr);
    EXPECT_EQ(m_battle->resultManager, nullptr);
    // Released again with nothing left: no fault.
    m_battle->release();
    // The second release runs the hook twice again, 2 and 2, even though no battle is left.
    EXPECT_EQ(m_app.getWork(kSystemReleaseWork), 4);
}

TEST_F(BattleEffects, AFighterInTwoListsLeavesBothAndIsDeletedOnce) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    BattleCharWork* member = m_battle->partyChars[0];
    ASSERT_TRUE(m_battle->activeParty.contains(member));
    ASSERT_TRUE(m_battle->chars.contains(member));
    const std::uint32_t before = m_battle->chars.count();
    // The fighter is deleted here. Below, the pointer serves only as a value to look for in the
    // lists and must not be read through.
    m_battle->destroyBattleChar(member);
    EXPECT_EQ(m_battle->chars.count(), before - 1);
    EXPECT_FALSE(m_battle->activeParty.contains(member));
    EXPECT_FALSE(m_battle->partyChars.contains(member));
    // A null character is accepted and changes nothing.
    m_battle->destroyBattleChar(nullptr);
    EXPECT_EQ(m_battle->chars.count(), before - 1);
}

}  // namespace
