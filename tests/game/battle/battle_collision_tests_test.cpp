// The ground-plane overlap tests: circles, rotated rectangles and quads,
// heights flattened in the points given.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/battle_collision_tests.h"

namespace {

using Zizuz::Math::Vector3;

TEST(BattleCollisionTests, CirclesOverlapOnlyWithAGapBelowZero) {
    struct Case {
        float bx, by, gap;
        bool overlap;
    };
    const Case cases[] = {{2.0f, 0.0f, 0.0f, false}, {1.9f, 0.0f, -0.1f, true}, {0.0f, 7.0f, -2.0f, true},
                          {2.5f, -3.0f, 0.0f, false}};
    for (const Case& c : cases) {
        Vector3 a(0.0f, 0.0f, 0.0f);
        Vector3 b(c.bx, c.by, 0.0f);
        float gap = 42.0f;
        Vector3 v(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(circleOverlapXZ(a, 1.0f, b, 1.0f, &gap, &v), c.overlap) << c.bx << " " << c.by;
        EXPECT_EQ(b.getY(), 0.0f) << "the height is written 0";
        if (c.overlap) {
            EXPECT_NEAR(gap, c.gap, 1e-5f);
            EXPECT_NEAR(v.getX(), c.bx, 1e-6f);
            EXPECT_EQ(v.getY(), 0.0f);
        } else {
            EXPECT_EQ(gap, 42.0f) << "nothing written";
            EXPECT_EQ(v.getX(), 9.0f);
        }
    }
    Vector3 a(1.0f, 0.0f, 1.0f);
    Vector3 b(1.0f, 5.0f, 1.0f);
    EXPECT_TRUE(circleOverlapXZ(a, 0.5f, b, 0.5f, nullptr, nullptr)) << "only the height differs";
}

TEST(BattleCollisionTests, RectanglesAgainstCircles) {
    // A 4 x 2 rectangle about (10, 0, 10), turned a quarter about the
    // vertical axis: its width now runs along z.
    const float quarter = static_cast<float>(M_PI / 2.0);
    struct Case {
        float angle, px, pz, r;
        bool overlap;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 10.0f, 0.0f, true},    // the centre at radius 0
        {0.0f, 11.9f, 10.9f, 0.0f, true},    // inside near a corner
        {0.0f, 12.5f, 10.0f, 0.4f, false},   // beyond the width
        {0.0f, 12.5f, 10.0f, 0.6f, true},    // touching the side
        {quarter, 12.5f, 10.0f, 0.6f, false},  // turned, the side is nearer the centre
        {quarter, 10.0f, 11.9f, 0.0f, true},
        {quarter, 10.0f, 13.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        Vector3 centre(10.0f, 3.0f, 10.0f);
        Vector3 p(c.px, -2.0f, c.pz);
        float distance = -1.0f;
        Vector3 v;
        EXPECT_EQ(rectCircleOverlapXZ(centre, c.angle, p, c.r, 4.0f, 2.0f, &distance, &v), c.overlap)
            << c.angle << " " << c.px << " " << c.pz << " " << c.r;
        EXPECT_EQ(centre.getY(), 0.0f);
        EXPECT_EQ(p.getY(), 0.0f);
        if (c.overlap) {
            EXPECT_NEAR(distance, std::hypot(c.px - 10.0f, c.pz - 10.0f), 1e-5f);
            EXPECT_NEAR(v.getX(), c.px - 10.0f, 1e-5f);
        }
    }
}

TEST(BattleCollisionTests, APointInAQuadIsPushedFromTheNearerEdge) {
    // The unit square from (0, 0) to (4, 4), corners counter-clockwise.
    const auto quad = [](float px, float pz, float* distance, Vector3* push) {
        Vector3 q0(0.0f, 1.0f, 0.0f), q1(4.0f, 1.0f, 0.0f), q2(4.0f, 1.0f, 4.0f), q3(0.0f, 1.0f, 4.0f);
        Vector3 p(px, 2.0f, pz);
        return pointInQuadXZ(q0, q1, q2, q3, p, distance, push);
    };
    float distance = 0.0f;
    Vector3 push;
    // In the first triangle (q0, q1, q2), nearer the edge q0-q1.
    ASSERT_TRUE(quad(3.0f, 0.5f, &distance, &push));
    EXPECT_NEAR(distance, 0.5f, 1e-6f);
    EXPECT_NEAR(push.getX(), (3.0f - 0.0f) + (3.0f - 4.0f), 1e-6f);
    EXPECT_NEAR(push.getZ(), 1.0f, 1e-6f) << "(p - q0) + (p - q1) points away from the edge";
    // In the second triangle (q0, q2, q3), nearer the edge q2-q3.
    ASSERT_TRUE(quad(1.0f, 3.5f, &distance, &push));
    EXPECT_NEAR(distance, 0.5f, 1e-6f);
    EXPECT_NEAR(push.getZ(), (3.5f - 4.0f) * 2.0f, 1e-6f);
    // Equally near both edges of the first triangle: the second edge (q1-q2).
    ASSERT_TRUE(quad(3.0f, 1.0f, &distance, &push));
    EXPECT_NEAR(distance, 1.0f, 1e-6f);
    EXPECT_NEAR(push.getX(), 2.0f * (3.0f - 4.0f), 1e-6f);
    EXPECT_NEAR(push.getZ(), (1.0f - 0.0f) + (1.0f - 4.0f), 1e-6f);
    EXPECT_FALSE(quad(5.0f, 1.0f, &distance, &push));
    EXPECT_FALSE(quad(-0.1f, 2.0f, nullptr, nullptr));
}

}  // namespace
