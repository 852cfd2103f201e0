// Dead ends traced to their junctions, the entrance-path check, junctions
// linked along their corridors, the chains from dead ends on through the
// linked junctions, and the crossings collected as junction points.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeJunctions : public MazeTest::MazeFloorTest {
protected:
    std::vector<MazeCell*> cellsAt(MazeFloor& f, std::initializer_list<std::pair<int, int>> places) {
        std::vector<MazeCell*> out;
        for (const auto& at : places) {
            out.push_back(f.cellAt(at.first, at.second));
        }
        return out;
    }
    static std::vector<MazeCell*> listed(const Zizuz::PArray<MazeCell*>& list) {
        return std::vector<MazeCell*>(list.begin(), list.end());
    }
};

TEST_F(MazeJunctions, ADeadEndIsTracedAlongItsCorridorToTheJunction) {
    // Four corridor cells up from (4, 1) to the T at (0, 1).
    auto f = floor(5, 3);
    paint(*f, {"471", ".A.", ".A.", ".A.", ".8."});
    f->traceDeadEnds();
    EXPECT_EQ(f->deadEndsLinked, 1);
    MazeCell& deadEnd = *f->cellAt(4, 1);
    EXPECT_EQ(listed(deadEnd.path), cellsAt(*f, {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(listed(deadEnd.branch), listed(deadEnd.path));
    EXPECT_EQ(deadEnd.junction, f->cellAt(0, 1));
    EXPECT_EQ(deadEnd.pathFlags, MazeChipFlag::Corridor);
    const MazeSideRecord* slots = f->cellAt(0, 1)->sideRecords;
    EXPECT_EQ(slots[MazeSide::index(MazeSide::Down)].linked, &deadEnd) << "the junction's side towards it";
    EXPECT_EQ(slots[MazeSide::index(MazeSide::Left)].linked, f->cellAt(0, 0));
    EXPECT_EQ(slots[MazeSide::index(MazeSide::Up)].linked, nullptr);

    // A branch ends before a block cell on the way; its flags are in the
    // path's flags all the same.
    auto g = floor(4, 3);
    paint(*g, {".2.", "4..", ".A.", "4D1"});
    put(*g, 1, 1, 118);
    g->traceDeadEnds();
    MazeCell& top = *g->cellAt(0, 1);
    EXPECT_EQ(listed(top.path), cellsAt(*g, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(listed(top.branch), cellsAt(*g, {{0, 1}}));
    EXPECT_NE(top.pathFlags & MazeChipFlag::Block115, 0u);

    // A corridor without a junction leaves the floor's dead ends unlinked.
    auto h = floor(3, 3);
    paint(*h, {"451"});
    h->traceDeadEnds();
    EXPECT_EQ(h->deadEndsLinked, 0);
}

TEST_F(MazeJunctions, EntrancePathsOfMoreThanSevenCellsAreTooLong) {
    // The entrance at (0, 8), a corridor to the T at (0, 8 - 1 - n), the
    // exit below the T.
    for (const std::int32_t corridor : {5, 6}) {
        auto f = floor(3, 9);
        const std::int32_t t = 7 - corridor;
        f->entranceCell = &put(*f, 0, 8, 74);
        for (std::int32_t column = t + 1; column < 8; ++column) {
            put(*f, 0, column, 5);
        }
        put(*f, 0, t, 12);
        f->exitCell = &put(*f, 1, t, 73);
        for (std::int32_t column = 0; column < t; ++column) {
            put(*f, 0, column, column == 0 ? 3 : 5);
        }
        f->traceDeadEnds();
        EXPECT_EQ(f->entranceCell->path.count(), static_cast<std::uint32_t>(corridor + 2));
        EXPECT_EQ(f->exitCell->path.count(), 2u);
        EXPECT_EQ(f->hasShortEntrancePaths(), corridor + 2 <= 7) << corridor;
    }
}

TEST_F(MazeJunctions, JunctionsAreLinkedAlongTheCorridorBetweenThem) {
    // T junctions at (0, 1) and (0, 5), each with two dead ends, joined by
    // three corridor cells.
    auto f = floor(3, 7);
    paint(*f, {"4755571", ".8...8."});
    f->traceDeadEnds();
    f->linkJunctions();
    MazeCell& left = *f->cellAt(0, 1);
    MazeCell& right = *f->cellAt(0, 5);
    EXPECT_EQ(left.junction, &right);
    EXPECT_EQ(listed(left.path), cellsAt(*f, {{0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(left.sideRecords[MazeSide::index(MazeSide::Right)].second, &right);
    EXPECT_EQ(right.sideRecords[MazeSide::index(MazeSide::Left)].linked, &left);
    EXPECT_EQ(right.junction, nullptr) << "its sides are all taken";
    EXPECT_EQ(f->cellAt(0, 3)->junction, nullptr) << "a corridor cell has two free sides";
}

TEST_F(MazeJunctions, ChainsRunFromDeadEndsThroughTheirJunctions) {
    // A crossing at (1, 4) with dead ends above and below it, the entrance
    // at the right end of row 1 and a dead end at its left end.
    auto f = floor(3, 9);
    paint(*f, {"....2", "4555F555.", "....8"});
    f->entranceCell = &put(*f, 1, 8, 74);
    f->traceDeadEnds();
    f->linkJunctions();
    MazeCell& cross = *f->cellAt(1, 4);
    cross.extraFlags = 0x20;
    f->buildDeadEndChains();
    MazeCell& top = *f->cellAt(0, 4);
    EXPECT_EQ(listed(top.chain), cellsAt(*f, {{1, 4}})) << "the dead end itself is left out";
    EXPECT_EQ(top.chainEnd, &cross);
    EXPECT_EQ(listed(f->entranceCell->chain), cellsAt(*f, {{1, 7}, {1, 6}, {1, 5}, {1, 4}}));
    EXPECT_EQ(cross.sideRecords[MazeSide::index(MazeSide::Right)].used, 1) << "the entrance's way in";
    // Straight on past the chain end: one cell below the crossing; from
    // the far dead end on along row 1 into the entrance.
    EXPECT_EQ(listed(top.extension), cellsAt(*f, {{2, 4}}));
    MazeCell& far = *f->cellAt(1, 0);
    EXPECT_EQ(listed(far.extension), cellsAt(*f, {{1, 5}, {1, 6}, {1, 7}, {1, 8}}));
    // A chain and extension of more than six cells keep the crossing.
    EXPECT_EQ(cross.extraFlags, 0x10u);
    EXPECT_EQ(far.sharedChain, 0);

    // Junction links that lead round in a circle end the chain at the
    // first cell it already holds.
    auto g = floor(3, 5);
    paint(*g, {"4", "", ""});
    MazeCell* a = g->cellAt(0, 1);
    MazeCell* j = g->cellAt(0, 2);
    MazeCell* b = g->cellAt(1, 2);
    MazeCell* k = g->cellAt(1, 3);
    MazeCell* c = g->cellAt(2, 3);
    MazeCell& deadEnd = *g->cellAt(0, 0);
    for (MazeCell* cell : {&deadEnd, a, j}) {
        (void)deadEnd.path.pushBack(cell);
    }
    deadEnd.junction = j;
    (void)j->path.pushBack(b);
    (void)j->path.pushBack(k);
    j->junction = k;
    (void)k->path.pushBack(c);
    (void)k->path.pushBack(j);
    k->junction = j;
    g->buildDeadEndChains();
    EXPECT_EQ(listed(deadEnd.chain), (std::vector<MazeCell*>{a, j, b, k, c}));
    EXPECT_EQ(deadEnd.chainEnd, c);
}

TEST_F(MazeJunctions, CrossingsBecomeJunctionPointsBySmallestLoopAndLinks) {
    auto f = floor(5, 7);
    f->entranceCell = &put(*f, 2, 0, 76);
    for (const auto& at : {std::pair{2, 1}, {2, 3}, {0, 5}, {2, 5}, {4, 5}, {4, 1}}) {
        put(*f, at.first, at.second, 15);
    }
    // Loops through (2, 3) of 12 and 11 cells, through (2, 5) and (4, 5)
    // of 6 and 4.
    const auto loopOf = [&](MazeCell* cell, std::uint32_t size) {
        Zizuz::PArray<MazeCell*>* loop = f->loops.add();
        (void)loop->pushBack(cell);
        for (std::uint32_t n = 1; n < size; ++n) {
            (void)loop->pushBack(f->cellAt(0, 0));
        }
    };
    loopOf(f->cellAt(2, 3), 12);
    loopOf(f->cellAt(2, 3), 11);
    loopOf(f->cellAt(2, 5), 6);
    loopOf(f->cellAt(4, 5), 4);
    MazeSideRecord* linked = f->cellAt(4, 5)->sideRecords;
    linked[MazeSide::index(MazeSide::Left)].linked = f->cellAt(0, 0);
    linked[MazeSide::index(MazeSide::Right)].linked = f->cellAt(0, 0);
    // A crossing whose side lists hold cells is no junction point.
    (void)f->cellAt(4, 1)->sideRecords[0].cells.pushBack(f->cellAt(0, 0));
    f->collectJunctionPoints();
    ASSERT_EQ(f->junctionPoints.count(), 1u);
    EXPECT_EQ(f->junctionPoints[0].row, 2);
    EXPECT_EQ(f->junctionPoints[0].column, 5);
    EXPECT_EQ(f->junctionPoints[0].smallestLoop, 6);
    EXPECT_EQ(f->junctionPoints[0].floorIndex, 0);
    // (2, 1) is the entrance's neighbour; (0, 5) lies on no loop.
    ASSERT_EQ(f->bigJunctionPoints.count(), 3u);
    EXPECT_EQ(f->bigJunctionPoints[0].column, 3);
    EXPECT_EQ(f->bigJunctionPoints[0].smallestLoop, 11);
    EXPECT_EQ(f->bigJunctionPoints[1].row, 0);
    EXPECT_EQ(f->bigJunctionPoints[1].smallestLoop, 0xFFFF);
    EXPECT_EQ(f->bigJunctionPoints[2].row, 4);
    EXPECT_EQ(f->bigJunctionPoints[2].linkCount, 2) << "linked across";
}

}  // namespace
