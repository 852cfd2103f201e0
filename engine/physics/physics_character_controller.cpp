// Character controllers: their registration, their Bullet objects, the
// per-frame input and the operations that place the character.
#include "engine/physics/physics_character_controller.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/angles.h"
#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/bullet_character_controller.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shape.h"
#include "engine/physics/physics_targets.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "engine/physics/physics_class_layers.h"

using Zizuz::Math::kDegreesToRadians;

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;
using PInternal::fromBullet;
using PInternal::toBullet;

namespace {

// Builds a kinematic character out of three Bullet objects, a ghost object, a capsule and a
// controller action, and turns each frame's input into a facing, an up vector and a walk for that
// action. The objects are created together and released together, and they join a Bullet world
// separately from being created. The orientation is derived from the target node or target world
// matrix with the graphics offset taken out. Moving, warping and rescaling wait for a pending step
// before they touch Bullet state, since the step uses the same objects.
Math::Vector3 rotateAbout(const Math::Vector3& v, const Math::Vector3& axis, float radians) {
    return Math::rotate(Math::Quat::rotation(radians, axis), v);
}

}  // namespace

Math::Matrix4 PPhysicsCharacterControllerBase::getTargetMatrix() const {
    // The namespace is spelled out because the plain name would find this method instead of the
    // free function.
    return PPhysics::getTargetMatrix(m_targetNode, m_targetWorldMatrix);
}

ZIZUZ_DEFINE_CLASS(PPhysicsCharacterControllerBase, PClassDescriptorAbstract, PBase,
                   "PPhysicsCharacterControllerBase")
void PPhysicsCharacterControllerBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_next, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_startPosition, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_scale, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_gravity, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_graphicsOffset, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_invGraphicsOffset, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_targetNode, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_targetWorldMatrix, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_world, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_rotate, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_right, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_forward, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_velocity, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_maxSlopeAngle, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_jumpHeight, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_height, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_radius, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_jump, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_isOnGround, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerBase, m_scriptHandler, kHidden);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getVelocity", &PPhysicsCharacterControllerBase::getVelocity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsOnGround", &PPhysicsCharacterControllerBase::getIsOnGround);
}

// The Bullet layer.

PPhysicsCharacterControllerBullet::~PPhysicsCharacterControllerBullet() {
    releaseBulletController();
}

// May be called at any time and more than once: clearing m_attachedWorld turns a second call into
// a no-op. The Bullet world must still be alive when it is attached.
void PPhysicsCharacterControllerBullet::detachFromBulletWorld() {
    if (m_attachedWorld == nullptr) {
        return;
    }
    if (m_controller != nullptr) {
        m_attachedWorld->removeAction(m_controller);
    }
    if (m_ghostObject != nullptr) {
        m_attachedWorld->removeCollisionObject(m_ghostObject);
    }
    m_attachedWorld = nullptr;
}

bool PPhysicsCharacterControllerBullet::ignoresBody(const btCollisionObject* object) const {
    if (m_ignoredBodies == nullptr || object == nullptr) {
        return false;
    }
    for (const PPhysicsRigidBody* body : *m_ignoredBodies) {
        // The object is known not to be null here, so a listed body without a Bullet body cannot
        // match.
        if (body != nullptr && body->m_bulletBody == object) {
            return true;
        }
    }
    return false;
}

void PPhysicsCharacterControllerBullet::rebuildWorldMatrix(const Math::Vector3& position,
                                                           const Math::Vector3& forward, const Math::Vector3& up) {
    Math::Matrix4 matrix = makeLookAtMatrix(position, position + forward, up);
    // Only the three axis columns are scaled; the position in the fourth stays as given. The
    // graphics offset is multiplied on the right, so it is scaled too: an offset of 1 up with a y
    // scale of 2 ends 2 units up.
    for (int column = 0; column < 3; ++column) {
        matrix.setCol(column, matrix.getCol(column) * m_scale[column]);
    }
    m_currentWorldMatrix = matrix * m_graphicsOffset.toMatrix4();
}

void PPhysicsCharacterControllerBullet::computeOrientation(PScene::PNode* node, Math::Vector3& up,
                                                           Math::Vector3& forward) const {
    // Undoes the graphics offset, which leaves the character's own frame instead of the model's.
    const Math::Matrix4 frame = getTargetMatrix() * m_invGraphicsOffset.toMatrix4();
    up = Math::normalize(frame.getCol(1).getXYZ());
    if (node != nullptr && node != m_targetNode) {
        const Math::Vector3 toward = PPhysics::getTargetMatrix(node, nullptr).getTranslation() - frame.getTranslation();
        // Takes out the part along up so that the character turns without tilting. With up (0, 1,
        // 0) and toward (3, 4, 0) this leaves (3, 0, 0), which normalises to (1, 0, 0).
        forward = toward - up * Math::dot(toward, up);
    } else {
        forward = -frame.getCol(2).getXYZ();
    }
    forward = Math::normalize(forward);
    if (Math::lengthSqr(forward) == 0.0f) {
        // No direction to face (a zero axis, a node straight above): face
        // along the frame's own backward axis.
        forward = Math::normalize(-frame.getCol(2).getXYZ());
    }
    // Applied last, so that m_rotate, in radians, also turns the fallback direction.
    forward = rotateAbout(forward, up, m_rotate);
}

// Calling it again with a controller in place succeeds and changes nothing. It does not add the
// objects to a Bullet world.
PResult PPhysicsCharacterControllerBullet::createBulletController() {
    if (m_controller != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const float gravity = Math::length(m_gravity);
    // A capsule has a single radius, so the larger of the two horizontal scales wins: a scale of
    // (1, 1, 2) and a radius of 0.6 give 1.2. Bullet's capsule height excludes the round caps, so
    // the default 0.8 and 0.6 stand 2.0 tall.
    const float radius = std::fmax(m_scale.getX(), m_scale.getZ()) * m_radius;
    const float height = m_height * m_scale.getY();
    if (!isPositiveSize(radius) || !isPositiveSize(height) || !std::isfinite(gravity) ||
        !isFiniteVector(Math::Vector3(m_startPosition)) || !std::isfinite(m_jumpHeight) ||
        !std::isfinite(m_maxSlopeAngle)) {
        logPrintf(1, "A character controller has a size, gravity or position that is not usable; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_ghostObject = bulletNew<btPairCachingGhostObject>();
    m_capsuleShape = bulletNew<btCapsuleShape>(radius, height);
    if (m_ghostObject != nullptr && m_capsuleShape != nullptr) {
        m_controller = bulletNew<PInternal::PModifiedBulletKinematicCharacterController>(
            this, m_ghostObject, m_capsuleShape, kStepHeight);
    }
    // Any of the three allocations may have failed. Whatever was made is freed, and m_controller
    // is still null, so a later call can try again.
    if (m_controller == nullptr) {
        bulletDelete(m_capsuleShape);
        bulletDelete(m_ghostObject);
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    // The ghost is given no rotation, which keeps the capsule upright; the facing lives in the
    // controller and the render matrix.
    m_ghostObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(Math::Vector3(m_startPosition))));
    m_ghostObject->setCollisionShape(m_capsuleShape);
    m_ghostObject->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    // Stored as a PBase pointer, so code that reads the user pointer has to cast it back to PBase
    // first, not straight to a derived class.
    m_ghostObject->setUserPointer(static_cast<PBase*>(this));
    m_controller->setGravity(btVector3(0.0f, -gravity, 0.0f));
    // The take-off speed that just reaches the jump height, from v = sqrt(2 * h * g): 1.5 and 19.6
    // give about 7.67. The fall speed limit set from it is then about 42.2.
    const float jumpSpeed = std::sqrt(2.0f * m_jumpHeight * gravity);
    m_controller->setJumpSpeed(jumpSpeed);
    m_controller->setFallSpeed(5.5f * jumpSpeed);
    m_controller->setMaxSlope(m_maxSlopeAngle * kDegreesToRadians);
    Math::Vector3 up;
    Math::Vector3 forward;
    // Fills in the facing and the render matrix now, so that they are valid before the first move.
    computeOrientation(m_targetNode, up, forward);
    m_controller->m_upVector = up;
    m_controller->m_facing = forward;
    rebuildWorldMatrix(Math::Vector3(m_startPosition), forward, up);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsCharacterControllerBullet::releaseBulletController() {
    // The Bullet world holds plain pointers to the action and the ghost, so both must leave it
    // before they are deleted. The controller goes next because it refers to the capsule and the
    // ghost.
    detachFromBulletWorld();
    bulletDelete(m_controller);
    bulletDelete(m_capsuleShape);
    bulletDelete(m_ghostObject);
}

// Sets up the walk for the coming step and does not move the ghost itself. Forward points against
// the direction of travel throughout, which is why the walk is negated in both modes.
PResult PPhysicsCharacterControllerBullet::move(float timeStep, PScene::PNode* node) {
    if (m_controller == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (m_world != nullptr) {
        m_world->waitForPendingStep();
    }
    Math::Vector3 up;
    Math::Vector3 forward;
    computeOrientation(node != nullptr ? node : m_targetNode, up, forward);
    const Math::Vector3 right = Math::normalize(Math::cross(forward, up));
    Math::Vector3 walk = Math::Vector3::zero();
    if (m_steeringMode == 1) {
        up = Math::Vector3::yAxis();
        const float wanted = Math::length(m_steeringDirection);
        // A steering vector that is almost zero or not finite leaves the walk at zero and the
        // facing unchanged.
        if (wanted > 1e-5f && std::isfinite(wanted)) {
            const Math::Vector3 direction = -m_steeringDirection / wanted;
            const float facing = Math::dot(forward, direction);
            float speed = 1.0f;
            // Within about 8 degrees of the wanted direction the character counts as facing it and
            // walks at full speed without turning.
            if (facing < 0.99f) {
                const float allowed = timeStep * m_turnRate;
                // Nearly opposite directions have a cross product close to zero, which gives no
                // dependable axis, so the turn is made about world Y.
                if (facing < -0.99f) {
                    forward = rotateAbout(forward, Math::Vector3::yAxis(), allowed);
                } else {
                    const Math::Vector3 axis = Math::normalize(Math::cross(forward, direction));
                    // Rounding can push the dot product just outside -1 to 1, where acos returns
                    // NaN, hence the clamp. The smaller angle keeps the turn from overshooting.
                    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, facing)));
                    forward = rotateAbout(forward, axis, std::fmin(angle, allowed));
                }
                // Slows the walk while turning, judged by the facing before this turn: 0.5 or less
                // gives 0.2 of the speed, 0.75 gives 0.6 and 0.99 gives 0.984.
                speed = std::fmax(facing - 0.5f, 0.0f) * 2.0f * 0.8f + 0.2f;
            }
            // The walk follows the new facing, not the wanted direction, so the character curves
            // round. The length of the steering vector scales the speed.
            walk = forward * -(speed * wanted);
        }
    } else {
        walk = -(forward * m_forward + right * m_right);
    }
    m_controller->m_facing = forward;
    m_controller->m_upVector = up;
    if (m_jump) {
        if (m_controller->canJump()) {
            m_controller->jump();
        }
        // Cleared even when the jump was refused, so a request made in the air does not fire on
        // landing.
        m_jump = false;
    }
    m_isOnGround = m_controller->onGround();
    // The velocity is per second, while Bullet's walk direction is a displacement: a speed of 10
    // with a time step of 1/60 gives about 0.17.
    m_controller->m_walkVelocity = walk * m_velocity;
    m_controller->setWalkDirection(toBullet(m_controller->m_walkVelocity * timeStep));
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsCharacterControllerBullet::setPosition(const Math::Vector3& position) {
    // Starts from the present target matrix so that its rotation and scale survive; only the
    // translation is replaced before the character is warped to it.
    Math::Matrix4 base = getTargetMatrix();
    base.setTranslation(position);
    writeTargetMatrix(m_targetNode, m_targetWorldMatrix, PMatrix4(base));
    warpToTarget();
}

void PPhysicsCharacterControllerBullet::warpToTarget() {
    if (m_world != nullptr) {
        m_world->waitForPendingStep();
    }
    const Math::Vector3 target =
        m_targetNode != nullptr || m_targetWorldMatrix != nullptr ? getTargetMatrix().getTranslation()
                                                                  : Math::Vector3::zero();
    const float gravity = Math::length(m_gravity);
    // Up is against gravity; with next to no gravity the division would be meaningless, so world Y
    // is used.
    const Math::Vector3 lift = gravity > 1.1920929e-7f ? -m_gravity / gravity : Math::Vector3::yAxis();
    // The target marks the feet and the ghost's origin the capsule's centre, so the centre is
    // raised by half the cylinder and one cap: 0.4 + 0.6 = 1.0 with the default sizes.
    const Math::Vector3 origin =
        target + lift * (m_height * 0.5f + m_radius) - m_graphicsOffset.toMatrix4().getTranslation();
    if (m_ghostObject == nullptr) {
        return;
    }
    m_ghostObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(origin)));
    if (m_controller == nullptr) {
        return;
    }
    // Has to run before the detach below, which clears m_attachedWorld.
    m_controller->reset(m_attachedWorld);
    Math::Vector3 up;
    Math::Vector3 forward;
    computeOrientation(m_targetNode, up, forward);
    m_controller->m_upVector = up;
    m_controller->m_facing = forward;
    rebuildWorldMatrix(origin, forward, up);
    // Leaving and rejoining gives the ghost a new broadphase entry at its new place and drops the
    // pairs from the old one. The local copy keeps the world across the detach.
    if (btDiscreteDynamicsWorld* world = m_attachedWorld) {
        detachFromBulletWorld();
        world->addCollisionObject(m_ghostObject, 1 << PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER,
                                  m_world != nullptr ? m_world->m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER]
                                                     : 0x0003);
        world->addAction(m_controller);
        m_attachedWorld = world;
    }
}

void PPhysicsCharacterControllerBullet::setScale(const Math::Vector3& scale) {
    // The Bullet objects are made as a set, so a capsule also stands for the ghost and the
    // controller used below. m_scale is not written here.
    if (m_capsuleShape == nullptr) {
        return;
    }
    const float radius = std::fmax(scale.getX(), scale.getZ()) * m_radius;
    const float height = scale.getY() * m_height;
    if (!isPositiveSize(radius) || !isPositiveSize(height)) {
        logPrintf(1, "A character controller's scale gives no usable capsule; the capsule stays as it was\n");
        return;
    }
    btCapsuleShape* capsule = bulletNew<btCapsuleShape>(radius, height);
    if (capsule == nullptr) {
        return;
    }
    if (m_world != nullptr) {
        m_world->waitForPendingStep();
    }
    // Both the ghost and the controller point at the capsule, so both must switch before the old
    // one is deleted.
    m_ghostObject->setCollisionShape(capsule);
    m_controller->setConvexShape(capsule);
    bulletDelete(m_capsuleShape);
    m_capsuleShape = capsule;
}

// This is the capsule's centre, not the feet; zero without a ghost object.
Math::Vector3 PPhysicsCharacterControllerBullet::getPosition() const {
    return m_ghostObject != nullptr ? fromBullet(m_ghostObject->getWorldTransform().getOrigin()) : Math::Vector3::zero();
}

ZIZUZ_PHYSICS_LAYER(PPhysicsCharacterControllerBullet, PClassDescriptorAbstract, PPhysicsCharacterControllerBase)

PPhysicsCharacterController::~PPhysicsCharacterController() {
    // Runs before the Bullet layer's destructor, so the world removes a character whose Bullet
    // objects still exist.
    if (m_world != nullptr) {
        m_world->removeCharacterController(*this);
    }
}

ZIZUZ_PHYSICS_LAYER(PPhysicsCharacterController, PClassDescriptorConcrete, PPhysicsCharacterControllerBullet)

}  // namespace PPhysics
}  // namespace Zizuz
