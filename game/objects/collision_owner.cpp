// Collision owners in a Bullet collision object's user data.
#include "game/objects/collision_owner.h"

#include <btBulletCollisionCommon.h>

namespace {

// The user index that tells an owner from the engine's own user data.
constexpr int kOwnerMark = 0x4F574E52;

}  // namespace

void attachCollisionOwner(btCollisionObject& object, CollisionOwner* owner) {
    object.setUserPointer(owner);
    object.setUserIndex(owner != nullptr ? kOwnerMark : -1);
}

CollisionOwner* findCollisionOwner(const btCollisionObject& object) {
    return object.getUserIndex() == kOwnerMark ? static_cast<CollisionOwner*>(object.getUserPointer()) : nullptr;
}
