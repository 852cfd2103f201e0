// The per-draw record an emitter instance fills for its emitter's geometry
// operations: the published particles and the camera's directions.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PParticle {

class PParticleElementConfigs;

struct PGeometryContext {
    // The instance's first record, its layout, count and stride.
    const unsigned char* m_particles = nullptr;
    const PParticleElementConfigs* m_layout = nullptr;
    // Record indices in drawing order, or null for storage order.
    const std::uint32_t* m_drawOrder = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_stride = 0;
    // The camera's left and up directions in the particles' space.
    float crossLeftCamera[4] = {};
    float crossUpCamera[4] = {};
};

}  // namespace PParticle
}  // namespace Zizuz
