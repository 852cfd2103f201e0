// The lifts down a half: each floor's exit drawn far from its entrance and
// the next floor's arrival put at the same world position, floor by floor.
#include "game/modes/infinity/maze_floor.h"

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

constexpr std::int32_t kExitKind = 70;
constexpr std::int32_t kArrivalKind = 74;

MazeCell* firstWith(MazeFloor& floor, std::uint32_t flag) {
    Zizuz::PArray<MazeCell*> found;
    return floor.collectCellsByAttributes(flag, found) ? found[0] : nullptr;
}

// The cell of `to` at the world position of (row, column) of `from`; null
// off its grid or on a filler cell.
MazeCell* alignedCell(const MazeFloor& from, MazeFloor& to, std::int32_t row, std::int32_t column) {
    MazeCell* cell = to.cellAt(row + (to.storedRows - from.storedRows) / 2,
                               column + (to.storedColumns - from.storedColumns) / 2);
    return cell != nullptr && cell->isFiller == 0 ? cell : nullptr;
}

bool hasOpenSide(const MazeFloor& floor, const MazeCell* cell, Zizuz::PArray<std::uint32_t>& sides) {
    return cell != nullptr && floor.openSideIndices(cell->row, cell->column, sides);
}

// Both cells free and open somewhere: a lift can stand there.
bool canHoldLift(const MazeFloor& floor, const MazeCell* cell, const MazeFloor& next, const MazeCell* arrival,
                 Zizuz::PArray<std::uint32_t>& sides) {
    return cell != nullptr && arrival != nullptr && cell->isFiller == 0 && cell->isEmpty() && arrival->isEmpty() &&
           hasOpenSide(floor, cell, sides) && hasOpenSide(next, arrival, sides);
}

}  // namespace

void MazeFloor::placeElevators(RandMgr* stream) {
    Zizuz::PArray<std::uint32_t> sides;
    Zizuz::PArray<std::uint32_t> arrivalSides;
    for (MazeFloor* floor = this; floor != nullptr; floor = floor->nextFloor) {
        MazeCell* entrance = firstWith(*floor, MazeChipFlag::Entrance);
        MazeFloor* next = floor->nextFloor;
        if (entrance == nullptr || next == nullptr || firstWith(*floor, MazeChipFlag::Exit) != nullptr) {
            return;
        }
        // The counter starts one above the first radius and drops before
        // each try.
        std::int32_t radius = next->floorIndex == 1 ? 9 : 7;
        MazeCell* drawn = nullptr;
        MazeCell* lastExit = next->nextFloor == nullptr ? firstWith(*next, MazeChipFlag::Exit) : nullptr;
        do {
            --radius;
            floor->clearSpreadSums();
            floor->spread(entrance->row, entrance->column, static_cast<std::uint32_t>(radius), 1.0);
            if (lastExit != nullptr) {
                floor->spread(lastExit->row + (floor->storedRows - next->storedRows) / 2,
                              lastExit->column + (floor->storedColumns - next->storedColumns) / 2,
                              static_cast<std::uint32_t>(radius), 1.0);
            }
            floor->clearMargins((next->storedRows - 2 * next->extraRow - floor->storedRows) / 2,
                                (next->storedColumns - 2 * next->extraColumn - floor->storedColumns) / 2);
        } while (!floor->pickFarCell(stream, &drawn) && radius > 0);

        MazeCell* arrival = drawn != nullptr ? alignedCell(*floor, *next, drawn->row, drawn->column) : nullptr;
        if (drawn == nullptr || !hasOpenSide(*floor, drawn, sides) || !hasOpenSide(*next, arrival, arrivalSides)) {
            // No cell of the draw can hold the lift: the free cell both
            // floors share that lies farthest from the entrance does.
            drawn = nullptr;
            std::int32_t farthest = -1;
            for (std::int32_t column = 0; column < floor->columns; ++column) {
                for (std::int32_t row = 0; row < floor->rows; ++row) {
                    MazeCell* cell = floor->cellAt(row, column);
                    MazeCell* below = alignedCell(*floor, *next, row, column);
                    const std::int32_t apart = (row > entrance->row ? row - entrance->row : entrance->row - row) +
                                               (column > entrance->column ? column - entrance->column
                                                                          : entrance->column - column);
                    if (apart > farthest && below != nullptr && below->row < next->rows &&
                        below->column < next->columns && canHoldLift(*floor, cell, *next, below, sides)) {
                        farthest = apart;
                        drawn = cell;
                    }
                }
            }
            if (drawn == nullptr) {
                frameworkLog(1, "maze: floor %d-%d has no cell for its lift\n", floor->layerKey, floor->floorIndex);
                return;
            }
            frameworkLog(1, "maze: floor %d-%d takes its lift at (%d, %d)\n", floor->layerKey, floor->floorIndex,
                         drawn->row, drawn->column);
            arrival = alignedCell(*floor, *next, drawn->row, drawn->column);
            (void)hasOpenSide(*floor, drawn, sides);
            (void)hasOpenSide(*next, arrival, arrivalSides);
        }
        const std::uint32_t exitSide = sides[stream->next() % sides.count()];
        (void)floor->setCell(drawn->row, drawn->column, kExitKind + static_cast<std::int32_t>(exitSide), 0, 0);
        // The arrival's sides are those of the next floor, which the exit
        // chip does not touch.
        const std::uint32_t arrivalSide = arrivalSides[stream->next() % arrivalSides.count()];
        (void)next->setCell(arrival->row, arrival->column, kArrivalKind + static_cast<std::int32_t>(arrivalSide), 0, 0);
    }
}
