// The shared steps of the position, velocity and lifetime emissions.
#include "engine/particles/emission_record.h"

#include <cmath>
#include <cstring>

#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_random.h"

namespace Zizuz {
namespace PParticle {

// Stores new particles for the position, velocity and lifetime emissions and prepares the points
// and directions they are built from. New records follow the m_particleCount existing ones, so
// index 0 is the first new particle.
void writePositionVelocityLifetime(PParticleProcessBlock& particles, std::uint32_t index, std::uint32_t offset,
                                   const float position[3], const float velocity[3], float lifetime) {
    unsigned char* bytes = particles.record(particles.m_particleCount + index) + offset;
    float record[12];
    // Floats 3 and 7 are not assigned below, so the old element is read first for them to go back
    // unchanged.
    std::memcpy(record, bytes, sizeof(record));
    std::memcpy(record, position, 3 * sizeof(float));
    std::memcpy(record + 4, velocity, 3 * sizeof(float));
    writeLifetime(record + 8, lifetime);
    std::memcpy(bytes, record, sizeof(record));
}

void ballPointTowards(std::uint32_t& counter, const float* pole, float out[3]) {
    unitBallPoint(counter, out);
    // Mirroring keeps the distance from the centre; a zero pole never mirrors.
    if (pole != nullptr && out[0] * pole[0] + out[1] * pole[1] + out[2] * pole[2] < 0.0f) {
        out[0] = -out[0];
        out[1] = -out[1];
        out[2] = -out[2];
    }
}

void normaliseOrZero(float v[3]) {
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // The test also fails for NaN, which leaves such a vector as it is.
    if (squared > 0.0f) {
        const float scale = 1.0f / std::sqrt(squared);
        v[0] *= scale;
        v[1] *= scale;
        v[2] *= scale;
    }
}

}  // namespace PParticle
}  // namespace Zizuz
