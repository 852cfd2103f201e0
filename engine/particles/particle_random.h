// Particle random numbers: a stateless hash of a 32-bit counter, which every
// emission kernel draws from, and the sampling routines built on it. A job's
// counter advances by the values its particles use, so a frame's particles
// depend only on the seed the job was given.
#pragma once

#include <cmath>
#include <cstdint>

namespace Zizuz {
namespace PParticle {

inline std::uint32_t particleHash(std::uint32_t k) {
    std::uint32_t x = (k ^ 0xBC602Fu) * 0x9E3779B9u;
    x = x ^ (x << 6) ^ (x >> 26);
    x = x * 0x9E3779B9u;
    return x + ((x << 5) ^ (x >> 12));
}

// lo + (hi - lo) x hash / 2^32 in single precision.
inline float randomInRange(std::uint32_t k, float lo, float hi) {
    return static_cast<float>(particleHash(k)) * (hi - lo) * 2.3283064e-10f + lo;
}

// base - variance to base + variance.
inline float randomAround(std::uint32_t k, float base, float variance) {
    return randomInRange(k, base - variance, base + variance);
}

// In [-1, 1].
inline float signedUnitRandom(std::uint32_t k) {
    return static_cast<float>(particleHash(k)) * 2.0f * 2.3283064e-10f - 1.0f;
}

struct PConeFrame {
    float m_a[3];
    float m_b[3];
    float m_w[3];
    float m_cosLimit;
};

// The frame of a cone of the half-angle around the direction (a unit or a
// zero vector).
PConeFrame buildConeFrame(const float direction[3], float halfAngle);
// A unit vector uniformly on the cap of the frame's half-angle.
void capDirection(const PConeFrame& frame, std::uint32_t cosineCounter, std::uint32_t azimuthCounter, float out[3]);
// A point in the unit ball from the counter on, three values a try; the
// counter is left after the accepted try.
void unitBallPoint(std::uint32_t& counter, float out[3]);
// Four draws between lo[i] and hi[i] from the counter on; it advances by 4.
void randomVector4(std::uint32_t& counter, const float lo[4], const float hi[4], float out[4]);
// At least 0.01 seconds, written as remaining life, its inverse and lifetime.
void writeLifetime(float* lifeTriple, float lifetime);

}  // namespace PParticle
}  // namespace Zizuz
