// The roles the item code gives a magic row's fields, in one place so that
// every rule reads the same field for the same meaning.
#pragma once

#include <cstdint>

#include "game/tables/magic_table.h"

namespace MagicFields {

inline std::uint16_t owner(const MagicRow& row) { return row.action.ownerId; }
// 20-22 arts, 23 and 30 crafts, 31 S-crafts, 32 brave orders.
inline std::uint8_t kind(const MagicRow& row) { return row.action.category; }
// 6 marks an order of the brave-order list; also the mode of the help text.
inline std::uint8_t subKind(const MagicRow& row) { return row.magicKind; }
inline std::uint8_t useKind(const MagicRow& row) { return row.magicKind; }
// 0 or less: not learned by level; -1: not learned at all.
inline std::int16_t learnLevel(const MagicRow& row) { return static_cast<std::int16_t>(row.magicValueA); }
inline std::uint16_t sortNumber(const MagicRow& row) { return row.action.aux1; }
inline std::uint8_t element(const MagicRow& row) { return row.action.element; }
inline std::uint8_t targetType(const MagicRow& row) { return row.action.area; }
inline std::int16_t areaSize(const MagicRow& row) { return row.action.rankValue1; }
inline std::uint8_t areaShape(const MagicRow& row) { return row.action.rankValue2; }

inline bool isCraftKind(std::uint8_t kind) { return kind == 23 || kind == 30 || kind == 31; }
inline bool isArtKind(std::uint8_t kind) { return kind == 20 || kind == 21 || kind == 22; }

}  // namespace MagicFields
