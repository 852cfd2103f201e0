// The status records and id lists of the game data as a save image holds
// them, written and read field by field.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

struct BraveOrderEntry;
struct ItemEntry;

namespace SaveRecords {

inline constexpr std::uint32_t kStatusSize = 80;
inline constexpr std::uint32_t kBonusSize = 20;

void putStatus(std::uint8_t* at, const KX3App::CharacterStatus& status);
void getStatus(const std::uint8_t* at, KX3App::CharacterStatus& status);
void putBonus(std::uint8_t* at, const KX3App::StatusBonus& bonus);
void getBonus(const std::uint8_t* at, KX3App::StatusBonus& bonus);

// The 64 saved brave-order entries into entries (at least 64), skipping
// those whose second u16 is 0xFFFF; the count kept.
std::uint32_t getBraveOrder(const std::uint8_t* in, BraveOrderEntry* entries);

// A saved 16-byte inventory entry; its count 0 ends a saved list.
void getInventoryEntry(const std::uint8_t* at, ItemEntry& entry);

// slots u16 entries: the first ids of the list, the rest 0xFFFF.
void putIds(std::uint8_t* at, std::uint32_t slots, const std::uint16_t* ids, std::uint32_t count);

}  // namespace SaveRecords
