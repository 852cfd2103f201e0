// The poker table on a real field: a round won holding three Kings and
// collected, holding all three cards deals no card, a doubled win from
// ladder step 5 reaches the top with two lamps and is paid unasked, the
// double greyed and skipped at step 6, a tie dealt again at the same step,
// the redeal bought once keeping the step and the double, and a table the
// field gave no window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/minigame10.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/casino/casino_rules_support.h"
#include "tests/game/minigames/casino/casino_table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using namespace CasinoTest;

// Entries 0, 8 and 9 are prices: 10 for a game, 5 for the double and 3 for the redeal. Entries 1
// to 7 are the payouts by ladder step, so step 7 with 1280 is the top.
constexpr std::int16_t kMedals[10] = {-10, 20, 40, 80, 160, 320, 640, 1280, -5, -3};
constexpr std::uint32_t kLeftPad = 15;

TblTool::Row mg10Line(N situation, const S& text) {
    return TableTest::row("MG10CharMsg", {{"chrId", N{kDealer}}, {"situation", situation}, {"text", text}});
}

// Plays the poker table through the pad. The cursor is held in two fields: optionCursor is -1
// while it stands on the cards, and cardCursor then tells which card, so a helper has to look at
// the right one.
class Mg10Table : public TableOnField<MiniGame10> {
protected:
    void writeFiles() override {
        std::vector<TblTool::Row> rows;
        for (N situation = 0; situation <= 22; ++situation) {
            rows.push_back(mg10Line(situation, "line " + std::to_string(situation)));
        }
        // The ten columns are built in the order of kMedals, so an index in an expectation is also
        // the number in the column's name.
        TblTool::NamedValues medals;
        for (N n = 0; n < 10; ++n) {
            medals.push_back({"medal" + std::to_string(n), N{kMedals[n]}});
        }
        rows.push_back(TableTest::row("MG10Medal", medals));
        // No help for the player and no rigging for the dealer.
        rows.push_back(TableTest::row("MG10TrickLv", {{"trickLevel", N{1}}}));
        writeCasinoFile(rows);
        writeAppTexts({{1273, "One more for the top?"}, {1276, "Play"}, {1277, "Rules"}, {1278, "Tutorial"},
                       {1279, "Leave"}, {1280, "Quit the game?"}, {1281, "Play on?"}, {1282, "Deal again?"},
                       {1283, "Quit"}});
    }
    MiniGame10& open(std::uint32_t medals) { return TableOnField::open(medals, kDealer); }
    // The next round's deck: the dealer's three, the player's three, the
    // shared three, then the replacements.
    void stackRound(std::initializer_list<std::int16_t> top) {
        // At step2 0 no card of the round is out yet, so the whole deck can be replaced. An entry
        // here is a bare card id with no dealt mark, so setting deckPos back is all that is needed
        // besides.
        ASSERT_TRUE(playUntil([&] { return m_game->state == MiniGame10::Deal && m_game->step2 == 0; }));
        const std::vector<std::int16_t> order = stackedOrder(top);
        for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
            m_game->rules.deck[n] = order[n];
        }
        m_game->rules.deckPos = 0;
    }
    void buy() {
        choose(0);
        // The helper stops in Cash, ahead of Deal. Tests that need the deal wait for it
        // themselves, and stackRound does so too.
        ASSERT_TRUE(inState(MiniGame10::Cash));
    }
    bool awaitsExchange() { return awaits(MiniGame10::Exchange, 1); }
    // The cursor moved to the option (from the cards, rightwards).
    void toOption(std::int16_t option) {
        // The presses are limited to 12 because the cursor steps over an option that is locked or
        // used up, and such an option might never be reached. The check after the loop then fails
        // instead of the test hanging.
        for (std::int32_t n = 0; n < 12 && m_game->optionCursor != option; ++n) {
            ASSERT_TRUE(awaitsExchange());
            press(kRightPad);
        }
        ASSERT_EQ(m_game->optionCursor, option);
    }
    void confirm() {
        ASSERT_TRUE(awaitsExchange());
        press(kConfirmPad);
    }
    // Holds all three and exchanges nothing.
    void standPat() {
        // The first confirm holds the cards and the second ends the player's turn. With all three
        // held there is nothing to replace, so no card is drawn.
        toOption(MiniGame10::kHoldAll);
        confirm();
        toOption(MiniGame10::kExchangeOption);
        confirm();
    }
    // The final five: the own three and the first two shared cards.
    void chooseFive() {
        // Slots 0 to 2 are the player's own cards and 3 to 5 the shared ones. Each pick waits for
        // the state to be ready again before the pad is pressed.
        for (std::int16_t slot : {0, 1, 2, 3, 4}) {
            ASSERT_TRUE(awaits(MiniGame10::ChooseFive, 1));
            while (m_game->cardCursor != slot) {
                press(kRightPad);
            }
            press(kConfirmPad);
        }
    }
    // A round won with three Kings against a dealer who exchanges its
    // three and ends on high card.
    void winRound() {
        // The dealer swaps 3, 7 and Jack for 4, 6 and 8. With the shared 2, 5 and 9 that makes no
        // pair and no five in sequence, so three Kings win.
        stackRound({card(3, 1), card(7, 2), card(kJack, 3), card(kKing, 0), card(kKing, 1), card(kKing, 2),
                    card(2, 3), card(5, 0), card(9, 1), card(4, 2), card(6, 3), card(8, 0)});
        standPat();
        chooseFive();
        // The rank and the outcome are read at step 2 of the showdown, by which time both are set.
        ASSERT_TRUE(playUntil([&] { return m_game->state == MiniGame10::Showdown && m_game->stateStep == 2; }));
        EXPECT_EQ(m_game->rules.playerRank, PokerRules::kThreeOfAKind);
        EXPECT_EQ(m_game->rules.outcome, PokerRules::kPlayerWins);
    }
    float optionOffset(std::int16_t option) {
        // The sprite keeps its offset as a fraction of the texture's width. Multiplying by the
        // width gives the texel column, rounded because the float product can miss the whole
        // number slightly.
        const CustomSprite* sprite = m_game->options[option]->sprite;
        return std::round(sprite->m_uvOffset[0] * UIDraw::textureWidth(sprite->m_texture));
    }
};

TEST_F(Mg10Table, AWinWithThreeKingsHoldingAllThreeIsCollected) {
    MiniGame10& game = open(10);
    buy();
    ASSERT_TRUE(inState(MiniGame10::Deal));
    EXPECT_EQ(items()->getMedals(), 0u);
    EXPECT_TRUE(saidLine(17)) << "the stake's line";
    EXPECT_EQ(game.rules.trickLevel, 1) << "the table's level for the new game";
    // These are the cards of winRound(), stacked here directly so that the test can stop and look
    // between the deal, the exchange and the choice of five.
    stackRound({card(3, 1), card(7, 2), card(kJack, 3), card(kKing, 0), card(kKing, 1), card(kKing, 2), card(2, 3),
                card(5, 0), card(9, 1), card(4, 2), card(6, 3), card(8, 0)});
    ASSERT_TRUE(awaitsExchange());
    EXPECT_EQ(game.rules.rows[PokerRules::kPlayer].cards[0], card(kKing, 0));
    EXPECT_EQ(game.rules.rows[PokerRules::kShared].count, 3);
    EXPECT_EQ(game.pool[PokerRules::kPlayer][2]->faceDown, 0) << "the player's cards turned up";
    EXPECT_EQ(game.pool[PokerRules::kDealer][0]->faceDown, 1);
    // Holding all three deals no card and goes to the dealer's turn.
    standPat();
    ASSERT_TRUE(inState(MiniGame10::DealerExchange));
    // The deal took 3 + 3 + 3 = 9 cards, and the position has not moved since. The dealer's
    // exchange of three then brings it to 12.
    EXPECT_EQ(game.rules.deckPos, 9) << "no card for the player";
    ASSERT_TRUE(inState(MiniGame10::ChooseFive));
    EXPECT_EQ(game.rules.deckPos, 12) << "the dealer exchanged its high cards";
    EXPECT_EQ(game.rules.rows[PokerRules::kDealer].cards[0], card(4, 2));
    // For the final choice the three shared cards lie in the player's row behind the own three.
    EXPECT_EQ(game.rules.rows[PokerRules::kPlayer].count, 6);
    chooseFive();
    ASSERT_TRUE(inState(MiniGame10::Continue));
    EXPECT_EQ(game.rules.outcome, PokerRules::kPlayerWins);
    EXPECT_TRUE(saidLine(10)) << "a win below a flush's lines";
    EXPECT_EQ(game.winLevel, 1u);
    EXPECT_EQ(game.history[0], 1);
    EXPECT_EQ(game.rules.trickLevel, 2) << "a win raises the level";
    EXPECT_EQ(answer(false), "Play on?");
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame10::Menu && game.stateStep == 2; }));
    EXPECT_TRUE(saidLine(18));
    EXPECT_EQ(items()->getMedals(), 20u);
    EXPECT_EQ(game.roundNumber, 0);
}

TEST_F(Mg10Table, ADoubledWinFromStepFiveReachesTheTopAndIsPaid) {
    MiniGame10& game = open(30);
    buy();
    stackRound({card(3, 1), card(7, 2), card(kJack, 3), card(kKing, 0), card(kKing, 1), card(kKing, 2), card(2, 3),
                card(5, 0), card(9, 1), card(4, 2), card(6, 3), card(8, 0)});
    ASSERT_TRUE(awaitsExchange());
    // Five wins behind this round.
    game.winLevel = 5;
    // The level, the count and five lamps are planted together, as five real wins would leave
    // them, so that the doubled win climbs from 5 to 7.
    game.historyCount = 5;
    for (std::int32_t n = 0; n < 5; ++n) {
        game.history[n] = 1;
    }
    toOption(MiniGame10::kDouble);
    confirm();
    // Buying the double does not end the player's turn: the table comes back to the exchange,
    // where cards can still be held or swapped.
    ASSERT_TRUE(awaitsExchange());
    EXPECT_EQ(game.doubleOn, 1);
    EXPECT_TRUE(saidLine(1));
    EXPECT_EQ(items()->getMedals(), 15u) << "the double's 5 paid";
    // From step 5 a plain win would lead to step 6 and 640; the double makes it 5 + 2 = 7 and
    // 1280.
    EXPECT_EQ(game.nextCounter.target, kMedals[7]) << "the double pays two steps on";
    toOption(MiniGame10::kHoldAll);
    confirm();
    toOption(MiniGame10::kExchangeOption);
    confirm();
    chooseFive();
    // answer() is never called here, so reaching the menu at all shows that no question held the
    // table up.
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame10::Menu && game.stateStep == 2; }));
    EXPECT_EQ(game.winLevel, 0u) << "collected and back in the menu";
    EXPECT_EQ(game.historyCount, 0u);
    EXPECT_TRUE(saidLine(14)) << "the top of the ladder's collect line, without a question";
    EXPECT_EQ(items()->getMedals(), 15u + 1280u);
}

TEST_F(Mg10Table, AtStepSixTheDoubleIsGreyAndTheCursorSkipsIt) {
    MiniGame10& game = open(10);
    buy();
    // Five wins behind the first round; its win is the sixth, and playing
    // on the new round locks the double.
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame10::Deal && game.step2 == 0; }));
    // The level is planted before the deal and the round is then won without the double, so it
    // rises by one, to 6.
    game.winLevel = 5;
    game.historyCount = 5;
    winRound();
    ASSERT_TRUE(inState(MiniGame10::Continue));
    EXPECT_EQ(game.winLevel, 6u);
    EXPECT_EQ(answer(true), "One more for the top?");
    ASSERT_TRUE(awaitsExchange());
    // A doubled win counts two steps, and 6 + 2 = 8 would pass the top step 7. The lock shows in
    // the round dealt after the sixth win.
    EXPECT_EQ(game.doubleLocked, 1);
    EXPECT_EQ(optionOffset(MiniGame10::kDouble), 780.0f) << "the grey image";
    toOption(MiniGame10::kHoldAll);
    // From left to right the options lie hold-all, double, redeal, so one press to the right has
    // to pass over the locked double.
    press(kRightPad);
    EXPECT_EQ(game.optionCursor, MiniGame10::kRedeal) << "the double is skipped";
    press(kLeftPad);
    EXPECT_EQ(game.optionCursor, MiniGame10::kHoldAll) << "both ways";
}

TEST_F(Mg10Table, ATieDealsAgainAtTheSameStepWithoutAStake) {
    MiniGame10& game = open(10);
    buy();
    // Both end on high card: the player's own Jack-high against the
    // dealer's exchanged three.
    stackRound({card(4, 1), card(6, 2), card(kQueen, 3), card(3, 0), card(7, 1), card(kJack, 2), card(2, 3),
                card(5, 0), card(9, 1), card(8, 2), card(10, 3), card(kKing, 0)});
    standPat();
    chooseFive();
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame10::Showdown && game.stateStep == 2; }));
    // The dealer holds a King and the player's best card is a Jack, yet the round is a tie: two
    // hands that are both only a high card are not compared card by card.
    EXPECT_EQ(game.rules.outcome, PokerRules::kTie);
    ASSERT_TRUE(playUntil([&] { return game.state == MiniGame10::Deal; }));
    EXPECT_TRUE(saidLine(12)) << "a tie of two high cards";
    EXPECT_EQ(game.winLevel, 0u);
    EXPECT_EQ(game.roundNumber, 2) << "the next round of the same game";
    EXPECT_EQ(items()->getMedals(), 0u) << "no new stake";
    EXPECT_EQ(game.prevState, MiniGame10::Showdown);
    ASSERT_TRUE(awaitsExchange());
    // The row held six cards when the five were chosen; the new deal starts it again with three.
    EXPECT_EQ(game.rules.rows[PokerRules::kPlayer].count, 3) << "dealt again";
}

TEST_F(Mg10Table, TheRedealKeepsTheStepAndTheDoubleAndIsSoldOnce) {
    MiniGame10& game = open(30);
    buy();
    // Fifteen cards are fixed: nine for the first deal, then three for the dealer and three for
    // the player in the redeal. The new shared cards come from the rest of the order, and no check
    // depends on them.
    stackRound({card(3, 1), card(7, 2), card(kJack, 3), card(kKing, 0), card(kKing, 1), card(kKing, 2), card(2, 3),
                card(5, 0), card(9, 1), card(4, 2), card(6, 3), card(8, 0), card(10, 1), card(kQueen, 2),
                card(kAce, 3)});
    ASSERT_TRUE(awaitsExchange());
    toOption(MiniGame10::kDouble);
    confirm();
    ASSERT_TRUE(awaitsExchange());
    ASSERT_EQ(game.doubleOn, 1);
    toOption(MiniGame10::kRedeal);
    confirm();
    EXPECT_EQ(answer(true), "Deal again?");
    ASSERT_TRUE(inState(MiniGame10::Redeal));
    ASSERT_TRUE(awaitsExchange());
    EXPECT_EQ(game.redealUsed, 1);
    EXPECT_EQ(game.doubleOn, 1) << "the double bought stays";
    EXPECT_EQ(game.winLevel, 0u);
    EXPECT_EQ(items()->getMedals(), 30u - 10u - 5u - 3u);
    EXPECT_EQ(game.rules.rows[PokerRules::kDealer].cards[0], card(4, 2)) << "the deck went on from card 9";
    EXPECT_EQ(game.rules.rows[PokerRules::kPlayer].cards[0], card(10, 1));
    // The redeal takes nine more cards, 9 + 9 = 18, and does not put the first nine back.
    EXPECT_EQ(game.rules.deckPos, 18);
    EXPECT_EQ(optionOffset(MiniGame10::kRedeal), 780.0f) << "greyed";
    // Rightwards the cursor passes the used redeal; leftwards from the
    // cards it lands on it, and a second redeal is refused.
    toOption(MiniGame10::kDouble);
    // The cursor can still stand on a double that has been bought, unlike one locked at step 6.
    // The used redeal is passed only in this direction, so the press leads round to the first
    // card.
    press(kRightPad);
    EXPECT_EQ(game.optionCursor, -1);
    EXPECT_EQ(game.cardCursor, 0);
    press(kLeftPad);
    ASSERT_EQ(game.optionCursor, MiniGame10::kRedeal);
    confirm();
    ASSERT_TRUE(awaitsExchange());
    // The refusal shows in two ways: no question opens, and the balance stays at the 12 medals
    // left after the first redeal.
    EXPECT_FALSE(m_app.isChoiceOpen());
    EXPECT_EQ(items()->getMedals(), 12u);
}

// Adds nothing to the poker fixture; it only gives the case without a window a suite name of its
// own.
class Mg10NoWindow : public Mg10Table {};

TEST_F(Mg10NoWindow, WithoutAPopupWindowTheTableBuildsNothingAndClosesAtOnce) {
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        window.speaker = nullptr;
        window.m_flags |= Window::kOpen;
    }
    // The test places no dealer on the field itself, and the set-up still reports the missing
    // window as its reason to stop.
    m_game = std::make_unique<MiniGame10>();
    EXPECT_EQ(m_game->setup(kDealer), CasinoTable::kNoTalkWindow);
    EXPECT_EQ(m_game->portrait, nullptr);
    EXPECT_EQ(m_game->table, nullptr);
    // A step that returns 0 tells the caller that the table is over, so a table that failed to set
    // up ends on its first frame.
    EXPECT_EQ(m_game->step(kFrame), 0);
    EXPECT_TRUE(m_sink.contains(1, "MiniGame10: the table was not set up; it closes.\n"));
    EXPECT_EQ(m_game->end(), 0);
    EXPECT_EQ(m_game->root, nullptr);
    m_game.reset();
    // Only the open mark is taken back; the speakers stay null.
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        window.m_flags &= ~Window::kOpen;
    }
}

}  // namespace
