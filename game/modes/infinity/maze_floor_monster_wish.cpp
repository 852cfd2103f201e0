// The floor topped up to its wished monster count: whole monster sets in
// the rooms (then the corridors) still free, and rooms whose set would pass
// the wish made treasure rooms while boxes are allowed.
#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Tops the floor up in two passes over the grid, rooms first and corridors second, drawing one
// monster set per free cell and weighing it against the wished count. A set that fits goes through
// placeMonster point by point and its cell is marked occupied; a room whose set does not fit may
// get boxes instead. The exempt counter is raised in populateRoomsByShape, so that step has to
// come first for its exemptions to count here.
constexpr std::int32_t kFourWayShape = 4;

}  // namespace

void MazeFloor::fillMonsterWish(RandMgr* stream) {
    if (stream == nullptr) {
        return;
    }
    const auto wish = static_cast<std::int8_t>(plan[wishedMonsterCount]);
    for (std::uint32_t sweep = 0; sweep < 2; ++sweep) {
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                MazeCell* cell = cellAt(row, column);
                if (cell->chip == nullptr || occupiedCells.contains(cell) || cell->chip->monsterSets.count() == 0) {
                    continue;
                }
                const MazeChip& chip = *cell->chip;
                const bool corridor = (chip.flags & MazeChipFlag::Corridor) != 0;
                // The corridor pass leaves out four-way pieces and takes no more cells once the
                // list holds more than the wish, a test that ignores the exemptions.
                if (sweep == 0 ? corridor
                               : !(monsters.count() <= static_cast<std::uint32_t>(plan[wishedMonsterCount]) &&
                                   corridor && chip.group != kFourWayShape)) {
                    continue;
                }
                const MazePointSet& set = chip.monsterSets[stream->next() % chip.monsterSets.count()];
                const auto points = static_cast<std::int8_t>(set.count);
                const auto placed = static_cast<std::int8_t>(monsters.count());
                const auto exempt = static_cast<std::int8_t>(counters[exemptMonsters]);
                // The sum has to stay strictly below the wish: with a wish of 10, 8 placed and 2
                // exempt, a set of 3 gives 9 and is placed, while a set of 4 gives 10 and is
                // refused. Signed arithmetic lets the exemptions outnumber the monsters.
                if (static_cast<std::int8_t>(points - exempt + placed) < wish) {
                    if (set.count + monsters.count() >= kMostMonsters) {
                        frameworkLog(2, "%d-%d[%d,%d]: 魔獣の最大数(%d)に達しました\n", layerKey, floorIndex, cell->row,
                                     cell->column, kMostMonsters);
                        continue;
                    }
                    for (std::uint32_t n = 0; n < set.count; ++n) {
                        (void)placeMonster(stream, set.points[n], *cell, false, false, false, nullptr);
                    }
                    // Comes after the points are placed, because set refers into the chip the cell
                    // held before this call.
                    if (sweep == 1) {
                        toRoomPiece(*cell);
                    }
                    cell->attributes |= MazeCellFlag::Used;
                    markOccupied(cell);
                } else if (sweep == 0 && treasures.count() <= kMostTreasures - 1 && chip.tboxEmpty == 0) {
                    frameworkLog(2, "%d-%d[%d,%d]: 魔獣の希望数(%d)を超えたため宝箱に変換しました\n", layerKey, floorIndex,
                                 cell->row, cell->column, wish);
                    (void)placeRoomBoxes((cell->attributes & MazeCellFlag::Traps) != 0 ? 1 : 0, *cell, 0);
                } else {
                    frameworkLog(2, "%d-%d[%d,%d]: 魔獣の希望数(%d)に達しました\n", layerKey, floorIndex, cell->row,
                                 cell->column, wish);
                }
            }
        }
    }
}
