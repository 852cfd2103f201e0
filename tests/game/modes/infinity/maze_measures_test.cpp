// A finished maze's measures: distances to the exit, heights along the
// paths from the entrance, and the share of gimmick chips.
#include <gtest/gtest.h>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeMeasures : public MazeTest::MazeFloorTest {
protected:
    // Entrance (0, 4) open to the left, exit (0, 0) open to the right,
    // corridors between them and a branch down from (0, 2).
    std::unique_ptr<MazeFloor> measured(std::int32_t middle) {
        auto f = floor(3, 5);
        f->entranceCell = &put(*f, 0, 4, 74);
        f->exitCell = &put(*f, 0, 0, 72);
        put(*f, 0, 1, 5);
        put(*f, 0, 2, 12);
        put(*f, 0, 3, middle);
        paint(*f, {"", "..A", "..8"});
        return f;
    }
};

TEST_F(MazeMeasures, DistancesToTheExitLeaveTheEntranceAndTheExitAt0) {
    auto f = measured(5);
    for (MazeCell& cell : f->cells) {
        cell.distanceB = 9;
    }
    f->measureExitDistance();
    EXPECT_EQ(f->cellAt(0, 0)->distanceB, 0u);
    EXPECT_EQ(f->cellAt(0, 4)->distanceB, 0u);
    EXPECT_EQ(f->cellAt(0, 1)->distanceB, 1u);
    EXPECT_EQ(f->cellAt(0, 2)->distanceB, 2u);
    EXPECT_EQ(f->cellAt(2, 2)->distanceB, 4u);
    EXPECT_EQ(f->cellAt(2, 4)->distanceB, 0u) << "a cell no search reaches";
}

TEST_F(MazeMeasures, HeightsStepFourUnitsALevelFromTheEntrance) {
    // Without slopes every reached cell lies at 0.
    auto flat = measured(5);
    for (MazeCell& cell : flat->cells) {
        cell.y = 3.0f;
    }
    flat->computeHeights();
    EXPECT_EQ(flat->cellAt(2, 2)->y, 0.0f);
    EXPECT_EQ(flat->minHeight, 0.0f);
    EXPECT_EQ(flat->maxHeight, 0.0f);
    EXPECT_EQ(flat->cellAt(1, 0)->y, 3.0f) << "an empty cell keeps its value";
    // A first-kind ramp at (0, 3) rising towards its left end: every cell
    // beyond it, the exit and the branch, lies one level up.
    auto ramp = measured(16);
    ramp->computeHeights();
    EXPECT_EQ(ramp->cellAt(0, 3)->y, 0.0f);
    EXPECT_EQ(ramp->cellAt(0, 2)->y, 4.0f);
    EXPECT_EQ(ramp->cellAt(2, 2)->y, 4.0f);
    EXPECT_EQ(ramp->cellAt(0, 0)->y, 4.0f);
    EXPECT_EQ(ramp->minHeight, 0.0f);
    EXPECT_EQ(ramp->maxHeight, 4.0f);
    // No entrance: no height at all.
    ramp->entranceCell = nullptr;
    ramp->computeHeights();
    EXPECT_EQ(ramp->minHeight, 1000.0f);
    EXPECT_EQ(ramp->maxHeight, -1000.0f);
}

TEST_F(MazeMeasures, TheGimmickRatioIsTheShareOfTheNonEmptyCells) {
    // 20 of 25 cells in use, two of them ramps.
    auto f = floor(5, 5);
    paint(*f, {"55555", "55555", "55555", "55555"});
    put(*f, 1, 1, 16);
    put(*f, 2, 3, 24);
    EXPECT_FLOAT_EQ(f->gimmickRatio(), 0.1f);
    put(*f, 3, 3, 33);
    EXPECT_FLOAT_EQ(f->gimmickRatio(), 0.15f) << "level junctions count";
    auto empty = floor(4, 4);
    EXPECT_EQ(empty->gimmickRatio(), 0.0f);
}

}  // namespace
