// What casts and contact reports share: the engine object behind a Bullet
// collision object and the Bullet filter of a collision group. For the
// physics library's own sources only.
#pragma once

#include <cstdint>

#include "engine/core/typed_object.h"

class btCollisionObject;

namespace Zizuz {
namespace PPhysics {

class PPhysicsWorldBullet;

namespace PInternal {

// A rigid body's user object as a PPhysicsRigidBody, a ghost's as a
// PPhysicsCharacterController; both null for anything else.
PTypedObject typedObjectOf(const btCollisionObject* object);

struct PCastFilter {
    int m_group;
    int m_mask;
};
// 15 and above: every group.
PCastFilter castFilterOf(const PPhysicsWorldBullet& world, std::uint32_t group);

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
