// The field's geometric queries: the ground under a point, a sphere swept
// through the field's collision, and the push that keeps the player out of
// other characters.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/services/ray_test_callback.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kSweepMargin = 0.05f;
// The length of every single push, however deep the overlap is.
constexpr float kPushSpeed = 2.6f;

// The closest hit of a swept sphere in group 1 over the mask, the field's
// owner filter applied to each body.
class KX3fieldCheckSweepConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    KX3fieldCheckSweepConvexResultCallback(const btVector3& from, const btVector3& to, std::uint16_t mask,
                                           std::uint32_t filter)
        : btCollisionWorld::ClosestConvexResultCallback(from, to), m_filter(filter) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = mask;
    }
    // Replaces Bullet's plain group and mask test with the ray callback's static rule, so a change
    // to that rule also changes what sweeps hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayTestResultCallback::acceptsProxy(proxy, m_collisionFilterGroup, m_collisionFilterMask, m_filter);
    }

private:
    std::uint32_t m_filter;
};

}  // namespace

// Casts a ray down through the point and on a hit rewrites only position[1]. Both limits are
// offsets added to the height, so lower must be negative to search below: height 10 with 1.5 and
// -1000 searches from 11.5 to -990. On false the position, normal and hitObject are left
// untouched, so callers must check the result before using them.
bool FieldMap::getGroundHeight(float position[3], float normal[3], CollisionOwner** hitObject, float upper,
                               float lower) const {
    if (app == nullptr || position == nullptr) {
        return false;
    }
    const Vector3 from(position[0], position[1] + upper, position[2]);
    const Vector3 to(position[0], position[1] + lower, position[2]);
    KX3App::RayHitResult hit{};
    CollisionOwner* owner = nullptr;
    if (!app->rayTest(&hit, &owner, from, to, kGroundMask, 0)) {
        return false;
    }
    position[1] = hit.point[1];
    if (normal != nullptr) {
        for (int axis = 0; axis < 3; ++axis) {
            normal[axis] = hit.normal[axis];
        }
    }
    if (hitObject != nullptr) {
        *hitObject = owner;
    }
    return true;
}

// Returns a rotation about the X axis, where a positive pitch tilts downwards. Characters in the
// menu preview set follow the first rule, others the second, and the identity stands for no tilt.
Zizuz::Math::Matrix4 FieldMap::getLookTiltMatrix(const CharWork* character, const Zizuz::Math::Vector3& point) const {
    constexpr float kDegree = 0.017453292f;
    if (character == nullptr || app == nullptr) {
        return Zizuz::Math::Matrix4::identity();
    }
    // Shown in a camp or shop menu: a slight nod from its centre towards the point.
    if (const Zizuz::PArray<CharWork*>* preview = getMenuPreviewSet(); preview != nullptr) {
        for (const CharWork* shown : *preview) {
            if (shown == character) {
                const Vector3 d = point - character->getCenterPosition();
                // The height is negated so that a point below the centre gives a positive pitch. A
                // point 0.1 below and 1 away gives about 5.7 degrees, which the clamp cuts to 5.
                const float pitch = std::atan2(-d.getY(), std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ()));
                return Zizuz::Math::Matrix4::rotationX(std::clamp(pitch, -5.0f * kDegree, 5.0f * kDegree));
            }
        }
    }
    // On the field: level with a wall ahead, else tilted down (or up) to the
    // ground the look distance ahead.
    const float yaw = character->getRotation().getY();
    const Vector3 ahead(std::sin(yaw) * m_lookTiltDistance, 0.0f, std::cos(yaw) * m_lookTiltDistance);
    const Vector3 from = point + Vector3(0.0f, 1.5f, 0.0f);
    KX3App::RayHitResult hit{};
    if (app->rayTest(&hit, nullptr, from, from + ahead, kGroundMask, 0)) {
        return Zizuz::Math::Matrix4::identity();
    }
    float ground[3] = {point.getX() + ahead.getX(), point.getY(), point.getZ() + ahead.getZ()};
    // The search reaches down twice the look distance. Where the ground falls away further than
    // that, the character stays level instead of tilting to the limit.
    if (!getGroundHeight(ground, nullptr, nullptr, 1.5f, -m_lookTiltDistance * 2.0f)) {
        return Zizuz::Math::Matrix4::identity();
    }
    // With a look distance of 2, ground 0.5 lower gives about 14 degrees; ground 1 lower gives
    // about 26.6, held at 15.
    const float pitch = std::atan2(point.getY() - ground[1], m_lookTiltDistance);
    return Zizuz::Math::Matrix4::rotationX(std::clamp(pitch, -15.0f * kDegree, 15.0f * kDegree));
}

// Sweeps a sphere from one point to the other and reports the closest hit. True means a hit before
// the end of the path; on false out is not written. Passing null for out turns it into a yes or no
// question.
bool FieldMap::sweepSphere(SweepResult* out, float radius, const float from[3], const float to[3], std::uint16_t mask,
                           std::uint32_t filter) const {
    Zizuz::PPhysics::PPhysicsWorld* physics = app != nullptr ? app->getPhysicsWorld() : nullptr;
    if (physics == nullptr || radius <= 0.0f) {
        return false;
    }
    // Must come before the world is queried, so that the sweep does not run against bodies a
    // pending step is still moving.
    physics->waitForPendingStep();
    btCollisionWorld* world = physics->m_bulletWorld;
    const btVector3 a(from[0], from[1], from[2]);
    const btVector3 b(to[0], to[1], to[2]);
    // A sweep needs a direction, so equal end points count as no hit, even if the sphere already
    // overlaps something there.
    if (world == nullptr || (b - a).length2() <= 0) {
        return false;
    }
    btSphereShape sphere(radius);
    sphere.setMargin(kSweepMargin);
    KX3fieldCheckSweepConvexResultCallback callback(a, b, mask, filter);
    world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), a),
                           btTransform(btQuaternion::getIdentity(), b), callback);
    // Bullet leaves the fraction at 1 until something is hit.
    const float fraction = callback.m_closestHitFraction;
    if (!callback.hasHit() || fraction >= 1.0f) {
        return false;
    }
    if (out != nullptr) {
        // This is the sphere's centre at the moment of contact, while the point below lies on the
        // surface touched. A sweep from x 0 to x 10 with fraction 0.4 puts the centre at x 4.
        const btVector3 at = a + (b - a) * fraction;
        for (int axis = 0; axis < 3; ++axis) {
            out->position[axis] = at[axis];
            out->normal[axis] = callback.m_hitNormalWorld[axis];
            out->point[axis] = callback.m_hitPointWorld[axis];
        }
        out->fraction = fraction;
        out->owner = callback.m_hitCollisionObject != nullptr ? findCollisionOwner(*callback.m_hitCollisionObject)
                                                                : nullptr;
    }
    return true;
}

// Gathers one horizontal push from each overlapping character and one from the wall contact, then
// stores their mean as the player's push velocity. It does not move the player itself, and with no
// contribution it leaves the stored velocity alone.
void FieldMap::updatePlayerPush() {
    CharWork* player = getPlayerChara();
    if (player == nullptr || m_fieldThreads[0].isRunning() || player->hasFlags(0x21)) {
        return;
    }
    Vector3 sum(0.0f, 0.0f, 0.0f);
    std::uint32_t contributions = 0;
    const Vector3& at = player->getPosition();
    for (void* slot : m_objectLists[0]) {
        // The list holds untyped pointers and the cast checks nothing, so list 0 must hold only
        // characters.
        const auto* other = static_cast<const CharWork*>(slot);
        if (other == nullptr || other == player || other->hasFlags(0x200021)) {
            continue;
        }
        Vector3 away = at - other->getPosition();
        away.setY(0.0f);
        const float distance = Zizuz::Math::length(away);
        // Zero distance is skipped because it gives no direction and would divide by zero. Radii
        // of 0.4 and 0.5 push at a gap of 0.8, but not at 0.9 or more.
        if (distance <= 0.0f || distance >= player->getCollisionRadius() + other->getCollisionRadius()) {
            continue;
        }
        sum += away * (kPushSpeed / distance);
        ++contributions;
    }
    // What the player stands against pushes it back along the contact's normal.
    CharContact contact;
    const Vector3 probe = at + Vector3(0.0f, 0.5f, 0.0f);
    if (CharPhysics::contactTest(*player, probe, at, CharWorld::kWallMask, true, &contact)) {
        Vector3 normal = contact.m_normal;
        normal.setY(0.0f);
        const float length = Zizuz::Math::length(normal);
        // A contact with a purely vertical normal, such as a flat floor, has nothing left once the
        // height is removed and must not be divided by.
        if (length > 0.0f) {
            sum += normal * (kPushSpeed / length);
            ++contributions;
        }
    }
    if (contributions != 0) {
        // Taking the mean keeps the result at or below kPushSpeed. Pushes of (2.6, 0, 0) and (0,
        // 0, 2.6) give (1.3, 0, 1.3), and two opposite ones cancel out.
        player->m_pushVelocity = sum / static_cast<float>(contributions);
    }
}

// Checks the player's horizontal distance and bearing from the object; height plays no part. A
// limit of zero or less switches that check off.
bool FieldMap::isInObjectReach(const ObjectWork* object) const {
    const CharWork* player = getPlayerChara();
    if (player == nullptr || object == nullptr) {
        return false;
    }
    Vector3 toPlayer = player->getPosition() - object->getPosition();
    toPlayer.setY(0.0f);
    const float distance = Zizuz::Math::length(toPlayer);
    if (object->m_checkDistance > 0.0f && distance > object->m_checkDistance) {
        return false;
    }
    // A player exactly on the object's position has no bearing and passes.
    if (object->m_checkAngle > 0.0f && distance > 0.0f) {
        const float yaw = object->getRotation().getY();
        // The dot product of the object's facing and the direction to the player is the cosine of
        // the angle between them. At yaw 0 a player at offset (1, 0, 1) gives 0.707, so 45
        // degrees. The limit counts to either side, so 45 covers a cone of 90.
        const float facing = (std::sin(yaw) * toPlayer.getX() + std::cos(yaw) * toPlayer.getZ()) / distance;
        // Rounding can carry the cosine just past 1, where acos returns NaN; the comparison below
        // would then be false and let any limit pass, hence the clamp.
        const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, facing))) * 57.29578f;
        if (angle > object->m_checkAngle) {
            return false;
        }
    }
    return true;
}

// A map named "town" gives "data/ops/town.ops". The null check keeps a null pointer from reaching
// the %s.
int FieldMap::getOpsPath(char* buffer, const char* mapName, std::uint32_t size) {
    return snprintf_s(buffer, size, "%s/ops/%s.ops", "data", mapName != nullptr ? mapName : "");
}
