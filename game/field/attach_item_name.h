// The asset an attachment slot of a character puts on it: the worn item's
// attach row (a shared costume standing in for an empty costume slot), the
// character's default rows, then its name-table row.
#pragma once

#include <cstdint>

class KX3App;

// Slot kinds with a name-table fallback.
inline constexpr std::uint16_t kCostumeSlot = 5;
inline constexpr std::uint16_t kFaceSlot = 9;

// Fallback (which may be null) when nothing names an asset. The item's
// variant id (its package index) goes to outVariantId when it has one.
const char* getAttachItemName(const KX3App& app, std::uint16_t chrId, const char* fallback, std::uint16_t slotKind,
                              std::int32_t* outVariantId);

// The costume a character wears (slot kind 5: its worn or shared item, else
// its default rows), or fallback: a model the caller names stands where the
// name table's own model would come last.
const char* getWornCostumeName(const KX3App& app, std::uint16_t chrId, const char* fallback);
