// A floor made a copy of another: the snapshot a generation takes and puts
// back after each failed attempt. Every cell a copied record names is the
// cell at the same position of this floor.
#include "game/modes/infinity/maze_floor.h"

// Copies another floor's settings, cells, search nodes and placements into this one. Matching
// grids reuse the existing arrays; otherwise they are emptied and resized. Pointers to the other
// floor's cells and nodes become pointers to the same index here, while owner, previousFloor and
// nextFloor are shared as they stand. The arrays must reach their final size before any pointer is
// mapped, since the mapped addresses lie inside them.
void MazeFloor::copyFrom(const MazeFloor& other) {
    if (&other == this) {
        return;
    }
    // Has to be worked out before the stored dimensions are overwritten below.
    const bool sameGrid = cells.count() == other.cells.count() && nodes.count() == other.nodes.count() &&
                          storedRows == other.storedRows && storedColumns == other.storedColumns;
    if (!sameGrid) {
        cells.reset();
        nodes.reset();
    }
    releaseWorkLists();

    storedRows = other.storedRows;
    storedColumns = other.storedColumns;
    rows = other.rows;
    columns = other.columns;
    extraRow = other.extraRow;
    extraColumn = other.extraColumn;
    secondHalf = other.secondHalf;
    resultFlag = other.resultFlag;
    built = other.built;
    floorIndex = other.floorIndex;
    layerKey = other.layerKey;
    switchState = other.switchState;
    previousFloor = other.previousFloor;
    nextFloor = other.nextFloor;
    floorFlags = other.floorFlags;
    nextId = other.nextId;
    initialized = other.initialized;
    owner = other.owner;

    // If either resize fails, both arrays end up empty: the copy loops then do nothing and map
    // returns null for every cell.
    if (!sameGrid && (cells.resize(other.cells.count()) != Zizuz::ZE_RESULT_NO_ERROR ||
                      nodes.resize(other.nodes.count()) != Zizuz::ZE_RESULT_NO_ERROR)) {
        cells.reset();
        nodes.reset();
    }
    const MazeCell* from = other.cells.begin();
    const std::uint32_t cellCount = cells.count();
    const auto map = [this, from, cellCount](const MazeCell* cell) -> MazeCell* {
        // Null and pointers outside the copied range give null. A pointer to the other floor's
        // cell 5 gives cell 5 here.
        if (cell == nullptr || cell < from || cell >= from + cellCount) {
            return nullptr;
        }
        return &cells[static_cast<std::uint32_t>(cell - from)];
    };
    for (std::uint32_t n = 0; n < cellCount; ++n) {
        cells[n].copyFrom(other.cells[n], map);
    }
    const MazeNode* fromNodes = other.nodes.begin();
    const std::uint32_t nodeCount = nodes.count();
    for (std::uint32_t n = 0; n < nodeCount; ++n) {
        const MazeNode& source = other.nodes[n];
        nodes[n].row = source.row;
        nodes[n].column = source.column;
        nodes[n].state = source.state;
        // A root's null parent lies outside the range and so stays null.
        const bool inside = source.parent >= fromNodes && source.parent < fromNodes + nodeCount;
        nodes[n].parent = inside ? &nodes[static_cast<std::uint32_t>(source.parent - fromNodes)] : nullptr;
    }
    entranceCell = map(other.entranceCell);
    exitCell = map(other.exitCell);

    (void)monsters.assign(other.monsters);
    // The assigned placements still name the other floor's cells until this loop redirects them.
    for (MazeMonsterPlacement& placement : monsters) {
        placement.cell = map(placement.cell);
    }
    (void)treasures.assign(other.treasures);
    for (MazeTboxPlacement& placement : treasures) {
        placement.cell = map(placement.cell);
    }
    (void)objects.assign(other.objects);
    for (MazeObjectPlacement& placement : objects) {
        placement.cell = map(placement.cell);
    }
}
