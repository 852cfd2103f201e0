// The fishing notebook's records as the game data keeps them: 48 records of
// 160 bytes, one per fish, with 64 catch counters each.
#pragma once

#include <cstdint>

constexpr std::uint32_t kFishRecordCount = 48;
constexpr std::uint32_t kFishRecordSize = 160;

// The record's catches as a 16-bit sum that stops at 9999.
std::uint16_t getFishRecordTotal(const std::uint8_t* record);
// How many of the 48 records have a catch.
std::uint32_t countRecordedFish(const std::uint8_t* records);

// The counter bits of a fish that count as caught for the party groups of
// the mask (work 92 widened): bit 0 always, 0x200 for group 1, 0x100 for
// group 2, 0x400 for group 4; every group with allGroups.
std::uint32_t caughtFishBits(std::uint32_t groupMask, bool allGroups);
// The fish kinds 0-47 that are registered in the notebook and caught: a
// catch in their record, or a counter sharing a bit with the mask.
std::uint32_t countCaughtFishKinds(const std::uint8_t* records, const std::uint32_t counters[kFishRecordCount],
                                   const bool registered[kFishRecordCount], std::uint32_t bits);
