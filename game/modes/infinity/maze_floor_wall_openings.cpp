// Loops added to a carved tree: walls opened where the way round them is
// long, one at a time, until no detour of 9 cells or more is left.
#include "game/modes/infinity/maze_floor.h"

#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// The shortest way round a wall that is worth opening.
constexpr std::uint32_t kLongDetour = 9;

// A detour of 0 and a row of -1 mean nothing was found. addLoops replaces a candidate only for a
// longer detour, so the first wall met wins a tie.
struct WallCandidate {
    std::uint32_t detour = 0;
    std::int32_t row = -1;
    std::int32_t column = -1;
    std::uint32_t side = 0;
};

// Whether some closed side of the cell has a corridor or room behind it
// inside the floor: only such a neighbour's detour can be a candidate.
bool hasPlainTarget(const MazeFloor& floor, const MazeCell& cell) {
    // A cell with no chip counts as closed on all four sides.
    const std::uint32_t open = cell.chip != nullptr ? static_cast<std::uint32_t>(cell.chip->open) : 0u;
    for (const std::uint32_t side : {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right}) {
        const std::int32_t row = cell.row + MazeSide::rowStep(side);
        const std::int32_t column = cell.column + MazeSide::columnStep(side);
        // The bounds are tested before isPlainOpen, because a step from a border cell can leave
        // the floor.
        if ((open & side) == 0 && row >= 0 && column >= 0 && row < floor.rows && column < floor.columns &&
            floor.isPlainOpen(row, column)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Opens a wall by swapping the pieces on both sides of it: a cell open Up that is asked for Right
// becomes Up and Right, and its neighbour gains Left. Sides that are already open, leave the floor
// or lead to a cell that is not plain are passed over.
void MazeFloor::openWall(std::int32_t row, std::int32_t column, std::uint32_t sides) {
    if (owner == nullptr || !isPlainOpen(row, column)) {
        return;
    }
    MazeCell* cell = cellAt(row, column);
    // The search stays within the cell's own family, so a corridor is replaced by a corridor and a
    // room by a room.
    const std::uint32_t family =
        (cell->attributes & MazeChipFlag::Corridor) != 0 ? MazeChipFlag::Corridor : MazeChipFlag::Room;
    Zizuz::PArray<std::int32_t> kinds;
    for (const std::uint32_t side : {MazeSide::Left, MazeSide::Right, MazeSide::Up, MazeSide::Down}) {
        // Read again for each side, since setChip may have replaced the piece in the round before.
        const auto open = cell->chip != nullptr ? static_cast<std::uint32_t>(cell->chip->open) : 0u;
        if ((sides & side) == 0 || (open & side) != 0) {
            continue;
        }
        const std::int32_t nextRow = row + MazeSide::rowStep(side);
        const std::int32_t nextColumn = column + MazeSide::columnStep(side);
        if (nextRow < 0 || nextColumn < 0 || nextRow >= rows || nextColumn >= columns ||
            !isPlainOpen(nextRow, nextColumn)) {
            continue;
        }
        MazeCell* next = cellAt(nextRow, nextColumn);
        (void)owner->findChips(static_cast<std::int32_t>(open | side), family, 0, kinds);
        cell->setChip(&owner->chips[kinds[0]], true);
        const std::uint32_t nextFamily =
            (next->attributes & MazeChipFlag::Corridor) != 0 ? MazeChipFlag::Corridor : MazeChipFlag::Room;
        (void)owner->findChips(next->chip->open | static_cast<std::int32_t>(MazeSide::opposite(side)), nextFamily, 0,
                               kinds);
        next->setChip(&owner->chips[kinds[0]], true);
    }
}

// Each round scans the whole floor, picks one wall and then measures afresh, because an opening
// can shorten the detours round other walls.
std::uint32_t MazeFloor::addLoops(RandMgr* stream) {
    // The number plays no part in choosing walls, but drawing it moves the stream on by one, and
    // later draws from that stream depend on its position.
    if (stream != nullptr) {
        (void)stream->next();
    }
    // Each opening removes one of the floor's inner walls; a floor that
    // asked for more would be looping.
    const std::uint32_t wallLimit = 2u * rows * columns;
    std::uint32_t opened = 0;
    for (;;) {
        std::uint32_t crosses = 0;
        WallCandidate best;
        WallCandidate bestOfThree;
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                const MazeCell* cell = cellAt(row, column);
                if (cell->isFiller != 0) {
                    continue;
                }
                crosses += cell->openCount() == 4 ? 1u : 0u;
                // hasPlainTarget is a cheap filter that spares the measuring of cells with no wall
                // to offer.
                if (!isPlainOpen(row, column) || !hasPlainTarget(*this, *cell)) {
                    continue;
                }
                // The distances land in the cells' own detour fields, so the neighbours must be
                // read before the next cell is measured.
                measureDetours(row, column);
                const bool three = cell->openCount() == 3;
                for (const std::uint32_t side : {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right}) {
                    const std::int32_t nextRow = row + MazeSide::rowStep(side);
                    const std::int32_t nextColumn = column + MazeSide::columnStep(side);
                    if (nextRow < 0 || nextColumn < 0 || nextRow >= rows || nextColumn >= columns ||
                        !isPlainOpen(nextRow, nextColumn)) {
                        continue;
                    }
                    const std::uint32_t detour = cellAt(nextRow, nextColumn)->detour;
                    if (detour > best.detour) {
                        best = {detour, row, column, side};
                    }
                    if (three && detour > bestOfThree.detour) {
                        bestOfThree = {detour, row, column, side};
                    }
                }
            }
        }
        if (best.detour < kLongDetour) {
            break;
        }
        // An 8 by 8 floor has 112 inner walls against a limit of 128, so real openings run out
        // before the limit is met.
        if (opened >= wallLimit) {
            frameworkLog(1, "maze: floor %d-%d stops adding loops after %u walls\n", layerKey, floorIndex, opened);
            break;
        }
        // While the floor has no four-way cell, a wall of a three-way cell is preferred, since
        // opening it makes the first crossing; after that the longest detour decides. The
        // threshold above looks at best alone, so bestOfThree may have a shorter detour.
        const WallCandidate& chosen = crosses > 0 || bestOfThree.row < 0 ? best : bestOfThree;
        openWall(chosen.row, chosen.column, chosen.side);
        ++opened;
    }
    return opened;
}
