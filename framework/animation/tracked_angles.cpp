// Euler angles tracked by their sines, cosines and turns.
#include "framework/animation/tracked_angles.h"

#include <cmath>

#include "framework/animation/matrix_helpers.h"

using Zizuz::Math::Vector3;

void FDaeTrackedAngles::reset() {
    for (int axis = 0; axis < 3; ++axis) {
        m_sines[axis] = 0.0f;
        m_cosines[axis] = 1.0f;
        m_turns[axis] = 0;
    }
    m_sines[3] = 0.0f;
    m_cosines[3] = 1.0f;
    m_turns[3] = 0;
}

// Angles well inside +-pi make no turn; the others count theirs.
void FDaeTrackedAngles::setExact(const Vector3& angles) {
    m_sines[3] = 0.0f;
    m_cosines[3] = 1.0f;
    m_turns[3] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float value = angles[axis];
        sineAndCosine(value, m_sines[axis], m_cosines[axis]);
        m_turns[axis] = 0;
        if (!(std::fabs(value) < 3.1415f) && std::isfinite(value)) {
            const float principal = std::atan2(m_sines[axis], m_cosines[axis]);
            m_turns[axis] = static_cast<std::int32_t>(std::lround((value - principal) / kTwoPi));
        }
    }
}

float principalAngle(float sine, float cosine) {
    const float across = std::fabs(cosine);
    const float up = std::fabs(sine);
    const float larger = across > up ? across : up;
    if (!(larger > 0.0f) || !std::isfinite(larger)) {
        return std::atan2(sine, cosine);
    }
    // atan of the smaller over the larger (0..1) as an odd polynomial
    // (absolute error below 4e-8), then moved into its octant.
    const float t = (across > up ? up : across) / larger;
    const float t2 = t * t;
    float atan = -4.053914052e-03f;
    atan = atan * t2 + 2.186051976e-02f;
    atan = atan * t2 - 5.590869019e-02f;
    atan = atan * t2 + 9.641921505e-02f;
    atan = atan * t2 - 1.390851776e-01f;
    atan = atan * t2 + 1.994654247e-01f;
    atan = atan * t2 - 3.332985868e-01f;
    atan = atan * t2 + 9.999993350e-01f;
    atan *= t;
    if (up > across) {
        atan = 1.57079637f - atan;
    }
    if (std::signbit(cosine)) {
        atan = FDaeTrackedAngles::kPi - atan;
    }
    return std::copysign(atan, sine);
}

float FDaeTrackedAngles::angle(int axis) const {
    const float principal = principalAngle(m_sines[axis], m_cosines[axis]);
    return m_turns[axis] == 0 ? principal : principal + kTwoPi * static_cast<float>(m_turns[axis]);
}

Vector3 FDaeTrackedAngles::angles() const { return Vector3(angle(0), angle(1), angle(2)); }
