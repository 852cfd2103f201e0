/*
 * Places the camera from two rotations: heading, which trails the float's yaw, and swing, which
 * the player controls. update turns the input into clamped angles, blends both rotations towards
 * their goals, and lets apply combine them into an eye position behind the target. reset sets the
 * rotations directly to their goals, so it belongs after the models have been placed and before
 * the first update. The results go to the camera manager, and without one they are only kept in
 * the object.
 */
#include "game/minigames/boat/mg12_camera.h"

#include <algorithm>
#include <cmath>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"

using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace Mg12 {
namespace {

constexpr float kBaseRate = 60.0f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Half angles with w last. A yaw of a turns +Z to (sin a, 0, cos a), which the lag test in update
// relies on.
Quat yawRotation(float a) { return Quat(0.0f, std::sin(a * 0.5f), 0.0f, std::cos(a * 0.5f)); }
// A positive angle tips +Z downwards, so apply, which subtracts the offset, puts the eye above the
// target: about 1.05 units at kMinPitch.
Quat pitchRotation(float a) { return Quat(std::sin(a * 0.5f), 0.0f, 0.0f, std::cos(a * 0.5f)); }

// Spherical blend of unit rotations; nearer than a cosine of 0.999 a plain
// linear one.
Quat slerp(const Quat& from, const Quat& to, float t) {
    float c = Zizuz::Math::dot(from, to);
    Quat goal = to;
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way.
    if (c < 0.0f) {
        c = -c;
        goal = -to;
    }
    // Near a cosine of 1 the sine below approaches zero and could not be divided by. The linear
    // result is not quite of unit length, so update normalises it.
    if (c > 0.999f) {
        return from * (1.0f - t) + goal * t;
    }
    const float angle = std::acos(c);
    const float s = std::sin(angle);
    return from * (std::sin((1.0f - t) * angle) / s) + goal * (std::sin(t * angle) / s);
}

}  // namespace

// Two straight pieces that meet at setting 3; setting 5 gives 1 + 2/7, about 1.29.
float Camera::turnFactor(std::int32_t speed) {
    const float c = static_cast<float>(speed);
    return speed < 3 ? lerp(0.5f, 1.0f, c / 3.0f) : lerp(1.0f, 2.0f, (c - 3.0f) / 7.0f);
}

void Camera::computeTarget() {
    if (boat == nullptr || boat->boatModel == nullptr || banana == nullptr || banana->model == nullptr) {
        return;
    }
    const Vector3 f = banana->model->getPosition();
    const Vector3 d = f - boat->boatModel->getPosition();
    const float l = Zizuz::Math::length(d);
    // d points from the boat to the float, so subtracting moves 4 units towards the boat: at a
    // distance of 20 that is a fifth of d. The test avoids dividing by zero when both are in one
    // place.
    const Vector3 ahead = l > 0.0f ? f - d * (4.0f / l) : f;
    target = Vector4(ahead + Vector3(0.0f, 1.0f, 0.0f), 1.0f);
}

void Camera::setRoll(float roll) {
    if (manager != nullptr) {
        manager->getParam().angle[2] = roll;
    }
}

void Camera::apply() {
    if (manager == nullptr) {
        return;
    }
    // The swing acts first, within the float's own frame, and the heading then turns the result
    // into the world.
    const Vector3 offset = Zizuz::Math::rotate(heading * swing, Vector3(0.0f, 0.0f, kDistance));
    const Vector3 at = target.getXYZ();
    const float point[3] = {at.getX(), at.getY(), at.getZ()};
    manager->setTargetPosition(point, false);
    CameraParam& live = manager->getParam();
    const Vector3 eye = at - offset;
    live.eye[0] = eye.getX();
    live.eye[1] = eye.getY();
    live.eye[2] = eye.getZ();
}

void Camera::reset() {
    yawOffset = 0.0f;
    pitch = kMinPitch;
    computeTarget();
    swingGoal = yawRotation(yawOffset) * pitchRotation(pitch);
    // Current values equal their goals, so the next update does not blend in from an earlier run's
    // view.
    swing = swingGoal;
    const float yaw = banana != nullptr && banana->model != nullptr ? banana->model->getRotation().getY() : 0.0f;
    headingGoal = yawRotation(yaw);
    heading = headingGoal;
    setRoll(0.0f);
    apply();
}

void Camera::update(float dt) {
    if (!enabled || banana == nullptr || banana->model == nullptr || boat == nullptr || boat->boatModel == nullptr) {
        return;
    }
    const CameraInput in = input != nullptr ? input->readCameraInput() : CameraInput{};
    const float horizontal = in.invertHorizontal ? -1.0f : 1.0f;
    const float vertical = in.invertVertical ? -1.0f : 1.0f;
    float x = in.stickX;
    float y = in.stickY;
    float rate = kBaseRate;
    // The stick goes before the mouse, which counts only while both axes are exactly 0. Full stick
    // at setting 3 turns 60 degrees a second; a sensitivity of 40 gives the mouse a rate of 15.
    if (std::fabs(x) > 0.1f || std::fabs(y) > 0.1f) {
        rate = kBaseRate * turnFactor(in.speed);
    } else if (in.mouseCamera && x == 0.0f && y == 0.0f) {
        x = static_cast<float>(in.mouseDx);
        y = static_cast<float>(-in.mouseDy);
        rate = in.mouseSensitivity * 0.25f / 40.0f * kBaseRate;
    }
    bool moved = false;
    // Each axis is tested again by itself, so a push on one does not let slight drift on the other
    // through.
    if (std::fabs(x) > 0.1f) {
        yawOffset -= x * dt * rate * kDegreesToRadians * horizontal;
        moved = true;
    }
    if (std::fabs(y) > 0.1f) {
        pitch -= y * dt * rate * kDegreesToRadians * vertical;
        moved = true;
    }
    yawOffset = std::clamp(yawOffset, -kMaxSwing, kMaxSwing);
    pitch = std::clamp(pitch, kMinPitch, kMaxSwing);
    const Vector3 momentum = banana->momentum;
    const float speed = Zizuz::Math::length(momentum);
    if (!moved) {
        // Without input the sideways swing shrinks on each call, by 0.1 percent at rest and up to
        // 2 percent at speed 25 or more. The pitch stays where the player left it.
        yawOffset *= lerp(0.999f, 0.98f, std::min(1.0f, speed / 25.0f));
    }
    const Vector3 b = boat->boatModel->getPosition();
    const Vector3 f = banana->model->getPosition();
    const float gap = Zizuz::Math::length(b - f);
    if (gap > 0.0f && speed > 0.0f) {
        const Vector3 u = (b - f) / gap;
        // The part of the momentum across the line from float to boat. A value of 30 is half of 60
        // and rolls the view by 5 degrees, with the opposite sign.
        const float lateral = u.getZ() * momentum.getX() - u.getX() * momentum.getZ();
        const float s = lateral > 0.0f ? -1.0f : 1.0f;
        setRoll(lerp(0.0f, s * kMaxRoll, std::min(1.0f, std::fabs(lateral) / 60.0f)));
    }
    computeTarget();
    swingGoal = yawRotation(yawOffset) * pitchRotation(pitch);
    swing = Zizuz::Math::normalize(slerp(swing, swingGoal, 0.3f));
    const float psi = banana->model->getRotation().getY();
    headingGoal = yawRotation(psi);
    heading = Zizuz::Math::normalize(slerp(heading, headingGoal, 0.01f));
    const Vector3 v = Zizuz::Math::rotate(heading, Vector3(0.0f, 0.0f, 1.0f));
    // Rounding can push the product just past 1, where acos has no result, hence the clamp.
    const float a = std::acos(std::clamp(v.getX() * std::sin(psi) + v.getZ() * std::cos(psi), -1.0f, 1.0f));
    if (a > kMaxSwing) {
        // Finds the side on which the view lags, so the limit keeps it there: with the float at
        // yaw 0 and the view at 30 degrees, the heading becomes 20 degrees, not -20.
        const float side = (-std::cos(psi) * v.getX() + std::sin(psi) * v.getZ()) < 0.0f ? 1.0f : -1.0f;
        heading = yawRotation(psi + kMaxSwing * side);
    }
    apply();
}

}  // namespace Mg12
