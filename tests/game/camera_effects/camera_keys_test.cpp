// Camera key-frame recording and playback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/allocation_failure.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/camera_effects/camera_test_world.h"

namespace {

using Zizuz::Math::Vector3;

// Key tests drive one camera through the same path: beginKeyRecording() turns the setters into
// recorders, prepareKeyAnimation() readies the tracks, startKeyAnimation() starts them and
// advanceAnimations() samples them. The setters take a duration, and durations add up along a
// track to give key times. A frame samples first and moves its clock afterwards, so several tests
// add a step of 0 seconds to read the value at the time just reached. Expected values are worked
// out by hand from the key values and the curve kind.
constexpr float kKeysDeg = 0.017453292f;

// Steps until the given time is covered. The small margin keeps rounding in the summed t from
// adding a step: 2.0 seconds at 0.5 gives t = 0, 0.5, 1.0 and 1.5, so four steps.
void play(KX3CameraMngr& camera, float seconds, float dt) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
        camera.advanceAnimations(dt);
    }
}

TEST(CameraKeys, AnglesUnwrapIntoAnImplicitFirstKey) {
    KX3CameraMngr camera;
    camera.initialize();
    // A duration of 0 sets the angles at once. This happens before recording starts, so 350
    // degrees becomes the live yaw from which the implicit first key is made.
    camera.setAngles(Vector3(0.2f, 350.0f * kKeysDeg, 0.0f), 0.0f, 0, 0);
    camera.beginKeyRecording();
    camera.setAngles(Vector3(0.2f, 10.0f * kKeysDeg, 0.0f), 1.0f, 0, 0);
    camera.prepareKeyAnimation();
    // Track 4 holds the yaw. One recorded key with a duration above 0 gives two entries, the
    // implicit one at time 0 and the recorded one at 1 second.
    const CameraKeyTrack& yaw = camera.getKeyTrack(4);
    ASSERT_EQ(yaw.count(), 2u);
    EXPECT_NEAR(yaw[0].value, -10.0f * kKeysDeg, 1e-5f) << "350 degrees nearest 0";
    EXPECT_EQ(yaw[0].time, 0.0f);
    EXPECT_EQ(yaw[0].kind, 6);
    EXPECT_NEAR(yaw[1].value, 10.0f * kKeysDeg, 1e-5f);
    EXPECT_EQ(yaw[1].time, 1.0f);
    camera.startKeyAnimation(nullptr, nullptr);
    camera.advanceAnimations(0.5f);
    EXPECT_NEAR(camera.getParam().yaw(), -10.0f * kKeysDeg, 1e-5f) << "a frame samples before its clock moves";
    camera.advanceAnimations(0.0f);
    EXPECT_NEAR(camera.getParam().yaw(), 0.0f, 1e-4f) << "through 20 degrees, half way at 0";
}

TEST(CameraKeys, TimesAccumulateAndOneKeyAtTimeZeroHasNoImplicitKey) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.beginKeyRecording();
    // With duration 0 the key itself sits at time 0, so nothing has to be put in front of it and
    // track 6 keeps one entry.
    camera.setDistance(4.0f, 0.0f, 0, 0);
    camera.changeFov(0.5f, 1.0f, 0);
    // Durations add up within the track: implicit key at 0, first key at 1.0, this one at 1.0 +
    // 2.0 = 3.0.
    camera.changeFov(0.9f, 2.0f, 0);
    ASSERT_EQ(camera.getKeyTrack(6).count(), 1u);
    EXPECT_EQ(camera.getKeyTrack(6)[0].time, 0.0f);
    ASSERT_EQ(camera.getKeyTrack(7).count(), 3u);
    EXPECT_EQ(camera.getKeyTrack(7)[2].time, 3.0f);
    camera.prepareKeyAnimation();
    camera.startKeyAnimation(nullptr, nullptr);
    camera.advanceAnimations(0.25f);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 4.0f) << "the one key's value";
    EXPECT_TRUE(camera.isBusy(0x20));
    EXPECT_FALSE(camera.isBusy(0x40)) << "0x40 alone does not see the player";
}

TEST(CameraKeys, TwoKeySplineKindsAreLinear) {
    for (std::int32_t kind : {6, 7}) {
        KX3CameraMngr camera;
        camera.initialize();
        // Written straight into the parameters, so the implicit first key starts from 2, which the
        // expected value below depends on.
        camera.getParam().distance = 2.0f;
        camera.beginKeyRecording();
        camera.setDistance(6.0f, 2.0f, kind, 0);
        camera.prepareKeyAnimation();
        camera.startKeyAnimation(nullptr, nullptr);
        // A quarter of the way is sampled on purpose: 2 + (6 - 2) * 0.25 = 3. At the midpoint a
        // symmetric ease would give the same value as a straight line and go unnoticed.
        camera.advanceAnimations(0.5f);
        camera.advanceAnimations(0.0f);
        EXPECT_NEAR(camera.getParam().distance, 3.0f, 1e-5f) << kind;
    }
}

TEST(CameraKeys, SplinesPassThroughTheirKeysAndEasedKindsFollowTheirCurves) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.getParam().distance = 0.0f;
    camera.beginKeyRecording();
    // The keys land at 1, 2, 3 and 4 seconds after an implicit key of 0 at time 0. The kind given
    // with a key shapes the stretch that leads up to it.
    camera.setDistance(4.0f, 1.0f, 7, 0);
    camera.setDistance(2.0f, 1.0f, 7, 0);
    camera.setDistance(8.0f, 1.0f, 5, 0);
    camera.setDistance(0.0f, 1.0f, 1, 0);
    camera.prepareKeyAnimation();
    camera.startKeyAnimation(nullptr, nullptr);
    struct Sample {
        float time;
        float distance;
    };
    // At 2.5 the kind 5 stretch from 2 to 8 still shows 2, not the midpoint 5. At 3.5 the kind 1
    // stretch from 8 to 0 has covered a quarter of its way after half its time: 8 - 8 * 0.25 = 6.
    const Sample samples[] = {{1.0f, 4.0f}, {2.0f, 2.0f}, {2.5f, 2.0f}, {3.0f, 8.0f}, {3.5f, 6.0f}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        camera.advanceAnimations(s.time - now);
        now = s.time;
        camera.advanceAnimations(0.0f);
        EXPECT_NEAR(camera.getParam().distance, s.distance, 1e-4f) << s.time;
    }
    // Playback stands at 3.5 here, so two more seconds carry it past the last key at 4.
    play(camera, 2.0f, 0.5f);
    EXPECT_EQ(camera.getKeyPlayMask(), 0u) << "stopped after the last key";
}

// Without memory for a track's spline that track keeps no spline and says
// so; the next track still gets its own.
TEST(CameraKeys, ATrackWhoseSplineFindsNoMemoryIsSkippedWithALine) {
    ZizuzTest::RecordingSink sink;
    KX3CameraMngr camera;
    camera.initialize();
    camera.beginKeyRecording();
    // The first key has duration 0, so no implicit key is added and the track holds exactly the
    // three keys counted below.
    camera.setDistance(4.0f, 0.0f, 7, 0);
    camera.setDistance(2.0f, 1.0f, 7, 0);
    camera.setDistance(8.0f, 1.0f, 7, 0);
    camera.changeFov(0.5f, 0.0f, 7);
    camera.changeFov(0.9f, 1.0f, 7);
    camera.changeFov(0.3f, 1.0f, 7);
    // Armed right before prepareKeyAnimation(), because an allocation made while recording would
    // otherwise use up the failure.
    FailNthAllocationOnThisThread(1);
    camera.prepareKeyAnimation();
    // A result of 0 means the armed failure was used. The call also disarms it before the checks
    // below allocate anything.
    ASSERT_EQ(FailNthAllocationOnThisThread(0), 0u) << "the spline asked for memory";
    EXPECT_TRUE(sink.contains(1, "KX3CameraMngr: no memory for the spline of key track 6"));
    EXPECT_FALSE(sink.contains(1, "key track 7"));
    const CameraKeyTrack& distance = camera.getKeyTrack(6);
    const CameraKeyTrack& fov = camera.getKeyTrack(7);
    ASSERT_EQ(distance.count(), 3u);
    ASSERT_EQ(fov.count(), 3u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(distance[k].splineC, 0.0f) << k;
    }
    // The field of view rises by 0.4 and then falls by 0.6, so the curve bends at the middle key
    // and its coefficient cannot be 0.
    EXPECT_NE(fov[1].splineC, 0.0f) << "the next track's spline is made";
}

TEST(CameraKeys, AnAnchorThatLeftTheFieldPlaysInWorldCoordinates) {
    CameraTest::TestWorld world;
    ObjectBase anchor;
    KX3CameraMngr camera;
    camera.setWorld(&world);
    camera.initialize();
    camera.beginKeyRecording();
    camera.setTarget(Vector3(1, 2, 3), 0.0f, 0, 0);
    camera.prepareKeyAnimation();
    // The world's m_held is null, so holdsCharacter() denies this anchor and the recorded target
    // is taken as it stands.
    camera.startKeyAnimation(&anchor, nullptr);
    camera.advanceAnimations(0.0f);
    EXPECT_FLOAT_EQ(camera.getLiveTarget().getX(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getLiveTarget().getZ(), 3.0f);
    // The value is 0x07: bits 0 to 2, the three target tracks, are playing and the other tracks
    // have no keys.
    EXPECT_EQ(camera.getKeyPlayMask(), 0x3Fu & 0x07u);
}

TEST(CameraKeys, ResetClearsTheRecording) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.beginKeyRecording();
    camera.setTarget(Vector3(1, 2, 3), 1.0f, 0, 0);
    // Two entries, since the duration of 1 second calls for an implicit key at time 0.
    EXPECT_EQ(camera.getKeyTrack(0).count(), 2u);
    EXPECT_FLOAT_EQ(camera.getLiveTarget().getX(), 0.0f) << "recording does not move the camera";
    camera.reset();
    EXPECT_EQ(camera.getKeyTrack(0).count(), 0u);
    EXPECT_FALSE(camera.isKeyRecording());
}

}  // namespace
