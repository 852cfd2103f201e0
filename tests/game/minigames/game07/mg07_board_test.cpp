// The well's rules stepped frame by frame on fixed seeds: the two colour
// sequences, the pair queue, landing and side moves, the match scan with its
// chain bonuses and garbage, and the loss at the spawn column.
#include <gtest/gtest.h>

#include "tests/game/minigames/game07/board_fixture.h"

namespace {

using Mg07Test::BoardTest;

// Each draw moves the sequence state on, so the state after the last draw is checked along with
// the colours. Eight draws from 0 leave 8, but four draws from 1000 leave 239 and not 1004, so
// large seeds do not simply count up.
TEST_F(BoardTest, SequencesFollowTheirSeeds) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::int32_t> colours;
        std::uint32_t after;
    } cases[] = {{0, {1, 3, 1, 3, 2, 4, 2, 1}, 8}, {1000, {2, 1, 3, 1}, 239}};
    for (const Case& c : cases) {
        left.sequenceA = c.seed;
        std::vector<std::int32_t> drawn;
        for (std::size_t n = 0; n < c.colours.size(); ++n) {
            drawn.push_back(left.drawColour());
        }
        EXPECT_EQ(drawn, c.colours) << c.seed;
        EXPECT_EQ(left.sequenceA, c.after) << c.seed;
    }
    const std::int32_t countdowns[] = {14, 17, 20, 16, 20, 16};
    for (std::uint32_t seed = 0; seed < 6; ++seed) {
        // Set before each call, so every entry of the table is the first countdown drawn from that
        // seed and not one from a running sequence.
        left.sequenceB = seed;
        EXPECT_EQ(left.drawGarbageCountdown(), countdowns[seed]) << seed;
    }
}

TEST_F(BoardTest, ResetDealsTheSameBlocksFromOneSeedAndStartsWithFourRows) {
    left.sequenceA = right.sequenceA = 77;
    left.sequenceB = right.sequenceB = 77;
    setRandomCounter(5);
    left.reset(0, &right);
    std::vector<std::int32_t> queue;
    for (const Mg07Cell& entry : left.queue) {
        queue.push_back(entry.kind);
    }
    // Only sequenceA is put back before the second reset, while the random counter runs on from
    // wherever the first reset left it. Equal queues therefore rest on the seed and not on the
    // board number, 0 or 3.
    right.sequenceA = 77;
    right.reset(3, &left);
    for (std::int32_t n = 0; n < Mg07Board::kQueue; ++n) {
        EXPECT_EQ(right.queue[n].kind, queue[static_cast<std::size_t>(n)]) << n;
    }
    for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
        // A height of 4 means rows 12 to 15 are filled. The empty cell at row 11 checked below
        // confirms that the stack stops there.
        EXPECT_EQ(left.columnHeight(column), 4) << column;
        EXPECT_NE(left.preview[column].kind, 0) << column;
    }
    EXPECT_EQ(left.kindAt(0, 11), 0);
    EXPECT_EQ(left.riseInterval, 840);
    EXPECT_EQ(left.state, Mg07BoardState::Ready);

    // The next pair: entry 1 below, entry 0 on top, two new entries behind.
    left.nextPair();
    EXPECT_EQ(left.bottom.kind, queue[1]);
    EXPECT_EQ(left.top.kind, queue[0]);
    // The queue shifts down by two, so old entry 2 becomes entry 0 and old entry 19 becomes entry
    // 17. The new draws go in behind that.
    EXPECT_EQ(left.queue[0].kind, queue[2]);
    EXPECT_EQ(left.queue[17].kind, queue[19]);
    EXPECT_EQ(left.queue[5].timer, 12);
}

TEST_F(BoardTest, AVerticalPairOnAThirdBlockOfItsColourClearsThree) {
    // The fill puts a 1 at row 15. The pair's row is that of its bottom block, so the pair takes
    // rows 14 and 13 and already rests on the stack before the first step.
    fill(left, {"1......"});
    holdPair(left, 0, 14, 1, 1);
    ASSERT_EQ(stepUntil(left, Mg07BoardState::Wait), 1) << "no lock delay: it lands on the frame it touches";
    EXPECT_TRUE(match.played(35936));
    // kindAt takes the column first, while grid is indexed by row first, so this line and the next
    // look at the same cell, the upper block of the pair.
    EXPECT_EQ(left.kindAt(0, 13), 1);
    EXPECT_EQ(left.grid[13][0].anim, 2);
    // Reaching Resolve does not scan yet. The scan runs in the step after it, so the marks, gauge
    // and score are read only after one more step.
    ASSERT_GT(stepUntil(left, Mg07BoardState::Resolve), 0);
    (void)left.step();
    EXPECT_EQ(vanishingCells(left), 3);
    // Each cleared block is worth 1 on the gauge and 10 points, so three give 3 and 30. The first
    // link of a chain adds no bonus.
    EXPECT_EQ(left.gauge, 3);
    EXPECT_EQ(match.score, 30);
    EXPECT_EQ(left.blocksCleared, 3);
    EXPECT_EQ(left.chainCounter, 1);
    EXPECT_EQ(left.waitDuration, 28);
    EXPECT_TRUE(match.played(35937));
}

// The bonus is looked up with the counter as it stood before the scan, and the counter then goes
// up by one per scan, however many groups were found.
TEST_F(BoardTest, ChainBonusesGoByTheChainCounterOfTheScan) {
    struct Case {
        std::int32_t chain;
        std::int32_t gaugeBefore;
        std::int32_t gauge;
        std::int32_t bonus;
        std::int32_t score;
        std::uint16_t sound;
    } cases[] = {
        // Two groups in one scan each take the bonus of the same counter.
        {1, 0, 2 * (3 + 10), 2 * 100, 2 * (30 + 100), 35937},
        {4, 0, 2 * (3 + 75), 2 * 1000, 2 * (30 + 1000), 35945},
        {9, 0, 2 * (3 + 75), 2 * 1000, 2 * (30 + 1000), 35945},
        {0, 995, 999, 0, 60, 35937},
    };
    for (const Case& c : cases) {
        clear(left);
        // clear() resets only the well, the preview and the wait. Score, sounds, bonus and popups
        // would carry over from the previous case, so they are emptied here.
        match.score = 0;
        match.sounds.clear();
        left.chainBonus = 0;
        for (Mg07ChainPopup& popup : left.popups) {
            popup = Mg07ChainPopup{};
        }
        // The empty column 1 keeps the two stacks apart, so the scan finds two separate groups of
        // three.
        fill(left, {"1.2....", "1.2....", "1.2...."});
        left.state = Mg07BoardState::Resolve;
        left.chainCounter = c.chain;
        left.gauge = c.gaugeBefore;
        (void)left.step();
        EXPECT_EQ(vanishingCells(left), 6) << c.chain;
        EXPECT_EQ(left.gauge, c.gauge) << c.chain;
        EXPECT_EQ(left.chainBonus, c.bonus) << c.chain;
        EXPECT_EQ(match.score, c.score) << c.chain;
        EXPECT_TRUE(match.played(c.sound)) << c.chain;
        EXPECT_EQ(left.chainCounter, c.chain + 1);
        // Each group fills its own popup. Entry 1 belongs to the second group and shows the same
        // raised count as the chain counter.
        EXPECT_EQ(left.popups[1].chain, std::min(c.chain + 1, 99));
    }
}

TEST_F(BoardTest, GarbageBesideTwoGroupsGoesOnceWithOneOrb) {
    // The garbage at row 15 of column 1 touches both groups. Counting it once gives 3 + 3 + 1 = 7
    // vanishing cells, where counting it per group would give two orbs.
    fill(left, {"1G2....", "1.2....", "1.2...."});
    left.state = Mg07BoardState::Resolve;
    (void)left.step();
    EXPECT_EQ(vanishingCells(left), 7);
    EXPECT_EQ(flyingOrbs(left), 1);
    EXPECT_TRUE(match.played(35942));
    EXPECT_EQ(left.gauge, 6) << "the garbage feeds the gauge only through its orb";
}

TEST_F(BoardTest, HiddenRowsNeverJoinAGroup) {
    // Rows 15-6 alternate, rows 5 and 4 and the hidden row 3 hold colour 1.
    fill(left, {"2", "3", "2", "3", "2", "3", "2", "3", "2", "3", "1", "1", "1"});
    left.state = Mg07BoardState::Resolve;
    (void)left.step();
    // The three 1s stand in one column, but the one in row 3 does not count, which leaves a group
    // of two. With nothing to clear, the same step hands over to Control.
    EXPECT_EQ(vanishingCells(left), 0);
    EXPECT_EQ(left.state, Mg07BoardState::Control);
    EXPECT_EQ(left.kindAt(0, 3), 1);
}

TEST_F(BoardTest, ASideMoveTestsTheCellBelowPastHalfWay) {
    // Column 4 is five high: beside the pair at row 10 is free, below it not.
    struct Case {
        float accumulator;
        bool moved;
    } cases[] = {{0.2f, true}, {0.6f, false}};
    for (const Case& c : cases) {
        clear(left);
        // Garbage fills rows 15 to 11 of column 4, so the cell beside the pair at row 10 is free
        // and the one under it is taken.
        fill(left, {"....G..", "....G..", "....G..", "....G..", "....G.."});
        holdPair(left, 3, 10, 1, 2);
        // The accumulator is the part of a row already fallen. At 0.2 the move tests row 10 and
        // succeeds. At 0.6 the pair counts as being in row 11, where the garbage blocks it.
        left.accumulator = c.accumulator;
        match.held = {13};
        (void)left.step();
        EXPECT_TRUE(match.played(35934));
        if (c.moved) {
            EXPECT_EQ(left.kindAt(4, 10), 1) << "moved beside the step and landed on it";
        } else {
            EXPECT_EQ(left.pairColumn, 3);
            EXPECT_EQ(left.state, Mg07BoardState::Control);
        }
    }
}

TEST_F(BoardTest, OnlyTheFastDropOfThePlayerScores) {
    holdPair(left, 0, 4, 1, 2);
    match.held = {14};
    for (std::int32_t frame = 0; frame < 12; ++frame) {
        (void)left.step();
    }
    // 40 / 120 a frame: a step down every third frame once the speed holds.
    EXPECT_GT(left.pairRow, 4);
    // One point per row fallen, added to the board's drop bonus and the match score alike.
    EXPECT_EQ(left.dropBonus, left.pairRow - 4);
    EXPECT_EQ(match.score, left.dropBonus);

    // The same speed on the CPU's board earns nothing.
    match.score = 0;
    holdPair(right, 0, 4, 1, 2);
    right.speed = Mg07Board::kFastDrop;
    // The target is set by hand, so the fall does not depend on a plan. Action 14 is still held in
    // the match at this point, and the CPU's board must earn nothing all the same.
    right.target = Mg07Target{0, 15, 0, 5};
    right.cpuMoveDelay = 100;
    for (std::int32_t frame = 0; frame < 12; ++frame) {
        (void)right.step();
    }
    EXPECT_GT(right.pairRow, 4);
    EXPECT_EQ(right.dropBonus, 0);
    EXPECT_EQ(match.score, 0);
}

TEST_F(BoardTest, SwapExchangesThePairAndTheOffsetReturns) {
    holdPair(left, 2, 5, 1, 2);
    match.held = {2};
    (void)left.step();
    EXPECT_EQ(left.bottom.kind, 2);
    EXPECT_EQ(left.top.kind, 1);
    // The swap sets the offset to -64 and the same step already brings it back by 6.4, so the
    // first frame shows -57.6.
    EXPECT_FLOAT_EQ(left.swapOffset, -64.0f + 6.4f);
    EXPECT_TRUE(match.played(35935));
}

TEST_F(BoardTest, SpawnColumnAtTwelveLosesOnlyWithoutPendingRows) {
    // Twelve rows of garbage in column 3 fill rows 15 to 4, the height at which the board is lost
    // once no rows are pending.
    fill(left, {"...G...", "...G...", "...G...", "...G...", "...G...", "...G...", "...G...", "...G...", "...G...",
                "...G...", "...G...", "...G..."});
    for (Mg07Cell& cell : left.preview) {
        cell.kind = 5;
    }
    left.pendingRise = 2;
    left.state = Mg07BoardState::Resolve;
    EXPECT_EQ(left.step(), 0);
    EXPECT_EQ(left.state, Mg07BoardState::Rise) << "pending rows rise first";
    EXPECT_EQ(left.stateDuration, 22);
    // Both pending rows enter the grid as Rise begins, 12 + 2 = 14, and not one by one over the
    // state's duration.
    EXPECT_EQ(left.columnHeight(3), 14);
    std::int32_t topped = 0;
    for (std::int32_t frame = 0; frame < 200 && topped == 0; ++frame) {
        topped = left.step();
    }
    // The loss is reported through the return value of step(). The board itself stays in Resolve,
    // so the caller has to act on the 1.
    EXPECT_EQ(topped, 1);
    EXPECT_EQ(left.state, Mg07BoardState::Resolve);
}

TEST_F(BoardTest, DisplayedValuesCatchUpByAtMostThreeAFrame) {
    struct Case {
        std::int32_t gap;
        std::int32_t moved;
    } cases[] = {{1, 1}, {30, 1}, {59, 1}, {60, 2}, {119, 2}, {120, 3}, {999, 3}};
    for (const Case& c : cases) {
        left.gauge = c.gap;
        left.displayedGauge = 0;
        (void)left.step();
        EXPECT_EQ(left.displayedGauge, c.moved) << c.gap;
        // The same gap the other way round: the shown value falls towards an emptied gauge at the
        // same pace, without overshooting.
        left.gauge = 0;
        left.displayedGauge = c.gap;
        (void)left.step();
        EXPECT_EQ(left.displayedGauge, c.gap - c.moved) << c.gap;
    }
}

TEST_F(BoardTest, TheGaugeReadyEffectPlaysWhenTheShownGaugePassesAHundred) {
    struct Case {
        bool solo;
        Mg07Board* board;
        float x;
        float y;
        std::int32_t work;
    } cases[] = {{false, &left, 825.0f, 459.0f, 2}, {false, &right, 1093.0f, 749.0f, 3}, {true, &left, 1207.0f, 459.0f, 2}};
    for (const Case& c : cases) {
        match.soloMode = c.solo;
        match.effects.clear();
        c.board->gauge = 150;
        // The gauge is already at 150, but the effect waits for the shown value. A gap of 51 moves
        // it by 1, from 99 to 100, and that plays the effect. The next step goes to 101 and must
        // stay silent.
        c.board->displayedGauge = 99;
        (void)c.board->step();
        ASSERT_EQ(match.effects.size(), 1u);
        EXPECT_EQ(match.effects[0].slot, 3);
        EXPECT_FLOAT_EQ(match.effects[0].x, c.x);
        EXPECT_FLOAT_EQ(match.effects[0].y, c.y);
        EXPECT_EQ(match.effects[0].work, c.work);
        (void)c.board->step();
        EXPECT_EQ(match.effects.size(), 1u) << "only when it passes";
    }
}

TEST_F(BoardTest, ALosingBoardBurstsOnlyItsGridCells) {
    fill(left, {"1234123", "GGG...."});
    // The pair is held in the air at column 5, row 6, so a collapse that first wrote it into the
    // grid would show up in the check of that cell.
    holdPair(left, 5, 6, 1, 2);
    left.startCollapse();
    EXPECT_LT(left.debris[15][0].verticalSpeed, -1.0f);
    EXPECT_FLOAT_EQ(left.debris[14][0].gravity, 1.0f);
    EXPECT_FLOAT_EQ(left.debris[10][0].gravity, 0.0f) << "an empty cell has no debris";
    left.result = 2;
    left.stateDuration = 20;
    (void)left.step();
    EXPECT_EQ(left.state, Mg07BoardState::Over);
    EXPECT_EQ(left.kindAt(5, 6), 0) << "the pair in the air stays out of the grid";
    for (std::int32_t frame = 0; frame < 120; ++frame) {
        (void)left.step();
    }
    // 121 steps have run by now, more than either limit, so both counters are shown to stop: the
    // debris at 90 frames and the state timer at its duration of 20.
    EXPECT_EQ(left.debris[15][0].frames, 90);
    EXPECT_EQ(left.stateTimer, 20);
}

}  // namespace
