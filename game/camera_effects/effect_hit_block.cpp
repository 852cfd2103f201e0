/*
 * Decodes a node's raw parameter block into hit parameters and copies those of an effect's first
 * qualifying node into the hit data of a play work. The decoder is the one test of whether a node
 * carries a sphere; the search and the copy both go through it, so they agree on which node
 * counts.
 */
#include "game/camera_effects/effect_hit_block.h"

#include <cstring>

#include "game/camera_effects/effect_data.h"

namespace {

template <typename T>
T readAt(const std::uint8_t* bytes, std::uint32_t offset) {
    // Copied bytewise because a cast pointer into the block could break alignment and aliasing
    // rules.
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

bool readEffectHitBlock(const EffectNode& node, EffectHitBlock& out) {
    if ((node.contentFlags & EffectNode::kHasParamBlockG) == 0) {
        return false;
    }
    EffectHitBlock block;
    block.kind = readAt<std::uint16_t>(node.paramBlockG, 0);
    block.flags = readAt<std::uint32_t>(node.paramBlockG, 4);
    block.radius = readAt<float>(node.paramBlockG, 8);
    block.minStunTime = readAt<float>(node.paramBlockG, 12);
    // Not a number fails the test as well.
    if (!(block.radius > 0.0f)) {
        return false;
    }
    // Written only on success, so a refused node leaves the caller's block untouched.
    out = block;
    return true;
}

std::int32_t findEffectHitNode(const KX3EffectData& effect) {
    std::int32_t index = 0;
    for (const EffectNode* node : effect.nodes) {
        EffectHitBlock block;
        if (node != nullptr && readEffectHitBlock(*node, block)) {
            return index;
        }
        // Null nodes are counted too, so the result indexes effect.nodes directly.
        ++index;
    }
    return -1;
}

void takeEffectHitData(EffectHitData& hit, const KX3EffectData& effect) {
    const std::int32_t index = findEffectHitNode(effect);
    if (index < 0) {
        return;
    }
    EffectHitBlock block;
    (void)readEffectHitBlock(*effect.nodes[static_cast<std::uint32_t>(index)], block);
    hit.kind = block.kind;
    hit.flags = block.flags;
    hit.radius = block.radius;
    hit.minStunTime = block.minStunTime;
    hit.node = index;
    hit.placed = 0;
    hit.hit = 0;
}
