/*
 * Keeps the battle view's own look-at point, angles and distance, and passes each change to the
 * application's camera manager when there is one. Each change also starts a timer, slot 0 for
 * distance, 1 for angles and 2 for the look point, which update advances and isMoving reads. The
 * look targets feed lookCentre and computeZoomLimits, which use the stored pointers directly, so
 * fighters must outlive their place in the list.
 */
#include "game/battle/hud/battle_view.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"

namespace {

KX3CameraMngr* viewCamera() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

}  // namespace

void BattleView::setLookAt(const Zizuz::Math::Vector3& point, float time, std::int32_t curve) {
    lookAt = point;
    // The timer starts even without a camera. A time of 0 leaves elapsed equal to duration, so the
    // view counts as still at once.
    startMovement(2, time);
    if (KX3CameraMngr* camera = viewCamera()) {
        camera->setTarget(point, time, curve, 0);
    }
}

void BattleView::setAngles(float pitch, float yaw, float roll, float time, std::int32_t curve) {
    angles = Zizuz::Math::Vector3(pitch, yaw, roll);
    startMovement(1, time);
    if (KX3CameraMngr* camera = viewCamera()) {
        camera->setAngles(angles, time, curve, 0);
    }
}

void BattleView::moveDistance(float value, float time, std::int32_t curve) {
    // The limit is applied first and the camera gets the stored result: with the default limit, 60
    // arrives as 40.
    setDistance(value);
    startMovement(0, time);
    if (KX3CameraMngr* camera = viewCamera()) {
        camera->setDistance(distance, time, curve, 0);
    }
}

Zizuz::Math::Vector3 BattleView::lookCentre() const {
    Zizuz::Math::Vector3 centre(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (std::uint32_t n = 0; n < lookCount; ++n) {
        centre = centre + lookTargets[n].character->getPosition() * lookTargets[n].weight;
        total += lookTargets[n].weight;
    }
    // Weights 1 and 3 at x 0 and 8 give 24 / 4 = 6. A total of zero falls back to the look-at
    // point and avoids the division.
    return total > 0.0f ? centre * (1.0f / total) : lookAt;
}

bool BattleView::addLookTarget(BattleCharWork* character, float weight) {
    if (character == nullptr || lookCount >= kLookCapacity) {
        return false;
    }
    // Duplicates are not filtered: a fighter added twice pulls the centre with both weights.
    lookTargets[lookCount++] = {character, weight};
    return true;
}

void BattleView::computeZoomLimits(float& nearest, float& farthest) const {
    // The spread of the look targets around their weighted centre.
    Zizuz::Math::Vector3 centre(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (std::uint32_t n = 0; n < lookCount; ++n) {
        const Zizuz::Math::Vector3 at = lookTargets[n].character->getPosition();
        centre = centre + at * lookTargets[n].weight;
        total += lookTargets[n].weight;
    }
    if (total > 0.0f) {
        centre = centre * (1.0f / total);
    }
    float spread = 0.0f;
    for (std::uint32_t n = 0; n < lookCount; ++n) {
        const Zizuz::Math::Vector3 d = lookTargets[n].character->getPosition() - centre;
        // Only x and z count, so a difference in height does not widen the range.
        spread = std::fmax(spread, std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ()));
    }
    // A spread of 10 gives 14 and 28. Without targets the spread is 0 and the range 4 to 8, each
    // end capped by the limit.
    nearest = std::fmin(limit, 4.0f + spread);
    farthest = std::fmin(limit, 8.0f + 2.0f * spread);
}

void BattleView::update(float dt) {
    for (Movement& movement : movements) {
        if (movement.elapsed < movement.duration) {
            // Capping at the duration makes both values equal at the end, which is what isMoving
            // takes as finished.
            movement.elapsed = std::fmin(movement.duration, movement.elapsed + dt);
        }
    }
    // The turn-start cameras (mode 2 on a party actor, 15 on an enemy) are
    // over once the view stands still.
    if ((mode == kTurnStartMode || mode == kEnemyTurnStartMode) && !isMoving()) {
        // Tested after the timers advance, so the mode changes in the same update that ends the
        // last movement.
        mode = kTurnStartDone;
    }
}

bool BattleView::isMoving() const {
    for (const Movement& movement : movements) {
        if (movement.duration > movement.elapsed) {
            return true;
        }
    }
    return false;
}

void BattleView::reset() {
    // Saved before the mode is cleared, for restore. A second reset with no new mode in between
    // saves 0 over it.
    savedMode = mode;
    mode = 0;
    lookCount = 0;
    for (Movement& movement : movements) {
        movement = {};
    }
}
