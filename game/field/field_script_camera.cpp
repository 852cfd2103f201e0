/*
 * Passes the script commands' camera calls on to one KX3CameraMngr, held by reference, and keeps
 * no state of its own. The calls that restore the field of view, distance and target offset read
 * the manager's follow parameters and write them to the live camera. Where a call takes a time,
 * those resets pass 0, so no easing is asked for.
 */
#include "game/field/field_script_camera.h"

#include "game/camera_effects/kx3_camera_mngr.h"

using Zizuz::Math::Vector3;

void FieldScriptCamera::blendToBase(float seconds, std::int32_t easing) { m_camera.startBlend(seconds, easing); }

void FieldScriptCamera::requestSnap() { m_camera.requestSnap(); }

void FieldScriptCamera::stopKeyAnimation() { m_camera.clearKeyAnimation(); }

void FieldScriptCamera::clearStateBits(std::uint32_t bits) { m_camera.clearFlags(bits); }

std::uint32_t FieldScriptCamera::getSecondFlags() const { return m_camera.getAngleLoopFlags(); }

void FieldScriptCamera::clearSecondFlags(std::uint32_t bits) {
    // These flags are 16 bits wide, so the upper half of the word is cut off: 0x10004 clears only
    // 0x4.
    m_camera.clearAngleLoopFlags(static_cast<std::uint16_t>(bits));
}

void FieldScriptCamera::stopShake() { m_camera.stopShake(0); }

float FieldScriptCamera::getYaw() const { return m_camera.getParam().yaw(); }

void FieldScriptCamera::reset() { m_camera.reset(); }

void FieldScriptCamera::restoreBase() { m_camera.loadPreset(KX3CameraMngr::kFollowSlot); }

float FieldScriptCamera::getBasePitch() const {
    // Read from the follow parameters, while getYaw reads the live ones, so the two values can
    // belong to different camera states.
    return m_camera.getFollowParam().pitch();
}

void FieldScriptCamera::setAngles(float pitch, float yaw, float seconds, std::int32_t easing) {
    m_camera.setAngles(Vector3(pitch, yaw, 0.0f), seconds, easing, 0);
}

void FieldScriptCamera::applyAngles() { m_camera.setAngles(m_camera.getTargetAngles(), 0.0f, 0, 0); }

void FieldScriptCamera::setFovFromBase() { m_camera.changeFov(m_camera.getFollowParam().fov, 0.0f, 0); }

void FieldScriptCamera::setDistanceFromBase() {
    m_camera.setDistance(m_camera.getFollowParam().distance, 0.0f, 0, KX3CameraMngr::kSmoothingOff);
}

void FieldScriptCamera::setTargetOffsetFromBase() {
    const float* offset = m_camera.getFollowParam().offset;
    m_camera.setFollowOffset(Vector3(offset[0], offset[1], offset[2]));
}

void FieldScriptCamera::setBaseHeightFromBase() {
    CameraPlayer player;
    // Without a player the manager gets null. The player record lives in this function's frame, so
    // the pointer holds only during the call.
    m_camera.setEyeHeight(m_camera.world().getPlayer(player) ? &player : nullptr);
}

void FieldScriptCamera::getFollowOffset(float out[3]) const {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = m_camera.getParam().offset[axis];
    }
}

void FieldScriptCamera::setTargetPosition(const float position[3]) {
    m_camera.setTarget(Vector3(position[0], position[1], position[2]), 0.0f, 0, KX3CameraMngr::kSmoothingOff);
}

void FieldScriptCamera::setFollowSpeedFactor(float factor) { m_camera.setDistanceFactor(factor); }

void FieldScriptCamera::clearFollowDelay() { m_camera.requestSnap(); }
