/*
 * Small stateless helpers for drawing code: easing curves, angle wrapping and differences, a few
 * integer and vector utilities, and the recovery of Euler angles from rotation matrices. Angles
 * are in radians except in the two degree wrappers. The wrapping loops add or take one turn at a
 * time, so their cost grows with the distance from the range.
 */
#include "game/draw/draw_math.h"

#include <cmath>

#include "engine/core/angles.h"

using Zizuz::Math::kPi;

namespace DrawMath {
namespace {

constexpr float kTurn = 6.2831855f;

void normalise(float* out, const float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int n = 0; n < 3; ++n) {
        out[n] = v[n] / length;
    }
}

float wrapPi(float x) {
    if (x < -kPi) {
        while (x < -kPi) {
            x += kTurn;
        }
    } else {
        while (x > kPi) {
            x -= kTurn;
        }
    }
    return x;
}

}  // namespace

float lerpEaseIn(float t, float a, float b) { return t * t * (b - a) + a; }

// The phase turns the cosine into sin(t * pi / 2): a at t = 0, b at t = 1, and about 0.707 of the
// way at t = 0.5.
float lerpSineOut(float t, float a, float b) { return std::cos(t * 1.5707964f + 4.712389f) * (b - a) + a; }

float lerpCosine(float t, float a, float b) { return (std::cos(t * kPi + kPi) + 1.0f) * 0.5f * (b - a) + a; }

// Shortest signed turn from a to b: 3 to -3 gives -6, then about 0.283 after adding a turn.
float wrapAngleDiff(float a, float b) {
    float d = wrapPi(b) - wrapPi(a);
    if (std::fabs(d) > kPi) {
        d = d >= 0.0f ? d - kTurn : d + kTurn;
    }
    return d;
}

// Shifts b by at most one turn towards a: a = 3, b = -3 gives about 3.283.
float unwrapAngleNear(float a, float b) {
    if (b - a > kPi && b > a) {
        return b - kTurn;
    }
    if (b - a < -kPi && a > b) {
        return b + kTurn;
    }
    return b;
}

// Inputs are not wrapped first and only one turn is corrected, so they should already lie within a
// turn of each other.
float angleDiff(float a, float b) {
    const float d = b - a;
    if (std::fabs(d) > kPi) {
        return d < 0.0f ? d + kTurn : d - kTurn;
    }
    return d;
}

void absDiff3(float* out, const float* a, const float* b) {
    for (int n = 0; n < 3; ++n) {
        out[n] = std::fabs(b[n] - a[n]);
    }
}

// The range is half open: 180 becomes -180, while -180 stays.
float wrapDegrees180(float x) {
    while (x >= 180.0f) {
        x -= 360.0f;
    }
    while (x < -180.0f) {
        x += 360.0f;
    }
    return x;
}

float wrapDegrees360(float x) {
    while (x >= 360.0f) {
        x -= 360.0f;
    }
    while (x < 0.0f) {
        x += 360.0f;
    }
    return x;
}

float pulse(float t) {
    // Quantised to 100 steps over a period of 2 in t. At t = 0.5 the step is 25, the sine peaks
    // and the result is 0.5, the maximum.
    const auto n = static_cast<std::int32_t>(t * 0.5f * 100.0f) % 100;
    return (std::sin(static_cast<float>(n) / 100.0f * kTurn) * 0.5f + 0.5f) * 0.5f;
}

// Powers of ten for digits 1 to 8: n = 3 gives 100.
std::uint32_t digitPlace(std::uint32_t n) {
    if (n == 0 || n >= 9) {
        return 0;
    }
    std::uint32_t place = 1;
    for (std::uint32_t k = 1; k < n; ++k) {
        place *= 10;
    }
    return place;
}

std::int32_t gcd(std::int32_t a, std::int32_t b) {
    std::int32_t x = a > b ? a : b;
    std::int32_t y = a > b ? b : a;
    while (y != 0) {
        const std::int32_t r = x % y;
        x = y;
        y = r;
    }
    return x;
}

void matrixToEuler(float* out, const float* c0In, const float* c1In, const float* c2In) {
    float c0[3];
    float c1[3];
    float c2[3];
    normalise(c0, c0In);
    normalise(c1, c1In);
    normalise(c2, c2In);
    // Near the poles two of the angles turn about the same axis, so the first is fixed at 0 and
    // the third carries the whole turn.
    if (c0[2] < -0.999999f) {
        out[0] = 0.0f;
        out[1] = 1.5707964f;
        out[2] = std::atan2(c2[1], c1[1]);
    } else if (c0[2] > 0.999999f) {
        out[0] = 0.0f;
        out[1] = -1.5707964f;
        out[2] = -std::atan2(c2[1], c1[1]);
    } else {
        out[0] = std::atan2(c1[2], c2[2]);
        out[1] = std::asin(-c0[2]);
        out[2] = std::atan2(c0[1], c0[0]);
    }
}

// Unlike the column form this does not normalise, so the matrix must be free of scale.
Zizuz::Math::Vector3 matrixToEuler(const Zizuz::Math::Matrix4& m) {
    const auto r = [&](int row, int c) { return m.getElem(row, c); };
    const float r2y = r(2, 1);
    if (std::fabs(r2y - 1.0f) < 1e-7f) {
        return Zizuz::Math::Vector3(-1.5707964f, 0.0f, -std::atan2(r(1, 0), r(0, 0)));
    }
    if (std::fabs(r2y + 1.0f) < 1e-7f) {
        return Zizuz::Math::Vector3(1.5707964f, 0.0f, -std::atan2(r(1, 0), r(0, 0)));
    }
    return Zizuz::Math::Vector3(-std::asin(r2y), -std::atan2(-r(2, 0), r(2, 2)), -std::atan2(-r(0, 1), r(1, 1)));
}

}  // namespace DrawMath
