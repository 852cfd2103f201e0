// What the field map keeps of its characters beside the character list:
// the companion ids handed out, the rider seats and the mount, the story
// stage record and the names whose map assets are never shown.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class CharWork;

// A follower's place behind the one it follows.
struct FollowerSeat {
    float angle;
    float distance;
};
// The seat's values; option bit 0x2 swaps seats 0 and 1.
FollowerSeat followerSeatValues(std::int32_t seat, std::uint32_t options);

struct StageCharacterRecord {
    static constexpr std::uint32_t kStageCapacity = 50;
    std::uint8_t count = 0;
    std::uint16_t flags[kStageCapacity] = {};
    float scale = 1.0f;
    float height = 1.6f;
    float radius = 0.1f;
};

struct AssetExclusion {
    char text[32];
};

struct FieldCharacterRecords {
    static constexpr std::uint16_t kAnyChrIdFirst = 3400;
    static constexpr std::uint16_t kAnyChrIdLast = 3408;
    static constexpr std::uint32_t kRiderSeats = 3;
    // The companion ids in use (3400-3408).
    Zizuz::PArray<std::uint16_t> anyChrIds;
    std::uint16_t savedLeaderId = 0xFFFF;
    // The character the scripts made the field's companion (0xFFFF none).
    std::uint16_t companionId = 0xFFFF;
    StageCharacterRecord stage;
    Zizuz::PArray<AssetExclusion> exclusions;
};
