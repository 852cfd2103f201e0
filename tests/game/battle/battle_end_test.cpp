// The end of a battle on a real field: "BattleRelease" of the battle system
// script runs once per end, the battle's scenario flags are cleared, every
// fighter goes with its AI script (AddressSanitizer watches), and a second
// end finds nothing left to take down. A new enemy takes the reactions the
// game remembers for its type.
#include <gtest/gtest.h>

#include <cstring>

#include "game/app/kx3_app_save_areas.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/vardan_info_manager.h"
#include "game/objects/object_work.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::enemyRow;

class BattleEnd : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        m_monsterRows = {enemyRow("mons_plain", 1.0, 1.0)};
        BattleOnField::writeFiles();
        writeAiScript("mons_plain",
                      ".function \"ReactionTable\" @r\nr:\n  .reaction_row 20 0 0\n  .reaction_row 21 0 0\n"
                      "  .reaction_end\n");
        writeScript("scripts/battle/dat/btlsys.dat",
                    ".script btlsys\n.function \"BattleRelease\" @Release\nRelease:\n"
                    "  set_work 250 [ work:250 1 + ]\n  return\n");
    }
};

TEST_F(BattleEnd, TheEndRunsItsHookOnceClearsTheFlagsAndTakesEveryFighter) {
    m_battle->setupBattle(0, 0);
    VardanInfoManager::ofGame().add("MONS_PLAIN_02", 21, 0x6);
    BattleCharWork* enemy = spawnEnemy(2600, "mons_plain");
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->scriptObject, nullptr) << "the enemy owns its AI script";
    ASSERT_EQ(enemy->reactionCount, 2u);
    EXPECT_EQ(reactionRowFlags(enemy->reactions[0]), 0u);
    EXPECT_EQ(reactionRowFlags(enemy->reactions[1]), 0x6u) << "what the game learnt of the type";
    for (std::uint16_t flag : {1031, 1032, 1033, 1034, 1036, 1035}) {
        m_app.setFlag(flag);
    }
    m_battle->grantOrder(1, 600, 0);
    m_battle->endBattle();
    EXPECT_EQ(m_app.getWork(250), 1);
    EXPECT_FALSE(m_battle->isActive());
    EXPECT_TRUE(m_battle->chars.empty());
    EXPECT_FALSE(m_battle->hasOrderGrant(-1, -1));
    for (std::uint16_t flag : {1031, 1032, 1033, 1034, 1036}) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_TRUE(m_app.checkFlag(1035)) << "not the battle's";
    // The final release ends once more; the field's end runs the hook only
    // through the battle.
    m_battle->finishBattle();
    EXPECT_EQ(m_app.getWork(250), 2);
    EXPECT_TRUE(m_battle->chars.empty());
}

// "save_battle_bp" keeps the party's points when the battle ends,
// "restore_battle_bp" gives them to the next battle; both requests end with
// the battle that was set up, and an end without one leaves them waiting.
TEST_F(BattleEnd, TheBravePointRequestsEndWithTheBattleThatWasSetUp) {
    m_app.setWork(120, 5);  // room for 5 points in the party's record
    m_battle->setupBattle(0, 0);
    EXPECT_NE(m_app.m_battleStateWord & 0x80u, 0u);
    m_battle->linkPoint->setBravePoints(0, 4);
    m_app.m_keepBravePointsRequest = 1;
    m_battle->endBattle();
    EXPECT_EQ(m_app.m_keptBravePoints, 4);
    EXPECT_EQ(m_app.m_keepBravePointsRequest, 0);
    EXPECT_EQ(m_app.m_battleStateWord & 0x80u, 0u) << "no battle is set up any more";

    // The final release's end, with a request made for a later battle.
    m_battle->linkPoint->setBravePoints(0, 1);
    m_app.m_keepBravePointsRequest = 1;
    m_app.m_restoreBravePointsRequest = 1;
    m_battle->endBattle();
    EXPECT_EQ(m_app.m_keptBravePoints, 4);
    EXPECT_EQ(m_app.m_keepBravePointsRequest, 1);
    m_app.m_keepBravePointsRequest = 0;

    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(0), 4) << "the kept points restored";
    m_battle->linkPoint->setBravePoints(0, 2);
    m_battle->endBattle();
    EXPECT_EQ(m_app.m_restoreBravePointsRequest, 0);
    EXPECT_EQ(m_app.m_keptBravePoints, 4) << "nothing asked to keep these";
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(0), 2) << "the party's own points, not the kept ones";
}

TEST_F(BattleEnd, WhatTheBattleHungOnAMapObjectComesOff) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* cart = m_field->createMapObject("kit", "cart", ObjectWork::kFlagActive, zero, zero, one);
    ObjectWork* sack = m_field->createMapObject("kit", "sack", ObjectWork::kFlagActive, zero, zero, one);
    ASSERT_TRUE(cart != nullptr && sack != nullptr);
    ASSERT_TRUE(cart->createModel(&m_source, "kit", nullptr, 0));
    ASSERT_TRUE(sack->createModel(&m_source, "kit", nullptr, 0));
    m_battle->setupBattle(0, 0);
    sack->attachToParent(cart, "", "Body", 3);
    ASSERT_EQ(cart->getAttachmentCount(), 1u);
    m_battle->endBattle();
    EXPECT_EQ(cart->getAttachmentCount(), 0u);
    EXPECT_EQ(sack->getParent(), nullptr);
}

TEST_F(BattleEnd, AControllerThatNeverFoughtEndsWithoutFailing) {
    m_battle->endBattle();
    EXPECT_EQ(m_app.getWork(250), 1);
    EXPECT_TRUE(m_battle->chars.empty());
}

}  // namespace
