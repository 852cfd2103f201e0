// The id lists and counts of a save image as a restore reads them. The image
// is a file the player can edit: ids outside 0-63 are dropped with a log
// line, since every user of these lists indexes 64-entry areas by them, and
// the saved character count is held to the 144 records there are.
#pragma once

#include <cstdint>

#include "game/app/save/save_image_layout.h"

inline constexpr std::uint32_t kPartySlots = 64;
inline constexpr std::uint32_t kFixedMemberSlots = 4;
inline constexpr std::uint32_t kTeamSlots = 64;

// Every saved id of a party or fixed-member list that is not 0xFFFF, in slot
// order (empty slots are skipped); the number written to out.
std::uint32_t readSavedPartyIds(const std::uint8_t* image, const FSaveSection& list, std::uint16_t* out,
                                std::uint32_t capacity);
// The ids of team 0-14 up to its first 0xFFFF; 0 for other teams.
std::uint32_t readSavedTeamList(const std::uint8_t* image, std::uint32_t team, std::uint16_t* out,
                                std::uint32_t capacity);
// The saved character count, at most 144.
std::uint32_t readSavedCharacterCount(const std::uint8_t* image);
