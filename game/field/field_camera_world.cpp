/*
 * Answers the camera's questions by reading the application or the field map at the moment of the
 * call. Nothing is cached, and both are held by reference, so they must outlive this object.
 * getPlayer gathers the controlled character into one snapshot, while most other methods pass on a
 * single value. Traffic the other way is limited to storing a system setting and playing a sound.
 */
#include "game/field/field_camera_world.h"

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/collision_owner.h"

namespace {

// The move clips the walking sway follows, as slot 0 of the player plays them.
constexpr const char* kMoveClips[] = {"WALK", "RUN", "DASH", "BTL_MOVE", "BTL_DASH"};
constexpr const char* kHeadLookNodes[] = {"Head", "head", "HHead"};

}  // namespace

Zizuz::PPhysics::PPhysicsWorld* FieldCameraWorld::getPhysicsWorld() const { return m_app.getPhysicsWorld(); }

// On a miss both outputs keep their old values, so they mean something only when the result is
// true. A hit on something without an owner reports flags of 0.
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

// Returns false and leaves the output alone when no character is controlled.
bool FieldCameraWorld::getPlayer(CameraPlayer& out) const {
    // Riding, the camera follows the vehicle.
    const CharWork* player = m_field.getControlledChara();
    if (player == nullptr) {
        return false;
    }
    // The reset matters: the head look flag below is only ever or-ed into, and the clip fields are
    // written only on a match, so values from an earlier call would linger.
    out = CameraPlayer();
    out.position = player->getPosition();
    out.previousPosition = player->m_prevPosition;
    out.speed = player->m_moveSpeed;
    out.rotationY = player->getRotation().getY();
    out.heading = player->m_facing.getY();
    out.height = player->getHeight();
    out.hasHeadNode = player->getHeadNode() != nullptr;
    // A height of 0 also stands for a missing head node, so hasHeadNode has to be read first.
    out.headHeight = out.hasHeadNode ? player->getHeadPosition().getY() : 0.0f;
    // Riding, the head of the character found by the player id with riders.
    out.riderHasHeadNode = out.hasHeadNode;
    out.riderHeadHeight = out.headHeight;
    // The node may carry any of the three spellings, and one match is enough.
    for (const char* name : kHeadLookNodes) {
        out.hasHeadLookNode = out.hasHeadLookNode || player->findNode(name) != nullptr;
    }
    // The first clip name that matches wins. When the character is playing none of them, as when
    // standing still, the clip fields keep their reset values.
    for (const char* clip : kMoveClips) {
        if (player->isClipNameOnSlot(clip, 0)) {
            out.slot0ClipName = clip;
            out.slot0ClipDuration = player->getDurationOfCurrentClip(0);
            break;
        }
    }
    return true;
}

bool FieldCameraWorld::holdsCharacter(const ObjectBase* object) const {
    // A null object ends the loop at once, so it can never match an empty character entry.
    for (std::uint32_t n = 0; object != nullptr && n < m_field.getCharacterCount(); ++n) {
        if (static_cast<const ObjectBase*>(m_field.getCharacter(n)) == object) {
            return true;
        }
    }
    return false;
}

std::uint32_t FieldCameraWorld::getFieldStateFlags() const { return m_app.getStateFlags(); }

std::uint16_t FieldCameraWorld::getSystemSetting(std::uint32_t index) const { return m_app.getSystemSetting(index); }

void FieldCameraWorld::setSystemSetting(std::uint32_t index, std::uint16_t value) {
    m_app.getSystemSaveData().setSetting(index, value);
}

bool FieldCameraWorld::isMouseCameraOn() const { return m_app.getSettings().m_mouseCamera; }

float FieldCameraWorld::getMouseCameraSpeed() const { return m_app.getSettings().m_cameraSpeed; }

bool FieldCameraWorld::isAutoRecentreOff() const { return m_app.getSettings().m_noCameraAutoCentre; }

bool FieldCameraWorld::checkAction(std::int32_t action) const { return m_app.checkAction(action, 1); }

namespace {

// The third value is true only when there is movement that did not come from a pad stick. At rest
// it is false whatever the device, so it cannot tell which device is in use.
CameraStick stickOf(const KX3App& app, std::uint32_t stick) {
    Zizuz::Math::Vector3 vector;
    bool fromStick = false;
    (void)app.getStickVector(vector, stick, false, 0, &fromStick);
    const bool moved = vector.getX() != 0.0f || vector.getY() != 0.0f;
    return {vector.getX(), vector.getY(), moved && !fromStick};
}

}  // namespace

CameraStick FieldCameraWorld::getRightStick() const { return stickOf(m_app, 1); }

CameraStick FieldCameraWorld::getLeftStick() const { return stickOf(m_app, 0); }

void FieldCameraWorld::getMouseDelta(float& dx, float& dy) const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    m_app.getMouseDelta(&x, &y);
    dx = static_cast<float>(x);
    dy = static_cast<float>(y);
}

void FieldCameraWorld::playSe(std::uint16_t id) { (void)m_app.playSe(id, 1.0f); }

bool FieldCameraWorld::isSlopeMap() const { return (m_field.getEnvironment().mapFlags & MapFlag::kAlongSlope) != 0; }

bool FieldCameraWorld::isVrMode() const { return m_field.isVrMode(); }

float FieldCameraWorld::getWalkSpeed() const { return m_field.m_moveTuning.walk; }

float FieldCameraWorld::getRunSpeed() const { return m_field.m_moveTuning.run; }

float FieldCameraWorld::getDashSpeed() const { return m_field.m_moveTuning.dash; }

float FieldCameraWorld::scaleTime(float dt) const { return m_field.deriveFrameTimes(dt).scaledTime; }

bool FieldCameraWorld::isBattleRunning() const { return m_field.getHeapMembers().battle != nullptr; }

bool FieldCameraWorld::isEventScriptRunning() const { return m_field.isEventScriptRunning(); }

// Only riding state 2 with vehicle kind 0 counts, which is narrower than FieldCharWorld::isRiding,
// where any state but 0 does. Every index other than 0 is false.
bool FieldCameraWorld::getRidingState(std::uint32_t index) const {
    const PlayerControlState& control = m_field.m_playerControl;
    return index == 0 && control.m_ridingState == 2 && control.m_vehicleKind == 0;
}
