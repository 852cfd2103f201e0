// The shared math helpers of the 2D layer and its users: interpolation in
// several shapes, angle wrapping, a blink pulse, powers of ten, the
// greatest common divisor and a rotation-matrix-to-Euler conversion. Angles
// are radians unless degrees are named.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

namespace DrawMath {

using FMath::lerp;
using FMath::lerpInt;
using FMath::lerpShort;
using FMath::lerpUInt;

float lerpEaseIn(float t, float a, float b);
float lerpSineOut(float t, float a, float b);
float lerpCosine(float t, float a, float b);
// The shortest signed turn from a to b, both wrapped into [-pi, pi] first.
float wrapAngleDiff(float a, float b);
// b moved by one full turn to lie within pi of a.
float unwrapAngleNear(float a, float b);
// b - a folded once into [-pi, pi].
float angleDiff(float a, float b);
void absDiff3(float* out, const float* a, const float* b);
// Into [-180, 180) and [0, 360).
float wrapDegrees180(float x);
float wrapDegrees360(float x);
// A blink value in [0, 0.5] with a period of 2 seconds, quantised to 1/100
// of the period.
float pulse(float t);
// The place value of the n-th digit: 0 → 0, 1 → 1, 2 → 10 ... 8 →
// 10,000,000, 9 and above → 0.
std::uint32_t digitPlace(std::uint32_t n);
std::int32_t gcd(std::int32_t a, std::int32_t b);
// Euler angles (x, y, z) of a rotation given as three axis vectors, each
// normalised first.
void matrixToEuler(float* out, const float* c0, const float* c1, const float* c2);
// Euler angles (x, y, z) of a rotation matrix as the animated scenes key
// them, from its unit axis rows r0, r1, r2 (the matrix's first three
// columns here): x = -asin(r2.y), y = -atan2(-r2.x, r2.z),
// z = -atan2(-r0.y, r1.y); with r2.y at +1 or -1, x = -+pi/2, y = 0 and
// z = -atan2(r1.x, r0.x).
Zizuz::Math::Vector3 matrixToEuler(const Zizuz::Math::Matrix4& m);

}  // namespace DrawMath
