// An effect's hit sphere as its file gives it: a node whose parameter block
// G (content flag 0x10) holds the hit parameters. The 16 bytes, little
// endian: the hit kind (16-bit), 2 bytes unused, the hit flags (32-bit, the
// bits of EffectHitData; bit 0 enables the hit), the sphere's radius and the
// minimum stun time (floats). A node with a radius above 0 carries a
// sphere; the first such node of the effect is the one its play works use,
// and the sphere follows that node's first live instance.
#pragma once

#include <cstdint>

#include "game/camera_effects/effect_hit_data.h"

class EffectNode;
class KX3EffectData;

struct EffectHitBlock {
    std::uint16_t kind = 0;
    std::uint32_t flags = 0;
    float radius = 0.0f;
    float minStunTime = 0.0f;
};

// The node's hit parameters; false when it carries no sphere.
bool readEffectHitBlock(const EffectNode& node, EffectHitBlock& out);
// The index of the effect's first node with a sphere; -1 when none.
std::int32_t findEffectHitNode(const KX3EffectData& effect);
// A work's hit data at play: kind, flags, radius and stun time from the
// effect's hit node, the sphere not yet placed. An effect without one leaves
// the hit data as it is.
void takeEffectHitData(EffectHitData& hit, const KX3EffectData& effect);
