// Dead-end corridors cut back towards the junction they hang from: to a
// stub facing the junction, or with the junction's side to them closed.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/maze_maker.h"

namespace {

// The side of a cell that faces a cell beside it.
std::uint32_t sideTowards(const MazeCell& from, const MazeCell& to) {
    // Rows are compared before columns, and Down is what remains, so the two cells must be direct
    // neighbours for the answer to mean anything.
    if (to.row < from.row) {
        return MazeSide::Up;
    }
    if (from.column < to.column) {
        return MazeSide::Right;
    }
    if (from.column > to.column) {
        return MazeSide::Left;
    }
    return MazeSide::Down;
}

}  // namespace

void MazeFloor::trimDeadEnds() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            // Entrance and exit cells may have a single opening too and must keep their corridor.
            if (!cell->isEmpty() && (cell->attributes & MazeChipFlag::EntranceOrExit) == 0 && cell->openCount() == 1) {
                (void)trimDeadEnd(row, column, 2, 1);
            }
        }
    }
}

// Searches from the dead end to the first junction, then follows the parent links back and
// rewrites the branch. Returns false, with no chip changed, if the cell does not have exactly one
// opening or no junction is reached.
bool MazeFloor::trimDeadEnd(std::int32_t row, std::int32_t column, std::uint32_t keep, std::uint32_t stub) {
    MazeCell* deadEnd = cellAt(row, column);
    if (deadEnd == nullptr || owner == nullptr || deadEnd->openCount() != 1) {
        return false;
    }
    // keep counts only when stub is 0, so trimDeadEnds, passing 2 and 1, leaves a stub of one
    // cell.
    const std::uint32_t stubLength = stub != 0 ? stub : keep;
    MazeQueue& queue = startSearch(*deadEnd);
    MazeCell* junction = nullptr;
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        MazeCell* cell = cellOf(entry);
        // The starting cell has no parent and is never its own junction. Otherwise a cell that is
        // not a corridor, or has more than two openings, ends the search.
        if (entry.parent != nullptr &&
            ((cell->chipFlagsOf() & MazeChipFlag::Corridor) == 0 || cell->openCount() > 2)) {
            junction = cell;
            break;
        }
        expandNode(entry, queue, false, false, nullptr);
    }
    if (junction == nullptr) {
        return false;
    }
    const MazeCell* previous = nullptr;
    Zizuz::PArray<std::int32_t> kinds;
    std::uint32_t step = 0;
    // Step 0 is the junction and the last step the dead end. For junction, A, B, dead end and a
    // stub of 1, the junction stays, A becomes a one-sided piece facing it, and B and the dead end
    // get chip 0.
    for (MazeNode* node = nodeAt(junction->row, junction->column); node != nullptr; node = node->parent, ++step) {
        MazeCell* cell = cellOf(*node);
        if (step < stubLength) {
            previous = cell;
            continue;
        }
        if (step == stubLength) {
            // The branch is already no longer than the stub, so nothing is changed, though the
            // result is still true.
            if (node->parent == nullptr || cell->openCount() == 1) {
                break;
            }
            std::uint32_t open = 0;
            if (stubLength == 0) {
                // The junction itself: its side towards the branch closes.
                open = static_cast<std::uint32_t>(cell->chip->open) & ~sideTowards(*cell, *cellOf(*node->parent));
            } else {
                // previous is the cell one step nearer the junction, set by the step before, so
                // the stub opens only towards it.
                open = sideTowards(*cell, *previous);
            }
            (void)owner->findChips(static_cast<std::int32_t>(open), MazeChipFlag::Corridor, 0, kinds);
            cell->setChip(&owner->chips[kinds[0]], true);
            continue;
        }
        cell->setChip(&owner->chips[0], true);
        if (cell == deadEnd) {
            break;
        }
    }
    return true;
}
