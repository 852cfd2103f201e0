// The roles the item code gives the item table's per-kind fields, in one
// place so that every rule reads the same byte for the same meaning.
#pragma once

#include <cstdint>

#include "game/tables/item_table.h"

namespace ItemRow {

constexpr std::uint32_t kUniqueFlag = 0x8000000u;
constexpr std::uint32_t kPlainHelpFlag = 0x1000u;
constexpr std::uint32_t kNoVardanListFlag = 0x800u;

inline std::uint8_t category(const ItemData& row) { return row.action.category; }
inline std::uint16_t owner(const ItemData& row) { return row.action.ownerId; }
inline std::uint16_t sortNumber(const ItemData& row) { return row.action.aux1; }
// 0 N, 1 R, 2 SR, 3 UR.
inline std::uint8_t rarity(const ItemData& row) { return row.extraA; }
// Nonzero for items that act like a magic when used.
inline std::uint8_t useKind(const ItemData& row) { return row.extraB; }
// The element bits of categories 192-194; two items sharing one conflict.
inline std::uint8_t elementBits(const ItemData& row) { return row.action.area; }
// Equipment range; the integer part is a quartz's rarity.
inline float rangeOrRarity(const ItemData& row) { return row.action.range; }
inline std::uint32_t displayMode(const ItemData& row) { return row.action.param; }
// The kind of categories 193-195, and the card number of category 134.
inline std::uint8_t kindByte(const ItemData& row) { return static_cast<std::uint8_t>(row.action.aux2); }
// A board cover's (category 198) texture number and the texture option its
// texture loads with: its first two stat words, which a cover has no use
// for otherwise.
inline std::uint16_t coverNumber(const ItemData& row) { return static_cast<std::uint16_t>(row.stats[0]); }
inline std::uint32_t coverTextureOption(const ItemData& row) { return static_cast<std::uint32_t>(row.stats[1]); }
// 1 or 2 for quartz that exclude each other within a line.
inline std::uint16_t quartzGroup(const ItemData& row) { return row.quartzKind; }

}  // namespace ItemRow
