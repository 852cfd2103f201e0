// The application's one-shot collision queries on the physics world: the
// closest hit of a filtered ray and the overlap of a temporary sphere or
// upright cylinder. Query objects live on the stack; nothing joins the world.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/physics_world.h"
#include "game/app/kx3_app.h"
#include "game/app/services/ray_test_callback.h"
#include "game/objects/collision_owner.h"

namespace {

// The Bullet world once no step runs on it: a step in flight owns it until
// it was waited for.
btCollisionWorld* collisionWorldOf(Zizuz::PPhysics::PPhysicsWorld* world) {
    // A null world is passed on as null; each query below tests for it and answers false.
    if (world == nullptr) {
        return nullptr;
    }
    world->waitForPendingStep();
    return world->m_bulletWorld;
}

btVector3 toBullet(const Zizuz::Math::Vector3& v) { return btVector3(v.getX(), v.getY(), v.getZ()); }

bool contactTest(btCollisionWorld* world, btCollisionShape& shape, const Zizuz::Math::Vector3& centre,
                 std::uint16_t mask, Zizuz::Math::Vector3* point) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    // The identity rotation keeps the shape's own axes along the world's, which is what makes the
    // cylinder stand upright.
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(centre)));
    ContactSensorCallback callback(mask, &query);
    world->contactTest(&query, callback);
    // The point is written only on a hit and only when asked for; after a miss the caller's
    // variable keeps its old content.
    if (callback.m_hit && point != nullptr) {
        *point = Zizuz::Math::Vector3(callback.m_point.getX(), callback.m_point.getY(), callback.m_point.getZ());
    }
    return callback.m_hit;
}

}  // namespace

bool KX3App::rayTest(RayHitResult* hit, CollisionOwner** owner, const Zizuz::Math::Vector3& from,
                     const Zizuz::Math::Vector3& to, std::uint16_t mask, std::uint32_t flags) const {
    btCollisionWorld* world = collisionWorldOf(getPhysicsWorld());
    if (world == nullptr) {
        return false;
    }
    RayTestResultCallback callback(toBullet(from), toBullet(to), mask, flags);
    // The ray ends are taken back from the callback, so the ray that is cast and the ends the
    // callback holds are the same two points.
    world->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit()) {
        return false;
    }
    // Both outputs are optional and are filled only past the hasHit() test, so on a miss neither
    // owner nor hit is touched. The callback's object pointer is dereferenced here, which needs
    // that test first.
    if (owner != nullptr) {
        *owner = findCollisionOwner(*callback.m_collisionObject);
    }
    if (hit != nullptr) {
        for (int axis = 0; axis < 3; ++axis) {
            hit->point[axis] = callback.m_hitPointWorld[axis];
            hit->normal[axis] = callback.m_hitNormalWorld[axis];
        }
    }
    return true;
}

bool KX3App::sphereContactTest(Zizuz::Math::Vector3* point, const Zizuz::Math::Vector3& centre, float radius,
                               std::uint16_t mask) const {
    btCollisionWorld* world = collisionWorldOf(getPhysicsWorld());
    if (world == nullptr) {
        return false;
    }
    // The shape is a local that the query object only points at, so it has to live until
    // contactTest() has returned.
    btSphereShape sphere(radius);
    sphere.setMargin(radius);
    return contactTest(world, sphere, centre, mask, point);
}

bool KX3App::cylinderContactTest(Zizuz::Math::Vector3* point, const Zizuz::Math::Vector3& centre, float radius,
                                 float halfHeight, std::uint16_t mask) const {
    btCollisionWorld* world = collisionWorldOf(getPhysicsWorld());
    if (world == nullptr) {
        return false;
    }
    // Bullet takes half extents and runs this shape's axis along Y, so the radius goes to X and Z
    // and the half height to Y. A radius of 0.5 with a half height of 1 tests a cylinder 1 wide
    // and 2 high.
    btCylinderShape cylinder(btVector3(radius, halfHeight, radius));
    return contactTest(world, cylinder, centre, mask, point);
}
