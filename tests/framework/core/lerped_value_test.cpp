/*
 * Checks the easing curves and the timed value that runs on them. A set stores target, duration
 * and curve kind; each update adds its time step, eases the elapsed share and returns the new
 * current value. The tests rest on that order: they interrupt a running ease, overshoot its end or
 * set without a duration, then read the fields back.
 */
#include "framework/core/lerped_value.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Zizuz::Math::Vector3;

struct CurveCase {
    std::int32_t kind;
    float t;
    float expected;
};

TEST(LerpedValue, CurveTable) {
    // Kinds 1 and 2 are t * t and its mirror, so 0.5 gives 0.25 and 0.75. Kinds 3, 6 and 7 share a
    // half cosine: (1 - cos(pi / 4)) / 2 = 0.14644662. Numbers without a curve give t back.
    const CurveCase cases[] = {
        {1, 0.5f, 0.25f},       {2, 0.5f, 0.75f},       {3, 0.5f, 0.5f},        {3, 0.25f, 0.14644662f},
        {6, 0.25f, 0.14644662f}, {7, 0.25f, 0.14644662f}, {4, 0.25f, 0.35355339f}, {4, 0.75f, 0.64644661f},
        {5, 0.999f, 0.0f},      {5, 1.0f, 1.0f},        {0, 0.3f, 0.3f},        {9, 0.3f, 0.3f},
        {-1, 0.3f, 0.3f},       {8, 0.7f, 0.7f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(easeLerpedTime(c.kind, c.t), c.expected, 1e-5f) << "kind " << c.kind << " t " << c.t;
    }
    // A curve that missed 0 or 1 at its ends would make the value jump when an ease starts or
    // stops, so unknown kinds on both sides are covered too.
    for (std::int32_t kind = -2; kind < 10; ++kind) {
        EXPECT_NEAR(easeLerpedTime(kind, 0.0f), 0.0f, 1e-6f) << kind;
        EXPECT_NEAR(easeLerpedTime(kind, 1.0f), 1.0f, 1e-6f) << kind;
    }
}

TEST(LerpedValue, SetWithoutDurationJumpsAndKeepsTheKind) {
    LerpedValue<float> value;
    value.set(50.0f, 1.0f, 4);
    value.update(0.5f);
    value.set(10.0f, 0.0f, 2);
    EXPECT_EQ(value.kind, 4) << "a direct set keeps the curve kind";
    for (int n = 0; n < 3; ++n) {
        EXPECT_FLOAT_EQ(value.update(0.25f), 10.0f);
    }
    EXPECT_FLOAT_EQ(value.start, 10.0f);
    EXPECT_FLOAT_EQ(value.target, 10.0f);
    EXPECT_FLOAT_EQ(value.duration, 0.0f);
    EXPECT_FLOAT_EQ(value.elapsed, 0.0f);
    EXPECT_FALSE(value.isRunning());
}

TEST(LerpedValue, StepCurveHoldsUntilTheEnd) {
    LerpedValue<float> value;
    value.set(100.0f, 1.0f, 5);
    // Nine steps of 0.1 reach about 0.9 of the duration, still short of the step.
    for (int n = 0; n < 9; ++n) {
        EXPECT_FLOAT_EQ(value.update(0.1f), 0.0f) << n;
    }
    EXPECT_FLOAT_EQ(value.update(0.2f), 100.0f) << "the overshooting step lands on the target";
    EXPECT_FLOAT_EQ(value.elapsed, value.duration);
}

TEST(LerpedValue, InterruptedEaseStartsWhereItStands) {
    LerpedValue<float> value;
    value.set(100.0f, 1.0f, 0);
    value.update(0.25f);
    value.set(0.0f, 2.0f, 1);
    EXPECT_FLOAT_EQ(value.start, 25.0f);
    EXPECT_FLOAT_EQ(value.current, 25.0f) << "set leaves the current value alone";
    EXPECT_FLOAT_EQ(value.update(1.0f), 18.75f) << "25 - 25 * 0.5^2";
}

TEST(LerpedValue, IntegerFormsTruncateTowardZero) {
    LerpedValue<std::uint32_t> down;
    down.set(10u, 0.0f, 0);
    // The range falls from 10 to 5, so an unsigned 5 - 10 would wrap.
    down.set(5u, 1.0f, 0);
    EXPECT_EQ(down.update(0.5f), 7u) << "7.5 truncated; the falling difference keeps its sign";
    EXPECT_EQ(down.update(0.5f), 5u);

    LerpedValue<std::int16_t> s;
    s.set(-100, 1.0f, 0);
    EXPECT_EQ(s.update(0.255f), -25) << "-25.5 toward zero";

    EXPECT_EQ(FMath::lerpInt(0.5f, -2000000000, 2000000000), 0) << "the wide difference does not wrap";
    EXPECT_EQ(FMath::lerpUInt(1.0f, 0u, 4294967295u), 4294967295u);
    EXPECT_EQ(FMath::lerpUInt(0.5f, 4000000000u, 0u), 2000000000u);
}

TEST(LerpedValue, VectorFormEasesEveryComponent) {
    LerpedValue<Vector3> v;
    EXPECT_FLOAT_EQ(v.current.getX(), 0.0f);
    EXPECT_FLOAT_EQ(v.current.getZ(), 0.0f);
    v.set(Vector3(10.0f, -20.0f, 4.0f), 2.0f, 1);
    const Vector3 half = v.update(1.0f);
    EXPECT_FLOAT_EQ(half.getX(), 2.5f);
    EXPECT_FLOAT_EQ(half.getY(), -5.0f);
    EXPECT_FLOAT_EQ(half.getZ(), 1.0f);
    // Time past the duration is cut off: 1 + 5 seconds leaves elapsed at 2.
    v.update(5.0f);
    EXPECT_FLOAT_EQ(v.current.getY(), -20.0f);
    EXPECT_FLOAT_EQ(v.elapsed, 2.0f);
}

}  // namespace
