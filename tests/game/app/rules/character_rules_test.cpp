/*
 * Checks the arithmetic of the level, experience, stat rank and difficulty rules by running tables
 * of inputs and expected results through free functions. The functions take their inputs as plain
 * arguments, so a row stands alone and no order between rows matters. Many rows sit on an edge: a
 * rounding half, a clamp, a null table or a zero input. Most of the expected numbers depend on
 * integer truncation at a particular step, so moving a rounding changes them even where the
 * formula looks equivalent.
 */
#include "game/app/rules/character_rules.h"

#include <gtest/gtest.h>

#include "tests/engine/core/recording_sink.h"

namespace {

using namespace CharacterRules;

// At growth 1 the expected values fit 100 * level * (level + 3): 400 for level 1, 1000 for level
// 2, 6476800 for level 253. Only the part that growth adds or removes is rounded. For the last row
// that part is -3162.5, which becomes -3163 and leaves 6473637; rounding the whole product
// 6473637.5 would give 6473638 instead.
TEST(CharacterRules, TheExpCurveRoundsItsGrowthHalvesAwayFromZero) {
    // 1 ± 1/2048 makes level 253's growth exactly ±3162.5 in single precision.
    const struct {
        std::uint32_t level;
        float growth;
        std::int32_t exp;
    } cases[] = {
        {1, 1.0f, 400}, {2, 1.0f, 1000}, {1, 1.1f, 440}, {10, 0.5f, 6500}, {0, 2.0f, 0},
        {253, 1.0f + 1.0f / 2048, 6476800 + 3163}, {253, 1.0f - 1.0f / 2048, 6476800 - 3163},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expForLevel(c.level, c.growth), c.exp) << c.level << " " << c.growth;
    }
}

// Exp below level 1's 400 keeps the previous level, so 399 with previous 3 stays 3, while 400
// gives 1 whatever the previous level was. Level 10 starts at 13000, hence 12999 is still 9. The
// last row exceeds the signed 32-bit range and must stop at the maximum level passed in, not wrap
// to a negative.
TEST(CharacterRules, TheLevelIsTheLastOneTheExpReaches) {
    const struct {
        std::uint32_t exp;
        std::uint16_t previous;
        std::uint16_t level;
    } cases[] = {
        {0, 1, 1}, {0, 5, 5}, {399, 3, 3}, {400, 3, 1}, {999, 1, 1}, {1000, 1, 2}, {12999, 1, 9}, {13000, 1, 10},
        {4000000000u, 1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levelForExp(c.exp, 10, 1.0f, c.previous), c.level) << c.exp;
    }
}

// The four percentages act as lower bound, upper bound, change per level the receiver is above the
// enemy, and change per level below. Receiver 15 against 10 gives 100 - 5 * 10 = 50 percent; 1
// against 30 gives 100 + 29 * 20 = 680, cut to 300. With a lower bound of 0 the result is still at
// least 1, unless m itself is 0.
TEST(CharacterRules, EnemyExpScalesWithTheLevelGapWithinItsBounds) {
    const std::int32_t percentages[4] = {10, 300, -10, 20};
    const std::int32_t zeroFloor[4] = {0, 300, -100, 20};
    const struct {
        std::int32_t receiver, enemy, m;
        const std::int32_t* percentages;
        std::int32_t exp;
    } cases[] = {
        {10, 10, 100, percentages, 100}, {15, 10, 100, percentages, 50},  {30, 10, 100, percentages, 10},
        {5, 10, 100, percentages, 200},  {1, 30, 100, percentages, 300},  {12, 10, 3, zeroFloor, 1},
        {12, 10, 0, zeroFloor, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaledEnemyExp(c.receiver, c.enemy, c.m, c.percentages), c.exp)
            << c.receiver << " " << c.enemy << " " << c.m;
    }
}

// Two steps are checked apart: the correction by level, then the share taken from it. Enemy 30
// turns 1000 into 6000 and a tenth of that is 600; with the quarter flag 1000 yields 100 / 4 = 25.
// The result never drops below 1 in these rows, even for exp 0, although the corrected value stays
// 0.
TEST(CharacterRules, MasterQuartzExpFollowsTheLevelGap) {
    const struct {
        std::int32_t exp, quartz, character, enemy;
        bool quarter;
        std::int32_t corrected, result;
    } cases[] = {
        {1000, 5, 10, 10, false, 1000, 100}, {1000, 5, 10, 30, false, 6000, 600}, {1000, 5, 10, 20, false, 3500, 350},
        {1000, 14, 10, 30, false, 1000, 100}, {1000, 5, 10, 5, false, 100, 10},  {1000, 1, 10, 5, false, 1000, 100},
        {1000, 5, 10, 10, true, 1000, 25},   {1, 5, 10, 10, false, 1, 1},        {0, 5, 10, 10, false, 0, 1},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a call that fails to write its output is noticed.
        std::int32_t corrected = -1;
        EXPECT_EQ(masterQuartzExp(c.exp, c.quartz, c.character, c.enemy, c.quarter, &corrected), c.result)
            << c.exp << " " << c.quartz << " " << c.enemy;
        EXPECT_EQ(corrected, c.corrected);
    }
    ZizuzTest::RecordingSink sink;
    // The output pointer is optional; null still has to produce the log lines checked below.
    masterQuartzExp(1000, 5, 10, 30, false, nullptr);
    EXPECT_TRUE(sink.contains(0, "MQLv5(10)")) << "the computation is logged";
    EXPECT_TRUE(sink.contains(0, "Exp1000 -> 6000(Lv差補正600.0％) -> 600(0.1倍)"));
}

TEST(CharacterRules, TheQuartzThresholdAndTheDifficultyOffset) {
    // The second argument is a level, not a number of steps back: 46000 belongs to level 20 and
    // 400 to level 1, and a tenth of the gap is 4560.
    EXPECT_EQ(expDifference(20, 1, 1.0f), (46000 - 400) / 10);
    EXPECT_EQ(expDifference(1, 5, 1.0f), 40) << "no lower level to subtract";
    EXPECT_EQ(difficultyLevelOffset(12), -2);
    EXPECT_EQ(difficultyLevelOffset(-7), 1);
    EXPECT_EQ(difficultyLevelOffset(4), 0);
}

// Each rank moves the percentage by 5, downwards for positive ranks on stats 0 and 7 but upwards
// on stat 8. An increase is weighted as a whole percentage: 10 at 25 percent is 2.5, cut to 2, so
// 1000 becomes 1020. In the huge row 65535 * 200 / 100 = 131070 is cut to 65534, which makes the
// 10 percent increase 6553 and the result 66530. A missing table returns the value unchanged.
TEST(CharacterRules, StatRanksScaleByWeightedPercentages) {
    const std::uint16_t full[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    const std::uint16_t half[9] = {50, 50, 50, 50, 50, 50, 50, 50, 50};
    const std::uint16_t huge[9] = {65535, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint16_t twice[9] = {200, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        std::uint8_t stat;
        std::int8_t rank;
        std::uint32_t value;
        const std::uint16_t* difficulty;
        const std::uint16_t* row;
        std::uint32_t result;
    } cases[] = {
        {0, 20, 1000, full, full, 100},   // 10 % at least
        {0, -2, 1000, full, full, 1100},  // increases weighted fully
        {8, 2, 1000, half, half, 1020},   // weight 25 %
        {8, -4, 1000, half, half, 800},   // decreases are not weighted
        {5, 0, 5, full, full, 5},
        {7, 18, 5, full, full, 1},        // 10 % of 5 rounds up to 1
        {9, 10, 1000, full, full, 1000},  // no percentage for stat 9
        {0, -2, 1000, huge, twice, 66530},  // the weight is cut to 16 bits
        {0, 4, 1000, nullptr, full, 1000}, {0, 4, 1000, full, nullptr, 1000},
        {0, 4, 0, full, full, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaleStatByRank(c.stat, c.rank, c.value, c.difficulty, c.row), c.result)
            << int(c.stat) << " " << int(c.rank) << " " << c.value;
    }
}

// Tables 7 and 3 rise on negative steps and table 8 on positive ones, by 5 a step from 100. Table
// 7 stops at 10 on the way down, table 8 at 0, and table 9 stays at 100. Weighting truncates: 105
// at half weight is 100 + 2 = 102.
TEST(CharacterRules, DifficultyRatesMoveByTheStepAndWeighOnlyWhatTheTableSays) {
    const std::uint16_t full[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    const std::uint16_t half[9] = {50, 50, 50, 50, 50, 50, 50, 50, 50};
    const struct {
        std::uint32_t table;
        std::int32_t step;
        const std::uint16_t* difficulty;
        const std::uint16_t* row;
        std::uint32_t rate;
    } cases[] = {
        {7, 0, full, full, 100},      {7, 2, full, full, 90},
        {7, -2, full, full, 110},     {7, -2, half, full, 105},  // the part above 100 weighted
        {7, -1, half, full, 102},     // 105 is above 104: weighted
        {7, 19, full, full, 10},      {7, 200, full, full, 10},
        {8, -2, full, full, 90},      {8, 2, full, full, 110},   // table 8 lowers below step 0
        {8, 2, half, half, 102},      {8, -40, full, full, 0},   // never below 0
        {3, -4, half, half, 105},     {9, -4, full, full, 100},
        {7, -2, nullptr, full, 77},   {7, -2, full, nullptr, 77},  // the default
    };
    for (const auto& c : cases) {
        EXPECT_EQ(difficultyRate(c.table, c.step, 77, c.difficulty, c.row), c.rate)
            << c.table << " " << c.step;
    }
}

}  // namespace
