// The node-info record of a field object's node and the owner it names, as
// the collision queries read them. The record carries the node's map
// attributes from the object's settings file; it hangs on the engine body of
// the node (PPhysicsRigidBody::m_reserved), since the Bullet user pointer is
// the engine body's own. Bare Bullet objects of the game's own can carry a
// record directly, marked apart from the engine's user data.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/memory_base.h"

class btCollisionObject;

namespace Zizuz {
namespace PPhysics {
class PPhysicsRigidBody;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

// The owner of a node-info record as the ray filter reads it: field objects
// derive from it (their object kind and their flag word).
struct CollisionCharacter {
    static constexpr std::int32_t kKindCharacter = 1;
    static constexpr std::int32_t kKindObject = 2;
    // Characters are not hit while this state bit is set.
    static constexpr std::uint32_t kStateNoRayHit = 0x20;
    // Objects are hit only while this state bit (their collision switch) is set.
    static constexpr std::uint32_t kStateRayHit = 0x02;

    std::uint8_t m_disabled = 0;
    std::int32_t m_kind = 0;
    std::uint32_t m_stateBits = 0;
};

struct CollisionOwner : public Zizuz::PBase, public Zizuz::PMemoryBase {
    // Flag bits, named after the settings file's attributes.
    static constexpr std::uint32_t kFlagBlockFieldAttack = 0x1;
    static constexpr std::uint32_t kFlagBillboard = 0x2;
    static constexpr std::uint32_t kFlagDisableHit = 0x4;
    static constexpr std::uint32_t kFlagPassPlayer = 0x8;
    static constexpr std::uint32_t kFlagPassHorse = 0x10;
    static constexpr std::uint32_t kFlagPassMonster = 0x20;
    static constexpr std::uint32_t kFlagSlip = 0x40;
    static constexpr std::uint32_t kFlagCameraSlope = 0x80;
    static constexpr std::uint32_t kFlagWater = 0x100;
    static constexpr std::uint32_t kFlagMonsterLostTarget = 0x200;
    // The ray filter's names for the two bits it tests.
    static constexpr std::uint32_t kFlagBlocksRays = kFlagBlockFieldAttack;
    static constexpr std::uint32_t kFlagSeparateClass = kFlagWater;

    CollisionOwner() = default;
    ~CollisionOwner();
    CollisionOwner(const CollisionOwner&) = delete;
    CollisionOwner& operator=(const CollisionOwner&) = delete;

    // A copy of the text (null clears it); false when it cannot be made.
    bool setMapCamera(const char* text);
    const char* getMapCamera() const { return m_mapCamera; }

    std::int32_t m_param0 = 0;
    std::int32_t m_param1 = 0;
    std::int32_t m_rideRestriction = 0;
    std::int32_t m_minimapIconOffset = 0;
    Zizuz::PScene::PNode* m_node = nullptr;
    CollisionCharacter* m_character = nullptr;
    std::uint32_t m_flags = 0;
    float m_heightOffset = 0.0f;
    float m_billboardPitchLimit = -1.0f;

private:
    char* m_mapCamera = nullptr;
};

// Stores the record on a bare Bullet object of the game's own (null clears it).
void attachCollisionOwner(btCollisionObject& object, CollisionOwner* owner);
// Hangs the record on an engine body (null clears it).
void attachCollisionOwner(Zizuz::PPhysics::PPhysicsRigidBody& body, CollisionOwner* owner);
// The record of a body, or null.
CollisionOwner* findCollisionOwner(const Zizuz::PPhysics::PPhysicsRigidBody& body);
// The record of a Bullet object: the engine body's for an engine body, the
// directly stored one for a marked bare object; null otherwise.
CollisionOwner* findCollisionOwner(const btCollisionObject& object);
