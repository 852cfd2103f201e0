// Corridor shaping: walls opened where the way round is long, corner blocks
// over fitting corridor shapes, U-turns cut, dead ends pruned, and the
// distance fields from chosen cells.
#include <gtest/gtest.h>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeCorridors : public MazeTest::MazeFloorTest {
protected:
    // The longest way round any closed side between two corridor cells.
    std::uint32_t longestDetour(MazeFloor& f) {
        std::uint32_t longest = 0;
        for (std::int32_t column = 0; column < f.columns; ++column) {
            for (std::int32_t row = 0; row < f.rows; ++row) {
                if (!f.isPlainOpen(row, column)) {
                    continue;
                }
                f.measureDetours(row, column);
                for (const MazeCell& cell : f.cells) {
                    if (f.isPlainOpen(cell.row, cell.column)) {
                        longest = std::max(longest, cell.detour);
                    }
                }
            }
        }
        return longest;
    }
    std::uint32_t openSides(const MazeFloor& f) {
        std::uint32_t count = 0;
        for (const MazeCell& cell : f.cells) {
            count += cell.openCount();
        }
        return count;
    }
};

class MazeCorridorsStyled : public MazeTest::MazeFloorTest {
protected:
    MazeCorridorsStyled() : MazeFloorTest(0x10) {}
};

TEST_F(MazeCorridors, WallsOpenOnlyWhereTheWayRoundIsNineOrMore) {
    // A comb: the teeth of four cells along each row; the ends of two teeth
    // are seven steps apart.
    auto f = floor(4, 4);
    paint(*f, {"6551", "E551", "E551", "C551"});
    RandMgr stream = seeded(1);
    EXPECT_EQ(f->addLoops(&stream), 0u);
    EXPECT_EQ(drawsBetween(seeded(1), stream), 1) << "the one draw made and put aside";
    // With teeth of five cells the ends are nine apart: walls open until no
    // way round of nine or more is left.
    auto g = floor(4, 5);
    paint(*g, {"65551", "E5551", "E5551", "C5551"});
    const std::uint32_t before = openSides(*g);
    ASSERT_EQ(longestDetour(*g), 9u);
    const std::uint32_t opened = g->addLoops(&stream);
    EXPECT_GE(opened, 1u);
    EXPECT_EQ(openSides(*g), before + 2 * opened) << "each opening opens a side of both cells";
    EXPECT_LT(longestDetour(*g), 9u);
    EXPECT_FALSE(logged(1, "stops adding loops"));
}

TEST_F(MazeCorridors, CornerShapesBecomeBlocksTwoACall) {
    // Three windows of kinds 5, 0, 8, 6 (top-left, top-right, bottom-left,
    // bottom-right; rows run across).
    auto f = floor(2, 8);
    for (const std::int32_t column : {0, 3, 6}) {
        put(*f, 0, column, 5);
        put(*f, 0, column + 1, 8);
        put(*f, 1, column + 1, 6);
    }
    RandMgr stream = seeded(4);
    f->replaceCorners(&stream);
    EXPECT_EQ(drawsBetween(seeded(4), stream), 0);
    for (const std::int32_t column : {0, 3}) {
        EXPECT_EQ(kind(*f, 0, column), 115);
        EXPECT_EQ(kind(*f, 1, column), 116);
        EXPECT_EQ(kind(*f, 0, column + 1), 117);
        EXPECT_EQ(kind(*f, 1, column + 1), 118);
        const MazeCell& anchor = *f->cellAt(0, column);
        ASSERT_EQ(anchor.groupMembers.count(), 3u);
        EXPECT_EQ(anchor.groupMembers[0], f->cellAt(1, column));
        EXPECT_EQ(anchor.groupMembers[1], f->cellAt(0, column + 1));
        EXPECT_EQ(anchor.groupMembers[2], f->cellAt(1, column + 1));
    }
    EXPECT_EQ(kind(*f, 0, 6), 5) << "a third window is left alone";
    EXPECT_EQ(MazeChecks::checkPieces(*f), "");
}

TEST_F(MazeCorridorsStyled, TheFirstCornerOfAnUpperStyleFloorTakesTheUpperBlock) {
    auto f = floor(2, 8);
    for (const std::int32_t column : {0, 3, 6}) {
        put(*f, 0, column, 5);
        put(*f, 0, column + 1, 8);
        put(*f, 1, column + 1, 6);
    }
    RandMgr stream = seeded(4);
    f->replaceCorners(&stream);
    EXPECT_EQ(drawsBetween(seeded(4), stream), 1) << "one draw for a chance of 100 percent";
    EXPECT_EQ(kind(*f, 0, 0), 147);
    EXPECT_EQ(kind(*f, 1, 1), 150);
    EXPECT_EQ(kind(*f, 0, 3), 115);
    EXPECT_EQ(kind(*f, 0, 6), 5);
}

TEST_F(MazeCorridors, UTurnsAreCutAcrossTheirWindow) {
    // The window's top-left (0, 0), top-right (1, 0), bottom-left (0, 1) and
    // bottom-right (1, 1); the two corner kinds of the U-turn become empty
    // and the other two turn to each other.
    struct Case {
        std::int32_t tl, tr, bl, br;
        std::uint32_t cutA, cutB;
        std::pair<int, int> c, d;
        std::uint32_t newC, newD;
    };
    const Case cases[] = {
        {9, 10, 5, 5, 0, 1, {0, 1}, {1, 1}, 6, 12},
        {3, 10, 6, 7, 1, 3, {0, 0}, {0, 1}, 5, 5},
        {12, 6, 8, 7, 2, 3, {0, 0}, {1, 0}, 10, 10},
        {9, 10, 8, 10, 0, 2, {1, 0}, {1, 1}, 6, 3},
    };
    const std::pair<int, int> window[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        auto f = floor(3, 3);
        const std::int32_t masks[] = {c.tl, c.tr, c.bl, c.br};
        for (std::uint32_t n = 0; n < 4; ++n) {
            // Kinds 7-10 are corners, 5 and 6 straight; the rest by mask.
            const std::int32_t k = masks[n];
            Zizuz::PArray<std::int32_t> kinds;
            if (n == c.cutA || n == c.cutB) {
                put(*f, window[n].first, window[n].second, k);
            } else {
                (void)maker().findChips(k, MazeChipFlag::Corridor, 0, kinds);
                put(*f, window[n].first, window[n].second, kinds[0]);
            }
        }
        f->emptyLimit = 100.0f;
        f->shortenPaths();
        EXPECT_EQ(kind(*f, window[c.cutA].first, window[c.cutA].second), 0) << c.tl;
        EXPECT_EQ(kind(*f, window[c.cutB].first, window[c.cutB].second), 0) << c.tl;
        EXPECT_EQ(open(*f, c.c.first, c.c.second), c.newC) << c.tl;
        EXPECT_EQ(open(*f, c.d.first, c.d.second), c.newD) << c.tl;
    }
    // A floor as empty as its limit allows cuts nothing.
    auto g = floor(3, 3);
    put(*g, 0, 0, 9);
    put(*g, 1, 0, 10);
    put(*g, 0, 1, 5);
    put(*g, 1, 1, 5);
    g->emptyLimit = 50.0f;
    g->shortenPaths();
    EXPECT_EQ(kind(*g, 0, 0), 9);
}

TEST_F(MazeCorridors, AtTheWishedDeadEndCountOnlyOneWithATwinIsRemoved) {
    // The entrance at (1, 0), the exit at (1, 3), junctions at (1, 1) and
    // (1, 2), two dead ends above them, side by side.
    auto twins = floor(3, 4);
    twins->entranceCell = &put(*twins, 1, 0, 76);
    twins->exitCell = &put(*twins, 1, 3, 70);
    paint(*twins, {".22.", ".DD."});
    twins->counters[MazeFloor::treasureBudget] = 2;
    twins->emptyLimit = 100.0f;
    twins->traceDeadEnds();
    twins->shortenPaths();
    EXPECT_EQ(kind(*twins, 0, 1), 0) << MazeChecks::picture(*twins);
    EXPECT_EQ(open(*twins, 1, 1), MazeSide::Left | MazeSide::Right);
    EXPECT_EQ(kind(*twins, 0, 2), 2) << "only one goes";
    EXPECT_EQ(twins->countDeadEnds(), 1u);

    // Dead ends of different neighbours stay.
    auto apart = floor(3, 4);
    apart->entranceCell = &put(*apart, 1, 0, 76);
    apart->exitCell = &put(*apart, 1, 3, 70);
    paint(*apart, {".2..", ".D7.", "..8."});
    apart->counters[MazeFloor::treasureBudget] = 2;
    apart->emptyLimit = 100.0f;
    apart->traceDeadEnds();
    apart->shortenPaths();
    EXPECT_EQ(apart->countDeadEnds(), 2u);
}

TEST_F(MazeCorridors, DistanceFieldsAddUpFromTheirSources) {
    auto f = floor(3, 4);
    f->spread(0, 0, 0, 1.0);
    EXPECT_EQ(f->cellAt(0, 0)->spreadSum, 0u);
    EXPECT_EQ(f->cellAt(2, 3)->spreadSum, 5u);
    EXPECT_EQ(f->cellAt(1, 0)->spreadSum, 1u);
    f->spread(2, 3, 0, 1.0);
    EXPECT_EQ(f->cellAt(0, 0)->spreadSum, 0u) << "cells at 0 stay at 0";
    EXPECT_EQ(f->cellAt(2, 3)->spreadSum, 0u);
    EXPECT_EQ(f->cellAt(1, 0)->spreadSum, 1u + 4u);
    EXPECT_EQ(f->cellAt(0, 3)->spreadSum, 3u + 2u);
    // A radius clears the cells within it.
    f->spread(1, 1, 1, 1.0);
    EXPECT_EQ(f->cellAt(1, 0)->spreadSum, 0u);
    EXPECT_EQ(f->cellAt(0, 3)->spreadSum, 5u + 3u);
    // Above power 1: (diagonal - distance) to the power, added everywhere.
    auto g = floor(3, 4);
    g->spread(0, 0, 0, 2.0);
    EXPECT_EQ(g->cellAt(0, 0)->spreadSum, 25u) << "the diagonal of 3 x 4 is 5";
    EXPECT_EQ(g->cellAt(0, 3)->spreadSum, 4u);
    EXPECT_EQ(g->cellAt(2, 3)->spreadSum, 1u) << "the integer part of (5 - sqrt 13) squared";
    // The occupied cells and their farness.
    auto h = floor(3, 4);
    h->markOccupied(h->cellAt(0, 0));
    h->markOccupied(h->cellAt(0, 0));
    EXPECT_EQ(h->occupiedCells.count(), 1u);
    h->markOccupied(h->cellAt(2, 3));
    EXPECT_EQ(h->cellAt(0, 3)->spreadSum, 5u);
    // Between opposite corners every other cell sums 5, the largest.
    EXPECT_FLOAT_EQ(h->cellAt(1, 1)->weights[12], 1.0f);
    EXPECT_FLOAT_EQ(h->cellAt(0, 0)->weights[12], 0.0f);
    h->markOccupied(h->cellAt(0, 3));
    EXPECT_EQ(h->cellAt(1, 1)->spreadSum, 5u + 3u);
    EXPECT_EQ(h->cellAt(2, 0)->spreadSum, 5u + 5u);
    EXPECT_FLOAT_EQ(h->cellAt(1, 1)->weights[12], 0.8f * 0.8f * 0.8f);
}

}  // namespace
