// The character's queries on the physics world: the ground ray, the
// contact test of its body at a point and the sweep of its cylinder, each
// with the character code's own pass rules (walls only, facing the move,
// records its role passes, never itself).
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/app/services/ray_test_callback.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/objects/clip_bound.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kMargin = 0.05f;

btVector3 toBullet(const Vector3& v) { return btVector3(v.getX(), v.getY(), v.getZ()); }
Vector3 fromBullet(const btVector3& v) { return Vector3(v.getX(), v.getY(), v.getZ()); }

// Waits for a physics step still in flight before handing the world out, so that a query does not
// read bodies while they are being moved. Without a world it returns null, which the queries below
// answer with no hit.
btCollisionWorld* physicsWorld() {
    Zizuz::PPhysics::PPhysicsWorld* world = getObjectWorld().getPhysicsWorld();
    if (world == nullptr) {
        return nullptr;
    }
    world->waitForPendingStep();
    return world->m_bulletWorld;
}

// The character a collision object belongs to, or null.
CharWork* characterOf(const btCollisionObject* object) {
    const CollisionOwner* record = object != nullptr ? findCollisionOwner(*object) : nullptr;
    return CharWork::charFromHit(record);
}

// Whether a record lets the moving character through.
bool passes(const CharWork& mover, const CollisionOwner* record) {
    // A body without a record blocks, whatever the mover's role.
    if (record == nullptr) {
        return false;
    }
    if ((record->m_flags & CollisionOwner::kFlagDisableHit) != 0) {
        return true;
    }
    // The role picks the one pass flag that counts for this mover, and a role outside 1 to 5 has
    // none. The flag tested above comes first because it opens the record to every role.
    switch (mover.m_characterRole) {
        case 1:
        case 3:
        case 5:
            return (record->m_flags & CollisionOwner::kFlagPassPlayer) != 0;
        case 4:
            return (record->m_flags & CollisionOwner::kFlagPassHorse) != 0;
        case 2:
            return (record->m_flags & CollisionOwner::kFlagPassMonster) != 0;
        default:
            return false;
    }
}

// The match goes both ways: the object's group must be in the query's mask, and the object's own
// mask must accept group 1, which both callbacks below give themselves. An object in group 4 with
// mask 1 matches a query mask of 6.
bool groupsMatch(const btBroadphaseProxy* proxy, std::uint16_t mask) {
    return (proxy->m_collisionFilterGroup & mask) != 0 && (proxy->m_collisionFilterMask & 1) != 0;
}

// Keeps the first contact point that passes the character's rules and ignores the rest. m_query
// must be set before the test, since addSingleResult uses it to tell the two bodies apart, and the
// direction must have length 1 or 0 for the cosine comparison to hold.
class CharContactCallback : public btCollisionWorld::ContactResultCallback {
public:
    CharContactCallback(const CharWork& mover, std::uint16_t mask, const btVector3& direction, bool anyAngle)
        : m_mover(mover), m_direction(direction), m_anyAngle(anyAngle) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return groupsMatch(proxy, static_cast<std::uint16_t>(m_collisionFilterMask));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (m_hit) {
            return 0;
        }
        // The normal points from the other body toward the query.
        const bool queryFirst = a->getCollisionObject() == m_query;
        const btCollisionObject* other = queryFirst ? b->getCollisionObject() : a->getCollisionObject();
        // Bullet may hand over the two bodies in either order, and m_normalWorldOnB points from b
        // toward a, so it is negated when the query is b.
        btVector3 normal = queryFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        if (normal.length2() > 0) {
            normal.normalize();
        }
        if (!m_anyAngle) {
            // The normal's Y is the cosine of the slope, so a surface tilted by up to 60 degrees
            // counts as floor.
            if (normal.getY() >= 0.5f) {
                return 0;  // a floor, not a wall
            }
            btVector3 flat(normal.getX(), 0, normal.getZ());
            // A zero direction skips the angle test, so walls on every side count. For a move
            // along +X, a wall with normal (-1, 0, 0) gives 1 and is kept, while one at 85 degrees
            // to the move gives 0.09, below cos 80 = 0.17, and is dropped.
            if (flat.length2() > 0 && m_direction.length2() > 0) {
                flat.normalize();
                // Toward the character it faces the move only when the move runs into it.
                if ((-flat).dot(m_direction) < std::cos(80.0f * 0.017453292f)) {
                    return 0;
                }
            }
        }
        const CollisionOwner* record = findCollisionOwner(*other);
        CharWork* character = CharWork::charFromHit(record);
        // The query shape usually overlaps the character's own body, which would otherwise block
        // every test.
        if (character == &m_mover) {
            return 0;
        }
        if (record != nullptr && record->m_character != nullptr && record->m_character->m_disabled != 0) {
            return 0;
        }
        if (record != nullptr && (record->m_flags & CollisionOwner::kFlagDisableHit) != 0) {
            return 0;
        }
        if (character != nullptr) {
            if (character->hasFlags(CharWork::kFlagIntangible) || passes(m_mover, record)) {
                return 0;
            }
        } else if (record != nullptr && passes(m_mover, record)) {
            return 0;
        }
        m_hit = true;
        m_normal = normal;
        m_point = queryFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        m_other = character;
        m_record = const_cast<CollisionOwner*>(record);
        return 0;
    }

    const CharWork& m_mover;
    const btCollisionObject* m_query = nullptr;
    btVector3 m_direction;
    bool m_anyAngle;
    bool m_hit = false;
    btVector3 m_normal{0, 0, 0};
    btVector3 m_point{0, 0, 0};
    CharWork* m_other = nullptr;
    CollisionOwner* m_record = nullptr;
};

// Rejects whole objects before the shapes are tested against each other, which is possible because
// none of its rules needs a contact normal. The base class then keeps the closest hit among the
// objects that remain.
class CharSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CharSweepCallback(const CharWork& mover, const btVector3& from, const btVector3& to, std::uint16_t mask)
        : btCollisionWorld::ClosestConvexResultCallback(from, to), m_mover(mover) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!groupsMatch(proxy, static_cast<std::uint16_t>(m_collisionFilterMask))) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const CollisionOwner* record = object != nullptr ? findCollisionOwner(*object) : nullptr;
        CharWork* character = CharWork::charFromHit(record);
        if (record == nullptr) {
            return true;
        }
        // Characters whose parent is the mover are left out as well, or a sweep could stop on
        // something attached to the mover itself.
        if (character == &m_mover || (character != nullptr && character->getParent() == &m_mover)) {
            return false;
        }
        if ((record->m_flags & CollisionOwner::kFlagDisableHit) != 0) {
            return false;
        }
        if (character != nullptr &&
            (character->hasFlags(CharWork::kFlagInactive) || character->hasFlags(CharWork::kFlagIntangible))) {
            return false;
        }
        return !passes(m_mover, record);
    }

    const CharWork& m_mover;
};

// The query object's contact test with the character's contact rules; the
// first accepted contact into out.
bool testQuery(btCollisionWorld& world, const CharWork& character, btCollisionObject& query, std::uint16_t mask,
               const btVector3& direction, bool anyAngle, CharContact* out) {
    CharContactCallback callback(character, mask, direction, anyAngle);
    callback.m_query = &query;
    world.contactTest(&query, callback);
    // On a miss out is left as it was, so its contents count only when the result is true.
    if (callback.m_hit && out != nullptr) {
        out->m_normal = fromBullet(callback.m_normal);
        out->m_point = fromBullet(callback.m_point);
        out->m_other = callback.m_other;
        out->m_record = callback.m_record;
    }
    return callback.m_hit;
}

}  // namespace

namespace CharPhysics {

// On false, hit is left unchanged, so callers must check the result before using it. On true its
// record is null if the body struck has no owner.
bool rayTest(const Vector3& from, const Vector3& to, std::uint16_t mask, CharGroundHit& hit) {
    btCollisionWorld* world = physicsWorld();
    if (world == nullptr) {
        return false;
    }
    RayTestResultCallback callback(toBullet(from), toBullet(to), mask, 0);
    world->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit()) {
        return false;
    }
    hit.m_point = fromBullet(callback.m_hitPointWorld);
    hit.m_normal = fromBullet(callback.m_hitNormalWorld);
    hit.m_record = findCollisionOwner(*callback.m_collisionObject);
    return true;
}

// Stands the character's upright cylinder at position and reports whether something blocks it
// there. position is the foot: a base height of 1.8 at scale 1 gives a half height of 0.9, and the
// body spans from position's Y to 1.8 above it. from is the start of the move and serves just for
// the angle test. Without a world or a positive base size the answer is no contact.
bool contactTest(const CharWork& character, const Vector3& position, const Vector3& from, std::uint16_t mask,
                 bool anyAngle, CharContact* out) {
    btCollisionWorld* world = physicsWorld();
    if (world == nullptr || character.getBaseRadius() <= 0.0f || character.getBaseHeight() <= 0.0f) {
        return false;
    }
    const float halfHeight = character.getBaseHeight() * 0.5f * character.getScale().getY();
    btCylinderShape shape(btVector3(character.getRadius(), halfHeight, character.getRadius()));
    btCollisionObject query;
    // The query keeps a pointer to the shape, so the shape has to outlive the test.
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        toBullet(position + Vector3(0.0f, halfHeight, 0.0f))));
    btVector3 direction = toBullet(position - from);
    direction.setY(0);
    if (direction.length2() > 0) {
        direction.normalize();
    }
    return testQuery(*world, character, query, mask, direction, anyAngle, out);
}

// Sweeps a shape between two placements and reports the closest hit. Kinds 0 to 4 are box, sphere,
// cylinder, capsule along Z and capsule along Y; kind 5 ignores size and takes shape and extents
// from the model. False covers a free path as well as input that cannot be swept.
bool sweepShape(const CharWork& character, std::int32_t kind, const Vector3& size, const Vector3& from, const Vector3& to,
                const Vector3& fromRotation, const Vector3& toRotation, std::uint16_t mask, CharSweepHit* out) {
    btCollisionWorld* world = physicsWorld();
    if (world == nullptr) {
        return false;
    }
    // An intangible character's sweep finds nothing if the mask shares a bit with 0x688; with
    // other masks it runs as usual.
    if (character.hasFlags(CharWork::kFlagIntangible) && (mask & 0x688) != 0) {
        return false;
    }
    std::int32_t shapeKind = kind;
    Vector3 extent = size;
    if (kind == 5) {
        // The model's own collision: 0 box, 1 capsule, 2 cylinder.
        BBClipBound own;
        character.getRootCollisionShape(own);
        switch (own.m_kind) {
            case ObjectBase::kShapeBox: shapeKind = 0; break;
            case ObjectBase::kShapeCapsule: shapeKind = 4; break;
            case ObjectBase::kShapeCylinder: shapeKind = 2; break;
            default: return false;
        }
        extent = Vector3(own.m_extents[0], own.m_extents[1], own.m_extents[2]);
    }
    btBoxShape box(toBullet(extent));
    btSphereShape sphere(extent.getX());
    btCylinderShape cylinder(btVector3(extent.getX(), extent.getY() * 0.5f, extent.getX()));
    // Bullet's capsule height leaves out the round caps: radius 0.3 and height 1 make a shape 1.6
    // long.
    btCapsuleShapeZ capsuleZ(extent.getX(), extent.getY());
    btCapsuleShape capsuleY(extent.getX(), extent.getY());
    btConvexShape* shape = nullptr;
    switch (shapeKind) {
        case 0: shape = &box; break;
        case 1: shape = &sphere; break;
        case 2: shape = &cylinder; break;
        case 3: shape = &capsuleZ; break;
        case 4: shape = &capsuleY; break;
        default: return false;
    }
    // The negated comparison refuses a NaN extent along with zero and negative ones.
    if (!(extent.getX() > 0.0f)) {
        return false;
    }
    shape->setMargin(kMargin);
    // Raises the shape's centre by half the character's height. The same lift at both ends leaves
    // the direction and length of the sweep unchanged.
    const Vector3 lift(0.0f, character.getHeight() * 0.5f, 0.0f);
    const btVector3 a = toBullet(from + lift);
    const btVector3 b = toBullet(to + lift);
    const auto turn = [](const Vector3& euler) {
        btQuaternion q;
        q.setEulerZYX(euler.getZ(), euler.getY(), euler.getX());
        return q;
    };
    const btTransform start(turn(fromRotation), a);
    const btTransform end(turn(toRotation), b);
    // A sweep that neither moves nor turns has nothing to find, but a turn on the spot still runs.
    if ((b - a).length2() <= 0 && start.getRotation() == end.getRotation()) {
        return false;
    }
    CharSweepCallback callback(character, a, b, mask);
    world->convexSweepTest(shape, start, end, callback);
    if (!callback.hasHit()) {
        return false;
    }
    if (out != nullptr) {
        out->m_normal = fromBullet(callback.m_hitNormalWorld);
        out->m_contact = fromBullet(callback.m_hitPointWorld);
        out->m_fraction = callback.m_closestHitFraction;
        // Computed from the ends without the lift, so this is the character's own position at the
        // touch, while m_contact is the point touched. From x 0 to x 4 a fraction of 0.25 gives x
        // 1.
        out->m_position = from + (to - from) * callback.m_closestHitFraction;
        out->m_other = characterOf(callback.m_hitCollisionObject);
        out->m_record = findCollisionOwner(*callback.m_hitCollisionObject);
    }
    return true;
}

bool sweepCylinder(const CharWork& character, const Vector3& from, const Vector3& to, std::uint16_t mask,
                   CharSweepHit* out) {
    if (character.getRadius() <= 0.0f) {
        return false;
    }
    // The character's radius and half its height, its middle raised by half its height.
    const float halfHeight = std::fmax(character.getHeight() * 0.5f, kMargin * 2.0f);
    // Equal rotations keep the cylinder upright all the way, and if from equals to as well,
    // sweepShape returns false without a test.
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    return sweepShape(character, 2, Vector3(character.getRadius(), halfHeight, 0.0f), from, to, zero, zero, mask, out);
}

// Here position is the centre of the box, not its foot as in contactTest, and halfWidth serves for
// both X and Z. As any angle is accepted, floors count as well as walls, so a box resting on
// ground that the mask covers reports a contact.
bool boxContactTest(const CharWork& character, float halfWidth, float halfHeight, const Vector3& position,
                    std::uint16_t mask, CharContact* out) {
    btCollisionWorld* world = physicsWorld();
    if (world == nullptr || !(halfWidth > 0.0f) || !(halfHeight > 0.0f)) {
        return false;
    }
    btBoxShape shape(btVector3(halfWidth, halfHeight, halfWidth));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(position)));
    return testQuery(*world, character, query, mask, btVector3(0, 0, 0), true, out);
}

}  // namespace CharPhysics
