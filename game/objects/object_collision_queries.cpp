// The three queries on the object's bodies: a ray, a sphere and whether two
// objects touch. Each waits for a physics step in flight first: while one
// runs only the simulation thread may touch the Bullet world.
#include <cstring>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "game/objects/contact_sensor_callback.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsRigidBody;

namespace {

btVector3 toBullet(const Vector3& v) { return btVector3(v.getX(), v.getY(), v.getZ()); }

// The world the model's bodies live in, once no step is in flight; null
// without one.
btCollisionWorld* settledWorld(const FDaeController* model) {
    Zizuz::PPhysics::PPhysicsWorld* world = model != nullptr ? model->getPhysicsWorld() : nullptr;
    if (world == nullptr || world->m_bulletWorld == nullptr) {
        return nullptr;
    }
    world->waitForPendingStep();
    return world->m_bulletWorld;
}

// Outcodes of both ends against the box's six faces first, then the slabs.
bool segmentReachesBox(const btVector3& a, const btVector3& b, const btVector3& lo, const btVector3& hi) {
    // Two bits for each axis: 1, 4 and 16 for below the low face, 2, 8 and 32 for above the high
    // one. A point beyond high x and below low z gives 2 + 16 = 18; 0 means inside or on the
    // surface.
    auto code = [&](const btVector3& p) {
        int c = 0;
        for (int axis = 0; axis < 3; ++axis) {
            c |= p[axis] < lo[axis] ? (1 << (axis * 2)) : 0;
            c |= p[axis] > hi[axis] ? (2 << (axis * 2)) : 0;
        }
        return c;
    };
    const int ca = code(a);
    const int cb = code(b);
    if (ca == 0 || cb == 0) {
        return true;
    }
    // A shared bit puts both ends beyond the same face. Without one the segment may still pass a
    // corner, which the slabs decide.
    if ((ca & cb) != 0) {
        return false;
    }
    // The range of t for which a + t * d is inside the slabs so far. From (0, 0, 0) to (4, 4, 0)
    // against x 1..2, y 3..5, z -1..1, x leaves 0.25..0.5; y starts at 0.75, so t0 passes t1 and
    // the box is missed.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const btVector3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // Without movement along this axis the division below would be by zero, and the slab holds
        // the whole segment or none of it.
        if (d[axis] == 0.0f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float near = (lo[axis] - a[axis]) / d[axis];
        float far = (hi[axis] - a[axis]) / d[axis];
        // A negative direction meets the high face first.
        if (near > far) {
            std::swap(near, far);
        }
        t0 = near > t0 ? near : t0;
        t1 = far < t1 ? far : t1;
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// A null on either side counts as no contact, so callers may pass a missing ghost or body
// unchecked. The callback is reused between pairs and cleared first, so m_hit speaks of this pair
// alone.
bool pairTouches(btCollisionWorld* world, btCollisionObject* a, btCollisionObject* b, ContactSensorCallback& callback) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    callback.clear();
    world->contactPairTest(a, b, callback);
    return callback.m_hit;
}

btCollisionObject* ghostOf(const FDaeController* model) {
    Zizuz::PPhysics::PPhysicsCharacterController* controller =
        model != nullptr ? model->getCharacterController() : nullptr;
    return controller != nullptr ? controller->m_ghostObject : nullptr;
}

}  // namespace

// Stops at the first body hit in list order, which need not be the nearest. A null prefix admits
// every body; a non-null one drops bodies without a target node.
bool ObjectBase::rayTestCollision(const Vector3& from, const Vector3& to, const char* prefix,
                                  std::uint16_t mask) const {
    if (m_model == nullptr) {
        return false;
    }
    const btVector3 a = toBullet(from);
    const btVector3 b = toBullet(to);
    const std::size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
    btCollisionWorld* world = nullptr;
    for (PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
        if (prefix != nullptr) {
            const char* name = body->m_targetNode != nullptr ? body->m_targetNode->getName().c_str() : nullptr;
            if (name == nullptr || std::strncmp(name, prefix, prefixLength) != 0) {
                continue;
            }
        }
        if (body->m_bulletBody == nullptr || body->m_bulletBody->getCollisionShape() == nullptr) {
            continue;
        }
        // The wait is put off until a body has passed the name and shape tests. It must stay ahead
        // of the transform read below, which a running step could be changing.
        if (world == nullptr) {
            world = settledWorld(m_model);
            if (world == nullptr) {
                return false;
            }
        }
        btVector3 lo;
        btVector3 hi;
        const btTransform& placement = body->m_bulletBody->getWorldTransform();
        // The world-space box gives a cheap rejection before the exact ray test.
        body->m_bulletBody->getCollisionShape()->getAabb(placement, lo, hi);
        if (!segmentReachesBox(a, b, lo, hi)) {
            continue;
        }
        btCollisionWorld::ClosestRayResultCallback callback(a, b);
        callback.m_collisionFilterGroup = 1;
        callback.m_collisionFilterMask = mask;
        const btBroadphaseProxy* proxy = body->m_bulletBody->getBroadphaseHandle();
        // rayTestSingle does not apply group and mask itself, so both directions are checked by
        // hand, with the ray in group 1. A body in group 2 is skipped for mask 1, as 2 & 1 is 0. A
        // body without a proxy is not filtered.
        if (proxy != nullptr && ((proxy->m_collisionFilterGroup & mask) == 0 || (proxy->m_collisionFilterMask & 1) == 0)) {
            continue;
        }
        btTransform fromTransform(btQuaternion::getIdentity(), a);
        btTransform toTransform(btQuaternion::getIdentity(), b);
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, body->m_bulletBody,
                                        body->m_bulletBody->getCollisionShape(), placement, callback);
        if (callback.hasHit()) {
            return true;
        }
    }
    return false;
}

// The sphere is a temporary collision object that never joins the world. The first body touched
// ends the search and supplies the contact point; on a miss contact is left unwritten.
bool ObjectBase::sphereTestCollision(float radius, const Vector3& centre, Vector3* contact) const {
    btCollisionWorld* world = settledWorld(m_model);
    if (world == nullptr) {
        return false;
    }
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(centre)));
    ContactSensorCallback callback(3, &query);
    for (PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
        if (pairTouches(world, &query, body->m_bulletBody, callback)) {
            if (contact != nullptr) {
                *contact = Vector3(callback.m_point.getX(), callback.m_point.getY(), callback.m_point.getZ());
            }
            return true;
        }
    }
    return false;
}

// Tries the ghosts and bodies of both models in each combination until one pair touches. With a
// ghost on both sides, three bodies here and two there, a miss takes 4 * 3 = 12 pair tests.
bool ObjectBase::isTouching(const ObjectBase* other) const {
    // Both models must share one world, since the wait and the pair tests use this object's world
    // alone.
    if (other == nullptr || m_model == nullptr || other->m_model == nullptr ||
        m_model->getPhysicsWorld() != other->m_model->getPhysicsWorld()) {
        return false;
    }
    btCollisionWorld* world = settledWorld(m_model);
    if (world == nullptr) {
        return false;
    }
    ContactSensorCallback callback(0xFFFF);
    btCollisionObject* mine = ghostOf(m_model);
    btCollisionObject* theirs = ghostOf(other->m_model);
    if (pairTouches(world, mine, theirs, callback)) {
        return true;
    }
    for (PPhysicsRigidBody* body : other->m_model->getPhysicsBodyList()) {
        if (pairTouches(world, mine, body->m_bulletBody, callback)) {
            return true;
        }
    }
    for (PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
        if (pairTouches(world, body->m_bulletBody, theirs, callback)) {
            return true;
        }
        for (PPhysicsRigidBody* otherBody : other->m_model->getPhysicsBodyList()) {
            if (pairTouches(world, body->m_bulletBody, otherBody->m_bulletBody, callback)) {
                return true;
            }
        }
    }
    return false;
}
