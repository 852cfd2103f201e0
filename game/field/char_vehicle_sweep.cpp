// The vehicle's sweep: its shape swept through the objects' physics world
// from the start to the target, sliding along what it hits.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/app/services/ray_test_callback.h"
#include "game/field/char_work.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint16_t kVehicleMask = 1673;
constexpr float kLift = 0.5f;
constexpr float kWallGap = 0.02f;

class VehicleSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    VehicleSweepCallback(const btVector3& from, const btVector3& to)
        : btCollisionWorld::ClosestConvexResultCallback(from, to) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = kVehicleMask;
    }
    // Replaces Bullet's plain group and mask test with the rule the ray tests use, so sweeps and
    // rays filter bodies alike.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayTestResultCallback::acceptsProxy(proxy, m_collisionFilterGroup, m_collisionFilterMask, 0);
    }
};

// The defaults describe a clear path, so sweep can return an untouched value when nothing was hit.
struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
};

// Bullet places these shapes by their centre, while the game's positions are at the feet; the
// height difference is added here.
btTransform placed(const Vector3& feet, float yaw, float centreHeight) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), yaw),
                       btVector3(feet.getX(), feet.getY() + centreHeight, feet.getZ()));
}

Sweep sweep(btCollisionWorld& world, const btConvexShape& shape, float centreHeight, const Vector3& from,
            float fromYaw, const Vector3& to, float toYaw) {
    Sweep out;
    const btTransform a = placed(from, fromYaw, centreHeight);
    const btTransform b = placed(to, toYaw, centreHeight);
    // Without any travel there is no sweep, so turning on the spot reports no hit.
    if ((b.getOrigin() - a.getOrigin()).length2() <= 0) {
        return out;
    }
    VehicleSweepCallback callback(a.getOrigin(), b.getOrigin());
    world.convexSweepTest(&shape, a, b, callback);
    if (callback.hasHit() && callback.m_closestHitFraction < 1.0f) {
        out.hit = true;
        out.fraction = callback.m_closestHitFraction;
        out.normal = callback.m_hitNormalWorld;
        out.point = callback.m_hitPointWorld;
        out.object = callback.m_hitCollisionObject;
    }
    return out;
}

Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

}  // namespace

bool CharWork::moveWithSlide(std::int32_t mode, const Vector3& shape, const Vector3& start, Vector3& target,
                             const Vector3& rotation, Vector3& newRotation, SlideHit* hit) {
    Zizuz::PPhysics::PPhysicsWorld* physics = getObjectWorld().getPhysicsWorld();
    if (physics == nullptr) {
        return false;
    }
    // The wait must come before the Bullet world is used, so the sweeps do not run against a
    // pending step.
    physics->waitForPendingStep();
    btCollisionWorld* world = physics->m_bulletWorld;
    if (world == nullptr) {
        return false;
    }
    // The shape vector is read in two ways: half extents for the cylinder, radius and height
    // between the cap centres for the capsule of mode 3.
    btCylinderShape cylinder(btVector3(shape.getX(), shape.getY(), shape.getZ()));
    btCapsuleShape capsule(shape.getX(), shape.getY());
    const bool upright = mode != 3;
    const btConvexShape& body = upright ? static_cast<const btConvexShape&>(cylinder) : capsule;
    // Both shapes end up with their lowest point 0.5 above the feet: a cylinder of half height 0.8
    // is centred at 1.3, a capsule of radius 0.4 and height 1 at 1.4.
    const float centreHeight = kLift + (upright ? shape.getY() : shape.getY() * 0.5f + shape.getX());
    // The vehicle never meets its own bodies.
    const std::uint8_t wasDisabled = m_disabled;
    // Stays set for both sweeps and must be put back on each way out. The saved value is restored,
    // so a character that was already disabled stays so.
    m_disabled = 1;
    const Sweep first = sweep(*world, body, centreHeight, start, rotation.getY(), target, newRotation.getY());
    // On a clear path target and newRotation stand as given, and hit receives just these two; its
    // contact fields are left as they were.
    if (!first.hit) {
        m_disabled = wasDisabled;
        if (hit != nullptr) {
            hit->m_position = target;
            hit->m_rotation = newRotation;
        }
        return false;
    }
    const Vector3 at = lerp(start, target, first.fraction);
    // Only the horizontal part of the normal steers the slide. A floor or ceiling normal flattens
    // to zero, giving no slide direction.
    Vector3 n(first.normal.getX(), 0.0f, first.normal.getZ());
    const float nLength = Zizuz::Math::length(n);
    n = nLength > 0.0f ? n / nLength : Vector3(0.0f, 0.0f, 0.0f);
    Vector3 u = target - start;
    u.setY(0.0f);
    const float reach = Zizuz::Math::length(u);
    u = reach > 0.0f ? u / reach : Vector3(0.0f, 0.0f, 0.0f);
    const float facing = std::fmax(std::fabs(Zizuz::Math::dot(u, n)), 0.001f);
    // The more head-on the hit, the shorter the slide: for a reach of 2 it is 0 straight into the
    // wall, about 0.59 at 45 degrees and 1.8 when grazing.
    const float remaining = reach * (1.0f - std::fmax(facing, 0.1f));
    Vector3 tangent(-n.getZ(), 0.0f, n.getX());
    // The wall has two horizontal tangents; take the one that goes on in the direction of travel.
    if (Zizuz::Math::dot(tangent, u) < 0.0f) {
        tangent = -tangent;
    }
    Vector3 slid = at + tangent * remaining + n * kWallGap;
    // A nearly head-on hit leaves almost no slide, so the shape is nudged along the normal's
    // height and the new rotation stands. On a longer slide, modes other than 2 fall back to the
    // old rotation.
    if (remaining < 0.03f) {
        slid = slid + Vector3(0.0f, first.normal.getY() * kWallGap, 0.0f);
    } else if (mode != 2) {
        newRotation = rotation;
    }
    // Sweeps from the start again, not from the contact, so the straight path to the slid position
    // is itself checked. If it is blocked, the move stops at that contact.
    const Sweep second = sweep(*world, body, centreHeight, start, rotation.getY(), slid, rotation.getY());
    if (second.hit) {
        slid = lerp(start, slid, second.fraction);
        if (mode != 2) {
            newRotation = rotation;
        }
    }
    m_disabled = wasDisabled;
    target = slid;
    // The contact fields come from the first hit, while position, direction and rotation describe
    // the move as finally made.
    if (hit != nullptr) {
        hit->m_point = Vector3(first.point.getX(), first.point.getY(), first.point.getZ());
        hit->m_normal = Vector3(first.normal.getX(), first.normal.getY(), first.normal.getZ());
        hit->m_record = first.object != nullptr ? findCollisionOwner(*first.object) : nullptr;
        hit->m_other = CharWork::charFromHit(hit->m_record);
        hit->m_position = slid;
        Vector3 moved = slid - start;
        const float length = Zizuz::Math::length(moved);
        hit->m_direction = length > 0.0f ? moved / length : Vector3(0.0f, 0.0f, 0.0f);
        hit->m_rotation = newRotation;
    }
    return true;
}
