// The battle's valiant manager: the group moves' damage by the members
// taking part, their element from the user's master quartz or the character
// table, the party's AP both ways and the Ridovov Iver sequence bound by its
// task and let go at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/tables/character_tables.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

using N = std::int64_t;

constexpr std::uint16_t kWindQuartz = 3580;
constexpr std::uint16_t kPlainQuartz = 3581;

class BattleValiantMgrTest : public BattleTest::BattleRulesFixture {
protected:
    void moreItems(std::vector<TblTool::Row>& items) override {
        items.push_back(TblTool::schemaRow(
            "item", {{"id", N{kWindQuartz}}, {"category", N{201}}, {"name", S("Squall")}, {"element", N{3}}}));
        items.push_back(TblTool::schemaRow("item", {{"id", N{kPlainQuartz}}, {"category", N{201}}, {"name", S("Plain")}}));
    }
    void writeTables() override {
        BattleRulesFixture::writeTables();
        writeRows("t_chrdata", {TblTool::schemaRow("CharData", {{"id", N{1}}, {"value", N{5}}}),
                                TblTool::schemaRow("CharData", {{"id", N{2}}, {"value", N{6}}})});
        m_chars = std::make_unique<CharDataTable>();
        m_app.getTables().charData = m_chars.get();
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        m_battle.valiantRage = &m_valiant;
        hero = fighter(1);
        hero->aiWork->current = &m_row;
        m_row.data.category = 33;
    }
    void TearDown() override {
        m_battle.valiantRage = nullptr;
        m_app.getTables().charData = nullptr;
        BattleRulesFixture::TearDown();
    }
    // The battle's participant list holds the hero and count - 1 others.
    void members(std::uint32_t count) {
        m_battle.rageChars.clear();
        ASSERT_TRUE(m_battle.rageChars.append(hero));
        for (std::uint32_t n = 1; n < count; ++n) {
            ASSERT_TRUE(m_battle.rageChars.append(fighter(static_cast<std::uint16_t>(10 + n), 10, false, false)));
        }
    }

    std::unique_ptr<CharDataTable> m_chars;
    BattleValiantMgr m_valiant{&m_battle};
    BattleActionRow m_row;
    BattleCharWork* hero = nullptr;
};

TEST_F(BattleValiantMgrTest, GroupMovesAreScaledByTheMembersTakingPart) {
    struct Case {
        std::uint16_t action;
        std::uint32_t members;
        std::int32_t damage;
        std::int32_t expected;
        std::string line;
    };
    const Case cases[] = {
        // Five members: an attack is neutral, arts still gain a quarter.
        {600, 5, 1000, 1000, "│ 5人ヴァリアントアタックのダメージ補正 1000 -> 1000 (-0) (0.000000)\n"},
        {605, 5, 1000, 1250, "│ 5人ヴァリアントアーツのダメージ補正  1250 (+ 250)\n"},
        // Eight: an attack loses 18.75 %; arts double, then lose 18.75 %.
        {603, 8, 1000, 813, "│ 8人ヴァリアントアタックのダメージ補正 1000 -> 813 (-187) (0.187500)\n"},
        {608, 8, 1000, 1625, "│ 8人ヴァリアントアーツのダメージ補正  2000 (+ 1000)\n"},
        // The arts' gain is taken in 64 bits and the result held to 32.
        {606, 40, 2000000000, INT32_MAX, "│ 40人ヴァリアントアーツのダメージ補正  2147483647 (+ 2147483647)\n"},
    };
    for (const Case& c : cases) {
        members(c.members);
        m_row.data.id = c.action;
        m_valiant.bindRage(hero);
        m_log.clear();
        EXPECT_EQ(m_valiant.scaleDamage(c.damage), c.expected) << c.action << " with " << c.members;
        EXPECT_TRUE(logged(2, c.line)) << c.line;
    }
}

TEST_F(BattleValiantMgrTest, OtherActionsAndAnUnboundManagerLeaveTheDamage) {
    members(8);
    m_log.clear();
    m_row.data.id = 600;
    EXPECT_EQ(m_valiant.scaleDamage(1000), 1000) << "no fighter bound";
    m_valiant.bindRage(hero);
    for (const std::uint16_t id : {604, 609, 610, 1}) {
        m_row.data.id = id;
        EXPECT_EQ(m_valiant.scaleDamage(1000), 1000) << id;
    }
    m_row.data.id = 600;
    m_row.data.category = 30;
    EXPECT_EQ(m_valiant.scaleDamage(1000), 1000) << "not a rage action";
    EXPECT_FALSE(logged(2, "ヴァリアント"));

    // The sequence's end lets the fighter go: the correction with it.
    m_row.data.category = 33;
    EXPECT_EQ(m_valiant.scaleDamage(1000), 813);
    EXPECT_TRUE(m_valiant.updateRage(1.0f / 60.0f));
    EXPECT_FALSE(m_valiant.isRunning());
    EXPECT_EQ(m_valiant.scaleDamage(1000), 1000);
}

TEST_F(BattleValiantMgrTest, TheRageTaskBindsItsFighterAndEndsWithTheSequence) {
    hero->setTask(80);
    hero->nextTaskId = 0;
    BattleTasks::taskValiantRage(*hero, 1.0f / 60.0f);
    EXPECT_EQ(hero->taskId, 0) << "the sequence's end ends the task";
    EXPECT_FALSE(m_valiant.isRunning());

    // Without the manager the task waits.
    m_battle.valiantRage = nullptr;
    hero->setTask(80);
    hero->nextTaskId = 0;
    BattleTasks::taskValiantRage(*hero, 1.0f / 60.0f);
    EXPECT_EQ(hero->taskId, 80);
}

TEST_F(BattleValiantMgrTest, TheElementComesFromTheFirstQuartzElseTheCharacterTable) {
    ItemManager* items = m_app.getItemManager();
    BattleCharWork* other = fighter(2);
    items->area().quartz[1][0] = kWindQuartz;
    items->area().quartz[1][1] = ItemManager::kNoItem;
    EXPECT_EQ(BattleValiantMgr::getCharElement(hero), 3);
    // A quartz without an element, or none, falls back to the table.
    items->area().quartz[1][0] = kPlainQuartz;
    EXPECT_EQ(BattleValiantMgr::getCharElement(hero), 5);
    items->area().quartz[1][0] = ItemManager::kNoItem;
    EXPECT_EQ(BattleValiantMgr::getCharElement(hero), 5);
    // A stand-in reads its alias's slot and row.
    other->aliasCharId = 1;
    items->area().quartz[2][0] = kWindQuartz;
    EXPECT_EQ(BattleValiantMgr::getCharElement(other), 5);
    other->aliasCharId = BattleCharWork::kNoCharacter;
    EXPECT_EQ(BattleValiantMgr::getCharElement(other), 3);
    EXPECT_EQ(BattleValiantMgr::getCharElement(nullptr), 0);
}

TEST_F(BattleValiantMgrTest, ApIsAddedAndTakenWithinTheGauge) {
    ItemManager* items = m_app.getItemManager();
    m_app.setWork(121, 2);
    items->setAP(0, false);
    BattleValiantMgr::addAp(150);
    EXPECT_EQ(items->getAP(), 150);
    BattleValiantMgr::addAp(-40);
    EXPECT_EQ(items->getAP(), 110);
    BattleValiantMgr::addAp(65431);
    EXPECT_EQ(items->getAP(), 200) << "a gain past the 16-bit counter fills the gauge, not wraps";
    BattleValiantMgr::addAp(-500);
    EXPECT_EQ(items->getAP(), 0);
}

}  // namespace
