// The battle grid: the cell of a point, the ground heights from the
// physics world, the cell states for the fighter about to move, the step
// counts from the centre and the push of a fighter standing where no route
// leads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kHalfGrid = 10.0f;
// One more corner than cells along each side, so that cell (i, j) finds its four corners at c, c +
// 1, c + kCornerSide and c + kCornerSide + 1 in buildHeights without leaving the array.
constexpr std::uint32_t kCornerSide = 41;

// A grid coordinate of the offset from the centre, compared as a float
// before it becomes an index so that huge values and NaN stay off the grid.
bool gridIndex(float offset, bool clamp, std::int32_t& out) {
    // The grid runs 10 units to each side of the centre in cells of half a unit: an offset of 0.3
    // gives 20.6 and falls in cell 20.
    const float f = (offset + kHalfGrid) * 2.0f;
    if (f > -1.0f && f < static_cast<float>(BattleMap::kCells)) {
        out = static_cast<std::int32_t>(f);  // toward zero: -0.6 gives 0
        return true;
    }
    if (!clamp) {
        return false;
    }
    // NaN fails both comparisons and lands on 0 here, so a clamped call yields a valid index for
    // whatever it is given.
    out = f >= static_cast<float>(BattleMap::kCells) ? BattleMap::kCells - 1 : 0;
    return true;
}

float cellDistanceXZ(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 positionOf(const BattleCharWork* c) { return c->getPosition(); }

// Which cells' squares overlap a circle, by the squared distance from the
// circle's centre to each column's and each row's strip: the same sums as
// BattleMap::cellTouchesCircle, made once per build instead of per cell.
struct CircleCells {
    float dx2[BattleMap::kCells];
    float dz2[BattleMap::kCells];
    float r2 = 0.0f;
    bool any = false;

    CircleCells(const Zizuz::Math::Vector4& centre, float x, float z, float r) {
        // A radius of 0 or less, as when the mover is wider than the area, touches nothing.
        // Without this flag the square would turn -2 into a circle of 2.
        any = r > 0.0f;
        r2 = r * r;
        for (std::int32_t n = 0; n < BattleMap::kCells; ++n) {
            const float left = centre.getX() + static_cast<float>(n) * BattleMap::kCellSize - kHalfGrid;
            const float low = centre.getZ() + static_cast<float>(n) * BattleMap::kCellSize - kHalfGrid;
            // The clamp picks the point of the strip nearest the circle's centre, so the distance
            // is 0 when that centre lies within the strip.
            const float dx = x - std::clamp(x, left, left + BattleMap::kCellSize);
            const float dz = z - std::clamp(z, low, low + BattleMap::kCellSize);
            dx2[n] = dx * dx;
            dz2[n] = dz * dz;
        }
    }
    // The test is strict: a circle that just meets a cell's edge or corner does not touch it.
    bool touches(std::int32_t column, std::int32_t row) const { return any && dx2[column] + dz2[row] < r2; }
};

}  // namespace

// Replaces the point with the ground below it. On failure the point is left as it was, which the
// callers that ignore the result rely on.
bool groundProbe(Vector3& point) {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    // The ray starts 1.5 above the point, so ground a little higher than the given height is still
    // found.
    const Vector3 from(point.getX(), point.getY() + 1.5f, point.getZ());
    const Vector3 to(point.getX(), point.getY() - 1000.0f, point.getZ());
    // One hit of this mask anywhere along the ray rejects the point, even when battle ground lies
    // above that hit.
    if (app->rayTest(nullptr, nullptr, from, to, BattleMap::kNoBattleGroundMask, 0)) {
        return false;
    }
    KX3App::RayHitResult hit{};
    if (!app->rayTest(&hit, nullptr, from, to, BattleMap::kGroundMask, 0)) {
        return false;
    }
    point = Vector3(hit.point[0], hit.point[1], hit.point[2]);
    return true;
}

// With clamp set gridIndex cannot fail, which is why many callers discard the result. Without it,
// out stays untouched when either coordinate is off the grid.
bool BattleMap::cellOf(const Vector3& point, bool clamp, GridCell& out) const {
    GridCell cell;
    if (!gridIndex(point.getX() - centre.getX(), clamp, cell.column) ||
        !gridIndex(point.getZ() - centre.getZ(), clamp, cell.row)) {
        return false;
    }
    out = cell;
    return true;
}

Vector3 BattleMap::cellCentre(std::int32_t column, std::int32_t row, bool withHeight) const {
    // The 0.25 is half a cell: column 20 has its middle at 20 * 0.5 + 0.25 - 10 = 0.25 from the
    // centre. With the height requested, a cell without ground gives kNoGround as y, so check the
    // cell's state before using the result as a position.
    const float x = centre.getX() + static_cast<float>(column) * kCellSize + 0.25f - kHalfGrid;
    const float z = centre.getZ() + static_cast<float>(row) * kCellSize + 0.25f - kHalfGrid;
    return Vector3(x, withHeight ? heightAt(column, row) : centre.getY(), z);
}

float BattleMap::heightAt(std::int32_t column, std::int32_t row) const {
    return onGrid(column, row) ? heights[indexOf(column, row)] : kNoGround;
}

std::int16_t BattleMap::stateAt(std::int32_t column, std::int32_t row) const {
    return onGrid(column, row) ? cellState[indexOf(column, row)] : kOutside;
}

// A point beyond the grid is judged by the nearest edge cell. A free cell and the step counts of a
// flood are both 0 or more and count as open.
bool BattleMap::isCellOpen(const Vector3& point) const {
    GridCell cell;
    (void)cellOf(point, true, cell);
    return stateAt(cell.column, cell.row) >= 0;
}

void BattleMap::setCellState(std::int32_t column, std::int32_t row, std::int16_t value) {
    if (onGrid(column, row)) {
        cellState[indexOf(column, row)] = value;
    }
}

// Sorts the way from one cell to another into eight sectors. An axis wins outright when it is at
// least twice the other: 3 columns and 1 row higher give 5, while 3 columns and 2 rows higher give
// the diagonal 6. The same cell twice passes the first test as 0 >= 0 and gives 1.
std::int32_t BattleMap::directionCode(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                      std::int32_t toRow) {
    const std::int32_t dx = std::abs(toColumn - fromColumn);
    const std::int32_t dy = std::abs(toRow - fromRow);
    const bool higherColumn = toColumn > fromColumn;
    const bool higherRow = toRow > fromRow;
    if (dy >= 2 * dx) {
        return higherRow ? 8 : 1;
    }
    if (dx >= 2 * dy) {
        return higherColumn ? 5 : 4;
    }
    if (higherColumn) {
        return higherRow ? 6 : 2;
    }
    return higherRow ? 7 : 3;
}

// The single-cell form of CircleCells, used by makeRoute for target kind 18. A change to either
// sum has to be made in both.
bool BattleMap::cellTouchesCircle(std::int32_t column, std::int32_t row, float x, float z, float r) const {
    if (!(r > 0.0f)) {
        return false;
    }
    const float left = centre.getX() + static_cast<float>(column) * kCellSize - kHalfGrid;
    const float low = centre.getZ() + static_cast<float>(row) * kCellSize - kHalfGrid;
    const float nearX = std::clamp(x, left, left + kCellSize);
    const float nearZ = std::clamp(z, low, low + kCellSize);
    const float dx = x - nearX;
    const float dz = z - nearZ;
    return dx * dx + dz * dz < r * r;
}

// Gives a cell a height when all four corners have ground and nothing blocks its middle, and
// kNoGround otherwise. It has to run before buildCells, which closes the cells without ground.
void BattleMap::buildHeights() {
    std::fill(std::begin(heights), std::end(heights), 0.0f);
    const KX3App* app = getApp();
    Vector3 ground(centre.getX(), centre.getY(), centre.getZ());
    const float groundHeight = groundProbe(ground) ? ground.getY() : kNoGround;
    // The configured centre must lie within 0.5 of the real ground. Otherwise the mismatch is
    // logged and the grid keeps the zeros just filled in, with no cell probed.
    if (app == nullptr || std::fabs(groundHeight - centre.getY()) > 0.5f) {
        frameworkLog(1,
                     "戦闘マップの設定座標がおかしいか、当たりがありません。\nマップ地面の高さと設定の高さを一致させてください。\n"
                     "地面高さ:%.1f 設定座標(%.1f, %.1f, %.1f)\n",
                     static_cast<double>(groundHeight), static_cast<double>(centre.getX()),
                     static_cast<double>(centre.getY()), static_cast<double>(centre.getZ()));
        return;
    }
    // Neighbouring cells share corners, so they are probed once up front: 41 * 41 = 1681 probes
    // instead of four for each cell.
    bool cornerGround[kCornerSide * kCornerSide];
    for (std::uint32_t j = 0; j < kCornerSide; ++j) {
        for (std::uint32_t i = 0; i < kCornerSide; ++i) {
            Vector3 corner(centre.getX() + static_cast<float>(i) * kCellSize - kHalfGrid, centre.getY(),
                           centre.getZ() + static_cast<float>(j) * kCellSize - kHalfGrid);
            cornerGround[j * kCornerSide + i] = groundProbe(corner);
        }
    }
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            Vector3 at = cellCentre(i, j, false);
            // When the middle alone has no ground the cell takes the centre's height; the corners
            // still decide whether it is usable.
            if (!groundProbe(at)) {
                at = cellCentre(i, j, false);
            }
            const std::uint32_t c = static_cast<std::uint32_t>(j) * kCornerSide + static_cast<std::uint32_t>(i);
            const bool corners = cornerGround[c] && cornerGround[c + 1] && cornerGround[c + kCornerSide] &&
                                 cornerGround[c + kCornerSide + 1];
            const bool blocked =
                corners && app->cylinderContactTest(nullptr, Vector3(at.getX(), at.getY() + 1.0f, at.getZ()), 0.5f,
                                                    0.5f, kBlockingMask);
            heights[indexOf(i, j)] = corners && !blocked ? at.getY() : kNoGround;
        }
    }
}

// Marks the grid for one mover in passes whose order decides the result: ground and area, the
// others' room, their route ends, then the mover's reach. The last two change free cells alone, so
// an occupied cell is not relabelled as a route end or as beyond the move.
void BattleMap::buildCells(BattleCharWork* mover, bool skipRiders, bool force) {
    // The same fighter asking again keeps the grid, including step counts flooded over it since.
    // Changes in between go unnoticed until clearCells, a forced build or a build for someone
    // else.
    if (mover != nullptr && mover == gridOwner && !force) {
        return;
    }
    std::fill(std::begin(cellState), std::end(cellState), static_cast<std::int16_t>(0));
    // A forced build is nobody's: the next fighter's build runs again.
    gridOwner = force ? nullptr : mover;
    bool under[kCellCount] = {};
    const float moverRadius = mover != nullptr ? mover->getRadius() : 0.0f;
    const Vector3 moverAt = mover != nullptr ? positionOf(mover) : Vector3(0.0f, 0.0f, 0.0f);
    float mov = 0.0f;
    if (mover != nullptr) {
        KX3App::CharacterStatus status;
        mover->getBattleStatus(status);
        mov = static_cast<float>(status.mov);
    }
    const std::uint16_t moverNumber = mover != nullptr ? mover->charNumber(true) : BattleCharWork::kNoCharacter;
    const CircleCells reach(centre, moverAt.getX(), moverAt.getZ(), mov);

    // The others that take room, with the place each is counted at and the
    // squared distances that matter (compared squared, no root per cell).
    const float ownRoom = mover != nullptr ? moverRadius : 0.25f;
    struct Other {
        float x;
        float z;
        // Closer than this, the mover's circle would overlap the other's. With two radii of 0.5 it
        // is 1.0: a cell centre 0.9 away is taken, one 1.1 away is not. Without a mover, 0.25
        // stands in for its radius.
        float roomSquared;
        // Cells within the other's own circle; they stay occupied even when the cells around the
        // mover are reopened below.
        float underSquared;
        bool hasRouteEnd;
        float endX;
        float endZ;
    };
    // Room for both fighter lists when full.
    static constexpr std::uint32_t kOthers = 2 * BattleCharList::kCapacity;
    Other others[kOthers];
    std::uint32_t otherCount = 0;
    const auto consider = [&](BattleCharWork* d) {
        if (d == nullptr || d == mover || otherCount == kOthers || d->magicWork == nullptr) {
            return;
        }
        if ((d->magicWork->getConditionFlags(false) & (COND_CLING | COND_VANISH)) != 0 ||
            (d->stateFlags & BattleCharWork::kAlternateForm) != 0) {
            return;
        }
        const std::uint32_t objectFlags = d->chara != nullptr ? d->chara->getCharFlags() : 0;
        if ((objectFlags & 0x20u) != 0 || (skipRiders && (objectFlags & 0x40u) != 0)) {
            return;
        }
        // Another entry with the mover's own character number is no obstacle to it.
        if (mover != nullptr && d->charNumber(true) == moverNumber) {
            return;
        }
        Vector3 at = positionOf(d);
        // An incoming fighter with a reserved place is counted there and not where it is now,
        // which keeps that place from being chosen by someone else.
        if (battle != nullptr && battle->incomingChars.contains(d) && d->aiWork != nullptr &&
            d->aiWork->hasReservedStandPos()) {
            at = d->aiWork->reservedStandPos;
        }
        const float r = d->getRadius();
        Other& o = others[otherCount++];
        o.x = at.getX();
        o.z = at.getZ();
        o.roomSquared = (ownRoom + r) * (ownRoom + r);
        o.underSquared = r * r;
        o.hasRouteEnd = !d->route.empty();
        o.endX = o.hasRouteEnd ? d->route.last().x : 0.0f;
        o.endZ = o.hasRouteEnd ? d->route.last().z : 0.0f;
    };
    if (battle != nullptr) {
        for (BattleCharWork* d : battle->chars) {
            consider(d);
        }
        for (BattleCharWork* d : battle->incomingChars) {
            // A fighter in both lists would otherwise be entered twice.
            if (!battle->chars.contains(d)) {
                consider(d);
            }
        }
    }

    // The round area shrinks by the mover's radius: 8 with a mover of 0.5 leaves 7.5. The
    // rectangle below tests cell centres against its full half sizes instead, and holdRoutePoint
    // later draws route points in by the radius.
    const CircleCells area(centre, centre.getX(), centre.getZ(), radius - moverRadius);
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            const std::uint32_t n = indexOf(i, j);
            if (heights[n] == kNoGround) {
                cellState[n] = kOutside;
                continue;
            }
            bool inside = false;
            if (shape == kRectangle) {
                const Vector3 local = toLocal(cellCentre(i, j, false));
                inside = std::fabs(local.getX()) <= width * 0.5f && std::fabs(local.getZ()) <= depth * 0.5f;
            } else {
                inside = area.touches(i, j);
            }
            if (!inside) {
                cellState[n] = kOutside;
            }
        }
    }
    // Each other's room, then the ends of their routes where nobody stands,
    // over the cells near each (the rest are farther than the room).
    const auto near = [this](float x, float z, float room, const auto& each) {
        const float di = (x - centre.getX() + kHalfGrid - 0.25f) * 2.0f;
        const float dj = (z - centre.getZ() + kHalfGrid - 0.25f) * 2.0f;
        // Room in cells plus one for rounding: a room of 0.75 gives 2.5, so around column 20 the
        // columns 17 to 23 are visited.
        const float span = room * 2.0f + 1.0f;
        // Converting a huge or NaN float to an integer is undefined, so such a place is dropped
        // before that happens.
        if (!(std::fabs(di) < 1e6f && std::fabs(dj) < 1e6f)) {
            return;
        }
        const std::int32_t i0 = std::max(static_cast<std::int32_t>(std::floor(di - span)), 0);
        const std::int32_t i1 = std::min(static_cast<std::int32_t>(std::ceil(di + span)), kCells - 1);
        const std::int32_t j0 = std::max(static_cast<std::int32_t>(std::floor(dj - span)), 0);
        const std::int32_t j1 = std::min(static_cast<std::int32_t>(std::ceil(dj + span)), kCells - 1);
        for (std::int32_t j = j0; j <= j1; ++j) {
            for (std::int32_t i = i0; i <= i1; ++i) {
                const std::uint32_t n = indexOf(i, j);
                if (cellState[n] == kOutside) {
                    continue;
                }
                const Vector3 at = cellCentre(i, j, false);
                const float dx = at.getX() - x;
                const float dz = at.getZ() - z;
                each(n, dx * dx + dz * dz);
            }
        }
    };
    for (std::uint32_t k = 0; k < otherCount; ++k) {
        const Other& o = others[k];
        near(o.x, o.z, std::sqrt(o.roomSquared), [&](std::uint32_t n, float squared) {
            if (squared < o.roomSquared) {
                cellState[n] = kOccupied;
                under[n] = under[n] || squared < o.underSquared;
            }
        });
    }
    for (std::uint32_t k = 0; k < otherCount; ++k) {
        const Other& o = others[k];
        if (o.hasRouteEnd) {
            near(o.endX, o.endZ, std::sqrt(o.roomSquared), [&](std::uint32_t n, float squared) {
                // A cell someone stands on stays occupied; the route end claims free cells alone,
                // which is why this loop follows the one for the rooms.
                if (cellState[n] == kFree && squared < o.roomSquared) {
                    cellState[n] = kRouteEnd;
                }
            });
        }
    }
    if (mover != nullptr) {
        for (std::int32_t j = 0; j < kCells; ++j) {
            for (std::int32_t i = 0; i < kCells; ++i) {
                const std::uint32_t n = indexOf(i, j);
                if (cellState[n] == kFree && !reach.touches(i, j)) {
                    cellState[n] = kBeyondMove;
                }
            }
        }
    }

    const std::uint8_t kind = mover != nullptr && mover->magicWork != nullptr ? mover->magicWork->action.targetKind() : 0;
    if (kind == 0) {
        return;
    }
    if (kind != 18 && !mover->isEnemy()) {
        // Half a cell's diagonal plus a quarter of the radius: 0.354 + 0.125 = 0.479 for a radius
        // of 0.5. Cells this close to the mover that are occupied through overlapping room, and
        // not by another's own circle, become free again, so a crowded party member can still step
        // away.
        const float ownCells = 0.25f * std::sqrt(2.0f) + moverRadius * 0.25f;
        for (std::int32_t j = 0; j < kCells; ++j) {
            for (std::int32_t i = 0; i < kCells; ++i) {
                const std::uint32_t n = indexOf(i, j);
                if (cellState[n] == kOccupied && !under[n] && cellDistanceXZ(cellCentre(i, j, false), moverAt) <= ownCells) {
                    cellState[n] = kFree;
                }
            }
        }
    }
    cellState[0] = kFree;
}

// Needs a fresh buildCells, since the flood numbers free cells. It leaves the counts in cellState
// as well; centreField is the copy that later builds do not disturb.
void BattleMap::buildCentreField() {
    GridCell cell;
    (void)cellOf(Vector3(centre.getX(), centre.getY(), centre.getZ()), true, cell);
    floodFrom(cell.column, cell.row);
    std::memcpy(centreField, cellState, sizeof centreField);
}

// Cells depend on heights, and the flood on cells. The build without a mover leaves gridOwner
// null, so the first fighter to ask gets a build of its own instead of these counts from the
// centre.
void BattleMap::prepare() {
    buildHeights();
    buildCells(nullptr, false, false);
    clearCentreField();
    buildCentreField();
}

// The owner goes with the cells: if it stayed, buildCells would return early for that fighter and
// leave a grid of zeros.
void BattleMap::clearCells() {
    std::fill(std::begin(cellState), std::end(cellState), static_cast<std::int16_t>(0));
    gridOwner = nullptr;
}

void BattleMap::clearCentreField() { std::fill(std::begin(centreField), std::end(centreField), static_cast<std::int16_t>(0)); }

void BattleMap::clearClearance() { std::fill(std::begin(clearance), std::end(clearance), 0.0f); }

void BattleMap::releaseNearbyObjects() {
    FieldMap* field = battle != nullptr ? battle->fieldMap : nullptr;
    if (field == nullptr) {
        return;
    }
    for (ObjectWork* object : field->getMapObjectList()) {
        if (object == nullptr || (object->getFlags() & 0x40000u) == 0) {
            continue;
        }
        const Vector3 at = object->getPosition();
        const float dx = at.getX() - centre.getX();
        const float dy = at.getY() - centre.getY();
        const float dz = at.getZ() - centre.getZ();
        // 100 is 10 squared, measured in three dimensions, so an object far above or below the
        // area is left alone.
        if (dx * dx + dy * dy + dz * dz < 100.0f) {
            object->resetObjFlag(0x1u);
        }
    }
}

// Moves a fighter to the nearest free cell when its own has no ground, is outside the area or has
// no route to the centre. Both route checks read centreField, so buildCentreField must have run
// before.
void BattleMap::pushOutOfBlockedCell(BattleCharWork* character) {
    if (character == nullptr || character->chara == nullptr || (character->chara->getCharFlags() & 0x1u) != 0 ||
        character->isIncapacitated(true) || character->isParked() ||
        (battle != nullptr && battle->isVardanBattle()) || (character->stateFlags & BattleCharWork::kFixedInPlace) != 0) {
        return;
    }
    GridCell home;
    GridCell own;
    (void)cellOf(Vector3(centre.getX(), centre.getY(), centre.getZ()), true, home);
    (void)cellOf(positionOf(character), true, own);
    if (heightAt(own.column, own.row) != kNoGround && stateAt(own.column, own.row) != kOutside &&
        traceRoute(home, own, m_path, true) >= 0.0f) {
        return;
    }
    // The working grid may hold step counts: the free cells of this moment.
    buildCells(nullptr, false, true);
    bool found = false;
    GridCell best;
    std::int32_t bestDistance = 0;
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            if (cellState[indexOf(i, j)] != kFree) {
                continue;
            }
            const std::int32_t d = (i - own.column) * (i - own.column) + (j - own.row) * (j - own.row);
            // The distance is compared first, so a route is traced just for cells that would
            // improve on the best. On a tie the earlier cell in row order stays.
            if ((found && d >= bestDistance) || traceRoute(home, GridCell{i, j}, m_path, true) < 0.0f) {
                continue;
            }
            found = true;
            best = GridCell{i, j};
            bestDistance = d;
        }
    }
    if (!found) {
        return;
    }
    character->chara->setPosition(cellCentre(best.column, best.row, true));
    frameworkLog(2, "%s:当たり内にいるので座標を変更\n", character->statusRow.name.text());
}
