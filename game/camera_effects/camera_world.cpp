/*
 * Casts rays through the Bullet world for the camera and supplies the shared fallback world. A
 * cast waits for the physics step, asks for the closest hit and then looks up the flags of the
 * body's owner.
 */
#include "game/camera_effects/camera_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/physics_world.h"
#include "game/objects/collision_owner.h"

// One instance, built on the first call and shared by all callers.
CameraWorld& CameraWorld::neutral() {
    static CameraWorld world;
    return world;
}

// On false neither hit nor nodeFlags is written, so callers must test the result first.
bool CameraWorld::rayTest(Zizuz::Math::Vector3& hit, std::uint32_t& nodeFlags, const Zizuz::Math::Vector3& from,
                          const Zizuz::Math::Vector3& to, std::uint16_t mask) const {
    Zizuz::PPhysics::PPhysicsWorld* physics = getPhysicsWorld();
    if (physics == nullptr) {
        return false;
    }
    // A step in flight owns the Bullet world until it was waited for.
    physics->waitForPendingStep();
    if (physics->m_bulletWorld == nullptr) {
        return false;
    }
    const btVector3 a(from.getX(), from.getY(), from.getZ());
    const btVector3 b(to.getX(), to.getY(), to.getZ());
    btCollisionWorld::ClosestRayResultCallback callback(a, b);
    callback.m_collisionFilterGroup = 1;
    // Bullet accepts a body only when this mask contains its group and the body's own mask
    // contains group 1.
    callback.m_collisionFilterMask = mask;
    physics->m_bulletWorld->rayTest(a, b, callback);
    if (!callback.hasHit()) {
        return false;
    }
    hit = Zizuz::Math::Vector3(callback.m_hitPointWorld.x(), callback.m_hitPointWorld.y(),
                               callback.m_hitPointWorld.z());
    const CollisionOwner* owner =
        callback.m_collisionObject != nullptr ? findCollisionOwner(*callback.m_collisionObject) : nullptr;
    nodeFlags = owner != nullptr ? owner->m_flags : 0;
    return true;
}
