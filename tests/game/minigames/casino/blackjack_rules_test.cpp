// The blackjack rules on stacked shoes: totals, the outcome of a round, the
// bias after it, the trick mode drawn from the weights, the dealer's rigged
// cards and the help a losing player gets, with the rigging rolls set.
#include "game/minigames/casino/blackjack_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/core/math_helpers.h"
#include "game/minigames/casino/casino_data_table.h"
#include "tests/game/minigames/casino/casino_rules_support.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using namespace CasinoTest;
using BJ = BlackjackRules;
using TableTest::row;
using TableTest::TableFixture;

// A round with the shoe stacked from deckPos 0 and the hands holding cards
// that are marked dealt in the shoe.
class Blackjack {
public:
    // Every card starts undealt, in the order stackedOrder returns; an empty list still fills all
    // kDeckSize entries. The list returned must hold at least that many ids, since the loop
    // indexes it without a check.
    explicit Blackjack(std::initializer_list<std::int16_t> top) {
        const std::vector<std::int16_t> order = CasinoTest::stackedOrder(top);
        for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
            rules.deck[n] = BlackjackDeckEntry{order[static_cast<std::size_t>(n)], 0};
        }
    }
    // Appends to the hand rather than replacing it, and marks each card dealt in the shoe so that
    // it can't turn up twice. The card count and total are then copied into the side's own fields,
    // because judge() and dealerTakesCard() work from those and not from the hand. There is no
    // bound check here, so a test must not hold more cards than the hand has room for. Returning
    // the table lets both hands be set in one chain.
    Blackjack& hold(std::int32_t hand, std::initializer_list<std::int16_t> cards) {
        for (std::int16_t id : cards) {
            rules.hands[hand].cards[rules.hands[hand].count++] = id;
            for (BlackjackDeckEntry& entry : rules.deck) {
                entry.dealt = entry.cardId == id ? 1 : entry.dealt;
            }
        }
        (hand == BJ::kPlayer ? rules.playerCards : rules.dealerCards) = rules.hands[hand].count;
        (hand == BJ::kPlayer ? rules.playerTotal : rules.dealerTotal) = rules.handTotal(hand);
        return *this;
    }
    // The hand must not be empty: with a count of 0 this would index -1.
    std::int16_t last(std::int32_t hand) const { return rules.hands[hand].cards[rules.hands[hand].count - 1]; }

    BJ rules;
};

TEST(BlackjackRules, TotalsCountFacesTenAndOneAceEleven) {
    struct Case {
        std::initializer_list<std::int16_t> cards;
        std::uint16_t total;
    };
    // One Ace counts 11 only while the total stays within 21. Two Aces are 11 + 1 = 12, and with a
    // Nine 21; Jack, Five and Ace would be 26, so the Ace drops to 1 and gives 16. A bust total
    // comes back as it is, 10 + 9 + 5 = 24, not capped.
    const Case cases[] = {
        {{card(kAce), card(6)}, 17},
        {{card(kAce), card(kAce, 1)}, 12},
        {{card(kAce), card(kAce, 1), card(9)}, 21},
        {{card(kKing), card(kQueen)}, 20},
        {{card(kJack), card(5), card(kAce)}, 16},
        {{card(10), card(9), card(5)}, 24},
    };
    for (const Case& c : cases) {
        Blackjack table({});
        table.hold(BJ::kPlayer, c.cards);
        EXPECT_EQ(table.rules.handTotal(BJ::kPlayer), c.total) << c.total;
    }
    Blackjack soft({});
    soft.hold(BJ::kPlayer, {card(kAce), card(6)});
    // totalWith adds to the finished total: Ace and Six are already 17, so a Ten gives 27,
    // although the same three cards counted afresh would be 17. A further Ace would make 17 + 11 =
    // 28, hence it adds 1.
    EXPECT_EQ(soft.rules.totalWith(BJ::kPlayer, card(10)), 27) << "a soft Ace is not counted again";
    EXPECT_EQ(soft.rules.totalWith(BJ::kPlayer, card(kAce, 2)), 18) << "an Ace past 21 as 11 adds 1";
    Blackjack low({});
    low.hold(BJ::kPlayer, {card(5), card(4)});
    EXPECT_EQ(low.rules.totalWith(BJ::kPlayer, card(kAce, 2)), 20);
    EXPECT_EQ(low.rules.totalWith(BJ::kPlayer, card(kQueen, 3)), 19);
    low.rules.totalsHidden = true;
    EXPECT_EQ(low.rules.handTotal(BJ::kPlayer), 0) << "hidden in the menu and after the result";
}

TEST(BlackjackRules, JudgeTestsBustsSevenCardsAndBlackjacksBeforeTotals) {
    struct Case {
        // The player's total and card count, then the dealer's total and card count.
        std::uint16_t a, m, b, k;
        std::int32_t code;
    };
    // The rows pin the order of the tests. Seven cards win with 19 against 20, but not with 23,
    // where the bust comes first. A two-card 21 beats a 21 of three cards, and it is still
    // reported as a blackjack when the dealer has gone bust with 26. Seven cards on both sides tie
    // even at 20 against 21.
    const Case cases[] = {
        {19, 7, 20, 3, BJ::kPlayerSevenCards}, {23, 7, 18, 2, BJ::kPlayerBust},
        {21, 2, 21, 3, BJ::kPlayerBlackjack},  {21, 2, 21, 2, BJ::kBothBlackjack},
        {21, 3, 21, 2, BJ::kDealerBlackjack},  {22, 3, 22, 3, BJ::kBothBust},
        {19, 3, 22, 3, BJ::kDealerBust},       {18, 2, 18, 3, BJ::kPush},
        {20, 2, 19, 2, BJ::kPlayerWins},       {18, 3, 19, 2, BJ::kDealerWins},
        {20, 7, 21, 7, BJ::kBothSevenCards},   {21, 2, 26, 4, BJ::kPlayerBlackjack},
    };
    for (const Case& c : cases) {
        BJ rules;
        rules.playerTotal = c.a;
        rules.playerCards = c.m;
        rules.dealerTotal = c.b;
        rules.dealerCards = c.k;
        EXPECT_EQ(rules.judge(), c.code) << c.a << "/" << c.m << " against " << c.b << "/" << c.k;
    }
}

TEST(BlackjackRules, TheBiasFollowsTheLosingStreak) {
    struct Case {
        std::int16_t streak;
        std::int32_t outcome;
        std::int16_t bias;
        std::int16_t streakAfter;
    };
    // The bias follows from the streak after the round: 0 gives 3, 1 gives -2, 2 and the longest
    // streak give -4. A plain win takes one off the streak (3 to 2), so the player is still helped
    // after it, while a blackjack clears a streak of 4 at once. Ties change neither value, and a
    // streak of 0x7FFF stays there instead of wrapping to a negative number.
    const Case cases[] = {
        {3, BJ::kPlayerWins, -4, 2},     {2, BJ::kDealerBust, -2, 1},   {0, BJ::kPlayerSevenCards, 3, 0},
        {0, BJ::kDealerWins, -2, 1},     {1, BJ::kPlayerBust, -4, 2},   {4, BJ::kPlayerBlackjack, 3, 0},
        {2, BJ::kPush, 7, 2},            {2, BJ::kBothBust, 7, 2},      {0x7FFF, BJ::kDealerBlackjack, -4, 0x7FFF},
    };
    for (const Case& c : cases) {
        BJ rules;
        rules.loseStreak = c.streak;
        // No decided round in the table leaves 7, so finding it again after a tie shows that the
        // bias was not written.
        rules.playerBias = 7;
        rules.applyRoundBias(c.outcome);
        EXPECT_EQ(rules.playerBias, c.bias) << c.streak << " " << c.outcome;
        EXPECT_EQ(rules.loseStreak, c.streakAfter) << c.streak << " " << c.outcome;
    }
}

TEST_F(TableFixture, BlackjackTrickModesAreDrawnByTheWinLevelsWeights) {
    // The rows are matched to win levels by position, from 0. Level 3 has weights that add up to
    // -2, and level 4 has two whose sum, 0xFFFFFFFE, no longer fits a signed 32-bit integer. Level
    // 5 has no row at all.
    writeRows("t_mgcasino", {
                                row("MG09Prob", {{"weight3", std::int64_t{1}}}),
                                row("MG09Prob", {{"weight0", std::int64_t{1}}, {"weight1", std::int64_t{1}}}),
                                row("MG09Prob", {}),
                                row("MG09Prob", {{"weight0", std::int64_t{-5}}, {"weight2", std::int64_t{3}}}),
                                row("MG09Prob", {{"weight6", std::int64_t{0x7FFFFFFF}}, {"weight5", std::int64_t{0x7FFFFFFF}}}),
                            });
    const Mg09DataTable table;
    BJ rules;
    std::set<std::int32_t> modes;
    for (std::uint32_t counter = 0; counter < 40; ++counter) {
        setRandomCounter(counter);
        rules.winLevel = 0;
        rules.chooseTrickMode(table.probsFor(rules.winLevel));
        EXPECT_EQ(rules.trickMode, 3) << "only mode 3 has weight";
        // The counter is set back before the reference roll and again before the draw, so both see
        // the same random number. The weights of level 1 add up to 2, which makes the roll 0 or 1.
        setRandomCounter(counter);
        const std::uint32_t r = randomIntRange(0, 2);
        setRandomCounter(counter);
        rules.winLevel = 1;
        rules.chooseTrickMode(table.probsFor(rules.winLevel));
        EXPECT_EQ(rules.trickMode, static_cast<std::int32_t>(r)) << "r 0 walks to mode 0, r 1 to mode 1";
        modes.insert(rules.trickMode);
        rules.winLevel = 4;
        rules.chooseTrickMode(table.probsFor(rules.winLevel));
        EXPECT_TRUE(rules.trickMode == 5 || rules.trickMode == 6) << rules.trickMode;
    }
    // Both modes must turn up within the 40 counters; otherwise the comparison above could have
    // passed on one value alone.
    EXPECT_EQ(modes, (std::set<std::int32_t>{0, 1}));
    for (std::uint32_t level : {2u, 3u, 5u}) {
        m_log.clear();
        // A mode left over from an earlier round must be overwritten, so the 0 expected below
        // can't be a value that was there before.
        rules.trickMode = 4;
        rules.winLevel = level;
        rules.chooseTrickMode(table.probsFor(rules.winLevel));
        EXPECT_EQ(rules.trickMode, 0) << "no weights to draw from at level " << level;
        EXPECT_TRUE(logged(6, "MiniGame09: no trick weights for win level " + std::to_string(level) +
                                  "; the dealer plays mode 0\n"));
    }
}

TEST(BlackjackRules, TheDealerIsDealtToItsTrickMode) {
    struct Case {
        const char* what;
        std::int32_t mode;
        std::initializer_list<std::int16_t> shoe;
        std::initializer_list<std::int16_t> dealer;
        std::initializer_list<std::int16_t> player;
        std::int16_t dealt;
    };
    // Cards that don't suit the mode are passed over in shoe order. For the bust on 10, King,
    // Queen and Nine make 20, 20 and 19, and the Four makes 14. On 14, Two and Three only reach 16
    // and 17, and the Eight makes 22. In mode 5 a 16 needs the Five, but on a single Ten the Seven
    // is passed because 17 would end the dealer's draw. In the tie the dealer's 15 needs a Three
    // to reach the player's 18.
    const Case cases[] = {
        {"the first card is never rigged", 0, {card(kKing)}, {}, {}, card(kKing)},
        {"bust: the second card leaves 12-16", 0, {card(kKing), card(kQueen), card(9), card(4)}, {card(10, 1)}, {},
         card(4)},
        {"bust: a third card past 21", 0, {card(2), card(3), card(8)}, {card(10, 1), card(4, 1)}, {}, card(8)},
        {"21: the card making exactly 21", 5, {card(kKing), card(4), card(5)}, {card(10, 1), card(6, 1)}, {}, card(5)},
        {"21: the second card stays below 17", 5, {card(kKing), card(7), card(6)}, {card(10, 1)}, {}, card(6)},
        {"17: the second card may make 17", 1, {card(kKing), card(7)}, {card(10, 1)}, {}, card(7)},
        {"tie: the card making the player's total", 6, {card(kKing), card(2), card(3)}, {card(10, 1), card(5, 1)},
         {card(9, 2), card(9, 3)}, card(3)},
    };
    for (const Case& c : cases) {
        Blackjack table(c.shoe);
        // The held cards are of other suits than the stacked ones; holding a stacked card would
        // mark it dealt and change which card comes next.
        table.hold(BJ::kDealer, c.dealer).hold(BJ::kPlayer, c.player);
        table.rules.trickMode = c.mode;
        // A negative result means no card was dealt, and last() would then read an old card or, on
        // an empty hand, index -1.
        ASSERT_GE(table.rules.dealCard(BJ::kDealer), 0) << c.what;
        EXPECT_EQ(table.last(BJ::kDealer), c.dealt) << c.what;
        EXPECT_EQ(table.rules.dealerTotal, table.rules.handTotal(BJ::kDealer)) << c.what;
    }
    // Nothing in the shoe makes exactly 21 (every Five and Six dealt or
    // gone): at most 21 instead, the first such card.
    Blackjack none({card(kKing), card(kQueen), card(3)});
    // From 16, King and Queen both make 26; the Three makes 19 and is the first within 21.
    none.hold(BJ::kDealer, {card(10, 1), card(6, 1)});
    for (BlackjackDeckEntry& entry : none.rules.deck) {
        entry.dealt = PlayingCards::rankValueOf(entry.cardId) == 5 ? 1 : entry.dealt;
    }
    none.rules.trickMode = 5;
    none.rules.dealCard(BJ::kDealer);
    EXPECT_EQ(none.last(BJ::kDealer), card(3));
}

TEST(BlackjackRules, ALosingPlayerIsHelpedAsTheRollsDecide) {
    // Bias -2: strength 2, b = 33. First card: one pass over a low card
    // when the roll is below 2 out of 10.
    Blackjack skipped({card(kAce), card(kKing)});
    skipped.rules.playerBias = -2;
    // A roll of 1 is below 2, so the Ace is passed. The empty queue shows that the roll was used
    // up.
    skipped.rules.rolls.queue({1});
    skipped.rules.dealCard(BJ::kPlayer);
    EXPECT_EQ(skipped.last(BJ::kPlayer), card(kKing));
    EXPECT_EQ(skipped.rules.rolls.queuedLeft(), 0u);

    Blackjack kept({card(kAce), card(kKing)});
    kept.rules.playerBias = -2;
    // The limit itself is not below 2, so the same Ace is kept.
    kept.rules.rolls.queue({2});
    kept.rules.dealCard(BJ::kPlayer);
    EXPECT_EQ(kept.last(BJ::kPlayer), card(kAce));

    // Second card on a Ten: 8 is low (a roll of 9 keeps it for step 2), 18
    // then asks again: 20 out of 100 is below 33, so it is passed; the 9
    // makes 19 and meets b = 13 with a roll of 50: taken.
    Blackjack second({card(8), card(9), card(4)});
    second.hold(BJ::kPlayer, {card(10, 1)});
    second.rules.playerBias = -2;
    // Rolls are used in the order queued: two for the Eight, one for the Nine.
    second.rules.rolls.queue({9, 20, 50});
    second.rules.dealCard(BJ::kPlayer);
    EXPECT_EQ(second.last(BJ::kPlayer), card(9));
    EXPECT_EQ(second.rules.rolls.queuedLeft(), 0u);

    // Third card on 16: d = 17; 17 is avoided while the roll is below b =
    // 55 (bias -4), and a total past 22 too; a 22 is not avoided.
    Blackjack third({card(kAce), card(kKing), card(6), card(2)});
    third.hold(BJ::kPlayer, {card(10, 1), card(6, 1)});
    third.rules.playerBias = -4;
    // 54 is the highest roll still below 55. The Two at the end would make 18 and is never
    // reached, because the Six ends the search.
    third.rules.rolls.queue({54, 49});
    third.rules.dealCard(BJ::kPlayer);
    EXPECT_EQ(third.last(BJ::kPlayer), card(6)) << "17 and 26 passed, 22 taken without a roll";
    EXPECT_EQ(third.rules.rolls.queuedLeft(), 0u);

    Blackjack none({card(kAce)});
    none.rules.playerBias = 3;
    // A roll of 0 would pass any limit above 0, so only the bias can keep the Ace here; the roll
    // stays in the queue.
    none.rules.rolls.queue({0});
    none.rules.dealCard(BJ::kPlayer);
    EXPECT_EQ(none.last(BJ::kPlayer), card(kAce)) << "no help without a negative bias";
    EXPECT_EQ(none.rules.rolls.queuedLeft(), 1u);
}

TEST(BlackjackRules, AFullyDealtShoeAndAPositionPastItDealNothingAndNeverHang) {
    Blackjack table({});
    for (BlackjackDeckEntry& entry : table.rules.deck) {
        entry.dealt = 1;
    }
    table.rules.deckPos = 17;
    table.rules.skipCard();
    EXPECT_EQ(table.rules.deckPos, 17) << "52 steps round a dealt shoe come back";
    // Mode 5 on a 16 makes the dealer search the shoe for a Five. With every entry dealt that
    // search has to end by itself, and the position returned is still 17.
    table.rules.trickMode = 5;
    table.hold(BJ::kDealer, {card(10, 1), card(6, 1)});
    EXPECT_EQ(table.rules.dealCard(BJ::kDealer), 17);
    // Position 60 lies past the 52 entries, so the call returns -1 and leaves the player's hand
    // empty.
    table.rules.deckPos = 60;
    EXPECT_EQ(table.rules.dealCard(BJ::kPlayer), -1);
    EXPECT_EQ(table.rules.playerCards, 0);

    Blackjack full({});
    // These seven cards total only 17 and the rest of the shoe is undealt, so the refusal comes
    // from the card count alone.
    full.hold(BJ::kPlayer, {card(2), card(2, 1), card(2, 2), card(2, 3), card(3), card(3, 1), card(3, 2)});
    EXPECT_EQ(full.rules.dealCard(BJ::kPlayer), -1) << "seven cards are a full hand";
}

TEST(BlackjackRules, TheDealerPlaysToSeventeenAndShowsOneCard) {
    Blackjack table({});
    table.hold(BJ::kDealer, {card(10), card(6)});
    EXPECT_TRUE(table.rules.dealerTakesCard());
    // Only the stored total changes; the hand still holds 16. The decision therefore rests on
    // dealerTotal, and below on dealerCards, where seven cards stop the dealer even at 12.
    table.rules.dealerTotal = 17;
    EXPECT_FALSE(table.rules.dealerTakesCard());
    table.rules.dealerTotal = 12;
    table.rules.dealerCards = 7;
    EXPECT_FALSE(table.rules.dealerTakesCard());

    struct Case {
        std::int16_t first, second;
        std::int32_t shown;
        std::uint16_t total;
    };
    // The third column is the index of the card shown, the fourth its value with an Ace as 1. An
    // Ace is shown before a King, and a King or Queen before a lower card in either place. A Ten
    // gets no such preference: beside a Nine, the second card is shown.
    const Case cases[] = {
        {kAce, 5, 0, 1}, {7, kKing, 1, 10}, {kKing, kAce, 1, 1}, {kQueen, 5, 0, 10}, {10, 9, 1, 9},
    };
    for (const Case& c : cases) {
        Blackjack up({});
        up.hold(BJ::kDealer, {card(c.first), card(c.second, 1)});
        EXPECT_EQ(up.rules.dealerUpCard(), c.shown) << c.first << " " << c.second;
        EXPECT_EQ(up.rules.dealerShown(), c.total) << c.first << " " << c.second;
    }
}

TEST(BlackjackRules, TheShuffleIsAPermutationTheRandomCounterRepeats) {
    BJ a;
    BJ b;
    setRandomCounter(99);
    a.resetRound();
    // The first shuffle has moved the shared counter on, so it must be set again for the second to
    // match.
    setRandomCounter(99);
    b.resetRound();
    std::set<std::int16_t> ids;
    bool moved = false;
    for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
        EXPECT_EQ(a.deck[n].cardId, b.deck[n].cardId);
        EXPECT_EQ(a.deck[n].dealt, 0);
        ids.insert(a.deck[n].cardId);
        // An unshuffled shoe would hold id n at place n, so one card elsewhere is enough.
        moved = moved || a.deck[n].cardId != n;
    }
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_TRUE(moved);
    EXPECT_EQ(a.trickMode, -1);
    a.deck[3].dealt = 1;
    a.reshuffleDeck();
    EXPECT_EQ(a.deck[3].dealt, 1) << "the second shuffle keeps the dealt flags";
}

}  // namespace
