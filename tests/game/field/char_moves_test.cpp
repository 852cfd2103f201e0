// Move paths, scripted moves and the body turn of a character on the model
// kit, with the test world's floor, contacts and move permission.
#include <gtest/gtest.h>

#include <cmath>

#include "game/field/move_path.h"
#include "tests/game/field/char_test_support.h"

namespace {

using CharTest::CharWorkTest;
using Zizuz::Math::Vector3;

constexpr float kPi = 3.14159265f;

// Moves are driven by hand here: a test starts one with moveTo or turnTo and then calls the update
// with its own dt, so distances and frame counts follow from speed times dt.
class CharMoveTest : public CharWorkTest {
protected:
    // The result may be null, so callers assert on it before use. Tests that need a real floor
    // call makeCharacter themselves and set m_floor.
    CharWork* walker() {
        CharWork* character = makeCharacter(1);
        if (character != nullptr) {
            // Ground rays meet nothing: moves keep their height.
            m_charWorld->m_floor = -1e6f;
            character->setFlags(CharWork::kFlagNoGroundSnap, false);
        }
        return character;
    }
};

TEST_F(CharMoveTest, APathOfOnePointIsDoneAtOnce) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    MovePath& path = character->getMovePath();
    path.reset(character, 8);
    path.addPoint(Vector3(1, 0, 1), Vector3(0, 0, 0), -1);
    // With a speed set, the single point is the reason for the zero length and the immediate
    // finish.
    character->m_moveSpeed = 2.0f;
    EXPECT_FLOAT_EQ(path.computeLengths(), 0.0f);
    // The sevens are a marker: evaluateAt returns true for a finished path and must leave the
    // output as it was.
    Vector3 out(7, 7, 7);
    EXPECT_TRUE(path.evaluateAt(&out, 0.1f));
    EXPECT_FLOAT_EQ(out.getX(), 7.0f) << "nothing written";

    // The character starts at the origin while the path's only point is (1, 0, 1), so a jump onto
    // that point would show in x.
    character->setPosition(Vector3(0, 0, 0));
    character->moveTo(Vector3(0, 0, 0), 2.0f, 1, CharWork::kMovePath, 0, -1, 0, 0);
    character->updateMove(0.1f);
    EXPECT_FALSE(character->isMoving());
    EXPECT_FLOAT_EQ(character->getPosition().getX(), 0.0f) << "the character does not move";
}

TEST_F(CharMoveTest, CoincidentPointsAndZeroSpeedGiveNoRateAndNoNaN) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    MovePath& path = character->getMovePath();
    path.reset(character, 8);
    path.addPoint(Vector3(2, 0, 2), Vector3(0, 0, 0), 0);
    // The second point differs in height only. Lengths count x and z, so the segment is 0 long and
    // a rate of speed over length would divide by zero.
    path.addPoint(Vector3(2, 5, 2), Vector3(0, 0, 0), 0);
    character->m_moveSpeed = 3.0f;
    EXPECT_EQ(path.computeLengths(), 0.0f) << "no horizontal length";
    Vector3 out;
    EXPECT_TRUE(path.evaluate(0.1f, &out));
    // The arc is centred on the character's own position, which makes its radius 0 and its length
    // 0 whatever the angle.
    path.setupArc(character, character->getPosition(), 90.0f, 2.0f);
    EXPECT_EQ(path.getRate(), 0.0f) << "an arc of radius 0";
    EXPECT_TRUE(std::isfinite(path.getTotalLength()));
}

TEST_F(CharMoveTest, RotationsTurnTheShortWayAndTheNinthPointIsIgnored) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    MovePath& path = character->getMovePath();
    path.reset(character, 8);
    path.addPoint(Vector3(0, 0, 0), Vector3(0, -3.0f, 0), 0);
    path.addPoint(Vector3(1, 0, 0), Vector3(0, 3.0f, 0), 0);
    // From -3 to 3 the plain difference is 6, more than half a turn. The stored yaw goes the other
    // way by 2 pi - 6, about 0.283, and so may lie outside -pi to pi. Interpolating between
    // neighbours then never swings the long way round.
    EXPECT_NEAR(path.getRotationAt(1).getY(), -3.0f - (2.0f * kPi - 6.0f), 1e-5f) << "about -3.283";
    // Seven more points after the first two make nine; the last one is dropped and the count stays
    // at 8.
    for (int n = 2; n < 9; ++n) {
        path.addPoint(Vector3(static_cast<float>(n), 0, 0), Vector3(0, 0, 0), 0);
    }
    EXPECT_EQ(path.getCount(), 8);
}

TEST_F(CharMoveTest, SegmentLengthsAreHorizontalAndThePathIsFollowed) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    MovePath& path = character->getMovePath();
    path.reset(character, 8);
    path.addPoint(Vector3(0, 0, 0), Vector3(0, 0, 0), -1);
    path.addPoint(Vector3(3, 4, 4), Vector3(0, 1, 0), 0);
    path.addPoint(Vector3(3, 4, 10), Vector3(0, 1, 0), 0);
    character->m_moveSpeed = 5.0f;
    path.computeLengths();
    // sqrt(3 x 3 + 4 x 4) is 5; with the height of 4 counted it would be about 6.4.
    EXPECT_FLOAT_EQ(path.getLength(0), 5.0f) << "x and z only";
    EXPECT_FLOAT_EQ(path.getLength(1), 6.0f);
    // The last point starts no segment, so its length is 0.
    EXPECT_FLOAT_EQ(path.getLength(2), 0.0f);
    // The rate is the fraction of the whole path covered per second: speed 5 over 5 + 6 units.
    EXPECT_FLOAT_EQ(path.getRate(), 5.0f / 11.0f);

    character->m_moveFlags = CharWork::kMovePath;
    // The target handed over is the origin, yet the walk must end at z 10: with kMovePath the
    // points decide where it goes.
    character->moveTo(Vector3(0, 0, 0), 5.0f, 1, CharWork::kMovePath, 0, -1, 0, 0);
    EXPECT_EQ(character->getActionState(), CharWork::kActionWalking);
    Vector3 previous = character->getPosition();
    int frames = 0;
    // The frame limit ends the loop if the move never finishes; the check on isMoving after it
    // tells arrival from running out of frames.
    while (character->isMoving() && frames < 200) {
        character->updateMove(1.0f / 30.0f);
        EXPECT_TRUE(std::isfinite(character->getPosition().getX()));
        ++frames;
        previous = character->getPosition();
    }
    EXPECT_FALSE(character->isMoving());
    // 11 units at 5 a second: 2.2 seconds.
    EXPECT_NEAR(frames, 66, 2);
    EXPECT_NEAR(previous.getZ(), 10.0f, 0.3f);
}

// Points looked up by distance along the curve without moving, and the
// segment that holds the travelled fraction, switching at a segment's end.
TEST_F(CharMoveTest, PointsByDistanceAndTheSegmentOfTheProgress) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    MovePath& path = character->getMovePath();
    path.reset(character, 8);
    // An empty path has to answer both lookups without touching a point.
    EXPECT_EQ(path.segmentAtProgress(), 0);
    EXPECT_FLOAT_EQ(path.pointAtDistance(3.0f).getX(), 0.0f) << "an empty path gives the origin";
    path.addPoint(Vector3(0, 1, 0), Vector3(0, 0, 0), -1);
    path.addPoint(Vector3(4, 1, 0), Vector3(0, 0, 0), -1);
    path.addPoint(Vector3(10, 1, 0), Vector3(0, 0, 0), -1);
    character->m_moveSpeed = 2.0f;
    path.computeLengths();
    struct Case {
        float distance;
        float x;
    };
    // The points lie on a line along x, so the distance equals the expected x. Distances outside
    // the path are held to its ends: -1 gives 0 and 25 gives 10.
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.01f, 0.01f}, Case{2.0f, 2.0f},
                         Case{7.0f, 7.0f}, Case{10.0f, 10.0f}, Case{25.0f, 10.0f}}) {
        const Vector3 p = path.pointAtDistance(c.distance);
        EXPECT_NEAR(p.getX(), c.x, 1e-4f) << c.distance;
        EXPECT_NEAR(p.getY(), 1.0f, 1e-4f) << c.distance;
        EXPECT_NEAR(p.getZ(), 0.0f, 1e-4f) << c.distance;
    }
    EXPECT_FLOAT_EQ(path.m_travelled, 0.0f) << "looking up does not move";
    struct Progress {
        float travelled;
        std::int32_t segment;
    };
    // The segments are 4 and 6 long, so the border lies at 4 / 10 = 0.4 of the way: 0.39 is still
    // in segment 0 and 0.41 in segment 1. From 1.0 on the index is that of the last point, 2.
    for (const Progress c : {Progress{0.0f, 0}, Progress{0.39f, 0}, Progress{0.41f, 1}, Progress{0.99f, 1},
                             Progress{1.0f, 2}, Progress{1.5f, 2}}) {
        // m_travelled is a fraction of the total length, not a distance; it is written directly to
        // test the lookup without a move.
        path.m_travelled = c.travelled;
        EXPECT_EQ(path.segmentAtProgress(), c.segment) << c.travelled;
    }
}

TEST_F(CharMoveTest, AStraightMoveArrivesExactlyOnTarget) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    const Vector3 target(0, 0, 10);
    character->moveTo(target, 2.0f, 1, 0, 0, -1, 0, 0);
    ASSERT_TRUE(character->isMoving());
    const float dt = 0.1f;  // 0.2 a step: arrival within 0.5
    int frames = 0;
    float lastRemaining = 10.0f;
    while (character->isMoving() && frames < 100) {
        // Taken before each step, so after the loop it holds the distance from which the last step
        // jumped onto the target. With 0.2 a step that must lie between 0.3 and 0.5.
        lastRemaining = 10.0f - character->getPosition().getZ();
        character->updateMove(dt);
        ++frames;
    }
    // An exact comparison on purpose: arrival sets the position to the target, where summed steps
    // would leave a rounding error.
    EXPECT_EQ(character->getPosition().getZ(), 10.0f) << "exactly on the target";
    EXPECT_LE(lastRemaining, 2.5f * 0.2f + 1e-4f);
    EXPECT_GT(lastRemaining, 2.5f * 0.2f - 0.2f - 1e-4f) << "not earlier than 2.5 steps out";
    EXPECT_EQ(character->m_moveFlags, 0u);
    EXPECT_EQ(character->getActionState(), CharWork::kActionIdle);
    EXPECT_NEAR(character->getRotation().getY(), 0.0f, 1e-6f) << "faced along +Z";
}

TEST_F(CharMoveTest, FacingBackwardsAndKeepingTheFacing) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    character->moveTo(Vector3(10, 0, 0), 2.0f, 0, CharWork::kMoveFaceBackwards, 0, -1, 0, 0);
    character->updateMove(0.1f);
    // Moving along +X faces a yaw of pi / 2, and backwards adds pi. The sum, 3 pi / 2, is not
    // wrapped into -pi to pi.
    EXPECT_NEAR(character->getRotation().getY(), kPi * 0.5f + kPi, 1e-5f);
    character->stopMove();
    character->setRotation(Vector3(0, 0.3f, 0));
    character->moveTo(Vector3(-10, 0, 0), 2.0f, 0, CharWork::kMoveKeepFacing, 0, -1, 0, 0);
    character->updateMove(0.1f);
    // The move goes along -X, so any turn towards it would take the yaw away from 0.3.
    EXPECT_NEAR(character->getRotation().getY(), 0.3f, 1e-6f);
}

TEST_F(CharMoveTest, ABlockedMoveWaitsOrStops) {
    CharWork* character = walker();
    CharWork* wall = makeCharacter(2);
    ASSERT_TRUE(character && wall);
    m_charWorld->m_blockBeyondZ = 1.0f;
    m_charWorld->m_blocker = wall;
    character->m_characterRole = CharWork::kRolePlayerSide;
    character->moveTo(Vector3(0, 0, 5), 4.0f, 1, 0, 0, -1, 0, 0);
    // At 0.4 a step, ten free steps would reach z 4, well past the block at 1.
    for (int n = 0; n < 10; ++n) {
        character->updateMove(0.1f);
    }
    EXPECT_TRUE(character->isMoving()) << "waiting for the way to clear";
    EXPECT_NE(character->m_moveFlags & CharWork::kMoveBlocked, 0u);
    EXPECT_LE(character->getPosition().getZ(), 1.0f);
    EXPECT_GE(m_charWorld->m_touches, 1) << "the player side reports the character it ran into";
    // The block now lies beyond the target at 5, so the waiting move can go on by itself, with no
    // new moveTo.
    m_charWorld->m_blockBeyondZ = 100.0f;
    character->updateMove(0.1f);
    EXPECT_EQ(character->m_moveFlags & CharWork::kMoveBlocked, 0u) << "a free step clears the wait";

    m_charWorld->m_blockBeyondZ = 1.0f;
    // Back to the start, so that the second move runs into the block from the same distance.
    character->place(Vector3(0, 0, 0), false);
    character->moveTo(Vector3(0, 0, 5), 4.0f, 1, CharWork::kMoveStopWhenBlocked, 0, -1, 0, 0);
    for (int n = 0; n < 5; ++n) {
        character->updateMove(0.1f);
    }
    EXPECT_FALSE(character->isMoving()) << "stopped where it was blocked";
    // This is where stopping differs from waiting: the move is over and its speed cleared, so
    // opening the way would not resume it.
    EXPECT_EQ(character->m_moveSpeed, 0.0f);
}

TEST_F(CharMoveTest, EaseInAndSlowdownFactors) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    character->setMoveEasing(0.5f, 0.0f, 3.0f, 0.25f);
    // The factor advances its own clock by the dt passed in, so the order of these calls matters.
    // The first 0.25 of 0.5 seconds gives 3 x 0.25 - 2 x 0.125 = 0.5; the second uses up the time
    // and gives 1.
    EXPECT_NEAR(character->moveEaseFactor(0.25f), 0.5f, 1e-6f) << "smoothstep(0.5)";
    EXPECT_FLOAT_EQ(character->moveEaseFactor(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(character->m_moveEaseTime, 0.0f) << "spent once";
    EXPECT_FLOAT_EQ(character->arrivalSlowdown(5.0f), 1.0f);
    // Half of the slowdown distance of 3 is left, so the factor is halfway between the floor of
    // 0.25 and 1, which is 0.625.
    EXPECT_NEAR(character->arrivalSlowdown(1.5f), 0.25f + 0.75f * 0.5f, 1e-6f);
    // At distance 0 the result is 1, not the floor, and the slowdown is switched off for the moves
    // that follow.
    EXPECT_FLOAT_EQ(character->arrivalSlowdown(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(character->m_slowdownDistance, 0.0f) << "cleared at the end";
    character->setMoveEasing(0.0f, 0.0f, 0.0f, 5.0f);
    // A floor of 5 would speed the character up near the target; it is held below 1.
    EXPECT_FLOAT_EQ(character->m_slowdownFloor, 0.99f);
}

TEST_F(CharMoveTest, PausingAndResuming) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    struct Case {
        std::int32_t kind;
        std::int32_t moving;
        std::int32_t paused;
    };
    // Each kind has its own moving state, 20 + kind, and its paused state is 3 higher. Resuming
    // has to find the way back to the same kind.
    const Case cases[] = {{0, 20, 23}, {1, 21, 24}, {2, 22, 25}};
    for (const Case& c : cases) {
        character->moveTo(Vector3(0, 0, 50), 1.0f, c.kind, 0, 0, -1, 0, 0);
        EXPECT_EQ(character->getActionState(), c.moving);
        character->pauseMove();
        EXPECT_EQ(character->getActionState(), c.paused);
        const Vector3 at = character->getPosition();
        // Half a second at speed 1 would carry it 0.5 along z if the pause were ignored.
        character->updateMove(0.5f);
        EXPECT_EQ(character->getPosition().getZ(), at.getZ()) << "a paused move stands";
        character->resumeMoveCommand();
        EXPECT_EQ(character->getActionState(), c.moving);
        character->stopMove();
        EXPECT_EQ(character->getActionState(), 0);
    }
}

TEST_F(CharMoveTest, ASpeedOfZeroPlacesAtOnceAndRefusedMovesChangeNothing) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    // A speed of 0 can never arrive by steps, so position and final yaw are set inside moveTo. The
    // yaw is passed in degrees and stored in radians: 90 becomes pi / 2.
    character->moveTo(Vector3(4, 0, 4), 0.0f, 1, 0, 0, 90.0f, 0, 0);
    EXPECT_FLOAT_EQ(character->getPosition().getX(), 4.0f);
    EXPECT_NEAR(character->getRotation().getY(), kPi * 0.5f, 1e-6f);
    EXPECT_FALSE(character->isMoving());
    // With permission withdrawn, moveTo must return before it changes anything, so the character
    // keeps the place from the first call.
    m_charWorld->m_movesAllowed = false;
    character->moveTo(Vector3(9, 0, 9), 2.0f, 1, 0, 0, -1, 0, 0);
    EXPECT_FALSE(character->isMoving());
    EXPECT_FLOAT_EQ(character->getPosition().getX(), 4.0f);
}

TEST_F(CharMoveTest, AnArcEndsOnItsEndPoint) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(2, 0, 0));
    MovePath& path = character->getMovePath();
    // The centre is 5 higher than the character, but the radius is the horizontal distance, 2. A
    // positive angle swings +X towards -Z, so the arc ends at (0, -2) in x and z.
    path.setupArc(character, Vector3(0, 5, 0), 90.0f, 2.0f);
    EXPECT_NEAR(path.getTotalLength(), kPi, 1e-5f) << "a quarter of radius 2";
    EXPECT_NEAR(path.getPoint(2).getX(), 0.0f, 1e-5f);
    EXPECT_NEAR(path.getPoint(2).getZ(), -2.0f, 1e-5f);
    character->moveTo(Vector3(0, 0, 0), 2.0f, 1, CharWork::kMoveArc, 0, -1, 0, 0);
    int frames = 0;
    while (character->isMoving() && frames < 200) {
        character->updateMove(1.0f / 60.0f);
        const Vector3& p = character->getPosition();
        // Checked on every frame: the steps must follow the circle itself, since a straight chord
        // between its ends would pass inside radius 2.
        EXPECT_NEAR(std::sqrt(p.getX() * p.getX() + p.getZ() * p.getZ()), 2.0f, 1e-4f);
        ++frames;
    }
    // pi / 2 seconds at 60 frames a second is about 94.2 frames, so arrival falls on the 95th.
    EXPECT_NEAR(frames, 95, 2) << "pi units at 2 a second";
}

TEST_F(CharMoveTest, TurnsCloseAFractionOrRunAtAConstantRate) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    character->turnTo(Vector3(0, 1.0f, 0), 10.0f, 0.0f);
    character->updateTurnOnly(0.05f);
    EXPECT_NEAR(character->m_facing.getY(), 0.5f, 1e-5f) << "min(10 x dt, 1) of the angle";

    character->setRotation(Vector3(0, 3.0f, 0));
    character->turnTo(Vector3(0, -3.0f, 0), 10.0f, 0.0f);
    // The short way from 3 to -3 is 2 pi - 6, about 0.283. Half of it is covered in this step, so
    // the yaw ends near 3.14; the long way would have brought it down towards 0.
    character->updateTurnOnly(0.05f);
    const float across = character->m_facing.getY();
    EXPECT_GT(across, 3.0f) << "across the seam the short way";
    EXPECT_LT(across, 3.0f + 0.3f);

    character->setRotation(Vector3(0, 0, 0));
    character->turnAtConstantRate(Vector3(0, 0.1f, 0), 3.0f);
    int frames = 0;
    // A step is 3 x 0.01 = 0.03, so three leave the yaw at 0.09. The fourth is cut to land on 0.1
    // and returns true, which ends the loop before the counter rises.
    while (!character->updateTurn(character->m_facingTarget, 0.0f, 3.0f, 0.01f, true) && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, 3) << "3 x dt reaches 0.1 on the fourth frame";
    EXPECT_FLOAT_EQ(character->m_facing.getY(), 0.1f);
    EXPECT_FLOAT_EQ(character->getRotation().getY(), 0.1f);

    character->setRotation(Vector3(0, 0, 0));
    character->turnTo(Vector3(0, 1.0f, 0), 10.0f, 2.0f);
    character->updateTurnOnly(0.1f);
    // After one step the rate is 2, still short of the 10 asked for, where a turn without
    // acceleration uses 10 from the first frame.
    EXPECT_NEAR(character->m_turnRate, 2.0f, 1e-6f) << "an accelerating turn starts from 0";
    EXPECT_NEAR(character->getTurnRemainingDegrees(), 1.0f / 0.017453292f, 1e-2f);
}

TEST_F(CharMoveTest, AFinalTurnTurnsToTheFinalYaw) {
    CharWork* character = walker();
    ASSERT_NE(character, nullptr);
    // The target is 0.01 away and a step covers 0.1, so the first update already arrives. Only the
    // facing target is checked, since the turn itself still has to run.
    character->moveTo(Vector3(0, 0, 0.01f), 1.0f, 1, CharWork::kMoveFinalTurn, 0, 10.0f, 0, 5.0f);
    character->updateMove(0.1f);
    EXPECT_FALSE(character->isMoving());
    EXPECT_NEAR(character->m_facingTarget.getY(), 10.0f * 0.017453292f, 1e-6f);
}

TEST_F(CharMoveTest, AFollowerTooNearBacksOffTo094) {
    CharWork* follower = makeCharacter(5);
    CharWork* player = makeCharacter(0);
    ASSERT_TRUE(follower && player);
    m_charWorld->m_floor = 0.0f;
    follower->m_characterRole = 3;
    // Half a unit ahead along +Z, so facing the player is a yaw of 0 and backing off means a
    // falling z.
    player->setPosition(Vector3(0, 0, 0.5f));
    follower->changeAction(1, 1);
    follower->m_followTargetId = 0;
    follower->followerUpdate(player, 1.0f / 30.0f);
    EXPECT_EQ(follower->m_actionStep, 2) << "nearer than 0.9: backing off";
    int frames = 0;
    while (follower->m_actionStep == 2 && frames < 200) {
        follower->followerUpdate(player, 1.0f / 30.0f);
        ++frames;
    }
    const Vector3 d = follower->getPosition() - player->getPosition();
    const float distance = std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ());
    // Backing off starts below 0.9 but ends only at 0.94. The gap keeps a follower at the border
    // from switching between the two states every frame.
    EXPECT_GE(distance, 0.94f);
    // The overshoot is at most one frame's step at 1 unit a second.
    EXPECT_LT(distance, 0.94f + 1.0f / 30.0f + 1e-4f) << "stops as soon as it is 0.94 away";
    EXPECT_LT(follower->getPosition().getZ(), 0.0f) << "backwards, away from the player";
    EXPECT_NEAR(follower->m_facing.getY(), 0.0f, 0.05f) << "still facing the player";
}

}  // namespace

namespace {

using Zizuz::Math::Vector3;

class CharFormationTest : public CharTest::CharWorkTest {};

// A failure in here is reported with the helper's own line, so callers that need to be told apart
// wrap it in SCOPED_TRACE.
void expectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.getX(), want.getX(), 1e-4f);
    EXPECT_NEAR(got.getY(), want.getY(), 1e-4f);
    EXPECT_NEAR(got.getZ(), want.getZ(), 1e-4f);
}

TEST_F(CharFormationTest, SlotsAroundTheLeaderAndThePlacesSwungAboutTheirCentre) {
    CharWork* keeper = makeCharacter(1);
    ASSERT_NE(keeper, nullptr);
    keeper->setFormation(nullptr, 0.0f, 0.5f, 0.0f, 2.0f, 4.0f, 1.0f, 0.0f);
    // m_slots counts from 0 while the codes of formationPoint and formationCentre count from 1:
    // code 2 below is slot 1, at (2, 0.5, 0).
    expectNear(keeper->m_formation.m_slots[2], Vector3(2.0f, 0.5f, 4.0f));
    {
        SCOPED_TRACE("no turn: the slot itself");
        expectNear(keeper->formationPoint(2, 0.0f), Vector3(2.0f, 0.5f, 0.0f));
    }
    expectNear(keeper->formationCentre(2), Vector3(1.0f, 0.5f, 0.0f));
    // The centre of code 2 lies 1 short of its slot along x. Turning that arm by 90 degrees points
    // it along -Z: (1, 0.5, 0) + (0, 0, -1).
    expectNear(keeper->formationPoint(2, 90.0f), Vector3(1.0f, 0.5f, -1.0f));
    {
        SCOPED_TRACE("code 1: slot 0 at -270 degrees");
        expectNear(keeper->formationCentre(1), Vector3(0.0f, 0.5f, 1.0f));
    }
    {
        SCOPED_TRACE("other codes take the origin");
        // The origin here is the world's, without the formation's height of 0.5; the arm of 1 is
        // still taken off x.
        expectNear(keeper->formationCentre(9), Vector3(-1.0f, 0.0f, 0.0f));
    }
    keeper->setFormation(nullptr, 0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 1.0f, 90.0f);
    {
        SCOPED_TRACE("turned with the formation");
        // The formation's own yaw is worked into the stored slots: (2, 0, 0) turned by 90 degrees
        // becomes (0, 0, -2).
        expectNear(keeper->m_formation.m_slots[1], Vector3(0.0f, 0.0f, -2.0f));
    }

    // A leader on the ground puts the places on it; one that floats does not.
    CharWork* leader = makeCharacter(2);
    ASSERT_NE(leader, nullptr);
    keeper->setFormation(leader, 0.0f, 0.5f, 0.0f, 2.0f, 4.0f, 1.0f, 0.0f);
    // With the leader on the ground the height comes from there, and the formation's own 0.5 is
    // dropped.
    EXPECT_FLOAT_EQ(keeper->formationPoint(3, 0.0f).getY(), -2.0f);
    leader->setFlags(CharWork::kFlagNoGroundSnap, false);
    // The same call after the flag gives 0.5 again, so the height is worked out at each query and
    // not stored by setFormation.
    EXPECT_FLOAT_EQ(keeper->formationPoint(3, 0.0f).getY(), 0.5f);
}

}  // namespace
