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
