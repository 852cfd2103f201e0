// The maze carving: the weight of a wall between two runs, the regions
// joined into one by carved walls, the corridor pieces of the carved sides,
// and the rooms widened where a carved side meets one of their walls.
#include <gtest/gtest.h>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeCarving : public MazeTest::MazeFloorTest {};

TEST_F(MazeCarving, AWallWeighsMostBetweenRunsOfThreeCellsTogether) {
    struct Case {
        std::uint32_t maxSide;
        std::uint32_t run;
        float weight;
    };
    const Case cases[] = {{4, 3, 256.0f}, {4, 2, 81.0f}, {4, 4, 81.0f}, {4, 6, 1.0f},
                          {4, 7, 0.0f},   {4, 9, 0.0f},  {15, 3, 50625.0f}, {15, 18, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(MazeFloor::carveWeight(c.maxSide, c.run), c.weight) << c.maxSide << " " << c.run;
    }
}

TEST_F(MazeCarving, CellsOfOneRegionAreOnlyGivenTheirPieces) {
    auto f = floor(4, 5);
    for (MazeCell& cell : f->cells) {
        cell.id = 7;
    }
    // One side carved by hand between (1, 1) and (1, 2).
    f->cellAt(1, 1)->openSide(MazeSide::Right, false);
    f->cellAt(1, 2)->openSide(MazeSide::Left, false);
    RandMgr stream = seeded(5);
    f->carveMaze(&stream);
    EXPECT_EQ(drawsBetween(seeded(5), stream), 0);
    EXPECT_EQ(open(*f, 1, 1), MazeSide::Right);
    EXPECT_EQ(open(*f, 1, 2), MazeSide::Left);
    for (const MazeCell& cell : f->cells) {
        if (&cell != f->cellAt(1, 1) && &cell != f->cellAt(1, 2)) {
            EXPECT_EQ(cell.chip->kind, 0);
        }
    }
}

TEST_F(MazeCarving, TheCarvedWallsJoinEveryRegionTheWallsAllow) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        auto f = floor(6, 9);
        // Walled cells (the seeds of an attempt) and a hall.
        for (const auto& at : {std::pair{2, 3}, {4, 7}}) {
            f->setCell(at.first, at.second, 0, 0, 0)->attributes |= MazeCellFlag::Reserved;
        }
        f->counters[MazeFloor::hallQuotaA] = 1;
        RandMgr stream = seeded(seed);
        ASSERT_EQ(f->placeHallsA(&stream), 1u);
        const auto before = std::make_unique<MazeFloor>();
        before->copyFrom(*f);
        f->carveMaze(&stream);
        EXPECT_EQ(MazeChecks::checkCarvedRegions(*before, *f), "") << seed;
        EXPECT_EQ(kind(*f, 2, 3), 0);
        EXPECT_NE(f->cellAt(2, 3)->id, f->cellAt(0, 0)->id) << "a walled cell never joins";
        // Every corridor piece opens exactly where the walls were carved,
        // and every opening is joined.
        std::uint32_t joined = 0;
        for (const MazeCell& cell : f->cells) {
            if (cell.isFiller != 0 || cell.id != f->cellAt(0, 0)->id) {
                continue;
            }
            ++joined;
            if (cell.chip->kind >= 1 && cell.chip->kind <= 15) {
                EXPECT_EQ(static_cast<std::uint32_t>(cell.chip->open), ~cell.sideState & MazeCell::kUncarvedMask)
                    << seed;
            }
            for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
                const MazeCell* next = f->neighbour(cell, side);
                if ((cell.chip->open & static_cast<std::int32_t>(side)) != 0) {
                    ASSERT_NE(next, nullptr);
                    EXPECT_TRUE(MazeFloor::areJoined(cell, *next)) << seed << "\n" << MazeChecks::picture(*f);
                }
            }
        }
        EXPECT_EQ(joined, 6u * 9u - 2u) << "all but the walled cells joined";
    }
}

TEST_F(MazeCarving, ACarvedSideWidensARoomAndIsDroppedTowardsOtherPieces) {
    auto f = floor(3, 5);
    for (MazeCell& cell : f->cells) {
        cell.id = 1;
    }
    // A room open to the left at (1, 2) and an exit at (1, 4); (1, 3)
    // has sides carved towards both and towards (0, 3).
    put(*f, 1, 2, 52);
    put(*f, 1, 4, 72);
    MazeCell& middle = *f->cellAt(1, 3);
    middle.openSide(MazeSide::Left | MazeSide::Right | MazeSide::Up, true);
    f->cellAt(0, 3)->openSide(MazeSide::Down, true);
    RandMgr stream = seeded(2);
    f->carveMaze(&stream);
    EXPECT_EQ(open(*f, 1, 2), MazeSide::Left | MazeSide::Right) << "the room gains the side";
    EXPECT_EQ(kind(*f, 1, 2), 60);
    EXPECT_FALSE(f->cellAt(1, 2)->isClosed(MazeSide::Right));
    EXPECT_EQ(kind(*f, 1, 4), 72) << "the exit is left as it is";
    EXPECT_EQ(open(*f, 1, 3), MazeSide::Left | MazeSide::Up) << "the side towards the exit is dropped";
    EXPECT_EQ(open(*f, 0, 3), MazeSide::Down);
}

}  // namespace
