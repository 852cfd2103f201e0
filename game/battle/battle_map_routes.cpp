// Routes over the battle grid: the flood of step counts from the mover's
// cell, the descent back to it, the cells an action can be done from, the
// route the mover walks, the nearest standable place near a point, a free
// spot away from the enemies and the slide along walls.
#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;

// 180 divided by pi: multiplying turns radians into degrees, dividing turns them back.
constexpr float kDegrees = 57.29578f;

struct Step {
    std::int32_t column;
    std::int32_t row;
};
// The flood spreads over four neighbours, while the descent may also go diagonally. A diagonal
// neighbour can be two counts lower, and that is how a traced route cuts across the flood's
// right-angled steps.
constexpr Step kFloodSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr Step kDescentSteps[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

float distance3(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dy = a.getY() - b.getY();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float distanceXZ(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

BattleRoutePoint pointOf(const Vector3& v) { return BattleRoutePoint{v.getX(), v.getY(), v.getZ(), 0.0f}; }

// Only the cells in use.
void copyPath(const CellPath& from, CellPath& to) {
    to.count = from.count;
    std::copy(from.cells, from.cells + from.count, to.cells);
}

bool sameCell(const GridCell& a, const GridCell& b) { return a.column == b.column && a.row == b.row; }

// Target kinds whose user does not move.
bool staysInPlace(std::uint8_t kind) {
    switch (kind) {
        case 11:
        case 13:
        case 15:
        case 17:
        case 19:
        case 20:
        case 29:
        case 31:
        case 32:
        case 50:
        case 51:
        case 52:
        case 53:
            return true;
        default:
            return false;
    }
}


// The lower bound is added, so down is expected to be 0 or negative: a cell at height 2 with up 3
// and down -1 accepts targets from 1 to 5.
bool withinHeights(float targetHeight, float cellHeight, float up, float down) {
    return targetHeight >= cellHeight + down && targetHeight <= cellHeight + up;
}

}  // namespace

// Numbers the free cells connected to the seed by their steps from it, breadth first, writing over
// the states in cellState. It needs a grid fresh from buildCells, because cells that already hold
// a count no longer read as free and would stop it.
void BattleMap::floodFrom(std::int32_t column, std::int32_t row) {
    if (!onGrid(column, row)) {
        return;
    }
    const std::uint32_t seed = indexOf(column, row);
    // A cell gets its number as it is queued and is then no longer free, and the seed is excluded
    // by index, so one slot per cell is enough.
    std::uint16_t queue[kCellCount];
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    queue[tail++] = static_cast<std::uint16_t>(seed);
    while (head < tail) {
        const std::uint32_t taken = queue[head++];
        const std::int32_t ti = static_cast<std::int32_t>(taken % kCells);
        const std::int32_t tj = static_cast<std::int32_t>(taken / kCells);
        // The seed may carry a negative state, such as occupied, from the build; counting starts
        // at 0 regardless.
        const std::int16_t value = taken == seed ? 0 : cellState[taken];
        for (const Step& step : kFloodSteps) {
            const std::int32_t ni = ti + step.column;
            const std::int32_t nj = tj + step.row;
            if (!onGrid(ni, nj)) {
                continue;
            }
            const std::uint32_t n = indexOf(ni, nj);
            if (n == seed || cellState[n] != kFree) {
                continue;
            }
            cellState[n] = static_cast<std::int16_t>(value + 1);
            queue[tail++] = static_cast<std::uint16_t>(n);
        }
    }
    for (std::uint32_t n = 0; n < kCellCount; ++n) {
        // Free is the same value as the seed's count, so a free cell the flood did not reach would
        // look like the goal to traceRoute. Marking it occupied keeps routes from ending there.
        if (cellState[n] == kFree && n != seed && heights[n] != kNoGround) {
            cellState[n] = kOccupied;
        }
    }
    if (heights[seed] != kNoGround) {
        cellState[seed] = 0;
    }
}

// Walks from start down the step counts to the cell numbered 0 and returns the length in cells, or
// -1 with an empty path. The goal is merely compared with the start, so the grid has to be flooded
// from the goal beforehand. The path is stored from start to goal; callers that flood from the
// mover read it backwards.
float BattleMap::traceRoute(const GridCell& goal, const GridCell& start, CellPath& path, bool useCentreField) const {
    const std::int16_t* grid = useCentreField ? centreField : cellState;
    path.count = 0;
    if (!onGrid(start.column, start.row)) {
        return -1.0f;
    }
    path.cells[path.count++] = start;
    if (sameCell(start, goal)) {
        return 0.0f;
    }
    GridCell current = start;
    // A start the flood did not number (the mover's own occupied cell)
    // descends from above every count.
    std::int32_t value = grid[indexOf(start.column, start.row)];
    if (value < 0) {
        value = 0x7FFF;
    }
    float length = 0.0f;
    while (value != 0) {
        bool found = false;
        GridCell next;
        std::int32_t nextValue = 0;
        for (const Step& step : kDescentSteps) {
            const std::int32_t ni = current.column + step.column;
            const std::int32_t nj = current.row + step.row;
            if (!onGrid(ni, nj)) {
                continue;
            }
            const std::int32_t v = grid[indexOf(ni, nj)];
            // The next cell must be strictly lower than the present one, which guarantees an end,
            // and the lowest neighbour wins. On equal counts the earlier entry of kDescentSteps
            // stays.
            if (v < 0 || v >= value || (found && v >= nextValue)) {
                continue;
            }
            found = true;
            next = GridCell{ni, nj};
            nextValue = v;
            if (v == 0) {
                break;
            }
        }
        // No lower neighbour means the start is cut off from the goal. A path that fills its array
        // is treated the same way and is not returned in part.
        if (!found || path.count == CellPath::kCapacity) {
            path.count = 0;
            return -1.0f;
        }
        const bool diagonal = next.column != current.column && next.row != current.row;
        // From count 4 at (2, 2) the descent can go to count 2 at (1, 1) and on to 0 at (0, 0), a
        // length of 2.83 where the flood took 4 steps.
        length += diagonal ? std::sqrt(2.0f) : 1.0f;
        path.cells[path.count++] = next;
        current = next;
        value = nextValue;
    }
    return length;
}

// Answers from the centre field, so it reflects the fighters and obstacles of the moment that
// field was built. The goal is expected to be the centre's cell; m_path is overwritten.
bool BattleMap::isReachable(const GridCell& goal, const GridCell& start) const {
    return traceRoute(goal, start, m_path, true) >= 0.0f;
}

// Collects the cells from which the target is in reach, in height range and in sight. The grid
// should already be flooded, so that cells the mover cannot get to are negative and skipped. The
// output has no bound of its own and must have room for kCellCount cells.
std::uint32_t BattleMap::routeCandidatesNear(const BattleCharWork* target, float reach, float up, float down,
                                             GridCell* out) const {
    if (target == nullptr || out == nullptr) {
        return 0;
    }
    const Vector3 at = target->getPosition();
    const float targetRadius = target->getRadius();
    std::uint32_t count = 0;
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            if (cellState[indexOf(i, j)] < 0) {
                continue;
            }
            const Vector3 cell = cellCentre(i, j, true);
            // Reach is measured on the ground to the target's edge: a cell 3 away from a target of
            // radius 0.5 needs a reach of 2.5. The sight test comes last and runs for cells that
            // passed the others.
            if (!withinHeights(at.getY(), cell.getY(), up, down) || distanceXZ(cell, at) - targetRadius > reach ||
                !BattleRules::inSight(battle, cell, at)) {
                continue;
            }
            out[count++] = GridCell{i, j};
        }
    }
    return count;
}

// Draws a route point into the area so that the mover's whole circle stays inside, since cell
// centres near the border can lie closer to it than the radius.
Vector3 BattleMap::holdRoutePoint(const Vector3& point, float moverRadius) const {
    const Vector3 middle(centre.getX(), centre.getY(), centre.getZ());
    if (shape == kRectangle) {
        const Vector3 local = toLocal(point);
        // A mover wider than the rectangle gets a half size of 0 on that axis and is held on the
        // middle line; a negative one would hand clamp its bounds in the wrong order.
        const float halfWidth = std::max(width * 0.5f - moverRadius, 0.0f);
        const float halfDepth = std::max(depth * 0.5f - moverRadius, 0.0f);
        return toWorld(Vector3(std::clamp(local.getX(), -halfWidth, halfWidth), local.getY(),
                               std::clamp(local.getZ(), -halfDepth, halfDepth)));
    }
    const float limit = radius - moverRadius;
    const Vector3 offset(point.getX() - middle.getX(), point.getY() - middle.getY(), point.getZ() - middle.getZ());
    const float length = distance3(point, middle);
    if (!(limit > 0.0f)) {
        // No room inside the area for the mover: the centre (a scale to a
        // length of 0 or less, or of a zero offset, has no direction).
        return middle;
    }
    if (length < limit) {
        return point;
    }
    // With an area of 8 and a mover of 0.5 the limit is 7.5, so a point 10 away is scaled by 0.75.
    // The length is three-dimensional, and the height is scaled toward the centre's too.
    const float scale = limit / length;
    return Vector3(middle.getX() + offset.getX() * scale, middle.getY() + offset.getY() * scale,
                   middle.getZ() + offset.getZ() * scale);
}

// Finds the route for the mover's current action: collect the cells it can be done from, trace
// each back to the mover, keep the shortest. With changeMove, failure falls back to approaching
// the target. With checkOnly the route is left alone, but workFlags, the grid and the scratch
// paths still change.
bool BattleMap::makeRoute(BattleCharWork* mover, bool changeMove, bool checkOnly, Vector3* out) {
    if (mover == nullptr || mover->magicWork == nullptr) {
        return false;
    }
    const BattleMagic& work = *mover->magicWork;
    if (work.action.id == MagicData::kEmpty) {
        return false;
    }
    const Vector3 goal = work.targetPoint;
    const BattleCharWork* target = work.currentTarget;
    if (!checkOnly) {
        mover->route.clear();
    }
    // Cleared on each attempt and set again below when the route merely approaches the target, so
    // the flag describes the latest call.
    mover->workFlags &= ~0x2u;
    const Vector3 from = mover->getPosition();
    // A single point at the present position serves as the route of someone who acts from where
    // they stand.
    const auto standStill = [&]() {
        if (out != nullptr) {
            *out = from;
        }
        if (!checkOnly) {
            (void)mover->setRoute(nullptr, 0);
            const BattleRoutePoint here = pointOf(from);
            (void)mover->setRoute(&here, 1);
        }
        return true;
    };
    const std::uint8_t kind = work.action.targetKind();
    if (staysInPlace(kind)) {
        return standStill();
    }
    GridCell own;
    (void)cellOf(from, true, own);
    // Build and flood belong together: traceRoute needs counts that start at the mover's cell.
    // While the mover still owns the grid, the existing counts are used again.
    if (mover != gridOwner) {
        buildCells(mover, false, false);
        floodFrom(own.column, own.row);
    }
    const float reach = work.action.reach();
    const float up = work.action.heightReachUp();
    const float down = work.action.heightReachDown();
    GridCell candidates[kCellCount];
    std::uint32_t count = 0;
    if ((kind == 10 || kind == 12) && target != nullptr) {
        if (target == mover) {
            return standStill();
        }
        count = routeCandidatesNear(target, reach, up, down, candidates);
    } else if (kind == 14) {
        // Distance is taken to the edge of the area and not below 0: 5 away from the middle of an
        // area of size 4 leaves 3 to compare with the reach.
        const float halfArea = work.action.areaSize() * 0.5f;
        for (std::int32_t j = 0; j < kCells; ++j) {
            for (std::int32_t i = 0; i < kCells; ++i) {
                if (cellState[indexOf(i, j)] < 0) {
                    continue;
                }
                const Vector3 cell = cellCentre(i, j, true);
                const float distance = std::max(distance3(cell, goal) - halfArea, 0.0f);
                if (withinHeights(goal.getY(), cell.getY(), up, down) && distance <= reach && BattleRules::inSight(battle, cell, goal)) {
                    candidates[count++] = GridCell{i, j};
                }
            }
        }
    } else if (kind == 16) {
        (void)cellOf(goal, true, candidates[count++]);
    } else if (kind == 18) {
        GridCell cell;
        (void)cellOf(goal, true, cell);
        // Kind 18 judges the chosen place itself and lays no route. A cell beyond the move still
        // passes when the reach circle around the mover touches it; a reach of 0 rules that out.
        const std::int16_t state = stateAt(cell.column, cell.row);
        if (state < 0 && state != kBeyondMove) {
            return false;
        }
        if (state == kBeyondMove &&
            !(reach != 0.0f && cellTouchesCircle(cell.column, cell.row, from.getX(), from.getZ(), reach))) {
            return false;
        }
        if (out != nullptr) {
            *out = goal;
        }
        return true;
    }

    float best = -1.0f;
    // With no point asked for, the caller wants a yes or no, so the first route found settles it
    // and the search for the shortest is skipped.
    const bool firstWins = checkOnly && out == nullptr;
    for (std::uint32_t n = 0; n < count; ++n) {
        const float length = traceRoute(own, candidates[n], m_path, false);
        // Negative means no route. An equal length does not replace the best, so the earliest
        // candidate wins a tie.
        if (length < 0.0f || (best >= 0.0f && length >= best)) {
            continue;
        }
        best = length;
        // The next trace overwrites m_path, so the best one so far is kept apart in m_bestPath.
        copyPath(m_path, m_bestPath);
        if (firstWins) {
            return true;
        }
    }
    // No cell allows the action. Here the reachable cell nearest the target in a straight line is
    // chosen, not the one with the shortest route; best serves as the sign that something was
    // found.
    if (best < 0.0f && changeMove) {
        const Vector3 toward = target != nullptr ? target->getPosition() : goal;
        float nearest = 0.0f;
        for (std::int32_t j = 0; j < kCells; ++j) {
            for (std::int32_t i = 0; i < kCells; ++i) {
                // The mover's own cell leads nowhere.
                if (cellState[indexOf(i, j)] < 0 || (i == own.column && j == own.row)) {
                    continue;
                }
                const float d = distance3(cellCentre(i, j, true), toward);
                // Cells no nearer than the best are passed over before the more costly trace.
                if (best >= 0.0f && d >= nearest) {
                    continue;
                }
                const float length = traceRoute(own, GridCell{i, j}, m_path, false);
                if (length < 0.0f) {
                    continue;
                }
                best = length;
                nearest = d;
                copyPath(m_path, m_bestPath);
                mover->workFlags |= 0x2u;
                if (firstWins) {
                    return true;
                }
            }
        }
    }
    if (best < 0.0f) {
        if (!checkOnly) {
            frameworkLog(2,
                         "!!!!!!!!!! ルートが作成できません !!!!!!!!!!chr:%s changeMove:%d checkOnly:%d "
                         "magic:%d(”%s”)\n",
                         mover->statusRow.name.text(), changeMove ? 1 : 0, checkOnly ? 1 : 0,
                         static_cast<int>(work.action.id), work.action.name.text());
        }
        return false;
    }

    // The mover's position, then the path's cells from the one after the
    // mover's own up to the candidate.
    BattleRoutePoint* points = m_routePoints;
    std::uint32_t pointCount = 0;
    points[pointCount++] = pointOf(from);
    const float moverRadius = mover->getRadius();
    // The path runs from the candidate to the mover, so it is read from its end. The mover's own
    // cell is skipped because its exact position is already the first point; otherwise it would
    // first walk to the middle of the cell it stands in.
    for (std::uint32_t n = m_bestPath.count; n-- > 0;) {
        const GridCell& cell = m_bestPath.cells[n];
        if (sameCell(cell, own)) {
            continue;
        }
        points[pointCount++] = pointOf(holdRoutePoint(cellCentre(cell.column, cell.row, true), moverRadius));
    }
    // A check with an output point reports where the route would end. If the mover's own cell was
    // the best, the last point is its present position.
    if (checkOnly && out != nullptr) {
        const BattleRoutePoint& last = points[pointCount - 1];
        *out = Vector3(last.x, last.y, last.z);
        return true;
    }
    return mover->setRoute(points, pointCount);
}

// Gives the point itself when its cell is open, otherwise the middle of an open cell found by
// searching outward. Whether the character can walk there is not tested. Returns false, with out
// unchanged, when no open cell is found.
bool BattleMap::findStandableNear(BattleCharWork* character, const Vector3& point, Vector3& out, const Vector3* hint,
                                  bool forgetOwner) {
    if (character == nullptr) {
        return false;
    }
    if ((character->stateFlags & BattleCharWork::kFixedInPlace) != 0) {
        out = point;
        return true;
    }
    // Forgetting the owner forces the build below, for a caller that needs the others' current
    // positions and not the grid kept from earlier.
    if (forgetOwner) {
        gridOwner = nullptr;
    }
    if (character != gridOwner) {
        buildCells(character, false, false);
    }
    // Beyond the move still counts as standable, since the question is whether there is room and
    // not whether this turn's move gets there.
    const auto open = [this](std::uint32_t n) { return cellState[n] >= 0 || cellState[n] == kBeyondMove; };
    GridCell start;
    (void)cellOf(point, true, start);
    if (open(indexOf(start.column, start.row))) {
        out = point;
        return true;
    }
    const Step* order = kFloodSteps;
    static constexpr Step kHintOrders[4][4] = {
        {{0, 1}, {-1, 0}, {1, 0}, {0, -1}},
        {{1, 0}, {0, 1}, {0, -1}, {-1, 0}},
        {{0, -1}, {1, 0}, {-1, 0}, {0, 1}},
        {{-1, 0}, {0, -1}, {0, 1}, {1, 0}},
    };
    if (hint != nullptr) {
        float angle = std::atan2(hint->getX(), hint->getZ()) * kDegrees;
        // atan2 gives -180 to 180 degrees; adding 360 turns -90 into 270, so the quarters can be
        // compared from the top down. The first quarter straddles 0 and needs both of its tests.
        if (angle < 0.0f) {
            angle += 360.0f;
        }
        if (angle <= 45.0f || angle >= 315.0f) {
            order = kHintOrders[0];
        } else if (angle >= 225.0f) {
            order = kHintOrders[1];
        } else if (angle >= 135.0f) {
            order = kHintOrders[2];
        } else {
            order = kHintOrders[3];
        }
    }
    std::uint16_t queue[kCellCount];
    bool queued[kCellCount] = {};
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    queue[tail++] = static_cast<std::uint16_t>(indexOf(start.column, start.row));
    queued[queue[0]] = true;
    // The search also spreads through closed cells, so a point deep inside a wall still finds its
    // way out. Cells are visited by rising step count, and the order array decides between
    // neighbours of the same cell.
    while (head < tail) {
        const std::uint32_t taken = queue[head++];
        const std::int32_t ti = static_cast<std::int32_t>(taken % kCells);
        const std::int32_t tj = static_cast<std::int32_t>(taken / kCells);
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::int32_t ni = ti + order[k].column;
            const std::int32_t nj = tj + order[k].row;
            if (!onGrid(ni, nj)) {
                continue;
            }
            const std::uint32_t n = indexOf(ni, nj);
            if (open(n)) {
                out = cellCentre(ni, nj, true);
                return true;
            }
            if (!queued[n]) {
                queued[n] = true;
                queue[tail++] = static_cast<std::uint16_t>(n);
            }
        }
    }
    return false;
}

// Looks for a place away from the enemies on rings around the centre. The build without a mover
// discards the step counts and the owner, so the next fighter's grid is made anew.
bool BattleMap::findFreeSpot(Vector3& out) {
    buildCells(nullptr, false, false);
    clearClearance();
    struct Enemy {
        GridCell cell;
        float radius;
    };
    Enemy enemies[BattleCharList::kCapacity];
    std::uint32_t enemyCount = 0;
    if (battle != nullptr) {
        for (const BattleCharWork* c : battle->chars) {
            if (!c->isEnemy() || c->chara == nullptr || (c->chara->getCharFlags() & 0x1u) != 0 || c->isParked()) {
                continue;
            }
            Enemy& e = enemies[enemyCount++];
            (void)cellOf(c->getPosition(), true, e.cell);
            e.radius = c->getRadius();
        }
    }
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            const std::uint32_t n = indexOf(i, j);
            if (cellState[n] != kFree) {
                continue;
            }
            for (std::uint32_t k = 0; k < enemyCount; ++k) {
                const float di = static_cast<float>(i - enemies[k].cell.column);
                const float dj = static_cast<float>(j - enemies[k].cell.row);
                // The squared distances in cells, less the squared radius, add up over the enemies
                // and are held at 0 after each. One enemy 10 cells away with radius 1 contributes
                // 99.
                clearance[n] = std::max(clearance[n] + di * di + dj * dj - enemies[k].radius * enemies[k].radius, 0.0f);
            }
        }
    }
    // The bar is the square of 6 per enemy: 36 for one, 144 for two. Two enemies at 99 each give
    // 198 and pass.
    const float needed = 6.0f * static_cast<float>(enemyCount) * 6.0f * static_cast<float>(enemyCount);
    // Degrees relative to the area's facing, tried in this order on each ring. The first spot that
    // passes is taken, so straight ahead and the nearer rings are preferred.
    static constexpr float kTurns[8] = {0.0f, 45.0f, -45.0f, 180.0f, 135.0f, 225.0f, 90.0f, 270.0f};
    for (float distance = 4.0f; distance <= 7.0f; distance += 1.0f) {
        for (float turn : kTurns) {
            const float angle = turn / kDegrees + facing;
            const Vector3 at(centre.getX() + std::sin(angle) * distance, centre.getY(),
                             centre.getZ() + std::cos(angle) * distance);
            GridCell cell;
            if (!cellOf(at, false, cell)) {
                continue;
            }
            const float score = clearance[indexOf(cell.column, cell.row)];
            // Cells that are not free kept a clearance of 0 and are refused by the first test.
            if (score > 0.0f && score > needed) {
                out = at;
                return true;
            }
        }
    }
    return false;
}

// Holds a wanted position to what a sphere of radius 0.5 can reach from the current one: as
// wanted, slid along the wall, or back at the current position with false. The wanted point is put
// on the ground on the way.
bool BattleMap::slideAgainstWalls(Vector3& wanted, const Vector3& current) const {
    const FieldMap* field = battle != nullptr ? battle->fieldMap : nullptr;
    (void)groundProbe(wanted);
    if (field == nullptr) {
        return true;
    }
    // Both ends are lifted by 2, which keeps the sphere clear of the floor and tests for walls at
    // body height.
    const float from[3] = {current.getX(), current.getY() + 2.0f, current.getZ()};
    const float to[3] = {wanted.getX(), wanted.getY() + 2.0f, wanted.getZ()};
    FieldMap::SweepResult hit{};
    if (!field->sweepSphere(&hit, 0.5f, from, to, kBlockingMask, 0)) {
        return true;
    }
    float nx = hit.normal[0];
    float nz = hit.normal[2];
    const float length = std::sqrt(nx * nx + nz * nz);
    // A hit on a level surface has no horizontal normal; nx and nz then stay 0, which avoids
    // dividing by 0.
    if (length > 0.0f) {
        nx /= length;
        nz /= length;
    }
    const float mx = wanted.getX() - current.getX();
    const float mz = wanted.getZ() - current.getZ();
    // The part of the move that goes into the wall is taken out: a move of (3, 4) against a normal
    // of (0, -1) has -4 along it and leaves (3, 0). The extra 0.01 along the normal lifts the
    // result off the surface.
    const float along = mx * nx + mz * nz;
    Vector3 slid(hit.point[0] + (mx - along * nx) + 0.01f * nx, wanted.getY(),
                 hit.point[2] + (mz - along * nz) + 0.01f * nz);
    (void)groundProbe(slid);
    const float again[3] = {slid.getX(), slid.getY() + 2.0f, slid.getZ()};
    // The slid position is swept from the same start, so a second wall, as in a corner, stops the
    // move altogether.
    if (!field->sweepSphere(&hit, 0.5f, from, again, kBlockingMask, 0)) {
        wanted = slid;
        return true;
    }
    wanted = current;
    return false;
}

// Shifts the point by the stick, relative to the camera, and keeps it in the area. Returns false
// with the point unchanged when the stick is at rest, and also without a battle or the app.
bool BattleMap::freeMoveTarget(BattleCharWork* character, Vector3& point, float dt) const {
    const KX3App* app = getApp();
    if (character == nullptr || battle == nullptr || app == nullptr) {
        return false;
    }
    const KX3CameraMngr* camera = app->getCameraMngr();
    const Vector3 view = camera != nullptr ? camera->getViewDirection() : Vector3(0.0f, 0.0f, 1.0f);
    // atan2 turns a view along x (a near-zero z) into plus or minus 90 degrees.
    const float cameraAngle = std::atan2(view.getX(), view.getZ());
    Vector3 stick;
    (void)battle->getStickInput(stick, 0, 0, 0);
    const float length = std::sqrt(stick.getX() * stick.getX() + stick.getY() * stick.getY());
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > 0.0f)) {
        return false;
    }
    const float d = std::atan2(stick.getY(), stick.getX()) - cameraAngle;
    // The speed is 7.5 units a second at a stick length of 1: a frame of 0.02 seconds moves the
    // point by 0.15.
    float x = point.getX() + std::sin(d) * length * 7.5f * dt;
    float z = point.getZ() + std::cos(d) * length * 7.5f * dt;
    const float r = character->getRadius();
    if (shape == kRectangle) {
        const Vector3 local = toLocal(Vector3(x, point.getY(), z));
        // The margin of 0.01 keeps the circle just off the border, and the floor of 0 keeps the
        // clamp bounds in order for a character wider than the area.
        const float halfWidth = std::max(width * 0.5f - r - 0.01f, 0.0f);
        const float halfDepth = std::max(depth * 0.5f - r - 0.01f, 0.0f);
        const Vector3 held = toWorld(Vector3(std::clamp(local.getX(), -halfWidth, halfWidth), local.getY(),
                                             std::clamp(local.getZ(), -halfDepth, halfDepth)));
        x = held.getX();
        z = held.getZ();
    } else {
        const float limit = std::max(radius - r, 0.0f);
        const float dx = x - centre.getX();
        const float dz = z - centre.getZ();
        const float offset = std::sqrt(dx * dx + dz * dz);
        if (offset >= limit) {
            // A limit of 0 with the point exactly on the centre reaches this line with an offset
            // of 0, so the division is guarded.
            const float scale = offset > 0.0f ? limit / offset : 0.0f;
            x = centre.getX() + dx * scale;
            z = centre.getZ() + dz * scale;
        }
    }
    point = Vector3(x, point.getY(), z);
    return true;
}

// Moves the action's target point by the stick and lays a route to it. The character itself is not
// moved here. The point is limited in turn by the area, the move distance and the walls, and is
// stored once it has passed all three.
bool BattleMap::freeMove(BattleCharWork* character, float dt) {
    if (character == nullptr || character->magicWork == nullptr) {
        return false;
    }
    BattleMagic& work = *character->magicWork;
    Vector3 point = work.targetPoint;
    if (!freeMoveTarget(character, point, dt)) {
        return false;
    }
    const Vector3 from = character->getPosition();
    KX3App::CharacterStatus status;
    character->getBattleStatus(status);
    const float mov = static_cast<float>(status.mov);
    const float dx = point.getX() - from.getX();
    const float dz = point.getZ() - from.getZ();
    const float away = std::sqrt(dx * dx + dz * dz);
    // Beyond the move the point is drawn back on the line from the character: 8 away with a mov of
    // 6 becomes 6 away in the same direction.
    if (away > mov && away > 0.0f) {
        point = Vector3(from.getX() + dx * mov / away, point.getY(), from.getZ() + dz * mov / away);
    }
    // A blocked move ends here, before the target point and the old route are touched, so both
    // stay as they were.
    if (!slideAgainstWalls(point, from)) {
        return false;
    }
    work.setTargetPoint(point);
    // Cleared before tracing: if no route is found, the empty route makes the return value false.
    character->route.clear();
    GridCell own;
    (void)cellOf(from, true, own);
    if (character != gridOwner) {
        buildCells(character, false, false);
        floodFrom(own.column, own.row);
    }
    GridCell goal;
    (void)cellOf(point, true, goal);
    if (traceRoute(own, goal, m_path, false) >= 0.0f) {
        const float r = character->getRadius();
        std::uint32_t count = 0;
        // The path runs from the goal to the character and is read backwards. Unlike in makeRoute,
        // the middle of the character's own cell stays in as the first point. Each point is probed
        // again, because holdRoutePoint may have shifted it to where the ground has another
        // height.
        for (std::uint32_t n = m_path.count; n-- > 0;) {
            const GridCell& cell = m_path.cells[n];
            Vector3 at = holdRoutePoint(cellCentre(cell.column, cell.row, true), r);
            (void)groundProbe(at);
            m_routePoints[count++] = pointOf(at);
        }
        (void)character->setRoute(m_routePoints, count);
    }
    if (battle != nullptr && battle->view != nullptr) {
        battle->view->setMode(9);
    }
    return !character->route.empty();
}
