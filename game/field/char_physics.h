// The character's queries on the field's physics world (the objects'
// world): ground rays, the contact test of its body at a point and the
// sweep of its cylinder. False without a physics world.
#pragma once

#include <cstdint>

#include "game/field/char_world.h"

class CharWork;
struct CollisionOwner;

struct CharContact {
    Zizuz::Math::Vector3 m_normal = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    CharWork* m_other = nullptr;
    CollisionOwner* m_record = nullptr;
};

struct CharSweepHit {
    Zizuz::Math::Vector3 m_normal = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The shape's position (feet) at the hit and the world contact point.
    Zizuz::Math::Vector3 m_position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_contact = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_fraction = 1.0f;
    CharWork* m_other = nullptr;
    CollisionOwner* m_record = nullptr;
};

namespace CharPhysics {

bool rayTest(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask, CharGroundHit& hit);
// Whether the character's body at the position touches what blocks it:
// walls (unless any angle counts) facing the move from `from`.
bool contactTest(const CharWork& character, const Zizuz::Math::Vector3& position, const Zizuz::Math::Vector3& from,
                 std::uint16_t mask, bool anyAngle, CharContact* out);
bool sweepCylinder(const CharWork& character, const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to,
                   std::uint16_t mask, CharSweepHit* out);

}  // namespace CharPhysics
