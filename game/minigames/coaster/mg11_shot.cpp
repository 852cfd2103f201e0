#include "game/minigames/coaster/mg11_shot.h"

#include <cmath>

namespace Mg11Shot {
namespace {

// Steps of the offsets before a point that never reaches the screen is
// given up (a far larger sweep than the stick can push the aim).
constexpr std::int32_t kStepBound = 100000;

}  // namespace

std::int32_t pickTarget(std::span<const Candidate> targets, float x, float y) {
    std::int32_t nearest = -1;
    float nearestDistance = 0.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Candidate& c = targets[i];
        if (!c.shootable) {
            continue;
        }
        const float distance = std::hypot(c.x - x, c.y - y);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = static_cast<std::int32_t>(i);
            nearestDistance = distance;
        }
    }
    return nearest >= 0 && nearestDistance < kHitDistance ? nearest : -1;
}

ScreenPoint keepOnScreen(float& u, float& v, const std::function<ScreenPoint(float, float)>& project) {
    ScreenPoint p = project(u, v);
    for (std::int32_t n = 0; n < kStepBound && p.x > kScreenWidth; ++n) {
        u -= kAimStep;
        p = project(u, v);
    }
    for (std::int32_t n = 0; n < kStepBound && p.x < 0.0f; ++n) {
        u += kAimStep;
        p = project(u, v);
    }
    for (std::int32_t n = 0; n < kStepBound && p.y > kScreenHeight; ++n) {
        v += kAimStep;
        p = project(u, v);
    }
    for (std::int32_t n = 0; n < kStepBound && p.y < 0.0f; ++n) {
        v -= kAimStep;
        p = project(u, v);
    }
    return p;
}

}  // namespace Mg11Shot
