// Rigid bodies: their registration, the Bullet body built from the shapes'
// compound, type changes, enabling, resets, impulses and the setters.
#include "engine/physics/physics_rigid_body.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_shape.h"
#include "engine/physics/physics_targets.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "engine/physics/physics_class_layers.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;
using PInternal::fromBullet;
using PInternal::toBullet;

namespace {

// Bullet keeps in each object its index in the world's object array, negative when it is in none.
// The pointer comparison is needed as well, because an index given by another world can also be in
// range here.
bool isInBulletWorld(const btDiscreteDynamicsWorld& world, const btCollisionObject& object) {
    const int index = object.getWorldArrayIndex();
    return index >= 0 && index < world.getNumCollisionObjects() &&
           world.getCollisionObjectArray()[index] == &object;
}

// An exact comparison, since a zero inertia tensor stands for "none given" and makes the callers
// work one out from the compound shape.
bool isNonZero(const Math::Vector3& v) {
    return v.getX() != 0.0f || v.getY() != 0.0f || v.getZ() != 0.0f;
}

// Loaded values the builder refuses before Bullet sees them.
bool hasUsableData(const PPhysicsRigidBodyBase& body) {
    const Math::Matrix4 initial = body.m_initialTransform.toMatrix4();
    bool finite = isFiniteVector(body.m_initialPosition) && isFiniteVector(body.m_inertiaTensor) &&
                  isFiniteVector(body.m_initialLinearVelocity) && isFiniteVector(body.m_initialAngularVelocity) &&
                  isFiniteVector(body.m_scale) && std::isfinite(body.m_mass) && body.m_mass >= 0.0f &&
                  std::isfinite(body.m_linearDamping) && std::isfinite(body.m_angularDamping);
    // One loop covers both the four quaternion components and the four columns of the initial
    // matrix; only the xyz part of each column is checked.
    for (int i = 0; i < 4; ++i) {
        finite = finite && std::isfinite(body.m_initialOrientation[i]) && isFiniteVector(initial.getCol(i).getXYZ());
    }
    for (float element : body.m_massFrameTransform.m_elements) {
        finite = finite && std::isfinite(element);
    }
    if (!finite) {
        logPrintf(1, "A rigid body has a mass, transform or velocity that is not finite or negative; it is not built\n");
        return false;
    }
    // Both fields are plain bytes in the loaded data, so values beyond the enums can turn up.
    // Group 15 is still accepted here; applyRigidBodyType replaces it with a real group.
    if (body.m_rigidBodyType > ZE_RIGIDBODYTYPE_KINEMATIC ||
        body.m_collisionGroup > PPhysicsRigidBodyBase::ZE_COLLISIONGROUP_ALL) {
        logPrintf(1, "A rigid body has the type %u or the collision group %u, which do not exist; it is not built\n",
                  body.m_rigidBodyType, body.m_collisionGroup);
        return false;
    }
    return true;
}

// The length of each of the first three columns is the scale along that axis, whatever the
// rotation. Lengths are not negative, so a mirrored axis of -2 gives 2.
Math::Vector3 columnLengths(const Math::Matrix4& m) {
    return Math::Vector3(Math::length(m.getCol(0).getXYZ()), Math::length(m.getCol(1).getXYZ()),
                         Math::length(m.getCol(2).getXYZ()));
}

}  // namespace

// The data layer.

Math::Matrix4 PPhysicsRigidBodyBase::getTargetMatrix() const {
    return PPhysics::getTargetMatrix(m_targetNode, m_targetWorldMatrix);
}

PPhysicsWorld* PPhysicsRigidBodyBase::getWorld() const {
    return m_model != nullptr ? m_model->m_world : nullptr;
}

// Splits the target's world matrix into scale, rotation and position, and keeps the whole matrix
// too for writeInitialTransform. Only the stored data changes; a built Bullet body takes it over
// at the next resetToInitialState.
void PPhysicsRigidBodyBase::updateInitialTransformation() {
    const Math::Matrix4 world = getTargetMatrix();
    m_initialTransform = PMatrix4(world);
    m_scale = columnLengths(world);
    Math::Matrix3 basis(Math::normalize(world.getCol(0).getXYZ()), Math::normalize(world.getCol(1).getXYZ()),
                        Math::normalize(world.getCol(2).getXYZ()));
    // A mirrored matrix is no rotation and has no quaternion. Negating all three axes flips the
    // sign of a 3x3 determinant: axes scaled by (-2, 3, 4) normalize to (-1, 1, 1) with
    // determinant -1, and become (1, -1, -1), a half turn about x.
    if (Math::determinant(basis) < 0.0f) {
        basis = basis * -1.0f;
    }
    m_initialOrientation = Math::Quat(basis);
    m_initialPosition = world.getTranslation();
}

// The position is stored twice, alone for the Bullet body and inside m_initialTransform for the
// target matrix, so both are written together.
void PPhysicsRigidBodyBase::setInitialPosition(const Math::Vector3& position) {
    m_initialPosition = position;
    Math::Matrix4 initial = m_initialTransform.toMatrix4();
    initial.setTranslation(position);
    m_initialTransform = PMatrix4(initial);
}

void PPhysicsRigidBodyBase::setInitialOrientation(const Math::Quat& orientation) {
    m_initialOrientation = orientation;
}

ZIZUZ_DEFINE_CLASS(PPhysicsRigidBodyBase, PClassDescriptorConcrete, PBase, "PPhysicsRigidBodyBase")
void PPhysicsRigidBodyBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_next, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_massFrameTransform, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_initialPosition, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_initialOrientation, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_inertiaTensor, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_initialLinearVelocity, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_initialAngularVelocity, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_scale, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_initialTransform, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_material, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_targetNode, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_targetWorldMatrix, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_shapes, 0);
    s_m_shapes.m_flags |= kHidden;
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_linearDamping, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_angularDamping, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_model, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_reserved, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_nextKinematicRigidBody, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_collisionGroup, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_mass, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_rigidBodyType, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_enabled, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsRigidBodyBase, m_scriptHandler, kHidden);
    ZIZUZ_SCRIPT_METHOD(descriptor, "updateInitialTransformation", &PPhysicsRigidBodyBase::updateInitialTransformation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setInitialPosition", &PPhysicsRigidBodyBase::setInitialPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setInitialOrientation", &PPhysicsRigidBodyBase::setInitialOrientation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMass", &PPhysicsRigidBodyBase::getMass);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetNode", &PPhysicsRigidBodyBase::getTargetNode);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetWorldMatrix", &PPhysicsRigidBodyBase::getTargetWorldMatrix);
}

// The Bullet layer.

PPhysicsRigidBodyBullet::~PPhysicsRigidBodyBullet() {
    // For a PPhysicsRigidBody the derived destructor has already left the world and cleared
    // m_model, so what remains here is deleting the Bullet objects.
    releaseBulletBody();
}

// Live does not mean simulated: a disabled body is live but is not in the Bullet world.
// isInBulletWorld answers that second question.
bool PPhysicsRigidBodyBullet::isLive() const {
    const PPhysicsWorld* world = getWorld();
    return m_bulletBody != nullptr && world != nullptr && world->m_bulletWorld != nullptr;
}

// Does nothing for a body already in the world, so it can be called again without adding it twice.
// It does not look at m_enabled; the callers decide that.
void PPhysicsRigidBodyBullet::addToBulletWorld() {
    if (!isLive() || isInBulletWorld(*getWorld()->m_bulletWorld, *m_bulletBody)) {
        return;
    }
    PPhysicsWorld& world = *getWorld();
    const std::uint32_t group = m_collisionGroup;
    // Each group is one bit: group 1 gives 2 and group 3 gives 8. Group 15 has no mask of its own
    // in the world, so it gets -1, all bits, for both values.
    const int filter = group < kCollisionGroupCount ? (1 << group) : -1;
    const int mask = group < kCollisionGroupCount ? world.m_collisionMasks[group] : -1;
    world.m_bulletWorld->addRigidBody(m_bulletBody, filter, mask);
}

void PPhysicsRigidBodyBullet::removeFromBulletWorld() {
    if (isLive() && isInBulletWorld(*getWorld()->m_bulletWorld, *m_bulletBody)) {
        getWorld()->m_bulletWorld->removeRigidBody(m_bulletBody);
    }
}

void PPhysicsRigidBodyBullet::applyChildScaling() {
    if (m_compoundShape == nullptr) {
        return;
    }
    const int children = m_compoundShape->getNumChildShapes();
    for (int i = 0; i < children && static_cast<std::uint32_t>(i) < m_shapes.count(); ++i) {
        // Child i is paired with shape i, so each shape has to add exactly one child, in the order
        // of m_shapes.
        const PPhysicsShape& shape = *m_shapes[static_cast<std::uint32_t>(i)];
        const Math::Vector3 scale = Math::mulPerElem(shape.m_scale, m_scale);
        m_compoundShape->getChildShape(i)->setLocalScaling(toBullet(scale));
        // A heightmap's offset is scaled along with it: an offset of 5 with shape scale 2 and body
        // scale 3 becomes 30. The placement is computed afresh from the shape, so repeated calls
        // do not add up.
        if (shape.m_type == ZE_PHYSICSSHAPE_HEIGHTMAP) {
            const btTransform placed(btQuaternion::getIdentity(),
                                     toBullet(Math::mulPerElem(shape.m_transform.getTranslation(), scale)));
            // The false puts off the bounds update, so the callers must call recalculateLocalAabb
            // once all children are placed.
            m_compoundShape->updateChildTransform(i, placed, false);
        }
    }
}

// Runs in a fixed order: check the data, fill the compound, scale and shift its children, work out
// mass and inertia, pick a material, then create the body and put it in its initial state. A
// second call on a built body returns at once.
PResult PPhysicsRigidBodyBullet::createBulletBody() {
    if (m_bulletBody != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!hasUsableData(*this)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Checked for the whole array before anything is allocated, since the later loops use the
    // shapes without a test.
    for (std::uint32_t i = 0; i < m_shapes.count(); ++i) {
        if (m_shapes[i] == nullptr) {
            logPrintf(1, "Shape %u of a rigid body is missing; the body is not built\n", i);
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    if (m_compoundShape == nullptr) {
        m_compoundShape = bulletNew<btCompoundShape>(false, static_cast<int>(m_shapes.count()));
        if (m_compoundShape == nullptr) {
            return ZE_RESULT_RESOURCE_UNAVAILABLE;
        }
    }
    // A failure part-way leaves no children behind for the next attempt.
    auto fail = [this](PResult result) {
        bulletDelete(m_compoundShape);
        return result;
    };
    // The shapes take the public class, so this layer must only ever be instantiated as part of a
    // PPhysicsRigidBody.
    PPhysicsRigidBody& self = static_cast<PPhysicsRigidBody&>(*this);
    float shapeMass = 0.0f;
    for (std::uint32_t i = 0; i < m_shapes.count(); ++i) {
        const PResult result = m_shapes[i]->addToRigidBody(self);
        if (result != ZE_RESULT_NO_ERROR) {
            return fail(result);
        }
        shapeMass += m_shapes[i]->m_mass;
    }
    applyChildScaling();
    // Bullet puts a body's origin at its centre of mass, so the children move back by the mass
    // frame's offset. resetToInitialState adds the same offset to the body's position, which
    // leaves the shapes where the data puts them.
    const btVector3 massOffset = toBullet(m_massFrameTransform.getTranslation());
    for (int i = 0; i < m_compoundShape->getNumChildShapes(); ++i) {
        if (m_shapes[static_cast<std::uint32_t>(i)]->m_type != ZE_PHYSICSSHAPE_HEIGHTMAP) {
            btTransform child = m_compoundShape->getChildTransform(i);
            child.setOrigin(child.getOrigin() - massOffset);
            m_compoundShape->updateChildTransform(i, child, false);
        }
    }
    m_compoundShape->recalculateLocalAabb();

    float mass = 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Static and kinematic bodies keep mass 0 and zero inertia; Bullet treats a body of mass 0 as
    // one that forces cannot move.
    if (m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        mass = m_mass;
        if (isNonZero(m_inertiaTensor)) {
            inertia = toBullet(m_inertiaTensor);
        } else {
            m_compoundShape->calculateLocalInertia(mass, inertia);
        }
        if (mass == 0.0f) {
            mass = shapeMass;
        }
    }
    const PPhysicsMaterial* material = m_material;
    // The body's own material wins; otherwise the first shape in array order that has one supplies
    // it, and the loop stops there.
    for (std::uint32_t i = 0; material == nullptr && i < m_shapes.count(); ++i) {
        material = m_shapes[i]->m_material;
    }
    if (material == nullptr) {
        logPrintf(1, "A rigid body has no material, nor has any of its shapes; it is not built\n");
        return fail(ZE_RESULT_UNKNOWN_ERROR);
    }
    // No motion state is given, so the body starts at the identity transform until
    // resetToInitialState places it.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, m_compoundShape, inertia);
    info.m_linearDamping = m_linearDamping;
    info.m_angularDamping = m_angularDamping;
    info.m_friction = material->m_staticFriction;
    info.m_restitution = material->m_restitution;
    m_bulletBody = bulletNew<btRigidBody>(info);
    if (m_bulletBody == nullptr) {
        return fail(ZE_RESULT_RESOURCE_UNAVAILABLE);
    }
    if (m_rigidBodyType != ZE_RIGIDBODYTYPE_DYNAMIC) {
        m_bulletBody->setActivationState(ISLAND_SLEEPING);
    }
    // Bullet stores a void pointer, which loses the type. Code that reads it back has to cast to
    // PBase* first and only then to a derived class.
    m_bulletBody->setUserPointer(static_cast<PBase*>(this));
    applyRigidBodyType(m_rigidBodyType);
    resetToInitialState(false);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsRigidBodyBullet::releaseBulletBody() {
    if (m_bulletBody != nullptr) {
        if (PPhysicsWorld* world = getWorld()) {
            // A step still running may be using the body, so it has to finish before the body is
            // taken out and deleted.
            world->waitForPendingStep();
        }
        removeFromBulletWorld();
    }
    // The body goes before the compound because it points to that shape.
    bulletDelete(m_bulletBody);
    bulletDelete(m_compoundShape);
    // Cleared last, since getWorld and removeFromBulletWorld above reach the world through it.
    m_model = nullptr;
}

void PPhysicsRigidBodyBullet::rebuildForType(std::uint8_t type) {
    // releaseBulletBody clears m_model, so it is saved here and put back after the build.
    PPhysicsModel* model = m_model;
    // Set before the build because createBulletBody reads it to choose mass and inertia.
    m_rigidBodyType = type;
    removeFromBulletWorld();
    releaseBulletBody();
    // m_model is null during this call, so the body is not live: applyRigidBodyType inside it
    // cannot start another rebuild, and nothing enters the Bullet world yet.
    createBulletBody();
    m_model = model;
    // With the model back, this adds an enabled body to the Bullet world. If the build failed
    // there is no Bullet body and the call does nothing.
    resetToInitialState(true);
}

PResult PPhysicsRigidBodyBullet::applyRigidBodyType(std::uint8_t type) {
    if (type > ZE_RIGIDBODYTYPE_KINEMATIC) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    const bool wantDynamic = type == ZE_RIGIDBODYTYPE_DYNAMIC;
    // Static and kinematic both count as not dynamic, so a change between them needs new flags
    // only. A live body that becomes dynamic or stops being so is rebuilt, because its mass and
    // inertia change too.
    if (isLive() && wantDynamic == !m_bulletBody->isStaticOrKinematicObject()) {
        // Same dynamics: flags only.
    } else if (isLive()) {
        rebuildForType(type);
        return ZE_RESULT_NO_ERROR;
    }
    if (m_bulletBody != nullptr) {
        int flags = m_bulletBody->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (type == ZE_RIGIDBODYTYPE_STATIC) {
            m_bulletBody->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            m_bulletBody->setActivationState(ISLAND_SLEEPING);
        } else if (type == ZE_RIGIDBODYTYPE_KINEMATIC) {
            m_bulletBody->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body is moved from outside rather than by forces, so Bullet must not put
            // it to sleep for seeming to be at rest.
            m_bulletBody->setActivationState(DISABLE_DEACTIVATION);
        } else {
            m_bulletBody->setCollisionFlags(flags);
            m_bulletBody->setActivationState(ACTIVE_TAG);
        }
    }
    // Only a body still in group 15 gets a default, and a kinematic one gets the static group.
    // This comes before the reset below, which adds the body again with the filter of its group.
    if (m_collisionGroup == ZE_COLLISIONGROUP_ALL) {
        m_collisionGroup = wantDynamic ? ZE_COLLISIONGROUP_DYNAMIC : ZE_COLLISIONGROUP_STATIC;
    }
    resetToInitialState(true);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsRigidBodyBullet::setEnabled(bool wanted, bool current) {
    if (wanted == current) {
        return;
    }
    if (wanted) {
        addToBulletWorld();
        // A body that is not live is not added, but m_enabled is still recorded below, so a later
        // resetToInitialState on a live body adds it.
        if (m_bulletBody != nullptr && isLive()) {
            m_bulletBody->activate();
        }
    } else {
        removeFromBulletWorld();
    }
    m_enabled = wanted;
}

// Bullet reads the filter and mask when a body is added, so a change of group or mask needs a
// removal and a new add. A disabled body is skipped: it gets the current values when it is
// enabled.
void PPhysicsRigidBodyBullet::refreshCollisionFilter() {
    if (!m_enabled) {
        return;
    }
    removeFromBulletWorld();
    m_enabled = false;
    addToBulletWorld();
    if (m_bulletBody != nullptr) {
        m_bulletBody->activate();
    }
    m_enabled = true;
}

PResult PPhysicsRigidBodyBullet::resetToInitialState(bool rescale) {
    if (m_bulletBody == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The body is moved while out of the Bullet world; adding it again gives it fresh broadphase
    // bounds and drops the contact pairs of its old place.
    const bool wasEnabled = m_enabled;
    if (wasEnabled) {
        removeFromBulletWorld();
        m_enabled = false;
    }
    m_bulletBody->setLinearVelocity(toBullet(m_initialLinearVelocity));
    m_bulletBody->setAngularVelocity(toBullet(m_initialAngularVelocity));
    const btQuaternion rotation = toBullet(Math::normalize(m_initialOrientation));
    // The centre of mass is the mass offset turned by the rotation, plus the position. With an
    // offset of (1, 0, 0), a quarter turn about z and a position of (5, 0, 0) it lies at (5, 1,
    // 0).
    const btVector3 origin =
        quatRotate(rotation, toBullet(m_massFrameTransform.getTranslation())) + toBullet(m_initialPosition);
    m_bulletBody->setCenterOfMassTransform(btTransform(rotation, origin));
    if (rescale) {
        applyChildScaling();
        // Has to come before the body is added again, because the broadphase box is made from the
        // compound's bounds.
        m_compoundShape->recalculateLocalAabb();
    }
    if (wasEnabled) {
        addToBulletWorld();
        m_enabled = true;
        // Wakes a dynamic body only; without its force argument, Bullet's activate leaves static
        // and kinematic bodies as they are.
        m_bulletBody->activate();
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsRigidBodyBullet::writeInitialTransform() {
    if (m_targetWorldMatrix == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    writeTargetMatrix(m_targetNode, m_targetWorldMatrix, m_initialTransform);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsRigidBodyBullet::setMass(float mass) {
    m_mass = mass;
    if (m_bulletBody == nullptr) {
        return;
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // A tensor given in the data wins over one computed from the compound, as in createBulletBody.
    if (isNonZero(m_inertiaTensor)) {
        inertia = toBullet(m_inertiaTensor);
    } else if (m_rigidBodyType != ZE_RIGIDBODYTYPE_STATIC) {
        m_compoundShape->calculateLocalInertia(mass, inertia);
    }
    m_bulletBody->setMassProps(mass, inertia);
}

void PPhysicsRigidBodyBullet::setLinearDamping(float damping) {
    m_linearDamping = damping;
    if (m_bulletBody != nullptr) {
        // Bullet sets both dampings in one call, so the other one is passed along unchanged.
        m_bulletBody->setDamping(m_linearDamping, m_angularDamping);
    }
}

void PPhysicsRigidBodyBullet::setAngularDamping(float damping) {
    m_angularDamping = damping;
    if (m_bulletBody != nullptr) {
        m_bulletBody->setDamping(m_linearDamping, m_angularDamping);
    }
}

void PPhysicsRigidBodyBullet::setMaterial(PPhysicsMaterial* material) {
    m_material = material;
    // A null material clears the field only; the Bullet body keeps the friction and restitution it
    // had.
    if (m_bulletBody != nullptr && material != nullptr) {
        m_bulletBody->setFriction(material->m_staticFriction);
        m_bulletBody->setRestitution(material->m_restitution);
    }
}

void PPhysicsRigidBodyBullet::setTargetNode(PScene::PNode* node, const Math::Matrix4* parentWorldMatrix) {
    m_targetNode = node;
    if (node == nullptr) {
        return;
    }
    // Local scale times parent scale, axis by axis: 2 under a parent of 3 gives 6. A null node
    // leaves the old scale, and a built body's shapes take the new one at the next
    // applyChildScaling.
    m_scale = columnLengths(node->getLocalMatrix().toMatrix4());
    if (node->getParent() != nullptr && parentWorldMatrix != nullptr) {
        m_scale = Math::mulPerElem(m_scale, columnLengths(*parentWorldMatrix));
    }
}

void PPhysicsRigidBodyBullet::setMassFrameTransform(const Math::Matrix4& massFrame) {
    if (m_bulletBody != nullptr) {
        // The children already hold minus the old offset, so adding old minus new leaves minus the
        // new one. Going from 1 to 3 along x shifts them by -2, from p - 1 to p - 3.
        const btVector3 shift = toBullet(m_massFrameTransform.getTranslation() - massFrame.getTranslation());
        for (int i = 0; i < m_compoundShape->getNumChildShapes(); ++i) {
            btTransform child = m_compoundShape->getChildTransform(i);
            child.setOrigin(child.getOrigin() + shift);
            m_compoundShape->updateChildTransform(i, child, false);
        }
        m_compoundShape->recalculateLocalAabb();
        const Math::Matrix4 base = getTargetMatrix();
        // The product with a Vector3 turns and scales the offset without moving it, so the
        // translation is added separately.
        const Math::Vector3 origin =
            (base * massFrame.getTranslation()).getXYZ() + base.getTranslation();
        btTransform centre = PInternal::toBulletTransform(base);
        centre.setOrigin(toBullet(origin));
        m_bulletBody->setCenterOfMassTransform(centre);
        m_bulletBody->activate();
    }
    // Stored last, because the shift above needs the old offset.
    m_massFrameTransform = PMatrix4x3(massFrame);
}

ZIZUZ_PHYSICS_LAYER(PPhysicsRigidBodyBullet, PClassDescriptorAbstract, PPhysicsRigidBodyBase)

// The public class.

PPhysicsRigidBody::~PPhysicsRigidBody() {
    // All of this needs m_model to find the world, so it runs before the body is unlinked and
    // m_model is cleared.
    if (PPhysicsWorld* world = getWorld()) {
        world->waitForPendingStep();
        removeFromBulletWorld();
        unlinkFromKinematicList();
    }
    if (m_model != nullptr) {
        m_model->unlinkRigidBody(*this);
    }
    m_model = nullptr;
}

void PPhysicsRigidBody::unlinkFromKinematicList() {
    PPhysicsWorld* world = getWorld();
    if (world == nullptr) {
        return;
    }
    for (PPhysicsRigidBody** link = &world->m_kinematicRigidBodies; *link != nullptr;
         link = &(*link)->m_nextKinematicRigidBody) {
        if (*link == this) {
            *link = m_nextKinematicRigidBody;
            m_nextKinematicRigidBody = nullptr;
            return;
        }
    }
}

PResult PPhysicsRigidBody::enable() {
    setEnabled(true, m_enabled);
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsRigidBody::disable() {
    setEnabled(false, m_enabled);
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsRigidBody::reset() {
    // Tested here so that a body without a target matrix is still reset, instead of failing with
    // the error of writeInitialTransform.
    if (m_targetWorldMatrix != nullptr) {
        writeInitialTransform();
    }
    return resetToInitialState(true);
}

PResult PPhysicsRigidBody::changeRigidBodyTypeToStatic() {
    const PResult result = applyRigidBodyType(ZE_RIGIDBODYTYPE_STATIC);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Works after a rebuild as well, since rebuildForType has put m_model back and the world can
    // be found.
    unlinkFromKinematicList();
    // When only the flags changed, applyRigidBodyType has not stored the type, so it is stored
    // here.
    m_rigidBodyType = ZE_RIGIDBODYTYPE_STATIC;
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsRigidBody::changeRigidBodyTypeToDynamic() {
    const PResult result = applyRigidBodyType(ZE_RIGIDBODYTYPE_DYNAMIC);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    unlinkFromKinematicList();
    m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsRigidBody::changeRigidBodyTypeToKinematic() {
    const PResult result = applyRigidBodyType(ZE_RIGIDBODYTYPE_KINEMATIC);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (PPhysicsWorld* world = getWorld()) {
        bool listed = false;
        for (PPhysicsRigidBody* body = world->m_kinematicRigidBodies; body != nullptr;
             body = body->m_nextKinematicRigidBody) {
            listed = listed || body == this;
        }
        // A second insertion would break the list: a body already at the head would become its own
        // successor, and a walk over the list would not end.
        if (!listed) {
            m_nextKinematicRigidBody = world->m_kinematicRigidBodies;
            world->m_kinematicRigidBodies = this;
        }
    }
    m_rigidBodyType = ZE_RIGIDBODYTYPE_KINEMATIC;
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsRigidBody::applyLinearImpulse(const Math::Vector3& impulse) {
    if (m_bulletBody != nullptr) {
        m_bulletBody->applyCentralImpulse(toBullet(impulse));
        // Bullet does not move a sleeping body, so the impulse would not show until something else
        // woke it. An impulse given before the body is built is dropped, not kept for later.
        m_bulletBody->activate();
    }
}

void PPhysicsRigidBody::applyAngularImpulse(const Math::Vector3& impulse) {
    if (m_bulletBody != nullptr) {
        m_bulletBody->applyTorqueImpulse(toBullet(impulse));
        m_bulletBody->activate();
    }
}

Math::Vector3 PPhysicsRigidBody::getLinearVelocity() const {
    // Before the body is built this is zero, not m_initialLinearVelocity.
    return m_bulletBody != nullptr ? fromBullet(m_bulletBody->getLinearVelocity()) : Math::Vector3::zero();
}

Math::Vector3 PPhysicsRigidBody::getAngularVelocity() const {
    return m_bulletBody != nullptr ? fromBullet(m_bulletBody->getAngularVelocity()) : Math::Vector3::zero();
}

ZIZUZ_DEFINE_CLASS(PPhysicsRigidBody, PClassDescriptorConcrete, PPhysicsRigidBodyBullet, "PPhysicsRigidBody")
void PPhysicsRigidBody::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "enable", &PPhysicsRigidBody::enable);
    ZIZUZ_SCRIPT_METHOD(descriptor, "disable", &PPhysicsRigidBody::disable);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PPhysicsRigidBody::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isEnabled", &PPhysicsRigidBody::isEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "changeRigidBodyTypeToStatic", &PPhysicsRigidBody::changeRigidBodyTypeToStatic);
    ZIZUZ_SCRIPT_METHOD(descriptor, "changeRigidBodyTypeToDynamic", &PPhysicsRigidBody::changeRigidBodyTypeToDynamic);
    ZIZUZ_SCRIPT_METHOD(descriptor, "changeRigidBodyTypeToKinematic",
                        &PPhysicsRigidBody::changeRigidBodyTypeToKinematic);
    ZIZUZ_SCRIPT_METHOD(descriptor, "applyLinearImpulse", &PPhysicsRigidBody::applyLinearImpulse);
    ZIZUZ_SCRIPT_METHOD(descriptor, "applyAngularImpulse", &PPhysicsRigidBody::applyAngularImpulse);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLinearVelocity", &PPhysicsRigidBody::getLinearVelocity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAngularVelocity", &PPhysicsRigidBody::getAngularVelocity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCollisionGroup", &PPhysicsRigidBody::getCollisionGroup);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetWorldMatrix", &PPhysicsRigidBody::getTargetWorldMatrix);
}

}  // namespace PPhysics
}  // namespace Zizuz
