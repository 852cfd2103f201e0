// The opponent's decision rules and turn on the fixture board, worked by
// hand: the row it strikes, the least wasteful kill, the discard roll, the
// leader aimed at over an empty front row and what spares it, the most
// hurt own card measured against the best so far, the leader-skill plan,
// the spells of the first match, the falling spell chance, the weak
// leader's retreat and the turn's ten seconds.
#include <gtest/gtest.h>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

constexpr std::int16_t kShieldLeader = 38;  // passive 19, attack 5
constexpr std::int16_t kGrowSpell = 40;     // spell kind 1

class Opponent : public BoardTest {
protected:
    std::vector<TblTool::Row> extraRows() const override {
        return {unitRow({.id = kShieldLeader, .attack = 5, .hp = 20, .cost = 0, .passiveKind = 19, .kind = 2}),
                unitRow({.id = kGrowSpell, .attack = 0, .hp = 0, .cost = 1, .kind = 1, .spellKind = 1})};
    }
    void SetUp() override {
        BoardTest::SetUp();
        put(0, 5, kLeader);
        put(1, 5, kLeader);
        MiniGame08& g = game();
        g.side = 1;
        g.isPlayerTurn = 0;
        g.step = 19;
        g.nextStep = 19;
        g.enemyTargetMode = 0;
    }
};

TEST_F(Opponent, TheRowStruckWeighsTheLeaderTwice) {
    MiniGame08& g = game();
    // Three cards in front (the leader among them) and one behind: the
    // front row.
    put(0, 5, kBlank);
    put(0, 0, kLeader);
    for (std::int32_t n : {1, 2, 4}) {
        put(0, n, kPebble);
    }
    EXPECT_TRUE(g.chooseTargetRow());
    EXPECT_EQ(g.targetCell, 0);
    // With the leader behind as well, the back row weighs as much: cell 4.
    put(0, 0, kPebble);
    put(0, 5, kLeader);
    EXPECT_TRUE(g.chooseTargetRow());
    EXPECT_EQ(g.targetCell, 4);
    // The leader alone behind one unit: neither row weighs 3, the leader.
    for (std::int32_t n : {0, 2, 4}) {
        put(0, n, kBlank);
    }
    EXPECT_TRUE(g.chooseTargetRow());
    EXPECT_EQ(g.targetCell, 5);
    cell(0, 5).guarded = 1;
    EXPECT_FALSE(g.chooseTargetRow()) << "a guarded leader is no target";
}

TEST_F(Opponent, TheKillWithTheLeastWasteIsChosen) {
    MiniGame08& g = game();
    put(1, 1, kQuake);  // skill power 3, element 0
    g.actorCell = 1;
    put(0, 0, kPebble, 2);     // element 4: 3 against hp 2, one wasted
    put(0, 2, kGuardPost, 4);  // element 1: 3 + 1 against hp 4, exact
    EXPECT_TRUE(g.chooseKillTarget());
    EXPECT_EQ(g.targetCell, 2);
    // A weak player leader comes first.
    cell(0, 5).hp = 9;
    g.updateLeaderFlags();
    EXPECT_TRUE(g.chooseKillTarget());
    EXPECT_EQ(g.targetCell, 5);
}

TEST_F(Opponent, TheDiscardNeverTakesACardWhoseRollWasZero) {
    MiniGame08& g = game();
    addListCard(0, kActsTwice, Mg08Location::InHand);  // card 1 rolls at least 2
    addListCard(0, kPebble, Mg08Location::InHand);
    g.countHands();
    for (std::uint32_t counter = 0; counter < 40; ++counter) {
        SCOPED_TRACE(counter);
        setRandomCounter(counter);
        EXPECT_TRUE(g.pickHandCardToDiscard()) << "a listed card always qualifies";
        const bool lastRolledZero = randomHash(counter + 1) % 5 == 0;
        EXPECT_EQ(g.handCursor, lastRolledZero ? 0 : 1);
        EXPECT_EQ(g.selectedHandIndex, g.handCursor);
    }
}

TEST_F(Opponent, AnEmptyFrontRowLeavesTheLeaderOpenUnlessSomethingSparesIt) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& attacker = put(1, 1, kStriker);
    g.actorCell = 1;
    put(0, 4, kPebble);
    g.updateLeaderFlags();
    EXPECT_TRUE(g.chooseAttackTarget());
    EXPECT_EQ(g.targetCell, 5) << "target mode 0: the leader";
    // A frozen back card is struck first.
    cell(0, 4).actState = Mg08ActState::Frozen;
    EXPECT_TRUE(g.chooseAttackTarget());
    EXPECT_EQ(g.targetCell, 4);
    cell(0, 4).actState = Mg08ActState::Ready;
    // A guarded leader: the first back card it kills or survives.
    cell(0, 5).guarded = 1;
    EXPECT_TRUE(g.chooseAttackTarget());
    EXPECT_EQ(g.targetCell, 4);
    cell(0, 5).guarded = 0;
    // Passive 19 spares the leader while its attack - 1 is not below the
    // attacker's hp.
    put(0, 5, kShieldLeader);
    attacker.hp = 4;
    EXPECT_TRUE(g.chooseAttackTarget());
    EXPECT_EQ(g.targetCell, 4);
    attacker.hp = 5;
    EXPECT_TRUE(g.chooseAttackTarget());
    EXPECT_EQ(g.targetCell, 5);
}

TEST_F(Opponent, TheMostHurtCardIsMeasuredAgainstTheBestSoFar) {
    MiniGame08& g = game();
    put(1, 5, kBlank);
    put(1, 0, kLeader, 20);
    UIItem_Mg08_Card& unit = put(1, 2, kStriker, 1, 5);  // misses 5, attack 5
    EXPECT_FALSE(g.pickMostHurtOwnCard()) << "with the leader unhurt nothing qualifies";
    cell(1, 0).hp = 16;  // misses 4
    EXPECT_TRUE(g.pickMostHurtOwnCard());
    EXPECT_EQ(g.targetCell, 2) << "the unit misses more than the leader";
    unit.hp = 3;  // misses 3
    EXPECT_TRUE(g.pickMostHurtOwnCard());
    EXPECT_EQ(g.targetCell, 0);
}

TEST_F(Opponent, TheLeaderSkillIsNeverPlannedFrozenOrUnaffordableAndAlwaysForLeader46) {
    MiniGame08& g = game();
    g.sides[1].maxMana = 5;
    g.sides[1].mana = 5;
    for (std::uint32_t counter = 0; counter < 20; ++counter) {
        setRandomCounter(counter);
        cell(1, 5).actState = Mg08ActState::Frozen;
        g.planLeaderSkill();
        EXPECT_EQ(g.aiUseLeaderSkill, 0);
        cell(1, 5).actState = Mg08ActState::Ready;
        g.sides[1].maxMana = 1;  // below leader 34's skill cost of 2
        g.planLeaderSkill();
        EXPECT_EQ(g.aiUseLeaderSkill, 0);
        g.sides[1].maxMana = 5;
    }
    g.sides[1].leaderId = kLowLeader;
    put(1, 5, kLowLeader);
    for (std::uint32_t counter = 0; counter < 20; ++counter) {
        setRandomCounter(counter);
        g.planLeaderSkill();
        EXPECT_EQ(g.aiUseLeaderSkill, 1);
        EXPECT_EQ(g.aiHoldLeader, 1) << "46 acts after every other card";
    }
}

TEST_F(Opponent, TheFirstMatchAlwaysCastsSpellOneAndTheChanceFallsWithEachSpell) {
    MiniGame08& g = game();
    put(1, 0, kStone);
    put(1, 1, kStone);
    put(1, 2, kStone);
    put(1, 3, kStone);
    put(1, 4, kStone);
    put(1, 6, kStone);
    addListCard(1, kGrowSpell, Mg08Location::InHand);
    g.sides[1].mana = 10;
    g.sides[1].maxMana = 10;
    m_app->resetFlag(28113);
    g.aiPhase = 1;
    g.aiStage = 1;
    for (std::uint32_t counter = 0; counter < 10; ++counter) {
        setRandomCounter(counter);
        g.aiPhase = 1;
        g.aiStage = 1;
        g.stepEnemyTurn(0.0f);
        EXPECT_FLOAT_EQ(g.aiSpellChance, 70.0f) << "a pass starts from 70";
        g.stepEnemyTurn(0.0f);
        EXPECT_EQ(g.aiPhase, 3) << "cast";
        EXPECT_EQ(g.aiStage, 60u);
        EXPECT_FLOAT_EQ(g.aiSpellChance, 60.0f);
        EXPECT_EQ(g.selectedCardId, kGrowSpell);
    }
    // After the first match the test is by chance: with a full mana gauge
    // and no card wanting it, never.
    m_app->setFlag(28113);
    g.aiPhase = 1;
    g.aiStage = 1;
    g.stepEnemyTurn(0.0f);
    g.stepEnemyTurn(0.0f);
    EXPECT_EQ(g.aiPhase, 5);
}

TEST_F(Opponent, AWeakLeaderInFrontRetreats) {
    MiniGame08& g = game();
    put(1, 5, kBlank);
    UIItem_Mg08_Card& leader = put(1, 1, kLeader, 5);
    leader.actState = Mg08ActState::Ready;
    put(1, 4, kLancer);
    g.updateLeaderFlags();
    ASSERT_EQ(g.aiOwnLeaderWeak, 1);
    g.actorCell = 1;
    g.aiPhase = 6;
    g.aiStage = 20;
    g.stepEnemyTurn(0.0f);
    EXPECT_EQ(g.step, 23);
    EXPECT_EQ(g.targetCell, 5) << "the first blank back cell";
    EXPECT_EQ(g.aiStage, 30u);
    // No blank back cell: the first back card without long reach.
    put(1, 5, kStone);
    put(1, 6, kPebble);
    g.step = 19;
    g.aiStage = 20;
    g.stepEnemyTurn(0.0f);
    EXPECT_EQ(g.targetCell, 5);
}

TEST_F(Opponent, TheTurnEndsAfterTenSeconds) {
    MiniGame08& g = game();
    g.aiPhase = 6;
    g.aiStage = 20;
    g.turnTime = 9.99f;
    g.stepEnemyTurn(0.02f);
    EXPECT_EQ(g.step, 20);
}

TEST_F(Opponent, WithNothingToDoTheTurnEnds) {
    MiniGame08& g = game();
    g.sides[1].mana = 0;
    g.step = 19;
    g.aiPhase = 0;
    for (std::int32_t n = 0; n < 20 && g.step == 19; ++n) {
        g.stepEnemyTurn(0.0f);
    }
    EXPECT_EQ(g.step, 20);
    EXPECT_FLOAT_EQ(g.waitTime, 2.0f);
}

}  // namespace
