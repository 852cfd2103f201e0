// The viewer's orbit camera on a real field camera manager: the framing
// offset while the menu shows, the focus distance, the height, the snap
// turns of VR, the box that keeps the eye away and the rotation helpers.
#include "game/title/viewer/viewer_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/title/viewer/viewer_math.h"

namespace {

using CharaViewer::ViewerCamera;
using CharaViewer::ViewerCameraInput;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;

// Frame counts below stand for time: sixty updates make one second, so frames(15) is 0.25 s.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = 3.1415927f;

// A plain box stands in for the character. Its corner is the lowest one, and with its size it
// centres the box on the position in x and z (1.6 + 0.8 / 2 = 2.0), with its bottom at the
// position's height. The camera heights count from the position's y, so 1.8 means 2.8 in the
// world.
struct Subject : CharaViewer::ViewerSubject {
    Vector3 position{2.0f, 1.0f, -3.0f};
    Vector3 corner{1.6f, 1.0f, -3.4f};
    Vector3 size{0.8f, 1.8f, 0.8f};
    Vector3 getPosition() const override { return position; }
    void getBounds(Vector3& c, Vector3& s) const override {
        c = corner;
        s = size;
    }
    float getCameraHigh() const override { return 1.8f; }
    float getCameraLow() const override { return 0.4f; }
};

struct ViewerCameraTest : ::testing::Test {
    KX3CameraMngr camera;
    KX3App::DepthOfFieldParameters dof;
    CharaViewer::DataTable::MapParam map;
    Subject subject;
    // The viewer is given pointers to the subject and the map, so it is declared after them and
    // destroyed before them. Tests may change either one after SetUp and see the effect.
    ViewerCamera viewer;
    ViewerCameraInput input;

    void SetUp() override {
        camera.initialize();
        camera.getParam().distance = 4.0f;
        camera.getParam().angle[0] = 0.2f;
        camera.getParam().angle[1] = 0.5f;
        camera.getParam().fov = 0.8f;
        camera.m_aspect = 16.0f / 9.0f;
        map.maxDistance = 8.0f;
        map.focusDistance = 5.0f;
        map.blurLevel = 3;
        map.blurStrength = 0.7f;
        // The camera values must be set before this call, because begin takes its starting
        // distance and yaw from them.
        viewer.begin(&subject, &map, camera, dof);
        viewer.setInputEnabled(true);
    }
    // The input is not reset between frames, so a button or stick set by a test stays held until
    // the test changes it.
    void frames(std::int32_t n, bool vr = false, std::uint8_t mode = 0) {
        for (std::int32_t k = 0; k < n; ++k) {
            viewer.update(kDt, input, camera, dof, vr, mode);
        }
    }
    // How far the look-at point stands aside from the character's vertical.
    float sideOffset() const {
        const Vector3 target = camera.getLiveTarget();
        const float dx = target.getX() - subject.position.getX();
        const float dz = target.getZ() - subject.position.getZ();
        return std::sqrt(dx * dx + dz * dz);
    }
    float visibleWidth() const {
        // The tangent of half the field of view, times two and the distance, is the visible
        // height; the aspect makes it the width. At distance 4 and fov 0.8 that is about 3.38 by
        // 6.01, so an eighth is about 0.75.
        return std::tan(camera.getParam().fov * 0.5f) * 2.0f * viewer.getDistance() * camera.m_aspect;
    }
};

TEST_F(ViewerCameraTest, BeginTakesTheFieldCameraAndSetsTheDepthOfField) {
    EXPECT_FLOAT_EQ(viewer.getDistance(), 4.0f);
    EXPECT_FLOAT_EQ(viewer.getYaw(), 0.5f);
    EXPECT_FLOAT_EQ(viewer.getHeight(), 1.0f + 0.4f + 0.7f) << "half-way between the low and high heights";
    EXPECT_EQ(dof.overrideSwitch, 1);
    EXPECT_EQ(dof.mode, 1);
    EXPECT_FLOAT_EQ(dof.focusDistance, 5.0f);
    EXPECT_EQ(dof.blurSteps, 3);
    EXPECT_FLOAT_EQ(dof.focusRange, 0.7f);
}

TEST_F(ViewerCameraTest, TheMenuOffsetEasesToTheCentreInFourTenths) {
    frames(1);
    EXPECT_NEAR(sideOffset(), visibleWidth() * 0.125f, 1e-3f) << "an eighth of the visible width aside";
    EXPECT_FALSE(viewer.isOffsetMoving());
    viewer.setMenuOffset(1);
    // Half of the 24 frames that 0.4 s takes, so the offset must be strictly between its two ends.
    frames(12);
    EXPECT_TRUE(viewer.isOffsetMoving());
    EXPECT_GT(viewer.getFramingOffset(), -0.125f);
    EXPECT_LT(viewer.getFramingOffset(), 0.0f);
    // One frame more than the 12 left, so that rounding in the summed time cannot leave the ease
    // unfinished.
    frames(13);
    EXPECT_FALSE(viewer.isOffsetMoving()) << "0.4 s";
    EXPECT_FLOAT_EQ(viewer.getFramingOffset(), 0.0f);
    frames(1);
    EXPECT_NEAR(sideOffset(), 0.0f, 1e-4f);
    viewer.setMenuOffset(5);
    EXPECT_FALSE(viewer.isOffsetMoving()) << "other modes only stored";
}

TEST_F(ViewerCameraTest, FocusAcceleratesToSixtyAndStaysWithinItsRange) {
    input.focusFarHeld = true;
    frames(1);
    EXPECT_NEAR(viewer.getFocusSpeed(), 25.0f * kDt, 1e-5f);
    // The speed grows before it moves the distance, so the first frame already moves it: 25 / 60 =
    // 0.417, then 0.417 / 60 = 0.007.
    EXPECT_NEAR(viewer.getFocusDistance(), 5.0f + 25.0f * kDt * kDt, 1e-5f);
    // The top speed comes after 2.4 s, by when the distance has grown by about 72; the remaining
    // 0.6 s at 60 would pass 100, so the upper limit is reached too.
    frames(60 * 3);
    EXPECT_FLOAT_EQ(viewer.getFocusSpeed(), 60.0f) << "25 units/s² up to 60 units/s";
    EXPECT_FLOAT_EQ(viewer.getFocusDistance(), 100.0f);
    EXPECT_FLOAT_EQ(dof.focusDistance, 100.0f);
    EXPECT_NEAR(dof.focusRange, 0.6f, 1e-5f);
    input.focusFarHeld = false;
    frames(1);
    EXPECT_FLOAT_EQ(viewer.getFocusSpeed(), 0.0f) << "released: the speed starts again";
    input.focusNearHeld = true;
    frames(60 * 6);
    EXPECT_FLOAT_EQ(viewer.getFocusDistance(), 1.5f);
    EXPECT_NEAR(dof.focusRange, 0.95f, 1e-6f);
    // The near button is still held here, so a speed of zero can only come from the input being
    // off.
    viewer.setInputEnabled(false);
    frames(1);
    EXPECT_FLOAT_EQ(viewer.getFocusSpeed(), 0.0f) << "input off reads no button";
}

TEST_F(ViewerCameraTest, TheLeftStickMovesTheHeightOnlyWhileActionElevenIsHeld) {
    input.leftY = 1.0f;
    frames(30);
    EXPECT_FLOAT_EQ(viewer.getTargetHeight(), 2.1f);
    input.heightHeld = true;
    frames(15);
    // Fifteen frames are 0.25 s, at 1.6 units a second: 2.1 + 0.4 = 2.5.
    EXPECT_NEAR(viewer.getTargetHeight(), 2.1f + 0.25f * 1.6f, 1e-4f);
    frames(60);
    EXPECT_FLOAT_EQ(viewer.getTargetHeight(), 1.0f + 1.8f) << "not above the high height";
    input.leftY = -1.0f;
    frames(240);
    // The floor is 0.3 above the position, below the subject's own low height of 0.4.
    EXPECT_FLOAT_EQ(viewer.getTargetHeight(), 1.0f + 0.3f) << "the free rule's floor";
}

TEST_F(ViewerCameraTest, TheSnapRuleTurnsFortyFiveDegreesOncePerPush) {
    // A stick already pushed when the rule starts turns nothing.
    input.rightX = 0.5f;
    frames(2, true, 2);
    EXPECT_FLOAT_EQ(viewer.getYaw(), 0.5f);
    input.rightX = 0.0f;
    // A frame with the stick at rest arms the turn again.
    frames(1, true, 2);
    input.rightX = 0.5f;
    frames(20, true, 2);
    EXPECT_NEAR(viewer.getYaw(), 0.5f - kPi / 4.0f, 1e-5f) << "held: one turn";
    input.rightX = 0.31f;
    frames(5, true, 2);
    EXPECT_NEAR(viewer.getYaw(), 0.5f - kPi / 4.0f, 1e-5f) << "not back within 0.3";
    input.rightX = 0.2f;
    frames(1, true, 2);
    // A push to the other side turns back by the same angle, from -0.285 to 0.5.
    input.rightX = -0.9f;
    frames(3, true, 2);
    EXPECT_NEAR(viewer.getYaw(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(viewer.getPitch(), 0.0f);
    // The look-at point is the character's column at the camera's height.
    const Vector3 target = camera.getLiveTarget();
    // No framing offset is applied here, though the menu offset was never changed from its start.
    EXPECT_FLOAT_EQ(target.getX(), 2.0f);
    EXPECT_FLOAT_EQ(target.getZ(), -3.0f);
}

TEST_F(ViewerCameraTest, WithoutAChosenVrModeTheCameraIsLeftAlone) {
    // One flat-screen frame places the eye first, so there is a settled position to compare with.
    frames(1);
    const Vector3 eye = camera.getLiveEye();
    input.rightX = 1.0f;
    frames(10, true, 0);
    EXPECT_FLOAT_EQ(viewer.getYaw(), 0.5f);
    EXPECT_FLOAT_EQ(camera.getLiveEye().getX(), eye.getX());
}

TEST_F(ViewerCameraTest, AMapWhoseLargestDistanceIsTooShortPinsTheMinimum) {
    // The largest distance is now below the minimum of 1, so the two limits contradict each other
    // and the minimum must win.
    map.maxDistance = 0.2f;
    viewer.setMenuOffset(1);
    // Long enough for the 0.4 s centring to end before the distance is compared.
    frames(60);
    // The eye stands at the box's surface along the view line, not inside.
    const float min = viewer.fitMinDistance(1.0f, camera.getLiveEye());
    EXPECT_GE(min, 1.0f);
    EXPECT_NEAR(viewer.getTargetDistance(), min, 1e-3f);
    input.zoomOutHeld = true;
    frames(30);
    EXPECT_NEAR(viewer.getTargetDistance(), min, 1e-3f);
}

TEST_F(ViewerCameraTest, TheBoxPushesTheEyeOutWhenItIsLarger) {
    // The box now spans -1 to 5 in x and y and -6 to 0 in z, around a character at z = -3. The
    // face towards the eye is at z = 0, and its 3 units replace the smaller minimum of 1 passed
    // in.
    subject.corner = Vector3(-1.0f, -1.0f, -6.0f);
    subject.size = Vector3(6.0f, 6.0f, 6.0f);
    // From straight along +z the box's face is 3 from the character.
    const float min = viewer.fitMinDistance(1.0f, Vector3(2.0f, 1.0f, 10.0f));
    EXPECT_NEAR(min, 3.0f, 1e-4f);
}

TEST(ViewerMath, SlerpFallsBackToALinearBlendAboveTheLimit) {
    const Quat a = Quat::rotationY(0.0f);
    const Quat near = Quat::rotationY(0.05f);  // cosine 0.9997
    const Quat blend = CharaViewer::slerpWithLimit(a, near, 0.3f, 0.999f);
    // The blend is compared without being normalised, so the fallback must return the plain
    // weighted sum, whose length is slightly under 1.
    const Quat linear = a * 0.7f + near * 0.3f;
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(blend[n], linear[n]) << n;
    }
    // The cosine between the two is cos(0.5), about 0.88, below the limit, so the arc is used. A
    // quaternion holds half its rotation's angle, hence sin(0.25) for a turn of 0.5.
    const Quat far = Quat::rotationY(1.0f);
    const Quat turned = CharaViewer::slerpWithLimit(a, far, 0.5f, 0.999f);
    EXPECT_NEAR(turned.getY(), std::sin(0.25f), 1e-5f) << "half the angle on the arc";
    // Fixes the direction of rotation: a positive quarter turn about y takes +x to -z.
    const Vector3 x = CharaViewer::rotateByQuaternion(Vector3(1.0f, 0.0f, 0.0f), Quat::rotationY(kPi / 2.0f));
    EXPECT_NEAR(x.getZ(), -1.0f, 1e-6f);
}

}  // namespace
