// Runs of two or more straight corridor pieces in line, across the rows of
// each column and along the columns of each row.
#include "game/modes/infinity/maze_floor.h"

namespace {

// Scans the grid twice, down the rows of each column and then along the columns of each row,
// growing a run while neighbouring cells hold the straight kind for that direction. When a pair
// fails to match, or the line ends, the run goes to keepRun, which drops short ones, optionally
// trims the ends and copies the rest into straightRuns. The list is emptied at the start, so it
// holds the result of the latest call only.
constexpr std::int32_t kAcrossRows = MazeChipKind::AcrossRows;
constexpr std::int32_t kAlongColumns = MazeChipKind::AlongColumns;

std::int32_t straightKind(const MazeCell* cell) { return cell != nullptr && cell->chip != nullptr ? cell->chip->kind : 0; }

}  // namespace

void MazeFloor::findStraightRuns(bool trim) {
    straightRuns.clear();
    Zizuz::PArray<MazeCell*> run;
    for (std::int32_t column = 0; column < columns; ++column) {
        run.reset();
        (void)run.pushBack(cellAt(0, column));
        for (std::int32_t row = 0; row + 1 < rows; ++row) {
            MazeCell* next = cellAt(row + 1, column);
            if (straightKind(cellAt(row, column)) == kAcrossRows && straightKind(next) == kAcrossRows) {
                (void)run.pushBack(next);
                continue;
            }
            keepRun(run, true, trim);
            run.reset();
            (void)run.pushBack(next);
        }
        // The last run meets no mismatch to close it, so it is handed over here.
        keepRun(run, true, trim);
    }
    for (std::int32_t row = 0; row < rows; ++row) {
        run.reset();
        (void)run.pushBack(cellAt(row, 0));
        for (std::int32_t column = 0; column + 1 < columns; ++column) {
            MazeCell* next = cellAt(row, column + 1);
            if (straightKind(cellAt(row, column)) == kAlongColumns && straightKind(next) == kAlongColumns) {
                (void)run.pushBack(next);
                continue;
            }
            keepRun(run, false, trim);
            run.reset();
            (void)run.pushBack(next);
        }
        keepRun(run, false, trim);
    }
}

void MazeFloor::keepRun(const Zizuz::PArray<MazeCell*>& run, bool horizontal, bool trim) {
    if (run.count() < 2) {
        return;
    }
    std::uint32_t first = 0;
    std::uint32_t end = run.count();
    // Trimming takes off an end cell when the neighbour just beyond it carries the Special bit; a
    // null neighbour trims nothing.
    if (trim) {
        const MazeCell* head = run[0];
        const MazeCell* tail = run[run.count() - 1];
        const MazeCell* before =
            horizontal ? cellAt(head->row - 1, head->column) : cellAt(head->row, head->column - 1);
        const MazeCell* after = horizontal ? cellAt(tail->row + 1, tail->column) : cellAt(tail->row, tail->column + 1);
        if (before != nullptr && (before->attributes & MazeChipFlag::Special) != 0) {
            ++first;
        }
        if (after != nullptr && (after->attributes & MazeChipFlag::Special) != 0) {
            --end;
        }
    }
    // The length is tested again after trimming: a run of 3 trimmed at both ends has first 1 and
    // end 2, leaving one cell, and is dropped.
    if (end < first + 2) {
        return;
    }
    Zizuz::PArray<MazeCell*>* kept = straightRuns.add();
    // If no entry can be added, the run is skipped without notice to the caller.
    if (kept == nullptr) {
        return;
    }
    // The cell pointers are copied because the caller resets and reuses run for the next stretch.
    for (std::uint32_t n = first; n < end; ++n) {
        (void)kept->pushBack(run[n]);
    }
}
