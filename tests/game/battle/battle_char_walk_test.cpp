// Fighters moving over a Bullet battle ground: timed moves and walks swept
// against a wall, put onto a step or reported over a hole, turning along
// their steps, and the places and scales the battle asks of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ui/ui_item.h"
#include "tests/game/battle/battle_arena.h"

namespace {

using BattleTest::FighterSpec;
using Zizuz::Math::Vector3;

// Drives a fighter's own move functions without tasks: a test starts a move or walk, finish() or
// single updateMove() calls advance it, and the position, facing and log lines show the outcome.
// Wall, step and hole come from the arena's ground, so the start and target points are chosen to
// meet just one of them.
class BattleCharWalk : public BattleTest::BattleArena {
protected:
    // Updates the move in frames until it is over (at most 10 seconds).
    static void finish(BattleCharWork* c, bool faceMovement = false) {
        // The work is done in the condition: updateMove returns true once the move is over, which
        // ends the loop. If all 600 steps pass without that, the check below fails instead of the
        // test hanging.
        for (int frame = 0; frame < 600 && !c->updateMove(1.0f / 60.0f, faceMovement); ++frame) {
        }
        EXPECT_FALSE(c->isMoving());
    }
    // Builds the whole expected line, saying that there is no ground within 5.0 m downwards. The
    // point must be written as the log prints it, with three decimals, such as "8.000 0.000
    // 0.000".
    std::string noGroundLine(const BattleCharWork* c, const char* point) const {
        return std::string("move(") + c->chara->getName() + "):地面がありません(下方向-5.0m)。(" + point + ")\n";
    }
};

TEST_F(BattleCharWalk, MovesStopAtTheWallUnlessTheyComeFromOffTheField) {
    struct Case {
        const char* what;
        float startX;
        // Zero asks for a straight move, which takes no time of its own; a positive value spreads
        // the way over that many seconds.
        float duration;
        bool stopped;
    };
    const Case cases[] = {
        {"a timed move", 0.0f, 0.5f, true},
        {"a straight move", 0.0f, 0.0f, true},
        {"a straight move from off the field", 10000.0f, 0.0f, false},
    };
    std::uint16_t id = 1;
    for (const Case& c : cases) {
        BattleCharWork* f = fighter({.id = id++, .x = c.startX});
        ASSERT_NE(f, nullptr);
        if (c.startX != 0.0f) {
            // The move's start is where it stands: off the field.
            f->chara->setPosition(Vector3(c.startX, 0.0f, 0.0f));
        }
        ASSERT_TRUE(f->startTimedMove(Vector3(6.5f, 0.0f, 0.0f), c.duration, 0));
        finish(f);
        const float x = f->getPosition().getX();
        if (c.stopped) {
            // The bound is 0.55 short of kWallX: 0.1 and the radius of 0.5 off, with 0.05 allowed
            // back as tolerance. The lower bound of 3.5 makes sure that the fighter came up to the
            // wall and was not stopped at its start.
            EXPECT_LT(x, kWallX - 0.1f - 0.5f + 0.05f) << c.what << ": its radius short of the wall";
            EXPECT_GT(x, 3.5f) << c.what;
        } else {
            EXPECT_FLOAT_EQ(x, 6.5f) << c.what;
        }
        EXPECT_NEAR(f->getPosition().getY(), 0.0f, 1e-4f) << c.what << ": on the ground";
        // Clears the lane for the next case. The id has already been raised, so the three fighters
        // are parked at z = 12, 13 and 14, apart from each other too.
        f->chara->setPosition(Vector3(0.0f, 0.0f, 10.0f + static_cast<float>(id)));
    }
}

TEST_F(BattleCharWalk, TheEndOfAMoveFindsTheStepOrReportsTheHole) {
    BattleCharWork* f = fighter({.id = 1, .x = -8.0f});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->startTimedMove(Vector3(-5.0f, 0.0f, 0.0f), 0.25f, 2));
    finish(f);
    EXPECT_FLOAT_EQ(f->getPosition().getX(), -5.0f);
    EXPECT_NEAR(f->getPosition().getY(), kStepTop, 1e-4f) << "up onto the step, 1.5 above at most";

    m_sink.clear();
    // Starting from off the field keeps the wall from stopping the move, so it is sure to reach
    // the hole. With a duration of 0, one update is enough to finish it.
    f->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(f->startTimedMove(Vector3(kHoleX, 0.0f, 0.0f), 0.0f, 0));
    EXPECT_TRUE(f->updateMove(1.0f / 60.0f, false));
    EXPECT_TRUE(logged(0, noGroundLine(f, "8.000 0.000 0.000"))) << "5.0 down is the farthest looked";
    EXPECT_FLOAT_EQ(f->getPosition().getX(), kHoleX) << "it stands where it was sent";
    EXPECT_FLOAT_EQ(f->getPosition().getY(), 0.0f);

    // A character that keeps off the ground is not looked under.
    m_sink.clear();
    f->chara->setFlags(CharWork::kFlagNoGroundSnap);
    f->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(f->startTimedMove(Vector3(kHoleX, 0.5f, 0.5f), 0.0f, 0));
    EXPECT_TRUE(f->updateMove(1.0f / 60.0f, false));
    EXPECT_FALSE(logged(0, "地面がありません"));
    EXPECT_FLOAT_EQ(f->getPosition().getY(), 0.5f);
}

TEST_F(BattleCharWalk, AWalkTakesItsSpeedFromTheRowAndTurnsAlongItsSteps) {
    BattleCharWork* f = fighter({.id = 1, .x = 0.0f, .z = -6.0f, .moveSpeed = 4.0f});
    ASSERT_NE(f, nullptr);
    // Set before startWalk, which works the speed out once at the start from the scale, the row's
    // speed and the factor passed in.
    f->baseScale = 0.5f;
    ASSERT_TRUE(f->startWalk(Vector3(-3.0f, 0.0f, -2.0f), 2.0f, 0));
    EXPECT_FLOAT_EQ(f->moveArc, 4.0f) << "0.5 x 4 x 2";
    // The way from (0, -6) to (-3, -2) is 3 across and 4 along, so 5 long; at a speed of 4 it
    // takes 1.25 s.
    EXPECT_FLOAT_EQ(f->moveDuration, 5.0f / 4.0f);
    // 0.5 s of 1.25 s is 0.4 of the way: x = -3 x 0.4 = -1.2 and z = -6 + 4 x 0.4 = -4.4. The
    // facing is atan2(x step, z step), about -0.64, so an angle of 0 looks along +z.
    EXPECT_FALSE(f->updateMove(0.5f, true));
    EXPECT_NEAR(f->getPosition().getX(), -1.2f, 1e-4f) << "two fifths of the way";
    EXPECT_NEAR(f->getPosition().getZ(), -4.4f, 1e-4f);
    EXPECT_NEAR(f->facing, std::atan2(-3.0f, 4.0f), 1e-5f) << "along the step";
    EXPECT_NEAR(f->chara->getRotationY(), f->facing, 1e-5f) << "half a second turns it there at speed 10";
    finish(f, true);
    EXPECT_FLOAT_EQ(f->getPosition().getX(), -3.0f);

    // Behind the quick display's opaque fast run the turn shows at once.
    ASSERT_NE(m_battle->fadeSprite, nullptr);
    // Both the stage and a fully opaque sprite are needed for the turn to show at once. With the
    // sprite at half below, the model keeps 1.25 although the new direction asks for 0.5.
    m_battle->quickStage = 2;
    m_battle->fadeSprite->fadeTo(1.0f, 0.0f, 0);
    f->setDirection(1.25f, false);
    EXPECT_FLOAT_EQ(f->chara->getRotationY(), 1.25f);
    m_battle->fadeSprite->fadeTo(0.5f, 0.0f, 0);
    f->setDirection(0.5f, false);
    EXPECT_FLOAT_EQ(f->chara->getRotationY(), 1.25f);
    m_battle->quickStage = 0;

    // A speed of 0 cannot divide the distance, so the walk falls back to a fixed duration.
    f->statusRow.setParamFloat(StatusData::kMoveSpeed, 0.0f);
    ASSERT_TRUE(f->startWalk(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 0));
    EXPECT_FLOAT_EQ(f->moveDuration, 1.0f) << "no speed: a second";
}

// A fighter whose animation is paused does not turn to its opponent by
// itself; forced it does.
TEST_F(BattleCharWalk, APausedFighterTurnsOnlyWhenForced) {
    BattleCharWork* f = fighter({.id = 1, .x = 0.0f, .z = -6.0f});
    BattleCharWork* foe = fighter({.id = 2, .x = 3.0f, .z = -6.0f, .enemy = true});
    ASSERT_NE(f, nullptr);
    ASSERT_NE(foe, nullptr);
    m_battle->phase = 2;
    f->workFlags |= BattleCharWork::kMayTurn;
    f->chara->pauseAnimation();
    ASSERT_TRUE(f->chara->isAnimationPaused());
    f->facing = 0.25f;
    f->faceOpponent(true, false);
    EXPECT_FLOAT_EQ(f->facing, 0.25f);
    f->faceOpponent(true, true);
    // The foe stands 3 along x at the same z, and atan2(3, 0) is half of pi.
    EXPECT_NEAR(f->facing, static_cast<float>(M_PI) / 2.0f, 1e-5f);
    f->chara->resumeAnimation();
    EXPECT_FALSE(f->chara->isAnimationPaused());
    // The forced turn has already brought the facing to the expected angle; without this reset the
    // last check would pass even if no turn took place.
    f->facing = 0.25f;
    f->faceOpponent(true, false);
    EXPECT_NEAR(f->facing, static_cast<float>(M_PI) / 2.0f, 1e-5f) << "running again, it turns by itself";
}

TEST_F(BattleCharWalk, InsideTheAreaAFighterAgainstTheWallIsNudgedOff) {
    m_battle->battleMap.setCircle(10.0f);
    BattleCharWork* f = fighter({.id = 1, .x = 4.6f, .radius = 0.5f});
    ASSERT_NE(f, nullptr);
    f->chara->setKind(CharWork::kRolePlayerSide);
    f->pushVelocity = Vector3(1.0f, 0.0f, 0.0f);
    // The return value speaks of the area alone. It is false here although the wall moved the
    // fighter from 4.6 to 4.5 and stopped its push.
    EXPECT_FALSE(f->keepInsideArea()) << "inside the area";
    EXPECT_NEAR(f->getPosition().getX(), 4.5f, 1e-5f) << "0.1 away from the wall";
    EXPECT_FLOAT_EQ(f->pushVelocity.getX(), 0.0f);
    // Each call takes a single step of 0.1, so a fighter still too close moves again, from 4.5 to
    // 4.4, rather than being set clear of the wall in one go.
    EXPECT_FALSE(f->keepInsideArea());
    EXPECT_NEAR(f->getPosition().getX(), 4.4f, 1e-5f) << "still within 0.95 of its radius";

    f->chara->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(f->keepInsideArea());
    EXPECT_FLOAT_EQ(f->getPosition().getX(), 0.0f) << "clear of walls it stays";
}

TEST_F(BattleCharWalk, AGuardBreakShakesTheCameraAndSlowsTheGame) {
    BattleCharWork* attacker = fighter({.id = 1, .x = -2.0f});
    BattleCharWork* f = fighter({.id = 2, .x = 2.0f, .enemy = true});
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(f, nullptr);
    // Gauge and damage are both 5, so the gauge lands exactly on 0, and that already counts as a
    // break.
    f->status.breakGauge = f->status.maxBreakGauge = 5;
    ASSERT_NE(shake(), nullptr) << "the field's camera";
    EXPECT_TRUE(f->takeBreakDamage(5, attacker));
    const ShakeChannel& channel = *shake();
    EXPECT_FLOAT_EQ(channel.amplitude.getX(), 0.1f);
    EXPECT_FLOAT_EQ(channel.amplitude.getW(), 2.0f);
    EXPECT_NEAR(channel.stepInterval, 0.033333335f, 1e-7f);
    EXPECT_NEAR(channel.totalTime, 0.3f, 1e-6f) << "held 0.3 s without fades";
    // Two seconds outlast the one-second easing, so the speed is read after it has settled at 0.1.
    m_app.advanceSpeedFactors(2.0f);
    EXPECT_NEAR(m_app.getGameSpeed(), 0.1f, 1e-5f) << "the filter eases to 0.1 over a second";
}

TEST_F(BattleCharWalk, TheBaseAndTheCameraCentreFollowTheCentreNode) {
    BattleCharWork* f = fighter({.id = 1, .x = 2.0f, .z = -3.0f});
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->chara->getCenterNode(), nullptr) << "the kit's NODE_CENTER";
    // The node's place follows from the model matrix, so the matrix has to be brought up to the
    // fighter's position before the base is read.
    f->chara->updateModelMatrix(0);
    const Vector3 base = f->getBasePosition();
    EXPECT_FLOAT_EQ(base.getX(), 2.0f);
    EXPECT_NEAR(base.getY(), 1.0f, 1e-4f) << "the node 1 above the feet";
    EXPECT_NEAR(f->groundCacheOffset, 1.0f, 1e-4f);
    // The measured offset is kept together with the clip it was measured in, so the two values
    // have to be read as a pair.
    EXPECT_EQ(f->groundCacheClip, f->chara->getClipIndex(0)) << "measured for the clip";

    Vector3 centre;
    float radius = 0.0f;
    f->getCenterForCamera(centre, radius);
    EXPECT_NEAR(centre.getY(), 1.0f, 1e-4f);
    EXPECT_NEAR(centre.getZ(), -3.0f, 1e-4f);
    EXPECT_GT(radius, 0.0f) << "without an effect scale, the largest bound";
}

TEST_F(BattleCharWalk, PlacesInFrontAndModelScales) {
    BattleCharWork* a = fighter({.id = 1, .x = -10.0f, .radius = 0.5f});
    BattleCharWork* b = fighter({.id = 2, .x = 0.0f, .z = 2.0f, .radius = 0.75f});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Half of pi faces +x, so the place in front is x = 0 + 0.5 + 0.75 = 1.25, with z staying at
    // 2.
    b->setDirection(static_cast<float>(M_PI) / 2.0f, true);
    a->placeInFrontOf(b);
    EXPECT_NEAR(a->getPosition().getX(), 1.25f, 1e-5f) << "the two radii along the other's facing";
    EXPECT_NEAR(a->getPosition().getZ(), 2.0f, 1e-5f);
    EXPECT_NEAR(a->getPosition().getY(), 0.0f, 1e-4f);

    // The row's width factor 0.5 and height factor 1.6 at scale 1: a model
    // g wide and 1.6 g high at the random size g.
    struct Case {
        float size;
        bool clamp;
        // The space to fill on each axis; a negative value means that the axis is not asked for.
        float w, h, d;
        float scale;
    };
    // Each asked axis gives space divided by model size, and the smallest wins. In the fourth row
    // a size of 1.5 gives 6 / 1.5 = 4, 4.8 / 2.4 = 2 and 4, so 2, which is set as the scale itself
    // and not multiplied by the size. In the third row the missing depth counts as 1 and so beats
    // 3 and 2.
    const Case cases[] = {{1.5f, false, -1.0f, -1.0f, -1.0f, 1.5f},  // nothing asked: its own size
                          {1.0f, false, 2.0f, 4.8f, 3.0f, 2.0f},     // the smallest of 2, 3 and 3
                          {1.0f, false, 3.0f, 3.2f, -1.0f, 1.0f},    // no depth asked: 1
                          {1.5f, false, 6.0f, 4.8f, 6.0f, 2.0f},     // 4, 2 and 4
                          {1.5f, true, 6.0f, 4.8f, 6.0f, 1.5f}};     // never above its own size
    for (const Case& c : cases) {
        a->baseScale = c.size;
        a->statusRow.setParamFloat(StatusData::kHeightFactor, 1.6f);
        a->fitModelScale(c.clamp, c.w, c.h, c.d);
        EXPECT_FLOAT_EQ(a->chara->getScale().getX(), c.scale) << c.size << " " << c.clamp << " " << c.w;
        EXPECT_FLOAT_EQ(a->chara->getScale().getZ(), c.scale);
    }
}

}  // namespace
