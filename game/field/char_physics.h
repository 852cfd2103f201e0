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
// A convex sweep of a shape raised by half the character's height, with the
// character's pass rules: kind 0 box (half extents), 1 sphere (radius), 2
// upright cylinder (radius, height), 3 capsule along Z and 4 along Y
// (radius, height), 5 the model's own collision (box, capsule or cylinder);
// rotations are Euler angles. False for other kinds, and for an intangible
// character's sweep against walls.
bool sweepShape(const CharWork& character, std::int32_t kind, const Zizuz::Math::Vector3& size,
                const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to,
                const Zizuz::Math::Vector3& fromRotation, const Zizuz::Math::Vector3& toRotation, std::uint16_t mask,
                CharSweepHit* out);
// The cylinder of the character's radius and half its height.
bool sweepCylinder(const CharWork& character, const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to,
                   std::uint16_t mask, CharSweepHit* out);
// An unturned box (half width, half height, half width) at the position,
// its contacts counted at any slope.
bool boxContactTest(const CharWork& character, float halfWidth, float halfHeight, const Zizuz::Math::Vector3& position,
                    std::uint16_t mask, CharContact* out);

}  // namespace CharPhysics
