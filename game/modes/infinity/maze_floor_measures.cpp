// Measures of a finished maze: every cell's path distance to the exit, the
// heights the slopes give the cells along the paths from the entrance, and
// the share of the floor that gimmick chips take.
#include "game/modes/infinity/maze_floor.h"

#include <algorithm>

namespace {

// One slope level is this many world units.
constexpr float kLevelHeight = 4.0f;

}  // namespace

// Searches from the exit and stores each reached cell's number of steps in distanceB. A value of 0
// is also what unreached cells and the entrance and exit have, so it does not prove a cell is
// close.
void MazeFloor::measureExitDistance() {
    clearSearchLinks();
    for (MazeCell& cell : cells) {
        cell.distanceB = 0;
    }
    if (exitCell == nullptr) {
        return;
    }
    MazeQueue& queue = startSearch(*exitCell);
    MazeNode* start = nodeAt(exitCell->row, exitCell->column);
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        MazeCell* cell = cellOf(entry);
        if (entry.parent != nullptr && (cell->attributes & MazeChipFlag::EntranceOrExit) == 0) {
            // Only the low eight bits are kept: 255 steps stay 255, while 260 are stored as 4.
            cell->distanceB = start->stepsFrom(nodeAt(entry.row, entry.column)) & 0xFFu;
        }
        expandNode(entry, queue, false, false, nullptr);
    }
}

void MazeFloor::computeHeights() {
    // The limits start reversed so that the first cell measured replaces both. Without an entrance
    // they stay at 1000 and -1000.
    minHeight = 1000.0f;
    maxHeight = -1000.0f;
    if (entranceCell == nullptr) {
        return;
    }
    entranceCell->y = 0.0f;
    MazeQueue& queue = startSearch(*entranceCell);
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        if (entry.parent != nullptr) {
            MazeCell* cell = cellOf(entry);
            const MazeCell* from = cellOf(*entry.parent);
            // A cell enters the queue only after its parent was taken out, so from->y is already
            // set. One level up from a cell at 8 gives 12.
            cell->y = kLevelHeight * static_cast<float>(cell->levelStep(*from)) + from->y;
        }
        expandNode(entry, queue, false, false, nullptr);
    }
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            // Cells the search did not reach still count here, with whatever height they held
            // before.
            if (!cell->isEmpty()) {
                minHeight = std::min(minHeight, cell->y);
                maxHeight = std::max(maxHeight, cell->y);
            }
        }
    }
}

// Empty cells are left out of the base: an area of 100 with 20 empty and 8 ramp cells gives 8 / 80
// = 0.1. A wholly empty grid gives 0 instead of dividing by zero.
float MazeFloor::gimmickRatio() const {
    std::uint32_t empty = 0;
    std::uint32_t gimmicks = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            if (cell->isEmpty()) {
                ++empty;
            } else if ((cell->chipFlagsOf() & MazeChipFlag::Ramps) != 0) {
                ++gimmicks;
            }
        }
    }
    const std::uint32_t used = gridArea() - empty;
    return used != 0 ? static_cast<float>(gimmicks) / static_cast<float>(used) : 0.0f;
}
