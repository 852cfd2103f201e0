#include "game/field/field_camera_world.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/collision_owner.h"

namespace {

Zizuz::Math::Vector3 positionOf(const CharWork& character) {
    const float* p = character.getPosition();
    return Zizuz::Math::Vector3(p[0], p[1], p[2]);
}

}  // namespace

void FieldCameraWorld::beginStep(float dt) {
    const CharWork* player = m_field.getPlayerChara();
    if (player == nullptr) {
        m_hadPlayer = false;
        m_speed = 0.0f;
        return;
    }
    const Zizuz::Math::Vector3 now = positionOf(*player);
    m_previousPosition = m_hadPlayer ? m_lastPosition : now;
    m_lastPosition = now;
    m_hadPlayer = true;
    m_speed = dt > 0.0f ? Zizuz::Math::length(now - m_previousPosition) / dt : 0.0f;
}

Zizuz::PPhysics::PPhysicsWorld* FieldCameraWorld::getPhysicsWorld() const { return m_app.getPhysicsWorld(); }

bool FieldCameraWorld::rayTest(Zizuz::Math::Vector3& hit, std::uint32_t& nodeFlags, const Zizuz::Math::Vector3& from,
                               const Zizuz::Math::Vector3& to, std::uint16_t mask) const {
    KX3App::RayHitResult result{};
    CollisionOwner* owner = nullptr;
    if (!m_app.rayTest(&result, &owner, from, to, mask, 0)) {
        return false;
    }
    hit = Zizuz::Math::Vector3(result.point[0], result.point[1], result.point[2]);
    nodeFlags = owner != nullptr ? owner->m_flags : 0;
    return true;
}

bool FieldCameraWorld::getPlayer(CameraPlayer& out) const {
    const CharWork* player = m_field.getPlayerChara();
    if (player == nullptr) {
        return false;
    }
    out = CameraPlayer();
    out.position = positionOf(*player);
    out.previousPosition = m_hadPlayer ? m_previousPosition : out.position;
    out.speed = m_speed;
    out.rotationY = player->getRotation()[1];
    out.heading = player->getRotation()[1];
    return true;
}

std::uint32_t FieldCameraWorld::getFieldStateFlags() const { return m_app.getStateFlags(); }

std::uint16_t FieldCameraWorld::getSystemSetting(std::uint32_t index) const { return m_app.getSystemSetting(index); }

void FieldCameraWorld::setSystemSetting(std::uint32_t index, std::uint16_t value) {
    m_app.getSystemSaveData().setSetting(index, value);
}

bool FieldCameraWorld::checkAction(std::int32_t action) const { return m_app.checkAction(action, 1); }

void FieldCameraWorld::playSe(std::uint16_t id) { (void)m_app.playSe(id, 1.0f); }

bool FieldCameraWorld::isSlopeMap() const { return (m_field.getEnvironment().mapFlags & MapFlag::kAlongSlope) != 0; }

float FieldCameraWorld::getWalkSpeed() const { return m_field.m_moveTuning.walk; }

float FieldCameraWorld::getRunSpeed() const { return m_field.m_moveTuning.run; }

float FieldCameraWorld::getDashSpeed() const { return m_field.m_moveTuning.dash; }

float FieldCameraWorld::scaleTime(float dt) const { return m_field.deriveFrameTimes(dt).scaledTime; }

bool FieldCameraWorld::isBattleRunning() const { return m_field.getHeapMembers().battle != nullptr; }

bool FieldCameraWorld::isEventScriptRunning() const { return m_field.isEventScriptRunning(); }
