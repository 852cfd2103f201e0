// Small math helpers on the engine's vector types (column vectors, matrices
// as four columns, radians) and the framework's counter-hashed random numbers.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/angles.h"
#include "engine/core/vector_math.h"

namespace FMath {

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kHalfPi;
using Zizuz::Math::kPi;
using Zizuz::Math::kTwoPi;
// One unit in the last place below the shared constant; the framework's
// angles have been turned to degrees with it since it was written.
constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kHitThreshold = 1e-6f;

// A number as an integer of type I as a cast gives it inside the range
// (towards zero), where a cast of NaN, an infinity or a value past the range
// is undefined: NaN gives 0, the others stop at the range's ends. For values
// that come from data.
template <typename I>
constexpr I toIntegerSaturated(double value) {
    if (!(value == value)) {
        return 0;
    }
    constexpr double lowest = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<I>::max());
    if (value <= lowest) {
        return std::numeric_limits<I>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<I>::max();
    }
    return static_cast<I>(value);
}

constexpr std::int32_t toInt32Saturated(double value) { return toIntegerSaturated<std::int32_t>(value); }

}  // namespace FMath

// The random counter, shared and unlocked: the game draws on the main thread.
std::uint32_t randomHash(std::uint32_t n);
std::uint32_t getRandomCounter();
void setRandomCounter(std::uint32_t counter);
std::uint32_t randomUint();
float randomFloat(float x);
float randomFloatRange(float a, float b);
std::uint32_t randomIntRange(std::uint32_t a, std::uint32_t b);
FMath::Vector3& randomPointInBox(FMath::Vector3& out, const FMath::Vector3& corner0, const FMath::Vector3& corner1);
// Seeds from the millisecond clock; a float in [-1, 1].
float seedRandom();
float seedRandomAt(std::uint32_t milliseconds);

float square(float x);
float smoothStep(float x);
float smoothStepClamped(float x);
float easeOutQuad(float x);
float normalizeAngle(float angle);
FMath::Vector3& degreesToRadians(FMath::Vector3& out, const FMath::Vector3& angles);
FMath::Vector3& radiansToDegrees(FMath::Vector3& out, const FMath::Vector3& angles);
float rotateAroundX(FMath::Vector3& vector, float angle);
float rotateAroundY(FMath::Vector3& vector, float angle);
float rotate2D(FMath::Vector2& vector, float angle);
float rotatePair(float& p, float& q, float angle);
void rotateByEuler(FMath::Vector3& vector, const FMath::Vector3& angles);
FMath::Matrix4& eulerToMatrix4(FMath::Matrix4& out, float x, float y, float z);
FMath::Matrix4& makeRotationTransform(FMath::Matrix4& out, float yaw, float pitch, float roll);
FMath::Matrix4& composeTransform(FMath::Matrix4& out, const FMath::Vector3& translation, const FMath::Vector3& angles,
                                 const FMath::Vector3& scale);
FMath::Matrix4& composeTransformFromBase(FMath::Matrix4& out, const FMath::Vector3& position,
                                         const FMath::Vector3& angles, const FMath::Vector3& scale,
                                         const FMath::Matrix4& base);
FMath::Matrix4& copyMatrix4(FMath::Matrix4& out, const FMath::Matrix4& m);
FMath::Matrix4& multiplyAffine(const FMath::Matrix4& a, FMath::Matrix4& out, const FMath::Matrix4& b);
FMath::Vector4& transformVector4(const FMath::Matrix4& m, FMath::Vector4& out, const FMath::Vector4& v);
FMath::Vector4& transformPointAffine(const FMath::Matrix4& m, FMath::Vector4& out, const FMath::Vector4& v);
float projectPoint(FMath::Vector3& out, const FMath::Vector3& p, const FMath::Matrix4& m, bool absolute);
FMath::Vector3& scaleByW(FMath::Vector3& out, const FMath::Vector4& v);
FMath::Matrix3& normalizeBasis(FMath::Matrix3& out, FMath::Matrix4& m);
bool matrixEquals(const FMath::Matrix4& a, const FMath::Matrix4& b);
bool vector3Equals(const FMath::Vector3& a, const FMath::Vector3& b);
FMath::Quat& quatRelative(FMath::Quat& out, const FMath::Quat& q1, const FMath::Quat& q2);
float distanceSquaredToSegment(const FMath::Vector3& p, const FMath::Vector3& a, const FMath::Vector3& b);
bool isPointInTriangle(const FMath::Vector3& p, const FMath::Vector3& a, const FMath::Vector3& b,
                       const FMath::Vector3& c);
// Winding 1 swaps the edges; winding 2 accepts both faces (negating the
// caller's direction for a back face). hitOut may be null.
bool lineHitsTriangle(const FMath::Vector3& origin, FMath::Vector3& direction, const FMath::Vector3& t0,
                      const FMath::Vector3& t1, const FMath::Vector3& t2, int winding, FMath::Vector3* hitOut);
// With a placement the box lies in the placement's space and the hit is
// answered in world space.
bool lineHitsBox(const FMath::Vector3& origin, const FMath::Vector3& direction, const FMath::Vector3& corner0,
                 const FMath::Vector3& corner1, const FMath::Matrix4* placement, int winding, FMath::Vector3* hitOut);
FMath::Matrix4& makeLookAtLimited(FMath::Matrix4& out, const FMath::Vector3& eye, const FMath::Vector3& target,
                                  float pitchLimit);
