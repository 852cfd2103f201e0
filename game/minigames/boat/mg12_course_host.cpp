/*
 * Passes the requests of the course's objects and of the camera on to the application and to the
 * Game it was constructed with. The application is fetched anew on each call that needs it, and
 * without one the call does nothing or returns a neutral value. Effects started here are handed
 * out as pointers that callers give back to place, fade, stop or query them; those methods accept
 * null, so a failed start needs no special handling. The Game is held by reference and must
 * outlive the host.
 */
#include "game/minigames/boat/mg12_course_host.h"

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/camera_world.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/minigames/boat/mg12_game.h"

namespace Mg12 {

using Zizuz::Math::Vector3;

void FieldCourseHost::stick(float& x, float& y) {
    // Cleared first, so the caller reads a centred stick when there is no application.
    x = 0.0f;
    y = 0.0f;
    if (KX3App* app = getApp(); app != nullptr) {
        Vector3 v(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)app->getStickVector(v, 0, true, 0, &fromStick);
        x = v.getX();
        y = v.getY();
    }
}

float FieldCourseHost::randomRange(float a, float b) { return randomFloatRange(a, b); }

void FieldCourseHost::vibrate(float left, float right, float seconds) {
    if (KX3App* app = getApp(); app != nullptr) {
        app->vibrate(left, right, seconds);
    }
}

void FieldCourseHost::playSe(std::int32_t id, const Vector3* at, const CharWork* owner) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // With an owner the sound is started under the owner's id, and a missing position falls back
    // to where the owner stands. Without one, the position goes on as given, even when null.
    if (owner != nullptr) {
        const Vector3 p = at != nullptr ? *at : owner->getPosition();
        const float point[4] = {p.getX(), p.getY(), p.getZ(), 1.0f};
        (void)app->playSe(id, 1.0f, 0.0f, 0.0f, 0.0f, 0, point, 0.0f, nullptr, owner->getId(), false);
        return;
    }
    (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f, at);
}

void FieldCourseHost::stopSe(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->stopSe(id, 0.0f, 0);
    }
}

bool FieldCourseHost::riderVoicePlaying(const CharWork* rider1, const CharWork* rider2) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    // Either rider may be null; one playing voice is enough.
    for (const CharWork* rider : {rider1, rider2}) {
        if (rider != nullptr && app->isVoicePlaying(rider->getId())) {
            return true;
        }
    }
    return false;
}

void FieldCourseHost::callScript(const char* function) { m_game.callScript(function); }

EffectPlayWork* FieldCourseHost::playEffect(std::int32_t file, const Vector3& at, float scale, float alpha) {
    KX3App* app = getApp();
    // The index is checked before it reaches the effects array, and an empty slot counts as a
    // failed start.
    if (app == nullptr || file < 0 || file >= kEffectFileCount || m_game.effects[file] == nullptr) {
        return nullptr;
    }
    const Vector3 size(scale, scale, scale);
    EffectPlayWork* work = app->getEffectMgr().playEffect(nullptr, nullptr, &at, nullptr, &size, m_game.effects[file],
                                                          -1, nullptr, nullptr, nullptr, 0, 0, 0.0f);
    // An alpha of 1 leaves the effect's own colour untouched; another value is set at once through
    // a fade of zero length.
    if (work != nullptr && alpha != 1.0f) {
        fadeEffect(work, alpha, 0.0f);
    }
    return work;
}

EffectPlayWork* FieldCourseHost::playEffectOn(std::int32_t file, CharWork* object, const char*) {
    KX3App* app = getApp();
    if (app == nullptr || object == nullptr || file < 0 || file >= kEffectFileCount || m_game.effects[file] == nullptr) {
        return nullptr;
    }
    // The effect starts at the object's centre, whatever node name is passed.
    const Vector3 at = object->getCenterPosition();
    return app->getEffectMgr().playEffect(nullptr, object, &at, nullptr, nullptr, m_game.effects[file], -1, nullptr,
                                          nullptr, nullptr, 0, 0, 0.0f);
}

void FieldCourseHost::placeEffect(EffectPlayWork* work, const Vector3& at, float yaw) {
    if (work != nullptr) {
        work->setPosition(at);
        work->setRotation(0.0f, yaw, 0.0f);
    }
}

void FieldCourseHost::fadeEffect(EffectPlayWork* work, float alpha, float seconds) {
    if (work == nullptr) {
        return;
    }
    // The target starts as a copy of the current colour, so only the alpha changes and red, green
    // and blue hold their present values.
    Zizuz::Math::Vector4 target = work->colour.current;
    target.setW(alpha);
    work->colour.set(target, seconds, 0);
}

void FieldCourseHost::stopEffect(EffectPlayWork* work) {
    if (KX3App* app = getApp(); app != nullptr && work != nullptr) {
        app->getEffectMgr().stopEffect(work, true);
    }
}

// Null counts as not playing, so a caller can keep the result of a failed start and ask about it
// later.
bool FieldCourseHost::isEffectPlaying(const EffectPlayWork* work) { return work != nullptr && work->isPlaying(true); }

void FieldCourseHost::showScorePopup(std::int32_t points) { m_game.hud.popPlus(points); }

CameraInput FieldCourseHost::readCameraInput() {
    CameraInput input;
    KX3App* app = getApp();
    if (app == nullptr) {
        // The struct's defaults stand for no input: a centred stick, no mouse, and speed 3, which
        // Camera::turnFactor maps to 1.
        return input;
    }
    // Index 1 is requested here and index 0 in stick(), which keeps camera and steering input
    // apart.
    Vector3 v(0.0f, 0.0f, 0.0f);
    bool fromStick = false;
    (void)app->getStickVector(v, 1, false, 0, &fromStick);
    input.stickX = v.getX();
    input.stickY = v.getY();
    // Filled in even when the mouse does not steer the camera; Camera::update decides that by
    // mouseCamera.
    app->getMouseDelta(&input.mouseDx, &input.mouseDy);
    // Only the exact value 1 inverts an axis.
    input.invertHorizontal = app->getSystemSetting(CameraWorld::kSettingInvertHorizontal) == 1;
    input.invertVertical = app->getSystemSetting(CameraWorld::kSettingInvertVertical) == 1;
    input.speed = static_cast<std::int32_t>(app->getSystemSetting(CameraWorld::kSettingCameraSpeed));
    input.mouseCamera = app->getSettings().m_mouseCamera;
    // Two settings with similar names: m_cameraSpeed scales the mouse, while kSettingCameraSpeed
    // above sets the stick's turn rate.
    input.mouseSensitivity = static_cast<float>(app->getSettings().m_cameraSpeed);
    return input;
}

}  // namespace Mg12
