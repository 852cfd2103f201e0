// The floor's trap area and its borders, and the slopes: groups on the
// loops that come back to their level, the route's off-loop slopes, and
// single ramps that end even where no ramp chip fits.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeTrapsSlopes : public MazeTest::MazeFloorTest {
protected:
    void addSet(MazeCellLists& lists, MazeFloor& f, std::initializer_list<std::pair<int, int>> places) {
        Zizuz::PArray<MazeCell*>* list = lists.add();
        ASSERT_NE(list, nullptr);
        for (const auto& at : places) {
            (void)list->pushBack(f.cellAt(at.first, at.second));
        }
    }
    static std::uint32_t traps(const MazeCell& cell) { return cell.attributes & MazeCellFlag::Traps; }
    // The ring of eight around (1, 1) of a 3 x 3 corner, in walking order.
    static constexpr std::pair<int, int> kRing[] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
};

TEST_F(MazeTrapsSlopes, TheFirstWishedKindDecidesAndBlindAvoidsMorePieces) {
    struct Case {
        const char* what;
        std::uint32_t counterA, counterB;
        std::uint32_t mark;
        bool blockMarked;
    };
    const Case cases[] = {
        {"fire before craft", MazeFloor::wantFireTrap, MazeFloor::wantCraftTrap, MazeCellFlag::FireTrap, true},
        {"blind before all", MazeFloor::wantMagicTrap, MazeFloor::wantBlindTrap, MazeCellFlag::BlindTrap, false},
        {"magic alone", MazeFloor::wantMagicTrap, MazeFloor::wantMagicTrap, MazeCellFlag::MagicTrap, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A loop set of eight: an entrance piece and a block half among
        // its corridor cells.
        auto f = floor(3, 3);
        paint(*f, {"653", "A.A", "C59"});
        put(*f, 0, 1, 75);
        put(*f, 2, 1, 115);
        f->counters[c.counterA] = 1;
        f->counters[c.counterB] = 1;
        addSet(f->loopWork, *f, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}});
        RandMgr stream = seeded(2);
        f->placeTrapArea(&stream);
        EXPECT_EQ(traps(*f->cellAt(0, 0)), c.mark);
        EXPECT_EQ(traps(*f->cellAt(1, 2)), c.mark);
        EXPECT_EQ(traps(*f->cellAt(0, 1)), 0u) << "never the entrance";
        EXPECT_EQ(traps(*f->cellAt(2, 1)), c.blockMarked ? c.mark : 0u);
    }
}

TEST_F(MazeTrapsSlopes, FiveCellLoopsFitOnlyBlindTrapsAndElseWholePiecesAreMarked) {
    for (const std::uint32_t wish : {MazeFloor::wantBlindTrap, MazeFloor::wantFireTrap}) {
        SCOPED_TRACE(wish);
        auto f = floor(4, 6);
        paint(*f, {"653", "A.A", "C59"});
        addSet(f->loops, *f, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}});
        // Two four-cell blocks further right.
        f->placeBlock(0, 3, 115);
        f->placeBlock(2, 3, 115);
        f->linkGroups();
        f->counters[wish] = 1;
        RandMgr stream = seeded(3);
        f->placeTrapArea(&stream);
        const bool blind = wish == MazeFloor::wantBlindTrap;
        EXPECT_EQ(traps(*f->cellAt(0, 0)) != 0, blind);
        // Fire: no loop of six or more; the first block is marked whole
        // (its cells are counted again from each), the second not at all.
        for (const auto& at : {std::pair{0, 3}, {0, 4}, {1, 3}, {1, 4}}) {
            EXPECT_EQ(traps(*f->cellAt(at.first, at.second)), blind ? 0u : MazeCellFlag::FireTrap);
        }
        for (const auto& at : {std::pair{2, 3}, {2, 4}, {3, 3}, {3, 4}}) {
            EXPECT_EQ(traps(*f->cellAt(at.first, at.second)), 0u);
        }
    }
}

TEST_F(MazeTrapsSlopes, BordersStandWhereATrapOpensOntoTheRest) {
    auto f = floor(3, 5);
    paint(*f, {"45551"});
    for (std::int32_t column = 1; column <= 3; ++column) {
        f->cellAt(0, column)->attributes |= MazeCellFlag::MagicTrap;
    }
    f->markTrapBorders();
    const auto border = [&](int column, std::uint32_t side) {
        return (f->cellAt(0, column)->sideRecords[MazeSide::index(side)].flags & MazeSideRecord::kTrapBorder) != 0;
    };
    EXPECT_TRUE(border(1, MazeSide::Left));
    EXPECT_TRUE(border(3, MazeSide::Right));
    EXPECT_FALSE(border(1, MazeSide::Right));
    EXPECT_FALSE(border(2, MazeSide::Left));
    EXPECT_FALSE(border(2, MazeSide::Right));
    EXPECT_FALSE(border(0, MazeSide::Right)) << "only trap cells get borders";
}

TEST_F(MazeTrapsSlopes, SlopesOnALoopComeBackToTheirLevel) {
    // Rings of 8 to 14 corridor cells on the loop list: the slopes the
    // groups get add up to nothing around the ring.
    std::uint32_t sloped = 0;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const std::int32_t width = 3 + static_cast<std::int32_t>(seed % 3);
        auto f = floor(3, static_cast<std::uint32_t>(width) + 1);
        std::string top(static_cast<std::size_t>(width), '5');
        std::string middle(static_cast<std::size_t>(width), '.');
        std::string bottom(static_cast<std::size_t>(width), '5');
        top.front() = '6';
        top.back() = '3';
        middle.front() = middle.back() = 'A';
        bottom.front() = 'C';
        bottom.back() = '9';
        paint(*f, {top.c_str(), middle.c_str(), bottom.c_str()});
        Zizuz::PArray<MazeCell*>* ring = f->loops.add();
        for (std::int32_t column = 0; column < width; ++column) {
            (void)ring->pushBack(f->cellAt(0, column));
        }
        (void)ring->pushBack(f->cellAt(1, width - 1));
        for (std::int32_t column = width - 1; column >= 0; --column) {
            (void)ring->pushBack(f->cellAt(2, column));
        }
        (void)ring->pushBack(f->cellAt(1, 0));
        for (MazeCell* cell : *ring) {
            cell->loopBits = 1;
        }
        RandMgr stream = seeded(seed);
        f->placeSlopes(&stream);
        std::int32_t levels = 0;
        for (std::uint32_t n = 0; n < ring->count(); ++n) {
            const MazeCell& at = *(*ring)[n];
            const MazeCell& next = *(*ring)[(n + 1) % ring->count()];
            levels += next.levelStep(at);
            sloped += (at.chipFlagsOf() & MazeChipFlag::Ramps) != 0 ? 1 : 0;
            EXPECT_TRUE(MazeFloor::areJoined(at, next)) << "the ring stays whole";
        }
        EXPECT_EQ(levels, 0) << "seed " << seed << "\n" << MazeChecks::picture(*f);
        EXPECT_EQ(f->cellAt(0, 1)->slopeGroup, 1u);
    }
    EXPECT_GT(sloped, 0u);
}

TEST_F(MazeTrapsSlopes, AGroupOfTwoJoinedCellsIsDroppedAndTwoApartAreKept) {
    // A ring of eight whose cells are rooms but two corridor cells.
    struct Case {
        std::pair<int, int> second;
        std::uint32_t group;
    };
    for (const Case& c : {Case{{0, 1}, 0}, Case{{2, 2}, 1}}) {
        auto f = floor(3, 3);
        paint(*f, {"653", "A.A", "C59"});
        Zizuz::PArray<MazeCell*>* ring = f->loops.add();
        for (const auto& at : kRing) {
            MazeCell* cell = f->cellAt(at.first, at.second);
            (void)ring->pushBack(cell);
            cell->loopBits = 1;
            if (at != std::pair{0, 0} && at != c.second) {
                f->toRoomPiece(*cell);
            }
        }
        RandMgr stream = seeded(8);
        f->placeSlopes(&stream);
        EXPECT_EQ(f->cellAt(0, 0)->slopeGroup, c.group);
        EXPECT_EQ(f->cellAt(c.second.first, c.second.second)->slopeGroup, c.group);
    }

    // A ring of four is no group and no slope.
    auto g = floor(2, 2);
    paint(*g, {"63", "C9"});
    Zizuz::PArray<MazeCell*>* square = g->loops.add();
    for (const auto& at : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
        (void)square->pushBack(g->cellAt(at.first, at.second));
        g->cellAt(at.first, at.second)->loopBits = 1;
    }
    RandMgr stream = seeded(8);
    g->placeSlopes(&stream);
    for (const auto& at : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
        EXPECT_EQ(g->cellAt(at.first, at.second)->slopeEligible, 0);
        EXPECT_EQ(g->cellAt(at.first, at.second)->chipFlagsOf() & MazeChipFlag::Ramps, 0u);
    }
}

TEST_F(MazeTrapsSlopes, TheRouteGetsItsOffLoopSlopesEvenOnAFloorFullOfRamps) {
    // From the entrance (0, 0) along row 0 to the exit (0, 6); ramps below
    // put the gimmick ratio past every stage's limit.
    auto f = floor(3, 7);
    put(*f, 0, 0, 76);
    paint(*f, {".55555"});
    put(*f, 0, 6, 70);
    put(*f, 2, 0, 16);
    put(*f, 2, 1, 16);
    f->entranceCell = f->cellAt(0, 0);
    f->exitCell = f->cellAt(0, 6);
    for (std::int32_t column = 0; column < 7; ++column) {
        (void)f->route.pushBack(f->cellAt(0, column));
    }
    ASSERT_GE(f->gimmickRatio(), 0.12f);
    RandMgr stream = seeded(6);
    f->placeSlopes(&stream);
    // Every second route cell from the second on, never two side by side.
    for (std::int32_t column = 1; column <= 5; ++column) {
        const bool ramp = (f->cellAt(0, column)->chipFlagsOf() & MazeChipFlag::Ramps) != 0;
        EXPECT_EQ(ramp, column == 2 || column == 4) << column;
    }
}

TEST_F(MazeTrapsSlopes, SingleRampsEndWhenTheirDeadEndsFindNoRampChip) {
    // A corridor with a dead end at each side and no ramps anywhere.
    for (const bool withRamps : {true, false}) {
        SCOPED_TRACE(withRamps);
        MazeTest::MazeRig rig;
        if (!withRamps) {
            for (std::int32_t kind = 16; kind <= 51; ++kind) {
                rig.maker->chips[kind].flags = 0;
            }
        }
        MazeFloor f;
        f.initGrid(rig.maker, 0, 0, 3, 5, false);
        for (std::int32_t column = 0; column < 5; ++column) {
            Zizuz::PArray<std::int32_t> kinds;
            const std::int32_t mask = column == 0 ? 4 : column == 4 ? 1 : 5;
            (void)rig.maker->findChips(mask, MazeChipFlag::Corridor, 0, kinds);
            f.cellAt(0, column)->setChip(&rig.maker->chips[kinds[0]], true);
        }
        f.cellAt(0, 0)->distanceA = 4;
        RandMgr stream = seeded(1);
        f.placeSlopes(&stream);
        // With ramp chips the far dead end's neighbour is the ramp; without
        // them the pass ends with the floor as it was.
        const std::uint32_t flags = f.cellAt(0, 1)->chipFlagsOf();
        EXPECT_EQ((flags & MazeChipFlag::Ramps) != 0, withRamps);
        EXPECT_EQ(f.cellAt(0, 1)->chip->open, 5);
    }
}

}  // namespace
