// The card match's board rules on the fixture board: the element modifier,
// the exchange of a normal attack with its barriers and return-blow
// exceptions, reach, the turn refresh of the cards' states, mana with its
// pips, the dispatch of skills and spells, and the passes over the units
// that died or survived.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/kx3_app.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

using Rules = BoardTest;

TEST(Mg08ElementBonus, FollowsTheCycleAndIgnoresNeutralElements) {
    const struct {
        std::int32_t attacker, defender, bonus;
    } cases[] = {{0, 1, 1}, {1, 0, -2}, {0, 2, 0}, {3, 0, 1}, {0, 3, -2}, {4, 1, 0},
                 {2, 5, 0}, {2, 3, 1}, {3, 2, -2}, {1, 3, 0}, {-1, 0, 0}, {0, 9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MiniGame08::elementBonus(c.attacker, c.defender), c.bonus) << c.attacker << " on " << c.defender;
    }
}

TEST_F(Rules, AnExchangeDealsBothBlowsWithTheirExceptions) {
    struct Case {
        const char* what;
        std::int16_t attacker;
        std::int16_t actorCell;
        std::int16_t defender;
        std::int16_t targetCell;
        std::int16_t defenderHp;  // -1: the row's
        std::uint8_t defenderBarrier;
        std::uint8_t attackerBarrier;
        std::int16_t defenderFrozen;
        std::int16_t expectAttackerHp;
        std::int16_t expectDefenderHp;
        std::uint8_t expectCounter;
        std::uint8_t expectDefenderHit;
    };
    // Striker: element 0, attack 5, hp 6; Guard post: element 1, attack 3.
    const Case cases[] = {
        {"attack 5 against element 1, hp 4: the return is 3 - 2 - 1 = 0", kStriker, 0, kGuardPost, 0, 4, 0, 0, 0, 6,
         0, 1, 1},
        {"the defender's barrier takes the strike; the return still lands", kStriker, 0, kGuardPost, 0, 4, 1, 0, 0, 6,
         4, 1, 0},
        {"a long reach from a back cell: no return", kLancer, 5, kPebble, 1, -1, 0, 0, 0, 5, 0, 0, 1},
        {"a long reach on a back cell: no return", kLancer, 1, kStone, 4, -1, 0, 0, 0, 5, 2, 0, 1},
        {"a long reach front to front: the return lands", kLancer, 1, kThorn, 2, -1, 0, 0, 0, 5 - 1 - 2, 2, 1, 1},
        {"passive 21 strikes back at a long reach", kLancer, 5, kSentinel, 1, -1, 0, 0, 0, 4, 2, 1, 1},
        {"passive 1 adds its power to the return: 2 - 1 + 2", kPebble, 0, kThorn, 0, -1, 0, 0, 0, 0, 4, 1, 1},
        {"a frozen defender never strikes back", kStriker, 0, kThorn, 0, -1, 0, 0, 2, 6, 0, 0, 1},
        {"the attacker's barrier takes the return", kPebble, 0, kThorn, 0, -1, 0, 1, 0, 3, 4, 1, 1},
        {"an attacker of attack 0 deals nothing; an attack-1 defender returns 0", kStone, 0, kPebble, 0, -1, 0, 0, 0, 5,
         3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGame08& g = game();
        g.side = 0;
        g.actorCell = c.actorCell;
        g.targetCell = c.targetCell;
        UIItem_Mg08_Card& a = put(0, c.actorCell, c.attacker);
        UIItem_Mg08_Card& d = put(1, c.targetCell, c.defender, c.defenderHp);
        d.barrier = c.defenderBarrier;
        a.barrier = c.attackerBarrier;
        d.frozenTurns = c.defenderFrozen;
        g.resolveExchange();
        EXPECT_EQ(a.hp, c.expectAttackerHp);
        EXPECT_EQ(d.hp, c.expectDefenderHp);
        EXPECT_EQ(g.counterHit, c.expectCounter);
        EXPECT_EQ(g.defenderHit, c.expectDefenderHit);
        EXPECT_EQ(d.barrier, 0) << "a barrier lasts one blow";
        if (c.expectCounter != 0) {
            EXPECT_EQ(a.barrier, 0);
        }
        put(0, c.actorCell, kBlank);
        put(1, c.targetCell, kBlank);
    }
    // Neither hp goes below 0 when both fall together.
    game().actorCell = 0;
    game().targetCell = 0;
    UIItem_Mg08_Card& a = put(0, 0, kStriker, 1);
    UIItem_Mg08_Card& d = put(1, 0, kStriker, 2);
    game().resolveExchange();
    EXPECT_EQ(a.hp, 0);
    EXPECT_EQ(d.hp, 0);
}

TEST_F(Rules, OnlyBlanksAndSpellsInTheFrontRowOpenTheBackRow) {
    MiniGame08& g = game();
    g.side = 0;
    g.actorCell = 0;
    put(0, 0, kStriker);
    EXPECT_TRUE(g.canReachBackRow()) << "an empty front row";
    const struct {
        std::int16_t id;
        bool opens;
    } cases[] = {{kToken, false}, {kPebble, false}, {kLeader, false}};
    for (const auto& c : cases) {
        put(1, 2, c.id);
        EXPECT_EQ(g.canReachBackRow(), c.opens) << c.id;
        put(1, 2, kBlank);
    }
    // A long reach passes over any front row.
    put(1, 1, kPebble);
    put(0, 0, kLancer);
    EXPECT_TRUE(g.canReachBackRow());
}

TEST_F(Rules, ASpellInTheFrontRowDoesNotBlock) {
    MiniGame08& g = game();
    g.side = 1;
    g.actorCell = 3;
    put(1, 3, kPebble);
    put(0, 1, 25);
    EXPECT_TRUE(g.canReachBackRow());
}

TEST_F(Rules, TheTurnRefreshSetsStatesByMode) {
    MiniGame08& g = game();
    g.side = 0;
    UIItem_Mg08_Card& leader = put(0, 5, kLeader);
    leader.skillReady = 0;
    UIItem_Mg08_Card& frozen = put(0, 0, kPebble);
    frozen.frozenTurns = 1;
    UIItem_Mg08_Card& theirs = put(1, 0, kPebble);
    UIItem_Mg08_Card& theirsFrozen = put(1, 1, kPebble);
    theirsFrozen.frozenTurns = 2;
    theirs.triggerDone = 1;
    // Mode 0: an own Ready card counts even with an empty hand.
    EXPECT_TRUE(g.refreshActions(0));
    EXPECT_EQ(leader.actState, Mg08ActState::Ready);
    EXPECT_EQ(leader.skillReady, 1);
    EXPECT_EQ(frozen.actState, Mg08ActState::Frozen);
    EXPECT_EQ(theirs.actState, Mg08ActState::Waiting);
    EXPECT_EQ(theirs.triggerDone, 0);
    EXPECT_EQ(theirsFrozen.actState, Mg08ActState::Frozen);
    EXPECT_EQ(cell(0, 2).actState, Mg08ActState::None) << "blanks are skipped";

    // Mode 1: a Done card acting twice is Ready once more; nothing left
    // otherwise when no hand card can be paid.
    leader.actState = Mg08ActState::Done;
    UIItem_Mg08_Card& twice = put(0, 1, kActsTwice);
    twice.actsTwice = 1;
    twice.actState = Mg08ActState::Done;
    frozen.actState = Mg08ActState::Done;
    EXPECT_TRUE(g.refreshActions(1));
    EXPECT_EQ(twice.actState, Mg08ActState::Ready);
    EXPECT_EQ(twice.secondActionUsed, 1);
    twice.actState = Mg08ActState::Done;
    EXPECT_FALSE(g.refreshActions(1)) << "the second action is spent";
    EXPECT_EQ(twice.actState, Mg08ActState::Done);
    // A payable hand card keeps the turn going; one in the deck does not.
    addListCard(0, kPebble, Mg08Location::InDeck, 1);
    EXPECT_FALSE(g.refreshActions(1));
    addListCard(0, kPebble, Mg08Location::InHand, 9);
    EXPECT_FALSE(g.refreshActions(1)) << "too dear for 5 mana";
    addListCard(0, kPebble, Mg08Location::InHand, 5);
    EXPECT_TRUE(g.refreshActions(1));

    // Mode 2: everything of the side Done, leaders' skills ready.
    leader.skillReady = 0;
    EXPECT_FALSE(g.refreshActions(2));
    EXPECT_EQ(twice.actState, Mg08ActState::Done);
    EXPECT_EQ(leader.actState, Mg08ActState::Done);
    EXPECT_EQ(leader.skillReady, 1);
    EXPECT_EQ(theirs.actState, Mg08ActState::Waiting) << "the other side is left as it is";
}

TEST_F(Rules, ManaIsPaidWithinItsBoundsAndGainedWithAPipForEachEmptyOne) {
    MiniGame08& g = game();
    g.side = 0;
    g.sides[0].mana = 2;
    g.payMana(3);
    EXPECT_EQ(g.sides[0].mana, 0);
    g.sides[0].mana = 9;
    g.payMana(-5);
    EXPECT_EQ(g.sides[0].mana, 10);

    // Pips 2, 3 and 4 of a side whose ceiling is 5 fill, though the gain is
    // only 1.
    g.sides[1].maxMana = 5;
    g.sides[1].mana = 2;
    g.waitTime = 0.0f;
    g.gainMana(1, 1);
    EXPECT_EQ(g.sides[1].mana, 3);
    const std::vector<Effect> pips = takeEffects();
    ASSERT_EQ(pips.size(), 3u);
    for (std::size_t n = 0; n < pips.size(); ++n) {
        const float a = static_cast<float>((static_cast<int>(n) + 2 + 1) * 20 + 65) * 3.14159265f / 180.0f;
        EXPECT_EQ(pips[n].index, 1);
        EXPECT_NEAR(pips[n].x, 1648.0f - 133.0f * std::sin(a), 0.01f);
        EXPECT_NEAR(pips[n].y, 206.0f + 133.0f * std::cos(a), 0.01f);
    }
    EXPECT_FLOAT_EQ(g.waitTime, 0.8f);
    // A full side gains nothing and plays no pip.
    g.sides[0].maxMana = 4;
    g.sides[0].mana = 4;
    g.gainMana(0, 3);
    EXPECT_EQ(g.sides[0].mana, 4);
    EXPECT_TRUE(takeEffects().empty());
    // The player's first pip sits at 275 degrees on its arc.
    g.sides[0].mana = 0;
    g.sides[0].maxMana = 1;
    g.gainMana(0, 1);
    const std::vector<Effect> first = takeEffects();
    ASSERT_EQ(first.size(), 1u);
    const float a = 275.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(first[0].x, 263.0f - 133.0f * std::sin(a), 0.01f);
    EXPECT_NEAR(first[0].y, 913.0f + 133.0f * std::cos(a), 0.01f);
}

TEST_F(Rules, TheLeadersHpIsReadFromTheBoardAndLeader46IsLowAtTen) {
    MiniGame08& g = game();
    g.sides[0].leaderId = kLowLeader;
    put(0, 5, kLowLeader, 10);
    put(1, 6, kLeader, 7);
    g.updateLeaderHp();
    EXPECT_EQ(g.sides[0].leaderHp, 10);
    EXPECT_EQ(g.sides[1].leaderHp, 7);
    EXPECT_EQ(g.playerLeaderLow, 1);
    cell(0, 5).hp = 11;
    g.updateLeaderHp();
    EXPECT_EQ(g.playerLeaderLow, 0);
    EXPECT_EQ(g.enemyLeaderLow, 0) << "leader 34 is never low";
}

}  // namespace
