// The mini-game record inside the game data (992 bytes: the card decks,
// the card collection and the best results of mini-games 12 to 16), read
// and changed in place. Deck, slot, row and index arguments are not range
// checked: the games pass their own fixed ranges.
#pragma once

#include <cstdint>

class MinigameRecord {
public:
    static constexpr std::uint32_t kSize = 992;
    static constexpr std::uint32_t kCards = 48;
    static constexpr std::uint32_t kDecks = 4;
    static constexpr std::uint32_t kDeckSlots = 20;
    static constexpr std::uint8_t kEmptySlot = 99;

    explicit MinigameRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    // The state after construction: every deck slot 99, the four bytes at
    // 81 99, everything else 0.
    void construct();

    std::uint8_t getDeckCard(std::uint8_t deck, std::uint8_t slot) const;
    // Returns the slot written.
    std::uint8_t setDeckCard(std::uint8_t deck, std::uint8_t slot, std::uint8_t card);

    // The card's flag word (bit 0 obtained, bit 1 seen); 0 for 48 or more.
    std::uint32_t getCardFlags(std::uint16_t card) const;
    // ORs the bits in; a number of 48 or more is refused with a log line.
    void addCardFlags(std::uint16_t card, std::uint32_t bits);

    std::uint32_t getBest12(std::uint32_t row, std::uint32_t column) const;
    void setBest12(std::uint32_t row, std::uint32_t column, std::uint32_t value);
    std::uint32_t getBest13() const;
    void setBest13(std::uint32_t value);
    std::uint32_t getBest14(std::uint32_t row, std::uint32_t column) const;
    void setBest14(std::uint32_t row, std::uint32_t column, std::uint32_t value);
    std::uint32_t getBest15(std::uint32_t index) const;
    void setBest15(std::uint32_t index, std::uint32_t value);
    std::uint32_t getBest16(std::uint32_t row, std::uint32_t column) const;
    void setBest16(std::uint32_t row, std::uint32_t column, std::uint32_t value);

private:
    std::uint32_t word(std::uint32_t at) const;
    void setWord(std::uint32_t at, std::uint32_t value);

    std::uint8_t* m_bytes;
};
