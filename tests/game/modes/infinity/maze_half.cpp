/*
 * Builds floors for tests in three stages that share the maker's floors and one random stream.
 * Preparing sets up and links the grids, generating fills them, and finishing runs the later
 * passes over the whole half; each stage needs the one before it. The junction point lists handed
 * to the generation go on to the finishing passes. A whole layer is built by running these stages
 * for both halves, with the floor roles given out between preparing and generating. Since all
 * draws come from the one stream, changing the order of calls changes the floors a seed gives.
 */
#include "tests/game/modes/infinity/maze_half.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace MazeTest {

namespace {

constexpr std::int32_t kExitKind = 72;
constexpr std::int32_t kEntranceKind = 74;

// Takes the first match in the floor's own collecting order, or null when no cell carries the
// flag.
MazeCell* firstWith(MazeFloor& floor, std::uint32_t flag) {
    Zizuz::PArray<MazeCell*> found;
    return floor.collectCellsByAttributes(flag, found) ? found[0] : nullptr;
}

// 1 + (x - 1) x (A - 24) / 48 for the floor's area A clamped to 24-72.
float sizeFactor(const FloorPlan& plan, float x) {
    // A 5 x 5 floor has area 25 and with x = 2 gives 1 + 1 / 48, about 1.02; a 9 x 9 floor is cut
    // from 81 to 72 and gives 2.
    const float area = static_cast<float>(std::clamp(plan.rows * plan.columns, 24u, 72u));
    return 1.0f + (x - 1.0f) * (area - 24.0f) / 48.0f;
}

}  // namespace

MazeRig::MazeRig(float deadEndDefine, std::uint8_t firstHalfStyle, std::uint8_t secondHalfStyle) {
    const std::pair<std::int32_t, float> defines[] = {{152, deadEndDefine}, {141, 1.0f}, {142, 20.0f}, {147, 50.0f},
                                                      {148, 50.0f},         {155, 2.0f}, {156, 1.5f}, {157, 1.0f},
                                                      {158, 1.2f},          {162, 40.0f}};
    for (const auto& [key, value] : defines) {
        InfinityDefineData define;
        define.key = key;
        define.value = value;
        define.used = true;
        (void)table.defines.pushBack(define);
    }
    // The room pieces: one box, or two linked boxes in a trap area, and
    // the wedge room's anchor.
    for (std::int32_t group = 11; group <= 14; ++group) {
        for (std::uint32_t boxes = 1; boxes <= 2; ++boxes) {
            InfinityPosData row;
            row.key = group;
            row.weight = 1;
            for (std::uint32_t slot = 0; slot < InfinityPosData::kPositions; ++slot) {
                // Slots past the wanted number of boxes hold 1000 in all four fields. A row of two
                // has boxes at x = 0 and x = 3.
                const bool kept = slot < boxes;
                row.x[slot] = kept ? 3.0f * static_cast<float>(slot) : 1000.0f;
                row.y[slot] = kept ? 0.0f : 1000.0f;
                row.z[slot] = kept ? 1.0f : 1000.0f;
                row.w[slot] = kept ? 90.0f : 1000.0f;
            }
            row.used = true;
            (void)table.posTbox.pushBack(row);
        }
        InfinityLayoutData anchor;
        anchor.category = 3;
        anchor.key = group;
        const float values[4] = {2.0f, 0.0f, -1.0f, 30.0f};
        for (std::uint32_t n = 0; n < 4; ++n) {
            // The block stores raw 32-bit words, so each float goes in by its bits: 2.0 becomes
            // 0x40000000, where a plain conversion would store the integer 2.
            anchor.block.values[n] = std::bit_cast<std::uint32_t>(values[n]);
        }
        anchor.used = true;
        (void)table.layouts.pushBack(anchor);
    }
    for (std::uint32_t layer = 0; layer < MazeMaker::kLayerCount; ++layer) {
        InfinityLayerData row;
        row.params[3] = firstHalfStyle;
        row.params[4] = secondHalfStyle;
        row.used = true;
        (void)table.layers.pushBack(row);
    }
    maker = new MazeMaker();
    if (maker != nullptr) {
        maker->buildChips(&table, nullptr);
    }
}

// The body runs before the members are destroyed, so the table the maker was built from is still
// alive while the maker goes.
MazeRig::~MazeRig() { delete maker; }

// Floors 0 to 4 belong to half 0 and 5 to 9 to half 1, so half 1 with n = 2 is floor 7. Nothing is
// checked here: an n of 5 would reach into the other half.
MazeFloor& halfFloor(MazeMaker& maker, std::int32_t layer, std::int32_t half, std::uint32_t n) {
    return maker.layers[layer].floors[static_cast<std::uint32_t>(half) * 5 + n];
}

void prepareHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, const FloorPlan* plans, std::uint32_t count,
                 RandMgr& stream) {
    count = std::min(count, 5u);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = halfFloor(maker, layer, half, n);
        floor.initGrid(&maker, layer, half * 5 + static_cast<std::int32_t>(n), plans[n].rows, plans[n].columns,
                       half == 1);
        for (std::uint32_t k = 0; k < MazeFloor::kCounterCount; ++k) {
            floor.plan[k] = plans[n].params[k];
            floor.counters[k] = plans[n].params[k];
        }
        if (n > 0) {
            MazeFloor& previous = halfFloor(maker, layer, half, n - 1);
            previous.nextFloor = &floor;
            floor.previousFloor = &previous;
        }
    }
    // Without this return, count - 1 would wrap round to the largest unsigned value and index far
    // outside the floors.
    if (count == 0) {
        return;
    }
    MazeFloor& first = halfFloor(maker, layer, half, 0);
    // With a single floor, first and last are the same one. The exit goes into column 0 and the
    // entrance into the last requested column, so they stay apart, and counting requested columns
    // keeps the entrance out of a filler column.
    MazeFloor& last = halfFloor(maker, layer, half, count - 1);
    (void)last.setCell(last.storedRows / 2, 0, kExitKind, 0, 0);
    (void)first.setCell(first.storedRows / 2, first.columns - 1, kEntranceKind, 0, 0);
    first.placeElevators(&stream);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = halfFloor(maker, layer, half, n);
        // The cells are looked up after the lifts are placed, so the search sees the finished
        // set-up. A floor without such a cell gets null.
        floor.entranceCell = firstWith(floor, MazeChipFlag::Entrance);
        floor.exitCell = firstWith(floor, MazeChipFlag::Exit);
    }
}

void generateHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, std::uint32_t count, RandMgr& stream,
                  Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    for (std::uint32_t n = 0; n < std::min(count, 5u); ++n) {
        halfFloor(maker, layer, half, n).generate(&stream, pointLists);
    }
}

void finishHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, RandMgr& stream,
                Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    MazeLayer& header = maker.layers[layer];
    // The count comes from the layer's header and not from the caller, so it has to match the
    // number of floors that were prepared and generated.
    const std::uint32_t count = header.floorCount(half);
    header.markJunctionPoints(pointLists);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = halfFloor(maker, layer, half, n);
        floor.placeBridges(&stream);
        floor.linkGroups();
        floor.enumerateLoops();
        floor.buildLoopSets();
        floor.buildDeadEndChains();
        floor.placeLoopRooms(&stream);
    }
    // The switches are placed for the half as a whole, so the loop above has to be through with
    // all its floors first. That is why the passes are split into several loops over the floors.
    header.placeSwitches(half, pointLists);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = halfFloor(maker, layer, half, n);
        floor.placeTrapArea(&stream);
        floor.placeSlopes(&stream);
        floor.placeRooms(&stream);
        floor.computeWeights();
        floor.computePositions();
        // Both lists are emptied before the switch and special room passes; a reset further down
        // would throw away whatever those passes add.
        floor.treasures.reset();
        floor.objects.reset();
        floor.placeSwitch(&stream);
        floor.placeSpecialRoom(&stream);
        floor.monsters.reset();
        floor.placeBoxRooms(&stream);
        floor.markTrapBorders();
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        halfFloor(maker, layer, half, n).fixBridge();
    }
}

void buildLayer(MazeMaker& maker, std::int32_t layer, RandMgr& stream) {
    MazeLayer& header = maker.layers[layer];
    header.maker = &maker;
    header.layerIndex = layer;
    header.stream = &stream;
    header.layerRow = nullptr;
    header.crystalRow0 = header.crystalRow1 = nullptr;
    const Infinity::MazeMakeDataTable* table = maker.table;
    if (table != nullptr && static_cast<std::uint32_t>(layer) < table->layers.count()) {
        header.layerRow = &table->layers[static_cast<std::uint32_t>(layer)];
        for (const InfinityCrystalData& row : table->crystals) {
            // A second head value of 0 selects the first slot and any other value the second. A
            // slot is filled only while it is null, so the first matching row of the table wins.
            const InfinityCrystalData** slot = row.head[1] == 0 ? &header.crystalRow0 : &header.crystalRow1;
            if (row.head[0] == layer && *slot == nullptr) {
                *slot = &row;
            }
        }
    }
    // All ten floors start as grids of size 0, so floors this layer does not use keep no cells
    // from an earlier build.
    for (std::int32_t n = 0; n < 10; ++n) {
        header.floors[n].initGrid(&maker, layer, n, 0, 0, n >= 5);
    }
    maker.boxes.reset();
    maker.roleCount = 0;
    maker.usedRoles = 0;
    for (std::int32_t half = 0; half < 2; ++half) {
        FloorPlan plans[5];
        const std::uint32_t count = header.floorCount(half);
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::uint32_t index = static_cast<std::uint32_t>(half) * 5 + n;
            std::uint32_t a = header.layerRow->pairB[index];
            std::uint32_t b = header.layerRow->pairA[index];
            // One number is drawn per floor even when both sizes are equal, which keeps the stream
            // in step. Sizes 3 (pairA) and 18 (pairB) give 4 rows and 15 columns after the clamp,
            // or 15 rows and 4 columns when swapped.
            if ((stream.next() & 1u) != 0) {
                std::swap(a, b);
            }
            plans[n].rows = std::clamp(b, 4u, 15u);
            plans[n].columns = std::clamp(a, 4u, 15u);
        }
        prepareHalf(maker, layer, half, plans, count, stream);
    }
    // The roles come after both halves are prepared, because preparing writes each floor's plan
    // and counters and would overwrite what the roles set.
    header.assignFloorRoles(table);
    for (std::int32_t half = 0; half < 2; ++half) {
        // The lists are new for each half, so junction points of the first do not leak into the
        // second.
        Zizuz::PArray<MazeJunctionPoint> points[2];
        generateHalf(maker, layer, half, header.floorCount(half), stream, points);
        finishHalf(maker, layer, half, stream, points);
    }
    header.placeDecoPillars();
}

void drawPlan(FloorPlan& plan, bool upperStyle, float deadEndDefine, RandMgr& draws) {
    for (std::uint8_t& value : plan.params) {
        value = 0;
    }
    plan.params[MazeFloor::hallQuotaA] = static_cast<std::uint8_t>(draws.next() % 2);
    if (upperStyle) {
        // The chance in percent grows with the floor: 40 up to 24 cells, 60 at 48 and 80 from 72
        // on.
        const auto chance = static_cast<std::uint32_t>(sizeFactor(plan, 2.0f) * 40.0f);
        plan.params[MazeFloor::hallQuotaC] = draws.next() % 100 < chance ? 2 : 1;
    } else {
        plan.params[MazeFloor::hallQuotaB] = 1;
    }
    plan.params[7] = 1;
    // With a define of 2 this is 2 for a floor of 24 cells and 1.6 x 2 = 3.2, cut to 3, for one of
    // 72.
    std::uint32_t boxes = static_cast<std::uint32_t>(sizeFactor(plan, 1.6f) * deadEndDefine);
    const auto extra = static_cast<std::uint32_t>(sizeFactor(plan, 1.6f) * 0.8f);
    // A small floor has 0.8 cut to 0 and draws nothing, a large one has 1.28 cut to 1 and draws 0
    // or 1 more. The number of draws therefore depends on the floor's size.
    if (extra > 0) {
        boxes += draws.next() % (extra + 1);
    }
    // The limit is applied before the cast, since 256 would become 0 in a byte.
    plan.params[MazeFloor::treasureBudget] = static_cast<std::uint8_t>(std::min(boxes, 255u));
}

}  // namespace MazeTest
