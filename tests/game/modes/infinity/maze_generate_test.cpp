// The floor generation loop: the empty limit and the seeds of an attempt,
// the parameters relaxed as a check keeps failing, the snapshot that keeps
// the counters, the run record a floor is replayed from, and the caps on a
// floor that never passes.
#include <gtest/gtest.h>

#include <limits>

#include "game/modes/infinity/infinity_run.h"
#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeGenerate : public MazeTest::MazeFloorTest {
protected:
    MazeGenerate() { maker().runRecord = &m_record; }

    // A half of one floor of layer 0: its entrance and exit in the middle
    // of its last and first columns.
    MazeFloor& single(std::uint32_t rows, std::uint32_t columns, std::int32_t half = 0,
                      std::initializer_list<std::pair<MazeFloor::Counter, std::uint8_t>> plan = {}) {
        MazeTest::FloorPlan floorPlan;
        floorPlan.rows = rows;
        floorPlan.columns = columns;
        for (const auto& [counter, value] : plan) {
            floorPlan.params[counter] = value;
        }
        RandMgr setUp = seeded(1);
        MazeTest::prepareHalf(maker(), 0, half, &floorPlan, 1, setUp);
        return MazeTest::halfFloor(maker(), 0, half, 0);
    }
    std::uint32_t slot(const MazeFloor& f) const { return static_cast<std::uint32_t>(f.layerKey * 10 + f.floorIndex); }

    InfinityRunRecord m_record;
};

TEST_F(MazeGenerate, TheEmptyLimitAndTheSeedsGrowWithTheFloor) {
    struct Case {
        std::uint32_t side;
        float emptyLimit;
        std::uint32_t seeds;
        std::uint32_t spread;
    };
    // 5 x 5: 3 seeds and a draw mod 2 more; 9 x 9 (and above): 6 and a draw
    // mod 3.
    const Case cases[] = {{5, 40.5f, 3, 2}, {9, 64.0f, 6, 3}, {15, 64.0f, 6, 3}};
    for (const Case& c : cases) {
        MazeFloor& f = single(c.side, c.side);
        RandMgr stream = seeded(21);
        f.generate(&stream, nullptr);
        EXPECT_FLOAT_EQ(f.emptyLimit, c.emptyLimit) << c.side;
        EXPECT_EQ(f.built, 1);

        MazeFloor& g = single(c.side, c.side);
        g.factor = 1.0f;
        const std::int32_t ids = g.nextId;
        RandMgr seeding = seeded(33);
        g.placeSeeds(&seeding);
        const std::uint32_t expected = c.seeds + seeded(33).next() % c.spread;
        EXPECT_EQ(static_cast<std::uint32_t>(g.nextId - ids), expected) << c.side;
        std::uint32_t walled = 0;
        for (const MazeCell& cell : g.cells) {
            walled += cell.id >= ids && cell.chip->kind == 0 && (cell.attributes & MazeCellFlag::Reserved) != 0 &&
                              cell.isClosed(MazeSide::All)
                          ? 1u
                          : 0u;
        }
        EXPECT_EQ(walled, expected) << "each seed an empty, walled cell";
    }
    // Without factor no seed, and the corner is drawn all the same.
    MazeFloor& f = single(5, 5);
    f.factor = 0.0f;
    const std::int32_t ids = f.nextId;
    RandMgr stream = seeded(8);
    f.placeSeeds(&stream);
    EXPECT_EQ(f.nextId, ids);
    EXPECT_EQ(drawsBetween(seeded(8), stream), 1);
}

TEST_F(MazeGenerate, AnUpperFloorShortOfItsHallsFirstDropsTheFactorThenItsQuota) {
    // Ten halls of the upper family cannot fit a 5 x 5 floor: five failures
    // set the factor to 0, each further one lowers the quota by one.
    MazeFloor& upper = single(5, 5, 1, {{MazeFloor::hallQuotaC, 10}});
    RandMgr stream = seeded(3);
    upper.generate(&stream, nullptr);
    EXPECT_EQ(upper.built, 1);
    EXPECT_EQ(upper.factor, 0.0f);
    EXPECT_LT(upper.counters[MazeFloor::hallQuotaC], 10);
    EXPECT_EQ(upper.retryCounts[MazeRetry::group8Blocks], 5 + 10 - upper.counters[MazeFloor::hallQuotaC]);
    EXPECT_EQ(upper.plan[MazeFloor::hallQuotaC], 10) << "the plan stays as drawn";
    // On a floor of the first half that quota is never checked.
    MazeFloor& lower = single(5, 5, 0, {{MazeFloor::hallQuotaC, 10}});
    lower.generate(&stream, nullptr);
    EXPECT_EQ(lower.retryCounts[MazeRetry::group8Blocks], 0);
    EXPECT_EQ(lower.counters[MazeFloor::hallQuotaC], 10);
    // The first family's quota is lowered after 15 failures; the counts
    // survive every restore of the snapshot.
    MazeFloor& many = single(5, 5, 0, {{MazeFloor::hallQuotaA, 6}});
    many.generate(&stream, nullptr);
    EXPECT_EQ(many.retryCounts[MazeRetry::group19Blocks], 15 + 6 - many.counters[MazeFloor::hallQuotaA]);
    EXPECT_EQ(MazeChecks::checkFloor(many), "");
}

TEST_F(MazeGenerate, ACopyKeepsTheCountersAndPointsAtItsOwnCells) {
    MazeFloor& source = single(7, 7, 0, {{MazeFloor::hallQuotaA, 1}});
    RandMgr stream = seeded(5);
    ASSERT_EQ(source.placeHallsA(&stream), 1u);
    source.cellAt(3, 3)->name.assign("cell");
    MazeTboxPlacement box;
    box.name.assign("box");
    box.cell = source.cellAt(2, 2);
    (void)source.treasures.pushBack(box);
    source.switchState = 2;

    auto copy = std::make_unique<MazeFloor>();
    copy->initGrid(&maker(), 3, 4, 5, 5, true);
    copy->retryCounts[MazeRetry::group19Blocks] = 3;
    copy->attemptCount = 4;
    copy->counters[MazeFloor::hallQuotaB] = 9;
    copy->plan[MazeFloor::hallQuotaB] = 8;
    copy->factor = 0.25f;
    copy->emptyLimit = 55.0f;
    (void)copy->loops.add();
    copy->copyFrom(source);
    EXPECT_EQ(copy->retryCounts[MazeRetry::group19Blocks], 3);
    EXPECT_EQ(copy->attemptCount, 4);
    EXPECT_EQ(copy->counters[MazeFloor::hallQuotaB], 9);
    EXPECT_EQ(copy->plan[MazeFloor::hallQuotaB], 8);
    EXPECT_EQ(copy->factor, 0.25f);
    EXPECT_EQ(copy->emptyLimit, 55.0f);
    EXPECT_EQ(copy->loops.count(), 0u);
    EXPECT_EQ(copy->storedRows, 7);
    EXPECT_EQ(copy->layerKey, 0);
    EXPECT_EQ(copy->switchState, 2);
    EXPECT_EQ(copy->nextId, source.nextId);
    // The grid cell by cell, the entrance and exit and every cell a list
    // names at the same place of the copy.
    for (std::uint32_t n = 0; n < source.cells.count(); ++n) {
        EXPECT_EQ(copy->cells[n].id, source.cells[n].id);
        EXPECT_EQ(copy->cells[n].chip, source.cells[n].chip);
        EXPECT_EQ(copy->cells[n].sideState, source.cells[n].sideState);
        for (std::uint32_t k = 0; k < source.cells[n].groupMembers.count(); ++k) {
            EXPECT_EQ(copy->cells[n].groupMembers[k] - copy->cells.begin(),
                      source.cells[n].groupMembers[k] - source.cells.begin());
        }
    }
    EXPECT_EQ(copy->entranceCell, copy->cellAt(source.entranceCell->row, source.entranceCell->column));
    EXPECT_EQ(copy->exitCell, copy->cellAt(source.exitCell->row, source.exitCell->column));
    EXPECT_STREQ(copy->cellAt(3, 3)->name.text(), "cell");
    EXPECT_NE(copy->cellAt(3, 3)->name.c_str(), source.cellAt(3, 3)->name.c_str()) << "names are duplicated";
    ASSERT_EQ(copy->treasures.count(), 1u);
    EXPECT_EQ(copy->treasures[0].cell, copy->cellAt(2, 2));
    EXPECT_STREQ(copy->treasures[0].name.text(), "box");
    EXPECT_NE(MazeChecks::fingerprint(*copy), MazeChecks::fingerprint(source)) << "the counters differ";
}

TEST_F(MazeGenerate, AReplayedFloorComesOutTheSameAtItsFirstAttempt) {
    std::uint64_t first[5] = {};
    std::int32_t attempts = 0;
    MazeTest::FloorPlan plans[5];
    RandMgr draws = seeded(77);
    for (std::uint32_t n = 0; n < 5; ++n) {
        plans[n].rows = 5 + 2 * n;
        plans[n].columns = 12 - n;
        MazeTest::drawPlan(plans[n], true, 2.0f, draws);
    }
    for (const std::uint8_t replay : {0, 1}) {
        maker().replay = replay;
        RandMgr stream = seeded(12345);
        MazeTest::prepareHalf(maker(), 2, 1, plans, 5, stream);
        MazeTest::generateHalf(maker(), 2, 1, 5, stream, nullptr);
        for (std::uint32_t n = 0; n < 5; ++n) {
            const MazeFloor& f = MazeTest::halfFloor(maker(), 2, 1, n);
            if (replay == 0) {
                first[n] = MazeChecks::fingerprint(f);
                attempts += f.attemptCount;
                EXPECT_EQ(m_record.floorFactor[slot(f)], f.factor);
                EXPECT_EQ(m_record.floorParams[slot(f)][MazeFloor::treasureBudget], f.counters[MazeFloor::treasureBudget]);
            } else {
                EXPECT_EQ(f.attemptCount, 0) << n;
                EXPECT_EQ(MazeChecks::fingerprint(f), first[n]) << n;
            }
        }
    }
    EXPECT_GT(attempts, 0) << "some floor needed more than one attempt the first time";

    // A record whose first attempt no longer passes: the replay counts on
    // from the stored counters, and writes nothing back.
    MazeFloor& upper = MazeTest::halfFloor(maker(), 2, 1, 0);
    m_record.floorParams[slot(upper)][MazeFloor::hallQuotaC] = 40;
    m_record.floorRetries[slot(upper)][MazeRetry::group8Blocks] = 7;
    RandMgr stream = seeded(12345);
    MazeTest::prepareHalf(maker(), 2, 1, plans, 5, stream);
    upper.generate(&stream, nullptr);
    EXPECT_GT(upper.attemptCount, 0);
    EXPECT_EQ(upper.retryCounts[MazeRetry::group8Blocks], 7 + 40 - upper.counters[MazeFloor::hallQuotaC]);
    EXPECT_EQ(m_record.floorParams[slot(upper)][MazeFloor::hallQuotaC], 40);
}

TEST_F(MazeGenerate, ASavedFactorOutsideItsRangeIsClamped) {
    for (const float saved : {std::numeric_limits<float>::quiet_NaN(), -3.0f, 7.0f}) {
        MazeFloor& f = single(7, 7);
        RandMgr stream = seeded(2);
        maker().replay = 1;
        m_record.floorSeed[slot(f)] = 99;
        m_record.floorFactor[slot(f)] = saved;
        m_record.floorRetries[slot(f)][MazeRetry::deadEnds] = -50;
        f.generate(&stream, nullptr);
        EXPECT_GE(f.factor, 0.0f) << saved;
        EXPECT_LE(f.factor, 1.0f) << saved;
        EXPECT_GE(f.retryCounts[MazeRetry::deadEnds], 0);
        EXPECT_EQ(MazeChecks::checkFloor(f), "") << saved;
    }
}

TEST_F(MazeGenerate, AFloorThatNeverPassesGivesUpItsParametersAndEnds) {
    // The exit walled off from its only neighbour: no attempt ever reaches
    // it, so after 1,000 attempts the checks relax and after 1,000 more the
    // floor ends as its last attempt left it.
    MazeFloor& f = single(5, 5, 0, {{MazeFloor::hallQuotaA, 1}, {MazeFloor::treasureBudget, 3}});
    f.cellAt(2, 1)->addWall(MazeSide::Left);
    RandMgr stream = seeded(4);
    f.generate(&stream, nullptr);
    EXPECT_TRUE(logged(1, "maze: floor 0-0 gives up after 1000 attempts\n"));
    EXPECT_TRUE(logged(1, "maze: floor 0-0 ends with its last connected attempt after 2000 attempts\n"));
    EXPECT_EQ(f.attemptCount, 2000);
    EXPECT_EQ(f.built, 0);
    EXPECT_EQ(f.counters[MazeFloor::hallQuotaA], 0);
    EXPECT_EQ(f.counters[MazeFloor::treasureBudget], 0);
    EXPECT_EQ(f.factor, 0.0f);
    EXPECT_EQ(m_record.floorRetries[slot(f)][MazeFloor::kRetryCount], 2) << "ended by the second cap";
    EXPECT_EQ(f.snapshot, nullptr);
}

TEST_F(MazeGenerate, AFloorTooEmptyForItsChecksIsTakenOnceConnectedAndReplaysSo) {
    // Two thirds of a 9 x 9 floor walled and empty (its limit is 64
    // percent): only the relaxed checks can take it.
    std::uint64_t taken = 0;
    for (const std::uint8_t replay : {0, 1}) {
        maker().replay = replay;
        MazeFloor& f = single(9, 9, 0, {{MazeFloor::treasureBudget, 2}});
        for (std::int32_t row = 0; row < 9; ++row) {
            for (std::int32_t column = 0; column < 9; ++column) {
                if (row < 3 || row > 5) {
                    f.setCell(row, column, 0, 0, 0)->attributes |= MazeCellFlag::Reserved;
                }
            }
        }
        const auto before = std::make_unique<MazeFloor>();
        before->copyFrom(f);
        RandMgr stream = seeded(17);
        m_log.clear();
        f.generate(&stream, nullptr);
        EXPECT_EQ(f.built, 1);
        EXPECT_EQ(MazeChecks::checkFloor(f, before.get()), "") << MazeChecks::picture(f);
        EXPECT_GE(f.emptyPercentage(), f.emptyLimit);
        if (replay == 0) {
            EXPECT_TRUE(logged(1, "maze: floor 0-0 gives up after 1000 attempts\n"));
            EXPECT_FALSE(logged(1, "ends with its last connected attempt"));
            EXPECT_EQ(f.attemptCount, 1000);
            EXPECT_EQ(m_record.floorRetries[slot(f)][MazeFloor::kRetryCount], 1);
            taken = MazeChecks::fingerprint(f);
        } else {
            EXPECT_EQ(f.attemptCount, 0) << "a replay judges the floor as it was judged";
            EXPECT_EQ(MazeChecks::fingerprint(f), taken);
        }
    }
}

}  // namespace
