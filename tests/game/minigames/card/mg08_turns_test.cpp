// The turn cycle on the fixture board, every wait skipped: the end of the
// match as a table, a player's turn from its start to its input with mana,
// the draw and the first token, the tokens of every sixth turn, the counters
// that tick at each side's turn start, the turn-start heal of leaders 35 and
// 45, a turn with nothing to do, the 99th turn, the end of both turns, and
// the skill heal and skill token steps.
#include <gtest/gtest.h>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

constexpr std::int16_t kHealLeader = 35;
constexpr std::int16_t kHealer = 31;

class Turns : public BoardTest {
protected:
    std::vector<TblTool::Row> extraRows() const override {
        return {unitRow({.id = kHealLeader, .attack = 1, .hp = 20, .cost = 0, .kind = 2}),
                unitRow({.id = kHealer, .attack = 1, .hp = 4, .passiveKind = 3, .passivePower = 2})};
    }
    void SetUp() override {
        BoardTest::SetUp();
        put(0, 5, kLeader);
        put(1, 5, kLeader);
        game().sides[0].maxMana = game().sides[1].maxMana = 3;
        game().sides[0].mana = game().sides[1].mana = 0;
    }
    // Runs the match step as the frame would, every wait skipped, until it
    // stands at `until` (or returns an outcome); the steps entered, in order.
    std::vector<std::int32_t> runTo(std::int32_t until, std::int32_t limit = 200) {
        MiniGame08& g = game();
        std::vector<std::int32_t> entered;
        for (std::int32_t n = 0; n < limit; ++n) {
            const std::int32_t before = g.step;
            m_outcome = g.stepMatch(1.0f / 30.0f);
            g.waitTime = 0.0f;
            g.waitForWidgets = 0;
            if (g.step != before) {
                entered.push_back(g.step);
            }
            if (m_outcome != 0 || g.step == until) {
                return entered;
            }
        }
        ADD_FAILURE() << "step " << until << " not reached";
        return entered;
    }
    std::int32_t m_outcome = 0;
};

TEST_F(Turns, TheMatchEndsByTheLeadersHpOrTheNinetyNinthTurn) {
    MiniGame08& g = game();
    const struct {
        std::int16_t playerHp;
        std::int16_t enemyHp;
        std::uint16_t turn;
        std::int16_t outcome;
    } cases[] = {{5, 5, 98, 0}, {5, 5, 99, 3}, {5, 0, 10, 1}, {0, 5, 10, 2}, {0, 0, 10, 3}, {0, 0, 99, 3}, {1, 0, 99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerHp << " " << c.enemyHp << " " << c.turn);
        // The hp are read from the leader cards, wherever they stand.
        put(0, 5, kBlank);
        put(0, 2, kLeader, c.playerHp);
        put(1, 5, kLeader, c.enemyHp);
        g.turnCount = c.turn;
        EXPECT_EQ(g.checkMatchEnd(), c.outcome);
        EXPECT_EQ(g.sides[0].leaderHp, c.playerHp);
    }
}

TEST_F(Turns, ThePlayersFirstTurnRunsFromItsStartToItsInput) {
    MiniGame08& g = game();
    g.isPlayerTurn = 1;
    g.playerFirst = 1;
    UIItem_Mg08_Card& drawn = addListCard(0, kPebble, Mg08Location::InDeck);
    g.sides[0].deckLeft = 1;
    setRandomCounter(3);
    const std::vector<std::int32_t> entered = runTo(13);
    EXPECT_EQ(entered, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 12, 13}));
    EXPECT_EQ(g.side, 0);
    EXPECT_EQ(g.sides[0].maxMana, 4);
    EXPECT_EQ(g.sides[0].mana, 4) << "refilled to the new ceiling";
    EXPECT_EQ(g.sides[1].maxMana, 3) << "the other side's untouched";
    EXPECT_EQ(g.turnCount, 1);
    EXPECT_EQ(drawn.location, Mg08Location::InHand);
    EXPECT_EQ(g.playerMayAct, 1);
    EXPECT_EQ(g.action, 0);
    EXPECT_EQ(g.nextStep, 12) << "the draw returned through nextStep";
    // The side that moves second finds the token on its board.
    std::int32_t tokens[2] = {};
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
            tokens[s] += cell(s, n).isToken() ? 1 : 0;
        }
    }
    EXPECT_EQ(tokens[0], 0);
    EXPECT_EQ(tokens[1], 1);
    EXPECT_EQ(m_sounds.front(), 35923) << "the turn-start sound";
}

TEST_F(Turns, EverySixthTurnPutsATokenOnBothBoardsThePlayersFirst) {
    MiniGame08& g = game();
    const struct {
        std::uint16_t before;
        std::uint16_t after;
        bool tokens;
    } cases[] = {{4, 5, true}, {5, 6, false}, {10, 11, true}, {16, 17, true}, {17, 18, false}, {98, 99, false},
                 {99, 99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        for (std::int32_t s = 0; s < 2; ++s) {
            for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
                if (n != 5) {
                    put(s, n, kBlank);
                }
            }
        }
        g.turnCount = c.before;
        g.step = 6;
        (void)takeEffects();
        (void)g.stepMatch(0.0f);
        EXPECT_EQ(g.turnCount, c.after);
        EXPECT_EQ(g.step, 7);
        EXPECT_FLOAT_EQ(g.waitTime, 0.45f);
        const std::vector<Effect> effects = takeEffects();
        ASSERT_EQ(effects.size(), c.tokens ? 2u : 0u);
        if (c.tokens) {
            EXPECT_GT(effects[0].y, effects[1].y) << "the player's board (lower on the screen) first";
        }
    }
}

TEST_F(Turns, CountersTickAtTheirOwnSidesTurnStart) {
    MiniGame08& g = game();
    // The player's turn: its own placed card counts down its entry wait and
    // readies its skill; the opponent's frozen card thaws by one; the
    // player's own frozen card waits for the opponent's turn.
    UIItem_Mg08_Card& placed = put(0, 0, kMender);
    placed.enteredWait = 1;
    placed.skillReady = 0;
    UIItem_Mg08_Card& ownFrozen = put(0, 1, kPebble);
    ownFrozen.frozenTurns = 2;
    UIItem_Mg08_Card& theirFrozen = put(1, 1, kPebble);
    theirFrozen.frozenTurns = 2;
    UIItem_Mg08_Card& theirPlaced = put(1, 2, kMender);
    theirPlaced.enteredWait = 1;
    theirPlaced.moving = 1;
    g.isPlayerTurn = 1;
    g.turnCount = 2;
    g.step = 0;
    (void)runTo(6);
    EXPECT_EQ(placed.enteredWait, 0);
    EXPECT_EQ(placed.skillReady, 1);
    EXPECT_EQ(ownFrozen.frozenTurns, 2);
    EXPECT_EQ(theirFrozen.frozenTurns, 1);
    EXPECT_EQ(theirFrozen.status->frozenTurns, 1) << "the face's badge";
    EXPECT_EQ(theirPlaced.enteredWait, 1);
    EXPECT_EQ(theirPlaced.moving, 0) << "moving cleared on both boards";
    // The opponent's turn: the other way round.
    g.isPlayerTurn = 0;
    g.step = 0;
    (void)runTo(6);
    EXPECT_EQ(g.side, 1);
    EXPECT_EQ(ownFrozen.frozenTurns, 1);
    EXPECT_EQ(theirFrozen.frozenTurns, 1);
    EXPECT_EQ(theirPlaced.enteredWait, 0);
    EXPECT_EQ(g.sides[1].maxMana, 4);
}

TEST_F(Turns, LeadersThirtyFiveAndFortyFiveHealAtTheirTurnStartThroughTheirPassiveCard) {
    MiniGame08& g = game();
    g.sides[0].leaderId = kHealLeader;
    put(0, 5, kHealLeader, 12);
    const struct {
        bool healer;
        std::int16_t frozen;
        std::int32_t step;
    } cases[] = {{true, 0, 32}, {true, 1, 8}, {false, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.healer << " " << c.frozen);
        put(0, 2, c.healer ? kHealer : static_cast<std::int16_t>(kPebble)).frozenTurns = c.frozen;
        g.side = 0;
        g.step = 7;
        g.nextStep = 13;
        (void)g.stepMatch(0.0f);
        EXPECT_EQ(g.step, c.step) << "without a passive-3 card the turn goes on";
        if (c.step == 32) {
            EXPECT_EQ(g.nextStep, 8);
            EXPECT_EQ(g.healKind, 2);
        }
    }
    // Other leaders never wait for it.
    g.sides[0].leaderId = kLeader;
    put(0, 2, kHealer);
    g.step = 7;
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.step, 8);
}

TEST_F(Turns, ATurnWithNothingToDoSaysSoOnceAndGoesOn) {
    MiniGame08& g = game();
    // The leader frozen and nothing affordable.
    cell(0, 5).frozenTurns = 3;
    addListCard(0, kPebble, Mg08Location::InDeck, 9);
    g.side = 0;
    g.step = 9;
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.promptKind, 5);
    EXPECT_FLOAT_EQ(g.promptTime, 5.0f);
    EXPECT_EQ(g.step, 10);
    // With something to do: no prompt, a wait on the widgets.
    cell(0, 5).frozenTurns = 0;
    g.promptKind = -1;
    g.step = 9;
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.promptKind, -1);
    EXPECT_EQ(g.step, 10);
    EXPECT_EQ(g.waitForWidgets, 1);
}

TEST_F(Turns, TurnNinetyNineIsNeverPlayed) {
    MiniGame08& g = game();
    g.isPlayerTurn = 1;
    g.turnCount = 98;
    g.step = 0;
    (void)runTo(-1);
    EXPECT_EQ(m_outcome, 3) << "a draw with both leaders standing";
    EXPECT_EQ(g.turnCount, 99);
    EXPECT_EQ(g.step, 13) << "the first check of the turn ends it";
    // The opponent's turn ends the same way at step 19.
    g.isPlayerTurn = 0;
    g.turnCount = 98;
    g.step = 0;
    (void)runTo(-1);
    EXPECT_EQ(m_outcome, 3);
    EXPECT_EQ(g.step, 19);
}

TEST_F(Turns, BothTurnsEndCleanlyAndFlipTheSide) {
    MiniGame08& g = game();
    // The player's end: the chosen hand card put back, the prompt and the
    // marks cleared, every own card done.
    UIItem_Mg08_Card& unit = put(0, 0, kPebble);
    UIItem_Mg08_Card& chosen = addListCard(0, kPebble, Mg08Location::InHand);
    chosen.chosen = 1;
    g.isPlayerTurn = 1;
    g.playerMayAct = 1;
    g.previewShown = 1;
    g.manaPreviewOn = 1;
    g.promptKind = 7;
    g.turnTime = 4.0f;
    g.side = 0;
    g.step = 14;
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.step, 29);
    EXPECT_EQ(chosen.chosen, 0);
    EXPECT_EQ(g.playerMayAct, 0);
    EXPECT_EQ(g.previewShown, 0);
    EXPECT_EQ(g.manaPreviewOn, 0);
    EXPECT_EQ(g.promptKind, -1);
    EXPECT_FLOAT_EQ(g.turnTime, 0.0f);
    EXPECT_EQ(unit.actState, Mg08ActState::Done);
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.isPlayerTurn, 0);
    EXPECT_EQ(g.step, 0);
    // The opponent's end.
    g.side = 1;
    g.turnTime = 7.0f;
    g.promptKind = 17;
    g.step = 20;
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.step, 29);
    EXPECT_FLOAT_EQ(g.turnTime, 0.0f);
    EXPECT_EQ(g.promptKind, -1);
    // An end-turn request with nothing left ends the turn without asking.
    cell(0, 0).setCellCard(record(kBlank));
    cell(0, 5).frozenTurns = 2;
    chosen.cost = 9;
    g.side = 0;
    g.step = 25;
    m_sounds.clear();
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.step, 14);
    EXPECT_EQ(m_sounds, (std::vector<std::int32_t>{35009}));
}

TEST_F(Turns, TheSkillHealAndTheSkillTokenStepsReturnThroughNextStep) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& healer = put(0, 5, kLeader);
    UIItem_Mg08_Card& hurt = put(0, 1, kPebble, 1);
    g.side = 0;
    g.actorCell = 5;
    g.targetCell = 1;
    g.nextStep = 13;
    g.step = 37;
    g.subStep = 0;
    EXPECT_EQ(runStep(&MiniGame08::stepSkillHeal), (std::vector<std::string>{"effect 11"}));
    EXPECT_EQ(hurt.hp, 1 + 3) << "the actor's skill power, above the row's hp as well";
    EXPECT_EQ(hurt.bonuses.skillHpRaise, 3);
    EXPECT_EQ(healer.skillReady, 0);
    EXPECT_EQ(hurt.status->liveHp, 4);

    healer.skillReady = 1;
    g.targetCell = 3;
    g.step = 42;
    g.subStep = 0;
    EXPECT_EQ(runStep(&MiniGame08::stepSkillToken), (std::vector<std::string>{"effect 2"}));
    EXPECT_TRUE(cell(0, 3).isToken());
    EXPECT_EQ(healer.skillReady, 0);
}

}  // namespace
