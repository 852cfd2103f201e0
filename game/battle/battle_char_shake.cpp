/*
 * Moves a fighter's shake on by one frame and hands the sway to its field character as a display
 * offset. The phase is kept as a fraction of one period, and the two amplitudes swing together
 * along the view's side and up axes. Both amplitudes shrink after the offset is sent, until their
 * energy falls below the rest limit and they are zeroed.
 */
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kShakeTwoPi = 6.2831853f;
constexpr float kShakeQuarterTurn = 1.5707963f;
constexpr float kShakeAtRest = 1e-12f;

}  // namespace

void BattleCharWork::updateShake(float dt) {
    if ((stateFlags & kNoShake) != 0) {
        return;
    }
    const float energy = shakeAmplitudeA * shakeAmplitudeA + shakeAmplitudeB * shakeAmplitudeB;
    if (energy == 0.0f) {
        return;
    }
    if (energy < kShakeAtRest) {
        shakeAmplitudeA = shakeAmplitudeB = shakeDecay = 0.0f;
        return;
    }
    if (shakePeriod > 0.0f) {
        shakePhase = std::fmod(dt / shakePeriod + shakePhase, 1.0f);
    }
    // Across and up the view: from the eye towards the look point.
    Vector3 d(0.0f, 0.0f, 1.0f);
    const KX3App* app = getApp();
    if (const KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
        const Vector3 toTarget = camera->getLiveTarget() - camera->getLiveEye();
        if (Zizuz::Math::lengthSqr(toTarget) > 0.0f) {
            d = Zizuz::Math::normalize(toTarget);
        }
    }
    // A view that is nearly vertical is almost parallel to the Y axis, and the cross product would
    // shrink towards zero; X takes its place.
    const Vector3 up = std::fabs(d.getY()) > 0.999f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 side = Zizuz::Math::normalize(Zizuz::Math::cross(d, up));
    // The quarter turn makes this a cosine: phase 0 swings to 1, 0.25 to 0 and 0.5 to -1.
    const float swing = std::sin(kShakeTwoPi * shakePhase + kShakeQuarterTurn);
    const Vector3 offset = side * (shakeAmplitudeA * swing) + up * (shakeAmplitudeB * swing);
    if (chara != nullptr) {
        const float to[3] = {offset.getX(), offset.getY(), offset.getZ()};
        chara->easeDisplayOffset(to, 0.0f, 0, -1);
    }
    shakeAmplitudeA *= shakeDecay;
    shakeAmplitudeB *= shakeDecay;
}
