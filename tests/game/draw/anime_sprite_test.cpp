/*
 * Drives one sprite's timed position, scale, angle and colour changes by calling update with fixed
 * time steps and checking the fields it writes. Each test uses a new sprite, so no state carries
 * over. An ease runs from the current value to the target over the given seconds; a duration of
 * zero writes the target at once.
 */
#include "game/draw/anime_sprite.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimeSprite, MovesFromWhereItStandsToTheTargetOnTheGround) {
    AnimeSprite sprite;
    EXPECT_FALSE(sprite.isAnimating());
    sprite.update(1.0f);
    EXPECT_EQ(sprite.m_colour[3], 1.0f) << "a fresh sprite's update changes nothing";
    sprite.setPosition(0.0f, 0.0f, 3.0f);
    // The target has only x and y; height eases from 3 to 0, hence 1.5 after 0.25 of 0.5 seconds.
    sprite.moveTo(100.0f, 50.0f, 0.5f, 0);
    EXPECT_TRUE(sprite.isAnimating());
    sprite.update(0.125f);
    sprite.update(0.125f);
    EXPECT_FLOAT_EQ(sprite.m_position[0], 50.0f);
    EXPECT_FLOAT_EQ(sprite.m_position[1], 25.0f);
    EXPECT_FLOAT_EQ(sprite.m_position[2], 1.5f);
    // Interrupted: the new ease starts where the sprite stands.
    sprite.moveTo(0.0f, 25.0f, 1.0f, 0);
    sprite.update(0.5f);
    EXPECT_FLOAT_EQ(sprite.m_position[0], 25.0f);
    EXPECT_FLOAT_EQ(sprite.m_position[1], 25.0f);
    sprite.update(5.0f);
    EXPECT_FLOAT_EQ(sprite.m_position[0], 0.0f);
    EXPECT_FALSE(sprite.isAnimating());
    // Finished: the setters hold.
    sprite.setPosition(7.0f, 8.0f, 9.0f);
    sprite.update(0.1f);
    EXPECT_FLOAT_EQ(sprite.m_position[0], 7.0f);
}

TEST(AnimeSprite, StepCurveHoldsThenJumps) {
    AnimeSprite sprite;
    sprite.scaleTo(3.0f, 2.0f, 1.0f, 5);
    for (int n = 0; n < 9; ++n) {
        sprite.update(0.1f);
        EXPECT_FLOAT_EQ(sprite.m_scale[0], 1.0f) << n;
    }
    // Nine steps reach about 0.9 of 1 second. A step of 0.2 passes the end clearly, whatever
    // rounding the sum has gathered.
    sprite.update(0.2f);
    EXPECT_FLOAT_EQ(sprite.m_scale[0], 3.0f);
    EXPECT_FLOAT_EQ(sprite.m_scale[1], 2.0f);
}

TEST(AnimeSprite, ImmediateChangesStartNoEase) {
    AnimeSprite sprite;
    sprite.colorTo(0.5f, 0.25f, 1.0f, 0.75f, 0.0f, 3);
    EXPECT_FALSE(sprite.isAnimating());
    EXPECT_FLOAT_EQ(sprite.m_colour[1], 0.25f);
    sprite.rotateTo(1.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(sprite.m_angle, 1.0f);
    sprite.rotateTo(2.0f, 1.0f, 0);
    sprite.update(0.5f);
    EXPECT_FLOAT_EQ(sprite.m_angle, 1.5f);
    sprite.colorTo(0.5f, 0.25f, 1.0f, 0.25f, 1.0f, 0);
    sprite.update(0.5f);
    EXPECT_FLOAT_EQ(sprite.m_colour[3], 0.5f);
}

}  // namespace
