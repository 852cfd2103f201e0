// Placing groups of fighters: the targets of an action around a point in a
// ring, along a fan, shifted together or scattered over the area; the ring
// search for a free standing place; and the stand positions reserved for
// summoned characters before they come onto the field.
#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;

// Degrees in a radian; dividing by it converts, as 90 / 57.29578 = 1.5708.
constexpr float kArrangeDegrees = 57.29578f;
// Rings are half a unit apart, so this caps the search just under 500 units even when the origin
// lies far off the grid.
constexpr std::uint32_t kSearchRings = 1000;
constexpr std::uint32_t kDirections = 16;
// The offsets from the centre the grid takes (cellOf): above -10.5, below 10.
constexpr float kGridLow = -10.5f;
constexpr float kGridHigh = 10.0f;
constexpr std::uint32_t kFanAngles = 7;
// Seven of the eight directions 45 degrees apart counted from 10; 190 stays empty. The slots are
// filled in this order, so with the list sorted by radius the larger characters take 325 and 55.
constexpr float kFan[kFanAngles] = {325.0f, 55.0f, 145.0f, 235.0f, 100.0f, 280.0f, 10.0f};

// (0, 0, 1) turned about the vertical axis by the angle in degrees.
Vector3 direction(float degrees) {
    const float a = degrees / kArrangeDegrees;
    return Vector3(std::sin(a), 0.0f, std::cos(a));
}

float wrapDegrees(float degrees) {
    // fmod keeps the sign: -30 stays -30 and becomes 330, while 750 becomes 30.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

void placeAt(BattleCharWork* c, const Vector3& at) {
    if (c->chara != nullptr) {
        c->chara->setPosition(at);
    }
}

// In radians, as findStandPlace adds it to angles already converted; 0 without a chara.
float yawOf(const BattleCharWork* c) { return c->chara != nullptr ? c->chara->getRotation().getY() : 0.0f; }

// The ring of mode 0 for the characters from first on.
float ring(BattleCharWork* const* list, std::uint32_t first, std::uint32_t count, const Vector3& point, float angle,
           float gap) {
    float widest = 0.0f;
    // Only the characters placed here share the circle, so the leftovers of a fan are spread
    // evenly too: three at angle 30 stand at 30, 150 and 270.
    const std::uint32_t n = count - first;
    for (std::uint32_t k = first; k < count; ++k) {
        const float r = list[k]->getRadius();
        const float turn = wrapDegrees(static_cast<float>(k - first) * 360.0f / static_cast<float>(n) + angle);
        const Vector3 d = direction(turn);
        // The body's near edge lies gap away from the point and its far edge 2r + gap: radius 1
        // and gap 2 give a distance of 3 and an extent of 4.
        const float distance = r + gap;
        placeAt(list[k], Vector3(point.getX() + d.getX() * distance, point.getY(), point.getZ() + d.getZ() * distance));
        widest = std::max(widest, 2.0f * r + gap);
    }
    return widest;
}

}  // namespace

// Modes 0 and 1 return how far the placed bodies reach from the point, or 0 with nobody to place;
// the other modes return -1. Members of the reserve party are filtered out first and are not
// moved.
float BattleMagic::arrangeTargets(const Vector3& point, float angle, float gap, std::int32_t mode) {
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    BattleCharWork* list[BattleCharList::kCapacity];
    std::uint32_t count = 0;
    for (BattleCharWork* c : targets) {
        if (battle == nullptr || !battle->reserveParty.contains(c)) {
            list[count++] = c;
        }
    }
    // Largest radius first: a later character with a larger radius is swapped forward.
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t j = i + 1; j < count; ++j) {
            if (list[j]->getRadius() > list[i]->getRadius()) {
                std::swap(list[i], list[j]);
            }
        }
    }
    if (count == 0) {
        return mode == 0 || mode == 1 ? 0.0f : -1.0f;
    }
    if (mode == 0) {
        return ring(list, 0, count, point, angle, gap);
    }
    if (mode == 1) {
        // The largest body takes the point itself and the others are set out from its radius,
        // leaving gap between the bodies. Radii 2 and 1 with gap 1 give a distance of 4 and an
        // extent of 5.
        placeAt(list[0], point);
        const float first = list[0]->getRadius();
        float widest = first;
        // One in the middle and one for each fan angle, which also keeps kFan[k - 1] within its
        // seven entries.
        const std::uint32_t fanned = std::min(count, kFanAngles + 1);
        for (std::uint32_t k = 1; k < fanned; ++k) {
            const float r = list[k]->getRadius();
            const float distance = first + gap + r;
            const Vector3 d = direction(angle + kFan[k - 1]);
            placeAt(list[k], Vector3(point.getX() + d.getX() * distance, point.getY(), point.getZ() + d.getZ() * distance));
            widest = std::max(widest, distance + r);
        }
        if (count > fanned) {
            frameworkLog(1, "arrangeTargets: a fan holds %u characters; the other %u stand in a ring\n",
                         static_cast<unsigned>(fanned), static_cast<unsigned>(count - fanned));
            widest = std::max(widest, ring(list, fanned, count, point, angle, gap));
        }
        return widest;
    }
    if (mode == 2) {
        const Vector3 from = owner != nullptr ? owner->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
        float shift = 0.0f;
        for (std::uint32_t k = 0; k < count; ++k) {
            const Vector3 at = list[k]->getPosition();
            const Vector3 moved(at.getX() - point.getX(), at.getY() - point.getY(), at.getZ() - point.getZ());
            placeAt(list[k], moved);
            const float dx = moved.getX() - from.getX();
            const float dy = moved.getY() - from.getY();
            const float dz = moved.getZ() - from.getZ();
            // The largest shortfall below gap becomes one shift for the whole group, so its
            // formation is kept: gap 5 with distances 3 and 6 gives 2.
            shift = std::max(shift, gap - std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            const Vector3 at = list[k]->getPosition();
            placeAt(list[k], Vector3(at.getX(), at.getY(), at.getZ() - shift));
        }
        return -1.0f;
    }
    if (mode == 3 && battle != nullptr) {
        const BattleMap& map = battle->battleMap;
        // Keeps the scatter in the inner part of the field: a circle of radius 8 gives 4, a 16 by
        // 12 field gives 3 from its shorter side.
        const float half = map.shape == BattleMap::kCircle ? map.radius * 0.5f : std::min(map.width, map.depth) * 0.25f;
        for (std::uint32_t k = 0; k < count; ++k) {
            const float dx = randomFloatRange(-half, half);
            const float dz = randomFloatRange(-half, half);
            const Vector3 origin(map.centre.getX() + dx, map.centre.getY(), map.centre.getZ() + dz);
            Vector3 at;
            // When no place is found the character stays where it was.
            if (map.findStandPlace(list[k], origin, 0.25f, at)) {
                placeAt(list[k], at);
            }
        }
    }
    return -1.0f;
}

// Tries the origin, then rings around it, and takes the first candidate that is on the grid, not
// negative in state, reachable from the map centre's cell and clear of blocking shapes. out
// receives the candidate itself, at the origin's height, and is untouched on failure.
bool BattleMap::findStandPlace(BattleCharWork* character, const Vector3& origin, float margin, Vector3& out) const {
    const KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return false;
    }
    GridCell home;
    (void)cellOf(Vector3(centre.getX(), centre.getY(), centre.getZ()), true, home);
    const float yaw = yawOf(character);
    const float size = character->getRadius() + margin;
    // The sixteen directions turned once; a ring wider than the way to the
    // grid's farthest corner lies wholly off it, as do all after it.
    float sines[kDirections];
    float cosines[kDirections];
    for (std::uint32_t u = 0; u < kDirections; ++u) {
        const float turn = static_cast<float>(u) * 22.5f / kArrangeDegrees + yaw;
        sines[u] = std::sin(turn);
        cosines[u] = std::cos(turn);
    }
    const float ox = origin.getX() - centre.getX();
    const float oz = origin.getZ() - centre.getZ();
    const float farX = std::max(std::fabs(ox - kGridLow), std::fabs(ox - kGridHigh));
    const float farZ = std::max(std::fabs(oz - kGridLow), std::fabs(oz - kGridHigh));
    // For an origin at the map's centre the farthest corner is sqrt(10.5 * 10.5 * 2) = 14.85 away;
    // one cell is added as slack.
    const float farthest = std::sqrt(farX * farX + farZ * farZ) + kCellSize;
    for (std::uint32_t j = 0; j < kSearchRings && 0.5f * static_cast<float>(j) <= farthest; ++j) {
        const std::uint32_t directions = j == 0 ? 1 : kDirections;
        for (std::uint32_t u = 0; u < directions; ++u) {
            // Negative, so direction 0 of each ring lies opposite to the character's yaw: ring 2
            // starts 1 unit behind the origin.
            const float back = -0.5f * static_cast<float>(j);
            const Vector3 candidate(origin.getX() + sines[u] * back, origin.getY(), origin.getZ() + cosines[u] * back);
            GridCell cell;
            // Free: 0, or a step count when the grid was flooded last; a
            // place off the grid is none.
            if (!cellOf(candidate, false, cell) || stateAt(cell.column, cell.row) < 0 || !isReachable(home, cell) ||
                app->sphereContactTest(nullptr, candidate, size, kBlockingMask)) {
                continue;
            }
            frameworkLog(2, "立てる場所見つけた(%s)(id:%d) 座標(%2d,%2d) 検索回数(i:%d j:%d)\n",
                         character->statusRow.name.text(), static_cast<int>(character->getCharId()),
                         static_cast<int>(cell.column), static_cast<int>(cell.row), static_cast<int>(u),
                         static_cast<int>(j));
            out = candidate;
            return true;
        }
    }
    return false;
}

// Reserves a place for every summoned character or for none, and returns false when nobody was
// summoned. A character that already holds a reservation keeps it and counts as placed.
bool BattleMap::placeSummons(BattleCharWork* summoner, std::uint32_t keys, const Vector3& point, float distance) {
    const KX3App* app = getApp();
    if (battle == nullptr || summoner == nullptr || app == nullptr) {
        return false;
    }
    BattleCharList summoned;
    battle->collectSummoned(summoner, keys, summoned, true);
    if (summoned.empty()) {
        return false;
    }
    GridCell home;
    bool all = true;
    for (BattleCharWork* c : summoned) {
        BattleAiWork* ai = c->aiWork;
        if (ai == nullptr) {
            all = false;
            continue;
        }
        if (ai->hasReservedStandPos()) {
            continue;
        }
        // Built anew for each character, before the states are read below.
        buildCells(c, false, false);
        (void)cellOf(Vector3(centre.getX(), centre.getY(), centre.getZ()), true, home);
        // A random start angle; j * 5 + g then covers the full circle in 72 steps and can reach
        // 714, hence the wrap.
        const std::uint32_t g = randomUint() % 360;
        const float r = c->getRadius();
        bool placed = false;
        // Works inward in steps of half a unit, starting at most 10 - r from the point: distance 0
        // with radius 1 tries 9, 8.5 and so on down to 0.5. A radius of 10 or more tries nothing
        // and fails.
        for (float m = std::min(distance == 0.0f ? 10.0f : distance, 10.0f - r); m > 0.0f && !placed; m -= 0.5f) {
            for (std::uint32_t j = 0; j < 72 && !placed; ++j) {
                const Vector3 d = direction(wrapDegrees(static_cast<float>(j * 5 + g)));
                const Vector3 candidate(point.getX() + d.getX() * m, point.getY(), point.getZ() + d.getZ() * m);
                GridCell cell;
                (void)cellOf(candidate, true, cell);
                if (stateAt(cell.column, cell.row) != kBeyondMove || !isReachable(home, cell) ||
                    app->sphereContactTest(nullptr, candidate, r + 0.1f, kBlockingMask)) {
                    continue;
                }
                ai->reservedStandPos = cellCentre(cell.column, cell.row, true);
                frameworkLog(2, "SummonPos:(%d)(%d,%d)(%.2f,%.2f,%.2f)\n", static_cast<int>(c->getCharId()),
                             static_cast<int>(cell.column), static_cast<int>(cell.row),
                             static_cast<double>(ai->reservedStandPos.getX()),
                             static_cast<double>(ai->reservedStandPos.getY()),
                             static_cast<double>(ai->reservedStandPos.getZ()));
                placed = true;
            }
        }
        all = all && placed;
    }
    if (all) {
        return true;
    }
    // One failure drops all the reservations, including those made before this call.
    for (BattleCharWork* c : summoned) {
        if (c->aiWork != nullptr) {
            c->aiWork->reservedStandPos = Vector3(BattleAiWork::kNoStandPos, 0.0f, 0.0f);
        }
    }
    return false;
}
