// The floor's breadth-first searches: the 1,024-slot ring and its visited
// bits, the path measures over node links, the expansion step with its
// filter and back-opening test, the loops from the entrance, and the
// detours behind a cell's closed sides.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeSearch : public MazeTest::MazeFloorTest {};

MazeNode node(std::uint8_t row, std::uint8_t column, MazeNode* parent = nullptr, std::uint16_t state = 0) {
    MazeNode made;
    made.row = row;
    made.column = column;
    made.state = state;
    made.parent = parent;
    return made;
}

TEST_F(MazeSearch, TheRingHolds1023EntriesAndMarksEvenARefusedOne) {
    auto queue = std::make_unique<MazeQueue>();
    queue->reset();
    for (std::uint32_t n = 0; n < 1023; ++n) {
        ASSERT_TRUE(queue->push(node(static_cast<std::uint8_t>(n % 32), static_cast<std::uint8_t>(n / 32))));
    }
    EXPECT_EQ(queue->size(), 1023u);
    EXPECT_FALSE(logged(1, "ippai\n"));
    EXPECT_FALSE(queue->isVisited(31, 31)) << "push 1023 is (31, 31): 1023 pushes reach (30, 31)";
    EXPECT_FALSE(queue->push(node(31, 31)));
    EXPECT_TRUE(logged(1, "ippai\n"));
    EXPECT_EQ(queue->size(), 1023u);
    EXPECT_TRUE(queue->isVisited(31, 31)) << "a refused push still marks its cell";
    // First in, first out; the newest first in the waiting list.
    EXPECT_EQ(queue->pop()->row, 0);
    EXPECT_EQ(queue->size(), 1022u);
    Zizuz::PArray<MazeNode*> waiting;
    queue->pending(waiting);
    ASSERT_EQ(waiting.count(), 1022u);
    EXPECT_EQ(waiting[0]->row, 30);
    EXPECT_EQ(waiting[0]->column, 31);
    EXPECT_EQ(waiting[1021]->row, 1);
    // The bit of (row, column) is column x 32 + row; outside the map a
    // cell counts as visited.
    queue->clearVisited(30, 31);
    EXPECT_FALSE(queue->isVisited(30, 31));
    EXPECT_TRUE(queue->isVisited(32, 0));
    EXPECT_TRUE(queue->isVisited(0, 33));
    queue->reset();
    EXPECT_EQ(queue->size(), 0u);
    EXPECT_FALSE(queue->isVisited(0, 0));
    EXPECT_EQ(queue->resets, 2u);
}

TEST_F(MazeSearch, PathMeasuresFollowLinksOrTakeTheManhattanDistance) {
    MazeNode a = node(2, 3);
    MazeNode b = node(5, 1);
    EXPECT_EQ(a.pathLength(&b, nullptr), 5) << "|5 - 2| + |1 - 3|";
    // a <- c <- d <- e: three links from e back to a.
    MazeNode c = node(2, 4, &a);
    MazeNode d = node(2, 5, &c);
    MazeNode e = node(3, 5, &d);
    Zizuz::PArray<MazeNode*> passed;
    EXPECT_EQ(a.pathLength(&e, &passed), 3);
    ASSERT_EQ(passed.count(), 3u);
    EXPECT_EQ(passed[0], &e);
    EXPECT_EQ(passed[2], &c);
    EXPECT_EQ(a.stepsFrom(&e), 3u);
    // A chain that ends, or goes round, without meeting the node.
    EXPECT_EQ(b.pathLength(&e, &passed), 0);
    EXPECT_EQ(passed.count(), 0u);
    MazeNode f = node(0, 0);
    MazeNode g = node(0, 1, &f);
    f.parent = &g;
    EXPECT_EQ(a.pathLength(&g, &passed), 0);
    EXPECT_EQ(a.stepsFrom(&g), 0u);
}

TEST_F(MazeSearch, AFilterRefusesTheParentAndCellsWaitingAsFirstEntries) {
    auto queue = std::make_unique<MazeQueue>();
    queue->reset();
    MazeNode parent = node(1, 1);
    const MazeNode entry = node(1, 2, &parent);
    (void)queue->push(node(2, 2));
    (void)queue->push(node(0, 2, nullptr, 1));
    EXPECT_FALSE(MazeQueue::isNewTarget(entry, *queue, 1, 1)) << "the parent";
    EXPECT_FALSE(MazeQueue::isNewTarget(entry, *queue, 2, 2)) << "waiting as a first entry";
    EXPECT_TRUE(MazeQueue::isNewTarget(entry, *queue, 0, 2)) << "waiting only as a re-entry";
    EXPECT_TRUE(MazeQueue::isNewTarget(entry, *queue, 1, 3));

    // The expansion: open sides into cells not visited, linked to the
    // entry's node; with requireBack only where the neighbour opens back.
    auto f = floor(3, 3);
    paint(*f, {"...", "4..", "..."});
    put(*f, 1, 1, 1);
    MazeQueue& search = f->startSearch(*f->cellAt(1, 0));
    MazeNode start = *search.pop();
    f->expandNode(start, search, false, true, nullptr);
    EXPECT_EQ(search.size(), 1u) << "(1, 1) opens back to the left";
    f->cellAt(1, 1)->setChip(chip(2), true);
    (void)f->startSearch(*f->cellAt(1, 0));
    start = *search.pop();
    f->expandNode(start, search, false, true, nullptr);
    EXPECT_EQ(search.size(), 0u) << "(1, 1) no longer opens back";
    f->expandNode(start, search, false, false, nullptr);
    ASSERT_EQ(search.size(), 1u);
    EXPECT_EQ(f->nodeAt(1, 1)->parent, f->nodeAt(1, 0));
    EXPECT_EQ(search.pop()->parent, f->nodeAt(1, 0));
}

TEST_F(MazeSearch, DetoursAreTheWayRoundEachClosedSide) {
    // From (0, 0) round to (0, 1): nine steps; (1, 1) is walled off.
    auto f = floor(4, 3);
    paint(*f, {"243", "A.A", "A.A", "C59"});
    for (MazeCell& cell : f->cells) {
        cell.detour = 77;
    }
    f->measureDetours(0, 0);
    EXPECT_EQ(f->cellAt(0, 1)->detour, 9u);
    EXPECT_EQ(f->cellAt(1, 0)->detour, 0u) << "an open side is no target";
    EXPECT_EQ(f->cellAt(3, 2)->detour, 0u) << "every detour starts at 0";
    f->measureDetours(0, 1);
    EXPECT_EQ(f->cellAt(0, 0)->detour, 9u);
    EXPECT_EQ(f->cellAt(1, 1)->detour, 0u) << "a target the search never reaches";
    // A probe open on all four sides has no targets.
    auto g = floor(3, 3);
    paint(*g, {".A.", "5F5", ".A."});
    g->cellAt(0, 1)->detour = 5;
    g->measureDetours(1, 1);
    for (const MazeCell& cell : g->cells) {
        EXPECT_EQ(cell.detour, 0u);
    }
}

TEST_F(MazeSearch, LoopsOfFourOrMoreCellsAreRecordedOnceUnlessAllAreBlocks) {
    // A ring of four cells at the entrance and a ring of six below it to
    // the right, sharing (1, 1).
    auto f = floor(3, 4);
    paint(*f, {"63..", "CF53", ".C59"});
    f->entranceCell = f->cellAt(0, 0);
    f->findLoops();
    ASSERT_EQ(f->loops.count(), 2u) << MazeChecks::picture(*f);
    EXPECT_EQ(f->loops[0].count(), 4u);
    for (const auto& at : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        EXPECT_TRUE(f->loops[0].contains(f->cellAt(at.first, at.second)));
    }
    ASSERT_EQ(f->loops[1].count(), 6u);
    // The cells from the closing cell back to the common one, then the
    // other side's cells up to it.
    const std::vector<std::pair<int, int>> order = {{2, 2}, {2, 1}, {1, 1}, {2, 3}, {1, 3}, {1, 2}};
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(f->loops[1][n], f->cellAt(order[n].first, order[n].second)) << n;
    }

    // The same square with every chip of a block family is no loop; one
    // plain cell among them makes it one.
    MazeChip blocks[4];
    const std::int32_t masks[4] = {6, 3, 12, 9};
    for (std::int32_t n = 0; n < 4; ++n) {
        blocks[n].kind = 150 + n;
        blocks[n].open = masks[n];
        blocks[n].flags = n % 2 == 0 ? MazeChipFlag::Block131 : MazeChipFlag::Block83;
    }
    auto g = floor(2, 2);
    g->cellAt(0, 0)->setChip(&blocks[0], true);
    g->cellAt(0, 1)->setChip(&blocks[1], true);
    g->cellAt(1, 0)->setChip(&blocks[2], true);
    g->cellAt(1, 1)->setChip(&blocks[3], true);
    g->entranceCell = g->cellAt(0, 0);
    g->findLoops();
    EXPECT_EQ(g->loops.count(), 0u);
    blocks[3].flags = MazeChipFlag::Block99 | MazeChipFlag::Corridor;
    g->findLoops();
    EXPECT_EQ(g->loops.count(), 0u) << "0x10000000 is a block family too";
    blocks[3].flags = MazeChipFlag::Corridor;
    g->findLoops();
    EXPECT_EQ(g->loops.count(), 1u);
}

}  // namespace
