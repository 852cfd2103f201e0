// Gauge, orbs, rising rows and skills: what a full or a small gauge fires,
// attacks on a falling pair, the solo run's missing attack, the orb list's
// capacity, the rise clock's intervals and the preview row's colours.
#include <gtest/gtest.h>

#include "tests/game/minigames/game07/board_fixture.h"

namespace {

using Mg07Test::BoardTest;

// Sets the two wells up by hand, calls one entry point and reads back both wells and the recording
// match, which keeps the sounds, effects and score the boards asked for. In these tests left acts
// and right takes the attacks. A fired skill spends the gauge and starts a freeze, so tests that
// step again zero freezeTimer first. Loops over cases share one fixture and must undo what the
// previous case left behind.
TEST_F(BoardTest, TheGaugeSetsTheSkillLevel) {
    struct Case {
        std::int32_t gauge;
        std::uint32_t action;
        std::int32_t pendingBefore;
        // An attack adds its level to the waiting rows up to 12: 5 + 10 stops at 12, 0 + 10 gives
        // 10. A defence clears one row fewer than its level but at least one: gauge 350 is level 3
        // and clears two rows, 14 cells.
        std::int32_t pendingAfter;
        std::int32_t vanishing;
        std::int32_t cutIn;
        std::uint16_t sound;
    } cases[] = {
        {999, 7, 5, 12, 0, 1, 35943},  // level 10, capped at 12 pending
        {999, 7, 0, 10, 0, 1, 35943},
        {999, 6, 0, 0, 9 * 7, 2, 35944},  // nine rows
        {150, 6, 0, 0, 7, 2, 35944},      // level 1 still clears one
        {350, 6, 0, 0, 2 * 7, 2, 35944},
    };
    for (const Case& c : cases) {
        clear(left);
        clear(right);
        // Drops the sounds, effects and score of the case before; the score check below counts
        // this case alone.
        match = Mg07Test::RecordingMatch{};
        // Ten full rows, one more than the largest clear, so the vanishing count is the cleared
        // rows times seven.
        fill(left, {"GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG",
                    "GGGGGGG"});
        holdPair(left, 3, 4, 1, 2);
        left.gauge = left.displayedGauge = c.gauge;
        right.pendingRise = c.pendingBefore;
        match.held = {c.action};
        (void)left.step();
        EXPECT_EQ(right.pendingRise, c.pendingAfter) << c.gauge;
        EXPECT_EQ(vanishingCells(left), c.vanishing) << c.gauge;
        EXPECT_EQ(match.cutInKind, c.cutIn);
        EXPECT_TRUE(match.played(c.sound));
        // The whole gauge is spent whatever the level, so 150 drops to 0 just as 999 does.
        EXPECT_EQ(left.gauge, 0);
        EXPECT_EQ(left.displayedGauge, 0);
        EXPECT_EQ(match.freezeTimer, 60);
        EXPECT_EQ(match.stopped, (std::vector<std::int32_t>{2, 4}));
        ASSERT_FALSE(match.effects.empty());
        EXPECT_EQ(match.effects.back().slot, 0);
        EXPECT_FLOAT_EQ(match.effects.back().x, 960.0f);
        if (c.action == 6) {
            EXPECT_TRUE(left.keepPair) << "the pair is withdrawn while the rows go";
            EXPECT_EQ(left.state, Mg07BoardState::Wait);
            EXPECT_EQ(match.queuedSe, 35937);
            EXPECT_EQ(match.score, 10 * c.vanishing);
        }
    }
}

TEST_F(BoardTest, AnAttackOnAFallingPairRaisesRowsAtOnceAndDropsTheSamePair) {
    holdPair(right, 1, 8, 2, 3);
    // The row waiting below is made all garbage, so the first row to come up is known.
    for (Mg07Cell& cell : right.preview) {
        cell.kind = 5;
    }
    left.state = Mg07BoardState::Wait;
    // Called directly, so neither keys nor gauge matter: false is the attack and 2 the rows it
    // sends.
    left.useSkill(false, 2);
    EXPECT_EQ(right.pendingRise, 2);
    EXPECT_TRUE(right.keepPair);
    EXPECT_EQ(right.state, Mg07BoardState::Resolve) << "nothing falls, so it resolves";
    ASSERT_GT(stepUntil(right, Mg07BoardState::Rise), 0);
    ASSERT_GT(stepUntil(right, Mg07BoardState::Control), 0);
    EXPECT_EQ(right.columnHeight(0), 2);
    // The same pair, 2 below 3, starts again from column 3, row 3 and not from column 1, row 8
    // where it was interrupted.
    EXPECT_EQ(right.pairColumn, 3);
    EXPECT_EQ(right.pairRow, 3);
    EXPECT_EQ(right.bottom.kind, 2);
    EXPECT_EQ(right.top.kind, 3);
    EXPECT_FALSE(right.keepPair);

    // A board resolving a chain only gathers the rows.
    right.state = Mg07BoardState::Wait;
    left.useSkill(false, 3);
    // Three and not five: the two rows of the first attack were used up when they rose.
    EXPECT_EQ(right.pendingRise, 3);
    EXPECT_EQ(right.state, Mg07BoardState::Wait);
}

TEST_F(BoardTest, APendingDefenceClearsAtTheNextResolution) {
    fill(left, {"GGGGGGG", "GGGGGGG", "GGGGGGG"});
    left.gauge = left.displayedGauge = 399;
    match.held = {6};
    (void)left.step();
    // No pair was set falling here, and the defence is stored instead of carried out: gauge 399 is
    // level 3, hence two rows.
    EXPECT_TRUE(left.defencePending);
    EXPECT_EQ(left.pendingDefence, 2);
    EXPECT_EQ(vanishingCells(left), 0);
    match.held.clear();
    match.freezeTimer = 0;
    // Resolve is where the stored defence is carried out; two of the three rows go, 14 cells.
    left.state = Mg07BoardState::Resolve;
    (void)left.step();
    EXPECT_EQ(vanishingCells(left), 14);
    EXPECT_FALSE(left.defencePending);
    EXPECT_EQ(left.state, Mg07BoardState::Wait);
}

TEST_F(BoardTest, ASoloRunHasNoAttack) {
    match.soloMode = true;
    struct Case {
        // Actions 7, 3 with 5 and 3 with 7 ask for the attack; 6 and 3 with 4 ask for the defence,
        // which stays available alone.
        std::set<std::uint32_t> held;
        bool fires;
    } cases[] = {{{7}, false}, {{3, 5}, false}, {{3, 7}, false}, {{6}, true}, {{3, 4}, true}};
    for (const Case& c : cases) {
        clear(left);
        match.freezeTimer = 0;
        left.gauge = left.displayedGauge = 500;
        match.held = c.held;
        (void)left.step();
        // An emptied gauge is the sign that a skill fired; a refused attack leaves it at 500.
        EXPECT_EQ(left.gauge == 0, c.fires) << *c.held.rbegin();
        EXPECT_EQ(right.pendingRise, 0);
    }
}

TEST_F(BoardTest, TheTenthOrbIsLostWithoutGauge) {
    for (std::int32_t n = 0; n < 10; ++n) {
        left.launchOrb(n % 7, 15);
    }
    EXPECT_EQ(flyingOrbs(left), 9);
    // The limit of 400 frames makes an orb that never arrives fail the checks below instead of
    // hanging the test.
    for (std::int32_t frame = 0; frame < 400 && flyingOrbs(left) > 0; ++frame) {
        left.updateOrbs();
    }
    // Each arriving orb is worth 100, so nine give 900 and the tenth launch added nothing.
    EXPECT_EQ(left.gauge, 900);
    ASSERT_EQ(match.effects.size(), 9u);
    EXPECT_FLOAT_EQ(match.effects[0].x, 901.0f);
    EXPECT_FLOAT_EQ(match.effects[0].y, 397.0f);
    for (std::int32_t frame = 0; frame < 28; ++frame) {
        left.updateOrbs();
    }
    EXPECT_EQ(left.orbs[0].state, 0) << "freed 28 frames after arriving";
    left.gauge = 950;
    left.launchOrb(0, 15);
    for (std::int32_t frame = 0; frame < 400 && flyingOrbs(left) > 0; ++frame) {
        left.updateOrbs();
    }
    // 950 + 100 would be 1050; the gauge stops at 999.
    EXPECT_EQ(left.gauge, 999);
}

TEST_F(BoardTest, TheRiseIntervalFollowsTheLowestColumn) {
    struct Case {
        std::int32_t height;
        std::int32_t speedClass;
        std::int32_t interval;
    } cases[] = {{0, 0, 120}, {0, 1, 90}, {9, 0, 1680}, {9, 2, 1260}, {4, 0, 840}, {3, 0, 600}};
    for (const Case& c : cases) {
        clear(left);
        // Fills whole rows from the bottom up, so every column has the case's height.
        for (std::int32_t row = Mg07Board::kRows - c.height; row < Mg07Board::kRows; ++row) {
            for (Mg07Cell& cell : left.grid[row]) {
                cell.kind = 5;
            }
        }
        match.speedClass = c.speedClass;
        left.pendingRise = 0;
        // One step brings the timer from 9 to 10, which sends one row and picks the next interval
        // from height and speed class: 1680 at height 9 in class 0, three quarters of that, 1260,
        // in class 2.
        left.riseInterval = 10;
        left.riseTimer = 9;
        (void)left.step();
        EXPECT_EQ(left.pendingRise, 1);
        EXPECT_EQ(left.riseInterval, c.interval) << c.height << " " << c.speedClass;
        EXPECT_EQ(left.riseTimer, 0);
    }
    left.pendingRise = 12;
    left.riseTimer = left.riseInterval - 1;
    (void)left.step();
    // With 12 rows already waiting, an elapsed interval adds none.
    EXPECT_EQ(left.pendingRise, 12);
}

TEST_F(BoardTest, PreviewRowsNeverLineUpThreeNorRepeatTheBlockAbove) {
    setRandomCounter(99);
    left.sequenceB = 3;
    left.garbageCountdown = 0;
    std::int32_t garbage = 0;
    for (std::int32_t n = 0; n < 300; ++n) {
        left.raiseRows(1);
        for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
            const std::int32_t kind = left.preview[column].kind;
            ASSERT_GE(kind, 1);
            ASSERT_LE(kind, 5);
            if (kind == 5) {
                ++garbage;
                continue;
            }
            // Raising moved the old preview into grid row 15, so this compares the new preview
            // with the row directly above it.
            ASSERT_NE(kind, left.grid[15][column].kind) << n << " " << column;
            if (column >= 2) {
                ASSERT_FALSE(left.preview[column - 1].kind == kind && left.preview[column - 2].kind == kind) << n;
            }
        }
    }
    // One garbage block every 14 to 20 cells.
    EXPECT_GE(garbage, 300 * 7 / 20);
    // 300 rows of 7 are 2100 cells: at least 2100 / 20 = 105 garbage blocks and at most 2100 / 14
    // + 1 = 151.
    EXPECT_LE(garbage, 300 * 7 / 14 + 1);
}

TEST_F(BoardTest, TheSpeedLevelStopsAtItsLimit) {
    struct Case {
        bool solo;
        std::int32_t speedClass;
        std::int32_t limit;
    } cases[] = {{true, 1, 16}, {false, 0, 8}, {false, 2, 12}};
    for (const Case& c : cases) {
        match.soloMode = c.solo;
        match.speedClass = c.speedClass;
        left.speedLevel = 0;
        // Thirty calls go past each limit, so the level must stay there and not merely reach it.
        for (std::int32_t n = 0; n < 30; ++n) {
            left.raiseSpeedLevel();
        }
        EXPECT_EQ(left.speedLevel, c.limit);
    }
}

}  // namespace
