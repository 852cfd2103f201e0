// The route from the entrance to the exit with its distances and reached
// cells, the digs towards an exit out of reach, and the dead-end corridors
// cut back to a stub at their junction or closed off at it.
#include <gtest/gtest.h>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeRoute : public MazeTest::MazeFloorTest {
protected:
    // Entrance at (2, 5) open to the left, exit at (2, 0) open to the right.
    std::unique_ptr<MazeFloor> corridorFloor() {
        auto f = floor(5, 6);
        f->entranceCell = &put(*f, 2, 5, 74);
        f->exitCell = &put(*f, 2, 0, 72);
        return f;
    }
};

TEST_F(MazeRoute, AStraightCorridorIsARouteOfSixCells) {
    auto f = corridorFloor();
    paint(*f, {"", "", ".5555"});
    std::uint32_t digs = 0;
    bool unreached = true;
    EXPECT_EQ(f->traceRoute(digs, unreached), 5);
    EXPECT_FALSE(unreached);
    EXPECT_EQ(digs, 0u);
    ASSERT_EQ(f->route.count(), 6u);
    for (std::int32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(f->route[static_cast<std::uint32_t>(n)], f->cellAt(2, 5 - n)) << "entrance first, exit last";
    }
    EXPECT_EQ(f->cellAt(2, 2)->distanceA, 3u);
    EXPECT_EQ(f->cellAt(2, 0)->distanceA, 0u) << "the exit keeps 0";
    EXPECT_EQ(f->cellAt(2, 2)->reached, 1);
    EXPECT_EQ(f->cellAt(0, 0)->reached, 0);

    // A piece the route search cannot reach is reported.
    put(*f, 0, 2, 5);
    EXPECT_EQ(f->traceRoute(digs, unreached), 5);
    EXPECT_TRUE(unreached);
}

TEST_F(MazeRoute, OneWallBetweenTheRouteAndTheExitIsDug) {
    auto f = corridorFloor();
    // (2, 2) ends facing the entrance side; (2, 1) faces the exit.
    paint(*f, {"", "", ".1455"});
    std::uint32_t digs = 0;
    bool unreached = false;
    EXPECT_EQ(f->traceRoute(digs, unreached), 5);
    EXPECT_EQ(digs, 1u);
    EXPECT_EQ(open(*f, 2, 2), MazeSide::Left | MazeSide::Right);
    EXPECT_EQ(open(*f, 2, 1), MazeSide::Left | MazeSide::Right);

    // Towards a cell that is neither corridor nor room nothing is dug: after
    // five digs the route is given up.
    auto g = corridorFloor();
    paint(*g, {"", "", "..455"});
    put(*g, 2, 1, 78);
    digs = 0;
    EXPECT_EQ(g->traceRoute(digs, unreached), 0);
    EXPECT_EQ(digs, 5u);
    EXPECT_EQ(kind(*g, 2, 2), 3) << "(2, 2) stays a dead end";
}

// The search steps only where both chips open: an entrance facing the wall
// of the exit's chip beside it is no route, and what lies beyond the exit
// is not reached through it.
TEST_F(MazeRoute, AnOpeningIntoANeighboursWallIsNoWayThrough) {
    auto f = floor(4, 4);
    Zizuz::PArray<std::int32_t> exits;
    ASSERT_TRUE(maker().findChips(MazeSide::Down, MazeChipFlag::Exit, 0, exits));
    f->entranceCell = &put(*f, 2, 3, 74);
    f->exitCell = &put(*f, 2, 2, exits[0]);
    paint(*f, {"", "", "", "..9"});
    ASSERT_EQ(open(*f, 2, 3), MazeSide::Left);
    ASSERT_EQ(open(*f, 2, 2), MazeSide::Down);
    std::uint32_t digs = 0;
    bool unreached = false;
    EXPECT_EQ(f->traceRoute(digs, unreached), 0);
    EXPECT_EQ(f->cellAt(2, 2)->reached, 0);
    EXPECT_EQ(f->cellAt(3, 2)->reached, 0);
    // With the exit opening back the two cells are a route of one step.
    put(*f, 2, 2, 72);
    digs = 0;
    EXPECT_EQ(f->traceRoute(digs, unreached), 1);
    EXPECT_EQ(f->route.count(), 2u);
}

TEST_F(MazeRoute, DeadEndCorridorsKeepAStubFacingTheirJunction) {
    // A junction at (0, 2) with branches of two cells to the left, one to
    // the right and three down.
    auto f = floor(5, 5);
    paint(*f, {"4571.", "..A..", "..A..", "..8.."});
    f->trimDeadEnds();
    EXPECT_EQ(kind(*f, 0, 0), 0) << MazeChecks::picture(*f);
    EXPECT_EQ(open(*f, 0, 1), MazeSide::Right) << "the stub faces the junction";
    EXPECT_EQ(open(*f, 1, 2), MazeSide::Up);
    EXPECT_EQ(kind(*f, 1, 2), 4);
    EXPECT_EQ(kind(*f, 2, 2), 0);
    EXPECT_EQ(kind(*f, 3, 2), 0);
    EXPECT_EQ(open(*f, 0, 3), MazeSide::Left) << "a dead end next to its junction stays";
    EXPECT_EQ(open(*f, 0, 2), MazeSide::Left | MazeSide::Down | MazeSide::Right);
}

TEST_F(MazeRoute, WithoutAStubTheJunctionClosesItsSide) {
    auto f = floor(4, 3);
    paint(*f, {"471", ".A.", ".A.", ".8."});
    EXPECT_TRUE(f->trimDeadEnd(3, 1, 0, 0));
    EXPECT_EQ(open(*f, 0, 1), MazeSide::Left | MazeSide::Right);
    EXPECT_EQ(kind(*f, 0, 1), 5);
    for (std::int32_t row = 1; row <= 3; ++row) {
        EXPECT_EQ(kind(*f, row, 1), 0) << row;
        EXPECT_TRUE(f->cellAt(row, 1)->isEmpty());
    }
    // Only a cell with one opening is a dead end, and a corridor without a
    // junction has none to cut back to.
    EXPECT_FALSE(f->trimDeadEnd(0, 1, 0, 0));
    auto g = floor(3, 3);
    paint(*g, {"451"});
    EXPECT_FALSE(g->trimDeadEnd(0, 0, 2, 1));
    EXPECT_EQ(open(*g, 0, 1), MazeSide::Left | MazeSide::Right);
}

}  // namespace
