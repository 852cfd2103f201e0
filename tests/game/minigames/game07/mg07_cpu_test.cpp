// The CPU opponent and the demonstrators: blocked columns, the planning
// rhythm by level, the scores of placements, the tie rule, the chances of
// worse targets and fast drops, the scripted demonstrations and the clamp
// of a character row's level and style.
#include <gtest/gtest.h>

#include "tests/engine/core/recording_sink.h"
#include "tests/game/minigames/game07/board_fixture.h"

namespace {

using Mg07Test::BoardTest;

// A column filled to row 4 is 12 high and cannot be crossed, so it also cuts off every column
// beyond it, seen from the spawn column 3. Column 2 blocks 0, 1 and 2, while column 3 itself
// blocks nothing.
TEST_F(BoardTest, HighOuterColumnsAreBlocked) {
    struct Case {
        std::int32_t column;
        std::vector<std::int32_t> blocked;
    } cases[] = {{2, {0, 1, 2}}, {1, {0, 1}}, {0, {0}}, {4, {4, 5, 6}}, {5, {5, 6}}, {6, {6}}, {3, {}}};
    for (const Case& c : cases) {
        clear(right);
        for (std::int32_t row = 4; row < Mg07Board::kRows; ++row) {
            right.grid[row][c.column].kind = 5;
        }
        right.resetEvaluation();
        std::vector<std::int32_t> blocked;
        for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
            if (right.evaluation[10][column].score == -1) {
                blocked.push_back(column);
                // Both orientations of a blocked column are marked as tried in advance, so
                // planning has no candidate left there.
                EXPECT_EQ(right.tried[column][0] + right.tried[column][1], 2);
            }
        }
        EXPECT_EQ(blocked, c.blocked) << c.column;
        EXPECT_EQ(right.dangerCount, 8) << "rows 4-11 of the high column";
    }
}

TEST_F(BoardTest, TheCpuNeverAimsAtBlockedColumns) {
    // The arguments are the character number, the level and the style. Level 2 matters here
    // because such a CPU finishes its plan within a single step.
    right.setCharacter(14, 2, 1);
    for (std::uint32_t seed = 0; seed < 24; ++seed) {
        clear(right);
        for (std::int32_t row = 4; row < Mg07Board::kRows; ++row) {
            right.grid[row][2].kind = 5;
        }
        // The blocked columns are worked out from the grid as it stands, so this has to follow the
        // filling of column 2.
        right.resetEvaluation();
        holdPair(right, 3, 3, 1, 2);
        // The choice of a target involves random draws. Going through 24 counters tries many
        // outcomes, and none may land in columns 0 to 2.
        setRandomCounter(seed);
        (void)right.step();
        ASSERT_TRUE(right.target.isSet()) << "a level-2 CPU plans in one frame";
        EXPECT_GE(right.target.column, 3) << seed;
    }
}

TEST_F(BoardTest, LowLevelsPlanOneCandidateEverySecondFrame) {
    struct Case {
        std::int32_t level;
        std::int32_t frames;
    } cases[] = {{0, 27}, {1, 27}, {2, 1}, {5, 1}};
    for (const Case& c : cases) {
        clear(right);
        right.setCharacter(14, c.level, 0);
        right.resetEvaluation();
        holdPair(right, 3, 3, 1, 2);
        // A target left from the previous case would end the loop below before its first step, and
        // a countdown left running would shift the frame count.
        right.target = Mg07Target{};
        right.planCountdown = 0;
        std::int32_t frames = 0;
        while (!right.target.isSet() && frames < 100) {
            (void)right.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.level;
    }
}

TEST_F(BoardTest, TheSpawnColumnsHeightScalesAPlacementsScore) {
    struct Case {
        std::int32_t score;
        std::int32_t h;
        std::int32_t scaled;
    } cases[] = {{57, 10, 5}, {57, 11, 0}, {57, 15, 0}, {57, 9, 11}, {57, 8, 17}, {57, 7, 28}, {57, 6, 57}, {57, 0, 57}};
    for (const Case& c : cases) {
        EXPECT_EQ(mg07HeightFactor(c.score, c.h), c.scaled) << c.h;
    }

    // A clearing placement in column 0 scores its group (3) and 2; with the
    // spawn column 11 high it scores nothing however it clears.
    struct Placement {
        std::int32_t spawnHeight;
        std::int32_t score;
    } placements[] = {{6, 5}, {11, 0}};
    for (const Placement& p : placements) {
        clear(right);
        right.setCharacter(14, 0, 0);
        // The column is built from the bottom up to the wanted height, so a height of 6 fills rows
        // 10 to 15.
        for (std::int32_t row = Mg07Board::kRows - p.spawnHeight; row < Mg07Board::kRows; ++row) {
            right.grid[row][3].kind = 5;
        }
        // fill() stops at the end of a short text, so these rows write column 0 only and leave the
        // garbage in column 3 alone.
        fill(right, {"1", "1"});
        right.resetEvaluation();
        right.bottom = Mg07Cell{1, 0, 0, 0};
        right.top = Mg07Cell{2, 0, 0, 0};
        // The arguments are row, column and orientation. Orientation 0 keeps the bottom block at
        // row 13, on the two 1s, with the 2 above it. The result is stored under
        // evaluation[row][column], but tried is indexed by column and then orientation.
        right.evaluatePlacement(13, 0, 0);
        EXPECT_EQ(right.evaluation[13][0].score, p.score) << p.spawnHeight;
        EXPECT_EQ(right.tried[0][0], 1);
        EXPECT_EQ(right.kindAt(0, 13), 0) << "evaluated on a copy";
    }
}

TEST_F(BoardTest, ChainsAndGarbageRaiseAPlacementsScore) {
    // The pair (1 below, 2 on top) into column 1 on its two 1s: the three 1s
    // clear with the garbage beside them (3), the 2 falls beside column 0's
    // two 2s and they clear in the second link (3 + 10). Score 16 + 2 + one
    // garbage block x 90 (style 0); the lowest column stays empty.
    clear(right);
    right.setCharacter(14, 0, 0);
    fill(right, {"21G....", "21....."});
    right.resetEvaluation();
    right.bottom = Mg07Cell{1, 0, 0, 0};
    right.top = Mg07Cell{2, 0, 0, 0};
    right.evaluatePlacement(13, 1, 0);
    EXPECT_EQ(right.evaluation[13][1].score, 3 + 13 + 2 + 90);
    // The trial run counts two chain links of its own. The board's real counter must not keep
    // them, or the next actual clear would be paid as part of a chain.
    EXPECT_EQ(right.chainCounter, 0);
    EXPECT_EQ(right.kindAt(2, 15), 5) << "evaluated on a copy";
}

TEST_F(BoardTest, EqualScoresTakeTheLaterOrientationOnAFairDraw) {
    bool seen[2] = {};
    for (std::uint32_t counter = 0; counter < 8; ++counter) {
        clear(right);
        right.setCharacter(14, 0, 0);
        // Run for each counter, so the first placement again meets an empty entry and the second
        // again meets a tie.
        right.resetEvaluation();
        // Two blocks of one colour make both orientations equal, which forces the tie.
        right.bottom = right.top = Mg07Cell{3, 0, 0, 0};
        setRandomCounter(counter);
        right.evaluatePlacement(15, 4, 0);
        right.evaluatePlacement(15, 4, 1);
        // Both score 1: the landing block touches its colour, the one above
        // was already visited by that fill. The first beats the empty entry
        // without a draw, the tie draws once.
        EXPECT_EQ(right.evaluation[15][4].score, 1);
        // An even hash lets the later orientation replace the earlier one. The hash is taken at
        // the starting counter, so this also fails if the first placement uses up a draw.
        const std::int32_t expected = randomHash(counter) % 2 == 0 ? 1 : 0;
        EXPECT_EQ(right.evaluation[15][4].orientation, expected) << counter;
        seen[expected] = true;
    }
    // Both results must turn up among the eight counters. Otherwise a rule that favours one side
    // could pass unnoticed.
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(BoardTest, ChancesOfWorseTargetsAndFastDrops) {
    struct Worse {
        std::int32_t level;
        std::int32_t style;
        std::int32_t speedLevel;
        std::int32_t p1;
        std::int32_t p2;
    } worse[] = {{0, 0, 2, 54, 34}, {0, 1, 2, 52, 32}, {0, 2, 2, 50, 30}, {3, 0, 1, 17, 12}, {4, 0, 5, 10, 5}, {1, 1, 0, 25, 15}};
    for (const Worse& w : worse) {
        // The flag selects the second, lower chance. In these rows it is 20 lower at level 0, 10
        // lower at level 1 and 5 lower at levels 3 and 4.
        EXPECT_EQ(mg07WorseChance(w.level, w.style, w.speedLevel, false), w.p1) << w.level << w.style;
        EXPECT_EQ(mg07WorseChance(w.level, w.style, w.speedLevel, true), w.p2) << w.level << w.style;
    }
    struct Fast {
        std::int32_t level;
        std::int32_t style;
        std::int32_t speedLevel;
        bool alternative;
        std::int32_t chance;
    } fast[] = {{0, 2, 3, false, 12}, {1, 0, 0, false, 50}, {1, 1, 0, true, 20}, {0, 0, 0, true, 25}, {2, 2, 9, true, 50},
                {5, 0, 9, false, 100}};
    for (const Fast& f : fast) {
        EXPECT_EQ(mg07FastDropChance(f.level, f.style, f.speedLevel, f.alternative), f.chance) << f.level << f.style;
    }
}

TEST_F(BoardTest, DemonstrationsFollowTheirTenEntriesThenColumnThree) {
    struct Case {
        std::int32_t kind;
        std::int32_t columns[10];
        bool swaps[10];
    } cases[] = {
        {4, {1, 4, 4, 2, 3, 0, 6, 2, 3, 4}, {false, false, true, true, true, true, false, false, false, false}},
        {5, {0, 2, 1, 2, 1, 0, 4, 6, 3, 1}, {false, true, false, true, false, true, false, true, true, true}},
        {6, {5, 4, 4, 3, 3, 0, 6, 2, 3, 4}, {false, true, true, true, true, false, false, false, false, false}},
        {7, {2, 3, 1, 3, 6, 2, 3, 6, 2, 1}, {false, false, false, true, true, true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        Mg07Board demo;
        demo.game = &match;
        demo.reset(c.kind, &left);
        // reset() deals starting rows, and the expected target row of 15 holds only in an empty
        // well, so the well is cleared afterwards.
        clear(demo);
        // Twelve rounds: ten scripted entries and two past the end, which must fall back to column
        // 3 without a swap.
        for (std::int32_t n = 0; n < 12; ++n) {
            holdPair(demo, 3, 3, 1, 2);
            // Target and swap wish are cleared each round, so what is read afterwards comes from
            // this entry and not from the one before.
            demo.target = Mg07Target{};
            demo.swapWish = false;
            demo.cpuMoveDelay = 100;
            demo.stepDemo();
            ASSERT_TRUE(demo.target.isSet());
            EXPECT_EQ(demo.target.row, 15);
            if (n < 10) {
                EXPECT_EQ(demo.target.column, c.columns[n]) << c.kind << " " << n;
                EXPECT_EQ(demo.swapWish, c.swaps[n]) << c.kind << " " << n;
            } else {
                EXPECT_EQ(demo.target.column, 3) << c.kind;
                EXPECT_FALSE(demo.swapWish);
            }
        }
    }
}

TEST_F(BoardTest, TheCpuAttacksAtItsThresholdAndDefendsWhenHigh) {
    // An empty opponent top half: a style-1 CPU needs 500 before attacking.
    struct Case {
        std::int32_t style;
        std::int32_t gauge;
        bool fires;
    } cases[] = {{1, 499, false}, {1, 500, true}, {0, 399, false}, {0, 400, true}, {2, 600, true}};
    // Style 0 attacks from 400 and style 1 from 500, each tested one point below and exactly at
    // the threshold. Style 2 is tested only at 600.
    for (const Case& c : cases) {
        clear(right);
        clear(left);
        right.setCharacter(14, 0, c.style);
        match.freezeTimer = 0;
        // The threshold depends on the state of the opponent, so the left well is emptied and its
        // danger count brought to 0 first.
        left.resetEvaluation();
        EXPECT_EQ(left.dangerCount, 0);
        bool fired = false;
        // Reaching the threshold only makes an attack possible, and a draw decides on each step.
        // Up to 200 counters give it the chance to fire, and below the threshold not one of them
        // may.
        for (std::uint32_t counter = 0; counter < 200 && !fired; ++counter) {
            right.gauge = right.displayedGauge = c.gauge;
            setRandomCounter(counter);
            (void)right.step();
            // An attack spends the whole gauge, so a gauge of 0 after the step is the sign that it
            // fired.
            fired = right.gauge == 0;
        }
        EXPECT_EQ(fired, c.fires) << c.style << " " << c.gauge;
        if (fired) {
            EXPECT_EQ(match.cutInKind, 3);
            EXPECT_EQ(match.stopped.back(), 4);
        }
    }

    // Spawn column at 12: a level-4 CPU spends a small gauge on the defence.
    clear(right);
    right.setCharacter(14, 4, 0);
    for (std::int32_t row = 4; row < Mg07Board::kRows; ++row) {
        right.grid[row][3].kind = 5;
    }
    match.freezeTimer = 0;
    // 200 is below even the lowest attack threshold tested above, so the gauge can only go to the
    // defence. It has to happen on the very next step, without trying several counters.
    right.gauge = right.displayedGauge = 200;
    (void)right.step();
    EXPECT_TRUE(right.defencePending);
    EXPECT_EQ(right.pendingDefence, 1);
    EXPECT_EQ(match.cutInKind, 4);
}

TEST_F(BoardTest, AnOutOfRangeLevelOrStyleIsClamped) {
    // Created before the call, so that the message about the bad row is captured.
    ZizuzTest::RecordingSink sink;
    // Level 9 comes down to 5 and style -1 goes up to 0. The message names the character, which
    // tells a maintainer which row to correct.
    right.setCharacter(77, 9, -1);
    EXPECT_EQ(right.cpuLevel, 5);
    EXPECT_EQ(right.cpuStyle, 0);
    EXPECT_TRUE(sink.contains(1, "character 77"));
    sink.clear();
    right.setCharacter(78, 3, 2);
    // Values within range must pass without any message. The sink was cleared first, so the
    // earlier one cannot interfere.
    EXPECT_TRUE(sink.lines().empty());
    EXPECT_EQ(right.cpuLevel, 3);
}

}  // namespace
