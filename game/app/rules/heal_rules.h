// The recovery rule: what an item, a craft or an effect of kind 100-124 or
// 362-364 heals or costs, with the master-quartz multipliers the caller has
// looked up for the character and a random source it chooses.
#pragma once

#include <cstdint>

namespace CharacterRules {

// The pools a recovery changes, taken from and written back to the
// character's status record by the caller.
struct HealPools {
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::uint16_t ep = 0;
    std::uint16_t maxEp = 0;
    std::uint16_t cp = 0;
    std::uint16_t maxCp = 0;
};

// One equipped master quartz's multipliers (0 when it has no such effect):
// HP-recovery crafts (source kind 20) and item recovery (source kinds above
// 128, HP and EP).
struct HealQuartz {
    const char* name = nullptr;
    std::int32_t level = 0;
    float craftHp = 0.0f;
    float item = 0.0f;
};

struct HealRequest {
    std::int32_t kind = 0;
    std::int32_t values[3] = {};
    std::uint8_t sourceKind = 0;
    bool apply = false;
    bool skipHpBonus = false;
    // The user's ATS for kinds 108 and 116; null without a user.
    const std::int32_t* userAts = nullptr;
    const HealQuartz* quartz = nullptr;  // up to two
    std::uint32_t quartzCount = 0;
    // The random numbers of kind 122; its lowest bit decides.
    std::uint32_t (*random)(void* state) = nullptr;
    void* randomState = nullptr;
};

// The amount healed (or lost) for the request; the pools change as the
// request's kind and apply switch say, never above their maxima.
std::int32_t calcHeal(const HealRequest& request, HealPools& target);

}  // namespace CharacterRules
