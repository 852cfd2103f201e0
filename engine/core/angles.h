// The angle constants the engine, the framework and the game share, as the
// floats their sources wrote out one by one (every spelling rounded to these).
#pragma once

namespace Zizuz {
namespace Math {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kHalfPi = 1.57079633f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.2957795f;

}  // namespace Math
}  // namespace Zizuz
