/*
 * Deals and scores blackjack rounds, steering the cards by moving deckPos over a shuffled deck
 * instead of reordering it. A round runs from resetRound through chooseTrickMode and a series of
 * dealCard calls to judge, whose outcome applyRoundBias turns into the bias for later rounds.
 * dealCard first lets rigDealer or helpPlayer move deckPos, then stores the hand's card count and
 * total. Those stored values, not the hands, are what judge and dealerTakesCard read. Cards passed
 * over stay undealt and can come up again when deckPos wraps.
 */
#include "game/minigames/casino/blackjack_rules.h"

#include <algorithm>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/minigames/casino/casino_data_table.h"

namespace {

using PlayingCards::kDeckSize;

// A card's blackjack value with the Ace as 1.
std::int32_t cardValue(std::int32_t cardId) { return std::min(PlayingCards::rankValueOf(cardId), 10); }

}  // namespace

std::uint16_t BlackjackRules::handTotal(std::int32_t hand) const {
    if (totalsHidden) {
        return 0;
    }
    std::int32_t sum = 0;
    bool ace = false;
    for (std::uint16_t n = 0; n < hands[hand].count; ++n) {
        const std::int32_t value = cardValue(hands[hand].cards[n]);
        sum += value;
        ace = ace || value == 1;
    }
    // The sum has each Ace as 1, so raising one adds 10: Ace and Six make 7, then 17; with a Nine
    // the sum is 16 and stays. Two Aces give 12, as a second raise would pass 21.
    return static_cast<std::uint16_t>(ace && sum <= 11 ? sum + 10 : sum);
}

std::uint16_t BlackjackRules::totalWith(std::int32_t hand, std::int32_t cardId) const {
    const std::int32_t total = handTotal(hand);
    const std::int32_t value = cardValue(cardId);
    // Starts from the finished total, where an Ace may already stand at 11 and is not lowered: Ace
    // and Six plus a Nine give 26 here, while handTotal gives 16 once the Nine is in the hand. A
    // new Ace makes 21 from 10, but 12 from 11.
    const std::int32_t withAce = value == 1 && total + 11 <= 21 ? total + 11 : total + value;
    return static_cast<std::uint16_t>(withAce);
}

bool BlackjackRules::deckHasCardFor(std::int32_t hand, std::int32_t total) const {
    for (const BlackjackDeckEntry& entry : deck) {
        if (entry.dealt == 0 && totalWith(hand, entry.cardId) == total) {
            return true;
        }
    }
    return false;
}

// Steps at least once, so the current entry is left even when it is undealt. The searches rely on
// landing on undealt entries, since they test only the card id.
void BlackjackRules::skipCard() {
    for (std::int32_t step = 0; step < kDeckSize; ++step) {
        deckPos = static_cast<std::uint16_t>(deckPos >= kDeckSize - 1 ? 0 : deckPos + 1);
        if (deck[deckPos].dealt == 0) {
            return;
        }
    }
}

// Chooses the dealer's next card by the trick mode. It relies on playerTotal and the dealer's hand
// as they are at this moment, so the order of deals matters.
void BlackjackRules::rigDealer() {
    const std::uint16_t held = hands[kDealer].count;
    if (held == 0 || trickMode < 0 || trickMode >= kModes) {
        // The first card is never rigged, nor a round without a mode.
        return;
    }
    auto t = [this](std::int32_t card) { return static_cast<std::int32_t>(totalWith(kDealer, card)); };
    if (trickMode == 0) {
        // Mode 0 builds a bust in two steps: a Ten first takes a Two to Six for 12 to 16, then
        // from 14 an Eight or higher is looked for.
        if (held == 1) {
            searchDeck([&](std::int32_t card) { return t(card) >= 12 && t(card) <= 16; });
        } else {
            searchDeck([&](std::int32_t card) { return t(card) > 21; });
        }
        return;
    }
    // Modes 1 to 5 aim at 17 to 21, mode 6 at the player's total. In mode 3 with 14 held, a Five
    // is sought for 19; if none is left, a card that stays at or below 19 will do.
    const std::int32_t target = trickMode == 6 ? playerTotal : 16 + trickMode;
    if (held == 1) {
        // The second card should leave the dealer at 16 or less, so that he draws again towards
        // the target. Mode 1 also accepts 17, which is its target already.
        const std::int32_t below = trickMode != 6 && target == 17 ? 18 : 17;
        searchDeck([&](std::int32_t card) { return t(card) < below; });
    } else if (deckHasCardFor(kDealer, target)) {
        searchDeck([&](std::int32_t card) { return t(card) == target; });
    } else {
        searchDeck([&](std::int32_t card) { return t(card) <= target; });
    }
}

void BlackjackRules::helpPlayer() {
    if (playerBias >= 0) {
        return;
    }
    // applyRoundBias gives -2 or -4 as negative bias, so strength is 2 or 4 and b, the starting
    // percentage for passing over a card, is 33 or 55.
    const std::int32_t strength = -static_cast<std::int32_t>(playerBias);
    std::int32_t b = (strength + 1) * 11;
    const std::uint16_t held = hands[kPlayer].count;
    auto candidate = [this] { return static_cast<std::int32_t>(deck[deckPos].cardId); };
    if (held <= 1) {
        // Low cards (Ace to Eight) are passed over, ever less often.
        for (std::int32_t k = strength; k >= 1; k -= 2) {
            // With strength 4 a low card is passed on a roll below 4 in ten, then below 2; with
            // strength 2 there is one try, below 2. The second card goes through this filter and
            // the next one.
            if (PlayingCards::rankIndexOf(candidate()) <= 7 && rolls.next() % 10 < k) {
                skipCard();
            }
        }
    }
    if (held == 1) {
        // The second card avoids a total of 17 to 19.
        for (;;) {
            const std::int32_t t = totalWith(kPlayer, candidate());
            if (t < 17 || t > 19 || rolls.next() % 100 >= b) {
                return;
            }
            skipCard();
            b -= 20;
        }
    }
    if (held >= 2) {
        const std::int32_t total = handTotal(kPlayer);
        // From here cards that give 17 to d, or more than 22, may be passed over. At 15, d is 18:
        // a Two, a Three or an Eight and up can be skipped, while a Four to Six is taken at once.
        // Each skip lowers b by 5.
        const std::int32_t d = total == 16 ? 17 : total == 15 ? 18 : 19;
        for (;;) {
            const std::int32_t t = totalWith(kPlayer, candidate());
            if (t > 22 && rolls.next() % 100 < b) {
                skipCard();
                b -= 5;
                continue;
            }
            if (t < 17 || t > d || rolls.next() % 100 >= b) {
                return;
            }
            skipCard();
            b -= 5;
        }
    }
}

std::int32_t BlackjackRules::dealCard(std::int32_t hand) {
    // The count check also guards the write into the fixed array of 7 cards. The result is a deck
    // position, not the dealt card, which is the last one in the hand.
    if (deckPos >= kDeckSize || hands[hand].count >= BlackjackHand::kMaxCards) {
        return -1;
    }
    if (hand == kDealer) {
        rigDealer();
    } else {
        helpPlayer();
    }
    BlackjackHand& cards = hands[hand];
    cards.cards[cards.count++] = deck[deckPos].cardId;
    deck[deckPos].dealt = 1;
    ++(hand == kDealer ? dealerCards : playerCards);
    (hand == kDealer ? dealerTotal : playerTotal) = handTotal(hand);
    // Moves off the dealt entry so that the next deal starts from an undealt one.
    skipCard();
    return deckPos;
}

// The order of the tests decides the result: a bust comes before seven cards, and seven cards
// before either blackjack. A 21 from three cards loses to the dealer's two-card 21, because
// blackjacks are settled before totals are compared.
std::int32_t BlackjackRules::judge() const {
    const std::int32_t a = playerTotal;
    const std::int32_t b = dealerTotal;
    const std::int32_t m = playerCards;
    const std::int32_t k = dealerCards;
    if (a > 21) {
        return b <= 21 ? kPlayerBust : kBothBust;
    }
    if (m == 7) {
        return k == 7 ? kBothSevenCards : kPlayerSevenCards;
    }
    const bool playerBlackjack = a == 21 && m == 2;
    const bool dealerBlackjack = b == 21 && k == 2;
    if (playerBlackjack) {
        return dealerBlackjack ? kBothBlackjack : kPlayerBlackjack;
    }
    if (dealerBlackjack) {
        return kDealerBlackjack;
    }
    if (a == b) {
        return kPush;
    }
    if (b < a) {
        return kPlayerWins;
    }
    // Here the dealer's total is above the player's, so only now can it be over 21.
    return b <= 21 ? kDealerWins : kDealerBust;
}

void BlackjackRules::shuffleDeck() {
    for (std::int32_t n = 0; n < kDeckSize; ++n) {
        deck[n] = BlackjackDeckEntry{static_cast<std::int16_t>(n), 0};
    }
    reshuffleDeck();
}

void BlackjackRules::reshuffleDeck() {
    for (std::int32_t j = 0; j < kDeckSize; ++j) {
        // Only the ids change places; the dealt flags stay with their positions and deckPos does
        // not move.
        std::swap(deck[j].cardId, deck[randomUint() % kDeckSize].cardId);
    }
}

// The bias, losing streak and win level are left alone, as they carry over between rounds. Until
// chooseTrickMode runs, the mode of -1 leaves the dealer's cards unsteered.
void BlackjackRules::resetRound() {
    shuffleDeck();
    deckPos = 0;
    hands[kPlayer] = BlackjackHand();
    hands[kDealer] = BlackjackHand();
    playerTotal = dealerTotal = 0;
    playerCards = dealerCards = 0;
    trickMode = -1;
    result = 0;
}

void BlackjackRules::chooseTrickMode(const Mg09ProbData* row) {
    std::int64_t sum = 0;
    for (std::int32_t mode = 0; row != nullptr && mode < kModes; ++mode) {
        sum += row->weights[mode];
    }
    if (row == nullptr || sum <= 0) {
        // The weighted draw has nothing to divide by: the dealer plays to bust.
        frameworkLog(6, "MiniGame09: no trick weights for win level %u; the dealer plays mode 0\n",
                     static_cast<unsigned>(winLevel));
        trickMode = 0;
        return;
    }
    std::int64_t r = randomIntRange(0, static_cast<std::uint32_t>(std::min<std::int64_t>(sum, 0xFFFFFFFFll)));
    trickMode = 0;
    for (std::int32_t mode = 0; mode < kModes; ++mode) {
        // Walks the weights, taking each from the draw: with 10, 30 and 60, a draw of 25 fails the
        // first, becomes 15 and picks mode 1. Mode 0 stands if no weight catches the draw.
        if (r < row->weights[mode]) {
            trickMode = mode;
            return;
        }
        r -= row->weights[mode];
    }
}

void BlackjackRules::applyRoundBias(std::int32_t outcome) {
    if (isWin(outcome)) {
        const std::int16_t before = loseStreak;
        loseStreak = static_cast<std::int16_t>(std::max(0, before - 1));
        // A win takes one step off the streak, so help fades slowly: from 3 losses the bias stays
        // -4, from 2 it becomes -2, from 1 or 0 it is 3, which helpPlayer treats as no help.
        // Pushes and shared results change nothing.
        playerBias = static_cast<std::int16_t>(loseStreak >= 2 ? -4 : before == 2 ? -2 : 3);
    } else if (outcome == kPlayerBlackjack) {
        loseStreak = 0;
        playerBias = 3;
    } else if (isLoss(outcome)) {
        loseStreak = static_cast<std::int16_t>(std::min(0x7FFF, loseStreak + 1));
        playerBias = static_cast<std::int16_t>(loseStreak == 1 ? -2 : -4);
    }
}

// The total counts an Ace as 11 where it fits, so the dealer stands on Ace and Six.
bool BlackjackRules::dealerTakesCard() const { return dealerTotal <= 16 && dealerCards < BlackjackHand::kMaxCards; }

// An Ace in either place is the card shown. Otherwise the second card shows, unless the first is a
// picture card: King and Five show the King, Five and Six the Six.
std::int32_t BlackjackRules::dealerUpCard() const {
    const BlackjackHand& dealer = hands[kDealer];
    if (dealer.count < 2) {
        return 0;
    }
    const std::int32_t first = PlayingCards::rankValueOf(dealer.cards[0]);
    const std::int32_t second = PlayingCards::rankValueOf(dealer.cards[1]);
    if (first == PlayingCards::kAce) {
        return 0;
    }
    if (first <= PlayingCards::kTen) {
        return 1;
    }
    return second == PlayingCards::kAce ? 1 : 0;
}

std::uint16_t BlackjackRules::dealerShown() const {
    const BlackjackHand& dealer = hands[kDealer];
    if (dealer.count == 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(cardValue(dealer.cards[std::min<std::int32_t>(dealerUpCard(), dealer.count - 1)]));
}
