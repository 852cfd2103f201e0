// The poker table's rules: three private cards a side and three shared, one
// exchange each, the best five of six compared by category alone. The
// dealer decides its exchange from what its cards could make; a signed
// trick level helps the player's first three cards (0 or below), has the
// dealer exchange badly (below 0) and draws it matching cards (3 or more).
// The table (MiniGame10) keeps one of these and shows its rows.
#pragma once

#include <cstdint>

#include "game/minigames/casino/casino_random.h"
#include "game/minigames/casino/playing_cards.h"

struct PokerRow {
    static constexpr std::int32_t kSlots = 6;
    // Slots 0-2 the side's own cards, 3-5 copies of the shared ones.
    std::int16_t cards[kSlots] = {};
    // Kept in the exchange, or chosen for the final five.
    std::uint8_t held[kSlots] = {};
    std::uint16_t count = 0;
};

class PokerRules {
public:
    static constexpr std::int32_t kPlayer = 0;
    static constexpr std::int32_t kDealer = 1;
    static constexpr std::int32_t kShared = 2;

    enum Category : std::int32_t {
        kHighCard = 4,
        kOnePair = 5,
        kTwoPair = 6,
        kThreeOfAKind = 7,
        kStraight = 8,
        kFlush = 9,
        kFullHouse = 10,
        kFourOfAKind = 11,
        kStraightFlush = 12,
        kRoyalFlush = 13,
    };
    enum Outcome : std::int32_t { kPlayerWins = 1, kDealerWins = 2, kTie = 3 };

    // The category of five card ids.
    static std::int32_t evaluateFive(const std::int16_t (&ids)[5]);
    // The category of the row's five held cards; high card unless exactly
    // five are held.
    std::int32_t evaluateHand(std::int32_t row) const;
    // v_j of the row: the category of its six cards without card j.
    void bestOfSix(std::int32_t row, std::int32_t (&values)[PokerRow::kSlots]) const;
    std::int32_t bestValue(std::int32_t row) const;
    // 1 when the player's category is higher, 3 when equal, 2 otherwise.
    std::int32_t compareHands() const;
    // The dealer's kept cards for the exchange (heldCount, rankSet), and at
    // trick level 3 or more a matching card brought to deckPos.
    void dealerChooseHold();
    // Before a round's first deal, at trick level 0 or below: the best block
    // of three among the candidates becomes the player's first three.
    void helpPlayerDeal();
    // The five chosen cards of the row reordered for display, in the slots
    // they were chosen in.
    void sortChosenCards(std::int32_t row);
    // The dealer's final five: every card but the one whose leaving out
    // leaves the most (the first of equals; the last when the player's five
    // already beat its cards 0-4); the slot left out.
    std::int32_t chooseDealerFinal();
    // The face the dealer's best hand gives (the first face part), or 0 to
    // leave the face; the dealer's held flags are cleared.
    char dealerFace();
    // Shared cards copied into the row's slots 3-5.
    void copySharedInto(std::int32_t row);
    void shuffleDeck();
    // deck[i] = i, deckPos 0, shuffled; the rows emptied.
    void resetRound();
    // The next card of the deck, wrapping.
    std::int16_t drawCard();
    // A win raises the trick level, a tie leaves it.
    void applyRoundResult(std::int32_t result);

    std::int16_t deck[PlayingCards::kDeckSize] = {};
    std::uint16_t deckPos = 0;
    PokerRow rows[3];
    std::int16_t trickLevel = 0;
    std::int16_t heldCount = 0;
    std::int16_t rankSet[PokerRow::kSlots] = {};
    std::int16_t rankSetCount = 0;
    std::int32_t playerRank = kHighCard;
    std::int32_t dealerRank = kHighCard;
    std::int32_t outcome = 0;
    CasinoRandom rolls;
};
