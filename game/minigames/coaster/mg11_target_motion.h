// How a coaster-ride target moves along its path: a straight line from its
// row's start to its end point at its speed, with the weave, bob or arc of
// its motion kind laid over it.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Mg11TargetMotion {

enum Kind : std::int16_t { ArcLeft = 3, ArcRight = 4, Weave = 5, Bob = 6 };

// The distance squared to its end point within which the gargoyle stops.
inline constexpr float kGargoyleStop = 0.1f;

// The step over dt of a target on the path from start to end at speed,
// t1 seconds after it appeared; zero for a standing target (start = end).
Zizuz::Math::Vector3 pathStep(const Zizuz::Math::Vector3& start, const Zizuz::Math::Vector3& end, float speed,
                              std::int16_t kind, float t1, float dt);

// The yaw (radians) that faces along the direction's x and z.
float yawTowards(const Zizuz::Math::Vector3& direction);

}  // namespace Mg11TargetMotion
