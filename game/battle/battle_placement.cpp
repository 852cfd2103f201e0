// Placing a battle or a wave round the battle centre: the party in its
// formation in front, the enemies in their patterns behind, everybody in
// rings round the centre in a back attack; each then moved to the nearest
// free cell reachable from the centre where its body touches nothing.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;

// Radians in one degree. Multiplying turns degrees into radians and dividing turns them back:
// battleMap.facing is kept in radians, while the back attack's random steps are drawn in degrees.
constexpr float kPlacementDegrees = 0.017453292f;
constexpr std::uint32_t kPlacementBackAttack = 4;
constexpr std::uint32_t kFacing = 0x4;
constexpr std::uint32_t kQuietPlacement = 0x2000000;
// Every enemy with a model is first put this far out along x, so one still waiting for its place
// does not stand near the centre while the others are placed.
constexpr float kPlacementParkX = 10000.0f;
constexpr float kFormationScale = 1.2f;
constexpr float kFormationFront = 3.0f;
constexpr float kStandMargin = 0.1f;

struct Slot {
    std::int8_t x;
    std::int8_t z;
};
constexpr std::uint32_t kSlots = 8;
// Offsets from the centre before the battle's facing turns them; placeEnemies takes another 2 off
// z. Three enemies use the odd table and stand round (0, -2), (-3, -3) and (3, -4); two use the
// even one and stand round (-1, -3) and (3, -4).
constexpr Slot kOddSlots[kSlots] = {{0, 0}, {-3, -1}, {3, -2}, {-2, -4}, {2, -4}, {5, -5}, {-4, -6}, {0, -6}};
constexpr Slot kEvenSlots[kSlots] = {{-1, -1}, {3, -2}, {2, -5}, {-3, -3}, {4, -4}, {-4, -6}, {6, -6}, {-6, -5}};

// (x, y, z) turned about the vertical axis by a radians.
Vector3 turned(const Vector3& v, float a) {
    // A positive angle swings +z towards +x: (0, 0, 1) turned by 90 degrees becomes (1, 0, 0). The
    // height is left alone.
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Vector3(v.getX() * c + v.getZ() * s, v.getY(), v.getZ() * c - v.getX() * s);
}

Vector3 centreOf(const BattleMap& map) { return Vector3(map.centre.getX(), map.centre.getY(), map.centre.getZ()); }

void moveTo(BattleCharWork* c, const Vector3& at) {
    if (c->chara != nullptr) {
        c->chara->setPosition(at);
    }
}

}  // namespace

void BattleProc::placeCharacters(std::uint32_t kind, bool savePositions) {
    // The cells are cleared before the test for an empty party, so a call that places nobody still
    // leaves the grid reset.
    battleMap.clearCells();
    if (activeParty.empty()) {
        return;
    }
    for (BattleCharWork* c : chars) {
        if (c->chara == nullptr) {
            continue;
        }
        // This runs before anybody is moved, so what is saved is the place from before the
        // battle's own layout. A retry puts the saved values back and never overwrites them, even
        // with savePositions set.
        if (retryPending != 0) {
            if ((c->stateFlags & BattleCharWork::kOffField) == 0) {
                c->chara->setPosition(c->startPos);
                c->chara->setRotation(c->startRot);
            }
        } else if (savePositions) {
            c->startPos = c->chara->getPosition();
            c->startRot = c->chara->getRotation();
        }
    }

    const Vector3 centre = centreOf(battleMap);
    const KX3App* app = getApp();
    // The party's ring starts at a random whole degree. From 30 the members stand at 30, 120, 210
    // and 300 degrees, one unit from the centre; a fifth would share the first one's angle and
    // rely on the search to part them.
    const std::uint32_t ringStart = kind == kPlacementBackAttack ? randomUint() % 360 : 0;
    for (std::uint32_t i = 0; i < activeParty.count(); ++i) {
        BattleCharWork* member = activeParty[i];
        Vector3 at = centre;
        if (kind == kPlacementBackAttack) {
            const float angle = static_cast<float>(i * 90 + ringStart) * kPlacementDegrees;
            at = centre + turned(Vector3(0.0f, 0.0f, 1.0f), angle);
        } else {
            // The alias id comes before the model's own, and 0xFFFF stands for neither. An id of
            // 64 or more gets no offset, so its search starts on the centre itself.
            const std::uint16_t id = member->aliasCharId != BattleCharWork::kNoCharacter
                                         ? member->aliasCharId
                                         : (member->chara != nullptr ? member->chara->getId() : 0xFFFF);
            Vector3 offset(0.0f, 0.0f, 0.0f);
            float x = 0.0f;
            float z = 0.0f;
            // A formation entry of (1, -1) becomes (1.2, 0, 1.8): scaled by 1.2, then 3 forward.
            // Without an entry the member starts 3 straight ahead.
            if (id < 64 && app != nullptr && app->getFormation(id, &x, &z)) {
                offset = Vector3(kFormationScale * x, 0.0f, kFormationScale * z + kFormationFront);
            } else if (id < 64) {
                offset = Vector3(0.0f, 0.0f, kFormationFront);
            }
            at = centre + turned(offset, battleMap.facing);
        }
        // Each member is settled before the next one moves, since findStandPlace marks the cell it
        // took and the next search must see it.
        moveTo(member, at);
        (void)findStandPlace(member);
    }

    // The enemies come after the party because the room made for each of them is reckoned from the
    // fighters already standing.
    placeEnemies(kind);

    for (BattleCharWork* c : chars) {
        // Turning waits until everybody has a final place, since it depends on where the opponents
        // stand. Inactive fighters and those in the parked, reserve or side lists keep their
        // facing.
        if (c->chara == nullptr || c->chara->hasFlags(CharWork::kFlagInactive) || findCharInLists(c, true, true, true)) {
            continue;
        }
        c->workFlags |= kFacing;
        c->faceOpponent(true, true);
    }
}

void BattleProc::placeEnemies(std::uint32_t kind) {
    BattleCharList enemies;
    for (BattleCharWork* c : chars) {
        if (!c->isEnemy() || c->chara == nullptr) {
            continue;
        }
        // Inactive and off-field enemies are parked too but not collected, so they stay out there.
        c->chara->setPosition(Vector3(kPlacementParkX, 0.0f, 0.0f));
        if (!c->chara->hasFlags(CharWork::kFlagInactive) && (c->stateFlags & BattleCharWork::kOffField) == 0) {
            (void)enemies.append(c);
        }
    }
    const Vector3 centre = centreOf(battleMap);
    const std::uint32_t n = enemies.count();

    if (kind == kPlacementBackAttack) {
        // The angle runs on in degrees from the facing and the radius grows with every second
        // enemy. From facing 0 the first four stand near 180 and 315 degrees at radius 4, then
        // near 135 and 270 at radius 5, outside the party's ring of 1.
        float angle = battleMap.facing / kPlacementDegrees;
        float radius = 3.0f;
        for (std::uint32_t i = 0; i < n; ++i) {
            BattleCharWork* c = enemies[i];
            if (i % 2 == 0) {
                angle += randomFloatRange(177.0f, 183.0f);
                radius += 1.0f;
            } else {
                angle += randomFloatRange(132.0f, 138.0f);
            }
            makeRoomAround(c);
            moveTo(c, centre + turned(Vector3(0.0f, 0.0f, 1.0f), angle * kPlacementDegrees) * radius);
            c->facePoint(Vector3(0.0f, 0.0f, 0.0f), true);
            (void)findStandPlace(c);
        }
        return;
    }

    const Slot* table = n % 2 != 0 ? kOddSlots : kEvenSlots;
    bool warned = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        BattleCharWork* c = enemies[i];
        // An alternate form stays parked here, yet it counts in n and uses up its index, so its
        // slot in the pattern remains empty.
        if ((c->stateFlags & BattleCharWork::kAlternateForm) != 0) {
            continue;
        }
        // The cells are built again for every enemy because the widening depends on this one's
        // radius; it has to come before the search below.
        makeRoomAround(c);
        if (i >= kSlots) {
            // The patterns hold eight: the others stand where the search
            // finds room from the centre.
            if (!warned) {
                frameworkLog(1, "BattleProc::placeEnemies: %d enemies, the patterns hold %d\n", static_cast<int>(n),
                             static_cast<int>(kSlots));
                warned = true;
            }
            moveTo(c, centre);
        } else {
            const float u = randomFloatRange(-0.5f, 0.5f);
            const float v = randomFloatRange(-0.5f, 0.5f);
            // Up to half a unit of jitter keeps the pattern from looking rigid. Slot (-3, -1) with
            // 0.2 and -0.3 gives (-2.8, 0, -3.3).
            const Vector3 offset(static_cast<float>(table[i].x) + u, 0.0f, static_cast<float>(table[i].z) + v - 2.0f);
            moveTo(c, centre + turned(offset, battleMap.facing));
        }
        (void)findStandPlace(c);
    }
}

bool BattleProc::findStandPlace(BattleCharWork* character) {
    if (character == nullptr || character->chara == nullptr) {
        return false;
    }
    const Vector3 from = character->chara->getPosition();
    Vector3 place;
    if (!battleMap.findStandPlace(character, from, kStandMargin, place)) {
        // On failure the character stays where the caller put it. The quiet flag only drops the
        // log line; the result is false either way.
        if ((character->stateFlags & kQuietPlacement) == 0) {
            frameworkLog(1, "立てる場所がない！ %s (%f) \r\n", character->statusRow.name.text(),
                         static_cast<double>(character->getRadius()));
        }
        return false;
    }
    // The ground query works on this array, and the position is read back from it afterwards.
    // Without a field map the height found by the search stands.
    float at[3] = {place.getX(), place.getY(), place.getZ()};
    if (fieldMap != nullptr) {
        (void)fieldMap->getGroundHeight(at, nullptr, nullptr, 2.0f, -1000.0f);
    }
    character->chara->setPosition(Vector3(at[0], at[1], at[2]));
    GridCell cell;
    // The cell is taken from the final position, so later searches see it as used. When there is
    // no cell for it nothing is marked, and the call still succeeds.
    if (battleMap.cellOf(Vector3(at[0], at[1], at[2]), false, cell)) {
        battleMap.setCellState(cell.column, cell.row, BattleMap::kOccupied);
    }
    return true;
}
