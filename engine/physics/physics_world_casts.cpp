// Casts through a physics world: closest-hit rays and convex sweeps, at once
// or queued for the next simulation step, and their script forms.
#include "engine/physics/physics_world_casts.h"

#include <cstring>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::fromBullet;
using PInternal::toBullet;

namespace PInternal {

// Finds the closest object along a ray or a swept convex shape and returns it as a typed engine
// object with contact point and normal. Immediate script casts wait for any pending step, then run
// castRay or castShape on the calling thread. Queued casts store a request and return its index;
// serveQueuedCasts runs the batch on the simulation thread and writes each answer to the same
// index, where a getter reads it. Both threads use the queue arrays and counters, so the adding
// calls wait for the step before changing them. Results of a batch last until the next step serves
// the queues.
PTypedObject typedObjectOf(const btCollisionObject* object) {
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
        auto* owner = static_cast<PBase*>(body->getUserPointer());
        // A body without an owner gives a null object and a null descriptor, which
        // answerScriptCast turns into a miss.
        return PTypedObject(owner, owner != nullptr ? PPhysicsRigidBody::getStaticClassDescriptor() : nullptr);
    }
    // Ghost objects are reported as character controllers, so a ghost whose user pointer holds
    // another class would be given the wrong descriptor.
    if (const btGhostObject* ghost = btGhostObject::upcast(object)) {
        auto* owner = static_cast<PBase*>(ghost->getUserPointer());
        return PTypedObject(owner, PPhysicsCharacterController::getStaticClassDescriptor());
    }
    return PTypedObject(nullptr, nullptr);
}

// Builds the pair of bit sets Bullet tests both ways: the object's group against the cast's mask,
// and the cast's group against the object's mask. Group 1 gives bit 2, so an object with mask
// 0xFFFD is passed over, since 2 & 0xFFFD is 0. A number at or past kCollisionGroupCount yields -1
// for both, all bits set, and also keeps the mask array from being read out of range.
PCastFilter castFilterOf(const PPhysicsWorldBullet& world, std::uint32_t group) {
    if (group >= PPhysicsRigidBodyBase::kCollisionGroupCount) {
        return {-1, -1};
    }
    return {1 << group, world.m_collisionMasks[group]};
}

}  // namespace PInternal

namespace {

void fillResult(PRaycastResult& result, const btCollisionObject* object, const btVector3& point,
                const btVector3& normal) {
    const PTypedObject hit = PInternal::typedObjectOf(object);
    result.m_collisionObject = hit.m_object;
    result.m_collisionObjectClassDescriptor = hit.m_classDescriptor;
    // The w of 1 replaces the 0 that castRay and castShape write first, so it also tells a fresh
    // hit from a miss.
    result.m_contactPoint = Math::Vector4(fromBullet(point), 1.0f);
    // A zero normal is passed on as it is, because normalizing it would divide by zero.
    result.m_contactNormal = Math::Vector4(fromBullet(normal.length2() > 0.0f ? normal.normalized() : normal), 0.0f);
}

// The hit of a script cast: the typed object, its point and normal copied out.
PTypedObject answerScriptCast(bool hit, const PRaycastResult& result, Math::Vector4* point, Math::Vector4* normal) {
    // A hit on an object with no engine owner counts as a miss for scripts. On a miss the caller's
    // point and normal are left untouched.
    if (!hit || result.m_collisionObject == nullptr || result.m_collisionObjectClassDescriptor == nullptr) {
        // Scripts get a null object that still carries the base class descriptor, so the
        // descriptor is not null even on a miss.
        return PTypedObject(nullptr, getPBaseClassDescriptor());
    }
    if (point != nullptr) {
        *point = Math::Vector4(result.m_contactPoint.getXYZ(), 1.0f);
    }
    if (normal != nullptr) {
        *normal = Math::Vector4(result.m_contactNormal.getXYZ(), 0.0f);
    }
    return result.getTypedObject();
}

// Grows a queue's two arrays to capacity, keeping their entries; false when
// either cannot be had (then neither changes).
template <class Request>
bool growQueue(PArray<Request>& requests, PArray<PRaycastResult>& results, std::uint32_t capacity) {
    // Both new arrays are obtained before either queue is changed. If the second allocation fails,
    // the locals clean up and the queue goes on with its old storage.
    PArray<Request> grownRequests;
    PArray<PRaycastResult> grownResults;
    if (grownRequests.resize(capacity) != ZE_RESULT_NO_ERROR || grownResults.resize(capacity) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    if (requests.count() != 0) {
        // A byte copy moves the raw m_shape pointers along, so the shape copies keep a single
        // owner and are not duplicated.
        std::memcpy(grownRequests.begin(), requests.begin(), requests.count() * sizeof(Request));
    }
    // Results are kept as well, because answers from the last served batch can still be read while
    // new requests are being added.
    if (results.count() != 0) {
        std::memcpy(static_cast<void*>(grownResults.begin()), results.begin(), results.count() * sizeof(PRaycastResult));
    }
    requests.adopt(grownRequests.begin(), capacity);
    // The local array is pointed at the same buffer with the kNotOwned bit set, so the queue
    // remains its only owner when the local goes out of scope.
    grownRequests.adopt(requests.begin(), capacity | PArray<Request>::kNotOwned);
    results.adopt(grownResults.begin(), capacity);
    grownResults.adopt(results.begin(), capacity | PArray<PRaycastResult>::kNotOwned);
    return true;
}

// A room at index pending, the queue grown to 2 x capacity + 1 when full;
// false, with a log line, when it cannot grow.
template <class Request>
bool makeRoom(PArray<Request>& requests, PArray<PRaycastResult>& results, std::uint32_t& capacity,
              std::uint32_t pending, const char* kind) {
    if (pending < capacity) {
        return true;
    }
    // The + 1 lets a queue of capacity 0 grow at all: 0, 1, 3, 7, 15. Roughly doubling keeps
    // reallocations rare when many casts are added.
    const std::uint32_t grown = capacity * 2 + 1;
    if (!growQueue(requests, results, grown)) {
        logPrintf(1, "The %s queue of a physics world cannot grow past %u requests; the request is dropped\n", kind,
                  capacity);
        return false;
    }
    // Updated only after both arrays have grown, so after a failure the earlier requests stay
    // queued and can still be served.
    capacity = grown;
    return true;
}

// An owned copy of a shape of a kind a queued sweep can carry; null for others.
PPhysicsShape* copyCastShape(const PPhysicsShape& shape) {
    PPhysicsShape* copy = nullptr;
    // The concrete class must be created here because the copy below fills an existing object.
    // Other kinds return before anything is allocated.
    switch (shape.m_type) {
        case ZE_PHYSICSSHAPE_BOX: copy = new PPhysicsBox(); break;
        case ZE_PHYSICSSHAPE_CAPSULE: copy = new PPhysicsCapsule(); break;
        case ZE_PHYSICSSHAPE_CYLINDER: copy = new PPhysicsCylinder(); break;
        case ZE_PHYSICSSHAPE_SPHERE: copy = new PPhysicsSphere(); break;
        case ZE_PHYSICSSHAPE_MESH: copy = new PPhysicsMesh(); break;
        default: return nullptr;
    }
    // The descriptor has to match the class made in the switch. The last branch stands for the
    // mesh, the one kind left by then; a kind added only to the switch would be copied with the
    // mesh's descriptor.
    PClassDescriptor* descriptor = shape.m_type == ZE_PHYSICSSHAPE_BOX        ? PPhysicsBox::getStaticClassDescriptor()
                                   : shape.m_type == ZE_PHYSICSSHAPE_CAPSULE  ? PPhysicsCapsule::getStaticClassDescriptor()
                                   : shape.m_type == ZE_PHYSICSSHAPE_CYLINDER ? PPhysicsCylinder::getStaticClassDescriptor()
                                   : shape.m_type == ZE_PHYSICSSHAPE_SPHERE   ? PPhysicsSphere::getStaticClassDescriptor()
                                                                              : PPhysicsMesh::getStaticClassDescriptor();
    PClassDescriptor::copyInstance(descriptor, static_cast<PBase*>(copy),
                                   static_cast<PBase*>(const_cast<PPhysicsShape*>(&shape)));
    return copy;
}

}  // namespace

bool PPhysicsWorld::castRay(const Math::Vector3& from, const Math::Vector3& to, PRaycastResult& result,
                            std::uint32_t group) const {
    // Set before any early return, so a reused result does not pass off its old hit as a new one.
    // The other fields keep their former values on a miss.
    result.m_contactPoint.setW(0.0f);
    if (m_bulletWorld == nullptr) {
        return false;
    }
    const btVector3 start = toBullet(from);
    const btVector3 end = toBullet(to);
    // This callback keeps only the nearest hit, whatever order Bullet visits the objects in.
    btCollisionWorld::ClosestRayResultCallback callback(start, end);
    const PInternal::PCastFilter filter = PInternal::castFilterOf(*this, group);
    callback.m_collisionFilterGroup = filter.m_group;
    callback.m_collisionFilterMask = filter.m_mask;
    m_bulletWorld->rayTest(start, end, callback);
    if (!callback.hasHit()) {
        return false;
    }
    fillResult(result, callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld);
    return true;
}

bool PPhysicsWorld::castShape(PPhysicsShape& shape, const Math::Vector3& from, const Math::Vector3& to,
                              PRaycastResult& result, std::uint32_t group) const {
    result.m_contactPoint.setW(0.0f);
    if (m_bulletWorld == nullptr) {
        return false;
    }
    // The Bullet shape is built on first use and kept by the shape object, which is why the shape
    // is taken by non-const reference.
    if (shape.m_currentShape == nullptr && shape.createShape() != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Bullet can sweep only convex shapes, and the cast to btConvexShape below relies on this
    // test. A concave mesh therefore ends as a miss, even though copyCastShape accepts meshes.
    if (shape.m_currentShape == nullptr || !shape.m_currentShape->isConvex()) {
        return false;
    }
    // Both ends use the identity rotation, so the shape slides from one point to the other without
    // turning.
    const btTransform start(btQuaternion::getIdentity(), toBullet(from));
    const btTransform end(btQuaternion::getIdentity(), toBullet(to));
    btCollisionWorld::ClosestConvexResultCallback callback(start.getOrigin(), end.getOrigin());
    const PInternal::PCastFilter filter = PInternal::castFilterOf(*this, group);
    callback.m_collisionFilterGroup = filter.m_group;
    callback.m_collisionFilterMask = filter.m_mask;
    m_bulletWorld->convexSweepTest(static_cast<const btConvexShape*>(shape.m_currentShape), start, end, callback,
                                   0.0f);
    // The fraction starts at 1 and drops to the share of the path covered at the nearest hit: a
    // stop 2.5 units into a 10 unit sweep gives 0.25. The negated test also rejects NaN.
    if (!(callback.m_closestHitFraction < 1.0f) || callback.m_hitCollisionObject == nullptr) {
        return false;
    }
    fillResult(result, callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld);
    return true;
}

PTypedObject PPhysicsWorld::castRayFromScriptWithCollisionGroup(const Math::Vector3& from, const Math::Vector3& to,
                                                                Math::Vector4* point, Math::Vector4* normal,
                                                                PCollisionGroup group) {
    // The thread may be stepping this world, and a cast during the step would read bodies while
    // they move. castRay does not wait by itself, so native callers must do so.
    waitForPendingStep();
    PRaycastResult result;
    const bool hit = castRay(from, to, result, group);
    return answerScriptCast(hit, result, point, normal);
}

PTypedObject PPhysicsWorld::castRayFromScript(const Math::Vector3& from, const Math::Vector3& to,
                                              Math::Vector4* point, Math::Vector4* normal) {
    return castRayFromScriptWithCollisionGroup(from, to, point, normal, PCollisionGroup::ZE_COLLISIONGROUP_ALL);
}

PTypedObject PPhysicsWorld::castSphereFromScriptWithCollisionGroup(float radius, const Math::Vector3& from,
                                                                   const Math::Vector3& to, Math::Vector4* point,
                                                                   Math::Vector4* normal, PCollisionGroup group) {
    waitForPendingStep();
    // A temporary on the stack is enough because the sweep finishes before this call returns; the
    // queued form needs a copy instead.
    PPhysicsSphere sphere;
    sphere.m_radius = radius;
    PRaycastResult result;
    const bool hit = castShape(sphere, from, to, result, group);
    return answerScriptCast(hit, result, point, normal);
}

PTypedObject PPhysicsWorld::castSphereFromScript(float radius, const Math::Vector3& from, const Math::Vector3& to,
                                                 Math::Vector4* point, Math::Vector4* normal) {
    return castSphereFromScriptWithCollisionGroup(radius, from, to, point, normal,
                                                  PCollisionGroup::ZE_COLLISIONGROUP_ALL);
}

std::int32_t PPhysicsWorld::addAsyncRaycastFromScriptWithCollisionGroup(const Math::Vector3& from,
                                                                        const Math::Vector3& to,
                                                                        PCollisionGroup group) {
    // serveQueuedCasts reads the requests and resets the counters on the simulation thread, so the
    // queue may be changed only once that step is over.
    waitForPendingStep();
    if (!makeRoom(m_raycastRequests, m_raycastResults, m_raycastCapacity, m_raycastsPending, "raycast")) {
        return -1;
    }
    PRaycastRequest& request = m_raycastRequests[m_raycastsPending];
    // Copies sizeof(m_from), three floats or 12 bytes, so just x, y and z are taken from the
    // vector.
    std::memcpy(request.m_from, from.m_elements, sizeof(request.m_from));
    std::memcpy(request.m_to, to.m_elements, sizeof(request.m_to));
    request.m_group = static_cast<std::int32_t>(group);
    // The slot number is the caller's handle: after a step the first request returns 0 and the
    // second 1, and the getter takes the same number once the next step has served them.
    return static_cast<std::int32_t>(m_raycastsPending++);
}

std::int32_t PPhysicsWorld::addShapecast(const PPhysicsShape& shape, const Math::Vector3& from,
                                         const Math::Vector3& to, std::uint32_t group) {
    waitForPendingStep();
    // Room is made before the shape is copied, so a queue that cannot grow leaves no copy to free.
    if (!makeRoom(m_shapecastRequests, m_shapecastResults, m_shapecastCapacity, m_shapecastsPending, "shapecast")) {
        return -1;
    }
    PPhysicsShape* copy = copyCastShape(shape);
    // The pending count has not moved yet, so a refused shape leaves no half-filled request for
    // the step to serve.
    if (copy == nullptr) {
        logPrintf(1, "A shape of kind %d cannot be copied into the shapecast queue; the request is dropped\n",
                  shape.m_type);
        return -1;
    }
    PShapecastRequest& request = m_shapecastRequests[m_shapecastsPending];
    std::memcpy(request.m_from, from.m_elements, sizeof(request.m_from));
    std::memcpy(request.m_to, to.m_elements, sizeof(request.m_to));
    request.m_group = static_cast<std::int32_t>(group);
    // From here the request owns the copy, until serveQueuedCasts or releaseBulletWorld deletes
    // it.
    request.m_shape = copy;
    return static_cast<std::int32_t>(m_shapecastsPending++);
}

std::int32_t PPhysicsWorld::addSphereShapecastFromScriptWithCollisionGroup(float radius, const Math::Vector3& from,
                                                                           const Math::Vector3& to,
                                                                           PCollisionGroup group) {
    PPhysicsSphere sphere;
    sphere.m_radius = radius;
    // The local sphere ends with this call; that is allowed because addShapecast stores a copy.
    return addShapecast(sphere, from, to, group);
}

PTypedObject PPhysicsWorld::readQueuedResult(const PArray<PRaycastResult>& results, std::uint32_t completed,
                                             std::uint32_t index, Math::Vector4& point, Math::Vector4& normal) {
    waitForPendingStep();
    // Rejects an index outside the last served batch, one outside the array, and a cast that hit
    // nothing. With 2 completed casts, indices 0 and 1 can answer and 2 cannot. The -1 of a failed
    // add, read as unsigned, is 4294967295 and is rejected too.
    if (index >= completed || index >= results.count() || !results[index].isHit()) {
        return PTypedObject(nullptr, getPBaseClassDescriptor());
    }
    return answerScriptCast(true, results[index], &point, &normal);
}

PTypedObject PPhysicsWorld::getAsyncRaycastResultFromScript(std::uint32_t index, Math::Vector4& point,
                                                            Math::Vector4& normal) {
    return readQueuedResult(m_raycastResults, m_raycastsCompleted, index, point, normal);
}

PTypedObject PPhysicsWorld::getAsyncSphereShapecastResultFromScript(std::uint32_t index, Math::Vector4& point,
                                                                    Math::Vector4& normal) {
    return readQueuedResult(m_shapecastResults, m_shapecastsCompleted, index, point, normal);
}

void PPhysicsWorld::serveQueuedCasts() {
    // The completed count is replaced, not added to, so a step with an empty queue sets it to 0
    // and the previous answers can no longer be read.
    m_raycastsCompleted = m_raycastsPending;
    m_shapecastsCompleted = m_shapecastsPending;
    for (std::uint32_t i = 0; i < m_raycastsPending; ++i) {
        const PRaycastRequest& request = m_raycastRequests[i];
        // castRay is used directly because the script forms wait for the pending step, which is
        // the one this thread is still finishing. The returned bool is not needed: a miss leaves w
        // at 0 in the stored result.
        castRay(Math::Vector3(request.m_from[0], request.m_from[1], request.m_from[2]),
                Math::Vector3(request.m_to[0], request.m_to[1], request.m_to[2]), m_raycastResults[i],
                static_cast<std::uint32_t>(request.m_group));
    }
    for (std::uint32_t i = 0; i < m_shapecastsPending; ++i) {
        PShapecastRequest& request = m_shapecastRequests[i];
        // The shape pointer can be dereferenced without a test, since addShapecast counts a
        // request only after a copy was made.
        castShape(*request.m_shape, Math::Vector3(request.m_from[0], request.m_from[1], request.m_from[2]),
                  Math::Vector3(request.m_to[0], request.m_to[1], request.m_to[2]), m_shapecastResults[i],
                  static_cast<std::uint32_t>(request.m_group));
    }
    m_raycastsPending = 0;
    // The copies are deleted only after the whole batch has been swept. Setting the pending count
    // to 0 afterwards keeps releaseBulletWorld from visiting these requests again.
    for (std::uint32_t i = 0; i < m_shapecastsPending; ++i) {
        delete m_shapecastRequests[i].m_shape;
        m_shapecastRequests[i].m_shape = nullptr;
    }
    m_shapecastsPending = 0;
}

}  // namespace PPhysics
}  // namespace Zizuz
