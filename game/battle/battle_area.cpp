/*
 * Moves an aimed point over the battle field and settles it on the ground. movePoint shifts x and
 * z from the pad input turned by yaw and leaves the height alone; acceptPoint takes the height
 * from groundTest, which changes the point only when it succeeds.
 */
#include "game/battle/battle_area.h"

#include <cmath>

#include "game/app/kx3_app.h"

bool BattleArea::groundTest(Zizuz::Math::Vector3& point) const {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    const Zizuz::Math::Vector3 from(point.getX(), point.getY() + 1.5f, point.getZ());
    const Zizuz::Math::Vector3 to(point.getX(), point.getY() - 1000.0f, point.getZ());
    if (app->rayTest(nullptr, nullptr, from, to, kBlockingMask, 0)) {
        return false;
    }
    KX3App::RayHitResult hit{};
    if (!app->rayTest(&hit, nullptr, from, to, kGroundMask, 0)) {
        return false;
    }
    point = Zizuz::Math::Vector3(hit.point[0], hit.point[1], hit.point[2]);
    return true;
}

bool BattleArea::movePoint(const BattleCharWork*, Zizuz::Math::Vector3& point, float dt) const {
    KX3App* app = getApp();
    if (app == nullptr || dt <= 0.0f) {
        return false;
    }
    float x = 0.0f;
    float z = 0.0f;
    x += app->isPadAction(13, 0, true) ? 1.0f : 0.0f;
    x -= app->isPadAction(15, 0, true) ? 1.0f : 0.0f;
    z += app->isPadAction(12, 0, true) ? 1.0f : 0.0f;
    z -= app->isPadAction(14, 0, true) ? 1.0f : 0.0f;
    // Opposite buttons cancel to exactly 0, so pressing both counts as no movement.
    if (x == 0.0f && z == 0.0f) {
        return false;
    }
    constexpr float kPointSpeed = 4.0f;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    const float step = kPointSpeed * dt;
    // Turns the input by yaw: with yaw at 90 degrees (c 0, s 1) a z input of 1 moves the point
    // along +x by step.
    point = Zizuz::Math::Vector3(point.getX() + (x * c + z * s) * step, point.getY(),
                                 point.getZ() + (z * c - x * s) * step);
    return true;
}

bool BattleArea::acceptPoint(float, Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3&) const {
    return groundTest(point);
}
