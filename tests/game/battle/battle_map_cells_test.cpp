// The battle map's pure grid arithmetic: the area limits, the cell of a
// point (truncation, the edges, values that are no numbers), the step
// direction codes, and the flood and descent over a grid whose states a
// case writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/battle/battle_map.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::Math::Vector3;

// The cases build a BattleMap on a null pointer and call its arithmetic directly, so each expected
// value can be worked out by hand. They rest on one layout: 40 x 40 cells of 0.5 units round the
// centre, stored row by row in cellState. The later cases use the FloodedGrid fixture, which
// writes states straight into that array. There the order matters: floodFrom turns free cells into
// step counts and traceRoute walks down those counts, so a flood comes before a descent.
TEST(BattleMapCells, AreaLimitsWarnOnce) {
    ZizuzTest::RecordingSink log;
    BattleMap map(nullptr);
    map.setCircle(24.0f / 2.0f);
    EXPECT_EQ(map.radius, 10.0f);
    EXPECT_FLOAT_EQ(map.extent(), 20.0f);
    map.setRectangle(30.0f, 10.0f);
    EXPECT_EQ(map.width, 20.0f);
    EXPECT_EQ(map.depth, 10.0f);
    // A circle's extent is its diameter, a rectangle's its diagonal: the clamped 20 x 10 gives
    // sqrt(400 + 100).
    EXPECT_FLOAT_EQ(map.extent(), std::sqrt(500.0f));
    map.setCircle(4.0f);
    int circleLines = 0;
    int rectangleLines = 0;
    const auto lines = log.lines();
    const auto levels = log.levels();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        circleLines += levels[n] == 1 && lines[n] == "戦闘マップの設定サイズが制限を超えています。円の最大サイズは直径(20)です。\n";
        rectangleLines +=
            levels[n] == 1 && lines[n] == "戦闘マップの設定サイズが制限を超えています。四角の最大サイズは(20 x 20)です。\n";
    }
    EXPECT_EQ(circleLines, 1);
    EXPECT_EQ(rectangleLines, 1);
}

// A cell index is (offset + 10) / 0.5 truncated toward zero. So -10.3 gives -0.6 and still lands
// in cell 0, while -10.6 gives -1.2 and fails; 10.3 gives 40 and fails unless clamp pulls it back
// to 39.
TEST(BattleMapCells, CellOfAPoint) {
    BattleMap map(nullptr);
    map.centre = Zizuz::Math::Vector4(100.0f, 5.0f, -50.0f, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float dx;
        float dz;
        bool clamp;
        bool found;
        std::int32_t column;
        std::int32_t row;
    } cases[] = {
        {0.0f, 0.0f, false, true, 20, 20},     {-10.3f, 0.0f, false, true, 0, 20},  // less than a cell below: 0
        {-10.6f, 0.0f, false, false, 0, 0},    {10.3f, 0.0f, false, false, 0, 0},   // above the high edge fails
        {10.3f, -12.0f, true, true, 39, 0},    {9.99f, 9.74f, false, true, 39, 39},
        {nan, 0.0f, false, false, 0, 0},       {nan, 0.0f, true, true, 0, 20},
        {1e30f, -1e30f, false, false, 0, 0},   {1e30f, -1e30f, true, true, 39, 0},
        {-0.3f, 0.26f, false, true, 19, 20},
    };
    for (const auto& c : cases) {
        GridCell cell{-7, -7};
        const bool found = map.cellOf(Vector3(100.0f + c.dx, 0.0f, -50.0f + c.dz), c.clamp, cell);
        EXPECT_EQ(found, c.found) << c.dx << "," << c.dz;
        if (found) {
            EXPECT_EQ(cell.column, c.column) << c.dx << "," << c.dz;
            EXPECT_EQ(cell.row, c.row) << c.dx << "," << c.dz;
        } else {
            EXPECT_EQ(cell.column, -7) << "a failed look-up writes nothing";
        }
    }
    const Vector3 middle = map.cellCentre(20, 20, false);
    EXPECT_FLOAT_EQ(middle.getX(), 100.25f);
    EXPECT_FLOAT_EQ(middle.getY(), 5.0f);
    EXPECT_FLOAT_EQ(middle.getZ(), -49.75f);
    EXPECT_EQ(map.cellCentre(40, 0, true).getY(), BattleMap::kNoGround);
    EXPECT_EQ(map.heightAt(-1, 3), BattleMap::kNoGround);
    // Column 40 of row 2 would be index 2 * 40 + 40 = 120, the first cell of row 3, so a check of
    // the array's size alone would not catch it.
    map.setCellState(40, 2, -3);
    map.setCellState(2, -1, -3);
    for (std::int16_t state : map.cellState) {
        ASSERT_EQ(state, 0) << "writes off the grid change nothing";
    }
}

// A smaller offset of half the larger one still gives a straight code, as (1, 2) does with 8; two
// thirds, as in (2, 3), gives a diagonal one. No offset at all shares code 1 with a step toward
// lower rows.
TEST(BattleMapCells, DirectionCodes) {
    const struct {
        std::int32_t dx;
        std::int32_t dy;
        std::int32_t code;
    } cases[] = {{0, 0, 1}, {0, 3, 8}, {0, -3, 1}, {1, 2, 8}, {3, 0, 5}, {-3, 0, 4}, {2, -1, 5},
                 {1, 1, 6}, {2, 3, 6}, {1, -1, 2}, {-1, 1, 7}, {-1, -1, 3}, {-3, -2, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(BattleMap::directionCode(10, 10, 10 + c.dx, 10 + c.dy), c.code) << c.dx << "," << c.dy;
    }
}

// A grid with ground everywhere and the states a case draws.
class FloodedGrid : public ::testing::Test {
protected:
    void block(std::int32_t column, std::int32_t row, std::int16_t state) {
        map.cellState[row * BattleMap::kCells + column] = state;
    }
    std::int16_t at(std::int32_t column, std::int32_t row) const {
        return map.cellState[row * BattleMap::kCells + column];
    }
    BattleMap map{nullptr};
    CellPath path;
};

// The straight way to (22, 20) is blocked, so its count goes round through row 19: (20, 19), (21,
// 19), (22, 19), (22, 20), four steps.
TEST_F(FloodedGrid, FloodCountsFourNeighbourSteps) {
    block(21, 20, BattleMap::kBeyondMove);
    block(5, 5, BattleMap::kOutside);
    // An enclosed cell the flood never reaches.
    for (const GridCell c : {GridCell{30, 29}, GridCell{29, 30}, GridCell{31, 30}, GridCell{30, 31}}) {
        block(c.column, c.row, BattleMap::kOccupied);
    }
    map.floodFrom(20, 20);
    EXPECT_EQ(at(20, 20), 0);
    EXPECT_EQ(at(20, 19), 1);
    EXPECT_EQ(at(19, 20), 1);
    EXPECT_EQ(at(21, 20), BattleMap::kBeyondMove) << "never entered";
    EXPECT_EQ(at(22, 20), 4) << "round the blocked cell";
    EXPECT_EQ(at(23, 23), 6);
    EXPECT_EQ(at(5, 5), BattleMap::kOutside);
    // This cell was 0 before the flood, so afterwards kOccupied can mean unreached as well as
    // taken; the open diagonals do not let the flood in.
    EXPECT_EQ(at(30, 30), BattleMap::kOccupied) << "free but unreached";
}

TEST_F(FloodedGrid, DescentLengthsAndDeadEnds) {
    map.floodFrom(20, 20);
    // The flood counts straight steps but the descent may also go diagonally: (23, 23) holds 6 and
    // takes three diagonals. The path is stored from the far cell back to the flood's origin.
    EXPECT_FLOAT_EQ(map.traceRoute(GridCell{20, 20}, GridCell{23, 23}, path, false), 3.0f * std::sqrt(2.0f));
    ASSERT_EQ(path.count, 4u);
    EXPECT_EQ(path.cells[1].column, 22);
    EXPECT_EQ(path.cells[3].column, 20);
    EXPECT_FLOAT_EQ(map.traceRoute(GridCell{20, 20}, GridCell{24, 20}, path, false), 4.0f);
    EXPECT_EQ(map.traceRoute(GridCell{20, 20}, GridCell{20, 20}, path, false), 0.0f);
    EXPECT_EQ(path.count, 1u);
    // A start whose neighbours are all blocked or higher is stuck.
    map.floodFrom(20, 20);
    for (std::int32_t dc = -1; dc <= 1; ++dc) {
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            if (dc != 0 || dr != 0) {
                block(10 + dc, 10 + dr, BattleMap::kOccupied);
            }
        }
    }
    EXPECT_EQ(map.traceRoute(GridCell{20, 20}, GridCell{10, 10}, path, false), -1.0f);
    EXPECT_EQ(path.count, 0u) << "a stuck descent clears its path";
    EXPECT_EQ(map.traceRoute(GridCell{20, 20}, GridCell{40, 10}, path, false), -1.0f);
}

}  // namespace
