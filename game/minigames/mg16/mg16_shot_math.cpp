/*
 * Converts directions to pitch and yaw and back, with unitOr as the common guard against lengths
 * that can't be divided by.
 */
#include "game/minigames/mg16/mg16_shot_math.h"

#include <algorithm>
#include <cmath>

#include "game/field/char_work.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

Vector3 unitOr(const Vector3& v, const Vector3& fallback) {
    const float length = Zizuz::Math::length(v);
    // The negated comparison also catches NaN, which would pass a plain test for zero or less.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return fallback;
    }
    return v / length;
}

Vector3 facingAngles(const Vector3& direction) {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 n = unitOr(direction, zero);
    if (n.getX() == 0.0f && n.getY() == 0.0f && n.getZ() == 0.0f) {
        return zero;
    }
    // Rounding can leave y slightly past 1, where asin gives NaN, hence the clamp. Upward is
    // negative pitch, and forwardOf negates the sine to match.
    return Vector3(-std::asin(std::clamp(n.getY(), -1.0f, 1.0f)), std::atan2(n.getX(), n.getZ()), 0.0f);
}

Vector3 forwardOf(const Vector3& angles) {
    const float pitch = angles.getX();
    const float yaw = angles.getY();
    return Vector3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

Vector3 nodePosition(const Zizuz::PScene::PNode* node) {
    Zizuz::Math::Matrix4 world = Zizuz::Math::Matrix4::identity();
    if (node == nullptr || !CharWork::nodeWorldMatrix(node, world)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return world.getTranslation();
}

}  // namespace Mg16
