// The floor's events as the run state keeps them: visited cells, the monster
// house's kind and trigger, the switch crossing's kind and the minimap's
// bridge pieces.
#include <gtest/gtest.h>

#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Sets up one dungeon floor by hand and checks how its events are kept in flags, work values and
// the run's per-floor arrays. The fixture puts the run on layer 1, floor 3, which those arrays
// hold at index 10 * 1 + 3 = 13. The tests then give grid cells a chip or push placements that
// point at those cells, and call the dungeon. Those calls take no floor argument, so the run's
// position has to match the grid built here.
class FloorEvents : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        enter("i2003", true);
        run().layer = 1;
        run().half = 0;
        run().floor = 3;
        run().atLanding = 0;
        grid().initGrid(&maker(), 1, 3, 9, 5, false);
    }
    MazeFloor& grid() { return maker().layers[1].floors[3]; }
    std::uint8_t visitedByte(std::uint32_t n) { return run().visitedCells[13][n]; }
};

TEST_F(FloorEvents, AVisitSetsTheCellsBitOfTheFloor) {
    ASSERT_EQ(grid().storedRows, 9);
    // Row 2, column 3 of nine stored rows: bit 29.
    infinity().markCellVisited(2, 3, true);
    // Bits run down the columns: 3 * 9 + 2 = 29, which is byte 29 / 8 = 3 and bit 29 % 8 = 5.
    EXPECT_EQ(visitedByte(3), 1u << 5);
    EXPECT_TRUE(infinity().isCellVisited(2, 3));
    infinity().markCellVisited(2, 3, false);
    EXPECT_EQ(visitedByte(3), 0u);
    // Outside the grid, or off a floor map: nothing.
    for (const auto& rc : {std::pair{-1, 0}, std::pair{9, 0}, std::pair{0, 99}}) {
        infinity().markCellVisited(rc.first, rc.second, true);
    }
    enter("d8010", true);
    // Cell 0, 0 lies inside the grid, so only the map's name keeps this visit from being recorded.
    infinity().markCellVisited(0, 0, true);
    for (std::uint32_t n = 0; n < InfinityRun::kVisitedBytes; ++n) {
        EXPECT_EQ(visitedByte(n), 0u) << n;
    }
}

TEST_F(FloorEvents, AHouseCellWakesOnlyWhatStandsOnIt) {
    MazeChip& house = maker().chips[90];
    house.group = 19;
    MazeCell* visited = grid().cellAt(1, 1);
    MazeCell* other = grid().cellAt(3, 3);
    visited->chip = &house;
    other->chip = &house;
    MazeObjectPlacement here;
    here.cell = visited;
    here.eventFlag = 31000;
    MazeObjectPlacement there;
    there.cell = other;
    there.eventFlag = 31010;
    ASSERT_EQ(grid().objects.pushBack(here), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(grid().objects.pushBack(there), Zizuz::ZE_RESULT_NO_ERROR);
    // The visit raises the flag one past the placement's event flag, 31000 + 1. Both cells share
    // one house chip, so 31011 staying clear shows that the placement's cell decides, not the
    // chip.
    infinity().markCellVisited(1, 1, true);
    EXPECT_TRUE(m_app.checkFlag(31001));
    EXPECT_FALSE(m_app.checkFlag(31011)) << "a house elsewhere stays asleep";
}

TEST_F(FloorEvents, TheHouseKindIsDecidedOnceAndNeedsItsTrigger) {
    // Without flag 29293 the kind is 1 and no number is drawn.
    const std::uint32_t state = run().streams[22].getState();
    infinity().decideMonsterHouse(2);
    EXPECT_EQ(maker().houseKinds[13], 1);
    EXPECT_EQ(run().streams[22].getState(), state);
    EXPECT_EQ(m_app.getWork(88), 0) << "kind 1 does not open on trigger 2";
    EXPECT_FALSE(m_app.checkFlag(37536 + 13));
    infinity().decideMonsterHouse(1);
    // Flag 37536 + 13 marks this floor's house as over, while work 88 holds the kind that opened
    // on this call only.
    EXPECT_TRUE(m_app.checkFlag(37536 + 13));
    EXPECT_EQ(m_app.getWork(88), 1);
    // Over: a further trigger leaves work 88 at 0.
    infinity().decideMonsterHouse(0);
    EXPECT_EQ(m_app.getWork(88), 0);

    // Kind 2 wants trigger 2 and a raised event on a house cell.
    m_app.resetFlag(37536 + 13);
    // A kind already stored is kept, so setting it here skips the decision; the over flag had to
    // be cleared first or the house could not open again.
    maker().houseKinds[13] = 2;
    MazeChip& house = maker().chips[90];
    house.group = 19;
    grid().cellAt(2, 2)->chip = &house;
    MazeObjectPlacement object;
    object.cell = grid().cellAt(2, 2);
    object.eventFlag = 31100;
    ASSERT_EQ(grid().objects.pushBack(object), Zizuz::ZE_RESULT_NO_ERROR);
    infinity().decideMonsterHouse(0);
    EXPECT_EQ(m_app.getWork(88), 0);
    // The trigger now fits kind 2, but flag 31100 is still clear, so the trigger alone is not
    // enough.
    infinity().decideMonsterHouse(2);
    EXPECT_EQ(m_app.getWork(88), 0) << "its event is not raised";
    m_app.setFlag(31100);
    infinity().decideMonsterHouse(2);
    EXPECT_EQ(m_app.getWork(88), 2);
    EXPECT_TRUE(m_app.checkFlag(37536 + 13));
}

TEST_F(FloorEvents, ABoxOpenedInAHouseOpensItAndAVisitRaisesItsFoundFlag) {
    // The box's opened flag (given at map load) is its event flag: opening
    // the box in a house of kind 3 opens the house.
    maker().houseKinds[13] = 3;
    MazeChip& house = maker().chips[90];
    house.group = 19;
    grid().cellAt(2, 2)->chip = &house;
    MazeTboxPlacement box;
    box.cell = grid().cellAt(2, 2);
    box.openedFlag = 35200;
    ASSERT_EQ(grid().treasures.pushBack(box), Zizuz::ZE_RESULT_NO_ERROR);
    infinity().decideMonsterHouse(2);
    EXPECT_EQ(m_app.getWork(88), 0) << "the box is still shut";
    // Found is the flag one past the opened flag, 35200 + 1. The two stay separate, so finding the
    // box does not count as opening it.
    infinity().markCellVisited(2, 2, true);
    EXPECT_TRUE(m_app.checkFlag(35201)) << "the visit finds the box";
    EXPECT_FALSE(m_app.checkFlag(35200));
    m_app.setFlag(35200);
    infinity().decideMonsterHouse(2);
    EXPECT_EQ(m_app.getWork(88), 3);
}

TEST_F(FloorEvents, MixedHousesDrawTheirKindFromTheHouseStream) {
    m_app.setFlag(29293);
    run().streams[22].seed(77);
    RandMgr copy;
    copy.seed(77);
    // The remainder plus 1 keeps the kind within 1 to 3; a draw of 7 would give 7 % 3 + 1 = 2. The
    // copy shares the seed, so its first number is the one the decision must use.
    const std::uint32_t expected = copy.next() % 3 + 1;
    infinity().decideMonsterHouse(5);
    EXPECT_EQ(maker().houseKinds[13], expected);
}

TEST_F(FloorEvents, TheSwitchCrossingGivesItsKind) {
    EXPECT_EQ(infinity().getMarkedCellValue(), 0);
    MazeChip& cross = maker().chips[MazeChipKind::Switch];
    cross.flags |= 0x800;
    MazeCell* cell = grid().cellAt(4, 2);
    cell->chip = &cross;
    cell->bridgeLevel = 0;
    // With the 0x800 chip in place the cell's bridge level picks the answer: level 0 gives 2 and
    // level 1 gives 1, while a floor without such a cell gave 0 above.
    EXPECT_EQ(infinity().getMarkedCellValue(), 2) << "a switch of the second kind";
    cell->bridgeLevel = 1;
    EXPECT_EQ(infinity().getMarkedCellValue(), 1);
}

}  // namespace
