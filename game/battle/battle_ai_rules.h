// What the AI's files share: the condition bits its decisions read, the
// categories they tell apart and small lookups on a fighter.
#pragma once

#include <cstdint>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"

namespace BattleAiRules {

// First-list bits.
constexpr std::uint32_t kCraftSeal = 0x2;
constexpr std::uint32_t kArtsSeal = 0x4;
constexpr std::uint32_t kNoSides = 0x200;
constexpr std::uint32_t kConfused = 0x400;
constexpr std::uint32_t kStopsCharge = 0x4000;
// Second-list bits.
constexpr std::uint32_t kSealedAttack2 = 0x10;
constexpr std::uint32_t kSBreakReady2 = 0x40;
constexpr std::uint32_t kBreakState2 = 0x1000;
constexpr std::uint32_t kOtherSideOnly2 = 0x2000;
constexpr std::uint32_t kOwnSideOnly2 = 0x20000;
// Work flags: the S-craft reservation, the stand place a route chose.
constexpr std::uint32_t kSCraftReserved = 0x10;
constexpr std::uint32_t kChoseStandPlace = 0x2;

inline bool inRange(std::uint8_t v, std::uint8_t a, std::uint8_t b) { return v >= a && v <= b; }
// Arts, charged crafts, crafts and S-crafts.
inline bool isCraftOrArts(std::uint8_t c) { return inRange(c, 20, 23) || c == 30 || c == 31; }

inline std::uint32_t firstList(const BattleCharWork& c) {
    return c.magicWork != nullptr ? c.magicWork->getConditionFlags(false) : 0;
}
inline std::uint32_t secondList(const BattleCharWork& c) {
    return c.magicWork != nullptr ? c.magicWork->getCond2Flags() : 0;
}
// A condition of the mask whose value has the sign (0: any) in the list.
inline bool carriesSigned(const BattleCharWork* c, std::uint32_t mask, std::uint32_t sign, bool second) {
    return c != nullptr && c->magicWork != nullptr &&
           c->magicWork->findConditionSlot(mask, static_cast<std::int32_t>(sign), second, false) != nullptr;
}
inline const char* aiFighterName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.text() : ""; }

}  // namespace BattleAiRules
