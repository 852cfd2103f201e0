// What the position, velocity and lifetime emissions share: the element
// they write for a new particle and the point they draw in the ball around
// the emitter.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PParticle {

struct PParticleProcessBlock;

// The new particle's PositionVelocityLifetime element at the record's
// offset, written whole; the padding floats keep what the record held.
void writePositionVelocityLifetime(PParticleProcessBlock& particles, std::uint32_t index, std::uint32_t offset,
                                   const float position[3], const float velocity[3], float lifetime);
// A point in the unit ball from the counter on (as unitBallPoint), mirrored
// to the pole's side of the centre when a pole is given.
void ballPointTowards(std::uint32_t& counter, const float* pole, float out[3]);
// The vector at unit length; a zero one stays zero.
void normaliseOrZero(float v[3]);

}  // namespace PParticle
}  // namespace Zizuz
