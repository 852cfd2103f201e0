// The mini-game record inside the game data (992 bytes: the card decks,
// the card collection and the best results), read and changed in place.
#pragma once

#include <cstdint>

class MinigameRecord {
public:
    static constexpr std::uint32_t kSize = 992;
    static constexpr std::uint32_t kCards = 48;

    explicit MinigameRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    // The card's flag word (bit 0 obtained, bit 1 seen); 0 for 48 or more.
    std::uint32_t getCardFlags(std::uint16_t card) const;
    // ORs the bits in; a number of 48 or more is refused with a log line.
    void addCardFlags(std::uint16_t card, std::uint32_t bits);

private:
    std::uint8_t* m_bytes;
};
