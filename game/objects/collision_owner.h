// The field object a collision object belongs to, as the collision queries
// read it: its flag word (bit 0 marks objects that block flagged rays, bit 8
// a separate class of objects that only flagged rays see) and its character
// with the disabled byte, the kind and the state bits. The field's objects
// come with the field itself; these are the parts the queries rely on.
#pragma once

#include <cstdint>

class btCollisionObject;

struct CollisionCharacter {
    static constexpr std::int32_t kKindCharacter = 1;
    static constexpr std::int32_t kKindObject = 2;
    // Characters are not hit while this state bit is set.
    static constexpr std::uint32_t kStateNoRayHit = 0x20;
    // Objects are hit only while this state bit is set.
    static constexpr std::uint32_t kStateRayHit = 0x02;

    std::uint8_t m_disabled = 0;
    std::int32_t m_kind = 0;
    std::uint32_t m_stateBits = 0;
};

struct CollisionOwner {
    static constexpr std::uint32_t kFlagBlocksRays = 0x1;
    static constexpr std::uint32_t kFlagSeparateClass = 0x100;

    std::uint32_t m_flags = 0;
    CollisionCharacter* m_character = nullptr;
};

// Stores the owner in the object's user data (null clears it). Engine bodies
// keep their own user data, so owners are marked apart from it.
void attachCollisionOwner(btCollisionObject& object, CollisionOwner* owner);
// The owner stored by attachCollisionOwner, or null.
CollisionOwner* findCollisionOwner(const btCollisionObject& object);
