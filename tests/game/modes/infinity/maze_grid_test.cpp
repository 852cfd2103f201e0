// The generator's cell and floor records: chips on cells, carving and
// walls, emptiness, the level steps of ramps, joined neighbours, the grid
// set-up with its filler row, free rectangles, the area scale, open sides,
// the cell edit and the small measures over the grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

// SetUp runs before each test, so no test sees chips or floors left by another. The chips are
// built with both arguments null: these tests need no data table.
class MazeGrid : public ::testing::Test {
protected:
    void SetUp() override {
        m_maker = std::make_unique<MazeMaker>();
        m_maker->buildChips(nullptr, nullptr);
    }
    // The kind is used directly as the index into the maker's chips, without a range check. The
    // pointer goes into the maker, so it must not outlive the fixture.
    const MazeChip* chip(std::int32_t kind) const { return &m_maker->chips[kind]; }
    // The grid is set up as floor 3 of layer 2. Floors 0 to 4 form the first half of a layer,
    // which is why the last argument is false.
    std::unique_ptr<MazeFloor> floor(std::uint32_t rows, std::uint32_t columns) {
        auto f = std::make_unique<MazeFloor>();
        f->initGrid(m_maker.get(), 2, 3, rows, columns, false);
        return f;
    }
    std::unique_ptr<MazeMaker> m_maker;
};

// Copies a list into a standard vector, so that one EXPECT_EQ compares length, order and elements
// and prints both sides when they differ.
template <class T>
std::vector<T> asVector(const Zizuz::PArray<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

TEST_F(MazeGrid, CellChipsSidesAndEmptiness) {
    MazeCell cell;
    EXPECT_EQ(cell.openCount(), 0u) << "no chip";
    EXPECT_EQ(cell.groundCount(), 0u);
    EXPECT_TRUE(cell.isEmpty()) << "no attributes";
    cell.attributes = MazeCellFlag::Reserved;
    EXPECT_FALSE(cell.isEmpty()) << "attributes and no chip";
    cell.setChip(chip(0), false);
    EXPECT_TRUE(cell.isEmpty()) << "the reserved bit and the empty chip";
    EXPECT_EQ(cell.attributes, 0u) << "the empty chip clears the bits";
    // A chip ORs its flags in and, with the walls reset, closes what it
    // does not open.
    cell.attributes = MazeCellFlag::Reserved;
    cell.setChip(chip(12), true);
    EXPECT_EQ(cell.attributes, MazeCellFlag::Reserved | MazeChipFlag::Corridor);
    EXPECT_EQ(cell.openCount(), 3u);
    EXPECT_EQ(cell.groundCount(), 3u) << "a ground mask of 240 counts the open sides";
    EXPECT_TRUE(cell.isClosed(MazeSide::Up));
    // Chip 12 opens the three sides in this mask, so resetting the walls closed the fourth side,
    // Up, and no other.
    EXPECT_FALSE(cell.isClosed(MazeSide::Left | MazeSide::Right | MazeSide::Down));
    cell.setChip(chip(0), false);
    EXPECT_EQ(cell.attributes, 0u);
    EXPECT_TRUE(cell.isEmpty());
    // A block cell opens its upper passage but stands on its ground mask.
    cell.setChip(chip(84), false);
    EXPECT_EQ(cell.openCount(), 2u);
    EXPECT_EQ(cell.groundCount(), 0u);

    // Carving: without force a closed side stays uncarved.
    MazeCell carved;
    carved.addWall(MazeSide::Up);
    carved.openSide(MazeSide::Up | MazeSide::Left, false);
    EXPECT_TRUE(carved.isUncarved(MazeSide::Up));
    EXPECT_TRUE(carved.isUncarved(MazeSide::Left)) << "nothing happens when any side is closed";
    carved.openSide(MazeSide::Left, false);
    EXPECT_FALSE(carved.isUncarved(MazeSide::Left));
    carved.openSide(MazeSide::Up, true);
    EXPECT_FALSE(carved.isUncarved(MazeSide::Up)) << "force carves a closed side";
    // Carved and closed are separate states of a side. Forcing the carve sets the first and leaves
    // the wall standing, so code that asks for one must not infer the other.
    EXPECT_TRUE(carved.isClosed(MazeSide::Up));

    // Loop sets.
    carved.addLoop(3);
    // The second argument asks whether the loop is the cell's sole one. With loop 3 alone that
    // holds; once 5 is added, 3 is still found without the flag but no longer with it.
    EXPECT_TRUE(carved.inLoop(3, true));
    carved.addLoop(5);
    EXPECT_TRUE(carved.inLoop(3, false));
    EXPECT_FALSE(carved.inLoop(3, true));
    EXPECT_EQ(carved.loopCount(), 2u);
    carved.clearLoops();
    EXPECT_EQ(carved.loopBits, 0u);
}

TEST_F(MazeGrid, LevelStepsOfRampsTowardsANeighbour) {
    // The step's sign tells whose ramp it is: negative when the first cell's ramp faces the
    // neighbour, positive when the neighbour's ramp faces back. Its size is 1 for a first-kind
    // ramp and 2 for a second-kind one.
    struct Case {
        std::int32_t kindA;
        std::int32_t kindB;
        std::int32_t rowB;
        std::int32_t columnB;
        std::int32_t step;
    } cases[] = {
        {16, 5, 1, 0, -1},   // a first-kind ramp whose low side faces the neighbour on the left
        {16, 5, 1, 2, 0},    // its other end
        {20, 5, 1, 0, -2},   // a second-kind ramp
        {5, 18, 1, 0, 1},    // the neighbour's side of a first-kind ramp faces back
        {5, 22, 1, 0, 2},
        {5, 20, 1, 0, 0},    // a second-kind ramp facing away
        {5, 5, 1, 0, 0},
        {35, 5, 0, 1, -1},   // a level junction steps as a first-kind ramp, here towards the cell above
        {32, 5, 0, 1, 0},    // one whose first side faces elsewhere
        {5, 35, 2, 1, 1},
    };
    for (const Case& c : cases) {
        MazeCell a;
        MazeCell b;
        // The two cells belong to no floor, so the step has to come from their chips and their
        // places alone. With the first cell at (1, 1), a neighbour at (1, 0) is on its left and
        // one at (0, 1) above it.
        a.row = 1;
        a.column = 1;
        b.row = static_cast<std::uint8_t>(c.rowB);
        b.column = static_cast<std::uint8_t>(c.columnB);
        a.setChip(chip(c.kindA), false);
        b.setChip(chip(c.kindB), false);
        EXPECT_EQ(a.levelStep(b), c.step) << c.kindA << " towards " << c.kindB;
    }
}

TEST_F(MazeGrid, AGridHasAFillerRowAndClosedBorders) {
    auto f = floor(4, 7);
    // Four requested rows are stored as five while seven columns stay seven, which gives 5 x 7 =
    // 35 cells. Code that walks the storage meets the filler row too and has to tell it apart by
    // isFiller.
    EXPECT_EQ(f->storedRows, 5);
    EXPECT_EQ(f->storedColumns, 7);
    EXPECT_EQ(f->extraRow, 1);
    EXPECT_EQ(f->extraColumn, 0);
    EXPECT_EQ(f->initialized, 1);
    EXPECT_EQ(f->cells.count(), 35u);
    // One word holds both side masks, the closed one in the upper bits. The shift drops the lower
    // mask, so the result compares directly with MazeSide values.
    const auto closed = [&](std::int32_t row, std::int32_t column) {
        const MazeCell* cell = f->cellAt(row, column);
        return cell->sideState >> MazeCell::kClosedShift;
    };
    EXPECT_EQ(closed(0, 0), MazeSide::Up | MazeSide::Left);
    // Row 3 is the last requested row but not the last stored one, so its corner is closed to the
    // right and not downwards. The way down is barred by the filler cell below, which is closed on
    // all its sides.
    EXPECT_EQ(closed(3, 6), MazeSide::Right);
    EXPECT_EQ(closed(2, 3), 0u);
    for (std::int32_t column = 0; column < 7; ++column) {
        EXPECT_EQ(f->cellAt(4, column)->isFiller, 1);
        EXPECT_EQ(closed(4, column), MazeSide::All);
        EXPECT_EQ(f->cellAt(3, column)->isFiller, 0);
    }
    // Cells are numbered column by column, nodes know their cells.
    EXPECT_EQ(f->cellAt(1, 0)->id, 1);
    // An id is column x stored rows + row, so (0, 1) gets 1 x 5 + 0 = 5. The filler cells take ids
    // as well, which is why the next free one is 35 and not 28.
    EXPECT_EQ(f->cellAt(0, 1)->id, 5);
    EXPECT_EQ(f->nextId, 35);
    EXPECT_EQ(f->nodeAt(2, 5)->row, 2);
    EXPECT_EQ(f->nodeAt(2, 5)->column, 5);
    EXPECT_EQ(f->cellAt(0, 0)->chip, chip(0));
    EXPECT_EQ(f->cellAt(5, 0), nullptr);
    EXPECT_EQ(f->cellAt(0, -1), nullptr);

    // An empty floor: no cells, every measure 0.
    auto none = floor(0, 7);
    EXPECT_EQ(none->initialized, 0);
    EXPECT_EQ(none->cells.count(), 0u);
    EXPECT_EQ(none->gridArea(), 0u);
    EXPECT_EQ(none->emptyPercentage(), 0.0f);
    // The scale is a factor, so without a grid it falls back to the neutral 1 and leaves a product
    // unchanged.
    EXPECT_EQ(none->areaScale(2.0f), 1.0f);
    Zizuz::PArray<MazeCell*> cells;
    EXPECT_FALSE(none->collectCellsByAttributes(~0u, cells));
}

TEST_F(MazeGrid, FreeRectanglesColumnByColumn) {
    auto f = floor(4, 4);
    Zizuz::PArray<std::uint32_t> corners;
    // A limit of 0 means no limit. A 3 x 3 block fits a 4 x 4 floor with its corner in rows 0 to 1
    // and columns 0 to 1, so four are found; the stored filler row adds no further corner.
    ASSERT_TRUE(f->findFreeRectangles(3, 3, corners, 0));
    // The corner's row is in the lowest byte and its column in the next, with the two sizes above
    // them: row 1, column 0 packs to 0x03030001.
    const auto packed = [](std::uint32_t row, std::uint32_t column) { return row | column << 8 | 3u << 16 | 3u << 24; };
    EXPECT_EQ(asVector(corners), (std::vector<std::uint32_t>{packed(0, 0), packed(1, 0), packed(0, 1), packed(1, 1)}));
    EXPECT_TRUE(f->findFreeRectangles(3, 3, corners, 2));
    EXPECT_EQ(corners.count(), 2u) << "the limit stops the walk";
    f->cellAt(1, 1)->attributes = MazeChipFlag::Corridor;
    EXPECT_FALSE(f->findFreeRectangles(3, 3, corners, 0)) << "every block holds the used cell";
    // Five rows are stored, but the filler row is no room for a rectangle. The failed search also
    // leaves the list empty instead of keeping the two corners found before.
    EXPECT_FALSE(f->findFreeRectangles(5, 1, corners, 0));
    EXPECT_EQ(corners.count(), 0u);
}

TEST_F(MazeGrid, AreaScaleAndFillMeasures) {
    EXPECT_FLOAT_EQ(floor(4, 4)->areaScale(2.0f), 1.0f);
    // The area counts requested cells: 6 x 8 = 48 gives 1 + (48 - 24) / 48 = 1.5, where the seven
    // stored rows would give more. Below 24 and above 72 cells the scale stays at 1 and 2.
    EXPECT_FLOAT_EQ(floor(6, 8)->areaScale(2.0f), 1.5f);
    EXPECT_FLOAT_EQ(floor(8, 9)->areaScale(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(floor(15, 15)->areaScale(2.0f), 2.0f);

    auto f = floor(3, 3);
    EXPECT_FLOAT_EQ(f->emptyPercentage(), 100.0f) << "fresh cells are empty";
    f->setCell(0, 0, 2, 0, 0);  // a dead end open down
    f->setCell(1, 0, 6, 0, 0);
    f->setCell(2, 0, 74, 0, 0);  // an entrance: not a dead end
    // Three of the nine cells now hold a piece, so six are empty, about 66.67 percent.
    EXPECT_NEAR(f->emptyPercentage(), 100.0f * 6 / 9, 1e-4f);
    EXPECT_EQ(f->countDeadEnds(), 1u);
    EXPECT_TRUE(f->isPlainOpen(1, 0));
    EXPECT_FALSE(f->isPlainOpen(2, 0));
    Zizuz::PArray<MazeCell*> cells;
    ASSERT_TRUE(f->collectCellsByAttributes(MazeChipFlag::Entrance, cells));
    EXPECT_EQ(asVector(cells), std::vector<MazeCell*>{f->cellAt(2, 0)});
    // The same list is passed again and ends with one cell, so a collection replaces the old
    // content and does not append to it.
    ASSERT_TRUE(f->collectCellsByShape(1, cells));
    EXPECT_EQ(asVector(cells), std::vector<MazeCell*>{f->cellAt(1, 0)});
}

TEST_F(MazeGrid, OpenSidesAndJoinedNeighbours) {
    auto f = floor(4, 4);
    Zizuz::PArray<std::uint32_t> sides;
    ASSERT_TRUE(f->openSideIndices(0, 0, sides));
    EXPECT_EQ(asVector(sides), (std::vector<std::uint32_t>{1, 2})) << "Down and Right; Up and Left lead off the grid";
    ASSERT_TRUE(f->openSideIndices(1, 1, sides));
    // The indices are 0 Left, 1 Down, 2 Right and 3 Up, but the walk goes Up, Down, Left, Right. A
    // seeded draw by position in this list would pick another side if that order changed.
    EXPECT_EQ(asVector(sides), (std::vector<std::uint32_t>{3, 1, 0, 2}));
    EXPECT_FALSE(f->isSideOpen(3, 3, MazeSide::Down)) << "the filler row is closed";

    // A straight piece up and down marks the cells it opens to.
    MazeCell* middle = f->setCell(1, 1, 6, 0, 0);
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(f->cellAt(0, 1)->attributes & MazeCellFlag::Reserved, 0u);
    EXPECT_NE(f->cellAt(2, 1)->attributes & MazeCellFlag::Reserved, 0u);
    EXPECT_EQ(f->cellAt(1, 0)->attributes & MazeCellFlag::Reserved, 0u);
    EXPECT_EQ(f->cellAt(1, 2)->attributes & MazeCellFlag::Reserved, 0u);
    EXPECT_FALSE(f->isSideOpen(1, 1, MazeSide::Left)) << "the chip closes its sides";
    // For a mask of several sides one open side is enough: Left is closed here and Up is open.
    EXPECT_TRUE(f->isSideOpen(1, 1, MazeSide::Left | MazeSide::Up));

    MazeCell* above = f->setCell(0, 1, 1, 0, 0);   // open left only
    // Joining needs an opening from both cells. The middle one opens up, but a cell that opens
    // left only does not answer it.
    EXPECT_FALSE(MazeFloor::areJoined(*middle, *above));
    above = f->setCell(0, 1, 2, 0, 0);             // open down
    EXPECT_TRUE(MazeFloor::areJoined(*middle, *above));
    EXPECT_TRUE(MazeFloor::areJoined(*above, *middle));
    MazeCell* corner = f->setCell(0, 0, 15, 0, 0);
    MazeCell* diagonal = f->setCell(1, 1, 15, 0, 0);
    EXPECT_FALSE(MazeFloor::areJoined(*corner, *diagonal)) << "cells touching at a corner";

    Zizuz::PArray<MazeCell*> joined;
    // Without the strict flag the chips of the neighbours do not matter: three of these four still
    // hold the empty chip. With it, those three drop out.
    ASSERT_TRUE(f->connectedNeighbours(1, 1, joined, false, nullptr));
    EXPECT_EQ(asVector(joined), (std::vector<MazeCell*>{f->cellAt(0, 1), f->cellAt(2, 1), f->cellAt(1, 0), f->cellAt(1, 2)}));
    ASSERT_TRUE(f->connectedNeighbours(1, 1, joined, true, f->cellAt(1, 0)));
    EXPECT_EQ(asVector(joined), std::vector<MazeCell*>{f->cellAt(0, 1)}) << "only the cell above opens towards it";
}

TEST_F(MazeGrid, SetCellCarvesAndIgnoresWhatItCannotDo) {
    auto f = floor(3, 3);
    // The arguments after the place are the chip's kind, the new id and the sides to carve. Down
    // is not in the mask, so it stays uncarved.
    MazeCell* cell = f->setCell(1, 1, 13, 42, MazeSide::Up | MazeSide::Left);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->id, 42);
    EXPECT_FALSE(cell->isUncarved(MazeSide::Up));
    EXPECT_FALSE(f->cellAt(0, 1)->isUncarved(MazeSide::Down)) << "and the neighbour's opposite side";
    EXPECT_FALSE(f->cellAt(1, 0)->isUncarved(MazeSide::Right));
    EXPECT_TRUE(cell->isUncarved(MazeSide::Down));
    // A closed side is not carved; an id of 0 keeps the cell's.
    MazeCell* border = f->setCell(0, 2, 1, 0, MazeSide::Up);
    // Three rows need no filler, so the cell at row 0, column 2 was numbered 2 x 3 + 0 = 6.
    EXPECT_EQ(border->id, 6);
    EXPECT_TRUE(border->isUncarved(MazeSide::Up));
    // A row off the grid and kind 163 are both refused with null, so the result has to be checked
    // before use.
    EXPECT_EQ(f->setCell(3, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(f->setCell(0, 0, 163, 0, 0), nullptr);
}

TEST_F(MazeGrid, CellsByPositionAndTheFarCellDraw) {
    auto f = floor(3, 3);
    // Positions are set by hand, centred on the middle cell: 3 / 2 is 1, so (1, 1) lies at the
    // origin. Rows run along x and columns along z.
    for (MazeCell& cell : f->cells) {
        cell.x = (cell.row - f->storedRows / 2) * MazeFloor::kCellSize;
        cell.z = (cell.column - f->storedColumns / 2) * MazeFloor::kCellSize;
    }
    EXPECT_EQ(f->findCellAt(0.0f, 0.0f), f->cellAt(1, 1));
    EXPECT_EQ(f->findCellAt(-12.0f, 11.9f), f->cellAt(1, 1)) << "from c - 12 to below c + 12";
    // A cell owns its lower edge and not its upper one, so 12 already belongs to the next row,
    // which spans 12 to below 36. No point on a shared edge matches two cells.
    EXPECT_EQ(f->findCellAt(12.0f, 0.0f), f->cellAt(2, 1));
    EXPECT_EQ(f->findCellAt(100.0f, 0.0f), nullptr);

    // Spread weights: half the smallest sum comes off every sum.
    f->cellAt(0, 0)->spreadSum = 4;
    f->cellAt(2, 2)->spreadSum = 10;
    LotteryList<MazeCell*> list;
    ASSERT_TRUE(f->spreadWeights(list));
    EXPECT_EQ(asVector(list.items), (std::vector<MazeCell*>{f->cellAt(0, 0), f->cellAt(2, 2)}));
    // The smallest sum is 4, so 2 comes off: 4 becomes 2 and 10 becomes 8. Cells whose sum is 0
    // are not listed and do not count as the smallest.
    EXPECT_EQ(asVector(list.weights), (std::vector<float>{2.0f, 8.0f}));
    RandMgr stream;
    stream.seed(5);
    MazeCell* far = nullptr;
    ASSERT_TRUE(f->pickFarCell(&stream, &far));
    // Either cell is accepted, so the test does not depend on which one the seed happens to draw.
    EXPECT_TRUE(far == f->cellAt(0, 0) || far == f->cellAt(2, 2));
    f->clearSpreadSums();
    EXPECT_FALSE(f->pickFarCell(&stream, &far)) << "no sums, no cell";

    f->nodeAt(0, 0)->parent = f->nodeAt(1, 1);
    f->clearSearchLinks();
    EXPECT_EQ(f->nodeAt(0, 0)->parent, nullptr);
}

TEST_F(MazeGrid, TheNearestListedCellAlongAPath) {
    auto f = floor(3, 3);
    Zizuz::PArray<MazeCell*> path;
    // The path runs down the columns: step 3 is the cell (0, 1) and step 6 the cell (0, 2). The
    // results below are indices into this path, not into the listed cells.
    for (std::int32_t n = 0; n < 7; ++n) {
        (void)path.pushBack(f->cellAt(n % 3, n / 3));
    }
    Zizuz::PArray<MazeCell*> listed;
    (void)listed.pushBack(path[3]);
    (void)listed.pushBack(path[6]);
    EXPECT_EQ(findNearestListedCell(listed, path, 1, true), 3u);
    EXPECT_EQ(findNearestListedCell(listed, path, 5, true), 3u) << "6 lies one step on: too near";
    EXPECT_EQ(findNearestListedCell(listed, path, 5, false), 3u);
    EXPECT_EQ(findNearestListedCell(listed, path, 0, false), 3u) << "6 is one step round the cycle";
    // From 4, step 3 is one step away and is passed over, so step 6, two steps on, is taken.
    EXPECT_EQ(findNearestListedCell(listed, path, 4, true), 6u);
    Zizuz::PArray<MazeCell*> none;
    // With nothing listed the result is 0xFFFF, which must be tested for before it is used as an
    // index.
    EXPECT_EQ(findNearestListedCell(none, path, 2, true), 0xFFFFu);
}

}  // namespace
