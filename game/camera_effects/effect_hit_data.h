// The hit data of a playing effect: the hit parameters its effect data gives
// (kind, minimum stun time, flags, radius; see effect_hit_block.h), the hit
// sphere that moves from its previous to its current position each frame,
// and the owner's callback the work calls every frame while the hit is
// enabled. A world hit stores its point and the angle of its normal.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class EffectPlayWork;
class ObjectBase;

using EffectHitCallback = std::int32_t (*)(EffectPlayWork* work, ObjectBase* owner, std::uint64_t value);

struct EffectHitData {
    // Flag bits.
    static constexpr std::uint32_t kEnabled = 0x1;
    static constexpr std::uint32_t kEndAfterHit = 0x4;
    static constexpr std::uint32_t kWorldGroupA = 0x8;
    static constexpr std::uint32_t kWorldGroupB = 0x10;
    static constexpr std::uint32_t kMapObjects = 0x80;
    static constexpr std::uint32_t kQuarterRadius = 0x200;
    static constexpr std::uint32_t kWorldMask = 0x400;

    std::uint16_t kind = 0;
    float minStunTime = 0.0f;
    std::uint32_t flags = 0;
    float radius = 0.0f;
    // The effect's node whose first live instance carries the sphere; -1:
    // the sphere follows the work's position.
    std::int32_t node = -1;
    Zizuz::Math::Vector3 previous = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 current = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The sphere has a place (the first frame only sets it).
    std::uint8_t placed = 0;
    std::uint8_t hit = 0;
    Zizuz::Math::Vector3 hitPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float hitAngle = 0.0f;
    // Map objects of type 6 and 7 the effect hits run it.
    void (*hitReaction)(EffectPlayWork* work, ObjectBase* object) = nullptr;
    EffectHitCallback callback = nullptr;
    ObjectBase* owner = nullptr;
    std::uint64_t value = 0;
};
