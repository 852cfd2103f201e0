// The crosshair of the coaster ride, the stick that moves it and the shot.
#include "game/minigames/coaster/mg11_aim.h"

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/coaster/mg11_shot.h"
#include "game/minigames/coaster/mg11_targets.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kAimEffectScale = 2.0f;

void playAimEffect(Mg11TargetOwner& owner, EffectPlayWork** handle, std::int32_t file, const Vector3& at) {
    KX3EffectData* effect = owner.effectFile(file);
    KX3App* app = getApp();
    KX3EffectMgr* manager = app != nullptr ? &app->getEffectMgr() : nullptr;
    if (effect == nullptr || manager == nullptr) {
        return;
    }
    // The old effect is not stopped, only cut loose: its handleSlot must no longer point at a
    // handle that is about to belong to the new effect.
    if (EffectPlayWork* previous = *handle; previous != nullptr && previous->handleSlot == handle) {
        previous->handleSlot = nullptr;
    }
    *handle = nullptr;
    const Vector3 scale(kAimEffectScale, kAimEffectScale, kAimEffectScale);
    (void)manager->playEffect(handle, nullptr, &at, nullptr, &scale, effect, 0, nullptr, nullptr, nullptr, 0, 0, 0.0f);
}

}  // namespace

std::int32_t Mg11Aim::update(const Input& input, Mg11TargetList& targets) {
    if (owner == nullptr) {
        return -1;
    }
    // While a script runs, a shot is dropped and the stick does not move the offsets.
    if (owner->scriptBusy()) {
        if (crosshair != nullptr) {
            crosshair->setVisible(false);
        }
        return -1;
    }
    std::int32_t hit = -1;
    // The shot comes before the stick is applied, so it uses the screen point of the last update,
    // where the player saw the crosshair.
    if (input.fired) {
        hit = targets.shoot(screenPoint[0], screenPoint[1]);
        if (crosshair != nullptr && input.flashAllowed) {
            playAimEffect(*owner, &shotFlash, Mg11Effect::ShotFlash, crosshair->position);
        }
    }
    // The step is per frame, not per second: a stick value of 0.5 moves the aim 0.2 units.
    offsets[0] += kStickStep * input.stickX;
    offsets[1] += kStickStep * input.stickY;
    updatePosition();
    if (crosshair != nullptr) {
        crosshair->setPosition(worldPoint.getXYZ());
        crosshair->setVisible(true);
    }
    return hit;
}

void Mg11Aim::updatePosition() {
    const KX3CameraMngr* camera = owner != nullptr ? owner->camera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const Vector3 eye = camera->getLiveEye();
    // d points from the target back to the eye, so subtracting it goes forward. With the eye at
    // (0, 0, 10) and the target at the origin, d is (0, 0, 1) and base is (0, 0, -10).
    Vector3 d = eye - camera->getLiveTarget();
    const float n = Zizuz::Math::length(d);
    // When eye and target coincide there is no direction, and a fixed one avoids dividing by zero.
    d = n > 0.0f ? d / n : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 base = eye - d * kAimDistance;
    // right and up span the camera plane but are not unit length: both measure the horizontal part
    // of d. For d = (0, 0.6, 0.8) that is 0.8, so an offset covers less distance on a tilted
    // camera.
    const Vector3 right(d.getZ(), 0.0f, -d.getX());
    const Vector3 up(-d.getX() * d.getY(), d.getX() * d.getX() + d.getZ() * d.getZ(), -d.getY() * d.getZ());
    const float* viewProjection = reinterpret_cast<const float*>(&camera->m_viewProjectionMatrix);
    Vector3 world = base;
    // The lambda also writes world, so afterwards world is the point it projected last.
    const Mg11Shot::ScreenPoint shown = Mg11Shot::keepOnScreen(offsets[0], offsets[1], [&](float u, float v) {
        world = base + right * u + up * v;
        const float point[3] = {world.getX(), world.getY(), world.getZ()};
        float out[3] = {0.0f, 0.0f, 0.0f};
        (void)worldToScreen(out, point, viewProjection, false);
        return Mg11Shot::ScreenPoint{out[0], out[1]};
    });
    worldPoint = Vector4(world, 1.0f);
    screenPoint[0] = shown.x;
    screenPoint[1] = shown.y;
}

void Mg11Aim::startCrosshair() {
    if (owner != nullptr) {
        // The aim is worked out first so that the effect starts at the current point instead of an
        // old one.
        updatePosition();
        playAimEffect(*owner, &crosshair, Mg11Effect::Crosshair, worldPoint.getXYZ());
    }
}

void Mg11Aim::stopEffects() {
    mg11StopEffect(crosshair, false);
    mg11StopEffect(shotFlash, false);
}

void Mg11Aim::reset() {
    offsets[0] = offsets[1] = 0.0f;
    screenPoint[0] = screenPoint[1] = 0.0f;
    // w stays 0 until updatePosition stores a real point with w 1.
    worldPoint = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    stopEffects();
}
