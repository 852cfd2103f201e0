// Small angle and flag helpers of the player's steps.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/angles.h"

namespace FieldAngles {

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

// Into -pi to pi.
inline float wrapPi(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a < -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

// Into 0 to 2 pi.
inline float wrapTwoPi(float a) {
    a = std::fmod(a, 2.0f * kPi);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// Whether the application (null: none) has the state flag bit set.
template <class App>
bool stateFlag(const App* app, std::uint32_t bit) {
    return app != nullptr && (app->getStateFlags() & (1u << bit)) != 0;
}

}  // namespace FieldAngles
