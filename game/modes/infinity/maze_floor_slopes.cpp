// The floor's height changes: corridor cells made slopes, in groups on the
// loops (the slopes of one sense on a loop adding up to those of the
// other), on the route off the loops, along long dead-end corridors and
// as single ramps beside far dead ends, each stage stopping once the
// floor's gimmick ratio reaches its limit.
#include <bit>
#include <initializer_list>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

using CellList = Zizuz::PArray<MazeCell*>;

// Working marks in extraFlags. kOffLoop changes its meaning on the way: stage 1 sets it on each
// stored cell, stage 2 clears it on the loops and stage 4 on ineligible cells, so from stage 5 on
// it means an eligible cell off the loops. kNoSlope is only read here and keeps a cell flat.
constexpr std::uint32_t kGroupCell = 0x10000000;
constexpr std::uint32_t kOffLoop = 0x20000000;
constexpr std::uint32_t kRouteAnchor = 0x40000000;
constexpr std::uint32_t kNoSlope = 0x80000000;
// Loops of up to this many cells stay flat: stage 2 makes their cells ineligible and stage 3 forms
// no group on them.
constexpr std::uint32_t kSmallestSloped = 4;
// The limits are compared with the ratio of the whole floor, which includes the slopes of earlier
// stages. Stage 10 therefore adds nothing when stage 9 has already brought the ratio to 0.10.
constexpr float kGroupLimit = 0.08f;
constexpr float kDeadEndLimit = 0.12f;
constexpr float kRampLimit = 0.10f;
constexpr std::int32_t kStraightShape = 1;
constexpr std::int32_t kEntranceShape = 17;
// Outside the positions of a loop, so a dropped point matches no step when the slopes are applied.
constexpr std::uint32_t kNotOnLoop = 0xFFFF;
constexpr std::uint32_t kOpenSides[] = {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right};

bool slopeGimmick(const MazeCell& cell) { return (cell.chipFlagsOf() & MazeChipFlag::Ramps) != 0; }
bool isCorridor(const MazeCell& cell) { return (cell.chipFlagsOf() & MazeChipFlag::Corridor) != 0; }
bool isStraight(const MazeCell& cell) { return cell.chip != nullptr && cell.chip->group == kStraightShape; }

std::uint32_t positionOf(const CellList& loop, const MazeCell* cell) {
    for (std::uint32_t n = 0; n < loop.count(); ++n) {
        if (loop[n] == cell) {
            return n;
        }
    }
    return kNotOnLoop;
}

// For 50, remainders 0 to 49 succeed. Many callers put this behind && or in an else branch, so a
// number is drawn only when the other tests leave the choice open; reordering such tests shifts
// the later draws.
bool percentDraw(RandMgr* stream, std::uint32_t percent) { return stream->next() % 100 < percent; }

// A point of a loop group's slopes: its position on the loop (kNotOnLoop when
// dropped) and whether it takes two levels.
struct SlopePoint {
    std::uint32_t at = kNotOnLoop;
    bool twoLevels = false;
    bool present() const { return at != kNotOnLoop; }
    void drop() { at = kNotOnLoop; }
};

}  // namespace

// The stages build on each other and on data that must be ready beforehand: the loops with each
// cell's loopBits, the route, the dead ends' paths and both distances.
void MazeFloor::placeSlopes(RandMgr* stream) {
    if (owner == nullptr || cells.count() == 0) {
        return;
    }
    CellList around;
    // Stage 1: eligibility.
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell& cell = *cellAt(row, column);
            const std::uint32_t openings = cell.openCount();
            // A slope needs a way in and a way out, so dead ends are left out, and so are
            // crossings with four openings.
            cell.slopeEligible = isCorridor(cell) && (openings == 2 || openings == 3) ? 1 : 0;
            if ((cell.extraFlags & kNoSlope) != 0) {
                cell.slopeEligible = 0;
            } else if (cell.slopeEligible != 0 && openings == 3) {
                // A junction shared by two loops would put its slope on both, for example with
                // loopBits 0b101, so it stays flat.
                if (std::popcount(cell.loopBits) >= 2) {
                    cell.slopeEligible = 0;
                } else {
                    (void)connectedNeighbours(row, column, around, false, nullptr);
                    for (const MazeCell* next : around) {
                        // Nor may a branch lead onto a loop the junction is not part of: with
                        // 0b001 here and 0b011 beside it, 0b010 is left over and the cell is ruled
                        // out. A neighbour with 0b001 or 0 is accepted.
                        if ((next->loopBits & ~cell.loopBits) != 0) {
                            cell.slopeEligible = 0;
                        }
                    }
                }
            }
            cell.extraFlags |= kOffLoop;
        }
    }
    // Stage 2: loops.
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        const CellList& loop = loops[n];
        for (MazeCell* cell : loop) {
            if (loop.count() >= 1 && loop.count() <= kSmallestSloped) {
                // This also affects longer loops: a cell shared with a small loop is ineligible on
                // both.
                cell->slopeEligible = 0;
            }
            cell->extraFlags &= ~kOffLoop;
        }
    }
    // Stage 3: groups of eligible cells with the same loops.
    MazeCellLists groups;
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        const CellList& loop = loops[n];
        if (loop.count() <= kSmallestSloped) {
            continue;
        }
        MazeCellLists runs;
        for (MazeCell* cell : loop) {
            // A run ends where loopBits change. The last run can be read at index 0 because each
            // new run gets its first cell right after it is added.
            if (runs.count() == 0 || runs[runs.count() - 1][0]->loopBits != cell->loopBits) {
                if (runs.add() == nullptr) {
                    break;
                }
            }
            (void)runs[runs.count() - 1].pushBack(cell);
        }
        std::uint32_t runCount = runs.count();
        // The list's start is just one point of a closed loop, so a run may be cut in two there.
        // Bits 1 1 3 3 1 give three runs; the last is added to the first and the count drops to
        // two, which hides the leftover list from the loop below.
        if (runCount >= 2 && runs[0][0]->loopBits == runs[runCount - 1][0]->loopBits) {
            for (MazeCell* cell : runs[runCount - 1]) {
                (void)runs[0].pushBack(cell);
            }
            --runCount;
        }
        for (std::uint32_t r = 0; r < runCount; ++r) {
            CellList eligible;
            for (MazeCell* cell : runs[r]) {
                if (cell->slopeEligible != 0) {
                    (void)eligible.pushBack(cell);
                }
            }
            // One rise and one fall are the least that brings a loop back to its level, and they
            // need two cells.
            if (eligible.count() < 2) {
                continue;
            }
            bool taken = false;
            for (std::uint32_t g = 0; g < groups.count() && !taken; ++g) {
                for (MazeCell* cell : eligible) {
                    // A stretch common to two loops turns up once for each of them. The first one
                    // wins, and a single shared cell is enough to reject the later run.
                    taken = taken || groups[g].contains(cell);
                }
            }
            if (!taken) {
                if (CellList* group = groups.add()) {
                    (void)group->assign(eligible);
                }
            }
        }
    }
    // Stage 4.
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell& cell = *cellAt(row, column);
            if (cell.slopeEligible == 0) {
                // A cell that cannot take a slope must not be picked as an off-loop cell by stages
                // 6 and 9.
                cell.extraFlags &= ~kOffLoop;
            }
        }
    }
    // Stage 5: selection; a group of two joined cells is dropped.
    Zizuz::PArray<CellList*> selected;
    for (std::uint32_t g = 0; g < groups.count(); ++g) {
        CellList& group = groups[g];
        // In such a group the rise and the fall would have to sit side by side.
        if (group.count() == 2 && areJoined(*group[0], *group[1])) {
            continue;
        }
        (void)selected.pushBack(&group);
        for (MazeCell* cell : group) {
            // The group has already been added to the list, so the numbers start at 1. The list
            // holds pointers into groups, which must not grow from here on.
            cell->slopeGroup = selected.count();
            cell->extraFlags |= kGroupCell;
        }
    }
    // Stage 6: anchors along the route.
    Zizuz::PArray<MazeSlopeTriple> anchors;
    Zizuz::PArray<MazeSlopeTriple> offLoop;
    std::uint32_t last = 0;
    // The entrance and the exit are left out, so the cells before and after are there for each
    // triple.
    for (std::uint32_t j = 1; j + 1 < route.count(); ++j) {
        MazeCell* cell = route[j];
        if ((cell->extraFlags & (kGroupCell | kOffLoop)) == 0) {
            continue;
        }
        bool forced = false;
        if (j == 1) {
            (void)connectedNeighbours(cell->row, cell->column, around, false, entranceCell);
            bool marked = false;
            for (const MazeCell* next : around) {
                marked = marked || (next->extraFlags & (kGroupCell | kOffLoop)) != 0;
            }
            // The cell right after the entrance normally fails the spacing test, since 1 - 0 is
            // below 2. It gets an even chance when no marked cell follows it that could take the
            // slope instead.
            forced = !marked && percentDraw(stream, 50);
        }
        // At least one flat cell stays between two picks: of marked cells at 2, 3 and 4, the picks
        // are 2 and 4.
        if (!forced && j - last < 2) {
            continue;
        }
        // Slopes on a loop have to be balanced, so a group cell is just noted here as the starting
        // point for placeGroupSlopes. Cells off the loops need no counterpart and get their slope
        // in stage 7.
        if ((cell->extraFlags & kGroupCell) != 0) {
            cell->extraFlags |= kRouteAnchor;
            (void)anchors.pushBack({cell, route[j - 1], route[j + 1], false});
        } else {
            (void)offLoop.pushBack({cell, route[j - 1], route[j + 1], true});
        }
        last = j;
    }
    // Stage 7: not limited by the ratio.
    for (const MazeSlopeTriple& triple : offLoop) {
        replaceJointChip(MazeChipFlag::RampRise1, *triple.cell, *triple.previous, *triple.next, triple.flag);
    }
    // Stage 8: the groups on their loops.
    for (CellList* groupList : selected) {
        // Tested before a group and not within it, because a group's slopes belong together; the
        // last group may carry the ratio past the limit.
        if (gimmickRatio() >= kGroupLimit) {
            break;
        }
        placeGroupSlopes(stream, *groupList, anchors);
    }
    // Stage 9: long dead-end corridors.
    // The triples of every dead end, and where each dead end's list starts.
    Zizuz::PArray<MazeSlopeTriple> triples;
    // The triples lie in one flat list, and these starts let the ratio be tested once per dead
    // end. A dead end without triples gets no start, so no stretch is empty.
    Zizuz::PArray<std::uint32_t> listStarts;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell& end = *cellAt(row, column);
            const CellList& path = end.path;
            // More than two cells also means that jIndex is at least 2, which the reads below and
            // the unsigned countdown rely on.
            if (end.isEmpty() || end.openCount() != 1 || path.count() <= 2) {
                continue;
            }
            // Decides the direction of each triple: from an entrance the walk goes out to the
            // junction, from another dead end it goes from the junction inwards. Previous and next
            // swap accordingly.
            const bool fromEntrance = (end.chipFlagsOf() & MazeChipFlag::Entrance) != 0;
            const std::uint32_t jIndex = path.count() - 1;
            MazeCell& junction = *path[jIndex];
            MazeCell& beforeJunction = *path[jIndex - 1];
            // Index of the slope chosen last, counted down from the junction. With six marked
            // cells and a flat junction it starts at 6, and cells 4 and 2 are chosen; with a
            // sloped junction it starts at 5, and cells 3 and 1 are chosen.
            std::uint32_t spacing = path.count();
            const std::uint32_t startAt = triples.count();
            if (junction.openCount() == 3 && slopeGimmick(junction)) {
                spacing = jIndex;
            } else if (junction.openCount() == 3) {
                (void)connectedNeighbours(junction.row, junction.column, around, false, &beforeJunction);
                bool plain = true;
                for (const MazeCell* next : around) {
                    plain = plain && !slopeGimmick(*next);
                }
                // The count is tested before around[0] is read. A number is drawn only if the dead
                // end itself is no gimmick.
                if (plain && around.count() != 0 && (slopeGimmick(end) || percentDraw(stream, 50))) {
                    (void)triples.pushBack(fromEntrance ? MazeSlopeTriple{&junction, &beforeJunction, around[0], true}
                                                        : MazeSlopeTriple{&junction, around[0], &beforeJunction, false});
                    spacing = jIndex;
                }
            }
            // Index 0 is left out because the triple needs path[at - 1].
            for (std::uint32_t at = jIndex - 1; at >= 1; --at) {
                MazeCell* cell = path[at];
                if ((cell->extraFlags & kOffLoop) != 0 && spacing >= at + 2) {
                    (void)triples.pushBack(fromEntrance ? MazeSlopeTriple{cell, path[at - 1], path[at + 1], true}
                                                        : MazeSlopeTriple{cell, path[at + 1], path[at - 1], false});
                    spacing = at;
                }
            }
            if (triples.count() != startAt) {
                (void)listStarts.pushBack(startAt);
            }
        }
    }
    for (std::uint32_t n = 0; n < listStarts.count(); ++n) {
        if (gimmickRatio() >= kDeadEndLimit) {
            break;
        }
        const std::uint32_t from = listStarts[n];
        // A list ends where the next one starts, and the last one ends with the triples.
        const std::uint32_t to = n + 1 < listStarts.count() ? listStarts[n + 1] : triples.count();
        for (std::uint32_t k = from; k < to; ++k) {
            replaceJointChip(MazeChipFlag::RampRise1, *triples[k].cell, *triples[k].previous, *triples[k].next,
                     triples[k].flag);
        }
    }
    // Stage 10: single ramps beside the farthest dead ends; a dead end is
    // offered once, so a ramp without a fitting chip cannot hold the loop.
    CellList tried;
    CellList others;
    // The whole area is searched again in each round, because the ramp just placed can rule out
    // its neighbours. Each round adds one dead end to tried, so the loop ends even if the ratio
    // stays the same.
    while (gimmickRatio() < kRampLimit) {
        MazeCell* best = nullptr;
        MazeCell* bestRamp = nullptr;
        MazeCell* bestPrevious = nullptr;
        std::uint32_t farthest = 0;
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                MazeCell* end = cellAt(row, column);
                if (end->isEmpty() || end->chip == nullptr || end->openCount() != 1 || end->chip->group == kEntranceShape ||
                    tried.contains(end)) {
                    continue;
                }
                if (!connectedNeighbours(row, column, around, false, nullptr)) {
                    continue;
                }
                // A dead end has one opening, so its first joined neighbour is the cell that would
                // become the ramp.
                MazeCell* ramp = around[0];
                const std::uint32_t openings = ramp->openCount();
                if (!isCorridor(*ramp) || (openings != 2 && openings != 3) || slopeGimmick(*ramp)) {
                    continue;
                }
                bool fits = true;
                std::uint32_t reached = 0;
                for (const std::uint32_t side : kOpenSides) {
                    if ((static_cast<std::uint32_t>(ramp->chip->open) & side) == 0) {
                        continue;
                    }
                    MazeCell* next = neighbour(*ramp, side);
                    if (next == end) {
                        continue;
                    }
                    // Each other opening of the ramp must lead to a cell without a slope, so that
                    // two slopes do not touch. At least one such cell is needed as the lower end.
                    fits = fits && next != nullptr && !slopeGimmick(*next);
                    reached += next != nullptr ? 1 : 0;
                }
                if (!fits || reached == 0) {
                    continue;
                }
                const std::uint32_t distance = end->distanceA + end->distanceB;
                // Strictly greater, so between equal distances the dead end met first, by column
                // and then by row, is kept.
                if (best == nullptr || distance > farthest) {
                    (void)connectedNeighbours(ramp->row, ramp->column, others, false, end);
                    best = end;
                    bestRamp = ramp;
                    bestPrevious = others[0];
                    farthest = distance;
                }
            }
        }
        if (best == nullptr) {
            break;
        }
        (void)tried.pushBack(best);
        replaceJointChip(MazeChipFlag::RampRise1, *bestRamp, *bestPrevious, *best, false);
    }
}

// Plans the slopes of one group as up to two rises and two falls on one loop, and applies them at
// the very end. The branches leave as many levels up as down, so a change to one point needs its
// counterpart changed too.
void MazeFloor::placeGroupSlopes(RandMgr* stream, const Zizuz::PArray<MazeCell*>& group,
                                 const Zizuz::PArray<MazeSlopeTriple>& anchors) {
    std::uint32_t common = ~0u;
    for (const MazeCell* cell : group) {
        common &= cell->loopBits;
    }
    // With an empty group common keeps all its bits, which is why the count is tested as well.
    if (common == 0 || group.count() == 0) {
        return;
    }
    const CellList* loop = nullptr;
    for (std::uint32_t k = 0; k < 32 && k < loops.count(); ++k) {
        // Of the loops that contain the whole group the shortest is used, and of equally short
        // ones the first. The bound of 32 matches the width of the mask and keeps the shift valid.
        if ((common & (1u << k)) != 0 && (loop == nullptr || loops[k].count() < loop->count())) {
            loop = &loops[k];
        }
    }
    if (loop == nullptr) {
        return;
    }
    const CellList& R = *loop;
    const std::uint32_t K = R.count();
    // A second rise is considered only if both the group and the loop offer enough cells to keep
    // four slopes apart.
    const bool wide = group.count() >= 5 && K >= 9;

    // L and M are the rises, g and f the falls. A sense of 1 walks the loop by rising index, -1 by
    // falling index, and 0 means not yet decided.
    SlopePoint L;
    SlopePoint M;
    SlopePoint g;
    SlopePoint f;
    std::int32_t sense = 0;
    // Searched from the back, so the group's last anchor on the route becomes the first rise.
    for (std::uint32_t n = anchors.count(); n-- > 0;) {
        const MazeSlopeTriple& triple = anchors[n];
        const std::uint32_t at = positionOf(R, triple.cell);
        if (!group.contains(triple.cell) || at == kNotOnLoop) {
            continue;
        }
        L.at = at;
        const std::uint32_t before = positionOf(R, triple.previous);
        const std::uint32_t after = positionOf(R, triple.next);
        // The loop is walked the way the route crosses it. With the anchor at 4, the previous cell
        // at 3 gives 1, while the previous cell at 5 and the next at 3 give -1.
        sense = (before != kNotOnLoop && (before < at || before == K - 1)) || (after != kNotOnLoop && after > at) ||
                        at == K - 1
                    ? 1
                    : -1;
        break;
    }
    if (!L.present()) {
        CellList onLoop;
        for (MazeCell* cell : group) {
            if (positionOf(R, cell) != kNotOnLoop) {
                (void)onLoop.pushBack(cell);
            }
        }
        if (onLoop.count() == 0) {
            return;
        }
        // Without an anchor the first rise is drawn from the group's cells, and the sense is left
        // for later.
        L.at = positionOf(R, onLoop[stream->next() % onLoop.count()]);
    }
    if (wide) {
        std::uint32_t nearest = kNotOnLoop;
        for (MazeCell* cell : group) {
            const std::uint32_t at = positionOf(R, cell);
            const std::uint32_t apart = at != kNotOnLoop ? cyclicDistance(at, L.at, K) : 0;
            // The second rise is the group cell closest to the first that is not directly beside
            // it. If there is none, M stays absent and the plan goes on with a single rise.
            if (at != kNotOnLoop && apart >= 2 && (nearest == kNotOnLoop || apart < cyclicDistance(nearest, L.at, K))) {
                nearest = at;
            }
        }
        M.at = nearest;
    }
    const auto joinedAt = [&R](const SlopePoint& a, const SlopePoint& b) {
        return a.present() && b.present() && MazeFloor::areJoined(*R[a.at], *R[b.at]);
    };
    if (M.present()) {
        // One fall is looked for on each side of the pair of rises. If a search runs into the
        // other rise, both directions are swapped.
        g.at = findNearestListedCell(group, R, L.at, true);
        f.at = findNearestListedCell(group, R, M.at, false);
        if (g.at == M.at || f.at == L.at) {
            g.at = findNearestListedCell(group, R, L.at, false);
            f.at = findNearestListedCell(group, R, M.at, true);
        }
        for (SlopePoint* end : {&g, &f}) {
            // A cell can take one slope, so a fall that lands on a rise is given up.
            if (end->at == L.at || end->at == M.at) {
                end->drop();
            }
        }
        // Two falls side by side are merged into one.
        if (joinedAt(g, f)) {
            g = f;
            f.drop();
        }
        for (SlopePoint* end : {&g, &f}) {
            if (joinedAt(*end, L)) {
                // A fall directly beside a rise is given up, and in half of the cases the rise
                // moves to its place, which varies the layout.
                if (percentDraw(stream, 50)) {
                    L = *end;
                }
                end->drop();
            } else if (joinedAt(*end, M)) {
                if (percentDraw(stream, 50)) {
                    M = *end;
                }
                end->drop();
            }
        }
        // A single remaining fall is kept in g, so the tests that follow need to look at one name.
        // Without any fall the second rise goes as well.
        if (!g.present() && f.present()) {
            g = f;
            f.drop();
        }
        if (!g.present() && !f.present()) {
            M.drop();
        }
    }
    if (g.present() && f.present() && g.at != f.at) {
        if (sense == 0) {
            sense = M.at < L.at ? 1 : -1;
        }
        // In 60 of 100 cases the four slopes become fewer. A straight cell takes two levels and
        // stands against two single slopes, 2 = 1 + 1; without a straight cell one rise and one
        // fall remain. Otherwise all four stay at one level each.
        if (percentDraw(stream, 60)) {
            if (isStraight(*R[g.at])) {
                g.twoLevels = true;
                f.drop();
            } else if (isStraight(*R[f.at])) {
                f.twoLevels = true;
                g.drop();
            } else if (isStraight(*R[L.at])) {
                L.twoLevels = true;
                M.drop();
            } else if (M.present() && isStraight(*R[M.at])) {
                M.twoLevels = true;
                L.drop();
            } else if (percentDraw(stream, 50)) {
                M.drop();
                f.drop();
            } else {
                g.drop();
                L.drop();
            }
        }
    } else {
        if (sense == 0) {
            sense = percentDraw(stream, 50) ? 1 : -1;
        }
        SlopePoint after;
        SlopePoint before;
        after.at = findNearestListedCell(group, R, L.at, true);
        before.at = findNearestListedCell(group, R, L.at, false);
        // Nothing has been placed so far, so giving up here leaves the loop flat and level.
        if (!after.present() || !before.present()) {
            return;
        }
        for (SlopePoint* end : {&after, &before}) {
            if (end->at == L.at || end->at == M.at) {
                end->drop();
            }
        }
        if (!after.present() && !before.present()) {
            return;
        }
        if (!after.present() || !before.present()) {
            g = after.present() ? after : before;
        } else {
            // The fall farther from the rise is taken, which spreads the raised stretch; at equal
            // distance it is the one after it.
            g = cyclicDistance(before.at, L.at, K) > cyclicDistance(after.at, L.at, K) ? before : after;
        }
        f.drop();
        // Two rises now face one fall. The fall takes two levels if its cell is straight,
        // otherwise one rise is dropped.
        if (L.present() && M.present()) {
            if (isStraight(*R[g.at])) {
                g.twoLevels = true;
            } else if (percentDraw(stream, 50)) {
                M.drop();
            } else {
                L.drop();
            }
        }
    }
    // Apply along the loop in the walking sense.
    for (std::uint32_t step = 0; step < K; ++step) {
        const std::uint32_t at = sense > 0 ? step : K - 1 - step;
        // Indices wrap round the loop: with nine cells, the one behind 0 is 8 and the one ahead of
        // 8 is 0. Adding K first keeps the unsigned subtraction from going below zero.
        MazeCell* behind = R[(at + K - 1) % K];
        MazeCell* ahead = R[(at + 1) % K];
        // Rise and fall are meant in the walking sense, so previous and next trade places when the
        // loop is walked backwards.
        MazeCell* previous = sense > 0 ? behind : ahead;
        MazeCell* next = sense > 0 ? ahead : behind;
        for (const SlopePoint* rise : {&L, &M}) {
            if (rise->at == at) {
                replaceJointChip(rise->twoLevels ? MazeChipFlag::RampRise2 : MazeChipFlag::RampRise1, *R[at], *previous,
                         *next, false);
            }
        }
        for (const SlopePoint* fall : {&g, &f}) {
            if (fall->at == at) {
                replaceJointChip(fall->twoLevels ? MazeChipFlag::RampFall2 : MazeChipFlag::RampFall1, *R[at], *previous,
                         *next, false);
            }
        }
    }
}
