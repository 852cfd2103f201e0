// The field HUD's stick dead zone, shared by screens that read a stick.
#pragma once

#include <cmath>

#include "engine/core/vector_math.h"

// Zeroes each axis of the vector whose magnitude is at most 0.125.
inline void applyStickDeadZone(Zizuz::Math::Vector3& vector) {
    constexpr float kDeadZone = 0.125f;
    if (std::fabs(vector.getX()) <= kDeadZone) {
        vector.setX(0.0f);
    }
    if (std::fabs(vector.getY()) <= kDeadZone) {
        vector.setY(0.0f);
    }
}
