// The coaster ride's hit test by distance and order, and the aim held on
// the screen in steps of 0.01 of its offsets.
#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/coaster/mg11_shot.h"

namespace {

using Mg11Shot::Candidate;
using Mg11Shot::ScreenPoint;

TEST(Mg11Shot, AShotHitsTheNearestShootableTargetWithinReach) {
    struct Case {
        std::vector<Candidate> targets;
        std::int32_t hit;
        const char* what;
    };
    const Case cases[] = {
        {{{true, 1159.99f, 500.0f}}, 0, "159.99 away hits"},
        {{{true, 1160.0f, 500.0f}}, -1, "160 away misses"},
        {{{true, 1100.0f, 500.0f}, {true, 1000.0f, 550.0f}}, 1, "the nearer"},
        {{{true, 1050.0f, 500.0f}, {true, 950.0f, 500.0f}}, 0, "a tie: the earlier"},
        {{{false, 1000.0f, 500.0f}, {true, 1100.0f, 500.0f}}, 1, "one without a marker cannot be hit"},
        {{{false, 1000.0f, 500.0f}}, -1, "nothing to hit"},
        {{}, -1, "no targets"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mg11Shot::pickTarget(c.targets, 1000.0f, 500.0f), c.hit) << c.what;
    }
}

TEST(Mg11Shot, TheAimIsHeldOnTheScreenInSmallSteps) {
    // 100 pixels an offset unit, the screen's centre at (0, 0); v upwards.
    const auto project = [](float u, float v) { return ScreenPoint{960.0f + 100.0f * u, 540.0f - 100.0f * v}; };
    float u = 12.0f;
    float v = -6.5f;
    ScreenPoint p = Mg11Shot::keepOnScreen(u, v, project);
    EXPECT_LE(p.x, 1920.0f);
    EXPECT_GT(p.x, 1919.0f) << "no further than one step inside";
    EXPECT_LE(p.y, 1080.0f);
    EXPECT_GT(p.y, 1079.0f);
    EXPECT_NEAR(u, 9.6f, 0.011f);
    EXPECT_NEAR(v, -5.4f, 0.011f);
    u = -20.0f;
    v = 30.0f;
    p = Mg11Shot::keepOnScreen(u, v, project);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LT(p.x, 1.0f);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LT(p.y, 1.0f);
    // On the screen already: nothing moves.
    u = 1.0f;
    v = 2.0f;
    (void)Mg11Shot::keepOnScreen(u, v, project);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(v, 2.0f);
    // A projection that never reaches the screen ends.
    u = 0.0f;
    v = 0.0f;
    p = Mg11Shot::keepOnScreen(u, v, [](float, float) { return ScreenPoint{5000.0f, 540.0f}; });
    EXPECT_EQ(p.x, 5000.0f);
}

}  // namespace
