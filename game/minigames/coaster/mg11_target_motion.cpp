/*
 * Works out how far a target moves in one frame: the straight advance along its path plus the
 * sideways or vertical offset of its motion kind.
 */
#include "game/minigames/coaster/mg11_target_motion.h"

#include <cmath>

namespace Mg11TargetMotion {

using Zizuz::Math::Vector3;

float yawTowards(const Vector3& direction) { return std::atan2(direction.getX(), direction.getZ()); }

Vector3 pathStep(const Vector3& start, const Vector3& end, float speed, std::int16_t kind, float t1, float dt) {
    const Vector3 path = end - start;
    const float pathLength = Zizuz::Math::length(path);
    if (pathLength == 0.0f) {
        return Vector3::zero();
    }
    const Vector3 u = path / pathLength;
    // The side of the path, a quarter turn about the vertical.
    const Vector3 w(-u.getZ(), 0.0f, u.getX());
    const float t2 = t1 + dt;
    Vector3 offset = Vector3::zero();
    switch (kind) {
        case Weave:
            // The differences add up over the frames to 4 * (cos(4t) - 1), so the weave swings
            // between 0 and 8 units to the side opposite w.
            offset = w * (4.0f * (std::cos(4.0f * t2) - std::cos(4.0f * t1)));
            break;
        case Bob:
            offset = Vector3(0.0f, 3.0f * (std::sin(3.0f * t2) - std::sin(3.0f * t1)), 0.0f);
            break;
        case ArcLeft:
        case ArcRight: {
            const auto along = [&](float t) { return u * (speed * t) - path / 2.0f; };
            // The squared distance to the path's middle shrinks in the first half and grows in the
            // second, so k changes sign there and the bow comes back.
            float k = Zizuz::Math::lengthSqr(along(t2)) - Zizuz::Math::lengthSqr(along(t1));
            if (kind == ArcRight) {
                k = -k;
            }
            offset = w * (speed * dt * k);
            break;
        }
        default:
            break;
    }
    return u * (speed * dt) + offset;
}

}  // namespace Mg11TargetMotion
