/*
 * Reads and writes one block of bytes that the class points to but does not own. Deck cards are
 * single bytes reached directly, while the other accessors go through word and setWord, which
 * handle 32 bits one byte at a time, low byte first. That keeps the layout the same for any
 * alignment or processor byte order. Nothing is cached, so a write shows in the next read.
 */
#include "game/title/minigame_record.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

// The 48 flag words fill bytes 88 to 279, just short of the results at 288.
constexpr std::uint32_t kCardFlagsByte = 88;
constexpr std::uint32_t kMarkerBytes = 81;
constexpr std::uint32_t kBest12Byte = 288;
constexpr std::uint32_t kBest13Byte = 416;
constexpr std::uint32_t kBest14Byte = 544;
constexpr std::uint32_t kBest15Byte = 672;
constexpr std::uint32_t kBest16Byte = 800;

}  // namespace

void MinigameRecord::construct() {
    // The zero fill must come first, since the next two overwrite parts of it: bytes 0 to 79 and
    // 81 to 84. Byte 80 stays 0.
    std::memset(m_bytes, 0, kSize);
    std::memset(m_bytes, kEmptySlot, kDecks * kDeckSlots);
    std::memset(m_bytes + kMarkerBytes, kEmptySlot, 4);
}

std::uint8_t MinigameRecord::getDeckCard(std::uint8_t deck, std::uint8_t slot) const {
    // Deck 2, slot 5 is byte 45; slot 20 would already be the next deck's first.
    return m_bytes[kDeckSlots * deck + slot];
}

std::uint8_t MinigameRecord::setDeckCard(std::uint8_t deck, std::uint8_t slot, std::uint8_t card) {
    m_bytes[kDeckSlots * deck + slot] = card;
    return slot;
}

std::uint32_t MinigameRecord::word(std::uint32_t at) const {
    const std::uint8_t* p = m_bytes + at;
    // The casts come before the shifts, so a high byte of 128 or more never reaches an int's sign
    // bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void MinigameRecord::setWord(std::uint32_t at, std::uint32_t value) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        m_bytes[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

std::uint32_t MinigameRecord::getCardFlags(std::uint16_t card) const {
    return card < kCards ? word(kCardFlagsByte + 4 * card) : 0;
}

void MinigameRecord::addCardFlags(std::uint16_t card, std::uint32_t bits) {
    if (card >= kCards) {
        frameworkLog(1, "カード番号が不正です(%d/%d)\n", card, static_cast<int>(kCards));
        return;
    }
    setWord(kCardFlagsByte + 4 * card, getCardFlags(card) | bits);
}

std::uint32_t MinigameRecord::getBest12(std::uint32_t row, std::uint32_t column) const {
    // Two words per row: row 1, column 1 is byte 300.
    return word(kBest12Byte + 8 * row + 4 * column);
}
void MinigameRecord::setBest12(std::uint32_t row, std::uint32_t column, std::uint32_t value) {
    setWord(kBest12Byte + 8 * row + 4 * column, value);
}
std::uint32_t MinigameRecord::getBest13() const { return word(kBest13Byte); }
void MinigameRecord::setBest13(std::uint32_t value) { setWord(kBest13Byte, value); }
std::uint32_t MinigameRecord::getBest14(std::uint32_t row, std::uint32_t column) const {
    return word(kBest14Byte + 8 * row + 4 * column);
}
void MinigameRecord::setBest14(std::uint32_t row, std::uint32_t column, std::uint32_t value) {
    setWord(kBest14Byte + 8 * row + 4 * column, value);
}
std::uint32_t MinigameRecord::getBest15(std::uint32_t index) const { return word(kBest15Byte + 4 * index); }
void MinigameRecord::setBest15(std::uint32_t index, std::uint32_t value) { setWord(kBest15Byte + 4 * index, value); }
std::uint32_t MinigameRecord::getBest16(std::uint32_t row, std::uint32_t column) const {
    // Three words per row: row 2, column 1 is byte 828.
    return word(kBest16Byte + 12 * row + 4 * column);
}
void MinigameRecord::setBest16(std::uint32_t row, std::uint32_t column, std::uint32_t value) {
    setWord(kBest16Byte + 12 * row + 4 * column, value);
}
