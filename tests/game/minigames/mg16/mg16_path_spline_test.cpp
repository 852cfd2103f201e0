// The shooter's path splines: straight and natural cubic paths through
// their points, the linear ends, the distance and depth searches, and the
// searches ending on paths they cannot walk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/minigames/mg16/mg16_path_spline.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

void through(Mg16::PathSpline& path, const std::vector<Vector4>& points) {
    path.build(points.data(), static_cast<std::uint32_t>(points.size()));
}

void expectNear(const Vector3& got, const Vector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.getX(), want.getX(), tolerance) << what;
    EXPECT_NEAR(got.getY(), want.getY(), tolerance) << what;
    EXPECT_NEAR(got.getZ(), want.getZ(), tolerance) << what;
}

TEST(Mg16PathSpline, TwoPointsGiveTheStraightLineAndExactEnds) {
    Mg16::PathSpline path;
    through(path, {Vector4(1, 2, 3, 9), Vector4(5, -2, 11, 9)});
    EXPECT_FLOAT_EQ(path.maxStep, 8.0f);
    const Vector3 start = path.evaluate(0.0f, false);
    const Vector3 end = path.evaluate(1.0f, false);
    EXPECT_EQ(start.getX(), 1.0f);
    EXPECT_EQ(start.getZ(), 3.0f);
    EXPECT_EQ(end.getX(), 5.0f);
    EXPECT_EQ(end.getY(), -2.0f);
    EXPECT_EQ(end.getZ(), 11.0f);
    for (float t : {0.25f, 0.5f, 0.9f}) {
        expectNear(path.evaluate(t, false), Vector3(1 + 4 * t, 2 - 4 * t, 3 + 8 * t), 1e-5f, "on the line");
    }
    // Past the ends: clamped it holds, unclamped it goes on along the line.
    expectNear(path.evaluate(-1.0f, true), Vector3(1, 2, 3), 0.0f, "clamped before");
    expectNear(path.evaluate(3.0f, true), Vector3(5, -2, 11), 0.0f, "clamped after");
    expectNear(path.evaluate(-1.0f, false), Vector3(-3, 6, -5), 1e-3f, "extended before");
    expectNear(path.evaluate(2.0f, false), Vector3(9, -6, 19), 1e-3f, "extended after");
}

TEST(Mg16PathSpline, ThreePointsPassThroughEachWithNaturalEnds) {
    Mg16::PathSpline path;
    through(path, {Vector4(0, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(5, 2, 10, 0)});
    expectNear(path.evaluate(0.0f, false), Vector3(0, 0, 0), 0.0f, "t 0");
    expectNear(path.evaluate(1.0f, false), Vector3(0, 0, 1), 0.0f, "t 1");
    expectNear(path.evaluate(2.0f, false), Vector3(5, 2, 10), 1e-5f, "t 2");
    // Second derivative 2c + 6ds: zero at the first and the last point.
    for (int axis = 0; axis < 3; ++axis) {
        const Mg16::SplineAxis& first = path.axes[axis][0];
        const Mg16::SplineAxis& second = path.axes[axis][1];
        EXPECT_FLOAT_EQ(first.c, 0.0f) << axis;
        EXPECT_NEAR(2.0f * second.c + 6.0f * second.d, 0.0f, 1e-5f) << axis;
    }
    // x through 0, 0, 5 by hand: c1 = 3 (0 - 0 + 5) / 4, d0 = c1 / 3, b0 = -d0.
    const float c1 = 3.75f;
    const float d0 = c1 / 3.0f;
    const float b0 = 0.0f - 0.0f - 0.0f - d0;
    EXPECT_NEAR(path.evaluate(0.5f, false).getX(), b0 * 0.5f + d0 * 0.125f, 1e-5f);
    // t -1: the first segment's direction without clamp, the first point with it.
    float x = 42.0f;
    path.evaluateAxis(0, -1.0f, false, x);
    EXPECT_NEAR(x, -path.evaluate(0.001f, true).getX() / 0.001f, 1e-3f);
    EXPECT_NEAR(x, 1.25f, 0.01f) << "x falls at first, so it rises going back";
    path.evaluateAxis(0, -1.0f, true, x);
    EXPECT_EQ(x, 0.0f);
    float untouched = 7.0f;
    path.evaluateAxis(3, 0.5f, false, untouched);
    EXPECT_EQ(untouched, 7.0f) << "an axis above 2 writes nothing";
}

TEST(Mg16PathSpline, AdvancingWalksTheArcBothWays) {
    Mg16::PathSpline line;
    through(line, {Vector4(0, 0, 0, 0), Vector4(0, 0, 10, 0), Vector4(0, 0, 20, 0)});
    EXPECT_EQ(line.advanceByDistance(0.0f, 0.7f), 0.7f);
    // Unit parameter spacing of 10 units of z.
    EXPECT_NEAR(line.advanceByDistance(5.0f, 0.5f), 1.0f, 0.002f);
    EXPECT_NEAR(line.advanceByDistance(-5.0f, 1.5f), 1.0f, 0.002f);
    const float back = line.advanceByDistance(-3.0f, 1.0f);
    EXPECT_LT(back, 1.0f) << "a negative distance moves back";
    EXPECT_NEAR(line.evaluate(back, false).getZ(), 7.0f, 0.011f);

    Mg16::PathSpline curve;
    through(curve, {Vector4(0, 0, 0, 0), Vector4(3, 1, 8, 0), Vector4(-2, 4, 15, 0)});
    const float t = curve.advanceByDistance(6.0f, 0.2f);
    // The search sums chords of its steps, which cut the curve short: the
    // arc it walked is the distance or a little more.
    float length = 0.0f;
    Vector3 prev = curve.evaluate(0.2f, false);
    for (int n = 1; n <= 2000; ++n) {
        const Vector3 p = curve.evaluate(0.2f + (t - 0.2f) * n / 2000.0f, false);
        length += Zizuz::Math::length(p - prev);
        prev = p;
    }
    EXPECT_GT(length, 5.99f);
    EXPECT_LT(length, 6.2f);
}

TEST(Mg16PathSpline, TheDepthSearchFindsTheParameterAhead) {
    Mg16::PathSpline path;
    through(path, {Vector4(0, 0, 0, 0), Vector4(1, 0, 4, 0), Vector4(0, 2, 12, 0)});
    const float t = path.findParamAtDepth(9.0f, 0.0f);
    EXPECT_GT(t, 1.0f);
    EXPECT_LT(t, 2.0f);
    EXPECT_NEAR(path.evaluate(t, false).getZ(), 9.0f, 0.01f);
    // Beyond the last point the straight end is followed.
    EXPECT_NEAR(path.evaluate(path.findParamAtDepth(20.0f, 0.0f), false).getZ(), 20.0f, 0.01f);
    // A depth at or behind z(t0) gives t0.
    EXPECT_EQ(path.findParamAtDepth(4.0f, 1.0f), 1.0f);
    EXPECT_EQ(path.findParamAtDepth(-3.0f, 0.5f), 0.5f);
}

TEST(Mg16PathSpline, SearchesEndOnPathsTheyCannotWalk) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every point the same: no step to take.
    Mg16::PathSpline still;
    through(still, {Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0)});
    EXPECT_EQ(still.advanceByDistance(5.0f, 0.5f), 0.5f);
    EXPECT_EQ(still.findParamAtDepth(30.0f, 0.5f), 0.5f);
    // A path going away from the depth never reaches it.
    Mg16::PathSpline away;
    through(away, {Vector4(0, 0, 0, 0), Vector4(0, 0, -5, 0)});
    EXPECT_EQ(away.findParamAtDepth(10.0f, 0.0f), 0.0f);
    // NaN anywhere keeps the start.
    Mg16::PathSpline line;
    through(line, {Vector4(0, 0, 0, 0), Vector4(0, 0, 10, 0)});
    EXPECT_EQ(line.findParamAtDepth(nan, 0.25f), 0.25f);
    EXPECT_EQ(line.advanceByDistance(nan, 0.25f), 0.25f);
    EXPECT_TRUE(std::isnan(line.findParamAtDepth(5.0f, nan)));
    // An empty path: evaluation 0, the distance search writes nothing.
    const Mg16::PathSpline empty;
    expectNear(empty.evaluate(0.5f, false), Vector3(0, 0, 0), 0.0f, "empty");
    float out = 3.0f;
    empty.advanceByDistance(2.0f, 1.0f, out);
    EXPECT_EQ(out, 3.0f);
    EXPECT_EQ(empty.findParamAtDepth(5.0f, 1.0f), 1.0f);
}

}  // namespace
