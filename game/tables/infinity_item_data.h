// The endless-dungeon item record, which the shop's Infinity bargain pick
// reads from the mode's maze table.
#pragma once

#include <cstdint>

struct InfinityItemData {
    std::uint16_t rankValues[6] = {};
    std::uint16_t flags = 0;
    std::uint8_t sub = 0;
    std::uint16_t itemId = 0;
    std::uint32_t rankMask = 0;
    std::uint16_t tail = 0;
    bool used = false;
};
