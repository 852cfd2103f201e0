// Euler angles (x, y, z) kept as the sines and cosines of their axes and the
// whole turns each made past +-pi: the IK passes add each turn's angles by
// the sum formulas instead of taking them out of the turn with atan2 and asin
// and putting them back into a matrix with sin and cos. An axis's angle is
// atan2(sine, cosine) + 2 pi turns.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/vector_math.h"

struct FDaeTrackedAngles {
    static constexpr float kPi = 3.14159274f;
    static constexpr float kTwoPi = 6.28318548f;

    float m_sines[3];
    float m_cosines[3];
    std::int32_t m_turns[3];

    // Zero angles.
    void reset();
    void setExact(const Zizuz::Math::Vector3& angles);
    float angle(int axis) const;
    Zizuz::Math::Vector3 angles() const;
    // Adds angles of at most pi each, given by their sines and cosines, when
    // no axis can leave low..high wherever its result stands in the range
    // its turns and half circle allow (so that a clamp to them would never
    // act); false leaves the angles as they were.
    bool addWithin(const float* sines, const float* cosines, const Zizuz::Math::Vector3& low,
                   const Zizuz::Math::Vector3& high);
};

// The sines and cosines of matrix3ToEuler(quaternionToMatrix3(turn)) for a
// unit turn, without trigonometry; false near the gimbal case (|sin y| above
// 0.999), where the angles must be taken the exact way.
bool eulerSinesOfTurn(const Zizuz::Math::Quat& turn, float* sines, float* cosines);

// Inline: the IK passes take both for every link of every pass.
inline bool FDaeTrackedAngles::addWithin(const float* sines, const float* cosines, const Zizuz::Math::Vector3& low,
                                          const Zizuz::Math::Vector3& high) {
    float newSines[3];
    float newCosines[3];
    std::int32_t newTurns[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float s = m_sines[axis];
        const float c = m_cosines[axis];
        float sine = s * cosines[axis] + c * sines[axis];
        float cosine = c * cosines[axis] - s * sines[axis];
        // Back onto the unit circle, so that many passes do not drift.
        const float fix = 1.5f - 0.5f * (sine * sine + cosine * cosine);
        sine *= fix;
        cosine *= fix;
        // An angle of at most pi crosses -pi upwards only from the upper
        // half into the lower, and downwards the other way.
        const bool wasUpper = !std::signbit(s);
        const bool isUpper = !std::signbit(sine);
        std::int32_t turns = m_turns[axis];
        if (!std::signbit(sines[axis])) {
            turns += wasUpper && !isUpper ? 1 : 0;
        } else {
            turns -= !wasUpper && isUpper ? 1 : 0;
        }
        // No turn keeps the angle within +-pi; a turn up takes it past pi
        // and, from the lower half, to at most 2 pi; a turn down likewise.
        const bool within = turns == 0    ? low[axis] <= -FDaeTrackedAngles::kPi && high[axis] >= FDaeTrackedAngles::kPi
                            : turns == 1  ? !isUpper && low[axis] <= FDaeTrackedAngles::kPi && high[axis] >= FDaeTrackedAngles::kTwoPi
                            : turns == -1 ? isUpper && low[axis] <= -FDaeTrackedAngles::kTwoPi && high[axis] >= -FDaeTrackedAngles::kPi
                                          : false;
        if (!within) {
            return false;
        }
        newSines[axis] = sine;
        newCosines[axis] = cosine;
        newTurns[axis] = turns;
    }
    for (int axis = 0; axis < 3; ++axis) {
        m_sines[axis] = newSines[axis];
        m_cosines[axis] = newCosines[axis];
        m_turns[axis] = newTurns[axis];
    }
    return true;
}

inline bool eulerSinesOfTurn(const Zizuz::Math::Quat& turn, float* sines, float* cosines) {
    // The columns' entries the angles are read from, as quaternionToMatrix3
    // forms them.
    const float x = turn.getX(), y = turn.getY(), z = turn.getZ(), w = turn.getW();
    const float c0x = 1.0f - 2.0f * (y * y + z * z);
    const float c0y = 2.0f * (x * y + w * z);
    const float c0z = 2.0f * (x * z - w * y);
    const float c1z = 2.0f * (y * z + w * x);
    const float c2z = 1.0f - 2.0f * (x * x + y * y);
    const float n0 = std::sqrt(c0x * c0x + c0y * c0y + c0z * c0z);
    const float sinY = -(c0z / n0);
    // matrix3ToEuler's own test of the gimbal case, on the same value.
    if (!(sinY >= -0.999f && sinY <= 0.999f)) {
        return false;
    }
    const float hz = std::sqrt(c0x * c0x + c0y * c0y);
    const float hx = std::sqrt(c1z * c1z + c2z * c2z);
    if (!(hz > 1e-3f && hx > 1e-3f)) {
        return false;
    }
    sines[0] = c1z / hx;
    cosines[0] = c2z / hx;
    sines[1] = sinY;
    cosines[1] = hz / n0;
    sines[2] = c0y / hz;
    cosines[2] = c0x / hz;
    return true;
}
