// The player's turn on the fixture board, the keys pressed as the player
// would and every wait skipped: each refusal with its prompt and sound, the
// cursor's rows and where it leaves a board, the attack cursor kept in the
// front row, an empty hand and a leader in the hand, placing a unit with
// the back row closed until the first placement, moving in place, and a
// whole attack from the command menu to the cursor's return.
#include <gtest/gtest.h>

#include <functional>

#include "game/app/kx3_app.h"
#include "game/ui/ui_list.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

constexpr std::uint32_t kCancelKey = 1;
constexpr std::uint32_t kDecideKey = 2;
constexpr std::uint32_t kUpKey = 12;
constexpr std::uint32_t kRightKey = 13;
constexpr std::uint32_t kDownKey = 14;
constexpr std::uint32_t kLeftKey = 15;
constexpr std::int32_t kRefused = 35004;
constexpr std::int16_t kSpellCard = 25;

class PlayerTurn : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        MiniGame08& g = game();
        put(0, 5, kLeader);
        put(1, 5, kLeader);
        g.phase = MiniGame08::Play;
        g.side = 0;
        g.isPlayerTurn = 1;
        g.playerMayAct = 1;
        g.step = 13;
        g.nextStep = 13;
        g.action = 0;
        g.sides[0].mana = 5;
        g.sides[0].maxMana = 5;
    }
    // One call of the match step with the key held for it.
    void press(std::uint32_t key) {
        m_app->setActionHoldFrames(key, 1);
        (void)game().stepMatch(0.0f);
        m_app->setActionHoldFrames(key, 0);
    }
    // Calls without keys, every wait skipped, until the match stands at the
    // step and action (bounded).
    void runTo(std::int32_t step, std::int32_t action, std::int32_t limit = 200) {
        MiniGame08& g = game();
        for (std::int32_t n = 0; n < limit && !(g.step == step && g.action == action); ++n) {
            (void)g.stepMatch(0.0f);
            g.waitTime = 0.0f;
            g.waitForWidgets = 0;
        }
        ASSERT_EQ(g.step, step);
        ASSERT_EQ(g.action, action);
    }
    void ready(UIItem_Mg08_Card& card) { card.actState = Mg08ActState::Ready; }
};

TEST_F(PlayerTurn, EveryRefusalSaysWhyAndChangesNothing) {
    MiniGame08& g = game();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::int32_t action;
        std::uint32_t key;
        std::int16_t prompt;
    };
    const Case cases[] = {
        {"a hand card above the mana", [&] { addListCard(0, kStriker, Mg08Location::InHand, 9); }, 0, kDecideKey, 25},
        {"no free cell for a unit",
         [&] {
             addListCard(0, kPebble, Mg08Location::InHand);
             for (std::int32_t n = 0; n < 7; ++n) {
                 if (n != 5) {
                     put(0, n, kStone);
                 }
             }
         },
         0, kDecideKey, 12},
        {"a frozen card", [&] { put(0, 0, kPebble).actState = Mg08ActState::Frozen; }, 1, kDecideKey, 27},
        {"a card just placed", [&] { put(0, 0, kPebble).actState = Mg08ActState::Entered; }, 1, kDecideKey, 28},
        {"a card that has acted", [&] { put(0, 0, kPebble).actState = Mg08ActState::Done; }, 1, kDecideKey, 26},
        {"an occupied cell to place on",
         [&] {
             put(0, 0, kStone);
             m_app->setFlag(28121);
         },
         10, kDecideKey, 13},
        {"an empty target", [&] { put(0, 0, kStriker); }, 50, kDecideKey, 6},
        {"a spell as target",
         [&] {
             put(0, 0, kStriker);
             put(1, 0, kSpellCard);
         },
         50, kDecideKey, 32},
        {"a guarded target",
         [&] {
             put(0, 0, kStriker);
             put(1, 0, kPebble).guarded = 1;
         },
         50, kDecideKey, 33},
        // Only a token in the opponent's front row: the first cursor may
        // stand on a back cell the attacker cannot reach.
        {"a back cell out of reach",
         [&] {
             put(0, 0, kStriker);
             put(1, 0, kToken);
             put(1, 4, kPebble);
             g.cellCursor = 4;
         },
         50, kDecideKey, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board and hand for each case.
        for (std::int32_t s = 0; s < 2; ++s) {
            for (std::int32_t n = 0; n < 7; ++n) {
                put(s, n, n == 5 ? static_cast<std::int16_t>(kLeader) : static_cast<std::int16_t>(kBlank));
            }
        }
        for (UIItem_Mg08_Card* card : g.playerCards) {
            card->location = Mg08Location::Used;
        }
        m_app->resetFlag(28121);
        g.cellCursor = 0;
        c.arrange();
        g.action = c.action;
        g.actorCell = 0;
        g.handCursor = 0;
        g.step = 13;
        g.promptKind = -1;
        m_sounds.clear();
        press(c.key);
        EXPECT_EQ(g.promptKind, c.prompt);
        EXPECT_FLOAT_EQ(g.promptTime, 5.0f);
        ASSERT_FALSE(m_sounds.empty());
        EXPECT_EQ(m_sounds.front(), kRefused);
        EXPECT_EQ(g.action, c.action) << "the state does not change";
        EXPECT_EQ(g.step, 13);
    }
}

TEST_F(PlayerTurn, TheCursorChangesRowsAndLeavesEachBoardAtItsEdges) {
    MiniGame08& g = game();
    // On the own board: down goes from the front row to the back row, up
    // from the back row to the front row.
    const struct {
        std::int16_t from;
        std::uint32_t key;
        std::int16_t to;
    } rows[] = {{0, kDownKey, 4}, {1, kDownKey, 5}, {2, kDownKey, 5}, {3, kDownKey, 6},
                {4, kUpKey, 0},   {5, kUpKey, 1},   {6, kUpKey, 3},   {0, kLeftKey, 6},
                {6, kRightKey, 0}, {3, kRightKey, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << " " << r.key);
        g.action = 1;
        g.cellCursor = r.from;
        press(r.key);
        EXPECT_EQ(g.action, 1);
        EXPECT_EQ(g.cellCursor, r.to);
        EXPECT_EQ(g.cursorInBackRow, r.to >= 4 ? 1 : 0);
    }
    // Past the edges: the own front row up to the opponent's board, the own
    // back row down to the hand; the opponent's back row up to the hand, its
    // front row down to the own board.
    const struct {
        std::int32_t action;
        std::int16_t from;
        std::uint32_t key;
        std::int32_t to;
    } edges[] = {{1, 2, kUpKey, 2}, {1, 5, kDownKey, 0}, {2, 5, kUpKey, 0}, {2, 1, kDownKey, 1}};
    for (const auto& e : edges) {
        SCOPED_TRACE(testing::Message() << e.action << " " << e.from << " " << e.key);
        g.action = e.action;
        g.cellCursor = e.from;
        press(e.key);
        EXPECT_EQ(g.action, e.to);
    }
    // From the hand: up to the own back row's first card, down to the
    // opponent's.
    addListCard(0, kPebble, Mg08Location::InHand);
    g.action = 0;
    press(kUpKey);
    EXPECT_EQ(g.action, 1);
    EXPECT_EQ(g.cellCursor, 5);
    g.action = 0;
    press(kDownKey);
    EXPECT_EQ(g.action, 2);
    EXPECT_EQ(g.cellCursor, 5);
}

TEST_F(PlayerTurn, WithoutReachTheAttackCursorStaysInTheFrontRow) {
    MiniGame08& g = game();
    put(0, 0, kStriker);
    put(1, 1, kPebble);
    g.actorCell = 0;
    g.action = 50;
    const struct {
        std::int16_t from;
        std::uint32_t key;
        std::int16_t to;
    } moves[] = {{0, kLeftKey, 3}, {3, kRightKey, 0}, {1, kUpKey, 1}, {2, kDownKey, 2}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << " " << m.key);
        g.cellCursor = m.from;
        press(m.key);
        EXPECT_EQ(g.cellCursor, m.to);
    }
    // With only blanks and spells in front, every cell is reachable.
    put(1, 1, kSpellCard);
    g.cellCursor = 1;
    press(kDownKey);
    EXPECT_EQ(g.cellCursor, 5) << "down on the opponent's board is towards its back row";
}

TEST_F(PlayerTurn, AnEmptyHandStartsOnTheBoardAndALeaderInTheHandIsNotPlayed) {
    MiniGame08& g = game();
    put(0, 2, kPebble);
    (void)g.stepMatch(0.0f);
    EXPECT_EQ(g.action, 1);
    EXPECT_EQ(g.cellCursor, 2) << "the first own cell with a card";
    g.action = 0;
    UIItem_Mg08_Card& leader = addListCard(0, kFullHealer, Mg08Location::InHand);
    m_sounds.clear();
    press(kDecideKey);
    EXPECT_EQ(g.action, 0);
    EXPECT_EQ(leader.location, Mg08Location::InHand);
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(PlayerTurn, AUnitGoesToTheFrontRowUntilTheFirstPlacementOpensTheBackRow) {
    MiniGame08& g = game();
    for (std::int32_t n = 0; n < 4; ++n) {
        put(0, n, kStone);
    }
    UIItem_Mg08_Card& unit = addListCard(0, kPebble, Mg08Location::InHand, 1);
    press(kDecideKey);
    ASSERT_EQ(g.action, 10);
    EXPECT_EQ(g.cellCursor, 4) << "the first blank cell";
    EXPECT_EQ(cell(0, 4).lit, 0) << "the back row greyed while it is closed";
    EXPECT_EQ(g.promptKind, 8);
    // Refused there, with the page that explains it.
    m_sounds.clear();
    press(kDecideKey);
    EXPECT_EQ(g.action, 10);
    EXPECT_EQ(m_sounds.front(), kRefused);
    // Cancel goes back to the hand; the front row freed takes the unit.
    press(kCancelKey);
    EXPECT_EQ(g.action, 0);
    EXPECT_EQ(cell(0, 4).lit, 1);
    put(0, 1, kBlank);
    press(kDecideKey);
    ASSERT_EQ(g.action, 10);
    EXPECT_EQ(g.cellCursor, 1);
    press(kDecideKey);
    EXPECT_EQ(g.step, 22);
    EXPECT_EQ(g.targetCell, 1);
    runTo(13, 1);
    EXPECT_EQ(cell(0, 1).cardId, kPebble);
    EXPECT_EQ(unit.location, Mg08Location::OnBoard);
    EXPECT_TRUE(m_app->checkFlag(28121)) << "the back row open from now on";
}

TEST_F(PlayerTurn, MovingOntoItsOwnCellSpendsTheMove) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& stone = put(0, 4, kStone);
    ready(stone);
    g.action = 1;
    g.cellCursor = 4;
    press(kDecideKey);
    ASSERT_EQ(g.action, 30);
    (void)g.stepMatch(0.0f);
    ASSERT_EQ(g.action, 31);
    ASSERT_EQ(g.menuWindow->menu.getCount(), 2) << "no skill entry";
    EXPECT_NE(g.menuWindow->menu.getEntry(0)->flags & ListMenuEntry::kDisabled, 0u)
        << "attack greyed in the back row without reach";
    press(kDownKey);
    press(kDecideKey);
    ASSERT_EQ(g.action, 20);
    EXPECT_EQ(g.promptKind, 3);
    g.cellCursor = 4;
    press(kDecideKey);
    EXPECT_EQ(g.step, 13);
    EXPECT_EQ(stone.actState, Mg08ActState::MovedSpent) << "in the back row, without reach or a skill";
    EXPECT_EQ(g.action, 21);
}

TEST_F(PlayerTurn, AnAttackFromTheMenuRunsToTheCursorsReturn) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& striker = put(0, 0, kStriker);
    ready(striker);
    UIItem_Mg08_Card& pebble = put(1, 2, kPebble);
    g.action = 1;
    g.cellCursor = 0;
    press(kDecideKey);
    (void)g.stepMatch(0.0f);
    ASSERT_EQ(g.action, 31);
    press(kDecideKey);
    ASSERT_EQ(g.action, 50);
    EXPECT_EQ(g.cellCursor, 2) << "the first opponent card";
    EXPECT_EQ(cell(0, 5).lit, 0) << "the own cards other than the actor greyed";
    press(kDecideKey);
    ASSERT_EQ(g.step, 31);
    EXPECT_EQ(g.targetCell, 2);
    runTo(13, 1);
    EXPECT_EQ(pebble.isBlank() || pebble.hp == 0, true) << "5 against hp 3";
    EXPECT_TRUE(cell(1, 2).isBlank()) << "the dead taken off";
    EXPECT_EQ(striker.actState, Mg08ActState::Done);
    EXPECT_EQ(g.cellCursor, 0) << "back on the actor";
    EXPECT_EQ(cell(0, 5).lit, 1);
}

}  // namespace
