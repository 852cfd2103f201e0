// The lifts down a half: the exit drawn far from the entrance inside the
// area the next floor also covers, the arrival on the next floor at the
// same position, and the cell taken when no drawn cell can hold a lift.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeElevators : public MazeTest::MazeFloorTest {
protected:
    // Floors of the sizes linked in a half of layer 0 (first index given),
    // the first with its entrance in the middle of its last column.
    void linkHalf(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> sizes, std::int32_t firstIndex = 0) {
        m_floors.clear();
        std::int32_t index = firstIndex;
        for (const auto& size : sizes) {
            m_floors.push_back(floor(size.first, size.second, index++));
            if (m_floors.size() > 1) {
                m_floors[m_floors.size() - 2]->nextFloor = m_floors.back().get();
                m_floors.back()->previousFloor = m_floors[m_floors.size() - 2].get();
            }
        }
        MazeFloor& first = *m_floors[0];
        (void)first.setCell(first.storedRows / 2, first.columns - 1, 74, 0, 0);
    }
    MazeCell* gate(std::size_t n, std::uint32_t flag) {
        Zizuz::PArray<MazeCell*> found;
        return m_floors[n]->collectCellsByAttributes(flag, found) && found.count() == 1 ? found[0] : nullptr;
    }
    static std::int32_t apart(const MazeCell& a, const MazeCell& b) {
        return std::abs(a.row - b.row) + std::abs(a.column - b.column);
    }
    std::vector<std::unique_ptr<MazeFloor>> m_floors;
};

TEST_F(MazeElevators, EachFloorGetsAnExitAndTheNextItsArrivalAtTheSamePosition) {
    // 7 x 7, then 5 x 5 twice: a cell (r, c) of the first lies at
    // (r - 1, c - 1) of the second, and only rows and columns 1-5 of the
    // first exist on it.
    linkHalf({{7, 7}, {5, 5}, {5, 5}});
    RandMgr stream = seeded(11);
    m_floors[0]->placeElevators(&stream);
    MazeCell* exit0 = gate(0, MazeChipFlag::Exit);
    MazeCell* arrival1 = gate(1, MazeChipFlag::Entrance);
    ASSERT_NE(exit0, nullptr);
    ASSERT_NE(arrival1, nullptr);
    EXPECT_GE(exit0->row, 1);
    EXPECT_LE(exit0->row, 5);
    EXPECT_GE(exit0->column, 1);
    EXPECT_LE(exit0->column, 5);
    EXPECT_EQ(arrival1->row, exit0->row - 1);
    EXPECT_EQ(arrival1->column, exit0->column - 1);
    // The chip's side is one of the cell's open sides: 70 or 74 + the
    // side's index.
    const std::uint32_t exitSide = 1u << (exit0->chip->kind - 70);
    EXPECT_TRUE(m_floors[0]->isSideOpen(exit0->row, exit0->column, exitSide));
    EXPECT_TRUE((arrival1->chip->kind - 74) >= 0 && (arrival1->chip->kind - 74) < 4);
    // The half goes on down: the second floor's exit and the third's
    // arrival; the last floor gets no exit.
    MazeCell* exit1 = gate(1, MazeChipFlag::Exit);
    MazeCell* arrival2 = gate(2, MazeChipFlag::Entrance);
    ASSERT_NE(exit1, nullptr);
    ASSERT_NE(arrival2, nullptr);
    EXPECT_EQ(arrival2->row, exit1->row);
    EXPECT_EQ(arrival2->column, exit1->column);
    EXPECT_EQ(gate(2, MazeChipFlag::Exit), nullptr);

    // The margins of the area the next floor does not cover.
    auto f = floor(7, 7);
    for (MazeCell& cell : f->cells) {
        cell.spreadSum = 5;
    }
    f->clearMargins(1, 0);
    EXPECT_EQ(f->cellAt(0, 0)->spreadSum, 5u) << "positive offsets clear nothing";
    f->clearMargins(-1, -1);
    for (const MazeCell& cell : f->cells) {
        const bool margin = cell.row == 0 || cell.row == 6 || cell.column == 0 || cell.column == 6;
        EXPECT_EQ(cell.spreadSum, margin ? 0u : 5u) << static_cast<int>(cell.row) << " " << static_cast<int>(cell.column);
    }
}

TEST_F(MazeElevators, TheExitLiesBeyondTheFirstRadiusFromTheEntrance) {
    // Radius 8 when the next floor is floor 1, else 6; several seeds.
    for (const std::int32_t firstIndex : {0, 5}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            linkHalf({{9, 15}, {9, 15}, {9, 15}}, firstIndex);
            RandMgr stream = seeded(seed);
            m_floors[0]->placeElevators(&stream);
            const MazeCell* entrance = gate(0, MazeChipFlag::Entrance);
            const MazeCell* exit = gate(0, MazeChipFlag::Exit);
            ASSERT_NE(exit, nullptr);
            EXPECT_GT(apart(*entrance, *exit), firstIndex == 0 ? 8 : 6) << seed;
        }
    }
}

TEST_F(MazeElevators, AHalfOfOneFloorOrAFloorWithItsExitIsLeftAlone) {
    linkHalf({{7, 7}});
    RandMgr stream = seeded(4);
    m_floors[0]->placeElevators(&stream);
    EXPECT_EQ(gate(0, MazeChipFlag::Exit), nullptr);
    EXPECT_EQ(drawsBetween(seeded(4), stream), 0);

    linkHalf({{7, 7}, {7, 7}, {7, 7}});
    (void)m_floors[0]->setCell(1, 1, 71, 0, 0);
    m_floors[0]->placeElevators(&stream);
    EXPECT_EQ(gate(1, MazeChipFlag::Entrance), nullptr) << "the way down stops at the floor with an exit";
    EXPECT_EQ(drawsBetween(seeded(4), stream), 0);
}

TEST_F(MazeElevators, ALiftWithoutADrawnCellTakesTheFarthestSharedCell) {
    // Every cell of the first floor walled but column 3: the draws land on
    // walled cells, so the lift goes to the free cell of column 3 farthest
    // from the entrance, (0, 3), whose only open side is below it.
    linkHalf({{5, 5}, {5, 5}, {5, 5}});
    for (MazeCell& cell : m_floors[0]->cells) {
        if (cell.column != 3 && cell.chip->kind == 0) {
            cell.addWall(MazeSide::All);
        }
    }
    RandMgr stream = seeded(6);
    m_floors[0]->placeElevators(&stream);
    EXPECT_TRUE(logged(1, "maze: floor 0-0 takes its lift at (0, 3)\n"));
    EXPECT_EQ(kind(*m_floors[0], 0, 3), 71) << "70 + Down";
    const MazeCell* arrival = gate(1, MazeChipFlag::Entrance);
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->row, 0);
    EXPECT_EQ(arrival->column, 3);
    EXPECT_NE(gate(1, MazeChipFlag::Exit), nullptr) << "the next floor goes on as before";
}

}  // namespace
