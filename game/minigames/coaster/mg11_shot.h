// The coaster ride's hit test and the aim's hold on the screen: a shot
// hits the nearest target that can be shot when its screen point lies
// closer than 160 pixels to the aim's, and the aim point is kept on the
// 1920 x 1080 screen by moving its offsets in steps of 0.01.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace Mg11Shot {

inline constexpr float kHitDistance = 160.0f;
inline constexpr float kScreenWidth = 1920.0f;
inline constexpr float kScreenHeight = 1080.0f;
inline constexpr float kAimStep = 0.01f;

// A target as the shot sees it: whether it can be shot (active, with a
// marker) and its screen point.
struct Candidate {
    bool shootable = false;
    float x = 0.0f;
    float y = 0.0f;
};

// The index of the target hit by a shot at (x, y), or -1: the nearest
// shootable one (the earlier on a tie) when strictly within the hit distance.
std::int32_t pickTarget(std::span<const Candidate> targets, float x, float y);

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Moves the aim offsets (u, v) until the point project gives for them lies
// on the screen: x above the width takes u down, below 0 up; y above the
// height takes v up, below 0 down (the screen's y runs downwards). The
// final point. A projection that never reaches the screen stops after a
// bound of steps.
ScreenPoint keepOnScreen(float& u, float& v, const std::function<ScreenPoint(float, float)>& project);

}  // namespace Mg11Shot
