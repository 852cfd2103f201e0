// Straight runs and the long pieces laid over them, the floor's loops as
// walks with their loop bits and the loops two of them form together, and
// the loop sets widened by chords and side branches.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeLoops : public MazeTest::MazeFloorTest {
protected:
    static std::vector<MazeCell*> listed(const Zizuz::PArray<MazeCell*>& list) {
        return std::vector<MazeCell*>(list.begin(), list.end());
    }
    std::vector<MazeCell*> cellsAt(MazeFloor& f, std::initializer_list<std::pair<int, int>> places) {
        std::vector<MazeCell*> out;
        for (const auto& at : places) {
            out.push_back(f.cellAt(at.first, at.second));
        }
        return out;
    }
    void addLoop(MazeFloor& f, std::initializer_list<std::pair<int, int>> places) {
        Zizuz::PArray<MazeCell*>* loop = f.loops.add();
        ASSERT_NE(loop, nullptr);
        for (MazeCell* cell : cellsAt(f, places)) {
            (void)loop->pushBack(cell);
        }
    }
    // Consecutive cells (and the last and the first) open towards each other.
    static bool isWalk(const Zizuz::PArray<MazeCell*>& loop) {
        for (std::uint32_t n = 0; n < loop.count(); ++n) {
            if (!MazeFloor::areJoined(*loop[n], *loop[(n + 1) % loop.count()])) {
                return false;
            }
        }
        return loop.count() >= 4;
    }
};

TEST_F(MazeLoops, ThreeStraightCellsAreOneRunTrimmedBesideASpecialPiece) {
    auto f = floor(5, 3);
    paint(*f, {"2..", "A..", "A..", "A..", "8.."});
    f->findStraightRuns(false);
    ASSERT_EQ(f->straightRuns.count(), 1u);
    EXPECT_EQ(listed(f->straightRuns[0]), cellsAt(*f, {{1, 0}, {2, 0}, {3, 0}}));
    // A long piece before the run: the run keeps its last two cells.
    put(*f, 0, 0, MazeChipKind::LongAcrossFirst);
    f->findStraightRuns(true);
    ASSERT_EQ(f->straightRuns.count(), 1u);
    EXPECT_EQ(listed(f->straightRuns[0]), cellsAt(*f, {{2, 0}, {3, 0}}));
    f->findStraightRuns(false);
    EXPECT_EQ(f->straightRuns[0].count(), 3u) << "untrimmed the piece changes nothing";
}

TEST_F(MazeLoops, TheHallCountsDecideWhetherABranchGetsItsLongPiece) {
    // A branch of six cells from the dead end (5, 1) up to the T at (0, 1).
    struct Case {
        std::uint8_t quotaA, quotaC, quotaB;
        bool longPiece;
    };
    for (const Case& c : {Case{0, 0, 0, true}, Case{1, 1, 1, false}}) {
        SCOPED_TRACE(c.longPiece ? "T = 2" : "T = -1");
        auto f = floor(6, 3);
        paint(*f, {"473", ".A.", ".A.", ".A.", ".A.", ".8."});
        f->counters[MazeFloor::hallQuotaA] = c.quotaA;
        f->counters[MazeFloor::hallQuotaC] = c.quotaC;
        f->counters[MazeFloor::hallQuotaB] = c.quotaB;
        f->traceDeadEnds();
        ASSERT_EQ(f->cellAt(5, 1)->branch.count(), 6u);
        RandMgr stream = seeded(7);
        f->placeBridges(&stream);
        if (c.longPiece) {
            // The first straight pair from the branch's third cell on.
            EXPECT_EQ(kind(*f, 2, 1), MazeChipKind::LongAcrossFirst);
            EXPECT_EQ(kind(*f, 3, 1), MazeChipKind::LongAcrossSecond);
            EXPECT_EQ(listed(f->cellAt(2, 1)->groupMembers), cellsAt(*f, {{3, 1}}));
            EXPECT_EQ(f->floorFlags & 4u, 4u);
            EXPECT_EQ(f->cellAt(2, 1)->extraFlags & 0x100000u, 0u) << "no room beside the piece";
        } else {
            // No piece: the middle of the branch cells becomes its room,
            // and the runs left are too short for one.
            for (std::int32_t row = 1; row <= 4; ++row) {
                EXPECT_EQ(chip(kind(*f, row, 1))->flags & MazeChipFlag::LongPiece, 0u) << row;
            }
            EXPECT_EQ(f->cellAt(2, 1)->extraFlags & 0x100000u, 0x100000u);
            EXPECT_NE(chip(kind(*f, 2, 1))->flags & MazeChipFlag::Room, 0u);
            EXPECT_EQ(f->floorFlags & 4u, 0u);
        }
    }
}

TEST_F(MazeLoops, ARunGetsALongPieceWhenNoBranchHadOne) {
    // No dead end with a long branch: one run of four across rows.
    auto f = floor(6, 3);
    paint(*f, {"653", "A.A", "A.A", "A.A", "A.A", "C59"});
    RandMgr stream = seeded(11);
    f->placeBridges(&stream);
    std::uint32_t pieces = 0;
    for (std::int32_t row = 0; row < 6; ++row) {
        for (std::int32_t column = 0; column < 3; ++column) {
            pieces += (chip(kind(*f, row, column))->flags & MazeChipFlag::LongPiece) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(pieces, 2u) << MazeChecks::picture(*f);
    EXPECT_EQ(f->floorFlags & 4u, 4u);
}

TEST_F(MazeLoops, StoredLoopsBecomeWalksMarkedWithTheirBits) {
    // Two rings of eight sharing the middle column: the search stores them
    // in its own order.
    auto f = floor(3, 5);
    paint(*f, {"65753", "A.A.A", "C5D59"});
    f->entranceCell = f->cellAt(0, 0);
    f->findLoops();
    ASSERT_EQ(f->loops.count(), 2u);
    f->enumerateLoops();
    // The outer ring of the two is added after them, without bits.
    ASSERT_EQ(f->loops.count(), 3u);
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_TRUE(isWalk(f->loops[n])) << n;
    }
    EXPECT_EQ(f->loops[2].count(), 12u);
    EXPECT_FALSE(f->loops[2].contains(f->cellAt(1, 2))) << "the shared stretch's middle";
    EXPECT_EQ(f->cellAt(1, 2)->loopBits, 3u);
    EXPECT_EQ(f->cellAt(0, 0)->loopBits | f->cellAt(0, 4)->loopBits, 3u);
    EXPECT_EQ(f->cellAt(0, 0)->loopBits & f->cellAt(0, 4)->loopBits, 0u);

    // A floor without loops changes nothing.
    auto g = floor(3, 3);
    paint(*g, {"451"});
    g->enumerateLoops();
    EXPECT_EQ(g->loops.count(), 0u);
    EXPECT_EQ(g->cellAt(0, 1)->loopBits, 0u);
}

TEST_F(MazeLoops, ALoopOfFourCellsTakesPartInNoCombination) {
    // A square of four beside a ring of six, sharing the column between.
    auto f = floor(2, 4);
    paint(*f, {"6753", "CD59"});
    addLoop(*f, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    addLoop(*f, {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}});
    f->enumerateLoops();
    EXPECT_EQ(f->loops.count(), 2u);
    EXPECT_EQ(f->cellAt(0, 1)->loopBits, 3u);

    // Loop bits wrap at 32 loops.
    auto g = floor(2, 2);
    paint(*g, {"63", "C9"});
    for (std::uint32_t n = 0; n < 33; ++n) {
        addLoop(*g, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    }
    g->enumerateLoops();
    EXPECT_EQ(g->loops.count(), 33u);
    EXPECT_EQ(g->cellAt(0, 0)->loopBits, 0xFFFFFFFFu);
}

TEST_F(MazeLoops, CandidateCellsAreWalkedFromTheFirstInOneDirectionOnly) {
    // A ring of six with a dead end below its corner (1, 0): from (0, 0)
    // the walk goes down first and ends in the dead end; the cells can be
    // walked from (0, 0) to the right, and they are walked from the dead end.
    auto f = floor(3, 3);
    paint(*f, {"653", "E59", "8.."});
    const auto ring = {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}};
    Zizuz::PArray<MazeCell*> candidates;
    for (MazeCell* cell : cellsAt(*f, ring)) {
        (void)candidates.pushBack(cell);
    }
    Zizuz::PArray<MazeCell*> walk;
    EXPECT_FALSE(f->walkLoopCells(candidates, walk));
    std::swap(candidates[0], candidates[2]);
    ASSERT_TRUE(f->walkLoopCells(candidates, walk));
    EXPECT_EQ(listed(walk), cellsAt(*f, {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}}));
}

TEST_F(MazeLoops, ALoopRoomStandsFarthestFromTheLoopsMainJunction) {
    // A ring of eight whose crossing (1, 1) is its main junction; the room
    // goes to the far end of the longest corridor stretch.
    auto f = floor(5, 3);
    paint(*f, {".2.", "6F3", "AAA", "CD9"});
    addLoop(*f, {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}, {2, 0}});
    RandMgr stream = seeded(1);
    const RandMgr before = stream;
    f->placeLoopRooms(&stream);
    EXPECT_EQ(f->cellAt(3, 0)->extraFlags & 0x4000000u, 0x4000000u);
    EXPECT_EQ(kind(*f, 3, 0), 65);
    EXPECT_EQ(drawsBetween(before, stream), 0) << "no draw is made";
    std::uint32_t rooms = 0;
    for (const MazeCell& cell : f->cells) {
        rooms += (cell.extraFlags & 0x4000000u) != 0 ? 1 : 0;
    }
    EXPECT_EQ(rooms, 1u);

    // A ring without a junction gets no room.
    auto g = floor(3, 3);
    paint(*g, {"653", "A.A", "C59"});
    addLoop(*g, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}});
    g->placeLoopRooms(&stream);
    for (const MazeCell& cell : g->cells) {
        EXPECT_EQ(cell.extraFlags & 0x4000000u, 0u);
    }
}

TEST_F(MazeLoops, ALoopSetTakesItsChordsAndBranchesAndDuplicatesGo) {
    // A ring of eight with a chord down the middle and a branch to the
    // right of (1, 2).
    auto f = floor(3, 4);
    paint(*f, {"673.", "AAE1", "CD9."});
    const auto ring = {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
    addLoop(*f, ring);
    f->buildLoopSets();
    ASSERT_EQ(f->loopWork.count(), 1u);
    EXPECT_EQ(f->loopWork[0].count(), 10u);
    EXPECT_TRUE(f->loopWork[0].contains(f->cellAt(1, 1))) << "the chord";
    EXPECT_TRUE(f->loopWork[0].contains(f->cellAt(1, 3))) << "the branch";
    EXPECT_EQ(f->cellAt(1, 1)->extraFlags & 0x80000000u, 0x80000000u) << "chord cells are marked";
    EXPECT_EQ(f->cellAt(1, 3)->extraFlags & 0x80000000u, 0u) << "branch cells are not";
    EXPECT_EQ(f->loops.count(), 1u) << "the loops themselves stay";
    EXPECT_EQ(f->loops[0].count(), 8u);

    // The same ring stored twice: the sets are equal and one goes.
    auto g = floor(3, 4);
    paint(*g, {"673.", "AAE1", "CD9."});
    addLoop(*g, ring);
    addLoop(*g, ring);
    g->buildLoopSets();
    EXPECT_EQ(g->loopWork.count(), 1u);
}

}  // namespace
