// One prize of the endless dungeon's prize pools: its kind, number and
// scenario flag, the layers it can be won on and whether it is taken.
#pragma once

#include <cstdint>

struct PrizeEntry {
    static constexpr std::uint32_t kMaxLayers = 8;

    std::uint8_t kind = 0;  // 2, 4, 8, 16 or 64
    std::uint8_t taken = 0;  // the flag was set when the pool was built
    std::uint16_t index = 0;
    std::uint16_t flag = 0;
    std::uint8_t layerCount = 0;
    std::uint8_t layers[kMaxLayers] = {};

    bool hasLayer(std::uint32_t layer) const {
        for (std::uint32_t n = 0; n < layerCount; ++n) {
            if (layers[n] == layer) {
                return true;
            }
        }
        return false;
    }
};
