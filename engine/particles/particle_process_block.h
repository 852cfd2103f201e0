// The record a simulation job hands to every emission and update operation
// of a portion: its particle records, their layout and the current step.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PParticle {

class PParticleElementConfigs;

struct PParticleProcessBlock {
    const PParticleElementConfigs* m_particleElements = nullptr;
    std::uint32_t m_stride = 0;
    const unsigned char* m_templateParticle = nullptr;
    // The portion's first record in this frame's particle data.
    unsigned char* m_particles = nullptr;
    std::uint32_t m_particleCapacity = 0;
    // Live records, packed from m_particles.
    std::uint32_t m_particleCount = 0;
    // The portion's dead area, null without one.
    unsigned char* m_deadRecords = nullptr;
    std::uint32_t m_deadCapacity = 0;
    // Records copied to the dead area in the current sub-step.
    std::uint32_t m_deadRecordCount = 0;
    float m_timeStep = 0.0f;
    float m_boundsMin[3] = {};
    float m_boundsMax[3] = {};

    unsigned char* record(std::uint32_t index) const { return m_particles + std::uint64_t{index} * m_stride; }
};

}  // namespace PParticle
}  // namespace Zizuz
