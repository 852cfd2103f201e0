// One layer of the run built from its row of the table: the floor sizes,
// the entrances, exits and lifts of each half, the floor roles, every floor
// generated and then finished half by half in the passes' fixed order, and
// the decoration pillars. A layer rebuilt from the run record comes out the
// same, from its recorded stream state and the floors' saved seeds.
#include <algorithm>
#include <initializer_list>

#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace {

constexpr std::int32_t kExitChip = 72;
constexpr std::int32_t kEntranceChip = 74;
constexpr std::int32_t kSquareDefine = 143;
// Limits for the sides of a floor that exists; the upper one also keeps the corner points within
// the fixed grid used for the pillars.
constexpr std::uint32_t kSmallestSide = 4;
constexpr std::uint32_t kLargestSide = 15;

// Null when no cell carries the flag; otherwise the first in collection order.
MazeCell* firstCellWith(MazeFloor& floor, std::uint32_t flag) {
    Zizuz::PArray<MazeCell*> found;
    return floor.collectCellsByAttributes(flag, found) ? found[0] : nullptr;
}

void fillShapes(Zizuz::PArray<std::int32_t>& list, std::initializer_list<std::int32_t> shapes) {
    for (const std::int32_t shape : shapes) {
        (void)list.pushBack(shape);
    }
}

}  // namespace

// Runs every stage of the layer on one stream: sizes, entrances, roles, then each half's floors,
// then the pillars. The stages depend on what the earlier ones set, and each random draw shifts
// all later ones, so adding, removing or moving a draw changes every layer rebuilt from a recorded
// seed.
void MazeLayer::build(MazeMaker* owner, std::int32_t layer, RandMgr* mazeStream,
                      const Infinity::MazeMakeDataTable* table) {
    maker = owner;
    layerIndex = layer;
    stream = mazeStream;
    // Cleared before the early return, so a failed build does not keep rows of an earlier layer.
    layerRow = nullptr;
    crystalRow0 = nullptr;
    crystalRow1 = nullptr;
    if (maker == nullptr || stream == nullptr) {
        return;
    }
    if (table != nullptr && layer >= 0 && static_cast<std::uint32_t>(layer) < table->layers.count()) {
        layerRow = &table->layers[static_cast<std::uint32_t>(layer)];
    }
    if (table != nullptr) {
        for (const InfinityCrystalData& row : table->crystals) {
            // The first two head bytes are the layer and the half. Only the first used row for
            // each half is kept; later duplicates are ignored.
            if (!row.used || row.head[0] != layer) {
                continue;
            }
            if (row.head[1] == 0 && crystalRow0 == nullptr) {
                crystalRow0 = &row;
            } else if (row.head[1] == 1 && crystalRow1 == nullptr) {
                crystalRow1 = &row;
            }
        }
    }
    InfinityRunRecord* record = maker->runRecord;
    if (record != nullptr && layer >= 0 && layer < static_cast<std::int32_t>(MazeMaker::kLayerCount)) {
        std::uint32_t& seed = record->layerSeed[layer];
        // A fresh build records the stream state and a replay leaves the recorded one alone. Both
        // then seed from the record, so they start from the same point. Without a record, or with
        // a layer out of range, the stream simply runs on.
        if (maker->replay == 0) {
            stream->advance(0);
            seed = stream->getState();
        }
        stream->seed(seed);
    }
    sizeFloors();
    placeEntrances();
    assignFloorRoles(table);
    for (std::int32_t half = 0; half < 2; ++half) {
        // Filled by the floors of one half as they are generated and then handed to generateHalf,
        // so they start empty for each half.
        Zizuz::PArray<MazeJunctionPoint> pointLists[2];
        maker->monsterTable.clearAllNames();
        const std::uint32_t count = floorCount(half);
        for (std::uint32_t n = 0; n < count; ++n) {
            MazeFloor& floor = floors[static_cast<std::uint32_t>(half) * 5 + n];
            floor.generate(stream, pointLists);
            // A single floor with a nonzero attempt count marks the whole maker as changed.
            if (floor.attemptCount > 0) {
                maker->changed = 1;
            }
        }
        // Called after the loop because it needs the junction points of all floors in the half.
        generateHalf(half, pointLists);
    }
    placeDecoPillars();
}

// Draws at least two numbers per floor, even for floors without a size, so the number of draws
// here does not depend on the table.
void MazeLayer::sizeFloors() {
    const auto square = maker != nullptr ? maker->define(kSquareDefine) : 0.0f;
    for (std::uint32_t index = 0; index < kFloorCount; ++index) {
        std::uint32_t a = layerRow != nullptr ? layerRow->pairB[index] : 0;
        std::uint32_t b = layerRow != nullptr ? layerRow->pairA[index] : 0;
        // A floor one cell short of a square becomes the square.
        if (static_cast<float>(stream->next() % 100) < square) {
            // Compares areas, not sides: 3 by 8 has 24 cells, one short of 25, and becomes 5 by 5.
            // When the roll succeeds but no square fits, the size stays as it is.
            for (std::uint32_t n = 3; n <= 9; ++n) {
                if (n * n - 1 == a * b) {
                    a = n;
                    b = n;
                    break;
                }
            }
        }
        // One random bit decides which side comes first, so the same table row can give a floor of
        // 4 by 7 or 7 by 4.
        const bool odd = (stream->next() & 1u) != 0;
        std::uint32_t first = odd ? a : b;
        std::uint32_t second = odd ? b : a;
        // A zero side means the floor is absent. Clamping it would turn 0 by 0 into a real floor
        // of 4 by 4.
        if (a * b != 0) {
            first = std::clamp(first, kSmallestSide, kLargestSide);
            second = std::clamp(second, kSmallestSide, kLargestSide);
        }
        MazeFloor& floor = floors[index];
        floor.initGrid(maker, layerIndex, static_cast<std::int32_t>(index), first, second, index >= 5);
        // Floors 0 and 5 begin their halves and get no previous floor, so the chain never crosses
        // from one half to the other.
        if (floor.initialized != 0 && index != 0 && index != 5) {
            MazeFloor& previous = floors[index - 1];
            previous.nextFloor = &floor;
            floor.previousFloor = &previous;
        }
    }
}

// Puts the exit in column 0 of the half's last floor and the entrance in the last column of its
// first floor, both on the middle row: row 3 of 7. It needs the grids from sizeFloors. With one
// floor in the half, that floor gets both.
void MazeLayer::placeEntrances() {
    for (std::uint32_t half = 0; half < 2; ++half) {
        const std::uint32_t count = floorCount(static_cast<std::int32_t>(half));
        if (count == 0) {
            continue;
        }
        MazeFloor& first = floors[half * 5];
        MazeFloor& last = floors[half * 5 + count - 1];
        (void)last.setCell(last.storedRows / 2, 0, kExitChip, 0, 0);
        (void)first.setCell(first.storedRows / 2, first.columns - 1, kEntranceChip, 0, 0);
        if (first.initialized != 0) {
            first.placeElevators(stream);
        }
    }
    // Looked up after the chips and lifts are set, and for every floor, so floors without such a
    // cell hold null.
    for (MazeFloor& floor : floors) {
        floor.entranceCell = firstCellWith(floor, MazeChipFlag::Entrance);
        floor.exitCell = firstCellWith(floor, MazeChipFlag::Exit);
    }
}

// Finishes the generated floors in two sweeps, with the switches placed between them because that
// step works on the half as a whole. The calls within each sweep draw from the shared stream and
// build on one another, so their order is fixed.
void MazeLayer::generateHalf(std::int32_t half, Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    const std::uint32_t count = floorCount(half);
    MazeFloor* first = &floors[static_cast<std::uint32_t>(half) * 5];
    markJunctionPoints(pointLists);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = first[n];
        floor.placeBridges(stream);
        floor.linkGroups();
        floor.enumerateLoops();
        floor.buildLoopSets();
        floor.buildDeadEndChains();
        floor.placeLoopRooms(stream);
    }
    placeSwitches(half, pointLists);
    // The first population takes the elite halls (28) with the first hall
    // family, so that their rules are reached.
    Zizuz::PArray<std::int32_t> halls;
    Zizuz::PArray<std::int32_t> rooms;
    Zizuz::PArray<std::int32_t> firstHalls;
    // Passed to placeSpecialMonsters where a call has no shapes to name.
    const Zizuz::PArray<std::int32_t> none;
    fillShapes(halls, {19, 28});
    fillShapes(rooms, {18, 15, 8, 10, 20});
    fillShapes(firstHalls, {19});
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = first[n];
        floor.placeTrapArea(stream);
        floor.placeSlopes(stream);
        floor.placeRooms(stream);
        floor.computeWeights();
        floor.computePositions();
        // The lists are emptied before the placing passes below, so nothing from an earlier build
        // stays in them.
        floor.treasures.reset();
        floor.objects.reset();
        floor.placeSwitch(stream);
        floor.placeSpecialRoom(stream);
        floor.monsters.reset();
        floor.prepareMonsterCandidates(floor.layerKey, floor.floorIndex, 0);
        // The halls are populated before the other rooms, and each of the two rounds is followed
        // by its own special monster pass, numbered 0 and 1.
        floor.populateRoomsByShape(stream, halls);
        floor.placeSpecialMonsters(stream, none, firstHalls, 0);
        floor.populateRoomsByShape(stream, rooms);
        floor.placeSpecialMonsters(stream, none, none, 1);
        floor.placeBoxRooms(stream);
        floor.fillMonsterWish(stream);
        floor.placeBreakables(stream);
        floor.chooseLightSets(stream);
        floor.markTrapBorders();
    }
    // A sweep of its own, so that no bridge is fixed before every floor of the half is finished.
    for (std::uint32_t n = 0; n < count; ++n) {
        first[n].fixBridge();
    }
}

// Returns the layer to its empty state. The floors receive the owner passed in, since the layer's
// own maker pointer is already null by then, and a size of 0 by 0.
void MazeLayer::clear(MazeMaker* owner) {
    pillars[0].reset();
    pillars[1].reset();
    layerIndex = 0;
    stream = nullptr;
    layerRow = nullptr;
    crystalRow0 = nullptr;
    crystalRow1 = nullptr;
    maker = nullptr;
    for (std::uint32_t n = 0; n < kFloorCount; ++n) {
        floors[n].initGrid(owner, 0, static_cast<std::int32_t>(n), 0, 0, n >= 5);
    }
}
