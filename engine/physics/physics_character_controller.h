// The kinematic character controller: a capsule on a ghost object that walks,
// steps up, slides, falls and jumps through a physics world without being
// pushed by it, pushes the dynamic bodies it meets and reports its contacts.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_cast_result.h"

class btCapsuleShape;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPairCachingGhostObject;

namespace Zizuz {

class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PPhysics {

class PPhysicsRigidBody;
class PPhysicsWorld;

namespace PInternal {
class PModifiedBulletKinematicCharacterController;
}

class PPhysicsCharacterControllerBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCharacterControllerBase() = default;
    PPhysicsCharacterControllerBase(const PPhysicsCharacterControllerBase&) = delete;
    PPhysicsCharacterControllerBase& operator=(const PPhysicsCharacterControllerBase&) = delete;

    // Script methods.
    float getVelocity() const { return m_velocity; }
    bool getIsOnGround() const { return m_isOnGround; }

    // The world matrix of the target node, else of the target world matrix, else identity.
    Math::Matrix4 getTargetMatrix() const;

    PPhysicsCharacterControllerBase* m_next = nullptr;
    Math::Point3 m_startPosition = Math::Point3(0.0f, 0.0f, 0.0f);
    Math::Vector3 m_scale = Math::Vector3(1.0f, 1.0f, 1.0f);
    Math::Vector3 m_gravity = Math::Vector3(0.0f, -19.6f, 0.0f);
    // The walk wanted in steering mode.
    Math::Vector3 m_steeringDirection = Math::Vector3::zero();
    PMatrix4 m_graphicsOffset;
    PMatrix4 m_invGraphicsOffset;
    PScene::PNode* m_targetNode = nullptr;
    PWorldMatrix* m_targetWorldMatrix = nullptr;
    PPhysicsWorld* m_world = nullptr;
    float m_rotate = 0.0f;
    float m_right = 0.0f;
    float m_forward = 0.0f;
    float m_velocity = 10.0f;
    float m_maxSlopeAngle = 60.0f;
    float m_jumpHeight = 1.5f;
    float m_height = 0.8f;
    float m_radius = 0.6f;
    // Radians per second in steering mode.
    float m_turnRate = 5.0f;
    bool m_jump = false;
    bool m_isOnGround = false;
    // 1: walk along the steering direction and turn toward it.
    std::uint8_t m_steeringMode = 0;
    PPhysicsContactCallback m_contactCallback = nullptr;
    void* m_contactCallbackData = nullptr;
    PScripting::PScriptCallbackHandler m_scriptHandler;
};

class PPhysicsCharacterControllerBullet : public PPhysicsCharacterControllerBase {
    ZIZUZ_REFLECTED_CLASS();

    // The height Bullet's controller steps over.
    static constexpr float kStepHeight = 0.035f;

    PPhysicsCharacterControllerBullet() = default;
    ~PPhysicsCharacterControllerBullet();

    // 0; 9 for a size or gravity that is not finite or a size not above zero;
    // 14 when a Bullet object cannot be made, nothing half-made kept.
    PResult createBulletController();
    void releaseBulletController();
    // One frame of input; 21 without the Bullet objects.
    PResult move(float timeStep, PScene::PNode* node);
    void setPosition(const Math::Vector3& position);
    void warpToTarget();
    void setScale(const Math::Vector3& scale);
    Math::Vector3 getPosition() const;
    // The up and forward vectors of the character in its current frame.
    void computeOrientation(PScene::PNode* node, Math::Vector3& up, Math::Vector3& forward) const;

    // Whether the Bullet object is the Bullet body of one of m_ignoredBodies.
    bool ignoresBody(const btCollisionObject* object) const;
    // Detaches from the Bullet world it was added to, if any.
    void detachFromBulletWorld();
    // The render matrix from the ghost's place, the facing and the up vector.
    void rebuildWorldMatrix(const Math::Vector3& position, const Math::Vector3& forward, const Math::Vector3& up);

    // Bodies the character's sweeps and penetration recovery pass through:
    // those of the model it carries, which move with it and would push it on
    // every step. Not owned; read during the step, so the owner changes the
    // list between steps only. Everything else still collides as before.
    const PArray<PPhysicsRigidBody*>* m_ignoredBodies = nullptr;
    btDiscreteDynamicsWorld* m_attachedWorld = nullptr;
    PInternal::PModifiedBulletKinematicCharacterController* m_controller = nullptr;
    btPairCachingGhostObject* m_ghostObject = nullptr;
    btCapsuleShape* m_capsuleShape = nullptr;
    // Written to the targets by the world update.
    Math::Matrix4 m_currentWorldMatrix = Math::Matrix4::identity();
};

class PPhysicsCharacterController : public PPhysicsCharacterControllerBullet {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCharacterController() = default;
    // Leaves its world.
    ~PPhysicsCharacterController();
};

}  // namespace PPhysics
}  // namespace Zizuz
