// The maze carving: the regions of the grid joined one wall at a time, each
// wall drawn by a weight that favours short straight stretches, then every
// cell without a chip given the corridor piece of its carved sides.
#include "game/modes/infinity/maze_floor.h"

#include <algorithm>

#include "game/modes/infinity/maze_maker.h"

namespace {

// A wall between two cells of different regions: the cell's position
// (row | column << 8) and whether the wall lies below it (1) or to its
// right (0).
struct CarveWall {
    // Each coordinate has eight bits, so rows and columns must stay below 256. Row 3, column 2
    // packs to 0x0203, and carveMaze unpacks it with the same mask and shift.
    std::uint16_t position;
    std::uint8_t down;
};

// The run of cells of one id from a cell along a direction, the cell
// included.
std::uint32_t runFrom(const MazeFloor& floor, std::int32_t row, std::int32_t column, std::int32_t rowStep,
                      std::int32_t columnStep, std::int32_t id) {
    // Stops at the grid's edge, where cellAt gives null, or at another id. Callers pass the
    // starting cell's own id, so the result is at least 1.
    std::uint32_t run = 0;
    for (const MazeCell* cell = floor.cellAt(row, column); cell != nullptr && cell->id == id;
         cell = floor.cellAt(row += rowStep, column += columnStep)) {
        ++run;
    }
    return run;
}

// Rebuilt before each pick, because every merge changes ids and with them both the candidate walls
// and their weights. Looking only down and right lists each wall once.
void listWalls(const MazeFloor& floor, float maxSide, LotteryList<CarveWall>& walls) {
    walls.rewind();
    for (std::int32_t column = 0; column < floor.storedColumns; ++column) {
        for (std::int32_t row = 0; row < floor.storedRows; ++row) {
            const MazeCell* cell = floor.cellAt(row, column);
            const auto position = static_cast<std::uint16_t>(row | column << 8);
            const MazeCell* below = floor.cellAt(row + 1, column);
            // A side marked closed on either cell keeps the wall out of the draw.
            if (below != nullptr && below->id != cell->id && !cell->isClosed(MazeSide::Down) &&
                !below->isClosed(MazeSide::Up)) {
                // The length the stretch would have once joined, counted away from the wall on
                // both sides: two cells above and one below give 3.
                const std::uint32_t run =
                    runFrom(floor, row, column, -1, 0, cell->id) + runFrom(floor, row + 1, column, 1, 0, below->id);
                const float weight = MazeFloor::carveWeight(static_cast<std::uint32_t>(maxSide), run);
                if (weight > 0.0f) {
                    (void)walls.add({position, 1}, weight);
                }
            }
            const MazeCell* right = floor.cellAt(row, column + 1);
            if (right != nullptr && right->id != cell->id && !cell->isClosed(MazeSide::Right) &&
                !right->isClosed(MazeSide::Left)) {
                const std::uint32_t run =
                    runFrom(floor, row, column, 0, -1, cell->id) + runFrom(floor, row, column + 1, 0, 1, right->id);
                const float weight = MazeFloor::carveWeight(static_cast<std::uint32_t>(maxSide), run);
                if (weight > 0.0f) {
                    (void)walls.add({position, 0}, weight);
                }
            }
        }
    }
}

// Reads the first cell unconditionally, so the grid must not be empty; carveMaze returns early in
// that case.
bool allOneRegion(const MazeFloor& floor) {
    const std::int32_t id = floor.cells[0].id;
    for (const MazeCell& cell : floor.cells) {
        if (cell.id != id) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The weight peaks at a run of 3 and falls with the fourth power of the distance from it. With
// maxSide 8, a run of 3 weighs 4096, a run of 6 weighs 625, and a run of 11 or more weighs 0 and
// is never listed.
float MazeFloor::carveWeight(std::uint32_t maxSide, std::uint32_t run) {
    const std::int32_t off = static_cast<std::int32_t>(run) - 3;
    const float base = static_cast<float>(static_cast<std::int32_t>(maxSide) - (off < 0 ? -off : off));
    if (base <= 0.0f) {
        return 0.0f;
    }
    return base * base * base * base;
}

void MazeFloor::carveMaze(RandMgr* stream) {
    if (owner == nullptr || cells.count() == 0) {
        return;
    }
    const float maxSide = static_cast<float>(std::max(rows, columns));
    LotteryList<CarveWall> walls;
    for (;;) {
        listWalls(*this, maxSide, walls);
        // Carving can end with several regions left, when closed sides or zero weights leave no
        // wall to draw.
        if (walls.count() == 0) {
            break;
        }
        const std::uint32_t chosen = LotteryList<CarveWall>::pickIndex(walls.weights, stream);
        const CarveWall wall = walls.items[chosen];
        const std::int32_t row = wall.position & 0xFF;
        const std::int32_t column = wall.position >> 8;
        MazeCell* cell = cellAt(row, column);
        MazeCell* other = wall.down != 0 ? cellAt(row + 1, column) : cellAt(row, column + 1);
        // Both cells record the opening, since each later picks its piece from its own sideState.
        cell->openSide(wall.down != 0 ? MazeSide::Down : MazeSide::Right, false);
        other->openSide(wall.down != 0 ? MazeSide::Up : MazeSide::Left, false);
        // Saved first because the loop below also renumbers this cell; comparing with other->id
        // directly would miss the cells after it. Listed walls part different ids, so each turn
        // removes one region and carving never closes a loop.
        const std::int32_t from = other->id;
        for (MazeCell& each : cells) {
            if (each.id == from) {
                each.id = cell->id;
            }
        }
        if (allOneRegion(*this)) {
            break;
        }
    }

    // Corridor pieces for the cells that have no chip yet.
    Zizuz::PArray<std::int32_t> kinds;
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            // Any attribute besides Reserved means the cell is already taken, so its piece stays.
            if ((cell->attributes & ~MazeCellFlag::Reserved) != 0) {
                continue;
            }
            // Bits set here are the sides that are no longer uncarved, that is, the ones the piece
            // should open.
            std::uint32_t sides = ~cell->sideState & MazeCell::kUncarvedMask;
            // Guards the grid's edges, so the neighbour taken below exists. The entries match
            // those of order one for one.
            const bool along[] = {column > 0, column < storedColumns - 1, row > 0, row < storedRows - 1};
            const std::uint32_t order[] = {MazeSide::Left, MazeSide::Right, MazeSide::Up, MazeSide::Down};
            for (std::uint32_t n = 0; n < 4; ++n) {
                const std::uint32_t side = order[n];
                if ((sides & side) == 0 || !along[n]) {
                    continue;
                }
                MazeCell* next = neighbour(*cell, side);
                const std::uint32_t back = MazeSide::opposite(side);
                if (!next->isClosed(back)) {
                    continue;
                }
                const std::uint32_t flags = next->chipFlagsOf();
                // The neighbour is closed towards this cell and is neither corridor nor room, so
                // it cannot be reshaped; this cell gives up the side instead.
                if ((flags & (MazeChipFlag::Corridor | MazeChipFlag::Room)) == 0) {
                    sides &= ~side;
                    continue;
                }
                // A corridor or room gains the opening instead: its closed bit is cleared and its
                // chip swapped for one of the same family with its old open sides plus this one.
                next->sideState &= ~(back << MazeCell::kClosedShift);
                const std::uint32_t family =
                    (flags & MazeChipFlag::Corridor) != 0 ? MazeChipFlag::Corridor : MazeChipFlag::Room;
                (void)owner->findChips(next->chip->open | static_cast<std::int32_t>(back), family, 0, kinds);
                next->setChip(&owner->chips[kinds[0]], true);
            }
            (void)owner->findChips(static_cast<std::int32_t>(sides), MazeChipFlag::Corridor, MazeChipFlag::Ramps, kinds);
            // Set only after all four sides are settled, because neighbours may have taken
            // openings away.
            cell->setChip(&owner->chips[kinds[0]], true);
        }
    }
}
