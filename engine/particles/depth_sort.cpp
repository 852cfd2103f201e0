// The depth sort of particles.
#include "engine/particles/depth_sort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/array.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_element_layout.h"

namespace Zizuz {
namespace PParticle {
namespace {

struct PSortPair {
    float m_key;
    std::uint32_t m_index;
};
static_assert(sizeof(PSortPair) == 8, "pairs are 8 bytes");

PArray<unsigned char, 8> g_scratch;

}  // namespace

void sortParticlesByDepth(PGeometryContext& context) {
    const std::uint32_t count = context.m_count;
    if (count == 0 || context.m_particles == nullptr) {
        return;
    }
    const std::uint64_t bytes = std::uint64_t{count} * sizeof(PSortPair);
    if (g_scratch.count() < bytes) {
        if (bytes > PArray<unsigned char, 8>::kCountMask ||
            g_scratch.resize(static_cast<std::uint32_t>(bytes)) != ZE_RESULT_NO_ERROR) {
            return;
        }
    }
    std::uint32_t offset = 0;
    if (context.m_layout != nullptr) {
        (void)context.m_layout->findElementOffset(getPositionVelocityLifetimeElement(), &offset);
    }
    const float* left = context.crossLeftCamera;
    const float* up = context.crossUpCamera;
    // Our cameras look along their -z, so left x up points away from the
    // viewer: up x left points back at it, and ascending keys along it draw
    // the farthest particles first, as blending needs.
    const float dx = up[1] * left[2] - up[2] * left[1];
    const float dy = up[2] * left[0] - up[0] * left[2];
    const float dz = up[0] * left[1] - up[1] * left[0];
    auto* pairs = reinterpret_cast<PSortPair*>(g_scratch.m_els);
    for (std::uint32_t index = 0; index < count; ++index) {
        float position[3];
        std::memcpy(position, context.m_particles + std::uint64_t{index} * context.m_stride + offset, sizeof(position));
        float key = dx * position[0] + dy * position[1] + dz * position[2];
        // A NaN key would break the ordering the sort relies on: such
        // particles go last.
        if (std::isnan(key)) {
            key = std::numeric_limits<float>::infinity();
        }
        pairs[index] = PSortPair{key, index};
    }
    std::sort(pairs, pairs + count, [](const PSortPair& a, const PSortPair& b) { return a.m_key < b.m_key; });
    for (std::uint32_t index = 0; index < count; ++index) {
        // Index i is written at 4i, over pairs already read.
        const std::uint32_t record = pairs[index].m_index;
        std::memcpy(g_scratch.m_els + std::uint64_t{index} * 4, &record, sizeof(record));
    }
    context.m_drawOrder = reinterpret_cast<const std::uint32_t*>(g_scratch.m_els);
}

std::uint32_t getSortScratchSize() {
    return g_scratch.count();
}

void releaseSortScratch() {
    g_scratch.reset();
}

}  // namespace PParticle
}  // namespace Zizuz
