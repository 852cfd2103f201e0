// The poker rules: the categories of five cards, the best five of six, the
// dealer's exchange with its rigging, the help for the player's first three
// cards, the dealer's final five, the display order and the dealer's face.
#include "game/minigames/casino/poker_rules.h"

#include <gtest/gtest.h>

#include "framework/core/math_helpers.h"
#include "tests/game/minigames/casino/casino_rules_support.h"

namespace {

using namespace CasinoTest;
using Poker = PokerRules;

// Fills the slots from 0 in list order and sets the count to match. The held flags, and any slots
// behind the last card, keep what they had, so a test that needs flags sets them itself. No list
// here is longer than six cards.
void setRow(Poker& rules, std::int32_t row, std::initializer_list<std::int16_t> cards) {
    std::int32_t slot = 0;
    for (std::int16_t id : cards) {
        rules.rows[row].cards[slot++] = id;
    }
    rules.rows[row].count = static_cast<std::uint16_t>(slot);
}

// The dealer's own three and the shared three.
Poker dealerWith(std::initializer_list<std::int16_t> own, std::initializer_list<std::int16_t> shared, std::int16_t level) {
    Poker rules;
    setRow(rules, Poker::kDealer, own);
    setRow(rules, Poker::kShared, shared);
    rules.trickLevel = level;
    // With no cards asked for, the order is the plain one, deck[i] == i. The rigging test needs
    // this to know where a card lies from its id alone.
    const std::vector<std::int16_t> order = CasinoTest::stackedOrder({});
    std::copy(order.begin(), order.end(), rules.deck);
    return rules;
}

// The cards are given out of order on purpose, so the result may not depend on their slots. Only
// the category comes back: no kicker and no rank of the pair, which is why two hands of one
// category tie further down.
TEST(PokerRules, FiveCardsAreRankedByCategoryAlone) {
    struct Case {
        const char* what;
        std::int16_t cards[5];
        std::int32_t category;
    };
    // The Ace counts as 1 below Two and as 14 above King, but a run may not pass through it: Ace
    // to Five and Ten to Ace are straights, King-Ace-2-3-4 is only a high card. The full house
    // stands in both orders because the three may come before or after the two.
    const Case cases[] = {
        {"Ace to Five, mixed", {card(3, 1), card(kAce), card(5, 2), card(2, 3), card(4)}, Poker::kStraight},
        {"Ten to Ace of one suit", {card(kAce, 2), card(kKing, 2), card(10, 2), card(kQueen, 2), card(kJack, 2)},
         Poker::kRoyalFlush},
        {"Nine to King of one suit", {card(9, 1), card(kKing, 1), card(10, 1), card(kJack, 1), card(kQueen, 1)},
         Poker::kStraightFlush},
        {"Ace to Five of one suit", {card(kAce, 3), card(2, 3), card(3, 3), card(4, 3), card(5, 3)},
         Poker::kStraightFlush},
        {"Ten to Ace, mixed", {card(kAce), card(kKing, 1), card(10, 2), card(kQueen, 3), card(kJack)}, Poker::kStraight},
        {"King round to Four", {card(kKing), card(kAce, 1), card(2, 2), card(3, 3), card(4)}, Poker::kHighCard},
        {"four Sevens", {card(7), card(7, 1), card(2), card(7, 2), card(7, 3)}, Poker::kFourOfAKind},
        {"three then two", {card(2), card(2, 1), card(2, 2), card(9), card(9, 1)}, Poker::kFullHouse},
        {"two then three", {card(2), card(2, 1), card(9, 2), card(9), card(9, 1)}, Poker::kFullHouse},
        {"flush", {card(2, 1), card(9, 1), card(4, 1), card(kJack, 1), card(6, 1)}, Poker::kFlush},
        {"three", {card(5), card(5, 1), card(5, 2), card(kKing), card(2)}, Poker::kThreeOfAKind},
        {"two pair", {card(5), card(5, 1), card(8, 2), card(kKing), card(8)}, Poker::kTwoPair},
        {"one pair", {card(kAce), card(kAce, 1), card(8, 2), card(kKing), card(3)}, Poker::kOnePair},
        {"nothing", {card(kAce), card(7, 1), card(8, 2), card(kKing), card(3)}, Poker::kHighCard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Poker::evaluateFive(c.cards), c.category) << c.what;
    }

    // compareHands reads the two stored ranks, so no cards are laid here. In play the ranks must
    // be set before the hands are compared.
    Poker rules;
    struct Compare {
        std::int32_t player, dealer, outcome;
    };
    // One pair against one pair is a tie whatever the pairs are, since the ranks hold the category
    // alone.
    for (const Compare& c : {Compare{Poker::kTwoPair, Poker::kOnePair, Poker::kPlayerWins},
                             Compare{Poker::kOnePair, Poker::kOnePair, Poker::kTie},
                             Compare{Poker::kOnePair, Poker::kFlush, Poker::kDealerWins}}) {
        rules.playerRank = c.player;
        rules.dealerRank = c.dealer;
        EXPECT_EQ(rules.compareHands(), c.outcome);
    }
}

TEST(PokerRules, AHandIsItsFiveHeldCards) {
    Poker rules;
    setRow(rules, Poker::kPlayer, {card(9), card(2), card(9, 1), card(4), card(kKing), card(9, 2)});
    // The flag left at 0 is the King's in slot 4, so the five held are 9, 2, 9, 4, 9: three of a
    // kind.
    const std::uint8_t held[6] = {1, 1, 1, 1, 0, 1};
    std::copy(held, held + 6, rules.rows[Poker::kPlayer].held);
    EXPECT_EQ(rules.evaluateHand(Poker::kPlayer), Poker::kThreeOfAKind);
    // The three Nines are still there, but a hand is judged only when exactly five cards are held.
    // Six give the high card instead of the best five.
    rules.rows[Poker::kPlayer].held[4] = 1;
    EXPECT_EQ(rules.evaluateHand(Poker::kPlayer), Poker::kHighCard) << "six held make no hand";
    std::int32_t v[6];
    rules.bestOfSix(Poker::kPlayer, v);
    // Entry j is the category of the five cards left when slot j is taken out. Without a Nine
    // (slots 0, 2, 5) a pair remains, which is 5; without the 2, the 4 or the King all three Nines
    // remain, which is 7.
    const std::int32_t expected[6] = {5, 7, 5, 7, 7, 5};
    for (std::int32_t j = 0; j < 6; ++j) {
        EXPECT_EQ(v[j], expected[j]) << j;
    }
}

// dealerChooseHold looks at the dealer's three own cards together with the three shared ones and
// flags the own cards that its best five are built on. The others are the ones to be exchanged, so
// a pair made by shared cards alone holds nothing.
TEST(PokerRules, TheDealerKeepsWhatItsBestHandNeeds) {
    struct Case {
        const char* what;
        std::initializer_list<std::int16_t> own;
        std::initializer_list<std::int16_t> shared;
        std::int16_t level;
        std::uint8_t held[3];
    };
    // In the case of three pairs, taking out any one card still leaves two pair. With a Five gone
    // the other Five is single, so the Nine, which pairs with a shared Nine, is the only own card
    // to keep. The two cases with own Kings differ in level alone: at -1 the same pair is given
    // up.
    const Case cases[] = {
        {"a pair of Kings with the shared King", {card(3), card(8, 1), card(kKing, 2)}, {card(kKing, 1), card(5, 3), card(9)}, 0,
         {0, 0, 1}},
        {"a pair of own Kings", {card(kKing), card(kKing, 1), card(2, 2)}, {card(5, 3), card(9), card(kJack, 1)}, 0, {1, 1, 0}},
        {"at trick level -1 it aims at the least", {card(kKing), card(kKing, 1), card(2, 2)}, {card(5, 3), card(9), card(kJack, 1)},
         -1, {0, 0, 0}},
        {"the pair is the shared cards'", {card(2), card(7, 1), card(9, 2)}, {card(kQueen), card(kQueen, 1), card(4, 3)}, 0,
         {0, 0, 0}},
        {"three pairs: the last own card stays", {card(5), card(5, 1), card(9, 2)}, {card(9, 1), card(kJack), card(kJack, 3)},
         0, {0, 0, 1}},
        {"a straight without its own King", {card(2), card(3, 1), card(kKing, 2)}, {card(4, 3), card(5), card(6, 1)}, 0, {1, 1, 0}},
        {"a straight of the cards left by a shared King", {card(4), card(5, 1), card(6, 2)}, {card(7, 3), card(8), card(kKing, 1)}, 0,
         {1, 1, 1}},
        {"four of a kind", {card(7), card(7, 1), card(7, 2)}, {card(7, 3), card(2), card(kKing)}, 0, {1, 1, 1}},
        {"nothing", {card(2), card(7, 1), card(9, 2)}, {card(kJack), card(4, 1), card(kKing, 3)}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case starts from new rules, as the call writes flags, counts and the shared cards
        // into the dealer's row.
        Poker rules = dealerWith(c.own, c.shared, c.level);
        rules.dealerChooseHold();
        std::int16_t count = 0;
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rules.rows[Poker::kDealer].held[i], c.held[i]) << c.what << " card " << i;
            count = static_cast<std::int16_t>(count + c.held[i]);
        }
        // heldCount must agree with the flags of the three own cards.
        EXPECT_EQ(rules.heldCount, count) << c.what;
        EXPECT_EQ(rules.rows[Poker::kDealer].cards[3], *c.shared.begin()) << "the shared cards are copied in";
    }
    // The first case again, now for the ranks a replacement may match. The shared King adds
    // nothing because 13 is already in the set from the kept King, so there are three ranks and
    // not four. The Three and the Eight are not held and stay out.
    Poker kings = dealerWith({card(3), card(8, 1), card(kKing, 2)}, {card(kKing, 1), card(5, 3), card(9)}, 0);
    kings.dealerChooseHold();
    ASSERT_EQ(kings.rankSetCount, 3);
    EXPECT_EQ(kings.rankSet[0], 13) << "the kept King, then the shared ranks not yet seen";
    EXPECT_EQ(kings.rankSet[1], 5);
    EXPECT_EQ(kings.rankSet[2], 9);
}

// At level 3 a roll decides whether the next card of the deck is swapped for one that matches a
// rank in rankSet. A roll of 2 is below the level and swaps; a roll of 3 is not.
TEST(PokerRules, AtTrickLevelThreeTheDealersReplacementMayMatchARank) {
    for (std::uint32_t counter = 0; counter < 6; ++counter) {
        for (std::int32_t roll : {2, 3}) {
            Poker rules = dealerWith({card(3), card(8, 1), card(kKing, 2)}, {card(kKing, 1), card(5, 3), card(9)}, 3);
            // Position 20 is the next card to be drawn, and so the place that the rigging fills.
            rules.deckPos = 20;
            // The counter is set twice to the same value: once to work out here which rank will be
            // picked, and again before the call so that it draws the same number. Without the
            // second setting the expected rank would be wrong.
            setRandomCounter(counter);
            // Same order as rankSet for these cards; the random number picks by index, so the
            // order matters.
            const std::int32_t ranks[3] = {13, 5, 9};
            const std::int32_t wanted = ranks[randomUint() % 3];
            // The deck holds each id at its own index: the highest card of the
            // rank is its last suit's.
            const std::int32_t m = 3 * PlayingCards::kRanks + wanted - 1;
            setRandomCounter(counter);
            rules.rolls.queue({roll});
            rules.dealerChooseHold();
            EXPECT_EQ(rules.rolls.queuedLeft(), 0u);
            if (roll < 3) {
                // Both ends are checked: the card is swapped and not copied, so the deck still
                // holds each id once.
                EXPECT_EQ(rules.deck[20], m) << "rank " << wanted;
                EXPECT_EQ(rules.deck[m], 20);
            } else {
                EXPECT_EQ(rules.deck[20], 20) << "a roll of 3 at level 3 leaves the deck";
                EXPECT_EQ(rules.deck[m], m);
            }
        }
    }
    // A roll of 0 would rig the deck at level 3. At level 2 it must stay in the queue, which shows
    // that no roll is made at all.
    Poker two = dealerWith({card(3), card(8, 1), card(kKing, 2)}, {card(kKing, 1), card(5, 3), card(9)}, 2);
    two.rolls.queue({0});
    two.dealerChooseHold();
    EXPECT_EQ(two.rolls.queuedLeft(), 1u) << "no rigging below level 3";
}

TEST(PokerRules, ThePlayersFirstThreeAreTheBestBlockAtLowTrickLevels) {
    // Every part needs its own deck because helpPlayerDeal reorders it. Indexes 3 to 5 are the
    // player's cards, 6 to 8 the shared 4, 7 and 9, and from 9 on come blocks of three that may
    // take the place of the player's.
    auto deckFor = [] {
        Poker rules;
        const std::vector<std::int16_t> order = CasinoTest::stackedOrder(
            {card(kKing), card(kKing, 1), card(kKing, 2), card(2), card(kJack), card(kQueen), card(4, 1), card(7, 2),
             card(9, 3), card(5), card(6), card(8), card(3, 2)});
        std::copy(order.begin(), order.end(), rules.deck);
        return rules;
    };
    Poker help = deckFor();
    // The winning block 5, 6, 8 trades places with 2, Jack, Queen, card by card, which is why the
    // old cards turn up at 9 to 11.
    help.trickLevel = -2;
    help.rows[Poker::kPlayer].held[4] = 1;
    help.helpPlayerDeal();
    EXPECT_EQ(help.deck[3], card(5)) << "the block at 9 makes a straight with the shared 4, 7, 9";
    EXPECT_EQ(help.deck[4], card(6));
    EXPECT_EQ(help.deck[5], card(8));
    EXPECT_EQ(help.deck[9], card(2));
    EXPECT_EQ(help.deck[11], card(kQueen));
    EXPECT_EQ(help.rows[Poker::kPlayer].held[4], 0);

    Poker one = deckFor();
    one.trickLevel = -1;
    one.helpPlayerDeal();
    EXPECT_EQ(one.deck[3], card(5)) << "blocks at 3 and 9 at level -1";

    // Level 0 looks at the player's own block only, so nothing moves, but the held flags are still
    // cleared. Above 0 the help does nothing, and the flag set here survives.
    for (std::int16_t level : {std::int16_t{0}, std::int16_t{1}}) {
        Poker none = deckFor();
        none.trickLevel = level;
        none.rows[Poker::kPlayer].held[2] = 1;
        none.helpPlayerDeal();
        EXPECT_EQ(none.deck[3], card(2)) << "only the block at 3 (or none) at level " << level;
        EXPECT_EQ(none.rows[Poker::kPlayer].held[2], level > 0 ? 1 : 0);
    }

    Poker edge = deckFor();
    // The lowest 16-bit level asks for far more blocks than the deck has cards, so the search has
    // to be bounded by the deck and not by the level.
    edge.trickLevel = -32768;
    edge.helpPlayerDeal();
    EXPECT_EQ(edge.deck[3], card(5)) << "the blocks stop at the deck's end";
}

TEST(PokerRules, TheDealersFinalFiveAndTheOrderShown) {
    // No five of these six make more than a high card. The result is the slot left out of the
    // final five, and here all six choices are worth the same.
    Poker rules = dealerWith({card(2), card(7, 1), card(kKing, 2)}, {card(3, 3), card(9), card(kQueen, 1)}, 0);
    rules.playerRank = Poker::kHighCard;
    EXPECT_EQ(rules.chooseDealerFinal(), 0) << "the first of equal values";
    EXPECT_EQ(rules.dealerRank, Poker::kHighCard);
    // One pair beats every choice the dealer has, so the search result is not used: slot 5 is left
    // out and slots 0 to 4 are held.
    rules.playerRank = Poker::kOnePair;
    EXPECT_EQ(rules.chooseDealerFinal(), 5) << "the last when the player already beats its first five";
    EXPECT_EQ(rules.rows[Poker::kDealer].held[5], 0);
    EXPECT_EQ(rules.rows[Poker::kDealer].held[0], 1);

    // The Queens lie in slots 1 and 5. Leaving out slot 0, 2, 3 or 4 keeps the pair, and the first
    // of these is taken.
    Poker pair = dealerWith({card(2), card(kQueen, 2), card(kKing, 3)}, {card(3, 1), card(9), card(kQueen, 1)}, 0);
    EXPECT_EQ(pair.chooseDealerFinal(), 0);
    EXPECT_EQ(pair.dealerRank, Poker::kOnePair);

    Poker shown;
    setRow(shown, Poker::kPlayer, {card(kAce), card(kKing), card(3), card(10), card(kQueen), card(kJack)});
    const std::uint8_t held[6] = {1, 1, 0, 1, 1, 1};
    std::copy(held, held + 6, shown.rows[Poker::kPlayer].held);
    shown.sortChosenCards(Poker::kPlayer);
    // Only held cards move. The Three in slot 2 is not held and keeps its place, while the others
    // fill the remaining slots in rising order with the Ace last.
    const std::int16_t order[6] = {card(10), card(kJack), card(3), card(kQueen), card(kKing), card(kAce)};
    for (std::int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(shown.rows[Poker::kPlayer].cards[slot], order[slot]) << slot;
    }
}

TEST(PokerRules, TheDealersFaceFollowsItsBestHand) {
    struct Case {
        std::initializer_list<std::int16_t> own;
        char face;
    };
    // With the shared King, Nine and Ten these make three Kings, two pair, a pair of Tens, the
    // straight Seven to Jack and nothing. The pair and the straight share the face '0', which is a
    // character; the last entry is the number 0, meaning no face.
    const Case cases[] = {
        {{card(kKing), card(kKing, 1), card(2)}, '5'},
        {{card(9, 1), card(kKing), card(2)}, 'C'},
        {{card(10, 1), card(4), card(2)}, '0'},
        {{card(kJack, 1), card(8), card(7)}, '0'},
        {{card(kAce, 1), card(8), card(6)}, 0},
    };
    for (const Case& c : cases) {
        Poker rules = dealerWith(c.own, {card(kKing, 2), card(9), card(10, 3)}, 0);
        // Set beforehand to show that asking for the face also clears the dealer's held flags.
        rules.rows[Poker::kDealer].held[1] = 1;
        EXPECT_EQ(rules.dealerFace(), c.face) << static_cast<int>(c.face);
        EXPECT_EQ(rules.rows[Poker::kDealer].held[1], 0);
    }
}

TEST(PokerRules, TheDeckWrapsAndWinsRaiseTheTrickLevel) {
    Poker rules;
    setRandomCounter(5);
    rules.resetRound();
    std::int32_t sum = 0;
    for (std::int16_t id : rules.deck) {
        sum += id;
    }
    // Ids 0 to 51 once each add up to 1326, so a lost or doubled card would normally shift the
    // sum.
    EXPECT_EQ(sum, 51 * 52 / 2);
    rules.deckPos = 51;
    // Read before the draw, which moves deckPos from the last card back to 0.
    const std::int16_t last = rules.deck[51];
    EXPECT_EQ(rules.drawCard(), last);
    EXPECT_EQ(rules.deckPos, 0);
    // One step below the top of a signed 16-bit value: the first win reaches 0x7FFF and the second
    // must stay there instead of wrapping to a negative level. A tie or a loss leaves the level
    // alone.
    rules.trickLevel = 0x7FFE;
    rules.applyRoundResult(Poker::kPlayerWins);
    rules.applyRoundResult(Poker::kPlayerWins);
    EXPECT_EQ(rules.trickLevel, 0x7FFF);
    rules.applyRoundResult(Poker::kTie);
    rules.applyRoundResult(Poker::kDealerWins);
    EXPECT_EQ(rules.trickLevel, 0x7FFF);
}

}  // namespace
