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

float FDaeTrackedAngles::angle(int axis) const {
    const float principal = std::atan2(m_sines[axis], m_cosines[axis]);
    return m_turns[axis] == 0 ? principal : principal + kTwoPi * static_cast<float>(m_turns[axis]);
}

Vector3 FDaeTrackedAngles::angles() const { return Vector3(angle(0), angle(1), angle(2)); }
