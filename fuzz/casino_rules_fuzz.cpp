// Fuzz target of the casino rules: fuzzed deck orders, trick weights and
// modes, biases, trick levels and generator seeds through a round of each
// table: blackjack's deal with both riggings, the player's hits, the
// dealer's play and the judgement; poker's help for the player, the deal,
// both exchanges with the dealer's decision and rigging, the final fives
// and their comparison. No round may hang, and every code, total and
// category stays in its range with the deck a whole deck.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "fuzz/fuzz_support.h"
#include "game/minigames/casino/blackjack_rules.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/poker_rules.h"

namespace {

using PlayingCards::kDeckSize;

void fail(const char* what) { FuzzSupport::fail(std::string("casino_rules_fuzz: ") + what); }

// The 52 ids in the order the keys shuffle them to.
void orderFrom(FuzzSupport::FieldReader& input, std::int16_t (&ids)[kDeckSize]) {
    std::uint8_t keys[kDeckSize];
    input.take(keys, sizeof keys);
    for (std::int32_t n = 0; n < kDeckSize; ++n) {
        ids[n] = static_cast<std::int16_t>(n);
    }
    // Walks down from the last place and swaps each with one at or below it: keys[51] = 60 gives
    // 60 % 52 = 8, so places 51 and 8 change. Swaps can't lose or repeat an id, so any key bytes
    // give a whole deck; keys[0] goes unused.
    for (std::int32_t n = kDeckSize - 1; n > 0; --n) {
        std::swap(ids[n], ids[keys[n] % (n + 1)]);
    }
}

// Takes a reader for the id because blackjack's deck holds entries and poker's plain ids. With
// kDeckSize places, ids in range and no repeat, each id must be there exactly once.
template <class Id>
void checkWholeDeck(const Id& idOf) {
    bool seen[kDeckSize] = {};
    for (std::int32_t n = 0; n < kDeckSize; ++n) {
        const std::int32_t id = idOf(n);
        // The range tests come first, as they guard the index into seen.
        if (id < 0 || id >= kDeckSize || seen[id]) {
            fail("the deck is no longer a whole deck");
        }
        seen[id] = true;
    }
}

void playBlackjack(FuzzSupport::FieldReader& input, std::uint32_t seed) {
    std::uint8_t flags = 0;
    std::int16_t bias = 0;
    std::int16_t streak = 0;
    std::uint8_t level = 0;
    std::uint8_t mode = 0;
    std::uint8_t hits = 0;
    Mg09ProbData weights;
    input.take(&flags, 1);
    input.take(&bias, 2);
    input.take(&streak, 2);
    input.take(&level, 1);
    input.take(&mode, 1);
    input.take(&hits, 1);
    input.take(weights.weights, sizeof weights.weights);
    std::int16_t order[kDeckSize];
    orderFrom(input, order);

    BlackjackRules rules;
    rules.rolls.seed(seed);
    rules.resetRound();
    // Replaces the order after resetRound, card by card; without the flag the round is played on
    // the deck as resetRound left it.
    if ((flags & 1) != 0) {
        for (std::int32_t n = 0; n < kDeckSize; ++n) {
            rules.deck[n].cardId = order[n];
        }
    }
    rules.playerBias = bias;
    rules.loseStreak = streak;
    rules.winLevel = level;
    rules.totalsHidden = (flags & 8) != 0;
    using BJ = BlackjackRules;
    rules.dealCard(BJ::kPlayer);
    // The player's first card is already dealt at this point, the other three opening cards follow
    // the choice. A null table is passed when bit 1 is clear, so both ways of drawing a mode are
    // run.
    rules.chooseTrickMode((flags & 2) != 0 ? &weights : nullptr);
    if (rules.trickMode < 0 || rules.trickMode >= BJ::kModes) {
        fail("a trick mode outside 0-6 was drawn");
    }
    if ((flags & 4) != 0) {
        // Gives -1 to 7: mode 8 becomes 7, mode 9 becomes -1. It must stay below the range check,
        // which would report both ends as a wrongly drawn mode.
        rules.trickMode = mode % 9 - 1;  // also the undrawn -1 and a mode past 6
    }
    rules.dealCard(BJ::kDealer);
    rules.dealCard(BJ::kPlayer);
    rules.dealCard(BJ::kDealer);
    // Up to seven hits on top of the two opening cards, so a low hand may ask for more than seven
    // cards; the count check after the round expects the hand to stop at seven.
    for (std::int32_t n = 0; n < hits % 8 && rules.playerTotal < 21; ++n) {
        rules.dealCard(BJ::kPlayer);
    }
    // A negative result from dealCard also ends the loop, so it doesn't hang if the dealer still
    // wants a card that can't be dealt.
    while (rules.dealerTakesCard() && rules.dealCard(BJ::kDealer) >= 0) {
    }
    const std::int32_t code = rules.judge();
    if (code < BJ::kPlayerWins || code > BJ::kBothBust) {
        fail("a round judged outside the codes");
    }
    rules.applyRoundBias(code);
    // The input may itself start the streak below zero, so only one that began at zero or more is
    // held to this.
    if (rules.loseStreak < 0 && streak >= 0) {
        fail("the losing streak went below zero");
    }
    std::int32_t dealt = 0;
    for (const BlackjackDeckEntry& entry : rules.deck) {
        dealt += entry.dealt;
    }
    if (dealt != rules.playerCards + rules.dealerCards || rules.playerCards > 7 || rules.dealerCards > 7) {
        fail("the shoe's dealt cards are not the hands' cards");
    }
    // The position is tested before it is used as an index. The hands hold at most 14 cards here,
    // so an undealt one is left to point at.
    if (rules.deckPos >= kDeckSize || rules.deck[rules.deckPos].dealt != 0) {
        fail("the next card is not an undealt one");
    }
    if (!rules.totalsHidden && rules.playerTotal != rules.handTotal(BJ::kPlayer)) {
        fail("the player's total is not the hand's");
    }
    // Run after the whole round, so cards moved by the deal or the dealer's play are covered too.
    checkWholeDeck([&rules](std::int32_t n) { return rules.deck[n].cardId; });
    (void)rules.dealerShown();
}

void checkCategory(std::int32_t category) {
    if (category < PokerRules::kHighCard || category > PokerRules::kRoyalFlush) {
        fail("a hand outside the categories");
    }
}

void playPoker(FuzzSupport::FieldReader& input, std::uint32_t seed) {
    std::uint8_t flags = 0;
    std::int16_t level = 0;
    std::uint8_t hold = 0;
    std::uint8_t left = 0;
    input.take(&flags, 1);
    input.take(&level, 2);
    input.take(&hold, 1);
    input.take(&left, 1);
    std::int16_t order[kDeckSize];
    orderFrom(input, order);

    using P = PokerRules;
    PokerRules rules;
    rules.rolls.seed(seed);
    rules.resetRound();
    if ((flags & 1) != 0) {
        std::copy(order, order + kDeckSize, rules.deck);
    }
    rules.trickLevel = level;
    rules.helpPlayerDeal();
    checkWholeDeck([&rules](std::int32_t n) { return rules.deck[n]; });
    // Nine cards go out row by row, and the held marks are cleared for the exchanges.
    for (std::int32_t row : {P::kDealer, P::kPlayer, P::kShared}) {
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            rules.rows[row].cards[slot] = rules.drawCard();
            rules.rows[row].held[slot] = 0;
        }
    }
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        // A set bit keeps the card: hold = 5 keeps slots 0 and 2 and draws anew for slot 1.
        if ((hold & (1 << slot)) == 0) {
            rules.rows[P::kPlayer].cards[slot] = rules.drawCard();
        }
    }
    rules.dealerChooseHold();
    if (rules.heldCount < 0 || rules.heldCount > 3) {
        fail("the dealer holds more than its cards");
    }
    // Checked again before the dealer draws, since the decision may have rearranged the deck.
    checkWholeDeck([&rules](std::int32_t n) { return rules.deck[n]; });
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        if (rules.rows[P::kDealer].held[slot] == 0) {
            rules.rows[P::kDealer].cards[slot] = rules.drawCard();
        }
    }
    rules.copySharedInto(P::kPlayer);
    // From here held marks the cards that count in the final hand, no longer those kept in the
    // exchange. Exactly one slot is left out; with six slots, left = 8 drops slot 2.
    for (std::int32_t slot = 0; slot < PokerRow::kSlots; ++slot) {
        rules.rows[P::kPlayer].held[slot] = slot != left % PokerRow::kSlots ? 1 : 0;
    }
    rules.playerRank = rules.evaluateHand(P::kPlayer);
    checkCategory(rules.playerRank);
    // Returns the slot the dealer leaves out; dealerRank is then read as the rules hold it, not
    // worked out here.
    const std::int32_t out = rules.chooseDealerFinal();
    if (out < 0 || out >= PokerRow::kSlots) {
        fail("the dealer left out no card of its six");
    }
    checkCategory(rules.dealerRank);
    rules.outcome = rules.compareHands();
    if (rules.outcome < P::kPlayerWins || rules.outcome > P::kTie) {
        fail("an outcome outside 1-3");
    }
    rules.applyRoundResult(rules.outcome);
    rules.sortChosenCards(P::kPlayer);
    // Sorting may only reorder the chosen cards, so a second evaluation must match the rank stored
    // before the comparison.
    if (rules.evaluateHand(P::kPlayer) != rules.playerRank) {
        fail("sorting the chosen cards changed their hand");
    }
    const char face = rules.dealerFace();
    // The value 0 and the character '0' are different results, and both are accepted.
    if (face != 0 && face != '0' && face != '5' && face != 'C') {
        fail("a face the dealer has not");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    // The static initializer registers the sink once, on the first input; the comma expression
    // only supplies a value to store. The sink is static too, so the registered pointer stays
    // valid between inputs.
    static const bool quiet = (Zizuz::setTTYCallback(&sink), true);
    (void)quiet;
    FuzzSupport::FieldReader input(data, size);
    std::uint32_t counter = 0;
    std::uint32_t seed = 0;
    input.take(&counter, sizeof counter);
    input.take(&seed, sizeof seed);
    setRandomCounter(counter);
    // Both games read from the same reader, poker taking what follows blackjack's fields. Adding
    // or reordering a field in blackjack shifts poker's bytes and changes what saved inputs mean.
    playBlackjack(input, seed);
    playPoker(input, seed);
    return 0;
}
