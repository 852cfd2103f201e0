/*
 * Curve, angle and small integer functions are called with fixed inputs and compared with numbers
 * worked out by hand, and a play time is reduced to milliseconds within a period. The tests share
 * no state, so their order does not matter. LerpedValue is the one subject that remembers earlier
 * calls: set gives it a target and a duration, and update moves it on by the seconds passed.
 */
#include "game/draw/draw_math.h"
#include "game/draw/play_time_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DrawMath, EasesAndIntegerFormsAsTheCurveTableSays) {
    // Kind 4 runs ahead of linear time early and behind it late, evenly about the middle: 0.354
    // and 0.646 add up to 1.
    EXPECT_NEAR(easeLerpedTime(4, 0.25f), 0.354f, 0.001f);
    EXPECT_NEAR(easeLerpedTime(4, 0.75f), 0.646f, 0.001f);
    LerpedValue<std::uint32_t> falling;
    // A duration of 0 makes 10 current at once, so the next set eases from 10 to 5 over one
    // second.
    falling.set(10, 0.0f, 0);
    falling.set(5, 1.0f, 0);
    EXPECT_EQ(falling.update(0.5f), 7u) << "7.5 truncated";
    EXPECT_EQ(falling.update(0.5f), 5u);
    EXPECT_NEAR(DrawMath::lerpSineOut(0.5f, 0.0f, 1.0f), std::sin(3.1415927f / 4.0f), 1e-5f);
    EXPECT_NEAR(DrawMath::lerpCosine(0.5f, 2.0f, 4.0f), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(DrawMath::lerpEaseIn(0.5f, 0.0f, 8.0f), 2.0f);
}

TEST(DrawMath, AnglesWrapIntoTheirRanges) {
    struct Case {
        float (*wrap)(float);
        float in;
        float out;
    };
    // The upper end is excluded: 180 becomes -180, and 720 becomes 0 rather than 360.
    const Case cases[] = {{DrawMath::wrapDegrees180, 180.0f, -180.0f}, {DrawMath::wrapDegrees180, -540.0f, -180.0f},
                          {DrawMath::wrapDegrees180, 179.0f, 179.0f},  {DrawMath::wrapDegrees360, -30.0f, 330.0f},
                          {DrawMath::wrapDegrees360, 720.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.wrap(c.in), c.out) << c.in;
    }
    // The short way round, either direction.
    EXPECT_NEAR(DrawMath::wrapAngleDiff(3.0f, -3.0f), 6.2831855f - 6.0f, 1e-5f);
    // The difference is second minus first: 3 - (-3) = 6, less a full turn of 6.283, gives -0.283.
    EXPECT_NEAR(DrawMath::angleDiff(-3.0f, 3.0f), -(6.2831855f - 6.0f), 1e-5f);
    EXPECT_NEAR(DrawMath::unwrapAngleNear(0.0f, 6.0f), 6.0f - 6.2831855f, 1e-5f);
}

TEST(DrawMath, SmallIntegerHelpers) {
    EXPECT_EQ(DrawMath::digitPlace(0), 0u);
    EXPECT_EQ(DrawMath::digitPlace(1), 1u);
    EXPECT_EQ(DrawMath::digitPlace(8), 10000000u);
    EXPECT_EQ(DrawMath::digitPlace(9), 0u);
    EXPECT_EQ(DrawMath::gcd(12, 18), 6);
    EXPECT_EQ(DrawMath::gcd(18, 12), 6);
    EXPECT_FLOAT_EQ(DrawMath::pulse(0.0f), 0.25f);
    EXPECT_FLOAT_EQ(DrawMath::pulse(2.0f), 0.25f) << "a period of two seconds";
}

TEST(DrawMath, EulerAnglesOfARotation) {
    // A turn of 0.5 about z: the first axis leans into y.
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    const float c0[3] = {c, s, 0};
    const float c1[3] = {-s, c, 0};
    const float c2[3] = {0, 0, 2};
    float out[3];
    DrawMath::matrixToEuler(out, c0, c1, c2);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.5f, 1e-6f);
    // Looking straight down the first axis's z: the gimbal branch.
    const float down[3] = {0, 0, -1};
    const float side[3] = {0, 1, 0};
    const float up[3] = {1, 0, 0};
    // Here x and z turn about the same line, so only their combination is defined; x is fixed at 0
    // and out[2] is left unchecked.
    DrawMath::matrixToEuler(out, down, side, up);
    EXPECT_FLOAT_EQ(out[1], 1.5707964f);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

}  // namespace

TEST(PlayTimePhase, OnlyThePhaseOfAnyPlayTimeBecomesMilliseconds) {
    struct Case {
        double playTime;
        // Compared exactly, except that -1 beside a positive play time asks only for the range 0
        // to 9999; -3500 belongs to a negative time and is compared as it stands.
        std::int64_t ms;
    };
    const Case cases[] = {
        {0.0, 0},       {2.5, 2500},     {12.25, 2250},
        {-3.5, -3500},  {5.1645e123, -1}, {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        const std::int64_t ms = playTimePhaseMs(c.playTime, 10.0);
        if (c.ms < 0 && c.playTime > 0.0) {
            // a play time past every integer's range still lands inside the period
            EXPECT_GE(ms, 0) << c.playTime;
            EXPECT_LT(ms, 10000) << c.playTime;
        } else {
            EXPECT_EQ(ms, c.ms) << c.playTime;
        }
    }
    EXPECT_EQ(playTimePhaseMs(4.0, 0.0), 0) << "no period";
}
