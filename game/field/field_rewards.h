// What one hit on a breakable object did, and the rewards a monster beaten
// on the field gives.
#pragma once

#include <cstdint>

struct BreakHit {
    std::uint16_t sound = 0;
    std::int32_t hitEffect = 0;
    // 0 when the object's variant plays none.
    std::int32_t breakEffect = 0;
    float effectHeight = 0.0f;
    bool broke = false;
    bool dropped = false;
    bool startedFunction = false;
    std::uint32_t pieces = 0;
};

struct FieldMonsterReward {
    struct Drop {
        std::uint16_t item = 9999;
        std::uint16_t minimum = 0;
        std::uint16_t maximum = 0;
        std::uint8_t chance = 0;
    };
    Drop drops[2];
};

// The count of a drop: the minimum, or a draw from minimum to maximum when
// the maximum differs and is not 0.
std::uint32_t rewardCount(std::uint16_t minimum, std::uint16_t maximum);
