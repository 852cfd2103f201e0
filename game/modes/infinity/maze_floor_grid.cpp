// The floor's grid: its set-up with the filler row and column, its release,
// cell addressing and the one cell-editing operation.
#include "game/modes/infinity/maze_floor.h"

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_maker.h"

// Returns the cells of a new list, or null when there is no room. Each list is its own allocation
// owned by m_lists, so the pointer stays valid while more lists are added, until clear deletes it.
Zizuz::PArray<MazeCell*>* MazeCellLists::add() {
    auto* list = new MazeCellList();
    if (list == nullptr) {
        return nullptr;
    }
    // Until the push succeeds nothing else owns the list, so a failed push has to delete it here.
    if (m_lists.pushBack(list) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete list;
        return nullptr;
    }
    return &list->cells;
}

void MazeCellLists::clear() {
    for (MazeCellList* list : m_lists) {
        delete list;
    }
    m_lists.reset();
}

void MazeFloor::release() {
    cells.reset();
    nodes.reset();
    monsters.reset();
    treasures.reset();
    objects.reset();
    releaseWorkLists();
}

// Empties only what generation and placement work out, and leaves cells, nodes, monsters,
// treasures and objects as they are.
void MazeFloor::releaseWorkLists() {
    loops.clear();
    loopWork.clear();
    route.reset();
    straightRuns.clear();
    bridgeCandidatesA.reset();
    bridgeCandidatesB.reset();
    junctionPoints.reset();
    bigJunctionPoints.reset();
    occupiedCells.reset();
    pointLights.reset();
    for (std::uint32_t n = 0; n < kCandidateLists; ++n) {
        candidateGroups[n].reset();
        candidateEntries[n].reset();
    }
}

// Releases the old contents first, so a floor can be set up again at any time. Success shows only
// in initialized, which stays 0 for a size of 0, a size above 255 or a failed allocation.
void MazeFloor::initGrid(MazeMaker* maker, std::int32_t layer, std::int32_t floor, std::uint32_t rowCount,
                         std::uint32_t columnCount, bool upper) {
    release();
    owner = maker;
    layerKey = layer;
    floorIndex = floor;
    secondHalf = upper ? 1 : 0;
    storedRows = storedColumns = rows = columns = extraRow = extraColumn = 0;
    nextId = 0;
    previousFloor = nextFloor = nullptr;
    entranceCell = exitCell = nullptr;
    minHeight = maxHeight = 0.0f;
    deadEndsLinked = 0;
    resultFlag = 0;
    floorFlags = 0;
    switchState = 0;
    for (std::uint32_t n = 0; n < kCounterCount; ++n) {
        plan[n] = 0;
        counters[n] = 0;
    }
    initialized = 0;
    // Row and column numbers are kept in single bytes, which sets the limit of 255.
    if (rowCount == 0 || columnCount == 0 || rowCount > 255 || columnCount > 255) {
        return;
    }
    rows = static_cast<std::uint8_t>(rowCount);
    columns = static_cast<std::uint8_t>(columnCount);
    // An even size gets one filler row or column, so the stored sizes are always odd: 8 x 11 is
    // stored as 9 x 11, with rows still 8.
    extraRow = rowCount % 2 == 0 ? 1 : 0;
    extraColumn = columnCount % 2 == 0 ? 1 : 0;
    const std::uint32_t r = rowCount + extraRow;
    const std::uint32_t c = columnCount + extraColumn;
    if (r > 255 || c > 255 || cells.resize(r * c) != Zizuz::ZE_RESULT_NO_ERROR ||
        nodes.resize(r * c) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "MazeFloor::initGrid: no room for %u x %u cells\n", r, c);
        // Either array may have been resized before the other failed, so both are emptied and the
        // sizes go back to 0 with them.
        cells.reset();
        nodes.reset();
        rows = columns = extraRow = extraColumn = 0;
        return;
    }
    storedRows = static_cast<std::uint8_t>(r);
    storedColumns = static_cast<std::uint8_t>(c);
    initialized = 1;
    const MazeChip* empty = maker != nullptr ? &maker->chips[0] : nullptr;
    for (std::uint32_t column = 0; column < c; ++column) {
        for (std::uint32_t row = 0; row < r; ++row) {
            // Cells lie row by row, with the stored column count as stride; cellAt and nodeAt rely
            // on the same formula.
            MazeCell& cell = cells[row * c + column];
            MazeNode& node = nodes[row * c + column];
            node.row = cell.row = static_cast<std::uint8_t>(row);
            node.column = cell.column = static_cast<std::uint8_t>(column);
            cell.setChip(empty, false);
            // Ids run down the columns, unlike the storage order: with 9 stored rows, row 2 of
            // column 1 gets id 11. nextId ends past them all, so halls and seeds get unused ids.
            cell.id = nextId++;
            std::uint32_t closed = 0;
            closed |= row == 0 ? MazeSide::Up : 0u;
            closed |= row == r - 1 ? MazeSide::Down : 0u;
            closed |= column == 0 ? MazeSide::Left : 0u;
            closed |= column == c - 1 ? MazeSide::Right : 0u;
            // The outer walls follow the stored grid; filler cells are closed on every side
            // instead.
            if (row >= rowCount || column >= columnCount) {
                cell.isFiller = 1;
                closed = MazeSide::All;
            }
            cell.addWall(closed);
        }
    }
}

// Checks against the stored sizes, so filler cells are returned too. The parameters are signed so
// that a step off the top or left edge arrives as -1 and gives null.
MazeCell* MazeFloor::cellAt(std::int32_t row, std::int32_t column) {
    if (row < 0 || column < 0 || row >= storedRows || column >= storedColumns) {
        return nullptr;
    }
    return &cells[static_cast<std::uint32_t>(row) * storedColumns + static_cast<std::uint32_t>(column)];
}

const MazeCell* MazeFloor::cellAt(std::int32_t row, std::int32_t column) const {
    return const_cast<MazeFloor*>(this)->cellAt(row, column);
}

MazeNode* MazeFloor::nodeAt(std::int32_t row, std::int32_t column) {
    if (row < 0 || column < 0 || row >= storedRows || column >= storedColumns) {
        return nullptr;
    }
    return &nodes[static_cast<std::uint32_t>(row) * storedColumns + static_cast<std::uint32_t>(column)];
}

// Gives null beyond the edge of the stored grid, which callers must expect for border cells.
MazeCell* MazeFloor::neighbour(const MazeCell& cell, std::uint32_t side) {
    return cellAt(cell.row + MazeSide::rowStep(side), cell.column + MazeSide::columnStep(side));
}

const MazeCell* MazeFloor::neighbour(const MazeCell& cell, std::uint32_t side) const {
    return const_cast<MazeFloor*>(this)->neighbour(cell, side);
}

// Carves the asked sides, puts the chip in and reserves the neighbours its open sides lead to.
// Returns null for a cell outside the grid or an unknown chip, in both cases before anything is
// changed.
MazeCell* MazeFloor::setCell(std::int32_t row, std::int32_t column, std::int32_t chipKind, std::int32_t cellId,
                             std::uint32_t carveSides) {
    MazeCell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return nullptr;
    }
    if (owner == nullptr || chipKind < 0 || chipKind >= MazeChip::kKindCount) {
        frameworkLog(1, "MazeFloor::setCell: no chip %d\n", chipKind);
        return nullptr;
    }
    // An id of 0 means that the cell keeps the one it has.
    if (cellId != 0) {
        cell->id = cellId;
    }
    // Doubling the side visits all four only as long as Left is the lowest side bit and Up the
    // highest.
    for (std::uint32_t side = MazeSide::Left; side <= MazeSide::Up; side <<= 1) {
        MazeCell* next = (carveSides & side) != 0 ? neighbour(*cell, side) : nullptr;
        // Sides at the grid's edge and sides the cell has closed are left uncarved, even when
        // asked for.
        if (next == nullptr || cell->isClosed(side)) {
            continue;
        }
        // Both cells record the side between them, so both are cleared together; otherwise the
        // passage would be open from one cell only.
        cell->sideState &= ~side;
        next->sideState &= ~MazeSide::opposite(side);
    }
    const MazeChip& chip = owner->chips[chipKind];
    cell->setChip(&chip, true);
    for (std::uint32_t side = MazeSide::Left; side <= MazeSide::Up; side <<= 1) {
        MazeCell* next = (static_cast<std::uint32_t>(chip.open) & side) != 0 ? neighbour(*cell, side) : nullptr;
        if (next != nullptr) {
            // Reserved cells are passed over by placeSeeds, which keeps a seed from landing in
            // front of this chip's opening.
            next->attributes |= MazeCellFlag::Reserved;
        }
    }
    return cell;
}
