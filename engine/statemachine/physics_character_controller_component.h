// The physics-driven character of an entity: a capsule of the physics world
// held by value that walks, turns, jumps and stands on the ground, bound to a
// node or to the entity's world matrix. Its setters only record inputs; the
// character moves when a script calls update with a time step.
#pragma once

#include "engine/core/vector_math.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/scene/scripted_component.h"

namespace Zizuz {

namespace PPhysics {
class PPhysicsWorld;
}
namespace PScene {
class PNode;
}

namespace PCharacter {

class PPhysicsCharacterControllerComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCharacterControllerComponent() : PScriptedComponent(getStaticClassDescriptor()) {}
    PPhysicsCharacterControllerComponent(const PPhysicsCharacterControllerComponent&) = delete;
    PPhysicsCharacterControllerComponent& operator=(const PPhysicsCharacterControllerComponent&) = delete;
    ~PPhysicsCharacterControllerComponent() override = default;

    // Starts the script, binds the node or the entity's world matrix, adopts
    // its scale and enters the physics world; 0 in every case.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;
    // Out of the physics world and, with a target, back in at the start position.
    void rebuild();

    // Script methods.
    void setStartPosition(const Math::Point3& position);
    const Math::Point3& getStartPosition() const { return m_controller.m_startPosition; }
    void setRotate(float rotate) { m_controller.m_rotate = rotate; }
    float getRotate() const { return m_controller.m_rotate; }
    void setRight(float right) { m_controller.m_right = right; }
    float getRight() const { return m_controller.m_right; }
    void setForward(float forward) { m_controller.m_forward = forward; }
    float getForward() const { return m_controller.m_forward; }
    // A request the next update consumes.
    void jump() { m_controller.m_jump = true; }
    bool getIsOnGround() const { return m_controller.m_isOnGround; }
    // Zero while the character has no physics body.
    Math::Vector3 getCurrentPosition() const;
    float getVelocity() const { return m_controller.m_velocity; }
    float getMaxSlopeAngle() const { return m_controller.m_maxSlopeAngle; }
    float getJumpHeight() const { return m_controller.m_jumpHeight; }
    float getCapsuleHeight() const { return m_controller.m_height; }
    float getCapsuleRadius() const { return m_controller.m_radius; }
    // 0 for a step of exactly 0; else the character's move (21 without a body).
    PResult update(float deltaTime);
    void reset() { m_controller.warpToTarget(); }
    void resetToPoint(const Math::Point3& point) { m_controller.setPosition(Math::Vector3(point)); }

    PScene::PNode* m_targetNode = nullptr;
    PPhysics::PPhysicsCharacterController m_controller;
    PPhysics::PPhysicsWorld* m_physicsWorld = nullptr;
    bool m_enabled = true;
};

}  // namespace PCharacter
}  // namespace Zizuz
