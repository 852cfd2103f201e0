// Rigid bodies: the reflected body data, the Bullet body and compound shape
// built from the body's shapes, and the operations that keep the two in step.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/result.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/sharray.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_cast_result.h"

class btCompoundShape;
class btRigidBody;

namespace Zizuz {

class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PPhysics {

class PPhysicsMaterial;
class PPhysicsModel;
class PPhysicsRigidBody;
class PPhysicsShape;
class PPhysicsWorld;

enum PRigidBodyType : std::uint8_t {
    ZE_RIGIDBODYTYPE_STATIC = 0,
    ZE_RIGIDBODYTYPE_DYNAMIC = 1,
    ZE_RIGIDBODYTYPE_KINEMATIC = 2,
};

class PPhysicsRigidBodyBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The collision groups; 15 means none in particular (every group in casts).
    enum PCollisionGroup : std::uint32_t {
        ZE_COLLISIONGROUP_DYNAMIC = 0,
        ZE_COLLISIONGROUP_STATIC = 1,
        ZE_COLLISIONGROUP_CHARACTER = 2,
        ZE_COLLISIONGROUP_LAYER0 = 3,
        ZE_COLLISIONGROUP_LAYER11 = 14,
        ZE_COLLISIONGROUP_ALL = 15,
    };
    static constexpr std::uint32_t kCollisionGroupCount = 15;

    PPhysicsRigidBodyBase() = default;
    PPhysicsRigidBodyBase(const PPhysicsRigidBodyBase&) = delete;
    PPhysicsRigidBodyBase& operator=(const PPhysicsRigidBodyBase&) = delete;

    // Script methods of the data.
    void updateInitialTransformation();
    void setInitialPosition(const Math::Vector3& position);
    void setInitialOrientation(const Math::Quat& orientation);
    float getMass() const { return m_mass; }
    PScene::PNode* getTargetNode() const { return m_targetNode; }
    PWorldMatrix* getTargetWorldMatrix() const { return m_targetWorldMatrix; }

    // The world matrix of the target node, else of the target world matrix,
    // else identity.
    Math::Matrix4 getTargetMatrix() const;
    // The world of the body's model; null without one.
    PPhysicsWorld* getWorld() const;

    PPhysicsRigidBody* m_next = nullptr;
    PMatrix4x3 m_massFrameTransform = PMatrix4x3::identity();
    Math::Vector3 m_initialPosition = Math::Vector3::zero();
    Math::Quat m_initialOrientation = Math::Quat::identity();
    Math::Vector3 m_inertiaTensor = Math::Vector3::zero();
    Math::Vector3 m_initialLinearVelocity = Math::Vector3::zero();
    Math::Vector3 m_initialAngularVelocity = Math::Vector3::zero();
    Math::Vector3 m_scale = Math::Vector3(1.0f, 1.0f, 1.0f);
    PMatrix4 m_initialTransform;
    PPhysicsMaterial* m_material = nullptr;
    PScene::PNode* m_targetNode = nullptr;
    PWorldMatrix* m_targetWorldMatrix = nullptr;
    PSharray<PPhysicsShape*> m_shapes;
    float m_linearDamping = 0.5f;
    float m_angularDamping = 0.5f;
    PPhysicsModel* m_model = nullptr;
    // Carried with the data; the bridge never reads it.
    PBase* m_reserved = nullptr;
    PPhysicsRigidBody* m_nextKinematicRigidBody = nullptr;
    std::uint8_t m_collisionGroup = ZE_COLLISIONGROUP_ALL;
    float m_mass = 0.0f;
    std::uint8_t m_rigidBodyType = ZE_RIGIDBODYTYPE_STATIC;
    bool m_enabled = true;
    PPhysicsContactCallback m_contactCallback = nullptr;
    void* m_contactCallbackData = nullptr;
    PScripting::PScriptCallbackHandler m_scriptHandler;
};

class PPhysicsRigidBodyBullet : public PPhysicsRigidBodyBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsRigidBodyBullet() = default;
    ~PPhysicsRigidBodyBullet();

    // Builds the compound of the shapes and the Bullet body: 0, 9 (a null
    // shape, no material, unusable data), 14, or a shape's failure; a failure
    // leaves neither children nor body behind.
    PResult createBulletBody();
    // Takes the body out of its world, deletes the Bullet body and the
    // compound and clears m_model.
    void releaseBulletBody();
    // 9 for a type other than 0, 1 or 2.
    PResult applyRigidBodyType(std::uint8_t type);
    void setEnabled(bool wanted, bool current);
    void refreshCollisionFilter();
    PResult resetToInitialState(bool rescale);
    // 7 without a target world matrix.
    PResult writeInitialTransform();
    void setMass(float mass);
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    void setMaterial(PPhysicsMaterial* material);
    void setTargetNode(PScene::PNode* node, const Math::Matrix4* parentWorldMatrix);
    void setMassFrameTransform(const Math::Matrix4& massFrame);

    // Live: a Bullet body, a model in a world, and that world's Bullet world.
    bool isLive() const;
    // The Bullet filter of the body's group and the world's mask for it.
    void addToBulletWorld();
    void removeFromBulletWorld();

    btRigidBody* m_bulletBody = nullptr;
    btCompoundShape* m_compoundShape = nullptr;

protected:
    // The child scalings (and heightmap placements) from the shapes' and the body's scale.
    void applyChildScaling();
    void rebuildForType(std::uint8_t type);
};

class PPhysicsRigidBody : public PPhysicsRigidBodyBullet {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsRigidBody() = default;
    ~PPhysicsRigidBody();

    // Script methods.
    PResult enable();
    PResult disable();
    PResult reset();
    bool isEnabled() const { return m_enabled; }
    PResult changeRigidBodyTypeToStatic();
    PResult changeRigidBodyTypeToDynamic();
    PResult changeRigidBodyTypeToKinematic();
    void applyLinearImpulse(const Math::Vector3& impulse);
    void applyAngularImpulse(const Math::Vector3& impulse);
    Math::Vector3 getLinearVelocity() const;
    Math::Vector3 getAngularVelocity() const;
    PCollisionGroup getCollisionGroup() const { return static_cast<PCollisionGroup>(m_collisionGroup); }

    // Takes the body out of its world's kinematic list.
    void unlinkFromKinematicList();
};

using PCollisionGroup = PPhysicsRigidBodyBase::PCollisionGroup;

}  // namespace PPhysics
}  // namespace Zizuz
