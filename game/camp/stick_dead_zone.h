// The stick dead zone of the field's menus and maps: a raw stick component
// of 0.125 or less counts as centred.
#pragma once

#include <cmath>

#include "engine/core/vector_math.h"

inline constexpr float kMenuStickDeadZone = 0.125f;

inline float applyStickDeadZone(float component) {
    return std::fabs(component) <= kMenuStickDeadZone ? 0.0f : component;
}

// Both components of a stick of two floats; null is ignored.
inline void applyStickDeadZone(float* stick) {
    if (stick == nullptr) {
        return;
    }
    stick[0] = applyStickDeadZone(stick[0]);
    stick[1] = applyStickDeadZone(stick[1]);
}

// The X and Y components of a stick vector; Z is left alone.
inline void applyStickDeadZone(Zizuz::Math::Vector3& vector) {
    vector.setX(applyStickDeadZone(vector.getX()));
    vector.setY(applyStickDeadZone(vector.getY()));
}
