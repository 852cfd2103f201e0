// A coaster-ride target's path step by motion kind, from (0, 0, 0) to
// (10, 0, 0) at speed 2 over 0.1 s just after it appeared, a path turned
// away from the x axis, a standing target, and a gargoyle that comes to
// rest within reach of its end point.
#include <gtest/gtest.h>

#include <cmath>

#include "game/minigames/coaster/mg11_target_motion.h"

namespace {

using Zizuz::Math::Vector3;
using namespace Mg11TargetMotion;

TEST(Mg11TargetMotion, EachKindLaysItsOffsetOverTheStraightStep) {
    struct Case {
        std::int16_t kind;
        Vector3 step;
    };
    const Vector3 start(0.0f, 0.0f, 0.0f);
    const Vector3 end(10.0f, 0.0f, 0.0f);
    for (const Case& c : {Case{Bob, {0.2f, 0.8866f, 0.0f}}, Case{Weave, {0.2f, 0.0f, -0.3158f}},
                          Case{ArcLeft, {0.2f, 0.0f, -0.392f}}, Case{ArcRight, {0.2f, 0.0f, 0.392f}},
                          Case{0, {0.2f, 0.0f, 0.0f}}, Case{7, {0.2f, 0.0f, 0.0f}}}) {
        const Vector3 step = pathStep(start, end, 2.0f, c.kind, 0.0f, 0.1f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(step[i], c.step[i], 1e-4f) << "kind " << c.kind << " axis " << i;
        }
    }
}

TEST(Mg11TargetMotion, TheWeaveFollowsThePathsSideAndAStandingTargetStays) {
    // Along +z the side is -x.
    const Vector3 step = pathStep({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 8.0f}, 1.0f, Weave, 0.0f, 0.1f);
    EXPECT_NEAR(step.getZ(), 0.1f, 1e-5f);
    EXPECT_NEAR(step.getX(), -4.0f * (std::cos(0.4f) - 1.0f), 1e-5f);
    EXPECT_NEAR(step.getY(), 0.0f, 1e-6f);
    const Vector3 still = pathStep({3.0f, 2.0f, 1.0f}, {3.0f, 2.0f, 1.0f}, 5.0f, Bob, 1.0f, 0.1f);
    EXPECT_EQ(Zizuz::Math::lengthSqr(still), 0.0f);
    EXPECT_NEAR(yawTowards({1.0f, 0.0f, 0.0f}), 1.5707964f, 1e-6f);
    EXPECT_NEAR(yawTowards({0.0f, 0.0f, -1.0f}), 3.1415927f, 1e-6f);
}

TEST(Mg11TargetMotion, AGargoyleMovedWhileFarFromItsEndStopsWithinReach) {
    const Vector3 start(0.0f, 0.0f, 0.0f);
    const Vector3 end(5.0f, 0.0f, 0.0f);
    Vector3 at = start;
    float t = 0.0f;
    for (int frame = 0; frame < 600; ++frame, t += 0.1f) {
        if (Zizuz::Math::lengthSqr(end - at) > kGargoyleStop) {
            at += pathStep(start, end, 3.0f, 0, t, 0.1f);
        }
    }
    EXPECT_LE(Zizuz::Math::lengthSqr(end - at), kGargoyleStop + 1e-4f);
    EXPECT_LE(Zizuz::Math::length(end - at), std::sqrt(0.1f) + 1e-3f);
}

}  // namespace
