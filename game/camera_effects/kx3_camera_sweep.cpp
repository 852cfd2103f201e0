// The camera's sphere sweep through the physics world's Bullet world.
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/physics_world.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_closest_convex_result_callback.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_base.h"

// Bullet asks this for each candidate body before any exact sweep test; false drops the body. The
// filter has to agree in both directions: the body's group must be in the sweep's mask and the
// sweep's group in the body's mask.
bool KX3ClosestConvexResultCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0 ||
        (m_collisionFilterGroup & proxy->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const CollisionOwner* record = object != nullptr ? findCollisionOwner(*object) : nullptr;
    // A body with no record or no character behind it still blocks the camera, so plain geometry
    // needs no registration.
    if (record == nullptr || record->m_character == nullptr) {
        return true;
    }
    // Every record owner is a field object.
    const auto* owner = static_cast<const ObjectBase*>(record->m_character);
    return owner->getOption2() != 0 && (record->m_flags & CollisionOwner::kFlagDisableHit) == 0;
}

// Writes to out on a hit alone, so the caller must not read it after false. A null out asks
// whether the way is blocked.
bool KX3CameraMngr::sweepSphere(CameraSweepHit* out, float radius, const Zizuz::Math::Vector3& from,
                                const Zizuz::Math::Vector3& to, std::uint16_t mask) const {
    Zizuz::PPhysics::PPhysicsWorld* physics = world().getPhysicsWorld();
    if (physics == nullptr) {
        return false;
    }
    physics->waitForPendingStep();
    if (physics->m_bulletWorld == nullptr) {
        return false;
    }
    const btVector3 a(from.getX(), from.getY(), from.getZ());
    const btVector3 b(to.getX(), to.getY(), to.getZ());
    btSphereShape sphere(radius);
    KX3ClosestConvexResultCallback callback(a, b, 1, mask);
    const btTransform start(btQuaternion::getIdentity(), a);
    const btTransform end(btQuaternion::getIdentity(), b);
    physics->m_bulletWorld->convexSweepTest(&sphere, start, end, callback, 0.0f);
    const float f = callback.m_closestHitFraction;
    // Bullet starts the closest fraction at 1, so a contact right at the end of the path counts as
    // a miss.
    if (!callback.hasHit() || !(f < 1.0f)) {
        return false;
    }
    if (out != nullptr) {
        // The sphere's centre at first contact, not the touched point: from x 0 to x 10 with f
        // 0.25 it is x 2.5.
        const Zizuz::Math::Vector3 centre = from * (1.0f - f) + to * f;
        for (int axis = 0; axis < 3; ++axis) {
            out->normal[axis] = callback.m_hitNormalWorld[axis];
            out->centre[axis] = centre[axis];
            out->point[axis] = callback.m_hitPointWorld[axis];
        }
    }
    return true;
}
