// The player control's stick filter and angle rule, as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "game/field/player_control_state.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(PlayerStick, DeadZonePerAxis) {
    const struct {
        float in, out;
    } cases[] = {{0.15f, 0.0f}, {-0.15f, 0.0f}, {0.1f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.575f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(PlayerControllerStick::deadZone(c.in), c.out, 1e-6f) << c.in;
    }
}

TEST(PlayerStick, LevelsHoldTimeAndHysteresis) {
    PlayerControllerStick stick;
    // Full tilt: no level until the hold time reaches 0.1 s.
    int frames = 0;
    while (stick.m_level == 0.0f && frames < 20) {
        stick.filter(0.0f, 1.0f, kDt);
        ++frames;
    }
    EXPECT_GE(stick.m_holdTime, PlayerControllerStick::kMinimumHold);
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_FLOAT_EQ(stick.m_level, 0.7f);
    for (int i = 0; i < 30; ++i) {
        stick.filter(0.0f, 1.0f, kDt);
    }
    EXPECT_NEAR(stick.m_direction[1], 1.0f, 1e-6f);
    // Coming down to half tilt keeps running; at 0.25 or less it drops to 0.
    const struct {
        float tilt;
        float level;
    } down[] = {{0.5f, 0.7f}, {0.45f, 0.7f}, {0.3f, 0.0f}};
    for (const auto& step : down) {
        for (int i = 0; i < 30; ++i) {
            stick.filter(0.0f, step.tilt, kDt);
        }
        EXPECT_FLOAT_EQ(stick.m_level, step.level) << step.tilt;
    }
    // From rest half tilt walks (0.25) once held.
    for (int i = 0; i < 30; ++i) {
        stick.filter(0.0f, 0.6f, kDt);
    }
    EXPECT_FLOAT_EQ(stick.m_level, 0.25f);
    // Release: the level and the direction go at once.
    stick.filter(0.0f, 0.0f, kDt);
    EXPECT_FLOAT_EQ(stick.m_level, 0.0f);
    EXPECT_FLOAT_EQ(stick.m_holdTime, 0.0f);
    EXPECT_FLOAT_EQ(stick.m_direction[0], 0.0f);
    EXPECT_FLOAT_EQ(stick.m_direction[1], 0.0f);
}

TEST(PlayerStick, AngleOfVector2) {
    const float pi = 3.14159265f;
    const struct {
        float x, y, angle;
    } cases[] = {
        {1.0f, 0.0f, 0.0f},     {1.0f, 1.0f, pi / 4},       {-1.0f, 1.0f, 3 * pi / 4}, {-1.0f, -1.0f, 5 * pi / 4},
        {0.0f, 1.0f, pi / 2},   {0.0f, -1.0f, -pi / 2},     {1e-8f, -2.0f, -pi / 2},  {0.0f, 0.0f, pi / 2},
        {-1e-8f, 3.0f, pi / 2},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(angleOfVector2(c.x, c.y), c.angle, 1e-5f) << c.x << ", " << c.y;
    }
}

}  // namespace
