// Node-info records on engine bodies and bare Bullet objects.
#include "game/objects/collision_owner.h"

#include <btBulletCollisionCommon.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/engine_string.h"
#include "engine/physics/physics_rigid_body.h"

namespace {

// The user index that tells a record on a bare object from the engine's own
// user data.
constexpr int kOwnerMark = 0x4F574E52;

}  // namespace

CollisionOwner::~CollisionOwner() { setMapCamera(nullptr); }

// The new copy is made before the old one is freed, so a failed copy keeps the old text, and
// passing getMapCamera()'s own pointer works.
bool CollisionOwner::setMapCamera(const char* text) {
    char* copy = nullptr;
    if (text != nullptr) {
        copy = Zizuz::stringDuplicate(text);
        if (copy == nullptr) {
            return false;
        }
    }
    Zizuz::PMemoryBase::operator delete(m_mapCamera);
    m_mapCamera = copy;
    return true;
}

// Stores the bare pointer without taking ownership, so the record must stay alive while attached.
// This replaces the object's user pointer and index.
void attachCollisionOwner(btCollisionObject& object, CollisionOwner* owner) {
    object.setUserPointer(owner);
    object.setUserIndex(owner != nullptr ? kOwnerMark : -1);
}

void attachCollisionOwner(Zizuz::PPhysics::PPhysicsRigidBody& body, CollisionOwner* owner) {
    body.m_reserved = owner;
}

CollisionOwner* findCollisionOwner(const Zizuz::PPhysics::PPhysicsRigidBody& body) {
    return static_cast<CollisionOwner*>(body.m_reserved);
}

// The mark is tested first because it decides what the user pointer refers to: a CollisionOwner
// when marked, otherwise an engine body.
CollisionOwner* findCollisionOwner(const btCollisionObject& object) {
    if (object.getUserIndex() == kOwnerMark) {
        return static_cast<CollisionOwner*>(object.getUserPointer());
    }
    const btRigidBody* bulletBody = btRigidBody::upcast(&object);
    if (bulletBody == nullptr || bulletBody->getUserPointer() == nullptr) {
        return nullptr;
    }
    // The void pointer is read as PBase before the downcast, so it must have been stored as a
    // PBase pointer; base and derived addresses may differ.
    const auto* body = static_cast<const Zizuz::PPhysics::PPhysicsRigidBody*>(
        static_cast<Zizuz::PBase*>(bulletBody->getUserPointer()));
    return findCollisionOwner(*body);
}
