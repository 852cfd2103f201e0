// The collision queries' callbacks.
#include "game/app/services/ray_test_callback.h"

#include "game/objects/collision_owner.h"

RayTestResultCallback::RayTestResultCallback(const btVector3& from, const btVector3& to, std::uint16_t mask,
                                             std::uint32_t flags)
    : btCollisionWorld::ClosestRayResultCallback(from, to), m_flags(flags) {
    // Set after the base constructor, which fills in Bullet's defaults and would otherwise leave
    // the mask open to all groups.
    m_collisionFilterGroup = 1;
    m_collisionFilterMask = mask;
}

bool RayTestResultCallback::acceptsObject(const btCollisionObject* object, std::uint32_t flags) {
    if (object == nullptr || object->getUserPointer() == nullptr) {
        return true;
    }
    const CollisionOwner* owner = findCollisionOwner(*object);
    if (owner == nullptr) {
        return (flags & (CollisionOwner::kFlagBlocksRays | CollisionOwner::kFlagSeparateClass)) == 0;
    }
    // This test works one way: a ray without the bit still accepts an owner that has it. The
    // separate-class bit below must be equal on both sides.
    if ((flags & CollisionOwner::kFlagBlocksRays) != 0 && (owner->m_flags & CollisionOwner::kFlagBlocksRays) == 0) {
        return false;
    }
    if ((flags & CollisionOwner::kFlagSeparateClass) != (owner->m_flags & CollisionOwner::kFlagSeparateClass)) {
        return false;
    }
    const CollisionCharacter* character = owner->m_character;
    if (character == nullptr) {
        return true;
    }
    if (character->m_disabled != 0) {
        return false;
    }
    // The two kinds have opposite defaults: a character is hit unless its no-hit bit is set, an
    // object only when its hit bit is set.
    switch (character->m_kind) {
        case CollisionCharacter::kKindCharacter:
            return (character->m_stateBits & CollisionCharacter::kStateNoRayHit) == 0;
        case CollisionCharacter::kKindObject:
            return (character->m_stateBits & CollisionCharacter::kStateRayHit) != 0;
        default:
            return true;
    }
}

// Both sides must agree. A query of group 1 over mask 4 meets a proxy of group 4, but is refused
// if that proxy's own mask is 2, since 1 & 2 is 0.
bool RayTestResultCallback::acceptsProxy(const btBroadphaseProxy* proxy, int group, int mask, std::uint32_t flags) {
    if ((proxy->m_collisionFilterGroup & mask) == 0 || (group & proxy->m_collisionFilterMask) == 0) {
        return false;
    }
    return acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), flags);
}

bool RayTestResultCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return acceptsProxy(proxy, m_collisionFilterGroup, m_collisionFilterMask, m_flags);
}
