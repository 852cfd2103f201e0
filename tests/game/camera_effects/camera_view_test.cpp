// The camera manager's view: the eye from the world transform and the
// sphere test over the six planes of the view-projection matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera_orthographic.h"
#include "game/camera_effects/camera_functions.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/camera_effects/camera_test_world.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// View tests place eye and target, build the matrices and check the result by axis directions,
// visible spheres and unprojected points. Shake tests drive channels through a camera or on their
// own, with fixed amplitudes wherever an exact value is expected. updateViewMatrix() takes pitch,
// yaw and roll from the parameters as well as the two positions, so tests write the angles after
// placing the eye. The remaining tests cover blending, walk sway and the free projection
// functions.
constexpr float kHalfPi = 1.5707964f;

// Rejects NaN as well as infinity, either of which a normalized zero vector can leave in a basis.
bool finite(const Vector3& v) { return std::isfinite(v.getX()) && std::isfinite(v.getY()) && std::isfinite(v.getZ()); }

struct SphereCase {
    Vector3 centre;
    float radius;
    bool visible;
    const char* what;
};

TEST(CameraView, SpheresAgainstTheFrustumPlanes) {
    KX3CameraMngr camera;
    EXPECT_FALSE(camera.hasView());
    // Asked before any view was set, with a point a million units away, so an answer of true
    // cannot come from the planes.
    EXPECT_TRUE(camera.isSphereVisible(Vector3(0, 0, 1e6f), 0.0f)) << "no view: nothing is culled";

    // At (0, 0, 5) looking down -z, 90 degrees wide, near 1, far 50.
    const Matrix4 world = Matrix4::translation(Vector3(0, 0, 5));
    // The view matrix takes world points into camera space, so it is the inverse of the camera's
    // placement.
    const Matrix4 view = Zizuz::Math::inverse(world);
    camera.setView(world, Matrix4::perspective(1.5707964f, 1.0f, 1.0f, 50.0f) * view);
    ASSERT_TRUE(camera.hasView());
    EXPECT_EQ(camera.getEye().getZ(), 5.0f);
    // With the eye at z = 5 the near plane is at z = 4 and the far plane at z = -45. The sphere at
    // z = 8 is 4 behind the near plane, so radius 0.5 is culled while radius 4 just touches and
    // counts as visible. At z = 0 the side planes stand 5 from the axis: x = 4.5 is inside, and x
    // = 10 is about 3.5 outside the slanted plane, more than its radius of 1.
    const SphereCase cases[] = {
        {Vector3(0, 0, 0), 0.1f, true, "straight ahead"},
        {Vector3(0, 0, 8), 0.5f, false, "behind the eye"},
        {Vector3(0, 0, 8), 4.0f, true, "behind, but reaching past the near plane"},
        {Vector3(0, 0, -60), 1.0f, false, "beyond the far plane"},
        {Vector3(0, 0, -60), 20.0f, true, "reaching back inside"},
        {Vector3(10, 0, 0), 1.0f, false, "off to the right"},
        {Vector3(4.5f, 0, 0), 0.1f, true, "inside the 45-degree edge"},
        {Vector3(0, -6, 0), 0.5f, false, "below"},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(camera.isSphereVisible(c.centre, c.radius), c.visible) << c.what;
    }
    // Unit normals are needed because the distance to a plane is compared with a radius in world
    // units. A longer normal would make spheres appear farther away than they are.
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_NEAR(Zizuz::Math::length(camera.getFrustumPlane(n).getXYZ()), 1.0f, 1e-5f) << n;
    }

    // A matrix of zeros culls nothing rather than everything.
    camera.setView(world, Matrix4(Zizuz::Math::Vector4(0, 0, 0, 0), Zizuz::Math::Vector4(0, 0, 0, 0),
                                  Zizuz::Math::Vector4(0, 0, 0, 0), Zizuz::Math::Vector4(0, 0, 0, 0)));
    EXPECT_TRUE(camera.isSphereVisible(Vector3(100, 100, 100), 0.0f));
}

TEST(CameraView, BuildsTheBasisFromEyeAndTarget) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setTarget(Vector3(0, 1, 0), 0.0f, 0, 0);
    camera.setEye(Vector3(0, 1, 6), 0.0f, 0, 0);
    // Set by hand after the eye was placed, because the pitch decides whether the up vector is
    // flipped.
    camera.getParam().angle[0] = 0.0f;
    camera.updateViewMatrix(false, false);
    const Zizuz::PMatrix4x3& m = camera.getWorldTransform().getMatrix();
    EXPECT_NEAR(m.getColumn2().getZ(), 1.0f, 1e-6f) << "the third axis points from target to eye";
    EXPECT_NEAR(m.getColumn1().getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(m.getColumn0().getX(), 1.0f, 1e-6f);
    EXPECT_NEAR(camera.getEye().getZ(), 6.0f, 1e-6f);
    EXPECT_TRUE(camera.isSphereVisible(Vector3(0, 1, 0), 0.1f));
    // Behind the eye, which stands at z = 6 and looks towards -z.
    EXPECT_FALSE(camera.isSphereVisible(Vector3(0, 1, 12), 0.1f));

    // Pitch pi/2 lies in the closed interval that flips the up vector.
    camera.getParam().angle[0] = kHalfPi;
    camera.updateViewMatrix(false, false);
    EXPECT_NEAR(camera.getWorldTransform().getMatrix().getColumn1().getY(), -1.0f, 1e-6f);
    // Just below the interval, so the up axis points upwards again.
    camera.getParam().angle[0] = kHalfPi - 1e-3f;
    camera.updateViewMatrix(false, false);
    EXPECT_NEAR(camera.getWorldTransform().getMatrix().getColumn1().getY(), 1.0f, 1e-6f);
}

TEST(CameraView, EyeStraightAboveTheTargetStillHasABasis) {
    // At x = 0 the nudge of x separates eye and target; at x = 2 it is lost
    // in the float, and the yaw gives the right axis instead.
    for (float x : {0.0f, 2.0f}) {
        KX3CameraMngr camera;
        camera.initialize();
        camera.setTarget(Vector3(x, 0, 3), 0.0f, 0, 0);
        camera.setEye(Vector3(x, 5, 3), 0.0f, 0, 0);
        // Written after setEye(), so the yaw used for the fallback axis is known to be 0.
        camera.getParam().angle[1] = 0.0f;
        camera.updateViewMatrix(false, false);
        const Zizuz::PMatrix4x3& m = camera.getWorldTransform().getMatrix();
        EXPECT_TRUE(finite(m.getColumn0()) && finite(m.getColumn1()) && finite(m.getColumn2())) << x;
        // Length is checked besides finiteness, since a zero axis would be finite and still
        // useless as a basis.
        EXPECT_NEAR(Zizuz::Math::length(m.getColumn0()), 1.0f, 1e-4f) << x;
        EXPECT_NEAR(Zizuz::Math::length(m.getColumn1()), 1.0f, 1e-4f) << x;
        if (x != 0.0f) {
            EXPECT_NEAR(m.getColumn0().getX(), 1.0f, 1e-4f) << "yaw 0: right is +x";
        }
        // The target has to be in view, which shows that the camera looks down at it and not along
        // some other axis.
        EXPECT_TRUE(camera.isSphereVisible(Vector3(x, 0, 3), 0.1f)) << x;
    }
}

TEST(CameraView, RollTurnsRightAndUp) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
    camera.setEye(Vector3(0, 0, 5), 0.0f, 0, 0);
    camera.getParam().angle[0] = 0.0f;
    // A quarter turn of roll takes the right axis to +y and the up axis to -x, which is
    // counter-clockwise as seen from the eye.
    camera.getParam().angle[2] = kHalfPi;
    camera.updateViewMatrix(false, false);
    EXPECT_NEAR(camera.getWorldTransform().getMatrix().getColumn0().getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(camera.getWorldTransform().getMatrix().getColumn1().getX(), -1.0f, 1e-6f);
}

TEST(CameraShake, ChannelRulesAndClock) {
    CameraTest::TestWorld world;
    KX3CameraMngr camera;
    camera.setWorld(&world);
    camera.initialize();
    camera.shake(Vector4(1, 0, 0, 0), 0.0f, 1.0f, 0.0f, 0.0f, ShakeChannel::kFixedAmplitude, 2);
    EXPECT_FLOAT_EQ(camera.getShakeChannel(2).stepInterval, 0.033333335f) << "step 0: 1/30 s";
    EXPECT_FLOAT_EQ(camera.getShakeChannel(2).totalTime, 1.0f);
    // Every value differs from the first call, so a total time still at 1 shows that the second
    // call changed nothing.
    camera.shake(Vector4(5, 0, 0, 0), 0.1f, 9.0f, 0.0f, 0.0f, 1, 2);
    EXPECT_FLOAT_EQ(camera.getShakeChannel(2).totalTime, 1.0f) << "a running channel 2 is left alone";
    camera.shake(Vector4(1, 0, 0, 0), 0.1f, 2.0f, 0.5f, 0.5f, 1, 0);
    camera.shake(Vector4(2, 0, 0, 0), 0.1f, 4.0f, 0.0f, 0.0f, 1, 0);
    EXPECT_FLOAT_EQ(camera.getShakeChannel(0).totalTime, 4.0f) << "channel 0 restarts at once";
    // No expectation follows for this channel number; the call just has to return.
    camera.shake(Vector4(2, 0, 0, 0), 0.1f, 4.0f, 0.0f, 0.0f, 1, 7);

    world.m_vr = true;
    // Channel 1 has not been used before, so finding it idle means that this call was refused.
    camera.shake(Vector4(3, 0, 0, 0), 0.1f, 8.0f, 0.0f, 0.0f, 1, 1);
    EXPECT_TRUE(camera.getShakeChannel(1).isIdle()) << "no shakes in head-mounted view";
    world.m_vr = false;

    ShakeChannel endless;
    ShakeChannel::start(endless, Vector4(1, 1, 1, 0), 0.05f, 1000.0f, 0.0f, 0.0f, 1);
    // The steps add up to 3000 seconds, three times the given duration. The channel keeps running
    // and its elapsed time stays at 0 instead of growing.
    for (int n = 0; n < 100; ++n) {
        endless.evaluate(30.0f);
    }
    EXPECT_FALSE(endless.isIdle()) << "1000 s or more never ends";
    EXPECT_FLOAT_EQ(endless.elapsed, 0.0f);

    ShakeChannel fading;
    // No time at full strength, just a fade in and a fade out of 1 second each.
    ShakeChannel::start(fading, Vector4(2, 0, 0, 0), 0.25f, 0.0f, 1.0f, 1.0f, 1);
    const Vector4 early = fading.evaluate(0.5f);
    // A wobble cycle lasts two steps, here 0.5 seconds, so the cosine is back at 1. Amplitude 2 at
    // half fade gives 2 * 1 * 0.5 = 1.
    EXPECT_NEAR(early.getX(), 2.0f * std::cos(0.5f / 0.5f * 6.2831855f) * 0.5f, 1e-5f) << "half faded in";
    // Brings the channel to 0.5 + 1.6 = 2.1 seconds, past both fades.
    fading.evaluate(1.6f);
    EXPECT_TRUE(fading.isIdle()) << "over after its total time";
    // An idle channel yields no offset, so callers can add its result without asking first.
    EXPECT_FLOAT_EQ(fading.evaluate(0.1f).getX(), 0.0f);
}

TEST(CameraShake, RandomPicksStayInsideTheAmplitude) {
    ShakeChannel channel;
    // The last argument is 0 here where other tests pass the fixed-amplitude flag, so the
    // amplitude is picked at random.
    ShakeChannel::start(channel, Vector4(2, 0, 4, 10), 0.02f, 5.0f, 0.0f, 0.0f, 0);
    for (int n = 0; n < 50; ++n) {
        channel.randomize();
        // Picks for x and z reach half the given amplitude to either side: 2 allows -1 to 1 and 4
        // allows -2 to 2. The picks are random, so these are bounds and not exact values.
        EXPECT_LE(std::fabs(channel.currentAmplitude.getX()), 1.0f);
        EXPECT_FLOAT_EQ(channel.currentAmplitude.getY(), 0.0f) << "a zero amplitude keeps its value";
        EXPECT_LE(std::fabs(channel.currentAmplitude.getZ()), 2.0f);
        // The fourth component is given in degrees and stored in radians, so 10 allows about
        // 0.175.
        EXPECT_LE(std::fabs(channel.currentAmplitude.getW()), 10.0f * 0.017453292f);
    }
}

TEST(CameraView, PausedFramesBuildWithoutShake) {
    CameraTest::TestWorld world;
    KX3CameraMngr camera;
    camera.setWorld(&world);
    camera.initialize();
    camera.setFlags(KX3CameraMngr::kFollowOff);
    camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
    camera.shake(Vector4(4, 0, 0, 0), 1.0f, 10.0f, 0.0f, 0.0f, 1, 0);
    // These four calls are one frame by hand and depend on their order: animations, live
    // parameters, blend, then the matrices built from the blended output.
    camera.advanceAnimations(0.1f);
    camera.syncLiveParams(0.1f);
    camera.applyBlend(0.1f);
    camera.updateViewMatrix(true, true);
    // The shake moves the built eye and leaves the output parameters alone, so the difference is
    // the shake offset. At 0.1 seconds into a 2 second cycle it is about 4 * cos(0.31) = 3.8.
    const float shaken = camera.getEye().getX() - camera.getOutput().eye[0];
    EXPECT_GT(std::fabs(shaken), 1.0f);
    // A time step of 0 stands for a paused frame. The channel is still running, yet the eye has to
    // agree with the output again.
    camera.syncLiveParams(0.0f);
    camera.applyBlend(0.0f);
    camera.updateViewMatrix(true, true);
    EXPECT_NEAR(camera.getEye().getX(), camera.getOutput().eye[0], 1e-4f);
}

TEST(CameraView, BusyQueryFollowsItsMask) {
    KX3CameraMngr camera;
    camera.initialize();
    EXPECT_FALSE(camera.isBusy(0xFF));
    camera.setEye(Vector3(0, 0, 30), 1.0f, 0, 0);
    EXPECT_TRUE(camera.isBusy(0x1));
    // A timed eye move sets its own bit and none of the neighbouring ones.
    EXPECT_FALSE(camera.isBusy(0x2 | 0x4 | 0x8 | 0x10 | 0x20));
    camera.reset();
    camera.setEye(Vector3(0, 0, 30), 0.0f, 0, 0);
    // This first step brings the smoothed view onto the eye at 30, so the lag measured below comes
    // from the next move alone.
    camera.smooth(0.016f);
    // Flag 0x10 asks for no snap, so the smoothed view trails the jump from 30 to 60 and bit 0x40
    // reports it.
    camera.setEye(Vector3(0, 0, 60), 0.0f, 0, 0x10);
    camera.smooth(0.016f);
    EXPECT_TRUE(camera.isBusy(0x40));
    camera.setFlags(KX3CameraMngr::kSmoothingOff);
    EXPECT_FALSE(camera.isBusy(0x40)) << "nothing while smoothing is off";
    camera.startBlend(1.0f, 0);
    // Blending has its own bit and is reported even with smoothing switched off.
    EXPECT_TRUE(camera.isBusy(0x80));
}

TEST(CameraView, ABlendEndsOnTheLiveViewExactly) {
    for (std::int32_t kind : {0, 1, 2, 3}) {
        KX3CameraMngr camera;
        camera.initialize();
        camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
        camera.setEye(Vector3(0, 0, 10), 0.0f, 0, 0);
        // Started before the live view moves, because the blend leaves from the view that is
        // current at this call.
        camera.startBlend(0.3f, kind);
        camera.setTarget(Vector3(3.3f, 1.7f, -2.1f), 0.0f, 0, 0);
        camera.setEye(Vector3(7.1f, 4.9f, 0.3f), 0.0f, 0, 0);
        camera.getParam().fov = 0.9f;
        // A third of the way through the output must still differ from the live eye, otherwise the
        // blend would have jumped to its end.
        camera.applyBlend(0.1f);
        EXPECT_TRUE(camera.isBlending());
        EXPECT_GT(std::fabs(camera.getOutput().eye[0] - 7.1f), 1e-3f) << kind;
        camera.applyBlend(0.1f);
        camera.applyBlend(0.1f);
        EXPECT_FALSE(camera.isBlending()) << kind;
        // Compared exactly and not within a tolerance. A weighted mix can leave a rounding
        // remainder, which would show as a tiny jump when the blend ends.
        EXPECT_EQ(camera.getOutput().eye[0], camera.getParam().eye[0]) << kind;
        EXPECT_EQ(camera.getOutput().target[1], camera.getParam().target[1]) << kind;
        EXPECT_EQ(camera.getOutput().fov, 0.9f) << kind;
    }
}

TEST(CameraView, UnprojectInvertsTheView) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
    camera.setEye(Vector3(0, 0, 5), 0.0f, 0, 0);
    camera.getParam().angle[0] = 0.0f;
    camera.updateViewMatrix(false, false);
    Vector3 nearPoint;
    Vector3 farPoint;
    // Screen position (0, 0) is the centre, so both points lie on the view axis.
    camera.unproject(0.0f, 0.0f, nearPoint, farPoint);
    // The near point is one near-plane distance in front of the eye at z = 5.
    EXPECT_NEAR(nearPoint.getZ(), 5.0f - camera.m_nearPlane, 1e-3f);
    EXPECT_NEAR(nearPoint.getX(), 0.0f, 1e-4f);
    EXPECT_LT(farPoint.getZ(), -100.0f);
}

TEST(CameraView, UnprojectKeepsAPointThatTheProjectionSendsToInfinityFinite) {
    KX3CameraMngr camera;
    camera.initialize();
    // The inverse view-projection gives the near plane's centre w 0 and the
    // far plane's w 2.
    const Matrix4 toWorld(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 1), Vector4(0, 0, 0, 1));
    // unproject() inverts the stored matrix, so the wanted inverse is itself inverted before it is
    // stored. Writing the member directly avoids having to find a camera that produces such a
    // matrix.
    camera.m_viewProjectionMatrix = Zizuz::Math::inverse(toWorld);
    Vector3 nearPoint;
    Vector3 farPoint;
    camera.unproject(0.0f, 0.0f, nearPoint, farPoint);
    EXPECT_TRUE(std::isfinite(nearPoint.getZ()));
    // With w = 0 the point is kept undivided at z = -1. The far point has z = 1 and w = 2, which
    // gives 0.5.
    EXPECT_NEAR(nearPoint.getZ(), -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.getZ(), 0.5f, 1e-4f);
}

TEST(CameraSway, FollowsTheWalkAndSkipsClipsTooShortToCycle) {
    CameraTest::TestWorld world;
    KX3CameraMngr camera;
    camera.setWorld(&world);
    camera.initialize();
    world.m_hasPlayer = true;
    world.m_player.hasHeadLookNode = true;
    world.m_player.slot0ClipName = "DASH";
    world.m_player.slot0ClipDuration = 1.0f;
    float largest = 0.0f;
    // Thirty frames of 1/30 second cover one full run of the 1 second clip, so the largest swing
    // of the cycle is among the samples.
    for (int n = 0; n < 30; ++n) {
        largest = std::fmax(largest, std::fabs(camera.computeWalkSway(1.0f / 30.0f).getY()));
    }
    EXPECT_GT(largest, 0.005f);
    EXPECT_LT(largest, 0.06f);

    // A fresh camera, so no sway left over from the walk above can reach the result.
    KX3CameraMngr shortClip;
    shortClip.setWorld(&world);
    shortClip.initialize();
    // Far shorter than a single frame. Such a clip has no cycle to follow, and the sway has to
    // stay at exactly 0.
    world.m_player.slot0ClipDuration = 0.00005f;
    for (int n = 0; n < 10; ++n) {
        EXPECT_FLOAT_EQ(shortClip.computeWalkSway(1.0f / 30.0f).getY(), 0.0f);
    }

    world.m_player.slot0ClipName = "IDLE";
    world.m_player.slot0ClipDuration = 1.0f;
    // Nearly 7 seconds of frames, which gives the earlier sway time to die away before it is
    // measured.
    for (int n = 0; n < 200; ++n) {
        camera.computeWalkSway(1.0f / 30.0f);
    }
    EXPECT_NEAR(camera.computeWalkSway(1.0f / 30.0f).getY(), 0.0f, 1e-6f) << "no move clip: back to rest";
}

TEST(CameraFunctions, ProjectionsAndLookAt) {
    // For near 1 and far 11 the depth terms are (11 + 1) / (1 - 11) = -1.2 and 2 * 11 * 1 / (1 -
    // 11) = -2.2. Aspect 2 halves the horizontal scale. getElem() takes the column first, then the
    // row.
    const Zizuz::Math::Matrix4 p = perspectiveMatrix(kHalfPi, 2.0f, 1.0f, 11.0f);
    EXPECT_NEAR(p.getElem(1, 1), 1.0f, 1e-6f) << "fov 90: f = 1";
    EXPECT_NEAR(p.getElem(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(p.getElem(2, 2), -1.2f, 1e-6f);
    EXPECT_NEAR(p.getElem(3, 2), -2.2f, 1e-6f);
    EXPECT_EQ(p.getElem(2, 3), -1.0f);

    Zizuz::PCameraPerspective camera;
    Zizuz::PWorldMatrix transform;
    Zizuz::Math::Matrix4 basis;
    // The target comes before the eye: the basis ends up at z = 4, and its third axis points from
    // target to eye.
    createPerspectiveCamera(camera, &transform, &basis, Vector3(0, 0, 0), Vector3(0, 0, 4), 1.0f, 0.0f, 0.5f, 50.0f);
    EXPECT_FLOAT_EQ(camera.m_aspect, 1.7777778f) << "aspect 0: 16:9";
    EXPECT_EQ(camera.m_localToWorldMatrix, nullptr) << "no pointer to the temporary transform";
    EXPECT_NEAR(basis.getTranslation().getZ(), 4.0f, 1e-6f);
    EXPECT_NEAR(transform.getMatrix().getColumn2().getZ(), 1.0f, 1e-6f);
    // The target has to project onto the middle of the screen, so x divided by w is 0.
    const Vector4 ahead = camera.m_viewProjectionMatrix * Vector4(0, 0, 0, 1);
    EXPECT_NEAR(ahead.getX() / ahead.getW(), 0.0f, 1e-6f);
    // Both output pointers may be null when the caller wants just the camera. An aspect other than
    // 0 is used as given.
    createPerspectiveCamera(camera, nullptr, nullptr, Vector3(0, 0, 0), Vector3(0, 0, 4), 1.0f, 1.25f, 0.5f, 50.0f);
    EXPECT_FLOAT_EQ(camera.m_aspect, 1.25f);

    Zizuz::PCameraOrthographic ortho;
    // A near plane of -10 lies behind the eye. A parallel projection divides by no depth, so it is
    // kept as passed.
    createOrthographicCamera(ortho, Vector3(0, 0, 0), Vector3(0, 0, 10), -10.0f, 100.0f);
    EXPECT_FLOAT_EQ(ortho.m_aspect, 1.7777778f);
    EXPECT_FLOAT_EQ(ortho.m_height, 1.0f);
    EXPECT_FLOAT_EQ(ortho.m_nearPlane, -10.0f);

    // The two functions undo each other: the distance that fits a width of 7 shows a width of 7
    // again.
    EXPECT_NEAR(widthAtDistance(1.2f, distanceToFitWidth(1.2f, 7.0f)), 7.0f, 1e-5f);
    Vector3 out;
    normalizeOrKeep(out, Vector3(0, 0, 0));
    EXPECT_EQ(Zizuz::Math::lengthSqr(out), 0.0f) << "zero stays zero, no NaN";
    normalizeOrKeep(out, Vector3(0, 3, 4));
    // The length of (0, 3, 4) is 5, so z becomes 4 / 5.
    EXPECT_FLOAT_EQ(out.getZ(), 0.8f);
    Zizuz::Math::Matrix4 inverse;
    invertMatrix4(inverse, p);
    // A matrix times its inverse is the identity, checked element by element within a tolerance
    // for rounding.
    const Zizuz::Math::Matrix4 product = inverse * p;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(product.getElem(c, r), c == r ? 1.0f : 0.0f, 1e-5f);
        }
    }
}

}  // namespace
