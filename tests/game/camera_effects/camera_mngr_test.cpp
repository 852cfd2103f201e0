// The camera manager's setters, slots, reset and copies.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/camera_effects/camera_test_world.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// The manager is driven through its public setters, and live values, goals and flags are read
// back. Setters called with duration 0 act at once, while timed ones set a goal that
// advanceAnimations() moves towards. initialize() leaves a snap requested, so tests about the snap
// flag clear it first. Further tests cover reset, presets, settings, copies and the angle
// calculation in CameraParam.
constexpr float kMngrDeg = 0.017453292f;

TEST(CameraMngr, SetAnglesTurnsTheShortWayUnlessAskedNotTo) {
    struct Case {
        std::uint32_t flags;
        float turnDegrees;
    };
    // From 350 to 10 degrees the short way is +20 and the goal is stored as 370. Flag 0x20 keeps
    // the plain difference, 10 - 350 = -340.
    const Case cases[] = {{0, 20.0f}, {0x20, -340.0f}};
    for (const Case& c : cases) {
        KX3CameraMngr camera;
        camera.initialize();
        camera.setAngles(Vector3(0.3f, 350.0f * kMngrDeg, 0.0f), 0.0f, 0, 0);
        camera.setAngles(Vector3(0.3f, 10.0f * kMngrDeg, 0.0f), 1.0f, 0, c.flags);
        // The goal is compared without wrapping it into one turn, because the difference between
        // 370 and 10 is what tells the two directions apart.
        EXPECT_NEAR(camera.getTargetAngles().getY() - 350.0f * kMngrDeg, c.turnDegrees * kMngrDeg, 1e-4f) << c.flags;
        camera.advanceAnimations(0.5f);
        // Half way is 350 + 10 = 360 degrees the short way and 350 - 170 = 180 degrees the long
        // way.
        EXPECT_NEAR(camera.getParam().yaw(), (350.0f + c.turnDegrees * 0.5f) * kMngrDeg, 1e-4f) << "half way";
        EXPECT_TRUE(camera.isBusy(0x8));
    }
}

TEST(CameraMngr, SetAnglesFlagsKeepPitchOrYaw) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setAngles(Vector3(0.2f, 1.0f, 0.1f), 0.0f, 0, 0);
    // Flag 0x1 keeps the roll along with the pitch: the goal's third angle stays 0.1 although 0.3
    // is passed.
    camera.setAngles(Vector3(0.5f, 2.0f, 0.3f), 1.0f, 0, 0x1);
    EXPECT_FLOAT_EQ(camera.getTargetAngles().getX(), 0.2f);
    EXPECT_FLOAT_EQ(camera.getTargetAngles().getY(), 2.0f);
    EXPECT_FLOAT_EQ(camera.getTargetAngles().getZ(), 0.1f);
    camera.setAngles(Vector3(0.5f, 2.0f, 0.3f), 1.0f, 0, 0x2);
    EXPECT_FLOAT_EQ(camera.getTargetAngles().getX(), 0.5f);
    // No time has passed since the timed call above, so the live yaw is still 1.0. The kept yaw
    // comes from there and not from the pending goal of 2.0.
    EXPECT_FLOAT_EQ(camera.getTargetAngles().getY(), 1.0f);
}

TEST(CameraMngr, NegativeTimeLoopsTheAngleAnimation) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setAngles(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0, 0);
    // The sign asks for looping and the size is the duration, so this runs from 0 to 1 in one
    // second and starts over.
    camera.setAngles(Vector3(0.0f, 1.0f, 0.0f), -1.0f, 0, 0);
    camera.advanceAnimations(1.0f);
    EXPECT_FLOAT_EQ(camera.getParam().yaw(), 0.0f) << "back at the start when it ends";
    camera.advanceAnimations(0.5f);
    EXPECT_NEAR(camera.getParam().yaw(), 0.5f, 1e-5f) << "and running again";
}

TEST(CameraMngr, SetDistanceStartsFromTheMeasuredDistance) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
    // Moving the eye directly leaves the stored distance at 10 while eye and target are 4 apart.
    // The two values differ on purpose.
    camera.setEye(Vector3(0, 0, 4), 0.0f, 0, 0);
    ASSERT_FLOAT_EQ(camera.getParam().distance, 10.0f) << "the stored distance says 10";
    camera.setDistance(8.0f, 1.0f, 0, 0);
    camera.advanceAnimations(0.5f);
    // Half way from the measured 4 to 8 is 6. Starting from the stored 10 would give 9.
    EXPECT_NEAR(camera.getParam().distance, 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.getTargetDistance(), 8.0f);

    camera.setDistance(3.0f, 0.0f, 0, 0x10);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 3.0f);
    // The target is at height 0, so the eye's height must equal distance times the sine of the
    // pitch.
    EXPECT_NEAR(camera.getLiveEye().getY(), 3.0f * std::sin(camera.getParam().pitch()), 1e-5f) << "eye recomputed";
}

TEST(CameraMngr, SetTargetAtOnceMovesTheFollowTargetAndSnaps) {
    KX3CameraMngr camera;
    camera.initialize();
    // initialize() has already requested a snap. Without clearing it the check below would pass
    // even if setTarget() requested none.
    camera.clearFlags(KX3CameraMngr::kSnap);
    camera.setTarget(Vector3(1, 2, 3), 0.0f, 0, 0);
    EXPECT_FLOAT_EQ(camera.getFollowTarget().getZ(), 3.0f);
    EXPECT_FLOAT_EQ(camera.getLiveTarget().getY(), 2.0f);
    EXPECT_TRUE(camera.isSnapRequested());

    camera.clearFlags(KX3CameraMngr::kSnap);
    camera.setTarget(Vector3(4, 5, 6), 0.0f, 0, 0x10);
    EXPECT_FALSE(camera.isSnapRequested()) << "0x10 asks for no snap";

    camera.setTarget(Vector3(8, 5, 6), 2.0f, 0, 0);
    EXPECT_FLOAT_EQ(camera.getFollowTarget().getX(), 4.0f) << "a timed move leaves the follow target";
    camera.advanceAnimations(1.0f);
    // Half way through the 2 second move from 4 to 8, while the follow target stays at 4.
    EXPECT_NEAR(camera.getLiveTarget().getX(), 6.0f, 1e-5f);
}

TEST(CameraMngr, FieldOfViewAndDirectSettersChangeOnlyTheirValue) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.clearFlags(KX3CameraMngr::kSnap);
    // Taken before any setter runs, so the last checks can show that neither the eye nor the snap
    // flag was touched.
    const Vector3 eye = camera.getLiveEye();
    camera.changeFov(1.0f, 0.0f, 0);
    EXPECT_FALSE(camera.isSnapRequested());
    EXPECT_FLOAT_EQ(camera.getParam().fov, 1.0f);
    camera.setFov(0.5f);
    // Unlike setDistance() with duration 0, the direct setter writes the number and leaves the eye
    // where it is.
    camera.setDistanceDirect(25.0f);
    EXPECT_FLOAT_EQ(camera.getParam().fov, 0.5f);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 25.0f);
    EXPECT_FLOAT_EQ(camera.getLiveEye().getZ(), eye.getZ()) << "the eye is not recomputed";
    EXPECT_FALSE(camera.isSnapRequested());
}

TEST(CameraMngr, ResetStopsShakeChannelZeroOutsideHeadMountedView) {
    CameraTest::TestWorld world;
    for (bool vr : {false, true}) {
        KX3CameraMngr camera;
        camera.setWorld(&world);
        camera.initialize();
        // Shakes are refused in head-mounted view, so the mode is off while both channels start
        // and is chosen again just before the reset.
        world.m_vr = false;
        camera.shake(Vector4(1, 1, 1, 0), 0.05f, 5.0f, 0, 0, 0, 0);
        camera.shake(Vector4(1, 1, 1, 0), 0.05f, 5.0f, 0, 0, 0, 1);
        world.m_vr = vr;
        camera.reset();
        EXPECT_EQ(camera.getShakeChannel(0).isIdle(), !vr) << vr;
        EXPECT_FALSE(camera.getShakeChannel(1).isIdle()) << "only channel 0 stops";
        if (!vr) {
            // A stopped channel goes back to the default step of 1/30 second instead of keeping
            // the 0.05 it was started with.
            EXPECT_FLOAT_EQ(camera.getShakeChannel(0).stepInterval, 0.033333335f);
        }
    }
}

TEST(CameraMngr, InitializeKeepsTheFollowParameters) {
    KX3CameraMngr camera;
    // Values other than the defaults are written first, so the checks can tell what survives: the
    // follow parameters do, while slot 0 returns to a distance of 10.
    camera.getFollowParam().distance = 7.5f;
    camera.getFollowParam().paramFlags = 0x40;
    camera.getSlot(0).distance = 3.0f;
    camera.initialize();
    EXPECT_FLOAT_EQ(camera.getFollowParam().distance, 7.5f);
    EXPECT_EQ(camera.getFollowParam().paramFlags, 0x40);
    EXPECT_FLOAT_EQ(camera.getSlot(0).distance, 10.0f);
    EXPECT_TRUE(camera.isSnapRequested());
    EXPECT_FLOAT_EQ(camera.getStandingTimer(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getSmoothingRate(), 8.0f);
}

TEST(CameraMngr, PresetsAndDistanceForHeight) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.getParam().distance = 4.0f;
    camera.savePreset(0);
    camera.getParam().distance = 9.0f;
    camera.loadPreset(0);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 4.0f);

    camera.setFov(1.0f);
    // Half the field of view goes into the sine: 2 / sin(0.5) is about 4.17. Exactly -1 selects
    // the live value, while -2 is used as a number and gives a negative distance.
    EXPECT_FLOAT_EQ(camera.distanceForHeight(2.0f, -1.0f), 2.0f / std::sin(0.5f)) << "-1: the live field of view";
    EXPECT_FLOAT_EQ(camera.distanceForHeight(2.0f, -2.0f), 2.0f / std::sin(-1.0f)) << "other values as given";
}

TEST(CameraMngr, SystemSettingsAimTheZoomBlend) {
    CameraTest::TestWorld world;
    KX3CameraMngr camera;
    camera.setWorld(&world);
    camera.initialize();
    EXPECT_FALSE(camera.isNearView());
    world.m_settings[CameraWorld::kSettingNearCamera] = 1;
    world.m_settings[CameraWorld::kSettingBattleView] = 0;
    // With true the near view applies at once, without a frame being stepped.
    camera.applySystemSettings(true);
    EXPECT_TRUE(camera.isNearView());
    EXPECT_EQ(camera.getBattleViewFlag(), 0);
    world.m_settings[CameraWorld::kSettingNearCamera] = 0;
    // With false the change is spread over time. No time is advanced here, so the near view still
    // holds.
    camera.applySystemSettings(false);
    EXPECT_TRUE(camera.isNearView()) << "over half a second";
}

TEST(CameraMngr, CopiesOwnTheirKeysAndPointAtTheirOwnTransform) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.beginKeyRecording();
    camera.setDistance(5.0f, 1.0f, 0, 0);
    // The camera keeps this pointer, and its copies carry the same one. The test does not delete
    // the record itself.
    auto* entry = new MapCamera();
    std::snprintf(entry->name, sizeof entry->name, "%s", "Gate");
    ASSERT_TRUE(camera.addMapCamera(entry));
    {
        // The inner scope destroys both copies before the source is used again. A copy that freed
        // the shared record would leave the source with a dangling pointer for the lookup after
        // the scope.
        KX3CameraMngr copy(camera);
        // The camera holds a pointer to its own transform. A plain memberwise copy would keep
        // pointing into the source and follow its movement.
        EXPECT_EQ(copy.getLocalToWorldMatrix(), &copy.getWorldTransform());
        ASSERT_EQ(copy.getKeyTrack(6).count(), 2u);
        // Key storage has to be separate, otherwise two cameras would own the same array.
        EXPECT_NE(copy.getKeyTrack(6).m_keys, camera.getKeyTrack(6).m_keys);
        EXPECT_EQ(copy.findNamedEntry("GATE"), entry) << "names match ignoring case";
        KX3CameraMngr other;
        // Assignment is checked apart from copy construction, since it writes over a camera that
        // already exists.
        other = camera;
        EXPECT_EQ(other.getLocalToWorldMatrix(), &other.getWorldTransform());
        EXPECT_EQ(other.getKeyTrack(6).count(), 2u);
    }
    EXPECT_EQ(camera.findNamedEntry("gate"), entry) << "copies leave the records alone";
    EXPECT_EQ(camera.findNamedEntry("none"), nullptr);
    camera.clearNamedEntries();
    EXPECT_EQ(camera.getMapCameraCount(), 0u);
}

TEST(CameraParam, AnglesFromEyeAndTarget) {
    CameraParam p;
    p.init();
    EXPECT_FLOAT_EQ(p.lookAroundDistance, 0.001f);
    // The initial pitch is 30 degrees at distance 10, so the eye starts 5 above the target.
    EXPECT_NEAR(p.eye[1], 10.0f * std::sin(0.5235988f), 1e-5f);
    p.eye[0] = 3.0f;
    p.eye[1] = 0.0f;
    p.eye[2] = 0.0f;
    // Yaw is measured from +z towards +x: an eye on the +x axis gives a quarter turn. The distance
    // is refreshed by the same call.
    EXPECT_NEAR(p.calcAngles(), 1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(p.distance, 3.0f);
    // A marker value. Straight above the target no yaw can be derived, so calcAngles() returns -1
    // and has to leave this 0.7 in place while still setting the pitch.
    p.angle[1] = 0.7f;
    p.eye[0] = 0.0f;
    p.eye[1] = 2.0f;
    EXPECT_FLOAT_EQ(p.calcAngles(), -1.0f) << "straight above: the yaw stays";
    EXPECT_FLOAT_EQ(p.angle[1], 0.7f);
    EXPECT_NEAR(p.angle[0], 1.5707964f, 1e-6f);
}

}  // namespace
