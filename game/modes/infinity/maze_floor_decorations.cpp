// The floor's decorations: which breakable-object set each cell shows,
// until the objects cover about a quarter of the floor, and which of its
// chip's light sets each cell lights.
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

constexpr float kBreakableCoverage = 0.26f;
constexpr std::uint32_t kPlainRoomFlag = 0x100;
// Box kinds, hills, wedge, exit, entrance, switch and used.
constexpr std::uint32_t kDecoratedRoomBits = 0xFC08F0;

// A set of the cell's chip chosen (1-based); nothing and no draw without one.
bool chooseBreakableSet(RandMgr* stream, MazeCell& cell) {
    const std::uint32_t sets = cell.chip != nullptr ? cell.chip->breakSets.count() : 0;
    if (sets == 0) {
        return false;
    }
    cell.breakableSet = stream->next() % sets + 1;
    return true;
}

std::uint32_t breakableObjects(const MazeCell& cell) {
    return cell.breakableSet != 0 ? cell.chip->breakSets[cell.breakableSet - 1].count : 0;
}

void dropFromSpread(MazeCell& cell) {
    cell.spreadSum = 0;
    for (MazeCell* member : cell.groupMembers) {
        member->spreadSum = 0;
    }
}

}  // namespace

void MazeFloor::placeBreakables(RandMgr* stream) {
    if (stream == nullptr) {
        return;
    }
    const auto eachCell = [this](auto&& visit) {
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                visit(*cellAt(row, column));
            }
        }
    };
    std::uint32_t emptyCells = 0;
    eachCell([&](MazeCell& cell) {
        cell.breakableSet = 0;
        emptyCells += cell.isEmpty() ? 1 : 0;
    });
    eachCell([&](MazeCell& cell) {
        if ((cell.attributes & kPlainRoomFlag) != 0 && cell.breakableSet == 0) {
            (void)chooseBreakableSet(stream, cell);
        }
    });
    eachCell([&](MazeCell& cell) {
        if (cell.groupMembers.count() != 0 && cell.breakableSet == 0) {
            (void)chooseBreakableSet(stream, cell);
        }
    });
    eachCell([&](MazeCell& cell) {
        if ((cell.chipFlagsOf() & MazeChipFlag::Room) != 0 && (cell.attributes & kDecoratedRoomBits) == 0 &&
            cell.breakableSet == 0) {
            (void)chooseBreakableSet(stream, cell);
        }
    });
    std::uint32_t objects = 0;
    eachCell([&](MazeCell& cell) {
        if (cell.breakableSet != 0) {
            dropFromSpread(cell);
            objects += breakableObjects(cell);
        }
    });
    // A floor of only empty cells has nothing to cover.
    const std::uint32_t area = static_cast<std::uint32_t>(rows) * columns;
    if (area <= emptyCells) {
        return;
    }
    const auto covered = static_cast<float>(area - emptyCells);
    const MazeCell* lastChosen = nullptr;
    // Every round takes a cell out of the draw, so the loop ends.
    while (static_cast<float>(objects) / covered < kBreakableCoverage) {
        MazeCell* drawn = nullptr;
        if (!pickFarCell(stream, &drawn)) {
            break;
        }
        if (drawn->breakableSet == 0 && drawn != lastChosen && !drawn->isEmpty() &&
            chooseBreakableSet(stream, *drawn)) {
            objects += breakableObjects(*drawn);
            dropFromSpread(*drawn);
            lastChosen = drawn;
        } else {
            drawn->spreadSum = 0;
        }
    }
}

void MazeFloor::chooseLightSets(RandMgr* stream) {
    if (stream == nullptr) {
        return;
    }
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell& cell = *cellAt(row, column);
            cell.lightSet = 0;
            const std::uint32_t sets = cell.chip != nullptr ? cell.chip->crystalSets.count() : 0;
            if (sets == 0) {
                continue;
            }
            const auto empty = static_cast<std::uint32_t>(cell.chip->crystalEmpty > 0 ? cell.chip->crystalEmpty : 0);
            const std::uint32_t r = stream->next() % (sets + empty);
            if (r >= empty) {
                cell.lightSet = r - empty + 1;
            }
        }
    }
}
