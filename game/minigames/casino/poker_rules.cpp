/*
 * Scores poker hands by category and steers the cards of a round. resetRound shuffles the deck,
 * helpPlayerDeal may then swap a better block into place, and drawCard hands cards out from
 * deckPos. dealerChooseHold plans the dealer's exchange, chooseDealerFinal sets its five and
 * dealerRank, and compareHands reads both ranks. Scoring comes down to evaluateFive on five ids,
 * while the other methods share the deck, the three rows and trickLevel, which outlives a round.
 */
#include "game/minigames/casino/poker_rules.h"

#include <algorithm>
#include <utility>

#include "framework/core/math_helpers.h"

namespace {

using PlayingCards::kDeckSize;
using PlayingCards::rankValueOf;
using PlayingCards::suitOf;

// By rank value, equal ranks by card id; a Ten-to-King with an Ace puts the
// Ace last.
void sortForHand(std::int16_t (&ids)[5]) {
    std::sort(ids, ids + 5, [](std::int16_t a, std::int16_t b) {
        const std::int32_t ra = rankValueOf(a);
        const std::int32_t rb = rankValueOf(b);
        return ra != rb ? ra < rb : a < b;
    });
    static constexpr std::int32_t kBroadway[5] = {1, 10, 11, 12, 13};
    bool broadway = true;
    for (std::int32_t n = 0; n < 5; ++n) {
        broadway = broadway && rankValueOf(ids[n]) == kBroadway[n];
    }
    // Sorted ranks 1, 10, 11, 12, 13 become 10, 11, 12, 13, 1; evaluateFive tests for exactly this
    // order.
    if (broadway) {
        std::rotate(ids, ids + 1, ids + 5);
    }
}

}  // namespace

std::int32_t PokerRules::evaluateFive(const std::int16_t (&hand)[5]) {
    std::int16_t ids[5];
    std::copy(hand, hand + 5, ids);
    sortForHand(ids);
    std::int32_t ranks[5];
    for (std::int32_t n = 0; n < 5; ++n) {
        ranks[n] = rankValueOf(ids[n]);
    }
    // Groups: at each new rank, how many others share it.
    std::int32_t groups[2] = {0, 0};
    std::int32_t found = 0;
    for (std::int32_t n = 0; n < 5; ++n) {
        if (n > 0 && ranks[n] == ranks[n - 1]) {
            continue;
        }
        // Sorting put equal ranks side by side, so each rank is counted once. For 7 7 7 K K the
        // counts less one are 2 and 1, so groups is {2, 1}: a full house.
        const std::int32_t others = static_cast<std::int32_t>(std::count(ranks, ranks + 5, ranks[n])) - 1;
        if (others > 0 && found < 2) {
            groups[found++] = others;
        }
    }
    bool flush = true;
    for (std::int32_t n = 1; n < 5; ++n) {
        flush = flush && suitOf(ids[n]) == suitOf(ids[0]);
    }
    // An Ace-low straight sorts to 1, 2, 3, 4, 5 and passes here; the Ace-high one ends in 1 and
    // needs the test below.
    bool run = true;
    for (std::int32_t n = 1; n < 5; ++n) {
        run = run && ranks[n] == ranks[0] + n;
    }
    const bool broadway = ranks[0] == 10 && ranks[1] == 11 && ranks[2] == 12 && ranks[3] == 13 && ranks[4] == 1;
    const bool straight = run || broadway;
    const bool four = groups[0] == 3 || groups[1] == 3;
    const bool three = groups[0] == 2 || groups[1] == 2;
    const std::int32_t pairs = (groups[0] == 1 ? 1 : 0) + (groups[1] == 1 ? 1 : 0);
    // The tests run from the highest category down, because a full house also satisfies three and
    // a straight flush also satisfies flush. A straight starting at Ten must be the Ace-high one,
    // as a plain run from 10 would need a rank 14.
    if (flush && straight) {
        return ranks[0] == PlayingCards::kTen ? kRoyalFlush : kStraightFlush;
    }
    if (four) {
        return kFourOfAKind;
    }
    if (three && pairs == 1) {
        return kFullHouse;
    }
    if (flush) {
        return kFlush;
    }
    if (straight) {
        return kStraight;
    }
    if (three) {
        return kThreeOfAKind;
    }
    if (pairs == 2) {
        return kTwoPair;
    }
    return pairs == 1 ? kOnePair : kHighCard;
}

std::int32_t PokerRules::evaluateHand(std::int32_t row) const {
    std::int16_t ids[5];
    std::int32_t n = 0;
    for (std::int32_t slot = 0; slot < PokerRow::kSlots; ++slot) {
        if (rows[row].held[slot] != 0) {
            // A sixth held card ends the scoring before ids can overflow.
            if (n == 5) {
                return kHighCard;
            }
            ids[n++] = rows[row].cards[slot];
        }
    }
    return n == 5 ? evaluateFive(ids) : kHighCard;
}

void PokerRules::bestOfSix(std::int32_t row, std::int32_t (&values)[PokerRow::kSlots]) const {
    for (std::int32_t left = 0; left < PokerRow::kSlots; ++left) {
        std::int16_t ids[5];
        std::int32_t n = 0;
        for (std::int32_t slot = 0; slot < PokerRow::kSlots; ++slot) {
            if (slot != left) {
                ids[n++] = rows[row].cards[slot];
            }
        }
        values[left] = evaluateFive(ids);
    }
}

std::int32_t PokerRules::bestValue(std::int32_t row) const {
    std::int32_t values[PokerRow::kSlots];
    bestOfSix(row, values);
    return *std::max_element(values, values + PokerRow::kSlots);
}

// Works on the stored ranks, so both must be set first; straight after resetRound both are
// kHighCard and the result is a tie.
std::int32_t PokerRules::compareHands() const {
    if (playerRank > dealerRank) {
        return kPlayerWins;
    }
    return playerRank == dealerRank ? kTie : kDealerWins;
}

void PokerRules::copySharedInto(std::int32_t row) {
    for (std::int32_t n = 0; n < 3; ++n) {
        rows[row].cards[3 + n] = rows[kShared].cards[n];
    }
}

void PokerRules::dealerChooseHold() {
    PokerRow& dealer = rows[kDealer];
    // bestOfSix reads only the dealer's own row, so the shared cards have to be in slots 3-5
    // before it runs.
    copySharedInto(kDealer);
    std::int32_t v[PokerRow::kSlots];
    bestOfSix(kDealer, v);
    // Below trick level 0 the dealer aims at its worst five. With K K 5 and shared 2 7 9 of mixed
    // suits, v is {4, 4, 5, 5, 5, 5}: the minimum 4 throws away all three cards, the maximum 5
    // keeps the kings.
    const std::int32_t t = trickLevel < 0 ? *std::min_element(v, v + 6) : *std::max_element(v, v + 6);
    const std::int32_t g = static_cast<std::int32_t>(std::find(v, v + 6, t) - v);
    bool dispensable[3] = {};
    std::int32_t spare = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        // An own card is dispensable when the other five still reach t without it; in the K K 5
        // example only the 5 is.
        dispensable[i] = g < 3 && v[i] == t;
        spare += dispensable[i] ? 1 : 0;
    }
    bool hold[3] = {true, true, true};
    switch (t) {
        case kHighCard:
            hold[0] = hold[1] = hold[2] = false;
            break;
        case kOnePair:
        case kTwoPair:
        case kThreeOfAKind:
            for (std::int32_t i = 0; i < 3; ++i) {
                hold[i] = !dispensable[i];
            }
            // Three pairs, such as K 7 4 with shared K 7 4, stay two pair whichever card is left
            // out, so all three count as dispensable; the third is kept so that not everything
            // goes.
            if (t == kTwoPair && spare == 3) {
                hold[2] = true;
            }
            break;
        case kStraight:
        case kFlush:
        case kFullHouse:
            // These hands need all five cards, so at most one own card goes: the first whose
            // absence keeps t. When only shared cards can be left out, all three stay.
            if (g <= 2) {
                hold[g] = false;
            }
            break;
        default:
            break;
    }
    heldCount = 0;
    for (std::int32_t slot = 0; slot < PokerRow::kSlots; ++slot) {
        dealer.held[slot] = slot < 3 && hold[slot] ? 1 : 0;
        heldCount = static_cast<std::int16_t>(heldCount + dealer.held[slot]);
    }
    rankSetCount = 0;
    auto collect = [this](std::int16_t card) {
        const auto rank = static_cast<std::int16_t>(rankValueOf(card));
        // Ranks are stored once each; three own and three shared cards give at most six, the size
        // of rankSet.
        if (std::find(rankSet, rankSet + rankSetCount, rank) == rankSet + rankSetCount) {
            rankSet[rankSetCount++] = rank;
        }
    };
    for (std::int32_t i = 0; i < 3; ++i) {
        if (hold[i]) {
            collect(dealer.cards[i]);
        }
    }
    for (std::int32_t n = 0; n < 3; ++n) {
        collect(rows[kShared].cards[n]);
    }
    if (trickLevel < 3 || rankSetCount == 0) {
        return;
    }
    const std::int32_t wanted = rankSet[randomUint() % static_cast<std::uint32_t>(rankSetCount)];
    // The search runs from the end of the deck down and stops above the cards already drawn, and
    // never looks below position 12.
    const std::int32_t lowest = std::max<std::int32_t>(deckPos, 12);
    for (std::int32_t m = kDeckSize - 1; m >= lowest; --m) {
        if (rankValueOf(deck[m]) != wanted) {
            continue;
        }
        const std::int32_t chance = trickLevel + (wanted == PlayingCards::kTen ? 1 : 0);
        // At trick level 3 the swap happens when the roll modulo 10 is 0 to 2, or 0 to 3 for a
        // Ten; from level 10 it always passes. Only the first matching card found gets a roll, and
        // swapping keeps every card in the deck once.
        if (m != deckPos && rolls.next() % 10 < chance) {
            std::swap(deck[deckPos], deck[m]);
        }
        return;
    }
}

void PokerRules::helpPlayerDeal() {
    if (trickLevel > 0) {
        return;
    }
    PokerRow& player = rows[kPlayer];
    // Level 0 tries one block, level -2 three: those starting at 3, 9 and 10. Blocks from 9 on
    // overlap, each starting one card later.
    const std::int32_t tries = 1 - static_cast<std::int32_t>(trickLevel);
    std::int32_t bestStart = -1;
    std::int32_t best = kHighCard;
    for (std::int32_t n = 0; n < tries; ++n) {
        // The round's own block at 3, then the blocks from 9 on.
        const std::int32_t start = n == 0 ? 3 : 8 + n;
        if (start > kDeckSize - 3) {
            break;
        }
        // The player's row serves as scratch space here, with deck 6-8 taken as the shared cards.
        // It ends up holding the last block tried, so the result lies in the deck, not in the row.
        for (std::int32_t i = 0; i < 3; ++i) {
            player.cards[i] = deck[start + i];
            player.cards[3 + i] = deck[6 + i];
        }
        const std::int32_t value = bestValue(kPlayer);
        // Strictly greater, so equal blocks leave the earlier one chosen, and a block worth only a
        // high card is never picked.
        if (value > best) {
            best = value;
            bestStart = start;
        }
    }
    // A winning block starts at 9 or later, so the swap cannot overlap positions 3-5 or disturb
    // the shared cards at 6-8.
    if (bestStart > 3) {
        for (std::int32_t i = 0; i < 3; ++i) {
            std::swap(deck[3 + i], deck[bestStart + i]);
        }
    }
    std::fill(player.held, player.held + PokerRow::kSlots, 0);
}

void PokerRules::sortChosenCards(std::int32_t row) {
    PokerRow& cards = rows[row];
    std::int32_t slots[5];
    std::int16_t ids[5];
    std::int32_t n = 0;
    for (std::int32_t slot = 0; slot < PokerRow::kSlots && n < 5; ++slot) {
        if (cards.held[slot] != 0) {
            slots[n] = slot;
            ids[n++] = cards.cards[slot];
        }
    }
    // With fewer than five cards held the row keeps its order.
    if (n != 5) {
        return;
    }
    sortForHand(ids);
    for (std::int32_t i = 0; i < 5; ++i) {
        cards.cards[slots[i]] = ids[i];
    }
}

std::int32_t PokerRules::chooseDealerFinal() {
    PokerRow& dealer = rows[kDealer];
    copySharedInto(kDealer);
    std::int32_t v[PokerRow::kSlots];
    bestOfSix(kDealer, v);
    const std::int32_t best = *std::max_element(v, v + 6);
    const std::int16_t firstFive[5] = {dealer.cards[0], dealer.cards[1], dealer.cards[2], dealer.cards[3],
                                       dealer.cards[4]};
    // playerRank must already be set. The first five are the hand without slot 5, so this compares
    // the player with v[5].
    const bool beaten = playerRank > evaluateFive(firstFive);
    std::int32_t left = 0;
    for (std::int32_t j = 0; j < PokerRow::kSlots; ++j) {
        if (v[j] == best) {
            left = j;
            if (!beaten) {
                break;
            }
        }
    }
    for (std::int32_t slot = 0; slot < PokerRow::kSlots; ++slot) {
        dealer.held[slot] = slot != left ? 1 : 0;
    }
    // Whichever slot was picked, the five left score best, so the choice changes the cards shown
    // but not dealerRank.
    dealerRank = evaluateHand(kDealer);
    return left;
}

char PokerRules::dealerFace() {
    copySharedInto(kDealer);
    const std::int32_t best = bestValue(kDealer);
    std::fill(rows[kDealer].held, rows[kDealer].held + PokerRow::kSlots, 0);
    if (best == kThreeOfAKind) {
        return '5';
    }
    if (best == kTwoPair) {
        return 'C';
    }
    // The plain 0 is the null character, not the digit: a high card gives no face, while one pair,
    // a straight and anything higher give '0'.
    return best == kHighCard ? 0 : '0';
}

void PokerRules::shuffleDeck() {
    for (std::int32_t i = 0; i < kDeckSize; ++i) {
        // Only swaps are made, so the deck still holds each id once.
        std::swap(deck[i], deck[randomUint() % kDeckSize]);
    }
}

// trickLevel and rolls are left alone, so the help or hindrance earned so far carries into the
// next round.
void PokerRules::resetRound() {
    for (std::int32_t i = 0; i < kDeckSize; ++i) {
        deck[i] = static_cast<std::int16_t>(i);
    }
    deckPos = 0;
    shuffleDeck();
    for (PokerRow& row : rows) {
        row = PokerRow();
    }
    heldCount = 0;
    rankSetCount = 0;
    playerRank = dealerRank = kHighCard;
    outcome = 0;
}

std::int16_t PokerRules::drawCard() {
    const std::int16_t card = deck[deckPos % kDeckSize];
    // After position 51 the next draw starts again at 0, so cards can repeat unless resetRound
    // comes first.
    deckPos = static_cast<std::uint16_t>(deckPos >= kDeckSize - 1 ? 0 : deckPos + 1);
    return card;
}

void PokerRules::applyRoundResult(std::int32_t result) {
    // The cap keeps the 16-bit level from overflowing; a dealer win changes nothing.
    if (result == kPlayerWins && trickLevel < 0x7FFF) {
        ++trickLevel;
    }
}
