// The steps that change which card stands where, on the fixture board:
// playing a hand card onto a blank or the token, moving with its states
// after the move, moving onto the token (with leader 46's aura), and
// taking the dead off both boards in cell order; the power-up token the
// turns put on a blank cell drawn by chance.
#include <gtest/gtest.h>

#include <set>

#include "framework/core/math_helpers.h"

#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

using Strings = std::vector<std::string>;

// The step tests lay out cells and hand cards directly, set the flow with begin, then call the
// step method itself, so no earlier turn has to be played to reach the wanted state.
class BoardSteps : public BoardTest {
protected:
    // subStep goes back to 0 because a step may run over several calls. nextStep is where the step
    // hands over when it is done: 13 for side 0, 19 for side 1.
    void begin(std::int32_t step, std::int16_t actorCell, std::int16_t targetCell, std::int16_t side = 0) {
        MiniGame08& g = game();
        g.side = side;
        g.actorCell = actorCell;
        g.targetCell = targetCell;
        g.step = step;
        g.subStep = 0;
        g.nextStep = side == 0 ? 13 : 19;
    }
    // A hand card of the player chosen for playing.
    UIItem_Mg08_Card& chooseFromHand(std::int16_t id) {
        // The choice is held in two places, the card's own chosen flag and the game's
        // selectedCardId, and both are set here so that they agree.
        UIItem_Mg08_Card& card = addListCard(0, id, Mg08Location::InHand);
        card.chosen = 1;
        game().selectedCardId = id;
        return card;
    }
};

TEST_F(BoardSteps, APlayedCardIsPaidForAndEntersItsCell) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& hand = chooseFromHand(kPebble);
    hand.cost = 2;
    begin(22, 0, 2);
    // The whole record is compared, so a second effect would fail here as well as a missing one.
    EXPECT_EQ(runStep(&MiniGame08::stepPlaceCard), (Strings{"effect 23"}));
    UIItem_Mg08_Card& placed = cell(0, 2);
    EXPECT_EQ(placed.cardId, kPebble);
    EXPECT_EQ(placed.cost, 2);
    EXPECT_EQ(placed.actState, Mg08ActState::Entered);
    EXPECT_EQ(hand.location, Mg08Location::OnBoard);
    EXPECT_EQ(hand.chosen, 0);
    // Three left after a cost of 2 means the side came into the step with 5.
    EXPECT_EQ(g.sides[0].mana, 3);
    EXPECT_EQ(g.tokenTaken, 0);
}

TEST_F(BoardSteps, ACardPlacedOnTheTokenGrowsAndRaisesTheManaCeiling) {
    MiniGame08& g = game();
    const struct {
        std::int16_t maxMana;
        // The ceiling rises by one but stops at 10: 5 becomes 6, while 10 stays 10.
        std::int16_t expectMax;
    } cases[] = {{5, 6}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxMana);
        // The token has to be put back in each round, since the round before covered cell 3 with
        // the played card.
        put(0, 3, kToken);
        chooseFromHand(kPebble).cost = 1;
        g.sides[0].maxMana = c.maxMana;
        g.sides[0].mana = 4;
        begin(22, 0, 3);
        (void)runStep(&MiniGame08::stepPlaceCard);
        EXPECT_EQ(g.tokenTaken, 1);
        EXPECT_EQ(cell(0, 3).hp, 4);
        EXPECT_EQ(cell(0, 3).attack, 2);
        // The growth is also booked in the card's bonuses, apart from the totals: the 4 hit points
        // above already contain this 1.
        EXPECT_EQ(cell(0, 3).bonuses.growthHp, 1);
        EXPECT_EQ(g.sides[0].maxMana, c.expectMax);
        // The pip comes back even in the second round, where the ceiling cannot rise: 4 - 1 + 1 =
        // 4 both times.
        EXPECT_EQ(g.sides[0].mana, 3 + 1) << "paid 1, then one pip refilled";
    }
    // The token itself placed on a token takes nothing.
    put(0, 3, kToken);
    chooseFromHand(kToken);
    // The loop left the ceiling at 10, where a wrong raise would not show, so it is lowered to 5
    // again.
    g.sides[0].maxMana = 5;
    begin(22, 0, 3);
    (void)runStep(&MiniGame08::stepPlaceCard);
    // The loop ended with tokenTaken at 1 and begin does not touch it, so the 0 must be written
    // while the step runs.
    EXPECT_EQ(g.tokenTaken, 0);
    EXPECT_EQ(g.sides[0].maxMana, 5);
}

TEST_F(BoardSteps, TheOpponentPlaysWithItsPresentation) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& hand = addListCard(1, kStone, Mg08Location::InHand);
    hand.chosen = 1;
    g.selectedCardId = kStone;
    g.handCursor = 0;
    begin(22, 0, 1, 1);
    std::vector<std::int32_t> path;
    // subStep is noted before each call, and the limit of 10 turns a step that never reaches
    // nextStep into a failed comparison instead of an endless loop.
    for (std::int32_t n = 0; n < 10 && g.step != g.nextStep; ++n) {
        path.push_back(g.subStep);
        g.stepPlaceCard();
    }
    // Seven calls in all: the one made at subStep 6 is the one that sets step to nextStep.
    EXPECT_EQ(path, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cell(1, 1).cardId, kStone);
    EXPECT_EQ(g.sides[1].mana, 4);
}

TEST_F(BoardSteps, AMoveSwapsTheCellsAndSetsTheStatesAfterIt) {
    MiniGame08& g = game();
    // Into a blank: the card and the blank change places.
    UIItem_Mg08_Card& mover = put(0, 0, kPebble);
    begin(23, 0, 1);
    (void)runStep(&MiniGame08::stepMove);
    // Addresses are compared because the card objects themselves change cells; references taken
    // before the move stay valid and follow the card.
    EXPECT_EQ(&cell(0, 1), &mover);
    EXPECT_TRUE(cell(0, 0).isBlank());
    EXPECT_EQ(mover.actState, Mg08ActState::Moved);
    // The two cell numbers are exchanged along with the cards, so actorCell still names the card
    // that moved: 0 and 1 become 1 and 0.
    EXPECT_EQ(g.actorCell, 1);
    EXPECT_EQ(g.targetCell, 0);
    EXPECT_EQ(mover.status->getPositionValue().target.getX(), g.cellPos[1][0]) << "laid out on its new cell";

    // A back cell without long reach or a usable skill: MovedSpent; the
    // spent card swapped to the front is Moved again.
    UIItem_Mg08_Card& spent = put(0, 5, kStone);
    spent.actState = Mg08ActState::MovedSpent;
    // The mover stands on cell 1 since the first move, so this one exchanges it with the spent
    // card on cell 5.
    begin(23, 1, 5);
    (void)runStep(&MiniGame08::stepMove);
    EXPECT_EQ(mover.actState, Mg08ActState::MovedSpent);
    EXPECT_EQ(&cell(0, 1), &spent);
    EXPECT_EQ(spent.actState, Mg08ActState::Moved);
    // With long reach it may still attack from there.
    UIItem_Mg08_Card& lancer = put(0, 2, kLancer);
    begin(23, 2, 6);
    (void)runStep(&MiniGame08::stepMove);
    EXPECT_EQ(lancer.actState, Mg08ActState::Moved);
    // A skill it can pay for keeps it Moved; one it cannot afford does not.
    UIItem_Mg08_Card& caster = put(0, 0, kLeader);
    g.sides[0].mana = 1;
    begin(23, 0, 4);
    (void)runStep(&MiniGame08::stepMove);
    EXPECT_EQ(caster.actState, Mg08ActState::MovedSpent) << "its skill costs 2";
}

TEST_F(BoardSteps, MovingOntoTheTokenGrowsTheCardAndLeavesABlank) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& mover = put(0, 1, kBolt);
    // Cleared beforehand, so that the 1 expected below can only come from the move.
    mover.skillReady = 0;
    UIItem_Mg08_Card& token = put(0, 2, kToken);
    g.sides[0].maxMana = 5;
    g.sides[0].mana = 2;
    begin(24, 1, 2);
    const Strings record = runStep(&MiniGame08::stepMoveOntoToken);
    EXPECT_EQ(&cell(0, 2), &mover);
    EXPECT_EQ(mover.hp, 5);
    EXPECT_EQ(mover.attack, 2);
    EXPECT_EQ(mover.skillReady, 1) << "its skill ready again";
    EXPECT_EQ(mover.moving, 0);
    EXPECT_EQ(g.sides[0].maxMana, 6);
    // Moving costs nothing, and taking the token refills one pip: 2 + 1 = 3.
    EXPECT_EQ(g.sides[0].mana, 3);
    EXPECT_TRUE(token.isBlank()) << "the token's object is the blank on the old cell";
    EXPECT_EQ(&cell(0, 1), &token);
    EXPECT_EQ(g.actorCell, 2);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), "effect 14");
}

TEST_F(BoardSteps, Leader46LiftedToElevenByTheTokenWithdrawsItsAura) {
    MiniGame08& g = game();
    g.sides[0].leaderId = kLowLeader;
    g.playerLeaderLowShown = 1;
    // Ten hit points are one short of the limit, so the single point from the token is what ends
    // the aura.
    UIItem_Mg08_Card& leader = put(0, 5, kLowLeader, 10);
    UIItem_Mg08_Card& raised = put(0, 0, kPebble, 5, 3);
    // The 5 hit points and 3 attack given above already include the aura's 2 each; withdrawing it
    // must leave 3 and 1.
    raised.bonuses.leaderAuraHp = raised.bonuses.leaderAuraAttack = 2;
    put(0, 6, kToken);
    begin(24, 5, 6);
    (void)runStep(&MiniGame08::stepMoveOntoToken);
    EXPECT_EQ(leader.hp, 11);
    EXPECT_EQ(g.playerLeaderLowShown, 0);
    EXPECT_EQ(raised.hp, 3);
    EXPECT_EQ(raised.attack, 1);
    EXPECT_EQ(raised.bonuses.leaderAuraHp, 0);
}

TEST_F(BoardSteps, TheDeadLeaveBothBoardsThePlayersFirst) {
    MiniGame08& g = game();
    // The list card and the card on the cell are separate objects. The list entry's location must
    // change too when the cell is emptied.
    UIItem_Mg08_Card& mine = addListCard(0, kPebble, Mg08Location::OnBoard);
    UIItem_Mg08_Card& theirs = addListCard(1, kStone, Mg08Location::OnBoard);
    put(0, 2, kPebble, 0);
    put(1, 2, kStone, 0);
    put(1, 0, kPebble, 1);
    // Also at 0 hit points, to show that hit points alone do not decide who is removed.
    put(0, 3, 25, 0);
    // Effects gathered during the set-up are dropped after this, so the count below covers the
    // removal alone.
    begin(40, 0, 0);
    (void)takeEffects();
    g.stepRemoveDead();
    EXPECT_EQ(g.step, 13);
    EXPECT_FLOAT_EQ(g.waitTime, 0.7f);
    const std::vector<Effect> effects = takeEffects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].index, 6);
    EXPECT_FLOAT_EQ(effects[0].y, g.cellPos[2][1]) << "the player's cell first";
    // cellPos holds the player's cells first and the opponent's after them, so the opponent's cell
    // n is found at kCellCount + n.
    EXPECT_FLOAT_EQ(effects[1].y, g.cellPos[MiniGame08::kCellCount + 2][1]);
    EXPECT_TRUE(cell(0, 2).isBlank());
    EXPECT_TRUE(cell(1, 2).isBlank());
    EXPECT_EQ(cell(1, 0).cardId, kPebble) << "alive";
    EXPECT_EQ(cell(0, 3).cardId, 25) << "a spell is not removed";
    EXPECT_EQ(mine.location, Mg08Location::Discarded);
    EXPECT_EQ(theirs.location, Mg08Location::Discarded);
}

TEST_F(BoardSteps, TheTokenLandsOnABlankCellOfTheNamedBoardDrawnByOneRoll) {
    MiniGame08& g = game();
    // The opponent's board: cells 0, 3 and 5 blank among a unit and a token.
    put(1, 1, kPebble);
    put(1, 2, kToken);
    put(1, 4, kStone);
    put(1, 6, kLeader);
    std::set<std::int32_t> reached;
    for (std::uint32_t counter = 0; counter < 24; ++counter) {
        SCOPED_TRACE(counter);
        // The round before left a token on one of these cells; without the reset the blanks would
        // run out and the modulus would change.
        for (std::int32_t n : {0, 3, 5}) {
            put(1, n, kBlank);
        }
        setRandomCounter(counter);
        const std::uint32_t roll = randomUint();
        // The roll is read ahead and the counter set back, so spawnToken draws the very same
        // number.
        setRandomCounter(counter);
        // Values the call does not leave behind, so each round proves anew that the prompt and
        // both times are set.
        g.promptKind = -1;
        g.promptTime = g.waitTime = 0.0f;
        g.spawnToken(1);
        EXPECT_EQ(getRandomCounter(), counter + 1) << "one draw";
        // A roll of 7, for example, gives 7 % 3 = 1 and so the second blank, cell 3.
        const std::int32_t expected = std::vector<std::int32_t>{0, 3, 5}[roll % 3];
        EXPECT_TRUE(cell(1, expected).isToken()) << "the blanks in cell order, the roll modulo their number";
        for (std::int32_t n : {0, 3, 5}) {
            if (n != expected) {
                EXPECT_TRUE(cell(1, n).isBlank()) << n;
            }
        }
        EXPECT_EQ(cell(1, 1).cardId, kPebble);
        EXPECT_EQ(cell(1, 4).cardId, kStone);
        EXPECT_EQ(cell(1, 6).cardId, kLeader);
        for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
            EXPECT_TRUE(cell(0, n).isBlank()) << "the player's board untouched";
        }
        EXPECT_EQ(g.promptKind, 16);
        EXPECT_FLOAT_EQ(g.promptTime, 5.0f);
        EXPECT_FLOAT_EQ(g.waitTime, 2.0f);
        const std::vector<Effect> effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].index, 2);
        EXPECT_FLOAT_EQ(effects[0].x, g.cellPos[MiniGame08::kCellCount + expected][0]) << "at the face";
        EXPECT_FLOAT_EQ(effects[0].y, g.cellPos[MiniGame08::kCellCount + expected][1]);
        reached.insert(expected);
    }
    EXPECT_EQ(reached.size(), 3u) << "every blank cell can be drawn";
}

TEST_F(BoardSteps, ABoardWithoutABlankCellGetsNoToken) {
    MiniGame08& g = game();
    for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
        // One cell holds a token, which counts as occupied just like a unit.
        put(0, n, n == 2 ? kToken : kPebble);
    }
    setRandomCounter(7);
    g.promptKind = -1;
    g.waitTime = 0.0f;
    g.spawnToken(0);
    // The blanks must be counted before rolling: a draw here would shift the later random numbers,
    // and a modulo by zero blanks is undefined.
    EXPECT_EQ(getRandomCounter(), 7u) << "no draw";
    EXPECT_EQ(g.promptKind, -1);
    EXPECT_FLOAT_EQ(g.waitTime, 0.0f);
    EXPECT_TRUE(takeEffects().empty());
    for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
        EXPECT_EQ(cell(0, n).cardId, n == 2 ? kToken : kPebble) << n;
    }
}

}  // namespace
