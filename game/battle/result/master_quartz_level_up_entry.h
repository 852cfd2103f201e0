// One master quartz that gained levels in the battle, in the order the
// victory sequence adds them to the level-up screen.
#pragma once

#include <cstdint>

struct MasterQuartzLevelUpEntry {
    std::uint16_t itemId = 9999;
    // The level reached (1-15).
    std::uint16_t newLevel = 0;
    // The quartz's experience after the battle.
    std::int32_t experience = 0;
};
