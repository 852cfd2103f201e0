// Dead ends traced to the junctions they hang from, junctions linked along
// their corridors, the chains from dead ends through linked junctions, and
// the crossings collected as the floor's junction points.
#include "game/modes/infinity/maze_floor.h"

#include <initializer_list>

namespace {

// The side record of cell h that faces its neighbour m.
std::uint32_t slotFacing(const MazeCell& h, const MazeCell& m) {
    // Columns are compared first, so the row decides only when both cells share a column. The
    // answer holds for direct neighbours: with h at row 4 and m at row 3 in the same column it is
    // the Up slot. Equal positions fall through to Down.
    if (m.column < h.column) {
        return MazeSide::index(MazeSide::Left);
    }
    if (m.column > h.column) {
        return MazeSide::index(MazeSide::Right);
    }
    return MazeSide::index(m.row < h.row ? MazeSide::Up : MazeSide::Down);
}

// The longest entrance or exit path the floor accepts.
constexpr std::uint32_t kLongestEntrancePath = 7;

// A chain end's cell flags: offered as a switch's end, kept as one.
constexpr std::uint32_t kChainEndOffered = 0x20;
constexpr std::uint32_t kChainEndKept = 0x10;

// A branch ends before the first cell of a four-cell block.
constexpr std::uint32_t kBranchStop =
    MazeChipFlag::Block99 | MazeChipFlag::Block131 | MazeChipFlag::Block83 | MazeChipFlag::Block115;

// The empty test comes first, so an unused grid position never counts as a dead end, whatever its
// openings say.
bool isOpenDeadEnd(const MazeCell& cell) { return !cell.isEmpty() && cell.openCount() == 1; }

}  // namespace

// Searches outward from the dead end until the first cell with more than two ground openings, or
// one flagged Block99, and records the way there on the dead end and the link on the junction.
// Cells that are not dead ends are left untouched. If the queue runs dry first, junction and path
// keep what they held, so traceDeadEnds clears them beforehand and reads them afterwards to see
// whether the trace succeeded.
void MazeFloor::traceDeadEnd(std::int32_t row, std::int32_t column) {
    MazeCell* deadEnd = cellAt(row, column);
    if (deadEnd == nullptr || deadEnd->openCount() != 1) {
        return;
    }
    MazeQueue& queue = startSearch(*deadEnd);
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        MazeCell* cell = cellOf(entry);
        // A null parent marks the search's own start. Without that test a dead end flagged Block99
        // would be taken as its own junction.
        if (entry.parent != nullptr && (cell->groundCount() > 2 || (cell->attributes & MazeChipFlag::Block99) != 0)) {
            deadEnd->junction = cell;
            // The junction's record is chosen by the cell the search arrived from, so the link
            // sits on the side where this corridor opens. linkJunctions later treats that side as
            // taken.
            cell->sideRecords[slotFacing(*cell, *cellOf(*entry.parent))].linked = deadEnd;
            deadEnd->path.reset();
            deadEnd->branch.reset();
            deadEnd->pathFlags |= cell->attributes;
            // The corridor from the junction back to the dead end, then
            // written the other way round.
            Zizuz::PArray<MazeCell*> back;
            // Parents lead from the junction to the search's start, so back holds the junction
            // first and the dead end last. The flags of every cell on the way, both ends included,
            // are gathered in pathFlags.
            for (MazeNode* node = nodeAt(cell->row, cell->column); node != nullptr; node = node->parent) {
                MazeCell* at = cellOf(*node);
                deadEnd->pathFlags |= at->attributes;
                (void)back.pushBack(at);
            }
            bool branchOpen = true;
            // Counting down with n-- in the test keeps the unsigned index valid: a count of 3
            // visits 2, 1, 0. The path therefore runs from the dead end at position 0 to the
            // junction at the last one, an order that buildDeadEndChains relies on.
            for (std::uint32_t n = back.count(); n-- > 0;) {
                (void)deadEnd->path.pushBack(back[n]);
                // Once a block cell is met the flag stays false, so branch is an unbroken front
                // part of path. With a block cell at path position 3, branch holds positions 0 to
                // 2; with one at position 0 it stays empty.
                branchOpen = branchOpen && (back[n]->attributes & kBranchStop) == 0;
                if (branchOpen) {
                    (void)deadEnd->branch.pushBack(back[n]);
                }
            }
            return;
        }
        expandNode(entry, queue, false, false, nullptr);
    }
}

// Clears the traces and links of every cell, then traces each dead end. The clearing has to be
// finished for the whole floor first, because a trace also writes into the junction's side
// records, and a later clear would wipe links already made. linkJunctions and buildDeadEndChains
// build on these results, so they come after this.
void MazeFloor::traceDeadEnds() {
    deadEndsLinked = 1;
    for (MazeCell& cell : cells) {
        cell.path.reset();
        cell.branch.reset();
        cell.chain.reset();
        cell.extension.reset();
        cell.junction = nullptr;
        cell.pathFlags = 0;
        cell.chainEnd = nullptr;
        cell.sharedChain = 0;
        for (MazeSideRecord& record : cell.sideRecords) {
            record.linked = nullptr;
            record.second = nullptr;
            record.used = 0;
        }
    }
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (!isOpenDeadEnd(*cell)) {
                continue;
            }
            traceDeadEnd(row, column);
            // One dead end without a junction is enough to clear deadEndsLinked for the floor. A
            // floor with no dead ends keeps the value 1.
            if (cell->junction == nullptr || cell->path.count() == 0) {
                deadEndsLinked = 0;
            }
        }
    }
}

// A path from traceDeadEnd counts both the gate and its junction, so the limit of 7 leaves room
// for five cells between them. A count of 0 means nothing was traced and is refused, as is a floor
// lacking either gate.
bool MazeFloor::hasShortEntrancePaths() const {
    if (entranceCell == nullptr || exitCell == nullptr) {
        return false;
    }
    const std::uint32_t in = entranceCell->path.count();
    const std::uint32_t out = exitCell->path.count();
    return in >= 1 && in <= kLongestEntrancePath && out >= 1 && out <= kLongestEntrancePath;
}

// Extends the links from dead ends inward. A cell with all its ground sides but one already linked
// can only lead on through that last side, so the corridor there is followed to the next cell that
// is not a plain two-way one. That cell gets a link back, which may leave it with a single free
// side too, so passes repeat until one changes nothing. Needs the side records filled by
// traceDeadEnds.
void MazeFloor::linkJunctions() {
    const std::uint32_t longestWalk = cells.count();
    // Every change fills one free side record, so the passes end.
    for (std::uint32_t pass = 0; pass <= 4 * cells.count(); ++pass) {
        bool changed = false;
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                MazeCell* start = cellAt(row, column);
                if (start->groundCount() <= 1) {
                    continue;
                }
                const std::uint32_t ground = start->groundMask();
                // 4 stands for no slot. It is never used as an index, because the code goes on
                // only when exactly one free side was found, and then freeSlot is 0 to 3.
                std::uint32_t freeSlot = 4;
                std::uint32_t freeCount = 0;
                for (std::uint32_t slot = 0; slot < 4; ++slot) {
                    const MazeSideRecord& record = start->sideRecords[slot];
                    if (record.linked == nullptr && record.second == nullptr && (ground & (1u << slot)) != 0) {
                        freeSlot = slot;
                        ++freeCount;
                    }
                }
                // With ground on three sides and dead ends linked on two of them, the count is 1
                // and the cell is handled. An untouched corridor cell has two free sides and is
                // passed over, and a fully linked cell has none.
                if (freeCount != 1) {
                    continue;
                }
                // previous starts as the cell itself, so that slotFacing still gets the right
                // neighbour when the very next cell ends the walk.
                MazeCell* previous = start;
                MazeCell* far = neighbour(*start, 1u << freeSlot);
                if (far == nullptr) {
                    continue;
                }
                Zizuz::PArray<MazeCell*> walk;
                (void)walk.pushBack(far);
                // The length limit ends a walk through a corridor that closes on itself, where no
                // cell with another number of ground openings would ever stop it.
                while (far->groundCount() == 2 && walk.count() <= longestWalk) {
                    MazeCell* step = nullptr;
                    for (const std::uint32_t side : {MazeSide::Left, MazeSide::Right, MazeSide::Up, MazeSide::Down}) {
                        MazeCell* next = (far->groundMask() & side) != 0 ? neighbour(*far, side) : nullptr;
                        // Of a corridor cell's two ground sides one leads back to previous, so at
                        // most one candidate is left. If the other side has no neighbour, step
                        // stays null and the walk ends here.
                        if (next != nullptr && next != previous) {
                            step = next;
                        }
                    }
                    if (step == nullptr) {
                        break;
                    }
                    previous = far;
                    far = step;
                    (void)walk.pushBack(far);
                }
                MazeSideRecord& back = far->sideRecords[slotFacing(*far, *previous)];
                // An existing link back to start is not counted as a change; otherwise the passes
                // could go on without progress.
                if (back.linked == start) {
                    continue;
                }
                back.linked = start;
                // Filling second takes away the start's last free side, so each cell gets its
                // onward link at most once in this method. The path stored with it leaves out
                // start and ends with far, unlike a dead end's path, which begins with the dead
                // end itself.
                start->sideRecords[freeSlot].second = far;
                start->junction = far;
                (void)start->path.assign(walk);
                changed = true;
            }
        }
        if (!changed) {
            return;
        }
    }
}

// Joins the stored paths into one chain per dead end, marks the sides by which the gates' chains
// reach their ends, extends chains past offered ends, and finally decides which ends to keep. Each
// of these loops reads what the one before it wrote for the whole floor, so they cannot be merged.
// Expects traceDeadEnds and linkJunctions to have run.
void MazeFloor::buildDeadEndChains() {
    measureExitDistance();
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* deadEnd = cellAt(row, column);
            if (!isOpenDeadEnd(*deadEnd)) {
                continue;
            }
            deadEnd->chain.reset();
            bool first = true;
            bool looped = false;
            // A chain stops at a cell it already holds: junction links can
            // lead round in a circle.
            for (MazeCell* at = deadEnd; at != nullptr && !looped && at->path.count() != 0 && at->junction != nullptr;
                 at = at->junction) {
                // The dead end's own path starts with the dead end, which the chain leaves out,
                // hence position 1. A junction's path already starts one cell on, so it is taken
                // from 0.
                for (std::uint32_t n = first ? 1 : 0; n < at->path.count(); ++n) {
                    // The repeated cell is not added. With the paths D a J, then b K, then c J,
                    // the chain becomes a J b K c and its end is c.
                    if (deadEnd->chain.contains(at->path[n])) {
                        looped = true;
                        break;
                    }
                    (void)deadEnd->chain.pushBack(at->path[n]);
                }
                first = false;
            }
            deadEnd->chainEnd = deadEnd->chain.count() != 0 ? deadEnd->chain[deadEnd->chain.count() - 1] : nullptr;
        }
    }
    // The entrance's and the exit's chain ends keep the side they arrive by.
    for (MazeCell* gate : {entranceCell, exitCell}) {
        if (gate == nullptr || gate->chainEnd == nullptr) {
            continue;
        }
        const std::uint32_t n = gate->chain.count();
        // A chain of a single cell is reached straight from the gate, so the gate takes the place
        // of the cell before the end.
        const MazeCell* before = n >= 2 ? gate->chain[n - 2] : gate;
        MazeCell* end = gate->chainEnd;
        // An end at row 4 reached from row 5 is entered from below, so its Down record is marked.
        // The extension walk below blocks linked sides unless they are marked used, which keeps
        // this one open.
        if (end->row != before->row) {
            end->sideRecords[MazeSide::index(end->row < before->row ? MazeSide::Down : MazeSide::Up)].used = 1;
        }
        if (end->column != before->column) {
            end->sideRecords[MazeSide::index(end->column < before->column ? MazeSide::Right : MazeSide::Left)].used = 1;
        }
    }
    // Straight on past a chain end offered as a switch's end.
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* deadEnd = cellAt(row, column);
            if (!isOpenDeadEnd(*deadEnd)) {
                continue;
            }
            deadEnd->extension.reset();
            MazeCell* end = deadEnd->chainEnd;
            if (end == nullptr || (end->extraFlags & kChainEndOffered) == 0) {
                continue;
            }
            const std::uint32_t n = deadEnd->chain.count();
            const MazeCell* before = n >= 2 ? deadEnd->chain[n - 2] : deadEnd;
            // Mirrors the cell before the end across the end: from column 5 to an end at column 6
            // in the same row, the next cell is at column 7. A null here means there is nothing
            // beyond, and the extension stays empty.
            MazeCell* next = cellAt(2 * end->row - before->row, 2 * end->column - before->column);
            if (next == nullptr) {
                continue;
            }
            const MazeCell* previous = end;
            (void)deadEnd->extension.pushBack(next);
            while (next->groundCount() >= 2 && deadEnd->extension.count() <= cells.count()) {
                std::uint32_t sides = next->groundMask();
                for (std::uint32_t slot = 0; slot < 4; ++slot) {
                    const MazeSideRecord& record = next->sideRecords[slot];
                    // Sides leading to linked dead ends or junctions are removed as side branches,
                    // so that a junction with one other way on does not stop the walk.
                    if (record.linked != nullptr && record.used == 0) {
                        sides &= ~(1u << slot);
                    }
                }
                for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
                    if (neighbour(*next, side) == previous) {
                        sides &= ~side;
                    }
                }
                // The walk needs exactly one side left. With none it has nowhere to go, with two
                // the way on is ambiguous; the single bit also serves as the side passed to
                // neighbour.
                if (MazeSide::count(sides) != 1) {
                    break;
                }
                MazeCell* step = neighbour(*next, sides);
                // Returning to the chain's end or to a cell already listed would circle, so the
                // extension holds no cell twice.
                if (step == nullptr || step == end || deadEnd->extension.contains(step)) {
                    break;
                }
                previous = next;
                next = step;
                (void)deadEnd->extension.pushBack(next);
            }
        }
    }
    // Dead ends that share the entrance's or the exit's chain, and chain
    // ends whose chains are long enough to keep.
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* deadEnd = cellAt(row, column);
            // Chains of one cell are skipped because the lookup below needs a second-to-last cell.
            // Passing this test also guarantees that chainEnd is not null.
            if (deadEnd == entranceCell || deadEnd == exitCell || !isOpenDeadEnd(*deadEnd) ||
                deadEnd->chain.count() <= 1) {
                continue;
            }
            const MazeCell* beforeEnd = deadEnd->chain[deadEnd->chain.count() - 2];
            for (const MazeCell* gate : {entranceCell, exitCell}) {
                // Sharing the end alone is not enough: the cell before it must also lie on the
                // gate's chain. A dead end that reaches the same end by another corridor is not
                // marked.
                if (gate != nullptr && deadEnd->chainEnd == gate->chainEnd &&
                    gate->chain.contains(const_cast<MazeCell*>(beforeEnd))) {
                    deadEnd->sharedChain = 1;
                }
            }
            MazeCell* end = deadEnd->chainEnd;
            // The sum must be at least 7: a chain of 4 with an extension of 3 qualifies, 4 with 2
            // does not. Clearing the offered flag here, after all extensions are built, matters
            // because other dead ends may have the same chain end and would otherwise get no
            // extension.
            if ((end->extraFlags & kChainEndOffered) != 0 && deadEnd->extension.count() != 0 &&
                deadEnd->sharedChain == 0 && deadEnd->chain.count() + deadEnd->extension.count() > 6) {
                end->extraFlags = (end->extraFlags & ~kChainEndOffered) | kChainEndKept;
            }
        }
    }
}

// Collects cells open on all four sides, in corridors or rooms, that have no cells listed on any
// side and do not adjoin the entrance. Link counts come from the side records and loop sizes from
// loops, so both must be ready before this runs.
void MazeFloor::collectJunctionPoints() {
    junctionPoints.reset();
    bigJunctionPoints.reset();
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->openCount() != 4 || (cell->attributes & (MazeChipFlag::Corridor | MazeChipFlag::Room)) == 0) {
                continue;
            }
            bool listed = false;
            bool byEntrance = false;
            std::int32_t links = 0;
            for (std::uint32_t slot = 0; slot < 4; ++slot) {
                listed = listed || cell->sideRecords[slot].cells.count() != 0;
                byEntrance = byEntrance || (entranceCell != nullptr && neighbour(*cell, 1u << slot) == entranceCell);
                links += cell->sideRecords[slot].linked != nullptr ? 1 : 0;
            }
            if (listed || byEntrance) {
                continue;
            }
            MazeJunctionPoint point;
            point.floorIndex = floorIndex;
            point.row = cell->row;
            point.column = cell->column;
            point.linkCount = links;
            for (std::uint32_t n = 0; n < loops.count(); ++n) {
                // Keeps the size of the smallest loop through the crossing: on loops of 14 and 9
                // cells it ends at 9, provided the starting value is larger. A crossing on no loop
                // keeps the value the point was created with.
                if (loops[n].contains(cell) && static_cast<std::int32_t>(loops[n].count()) < point.smallestLoop) {
                    point.smallestLoop = static_cast<std::int32_t>(loops[n].count());
                }
            }
            const MazeSideRecord* record = cell->sideRecords;
            // Either pair of slots, 0 with 2 or 3 with 1, sends the point to the big list, even
            // when it lies on a loop of ten cells or fewer.
            const bool across = (record[0].linked != nullptr && record[2].linked != nullptr) ||
                                (record[3].linked != nullptr && record[1].linked != nullptr);
            (void)(point.smallestLoop > 10 || across ? bigJunctionPoints : junctionPoints).pushBack(point);
        }
    }
}
