// The check of the floor's first-kind switch crossing, whose two axes lie
// on different levels: the exit must reach the entrance, and the entrance
// and exit every dead end, with the crossing passed straight only; a floor
// that is not walkable so gets a plain crossing in its place.
#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

using CellList = Zizuz::PArray<MazeCell*>;

// A queued entry of the crossing queued again for one axis: bit 0 the
// re-entry, bit 1 the axis (0 along columns, 1 across rows).
constexpr std::uint16_t kReentry = 1;

// Axis 0 gives state 1 and axis 1 gives state 3; axisOf turns 3 back into 1. The low bit tells a
// marked entry for axis 0 from an unmarked one.
std::uint16_t reentryState(std::uint32_t axis) { return static_cast<std::uint16_t>(kReentry | axis << 1); }
std::uint32_t axisOf(const MazeNode& entry) { return (entry.state >> 1) & 1u; }
std::int32_t axisKind(std::uint32_t axis) { return axis == 0 ? MazeChipKind::AlongColumns : MazeChipKind::AcrossRows; }

}  // namespace

// Columns are the outer loop and later finds overwrite earlier ones, so the result is the match in
// the highest column and, within it, the highest row. Null when there is none.
MazeCell* MazeFloor::lastFirstKindSwitch() {
    MazeCell* found = nullptr;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->chip != nullptr && cell->chip->kind == MazeChipKind::Switch && cell->bridgeLevel == 1) {
                found = cell;
            }
        }
    }
    return found;
}

// The switch marks on the side records are cleared separately from the chip change; the records'
// other flags stay.
void MazeFloor::replaceSwitch(MazeCell& cell) {
    frameworkLog(0, "modify bridge: %d-%d\n", layerKey, floorIndex);
    cell.setChip(&owner->chips[MazeChipKind::Crossing], true);
    for (MazeSideRecord& record : cell.sideRecords) {
        record.flags &= ~MazeSideRecord::kSwitchMark;
    }
}

// Both checks put trial chips on the crossing and search the grid, so every path past the first
// trial must end by setting the switch or the plain crossing. The cells' distanceA and distanceB
// serve as scratch and are overwritten.
void MazeFloor::fixBridge() {
    if (owner == nullptr || cells.count() == 0) {
        return;
    }
    // Check 1: from the exit to the entrance across the crossing.
    MazeCell* bridge = lastFirstKindSwitch();
    CellList gates;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if ((cell->chipFlagsOf() & MazeChipFlag::EntranceOrExit) != 0) {
                (void)gates.pushBack(cell);
            }
        }
    }
    // Without a crossing, an entrance or an exit, the second check is skipped as well.
    if (bridge == nullptr || entranceCell == nullptr || exitCell == nullptr) {
        return;
    }
    // The attributes are saved before the trial chips go on and put back afterwards, whichever
    // chip stays.
    std::uint32_t kept = bridge->attributes;
    // 0 means not reached. The exit starts at 1 because the search begins there and must not count
    // as a failure.
    for (MazeCell* gate : gates) {
        gate->distanceA = gate->distanceB = gate == exitCell ? 1 : 0;
    }
    // One whole search runs per axis, with the crossing turned into a straight corridor. This
    // models a walker who can't turn on it, but also never lets one search use both axes.
    for (std::uint32_t axis = 0; axis < 2; ++axis) {
        bridge->setChip(&owner->chips[axisKind(axis)], true);
        MazeQueue& queue = startSearch(*exitCell);
        MazeNode* exitNode = nodeAt(exitCell->row, exitCell->column);
        while (!queue.empty()) {
            const MazeNode entry = *queue.pop();
            MazeCell* cell = cellOf(entry);
            if (entry.parent != nullptr && gates.contains(cell)) {
                const std::uint32_t steps = exitNode->stepsFrom(nodeAt(entry.row, entry.column));
                // Axis 0 fills distanceB and axis 1 distanceA, each keeping its smallest step
                // count. A gate reached in 12 and then 9 steps holds 9.
                std::uint32_t& field = axis == 0 ? cell->distanceB : cell->distanceA;
                if (field == 0 || field > steps) {
                    field = steps;
                }
            }
            expandNode(entry, queue, false, true, nullptr);
        }
    }
    bool passed = true;
    // Being reached along either axis is enough for a gate.
    for (const MazeCell* gate : gates) {
        passed = passed && (gate->distanceA != 0 || gate->distanceB != 0);
    }
    if (passed) {
        bridge->setChip(&owner->chips[MazeChipKind::Switch], true);
    } else {
        replaceSwitch(*bridge);
    }
    bridge->attributes = kept;

    // Check 2: every dead end from the entrance and from the exit.
    bridge = lastFirstKindSwitch();
    // The crossing was looked up again because a replaced one is no longer a switch; the search
    // may now find another first-kind switch or none. The list takes each non-empty cell with a
    // single opening.
    CellList deadEnds;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (!cell->isEmpty() && cell->openCount() == 1) {
                (void)deadEnds.pushBack(cell);
            }
        }
    }
    if (bridge == nullptr) {
        return;
    }
    kept = bridge->attributes;
    passed = true;
    CellList beside;
    Zizuz::PArray<MazeNode*> waiting;
    for (MazeCell* start : deadEnds) {
        if (!passed) {
            break;
        }
        // Searches start from the entrances and exits on the list, that is, those with one
        // opening. The other dead ends are just targets.
        if ((start->chipFlagsOf() & MazeChipFlag::EntranceOrExit) == 0) {
            continue;
        }
        // Marks are reset for each start, so a dead end reached from the entrance must be reached
        // again from the exit. Here distanceB is a plain reached mark, not a length.
        for (MazeCell* cell : deadEnds) {
            cell->distanceA = cell->distanceB = cell == start ? 1 : 0;
        }
        MazeQueue& queue = startSearch(*start);
        while (!queue.empty()) {
            const MazeNode entry = *queue.pop();
            MazeCell* cell = cellOf(entry);
            const MazeCell* from = entry.parent != nullptr ? cellOf(*entry.parent) : nullptr;
            if (from != nullptr && deadEnds.contains(cell)) {
                cell->distanceB = 1;
            }
            // The entry's state says which axis it came in on, so the search leaves the crossing
            // along that axis alone.
            if (cell == bridge) {
                bridge->setChip(&owner->chips[axisKind(axisOf(entry))], true);
                expandNode(entry, queue, false, true, MazeQueue::isNewTarget);
                continue;
            }
            // Earlier entries may have left a straight chip here, which would hide the crossing
            // from cells on its other axis. The plain crossing makes it visible from every side it
            // opens to.
            bridge->setChip(&owner->chips[MazeChipKind::Crossing], true);
            (void)connectedNeighbours(cell->row, cell->column, beside, false, from);
            if (!beside.contains(bridge)) {
                expandNode(entry, queue, false, true, MazeQueue::isNewTarget);
                continue;
            }
            // Unlike the first check, both axes are tried within one search, so a route may pass
            // the crossing once each way.
            for (std::uint32_t axis = 0; axis < 2; ++axis) {
                bridge->setChip(&owner->chips[axisKind(axis)], true);
                expandNode(entry, queue, false, true, MazeQueue::isNewTarget);
                queue.pending(waiting);
                for (MazeNode* queued : waiting) {
                    // Entries already marked keep their axis; just the one queued in this pass
                    // gets the current one. The pointers lead to the queued nodes, so the state is
                    // there when the entry is popped.
                    if (queued->row == bridge->row && queued->column == bridge->column &&
                        (queued->state & kReentry) == 0) {
                        queued->state = reentryState(axis);
                    }
                }
                // Without this the crossing would stay visited after its first entry and could not
                // be queued along the other axis.
                queue.clearVisited(bridge->row, bridge->column);
            }
        }
        // A single dead end left unmarked fails the floor, and the remaining starts are then
        // skipped.
        for (const MazeCell* cell : deadEnds) {
            passed = passed && cell->distanceB != 0;
        }
    }
    if (passed) {
        bridge->setChip(&owner->chips[MazeChipKind::Switch], true);
    } else {
        replaceSwitch(*bridge);
    }
    bridge->attributes = kept;
}
