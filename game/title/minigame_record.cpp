#include "game/title/minigame_record.h"

#include "framework/core/text_helpers.h"

namespace {

constexpr std::uint32_t kCardFlagsByte = 88;

}  // namespace

std::uint32_t MinigameRecord::getCardFlags(std::uint16_t card) const {
    if (card >= kCards) {
        return 0;
    }
    const std::uint8_t* at = m_bytes + kCardFlagsByte + 4 * card;
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void MinigameRecord::addCardFlags(std::uint16_t card, std::uint32_t bits) {
    if (card >= kCards) {
        frameworkLog(1, "カード番号が不正です(%d/%d)\n", card, static_cast<int>(kCards));
        return;
    }
    const std::uint32_t flags = getCardFlags(card) | bits;
    std::uint8_t* at = m_bytes + kCardFlagsByte + 4 * card;
    for (std::uint32_t n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(flags >> (8 * n));
    }
}
