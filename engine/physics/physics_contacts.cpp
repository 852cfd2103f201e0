// Contact reports: the per-manifold touching counts and the callback that,
// after each internal step, reports the contacts that have just begun to the
// bodies' script handlers and native callbacks.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include "engine/physics/bullet_contact_dispatcher.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_casts.h"

namespace Zizuz {
namespace PPhysics {
namespace PInternal {

namespace {

// Counts, for each contact manifold, the internal steps on which it had contact points, and
// reports a manifold's points when its count is exactly one. The dispatcher starts a count with
// each new manifold and drops it on release. After a step the tick callback first updates the
// counts, then walks the manifolds and hands each point to the rigid bodies on both sides. A count
// stands still while both objects are asleep or disabled.
bool isAsleepOrDisabled(const btCollisionObject* object) {
    const int state = object->getActivationState();
    return state == ISLAND_SLEEPING || state == DISABLE_SIMULATION;
}

}  // namespace

bool isInCollisionWorld(const btCollisionWorld& world, const btCollisionObject* object) {
    const int index = object != nullptr ? object->getWorldArrayIndex() : -1;
    // An index left from another world could be in range here, so the slot must also hold this
    // very object. A null object gets -1 and fails the first test.
    return index >= 0 && index < world.getNumCollisionObjects() && world.getCollisionObjectArray()[index] == object;
}

btPersistentManifold* PBulletContactDispatcher::getNewManifold(const btCollisionObject* body0,
                                                               const btCollisionObject* body1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    if (manifold != nullptr) {
        // Starting at zero makes the first update that finds points bring the count to one. A null
        // manifold is passed on without an entry.
        m_contactCounts.insert(btHashPtr(manifold), 0);
    }
    return manifold;
}

void PBulletContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // The key is the manifold's address, which may be reused once it is released, so the entry
    // goes first.
    m_contactCounts.remove(btHashPtr(manifold));
    btCollisionDispatcher::releaseManifold(manifold);
}

void PBulletContactDispatcher::updateContactCounts(const btCollisionWorld& world) {
    for (int i = 0; i < getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = getManifoldByIndexInternal(i);
        if (!isInCollisionWorld(world, manifold->getBody0())) {
            continue;
        }
        std::uint32_t* count = m_contactCounts.find(btHashPtr(manifold));
        if (count == nullptr) {
            m_contactCounts.insert(btHashPtr(manifold), 0);
            // Inserting returns nothing, so the new entry is looked up again to get at its value.
            count = m_contactCounts.find(btHashPtr(manifold));
        }
        // Points on three steps running give 1, 2, 3; a step without points sets 0, so touching
        // again counts as a new contact.
        if (manifold->getNumContacts() == 0) {
            *count = 0;
        } else if (!(isAsleepOrDisabled(manifold->getBody0()) && isAsleepOrDisabled(manifold->getBody1()))) {
            *count += 1;
        }
    }
}

std::uint32_t PBulletContactDispatcher::getContactCount(const btPersistentManifold* manifold) const {
    const std::uint32_t* count = m_contactCounts.find(btHashPtr(manifold));
    // A manifold without an entry reads as zero and is therefore not reported.
    return count != nullptr ? *count : 0;
}

}  // namespace PInternal

namespace {

// The script handler (recorded for the main thread), then the native callback.
void reportToBody(PPhysicsRigidBody& body, PPhysicsCallbackData& data) {
    PPhysicsInterface& physics = getPhysicsInterface();
    physics.recordScriptCall(PTypedObject(&body, PPhysicsRigidBody::getStaticClassDescriptor()), data);
    // The native callback runs at once, inside the step's tick.
    if (body.m_contactCallback != nullptr) {
        body.m_contactCallback(data, body.m_contactCallbackData);
    }
}

PPhysicsRigidBody* asRigidBody(const PTypedObject& object) {
    // The descriptor must prove the class before the cast. Other objects, such as character
    // controllers, give null and get no report here.
    if (object.m_object == nullptr || object.m_classDescriptor == nullptr ||
        !PClassDescriptor::derivesFrom(object.m_classDescriptor, PPhysicsRigidBody::getStaticClassDescriptor())) {
        return nullptr;
    }
    return static_cast<PPhysicsRigidBody*>(object.m_object);
}

}  // namespace

void PPhysicsWorld::contactTickCallback(btDynamicsWorld* world, float) {
    auto* dispatcher = static_cast<PInternal::PBulletContactDispatcher*>(world->getDispatcher());
    dispatcher->updateContactCounts(*world);
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (dispatcher->getContactCount(manifold) != 1 || !PInternal::isInCollisionWorld(*world, manifold->getBody0())) {
            continue;
        }
        // Each point is a report of its own: a box that lands on four points calls each rigid
        // body's handlers four times.
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            PPhysicsCallbackData data;
            data.m_collisionObjectA = PInternal::typedObjectOf(manifold->getBody0());
            data.m_collisionObjectB = PInternal::typedObjectOf(manifold->getBody1());
            const btVector3& position = point.getPositionWorldOnA();
            data.m_impactPosition = Math::Vector3(position.getX(), position.getY(), position.getZ());
            data.m_amount = point.getAppliedImpulse();
            if (PPhysicsRigidBody* a = asRigidBody(data.m_collisionObjectA)) {
                reportToBody(*a, data);
            }
            // Both sides share one record, so a change made by the first body's native callback is
            // seen here.
            if (PPhysicsRigidBody* b = asRigidBody(data.m_collisionObjectB)) {
                reportToBody(*b, data);
            }
        }
    }
}

}  // namespace PPhysics
}  // namespace Zizuz
