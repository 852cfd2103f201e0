#include "tests/game/modes/infinity/maze_half.h"

#include <algorithm>

namespace MazeTest {

namespace {

constexpr std::int32_t kExitKind = 72;
constexpr std::int32_t kEntranceKind = 74;

MazeCell* firstWith(MazeFloor& floor, std::uint32_t flag) {
    Zizuz::PArray<MazeCell*> found;
    return floor.collectCellsByAttributes(flag, found) ? found[0] : nullptr;
}

// 1 + (x - 1) x (A - 24) / 48 for the floor's area A clamped to 24-72.
float sizeFactor(const FloorPlan& plan, float x) {
    const float area = static_cast<float>(std::clamp(plan.rows * plan.columns, 24u, 72u));
    return 1.0f + (x - 1.0f) * (area - 24.0f) / 48.0f;
}

}  // namespace

MazeRig::MazeRig(float deadEndDefine, std::uint8_t firstHalfStyle, std::uint8_t secondHalfStyle) {
    InfinityDefineData define;
    define.key = 152;
    define.value = deadEndDefine;
    define.used = true;
    (void)table.defines.pushBack(define);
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

MazeRig::~MazeRig() { delete maker; }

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
    if (count == 0) {
        return;
    }
    MazeFloor& first = halfFloor(maker, layer, half, 0);
    MazeFloor& last = halfFloor(maker, layer, half, count - 1);
    (void)last.setCell(last.storedRows / 2, 0, kExitKind, 0, 0);
    (void)first.setCell(first.storedRows / 2, first.columns - 1, kEntranceKind, 0, 0);
    first.placeElevators(&stream);
    for (std::uint32_t n = 0; n < count; ++n) {
        MazeFloor& floor = halfFloor(maker, layer, half, n);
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

void drawPlan(FloorPlan& plan, bool upperStyle, float deadEndDefine, RandMgr& draws) {
    for (std::uint8_t& value : plan.params) {
        value = 0;
    }
    plan.params[MazeFloor::hallQuotaA] = static_cast<std::uint8_t>(draws.next() % 2);
    if (upperStyle) {
        const auto chance = static_cast<std::uint32_t>(sizeFactor(plan, 2.0f) * 40.0f);
        plan.params[MazeFloor::hallQuotaC] = draws.next() % 100 < chance ? 2 : 1;
    } else {
        plan.params[MazeFloor::hallQuotaB] = 1;
    }
    plan.params[7] = 1;
    std::uint32_t boxes = static_cast<std::uint32_t>(sizeFactor(plan, 1.6f) * deadEndDefine);
    const auto extra = static_cast<std::uint32_t>(sizeFactor(plan, 1.6f) * 0.8f);
    if (extra > 0) {
        boxes += draws.next() % (extra + 1);
    }
    plan.params[MazeFloor::treasureBudget] = static_cast<std::uint8_t>(std::min(boxes, 255u));
}

}  // namespace MazeTest
