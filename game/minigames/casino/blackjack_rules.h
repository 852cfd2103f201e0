// The blackjack table's rules: the shoe, the two hands and their totals,
// the outcome of a round, the bias that helps a losing player, and the
// dealing, rigged both ways: the dealer plays to a trick mode drawn each
// round from weights by the player's win level, and the cards a losing
// player receives are steered by his bias. The table (MiniGame09) keeps one
// of these and shows what it deals; nothing here knows a widget.
#pragma once

#include <cstdint>

#include "game/minigames/casino/casino_random.h"
#include "game/minigames/casino/playing_cards.h"

struct Mg09ProbData;

struct BlackjackDeckEntry {
    std::int16_t cardId = 0;
    std::uint8_t dealt = 0;
};

struct BlackjackHand {
    static constexpr std::uint16_t kMaxCards = 7;
    std::int16_t cards[kMaxCards] = {};
    std::uint16_t count = 0;
};

class BlackjackRules {
public:
    static constexpr std::int32_t kPlayer = 0;
    static constexpr std::int32_t kDealer = 1;
    static constexpr std::int32_t kModes = 7;

    // Outcome codes of judge.
    enum Outcome : std::int32_t {
        kPlayerWins = 1,
        kPlayerBlackjack = 2,
        kDealerBlackjack = 3,
        kPlayerSevenCards = 4,
        kDealerWins = 5,
        kPush = 6,
        kPlayerBust = 7,
        kDealerBust = 8,
        kBothBlackjack = 9,
        kBothSevenCards = 10,
        kBothBust = 11,
    };
    static bool isWin(std::int32_t outcome) {
        return outcome == kPlayerWins || outcome == kPlayerSevenCards || outcome == kDealerBust;
    }
    static bool isLoss(std::int32_t outcome) {
        return outcome == kDealerBlackjack || outcome == kDealerWins || outcome == kPlayerBust;
    }

    // The blackjack total of the hand: faces count 10, one Ace 11 when the
    // sum stays at 21 or less. 0 while the totals are hidden (the table's
    // menu and after-result states).
    std::uint16_t handTotal(std::int32_t hand) const;
    // The total with one more card: an Ace adds 11 while that stays at 21 or
    // less; an Ace already counted 11 is not counted again.
    std::uint16_t totalWith(std::int32_t hand, std::int32_t cardId) const;
    // Whether an undealt card would bring the hand to exactly the total.
    bool deckHasCardFor(std::int32_t hand, std::int32_t total) const;
    // deckPos on to the next undealt entry, wrapping; at most 52 steps, so a
    // fully dealt shoe leaves it where it was.
    void skipCard();
    // From deckPos, the first of at most 52 candidates that accepts; when
    // none does, deckPos stays where the step after the last left it.
    template <class Accepts>
    void searchDeck(Accepts accepts) {
        for (std::int32_t tested = 0; tested < PlayingCards::kDeckSize; ++tested) {
            if (accepts(deck[deckPos].cardId)) {
                return;
            }
            skipCard();
        }
    }
    // Rigs deckPos for the hand, then deals the card there and moves on: the
    // new deckPos, or -1 (nothing dealt) when deckPos is past the shoe or
    // the hand is full.
    std::int32_t dealCard(std::int32_t hand);
    std::int32_t judge() const;

    // Every entry back in order and undealt, then shuffled.
    void shuffleDeck();
    // The same swaps over the order as it is (the shuffle after the stake).
    void reshuffleDeck();
    // A new round: the shuffled shoe, empty hands, the trick mode undrawn.
    void resetRound();
    // The dealer's trick mode of the round from the weights of the win level
    // (Mg09DataTable::probsFor); none, or weights that sum to 0 or less,
    // give mode 0.
    void chooseTrickMode(const Mg09ProbData* weights);
    // The bias and losing streak after a round's outcome.
    void applyRoundBias(std::int32_t outcome);
    // Whether the dealer takes another card: below 17 with fewer than 7.
    bool dealerTakesCard() const;
    // The dealer's card shown to the player (0 or 1) once both are dealt,
    // and the total shown with it (an Ace 1, faces 10).
    std::int32_t dealerUpCard() const;
    std::uint16_t dealerShown() const;
    std::uint16_t cardsOf(std::int32_t hand) const { return hands[hand].count; }

    BlackjackDeckEntry deck[PlayingCards::kDeckSize];
    std::uint16_t deckPos = 0;
    BlackjackHand hands[2];
    std::uint16_t playerTotal = 0;
    std::uint16_t dealerTotal = 0;
    std::uint16_t playerCards = 0;
    std::uint16_t dealerCards = 0;
    std::int32_t trickMode = -1;
    std::int16_t playerBias = 0;
    std::int16_t loseStreak = 0;
    std::uint32_t winLevel = 0;
    std::int32_t result = 0;
    bool totalsHidden = false;
    // The rigging rolls.
    CasinoRandom rolls;

private:
    void rigDealer();
    void helpPlayer();
};
