// The blackjack table on a real field: bought with exactly the medals
// asked, a ladder climbed to its fifth win paid unasked (the fourth asked
// with its own text), a push dealt again at the same step, a quit that
// forfeits the payout with the lamps still lit, a first-deal blackjack
// that skips the decision while the dealer still plays, too few medals,
// the medal cap, and a table the field gave no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/minigame09.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/minigames/minigame_rows.h"
#include "tests/game/minigames/casino/casino_rules_support.h"
#include "tests/game/minigames/casino/casino_table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using namespace CasinoTest;

// A price is kept as a negative number and a payout as a positive one, so buying a game takes
// abs(-10) = 10 medals.
constexpr std::int16_t kStake = -10;
// The index is the win level: entry 0 is the stake and entry n the payout after n wins, so three
// wins stand at 80.
constexpr std::int16_t kLadderPay[6] = {kStake, 20, 40, 80, 160, 500};

// The row is tied to the character id kDealer, so a table opened with another dealer finds none of
// these lines.
TblTool::Row mg09Line(N situation, const S& text) {
    return TableTest::row("MG09CharMsg", {{"chrId", N{kDealer}}, {"situation", situation}, {"text", text}});
}

// Plays the table by frames and pad presses, and reaches into the rules only to stack the deck and
// set the trick mode. The helpers that hold an ASSERT return void, as gtest requires; a failed
// ASSERT there leaves the helper but not the test that called it.
class Mg09Table : public TableOnField<MiniGame09> {
protected:
    void writeFiles() override {
        std::vector<TblTool::Row> rows;
        for (N situation : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 27}) {
            rows.push_back(mg09Line(situation, "line " + std::to_string(situation)));
        }
        // The columns are filled from kLadderPay, so checks that index that array follow a change
        // to it. Tests that spell out 20 or 500 have to be changed by hand.
        rows.push_back(TableTest::row(
            "MG09Medal", {{"medal0", N{kLadderPay[0]}}, {"medal1", N{kLadderPay[1]}}, {"medal2", N{kLadderPay[2]}},
                          {"medal3", N{kLadderPay[3]}}, {"medal4", N{kLadderPay[4]}}, {"medal5", N{kLadderPay[5]}}}));
        // Every win level plays the dealer to bust.
        for (int level = 0; level < 5; ++level) {
            // Five rows serve levels 0 to 4, the levels from which a round is dealt; the fifth win
            // ends the game.
            rows.push_back(TableTest::row("MG09Prob", {{"weight0", N{1}}}));
        }
        rows.push_back(TableTest::row("MG09Text", {{"id", N{1}}, {"text", S{"Hit or stand?"}}}));
        writeCasinoFile(rows);
        // The texts for 1272 and 1273 must stay different: the ladder test tells which question
        // was asked only by comparing the strings.
        writeAppTexts({{1268, "Play"}, {1269, "Rules"}, {1270, "Leave"}, {1271, "Quit the game?"}, {1272, "Play on?"},
                       {1273, "One more for the top?"}, {1274, "Quit"}});
        writeScript("scripts/minigame/dat/mg09.dat",
                    ".script mg09\n.function \"Mg09_Dealer_Help\" @help\nhelp:\n  set_work 200 [ work:200 1 + ]\n"
                    "  wait 2\n  return\n");
    }
    MiniGame09& open(std::uint32_t medals) { return TableOnField::open(medals, kDealer); }
    // The next round dealt from the cards in order (player, player, dealer,
    // dealer, then the hits), the dealer's rigging off after its first card.
    void stackRound(std::initializer_list<std::int16_t> top) {
        // The order is written once the round has come to Deal, before its cards are taken.
        // deckPos then goes back to 0, so that drawing starts at the front of the new order.
        ASSERT_TRUE(inState(MiniGame09::Deal));
        const std::vector<std::int16_t> order = stackedOrder(top);
        for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
            // Each entry is written whole. The 0 clears the dealt mark a card may keep from an
            // earlier round, which would otherwise carry over into the new order.
            m_game->rules.deck[n] = BlackjackDeckEntry{order[n], 0};
        }
        m_game->rules.deckPos = 0;
        // The trick mode is overwritten only when the deal has come to step 4, so the steps before
        // it run with whatever mode the game set itself.
        ASSERT_TRUE(playUntil([&] { return m_game->state == MiniGame09::Deal && m_game->stateStep == 4; }));
        m_game->rules.trickMode = 99;
    }
    // The decision reads the pad on the next frame.
    bool awaitsDecision() { return awaits(MiniGame09::Decide, 2); }
    // Stands (or hits) in the decision.
    void decide(bool stand) {
        ASSERT_TRUE(awaitsDecision());
        // A choice of 1 means stand. One press of Down moves the cursor to the other option, so it
        // is pressed only when the cursor is on the wrong one: with choice 0 and stand true, false
        // != true and the cursor moves.
        if ((m_game->choice == 1) != stand) {
            press(kDownPad);
        }
        press(kConfirmPad);
    }
    // A round the player wins standing on 20 against a dealer who busts.
    void winRound() {
        // King and Queen give the player 20. The dealer's 10 + 6 = 16 draws the second King and
        // ends on 26. The second argument varies so that no card is asked for twice.
        stackRound({card(kKing), card(kQueen), card(10, 1), card(6, 1), card(kKing, 2)});
        decide(true);
        ASSERT_TRUE(inState(MiniGame09::AfterResult));
        EXPECT_EQ(m_game->rules.result, BlackjackRules::kDealerBust);
    }
    void buy() {
        // Entry 0 is "Play". The stake has left the medals by the time Deal is reached, so a
        // caller can check the balance right after this helper.
        choose(0);
        ASSERT_TRUE(inState(MiniGame09::Deal));
    }
};

TEST_F(Mg09Table, SetUpBorrowsTheDealerAndEndGivesItBack) {
    // A value other than 0 is planted first, or the check after the set-up would pass even if
    // nothing had been cleared.
    m_field->minigameValue = 7;
    MiniGame09& game = open(30);
    EXPECT_EQ(m_field->minigameValue, 0) << "the set-up clears the field's mini-game value";
    EXPECT_EQ(m_app.minigameActive, 1);
    ASSERT_NE(m_dealer, nullptr);
    EXPECT_EQ(game.dealer, m_dealer);
    EXPECT_EQ(game.dealerWasShown, 1);
    EXPECT_TRUE(m_dealer->hasFlags(0x80));
    EXPECT_TRUE(m_dealer->hasFlags(0x80000));
    EXPECT_NE(m_app.getStateFlags() & CasinoTable::kScreenFlag, 0u);
    EXPECT_EQ(game.medalCounter.current, 30);
    ASSERT_NE(game.portrait, nullptr);
    EXPECT_EQ(game.portrait->character, m_dealer);
    EXPECT_EQ(game.portrait->angleB, 9.0f);
    ASSERT_NE(game.table, nullptr);
    EXPECT_EQ(game.table->medals[5], 500);
    // The card widgets of both hands exist from the set-up on, before any round is dealt, and each
    // points back at the game as its owner.
    for (const auto& hand : game.pool) {
        for (const UIItem_Mg09Card* card : hand) {
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->owner, &game);
        }
    }
    // end() drops the table's parts while the game object itself lives on, which is why its
    // pointers can still be read as null below. The object goes only with reset().
    EXPECT_EQ(game.end(), 0);
    EXPECT_EQ(m_app.getStateFlags() & CasinoTable::kScreenFlag, 0u);
    EXPECT_EQ(m_app.minigameActive, 0);
    EXPECT_FALSE(m_dealer->hasFlags(0x80000)) << "the dealer's flag word restored";
    EXPECT_EQ(game.root, nullptr);
    EXPECT_EQ(game.pool[1][6], nullptr);
    EXPECT_EQ(game.table, nullptr);
    m_game.reset();
}

TEST_F(Mg09Table, AStakeOfExactlyTheMedalsLeavesNoneAndALossReturnsToTheMenu) {
    MiniGame09& game = open(10);
    buy();
    EXPECT_EQ(items()->getMedals(), 0u) << "exactly abs(stake) buys a game";
    EXPECT_TRUE(saidLine(23)) << "the dealer asks for the stake";
    // The player hits on 20 and busts on a King.
    stackRound({card(kKing), card(kQueen), card(10, 1), card(6, 1), card(kKing, 2)});
    EXPECT_EQ(game.roundNumber, 1);
    decide(false);
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Result; }));
    EXPECT_EQ(game.rules.result, BlackjackRules::kPlayerBust);
    ASSERT_TRUE(inState(MiniGame09::Menu));
    EXPECT_TRUE(saidLine(12)) << "the line of the result (7 + 5)";
    ASSERT_TRUE(playUntil([&] { return menuReady(); }));
    EXPECT_TRUE(saidLine(18));
    EXPECT_EQ(game.roundNumber, 0);
    EXPECT_EQ(game.winLevel, 0u);
    EXPECT_EQ(game.rules.loseStreak, 1);
    EXPECT_EQ(game.rules.playerBias, -2) << "help after a loss";
    // Too few medals now: line 27 and the menu again, nothing paid.
    m_lines.clear();
    choose(0);
    ASSERT_TRUE(playUntil([&] { return saidLine(27); }));
    ASSERT_TRUE(playUntil([&] { return menuReady(); }));
    EXPECT_EQ(game.state, MiniGame09::Menu);
    EXPECT_EQ(items()->getMedals(), 0u);
    // Leaving from the menu closes the table.
    choose(2);
    EXPECT_TRUE(playUntil([&] { return m_ended; }, 200)) << "the step returns 0";
    EXPECT_EQ(game.state, MiniGame09::Leave);
}

TEST_F(Mg09Table, FiveWinsClimbTheLadderAndTheFifthIsPaidUnasked) {
    MiniGame09& game = open(10);
    buy();
    std::vector<std::string> asked;
    for (std::uint32_t win = 1; win <= 5; ++win) {
        winRound();
        EXPECT_EQ(game.winLevel, win);
        // The target is the value the counter is heading for, so it can be checked without waiting
        // for the count to arrive: 20, 40, 80, 160, then 500.
        EXPECT_EQ(game.payoutCounter.target, kLadderPay[win]);
        // Only the first four wins lead to a question. After the fifth there is none to answer, so
        // answer() must not be called.
        if (win < 5) {
            asked.push_back(answer(true));
        }
    }
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], "Play on?");
    EXPECT_EQ(asked[2], "Play on?");
    EXPECT_EQ(asked[3], "One more for the top?") << "after four wins";
    EXPECT_EQ(game.nextCounter.target, -1) << "the ladder is complete";
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Menu && game.stateStep == 2; }));
    // The stake emptied the purse, so the balance is the payout alone: 10 - 10 + 500.
    EXPECT_EQ(items()->getMedals(), 500u) << "medals[5], without a question";
    EXPECT_TRUE(saidLine(17));
    EXPECT_EQ(game.medalCounter.current, 500);
    EXPECT_EQ(game.nextCounter.current, 20) << "the next game starts at the first step";
    EXPECT_EQ(game.roundNumber, 0);
}

TEST_F(Mg09Table, APushDealsAgainAtTheSameStepWithoutAStake) {
    MiniGame09& game = open(25);
    buy();
    winRound();
    (void)answer(true);
    // Here 25 - 10 = 15 medals are left, and the first win's 20 are not paid out because the
    // player went on. The same figure after the push shows neither a payout nor a second stake.
    const std::uint32_t medals = items()->getMedals();
    // Both stand on 20.
    stackRound({card(kKing), card(kQueen), card(kKing, 1), card(kQueen, 1)});
    decide(true);
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Result; }));
    EXPECT_EQ(game.rules.result, BlackjackRules::kPush);
    // A step above 0 shows that the new deal has begun and not just been entered. The win was
    // round 1 and the push round 2, so this is round 3.
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Deal && game.stateStep > 0; }));
    EXPECT_EQ(game.winLevel, 1u);
    EXPECT_EQ(game.historyCount, 1u) << "the lamp stays";
    EXPECT_EQ(items()->getMedals(), medals) << "no new stake";
    EXPECT_EQ(game.roundNumber, 3) << "a new round of the same game";
}

TEST_F(Mg09Table, AQuitForfeitsThePayoutWithTheLampsStillLit) {
    MiniGame09& game = open(10);
    buy();
    winRound();
    (void)answer(true);
    // Four cards are enough, since the round is left at the decision and no hit is drawn.
    stackRound({card(kKing), card(kQueen), card(10, 1), card(6, 1)});
    ASSERT_TRUE(awaitsDecision());
    press(kCancelPad);
    ASSERT_TRUE(inState(MiniGame09::Pause));
    choose(1);
    EXPECT_EQ(answer(true), "Quit the game?");
    ASSERT_TRUE(inState(MiniGame09::Menu));
    EXPECT_EQ(game.winLevel, 0u);
    // Quitting sets the count back but leaves the entries of history in place, so a count of 0
    // does not mean that the lamps are dark.
    EXPECT_EQ(game.historyCount, 0u);
    EXPECT_EQ(game.history[0], 1) << "the lamp stays lit until the next game is bought";
    EXPECT_EQ(game.stakeToPay, 0);
    // Both counters take some frames to reach their new values, so current is read only after they
    // have stopped.
    ASSERT_TRUE(playUntil([&] { return !game.payoutCounter.isRunning() && !game.nextCounter.isRunning(); }));
    EXPECT_EQ(game.payoutCounter.current, 0) << "the payout forfeit";
    EXPECT_EQ(items()->getMedals(), 0u);
}

TEST_F(Mg09Table, AFirstDealBlackjackSkipsTheDecisionAndTheDealerStillPlays) {
    MiniGame09& game = open(10);
    buy();
    // Ace and King for the player; the dealer on 12 draws a King and busts.
    stackRound({card(kAce), card(kKing), card(10, 1), card(2, 1), card(kKing, 2)});
    // The wait ends on either outcome, so a decision that does appear stops it and is reported by
    // the next check.
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::DealerCheck || game.choiceShown != 0; }));
    EXPECT_EQ(game.choiceShown, 0) << "no decision on 21";
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Result; }));
    EXPECT_EQ(game.rules.dealerCards, 3) << "the dealer played its turn";
    // The dealer ends on 10 + 2 + 10 = 22, a bust as well, yet the result names the player's
    // blackjack, which takes precedence.
    EXPECT_EQ(game.rules.result, BlackjackRules::kPlayerBlackjack);
    ASSERT_TRUE(inState(MiniGame09::Continue));
    EXPECT_EQ(game.rules.playerBias, 3);
    EXPECT_EQ(game.winLevel, 1u);
}

TEST_F(Mg09Table, ACollectStopsAtTheMedalCap) {
    MiniGame09& game = open(9999990);
    buy();
    EXPECT_EQ(items()->getMedals(), 9999980u);
    winRound();
    EXPECT_EQ(answer(false), "Play on?");
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame09::Menu && game.stateStep == 2; }));
    EXPECT_TRUE(saidLine(24)) << "the collect line below the top of the ladder";
    EXPECT_EQ(items()->getMedals(), 9999999u) << "9,999,980 + 20 stops at the cap";
    EXPECT_EQ(game.medalCounter.current, 9999999);
    // The payout counter empties completely, although only 19 of the 20 medals fitted under the
    // cap; the last one is lost.
    EXPECT_EQ(game.payoutCounter.current, 0);
}

TEST_F(Mg09Table, ADealerWithoutLinesDoesNotHoldTheTable) {
    // The table is set up by hand because open() is bound to kDealer, the one id the message rows
    // are written for. Ten medals pay for exactly one game.
    items()->addMedal(10);
    m_dealer = m_field->addCharacter(kDealer + 1);
    m_game = std::make_unique<MiniGame09>();
    ASSERT_EQ(m_game->setup(kDealer + 1), 0);
    ASSERT_TRUE(playUntil([&] { return menuReady(); })) << "the greeting it lacks is not waited for";
    EXPECT_TRUE(m_lines.empty());
    EXPECT_TRUE(m_sink.contains(6, "Casino: dealer 10 has no line 4.\n"));
    buy();
    ASSERT_TRUE(playUntil([&] { return m_game->state == MiniGame09::Deal && m_game->stateStep == 2; }));
    EXPECT_EQ(m_game->rules.playerCards, 1) << "the deal goes on without its line";
}

TEST(Mg09Row, TheManagersRowMakesATableInItsCreationState) {
    installMiniGame09();
    const MinigameRow* row = findMinigameRow(MiniGame09::kGameId);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->create, nullptr);
    EXPECT_NE(row->stepScript, nullptr);
    EXPECT_NE(row->draw, nullptr);
    EXPECT_NE(row->render3D, nullptr);
    EXPECT_NE(row->release, nullptr);
    auto* game = static_cast<MiniGame09*>(row->create());
    ASSERT_NE(game, nullptr);
    // A new deck is in order and unshuffled: entry n holds card n, with no card marked as dealt.
    for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
        EXPECT_EQ(game->rules.deck[n].cardId, n);
        EXPECT_EQ(game->rules.deck[n].dealt, 0);
    }
    EXPECT_EQ(game->rules.trickMode, -1);
    EXPECT_EQ(game->state, 0);
    EXPECT_EQ(game->medalCounter.current, 0);
    EXPECT_EQ(game->nextCounter.current, 0);
    EXPECT_EQ(game->root, nullptr);
    row->destroy(game);
    // The row was installed in a table that outlives this test, so it is taken out again once the
    // game has gone back through the row's own destroy.
    setMinigameRow(MiniGame09::kGameId, nullptr);
}

class Mg09NoWindow : public Mg09Table {};

TEST_F(Mg09NoWindow, WithoutAPopupWindowTheTableBuildsNothingAndClosesAtOnce) {
    // Each popup window is marked open and left without a speaker, so the table finds none it
    // could take for its talk.
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        window.speaker = nullptr;
        window.m_flags |= Window::kOpen;
    }
    m_dealer = m_field->addCharacter(kDealer);
    // The flags are noted before the set-up and compared after end(): a table that was refused has
    // to leave the dealer as it found it.
    const std::uint32_t dealerFlags = m_dealer->getCharFlags();
    m_game = std::make_unique<MiniGame09>();
    EXPECT_EQ(m_game->setup(kDealer), CasinoTable::kNoTalkWindow);
    EXPECT_EQ(m_game->dealer, nullptr);
    EXPECT_EQ(m_game->portrait, nullptr);
    EXPECT_EQ(m_game->table, nullptr);
    EXPECT_EQ(m_game->step(kFrame), 0) << "the manager's step ends it";
    EXPECT_TRUE(m_sink.contains(1, "MiniGame09: the table was not set up; it closes.\n"));
    // end() has to cope with a set-up that failed, as it runs here with the dealer, the portrait
    // and the table all null.
    EXPECT_EQ(m_game->end(), 0);
    EXPECT_EQ(m_dealer->getCharFlags(), dealerFlags);
    m_game.reset();
    // The open marks are taken off again before the fixture tears the field down.
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        window.m_flags &= ~Window::kOpen;
    }
}

}  // namespace
