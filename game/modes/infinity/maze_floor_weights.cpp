// The numbers the placement passes weigh their choices by: for every cell
// its position-set percentages and thirteen weight factors (route length,
// dead-end chain, switches at the chain's end, main path, traps, farness
// from the occupied cells), and the world position and yaw of every
// cell's piece.
#include <algorithm>

#include "game/modes/infinity/maze_floor.h"

namespace {

// Weight factor indices.
enum Weight : std::uint32_t {
    // The order is fixed: placement code reads these factors by bare number, such as weights[6]
    // for firstSwitchJunction, 10 for onRoute and 12 for farness, so a new entry belongs at the
    // end.
    routeLength,
    chainLength,
    sharedChain,
    chainEndOnRoute,
    switchAtChainEnd,
    firstSwitchAtChainEnd,
    firstSwitchJunction,
    chainEndOnPiece,
    chainRamps,
    chainTraps,
    onRoute,
    trapCell,
    // computeWeights only sets this one to the neutral 1.
    farness,
};

// The special families besides the room: chain ends on blocks and pieces.
constexpr std::uint32_t kChainEndPieces = 0x1000300C;
// Quarter turns in radians, counted in the negative direction and indexed by a chip's rotation.
constexpr float kYaws[4] = {0.0f, -1.5707964f, -3.1415927f, -4.712389f};

// Three sets with an empty weight of 1 give 300 / 4 = 75; fractions are cut off. No sets gives 0
// at once, which also avoids dividing by zero when empty is 0.
std::int32_t share(std::int32_t sets, std::int32_t empty) {
    return sets > 0 ? sets * 100 / (empty + sets) : 0;
}

bool isSwitch(const MazeCell* cell) { return cell != nullptr && cell->chip != nullptr && cell->chip->kind == MazeChipKind::Switch; }

}  // namespace

// Needs the route, chains, distances and trap bits in place, as it turns them into factors. The
// first pass fills each cell on its own; the second needs the longest route length of the whole
// floor.
void MazeFloor::computeWeights() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell& cell = *cellAt(row, column);
            const MazeChip* chip = cell.chip;
            if (chip != nullptr) {
                cell.percent[0] = share(static_cast<std::int32_t>(chip->tboxSets.count()), chip->tboxEmpty);
                cell.percent[1] = share(static_cast<std::int32_t>(chip->monsterSets.count()), chip->monsterEmpty);
                cell.percent[2] = share(static_cast<std::int32_t>(chip->breakSets.count()), chip->breakEmpty);
            }
            for (float& weight : cell.weights) {
                weight = 1.0f;
            }
            cell.weights[routeLength] = static_cast<float>(cell.distanceA + cell.distanceB);
            // Dead ends on the route keep the full factor; only cells one can pass through are
            // halved.
            if (cell.openCount() > 1 && route.contains(&cell)) {
                cell.weights[onRoute] = 0.5f;
            }
            std::uint32_t length = cell.chain.count();
            if (length > 0) {
                if (isSwitch(cell.chainEnd)) {
                    // A first-level switch also lengthens the chain by the extension: a chain of 3
                    // with an extension of 2 counts 5, so chainLength is 5 * 0.4 + 1 = 3. Behind
                    // another switch it would stay 3 and give 2.2.
                    if (cell.chainEnd->bridgeLevel == 1) {
                        cell.weights[firstSwitchAtChainEnd] = 1.6f;
                        length += cell.extension.count();
                    } else {
                        cell.weights[switchAtChainEnd] = 1.3f;
                    }
                }
                // placeBoxRooms finds its special room by this raised factor, so it must stay
                // above the 1.1 tested there.
                if (isSwitch(cell.junction) && cell.junction->bridgeLevel == 1) {
                    cell.weights[firstSwitchJunction] = 3.0f;
                }
                cell.weights[chainLength] = static_cast<float>(length) * 0.4f + 1.0f;
                if (route.contains(cell.chainEnd)) {
                    cell.weights[chainEndOnRoute] = 0.8f;
                }
                if (cell.sharedChain != 0) {
                    cell.weights[sharedChain] = 0.5f;
                }
                if (cell.chainEnd != nullptr && (cell.chainEnd->attributes & kChainEndPieces) != 0) {
                    cell.weights[chainEndOnPiece] = 1.5f;
                }
                std::uint32_t ramps = 0;
                std::uint32_t traps = 0;
                for (const MazeCell* on : cell.chain) {
                    ramps += (on->attributes & MazeChipFlag::Ramps) != 0 ? 1 : 0;
                    traps += (on->attributes & MazeCellFlag::Traps) != 0 ? 1 : 0;
                }
                // The cell's own trap bit counts too: two trap cells on the chain and a trapped
                // cell give 3 * 0.1 + 1 = 1.3.
                traps += (cell.attributes & MazeCellFlag::Traps) != 0 ? 1 : 0;
                cell.weights[chainRamps] = static_cast<float>(ramps) * 0.2f + 1.0f;
                cell.weights[chainTraps] = static_cast<float>(traps) * 0.1f + 1.0f;
            }
        }
    }
    float longest = 0.0f;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            longest = std::max(longest, cellAt(row, column)->weights[routeLength]);
        }
    }
    // Scales route lengths to at most 1, so a sum of 12 against a longest of 20 becomes 0.6. The
    // test avoids dividing by zero, and the trap factor is set only when it passes.
    if (longest > 0.0f) {
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                MazeCell& cell = *cellAt(row, column);
                // A length of 0 stays 0, which makes allWeights 0 and bars the cell from the box
                // draws.
                if (cell.weights[routeLength] > 0.0f) {
                    cell.weights[routeLength] /= longest;
                }
                if ((cell.attributes & MazeCellFlag::Traps) != 0) {
                    cell.weights[trapCell] = 1.5f;
                }
            }
        }
    }
    // Placement starts over with only the entrance and exit taken. Calling this after rooms were
    // placed would forget them and let them be drawn again.
    occupiedCells.reset();
    markOccupied(entranceCell);
    markOccupied(exitCell);
}

// Clears spreadSum alone, for the cell and its group members; distanceA and distanceB keep their
// values.
void MazeFloor::clearDistanceOf(MazeCell& cell) {
    cell.spreadSum = 0;
    for (MazeCell* member : cell.groupMembers) {
        member->spreadSum = 0;
    }
}

void MazeFloor::computePositions() {
    for (MazeCell& cell : cells) {
        // Rows run along x and columns along z, centred by whole cells: with 9 stored rows row 4
        // lies at 0, with 8 the rows span -4 to 3 cells. The signed cast lets the lower half go
        // negative.
        cell.x = static_cast<float>(static_cast<std::int32_t>(cell.row) - storedRows / 2) * kCellSize;
        cell.z = static_cast<float>(static_cast<std::int32_t>(cell.column) - storedColumns / 2) * kCellSize;
        const std::int32_t rotation = cell.chip != nullptr ? cell.chip->rotation : 0;
        // A rotation outside 0 to 3 falls back to yaw 0 instead of reading past the table.
        cell.yaw = rotation >= 0 && rotation < 4 ? kYaws[rotation] : 0.0f;
    }
}
