// A mech's movement without walls: the quick step's hop and slide, a move
// along the facing, the push's deltas and a push of no duration.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

using Mg14Mover = Mg14Battle;

// Leaves the height out, so a hop does not count towards the distance travelled.
float horizontal(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

TEST_F(Mg14Mover, AQuickStepHopsForItsDistanceThenSlidesFourUnits) {
    MG14::Chr& p = player();
    m_game->battleRunning = false;  // nothing restarts the character's tasks
    CharWork& c = *m_charas[0];
    const float dt = 0.01f;
    // Heading 90 degrees, 8 units at 20 units per second, 1 unit high. That gives 8 / 20 = 0.4 s
    // in the air with the peak at half of it.
    p.mover.move(90.0f, 8.0f, 20.0f, 1.0f, true);
    EXPECT_TRUE((c.m_moveFlags & MG14::Mover::kAirborne) != 0);
    float t = 0.0f;
    float peak = 0.0f;
    float peakTime = 0.0f;
    // The limit of one second ends the loop if the mech never lands. The check of t then fails
    // instead of the test hanging.
    while ((c.m_moveFlags & MG14::Mover::kAirborne) != 0 && t < 1.0f) {
        p.update(dt);
        t += dt;
        if (c.getPosition().getY() > peak) {
            peak = c.getPosition().getY();
            peakTime = t;
        }
    }
    EXPECT_NEAR(t, 0.4f, 0.015f) << "in the air for distance / speed";
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    EXPECT_NEAR(peakTime, 0.2f, 0.015f);
    EXPECT_NEAR(c.getPosition().getX(), 8.0f, 0.25f) << "+x: 90 degrees from +z";
    EXPECT_FLOAT_EQ(c.getPosition().getY(), 0.0f);
    const Vector3 landed = c.getPosition();
    float slide = 0.0f;
    for (int n = 0; n < 60; ++n) {
        p.update(dt);
        if (p.mover.slideSpeed > 0.0f) {
            slide += dt;
        }
    }
    // The speed falls evenly from 20 to 0 over 8 / 20 = 0.4 s, and half of 20 times 0.4 is 4
    // units. The 60 updates cover 0.6 s, so the slide has ended by now.
    EXPECT_NEAR(horizontal(c.getPosition(), landed), 4.0f, 0.3f);
    EXPECT_NEAR(slide, 0.4f, 0.03f) << "8 / v seconds";
    EXPECT_FLOAT_EQ(c.m_moveSpeed, 0.0f);
    // A distance of -1 means that no move is under way.
    EXPECT_FLOAT_EQ(p.mover.distance, -1.0f);
}

TEST_F(Mg14Mover, AMoveWithYawZeroFollowsTheFacingEvenWhenAbsolute) {
    MG14::Chr& p = player(Vector3(0, 0, 0), kPi * 0.5f);
    m_game->battleRunning = false;
    // A yaw of 0 means straight ahead, even with the absolute flag. The mech faces +x, so it goes
    // there and not to +z. After 40 updates, 0.4 s at 4 units per second, it has gone 1.6 of its 2
    // units.
    p.mover.move(0.0f, 2.0f, 4.0f, 0.0f, true);
    for (int n = 0; n < 40; ++n) {
        p.mover.update(0.01f);
    }
    EXPECT_NEAR(m_charas[0]->getPosition().getX(), 1.6f, 0.05f);
    EXPECT_NEAR(m_charas[0]->getPosition().getZ(), 0.0f, 0.001f);
}

TEST_F(Mg14Mover, PushDeltasAddUpToThePush) {
    MG14::Chr& p = player();
    p.mover.push(Vector3(3.0f, 0.0f, -4.0f), 0.5f);
    Vector3 sum(0, 0, 0);
    // The 40 updates last 0.8 s for a push of 0.5 s. Those after its end must add nothing, or the
    // sum would go past the push.
    for (int n = 0; n < 40; ++n) {
        p.mover.updatePush(0.02f);
        sum = sum + p.mover.pushDelta;
    }
    EXPECT_NEAR(sum.getX(), 3.0f, 1e-5f);
    EXPECT_NEAR(sum.getZ(), -4.0f, 1e-5f);
    // Eased out: the first step is the largest.
    p.mover.push(Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    p.mover.updatePush(0.1f);
    const float first = p.mover.pushDelta.getX();
    p.mover.updatePush(0.1f);
    EXPECT_GT(first, p.mover.pushDelta.getX());
    // No duration: no push at all.
    p.mover.push(Vector3(5.0f, 0.0f, 0.0f), 0.0f);
    p.mover.update(0.1f);
    EXPECT_FLOAT_EQ(p.mover.pushDelta.getX(), 0.0f);
}

}  // namespace
