// The follow step in a real Bullet world: walls pull the eye in and lift it,
// the automatic pitch and turn, the zoom scale and the degenerate cases.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/camera_effects/camera_test_world.h"

namespace {

using Zizuz::Math::Vector3;

// Radians per degree: 4.0f * kDeg is about 0.0698. Angles handed to the camera and the player are
// in radians.
constexpr float kDeg = 0.017453292f;

// The player at the origin on a floor, the camera 5 behind at pitch 0.3 on
// the +z side, looking at a point 1 above the player's feet.
class CameraFollow : public ::testing::Test {
protected:
    // The boxes are given as centre and half extents, so a centre at y -0.5 with half height 0.5
    // puts the floor's top at y 0, under the player's feet. The preset is filled in before
    // loadPreset, and the starting angle repeats the preset's 0.3 so that the camera begins at
    // rest.
    void SetUp() override {
        world.addBox(btVector3(0, -0.5f, 0), btVector3(50, 0.5f, 50));
        world.m_hasPlayer = true;
        world.m_player.position = Vector3(0, 0, 0);
        world.m_player.previousPosition = Vector3(0, 0, 0);
        world.m_player.height = 1.5f;
        camera.setWorld(&world);
        camera.initialize();
        CameraParam& follow = camera.getFollowParam();
        follow.init();
        follow.distance = 5.0f;
        follow.angle[0] = 0.3f;
        camera.loadPreset(KX3CameraMngr::kFollowSlot);
        camera.setFollowOffset(Vector3(0, 1, 0));
        camera.setEyeHeight(&world.m_player);  // 1.3 above the feet
        camera.setAngles(Vector3(0.3f, 0.0f, 0.0f), 0.0f, 0, 0);
    }
    // Runs one follow frame. The target is placed first, from the player's current position and
    // with the same offset of 1 as in SetUp, so a test moves the player before calling this.
    // smooth() is not part of it: tests read the live view, not the smoothed output.
    void step(float dt) {
        camera.setFollowTargetPosition(world.m_player.position + Vector3(0, 1, 0));
        camera.advanceAnimations(dt);
        camera.syncLiveParams(dt);
        camera.update(dt);
    }
    float eyeToTarget() const { return Zizuz::Math::length(camera.getLiveEye() - camera.getLiveTarget()); }

    // Declared before the camera, which is given a pointer to it: members are destroyed in reverse
    // order, so the world outlives the camera.
    CameraTest::TestWorld world;
    KX3CameraMngr camera;
};

TEST_F(CameraFollow, OpenGroundKeepsTheFollowDistance) {
    step(1.0f / 30.0f);
    EXPECT_NEAR(eyeToTarget(), 5.0f, 1e-3f);
    EXPECT_EQ(Zizuz::Math::lengthSqr(camera.getWallHitEye()), 0.0f);
    EXPECT_NEAR(camera.getParam().pitch(), 0.3f, 1e-4f);
    // Unobstructed, the eye sits at z = 5 * cos(0.3), about 4.78.
    EXPECT_GT(camera.getLiveEye().getZ(), 4.0f) << "behind on the +z side";
}

TEST_F(CameraFollow, AWallBehindThePlayerPullsTheEyeInAndLiftsIt) {
    // The near face is at z 2.2 - 0.2 = 2.0, between the player and the free eye position at about
    // 4.78.
    world.addBox(btVector3(0, 2, 2.2f), btVector3(10, 5, 0.2f));
    step(1.0f / 30.0f);
    const Vector3 eye = camera.getLiveEye();
    const Vector3 target = camera.getLiveTarget();
    EXPECT_NE(Zizuz::Math::lengthSqr(camera.getWallHitEye()), 0.0f) << "the sweep stopped the eye";
    EXPECT_LT(eye.getZ(), 2.0f - 0.29f) << "in front of the wall";
    EXPECT_LT(eyeToTarget(), 4.0f);
    const float lift = target.getY() - 1.0f;
    EXPECT_GT(lift, 0.0f) << "pulled in: the target rises towards the eyes";
    // The eyes are 1.3 above the feet and the target 1.0, which leaves 0.3 to rise.
    EXPECT_LE(lift, 0.3f + 1e-5f) << "by at most the eye height over the target";
    EXPECT_GE(eye.getY() - world.m_player.position.getY(), 0.70000005f - 1e-6f);

    // Following a fast update: the wall hit speeds the smoothing up.
    camera.updateSmoothingRate(0.1f);
    EXPECT_GT(camera.getSmoothingRate(), 8.0f);
}

TEST_F(CameraFollow, TheEyeNeverSinksBelowTheFocus) {
    // Looking up from below: the floor stops the eye, the clamp lifts it.
    camera.getFollowParam().angle[0] = -0.3f;
    // Without the floor and the clamp the eye would be at 1 - 5 * sin(0.3), about -0.48, which is
    // below the ground.
    camera.setAngles(Vector3(-0.3f, 0.0f, 0.0f), 0.0f, 0, 0);
    for (int n = 0; n < 5; ++n) {
        step(1.0f / 30.0f);
        EXPECT_GE(camera.getLiveEye().getY(), 0.70000005f - 1e-6f) << n;
    }
}

TEST_F(CameraFollow, StandingStillOnASlopeKeepsThePitch) {
    world.m_slopeMap = true;
    world.addTiltedBox(btVector3(0, 0.5f, 6), btVector3(10, 0.5f, 6), -0.3f);
    for (int n = 0; n < 20; ++n) {
        step(1.0f / 30.0f);
    }
    EXPECT_NEAR(camera.getParam().pitch(), 0.3f, 1e-4f) << "the standing timer holds the automatic pitch";

    // Moving, the same ground pitches the camera.
    world.m_player.speed = 2.0f;
    // Half a turn faces -z, matching the steps below. previousPosition trails by one step so that
    // each frame sees real movement.
    world.m_player.rotationY = 3.1415927f;
    for (int n = 0; n < 20; ++n) {
        world.m_player.previousPosition = world.m_player.position;
        world.m_player.position = world.m_player.position + Vector3(0, 0, -0.01f);
        step(1.0f / 30.0f);
    }
    EXPECT_GT(std::fabs(camera.getParam().pitch() - 0.3f), 0.01f);
}

TEST_F(CameraFollow, ACameraAtItsTargetHasPitchAndYawZero) {
    // With eye and target in one place there is no view direction to take angles from, so the
    // result must be exact zeros and no NaN.
    camera.getFollowParam().distance = 0.0f;
    step(1.0f / 30.0f);
    EXPECT_EQ(camera.getParam().pitch(), 0.0f);
    EXPECT_EQ(camera.getParam().yaw(), 0.0f);
    EXPECT_TRUE(std::isfinite(camera.getLiveEye().getX()));
}

TEST_F(CameraFollow, TheZoomBlendScalesTheDistance) {
    struct Case {
        float zoom;
        bool secondRiding;
        float scale;
    };
    // A blend of 1 keeps the full distance and 0 gives the shortest, 0.7 or 0.5 with the second
    // rider. Halfway is 0.7 + 0.5 * 0.3 = 0.85, or 4.25 units.
    const Case cases[] = {{1.0f, false, 1.0f}, {0.0f, false, 0.7f}, {0.0f, true, 0.5f}, {0.5f, false, 0.85f}};
    for (const Case& c : cases) {
        camera.setZoomBlend(c.zoom, 0.0f);
        // Written for each case, so the riding flag of the third does not leak into the fourth.
        world.m_riding[1] = c.secondRiding;
        step(1.0f / 30.0f);
        EXPECT_NEAR(eyeToTarget(), 5.0f * c.scale, 1e-3f) << c.zoom << " " << c.secondRiding;
    }
}

TEST_F(CameraFollow, WalkingAtTheCameraDoesNotTurnIt) {
    world.m_player.speed = 2.0f;
    // Rotation 0 faces +z, straight at the camera.
    world.m_player.rotationY = 0.0f;
    for (int n = 0; n < 10; ++n) {
        world.m_player.previousPosition = world.m_player.position;
        world.m_player.position = world.m_player.position + Vector3(0, 0, 0.05f);
        step(1.0f / 30.0f);
    }
    EXPECT_NEAR(camera.getParam().yaw(), 0.0f, 1e-4f);

    // Walking across the view turns the camera towards behind the player.
    world.m_player.rotationY = 90.0f * kDeg;
    for (int n = 0; n < 30; ++n) {
        world.m_player.previousPosition = world.m_player.position;
        world.m_player.position = world.m_player.position + Vector3(0.05f, 0, 0);
        step(1.0f / 30.0f);
    }
    // The sine gives the sideways part of the view however the yaw is wrapped.
    EXPECT_LT(std::sin(camera.getParam().yaw()), -0.05f) << "towards -x, behind a player heading +x";
}

TEST_F(CameraFollow, TheResetActionSwingsBehindThePlayerEvenDuringItsCooldown) {
    world.m_player.heading = 1.0f;
    world.m_action = CameraWorld::kActionCameraReset;
    step(0.05f);
    EXPECT_EQ(world.m_lastSe, 35013);
    // Cleared so that the next check can only pass if the second step sets it again.
    world.m_lastSe = 0;
    step(0.05f);
    EXPECT_EQ(world.m_lastSe, 35013) << "taken again inside the 0.1 s";
    world.m_action = -1;
    for (int n = 0; n < 6; ++n) {
        step(0.05f);
    }
    // Behind the player is the heading plus half a turn, 1 + 3.14 = 4.14, wrapped before
    // comparing.
    EXPECT_NEAR(camera.getParam().yaw(), normalizeAngle(1.0f + 3.1415927f), 0.05f);
}

TEST_F(CameraFollow, TheRightStickTurnsTheCamera) {
    world.m_rightStick.x = 1.0f;
    step(1.0f / 30.0f);
    EXPECT_NEAR(camera.getParam().yaw(), normalizeAngle(-4.0f * kDeg), 1e-3f) << "4 degrees per 1/30 s";
    // The stick is still held, so the second step turns 4 degrees the other way and cancels the
    // first.
    world.m_settings[CameraWorld::kSettingInvertHorizontal] = 1;
    step(1.0f / 30.0f);
    EXPECT_NEAR(camera.getParam().yaw(), 0.0f, 1e-3f) << "inverted back";
}

TEST_F(CameraFollow, SmoothingApproachesTheLiveViewAndSnaps) {
    // Snapping has to be off here, or the first smooth() would have nothing left to approach.
    camera.clearFlags(KX3CameraMngr::kSnap);
    camera.beginFrame();
    step(1.0f / 30.0f);
    camera.smooth(1.0f / 30.0f);
    EXPECT_TRUE(camera.isSmoothingMoving()) << "from the origin of the last output";
    camera.requestSnap();
    step(1.0f / 30.0f);
    // Read after the step and before smooth(), as the value the snapped output has to match.
    const Vector3 live = camera.getLiveEye();
    camera.smooth(1.0f / 30.0f);
    EXPECT_FALSE(camera.isSmoothingMoving());
    EXPECT_FLOAT_EQ(camera.getOutput().eye[2], live.getZ());
}

}  // namespace
