// Sampling routines of the particle random numbers.
#include "engine/particles/particle_random.h"

#include <algorithm>

namespace Zizuz {
namespace PParticle {
namespace {

// Turns hashed counter values into directions, points, vectors and lifetimes. The only random
// state is the caller's counter: the ball and vector routines advance it by what they used, while
// capDirection takes two counters by value and leaves advancing to its caller. A cone needs
// buildConeFrame first, and one frame can serve many capDirection calls.
void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void normaliseInPlace(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

}  // namespace

PConeFrame buildConeFrame(const float direction[3], float halfAngle) {
    PConeFrame frame{};
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    frame.m_cosLimit = std::clamp(std::cos(halfAngle), -1.0f, 1.0f);
    // A zero direction has no cone: its draws are zero vectors.
    if (!(length > 0.0f)) {
        return frame;
    }
    for (int axis = 0; axis < 3; ++axis) {
        frame.m_w[axis] = direction[axis] / length;
    }
    const float xAxis[3] = {1.0f, 0.0f, 0.0f};
    const float yAxis[3] = {0.0f, 1.0f, 0.0f};
    // The helper axis changes when w lies close to x, as the cross product of near-parallel
    // vectors is almost zero and loses its direction. For direction (0, 0, 2), w is (0, 0, 1), b
    // is (0, 1, 0) and a is (1, 0, 0).
    cross(frame.m_w, std::fabs(frame.m_w[0]) < 0.9f ? xAxis : yAxis, frame.m_b);
    normaliseInPlace(frame.m_b);
    cross(frame.m_b, frame.m_w, frame.m_a);
    normaliseInPlace(frame.m_a);
    return frame;
}

void capDirection(const PConeFrame& frame, std::uint32_t cosineCounter, std::uint32_t azimuthCounter, float out[3]) {
    // A cosine drawn evenly covers the cap evenly by area, whereas an evenly drawn angle would
    // crowd the axis. Equal counters would tie the azimuth to the cosine.
    const float cosT = randomInRange(cosineCounter, frame.m_cosLimit, 1.0f);
    // Rounding can lift cosT just above 1, and the square root of a negative would be NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = static_cast<float>(particleHash(azimuthCounter)) * 2.3283064e-10f * 6.2831855f;
    const float a = std::cos(phi) * sinT;
    const float b = std::sin(phi) * sinT;
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = frame.m_a[axis] * a + frame.m_b[axis] * b + frame.m_w[axis] * cosT;
    }
}

void unitBallPoint(std::uint32_t& counter, float out[3]) {
    for (;;) {
        const float x = signedUnitRandom(counter);
        const float y = signedUnitRandom(counter + 1);
        const float z = signedUnitRandom(counter + 2);
        // Advancing before the test gives a rejected try new values; acceptance on the second try
        // moves the counter by 6.
        counter += 3;
        if (x * x + y * y + z * z <= 1.0f) {
            out[0] = x;
            out[1] = y;
            out[2] = z;
            return;
        }
    }
}

void randomVector4(std::uint32_t& counter, const float lo[4], const float hi[4], float out[4]) {
    for (std::uint32_t index = 0; index < 4; ++index) {
        out[index] = randomInRange(counter + index, lo[index], hi[index]);
    }
    counter += 4;
}

void writeLifetime(float* lifeTriple, float lifetime) {
    // The floor bounds the inverse: a lifetime of 0 is stored as 0.01, 100, 0.01.
    const float life = std::max(lifetime, 0.01f);
    lifeTriple[0] = life;
    lifeTriple[1] = 1.0f / life;
    lifeTriple[2] = life;
}

}  // namespace PParticle
}  // namespace Zizuz
