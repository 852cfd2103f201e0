// The formation a leader keeps: four slots around a point, and the places
// the scene commands put characters at around those slots, on the ground.
#include <cmath>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

// About Y: x' = x cos a + z sin a, z' = -x sin a + z cos a.
Vector3 turnY(const Vector3& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector3(v.getX() * c + v.getZ() * s, v.getY(), -v.getX() * s + v.getZ() * c);
}

// Entry code - 1 serves codes 1 to 8. Codes 5 to 8 repeat the slots of 1 to 4 with the base angle
// a quarter turn further on, as -270 becomes -180 for slot 0.
struct FormationCode {
    std::int32_t slot;
    float baseDegrees;
};
constexpr FormationCode kFormationCodes[] = {{0, -270.0f}, {1, 0.0f},    {2, -90.0f}, {3, -180.0f},
                                             {0, -180.0f}, {1, -270.0f}, {2, 0.0f},   {3, -90.0f}};

}  // namespace

// The slots are the corners of a width by depth rectangle with slot 0 at the given point, turned
// about it. With base (10, 0, 10), width 4, depth 2 and 90 degrees, slot 1 is (10, 0, 6) and slot
// 2 is (12, 0, 6).
void CharWork::setFormation(ObjectBase* leader, float x, float y, float z, float width, float depth, float distance,
                            float angleDegrees) {
    const Vector3 base(x, y, z);
    const float angle = angleDegrees * kDegreesToRadians;
    const Vector3 offsets[4] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(width, 0.0f, 0.0f), Vector3(width, 0.0f, depth),
                                Vector3(0.0f, 0.0f, depth)};
    for (std::uint32_t n = 0; n < 4; ++n) {
        Vector3 slot = base + turnY(offsets[n], angle);
        slot.setY(y);
        m_formation.m_slots[n] = slot;
    }
    m_formation.m_distance = distance;
    m_formation.m_angleDegrees = angleDegrees;
    m_formation.m_leader = leader;
}

// The slot lies on a circle of radius m_distance, and point - v is its centre. A turn of 0 gives
// back the slot itself; other turns move round the circle. A code outside 1 to 8 uses the world
// origin as its slot.
Vector3 CharWork::formationPlace(std::int32_t code, float turnDegrees, bool centre) const {
    Vector3 point(0.0f, 0.0f, 0.0f);
    float base = 0.0f;
    if (code >= 1 && code <= 8) {
        point = m_formation.m_slots[kFormationCodes[code - 1].slot];
        base = kFormationCodes[code - 1].baseDegrees;
    }
    const Vector3 v = turnY(Vector3(m_formation.m_distance, 0.0f, 0.0f), (base + m_formation.m_angleDegrees) * kDegreesToRadians);
    Vector3 place = point - v;
    if (!centre) {
        place = place + turnY(v, turnDegrees * kDegreesToRadians);
    }
    const ObjectBase* leader = m_formation.m_leader;
    const auto* leaderCharacter = leader != nullptr && leader->getObjectKind() == kKindCharacter
                                      ? static_cast<const CharWork*>(leader)
                                      : nullptr;
    // Places stay at slot height without a leader, or while a leading character ignores the ground
    // or jumps. A leader that is not a character still gets ground places.
    const bool floats = leader == nullptr ||
                        (leaderCharacter != nullptr && ((leaderCharacter->getCharFlags() & kFlagNoGroundSnap) != 0 ||
                                                        (leaderCharacter->m_moveFlags & kMoveJump) != 0));
    if (!floats) {
        CharGroundHit hit;
        // The ray starts 1.5 above the place to find ground that rises over the slot. Without a
        // hit the slot height stays.
        if (getCharWorld().rayTest(place + Vector3(0.0f, 1.5f, 0.0f), place - Vector3(0.0f, 1000.0f, 0.0f),
                                   CharWorld::kGroundMask, hit)) {
            place.setY(hit.m_point.getY());
        }
    }
    return place;
}

Vector3 CharWork::formationPoint(std::int32_t code, float turnDegrees) const {
    return formationPlace(code, turnDegrees, false);
}

Vector3 CharWork::formationCentre(std::int32_t code) const { return formationPlace(code, 0.0f, true); }
