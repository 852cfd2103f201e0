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

// The popup kinds of an interaction target: above it and above the leader.
struct InteractionKinds {
    std::int32_t action;
    std::int32_t button;
};

// What the field shows for its interaction target.
struct InteractionState {
    std::int32_t actionKind = 255;
    std::int32_t buttonKind = 255;
    std::int32_t priority = 0;
    float scale = 1.0f;
    std::uint8_t inWorld = 0;
    float cameraAlignment = 0.0f;
    // Suppresses every target.
    std::uint8_t noInteraction = 0;
    // Times the action popup was opened, so that a kept target shows it once.
    std::uint32_t actionOpens = 0;
};

// The look-point priority rule: 128, 256 or 0 by type; flag bit 3 forces 128.
std::int32_t lookPointPriority(std::uint16_t type, std::uint16_t flags);
// The popup kinds of a look point by type (the "other" row for unknown types).
InteractionKinds lookPointKinds(std::uint16_t type, bool talkedTo);
