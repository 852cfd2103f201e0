/*
 * Runs the headset device, its tracker and the render interface's present against the fake VR
 * runtime. A test sets answers in the runtime's control block, calls the device, then checks the
 * block's counters, the device's matrices and the captured log lines. The block, the device
 * instance and the active-device slot are shared by the whole process, so the fixtures reset them
 * around each test. Present tests add a swap chain on the null device, and the last test needs a
 * child process to load a different library.
 */
#include "engine/framework/vr/hmd_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/null_device.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/framework/vr/fake_vr_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PVr::PHmdDevice;
using Zizuz::PVr::PVrTracker;

class HmdDevice : public ::testing::Test {
protected:
    // The runtime is reset before the device exists, so no count or answer from an earlier test
    // reaches it. The log is cleared last, which leaves only lines the test itself causes.
    void SetUp() override {
        FakeVrTest::resetRuntime();
        m_device.reset(new PHmdDevice);
        // The engine heap reports its reservation on first use.
        m_log.clear();
    }
    // The active slot is emptied while the device is still alive; the other order would leave it
    // pointing at a destroyed device for a moment.
    void TearDown() override {
        Zizuz::PVr::setActiveVrDevice(nullptr);
        m_device.reset();
    }

    FakeVr::Control& runtime() { return FakeVrTest::runtime(); }
    // Uses EXPECT because a function that returns a reference cannot use ASSERT: a failed open is
    // reported and the test goes on with the unopened device.
    PHmdDevice& opened() {
        EXPECT_TRUE(m_device->open(1280, 720));
        return *m_device;
    }

    // Declared before m_device and so destroyed after it: lines logged by the device's destructor
    // still find the capture.
    FrameworkTest::LogCapture m_log;
    std::unique_ptr<PHmdDevice> m_device;
};

// Each case breaks one step of opening and expects false, no instance, a width of 0 and exactly
// one log line.
TEST_F(HmdDevice, RuntimeFailuresLogOneLineEachAndLeaveNoInstance) {
    struct Case {
        const char* name;
        void (*arrange)(FakeVr::Control&);
        const char* line;
    };
    // In the third case initError stays 0, so the 105 in its line comes from the version check and
    // not from VR_InitInternal. The texts in brackets are those
    // VR_GetVRInitErrorAsEnglishDescription gives for 108 and 105.
    const Case cases[] = {
        {"not installed", [](FakeVr::Control& c) { c.runtimeInstalled = false; },
         "2:OpenVR runtime is not installed, continuing without OpenVR support.\n"},
        {"no headset", [](FakeVr::Control& c) { c.initError = 108; },
         "2:Unable to init VR runtime (Hmd Not Found (108)), continuing without OpenVR support.\n"},
        {"system interface of another version", [](FakeVr::Control& c) { c.systemVersionValid = false; },
         "2:Unable to init VR runtime (Interface Not Found (105)), continuing without OpenVR support.\n"},
        {"no compositor", [](FakeVr::Control& c) { c.compositorError = 105; },
         "2:VR_GetGenericInterface failed with error code: 105\nError message: Interface Not Found (105)"},
    };
    for (const Case& c : cases) {
        FakeVrTest::resetRuntime();
        m_log.clear();
        // Has to follow the reset, which would put the answer back to its default.
        c.arrange(runtime());
        PHmdDevice device;
        EXPECT_FALSE(device.open(1280, 720)) << c.name;
        EXPECT_FALSE(PHmdDevice::isPresent()) << c.name;
        EXPECT_EQ(PHmdDevice::getInstance(), nullptr) << c.name;
        // ASSERT, since the next check reads element 0 of the list.
        ASSERT_EQ(m_log.lines().size(), 1u) << c.name;
        EXPECT_EQ(m_log.lines()[0], c.line) << c.name;
        EXPECT_EQ(device.getRenderTargetWidth(), 0u) << c.name;
    }
    // An interface of the wrong version shuts the runtime down again; no
    // other failure does.
    EXPECT_EQ(runtime().shutdownCalls, 0);
    FakeVrTest::resetRuntime();
    runtime().systemVersionValid = false;
    // The temporary device is destroyed at the end of this statement, so the single shutdown
    // counted below covers its destructor as well as the failed open.
    EXPECT_FALSE(PHmdDevice().open(1, 1));
    EXPECT_EQ(runtime().shutdownCalls, 1);
}

// Follows one successful opening through the runtime's counters, then a second open and the end of
// the instance.
TEST_F(HmdDevice, OpeningStartsTheRuntimeOnceAndTakesTheHeadsetSize) {
    // A token that changed since the start-up empties the interface cache.
    runtime().currentToken = 9;
    EXPECT_FALSE(PHmdDevice::isPresent());
    PHmdDevice& device = opened();
    EXPECT_TRUE(PHmdDevice::isPresent());
    EXPECT_EQ(PHmdDevice::getInstance(), &device);
    EXPECT_EQ(runtime().initCalls, 1);
    EXPECT_EQ(runtime().applicationType, Platform::Vr::kApplicationScene);
    EXPECT_EQ(runtime().systemRequests, 1);
    EXPECT_EQ(runtime().compositorRequests, 1);
    EXPECT_EQ(runtime().trackingSpace, Platform::Vr::kTrackingSpaceSeated);
    // The render size is the runtime's answer, 1512 by 1680 by default, while the desktop size is
    // what open was given.
    EXPECT_EQ(device.getRenderTargetWidth(), 1512u);
    EXPECT_EQ(device.getRenderTargetHeight(), 1680u);
    EXPECT_EQ(device.getDesktopWidth(), 1280u);
    EXPECT_EQ(device.getDesktopHeight(), 720u);
    EXPECT_EQ(device.getViewCount(), 1u);
    EXPECT_EQ(m_log.lines(), std::vector<std::string>{});
    // The instance opens at once.
    EXPECT_TRUE(device.open(640, 480));
    EXPECT_EQ(runtime().initCalls, 1);
    EXPECT_EQ(device.getDesktopWidth(), 1280u);
    // Its destruction clears the instance; another device's does not.
    { PHmdDevice other; }
    EXPECT_TRUE(PHmdDevice::isPresent());
    // Destroys the device early to watch the instance go; the reset in TearDown then finds an
    // empty pointer, which is harmless.
    m_device.reset();
    EXPECT_FALSE(PHmdDevice::isPresent());
}

// The requests are static and act through the instance, so before opening both return false. Mode
// 0 is VR and mode 1 is out of it.
TEST_F(HmdDevice, ModeRequestsActOnTheInstanceOnly) {
    EXPECT_FALSE(PHmdDevice::requestEnterVrMode());
    EXPECT_FALSE(PHmdDevice::requestExitVrMode());
    PHmdDevice& device = opened();
    // In VR mode already: entering changes nothing.
    EXPECT_FALSE(PHmdDevice::requestEnterVrMode());
    EXPECT_EQ(device.getRequestedMode(), 0);
    // A request records only the wanted mode: requested becomes 1 while current stays 0 until
    // setMode is called.
    EXPECT_TRUE(PHmdDevice::requestExitVrMode());
    EXPECT_EQ(device.getRequestedMode(), 1);
    EXPECT_EQ(device.getCurrentMode(), 0);
    // Makes the current mode 1. Leaving again is now refused, and entering sets requested to 0
    // with current still 1.
    device.setMode(1);
    EXPECT_FALSE(PHmdDevice::requestExitVrMode());
    EXPECT_EQ(device.getRequestedMode(), 1);
    EXPECT_TRUE(PHmdDevice::requestEnterVrMode());
    EXPECT_EQ(device.getRequestedMode(), 0);
    EXPECT_EQ(device.getCurrentMode(), 1);
}

// Neither the switch nor the tracker needs an opened device, so this test never starts the
// runtime.
TEST_F(HmdDevice, MultisliceSwitchAndTracker) {
    PHmdDevice::setMultisliceVr(true);
    // Looked up by name here and through the getter below, which shows that both reach the same
    // switch.
    EXPECT_TRUE(Zizuz::PRendering::findContextSwitch("MULTISLICE_VR")->getValue());
    PHmdDevice::setMultisliceVr(false);
    EXPECT_FALSE(Zizuz::PRendering::getMultisliceVrSwitch().getValue());

    PVrTracker first;
    PVrTracker second;
    EXPECT_EQ(m_device->setTracker(&first), Zizuz::ZE_RESULT_NO_ERROR);
    // The first tracker keeps its place: a second one is refused and does not replace it.
    EXPECT_EQ(m_device->setTracker(&second), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(m_device->getTracker(), &first);
    // Both trackers are locals that die before TearDown destroys the device, so the device must
    // not keep a pointer to one.
    m_device->m_tracker = nullptr;
}

// Checks the stored layout element by element, and that the runtime is asked again only when a
// plane changes.
TEST_F(HmdDevice, ProjectionsAreTransposedAndAskedOnlyForNewPlanes) {
    PHmdDevice& device = opened();
    device.updateProjectionMatrices(0.1f, 500.0f);
    // One call for each eye.
    EXPECT_EQ(runtime().projectionCalls, 2);
    for (std::int32_t eye = 0; eye < 2; ++eye) {
        const Platform::Vr::Matrix44 given = FakeVr::projectionFor(eye, 0.1f, 500.0f);
        const Matrix4& stored = device.getEyeProjectionMatrix(eye);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // getElem takes the column first. For eye 1, row 0 and column 3 the runtime gives
                // 1003; a matrix stored without transposing would show 1030 there. The values are
                // only moved, so exact comparison works.
                EXPECT_EQ(stored.getElem(column, row), given.m[row][column]) << eye << " " << row << " " << column;
            }
        }
    }
    device.updateProjectionMatrices(0.1f, 500.0f);
    EXPECT_EQ(runtime().projectionCalls, 2) << "unchanged planes do not call the runtime";
    device.updateProjectionMatrices(0.1f, 800.0f);
    // Only the far plane changed, yet both eyes are asked again: 2 + 2 = 4.
    EXPECT_EQ(runtime().projectionCalls, 4);
    EXPECT_EQ(runtime().lastFar, 800.0f);
    // Row 2, column 3 of eye 1 is 1000 + 20 + 3 = 1023, and the runtime adds the far plane there.
    EXPECT_EQ(device.getEyeProjectionMatrix(1).getElem(3, 2), 1023.0f + 800.0f);
}

// Two updates: one with valid head and hand poses, one with both marked invalid. Pose 0 is the
// head; pose 3 stands for another tracked device.
TEST_F(HmdDevice, EyeViewsFollowTheHeadPoseAndAreIdentityHeadedWithoutOne) {
    PHmdDevice& device = opened();
    const Matrix4 leftEye = Matrix4::translation(Vector3(-0.03f, 0.0f, 0.0f));
    const Matrix4 rightEye = Matrix4::translation(Vector3(0.03f, 0.0f, 0.0f));
    runtime().eyeToHead[0] = FakeVrTest::toRuntime(leftEye);
    runtime().eyeToHead[1] = FakeVrTest::toRuntime(rightEye);
    const Matrix4 head = Matrix4::translation(Vector3(1.0f, 1.6f, -2.0f)) * Matrix4::rotationY(0.5f);
    runtime().poses[0].deviceToTracking = FakeVrTest::toRuntime(head);
    runtime().poses[0].poseValid = true;
    const Matrix4 hand = Matrix4::translation(Vector3(0.2f, 1.0f, -0.4f));
    runtime().poses[3].deviceToTracking = FakeVrTest::toRuntime(hand);
    runtime().poses[3].poseValid = true;

    device.updatePoses();
    EXPECT_EQ(runtime().poseWaits, 1);
    EXPECT_EQ(runtime().lastPoseCount, 16u);
    EXPECT_FALSE(runtime().gamePosesAsked);
    // A view must undo the eye's offset from the head and then the head's pose, so view * head *
    // eye comes out as identity. This checks the inverse without repeating the device's own
    // calculation.
    FakeVrTest::expectNear(device.getEyeViewMatrix(0) * head * leftEye, Matrix4::identity(), "left view inverts");
    FakeVrTest::expectNear(device.getEyeViewMatrix(1) * head * rightEye, Matrix4::identity(), "right view inverts");
    FakeVrTest::expectNear(device.m_devicePoses[3], hand, "a valid pose is kept");
    FakeVrTest::expectNear(device.m_devicePoses[5], Matrix4(Zizuz::Math::Vector4::zero(), Zizuz::Math::Vector4::zero(),
                                                            Zizuz::Math::Vector4::zero(), Zizuz::Math::Vector4::zero()),
                           "a pose never valid stays zero");

    // A frame without a head pose: the eyes alone, about an identity head;
    // the poses that are not valid keep their matrices.
    runtime().poses[0].poseValid = false;
    runtime().poses[3].poseValid = false;
    // A different matrix goes in along with the cleared flag. Had the device copied it regardless
    // of the flag, the last check would find identity in place of the hand.
    runtime().poses[3].deviceToTracking = FakeVrTest::toRuntime(Matrix4::identity());
    device.updatePoses();
    // The head's matrix is still in the runtime's block, so this result also shows that the flag
    // decides, and that the head of the previous frame is not used again.
    FakeVrTest::expectNear(device.getEyeViewMatrix(0), Zizuz::Math::orthoInverse(leftEye), "left, no head");
    FakeVrTest::expectNear(device.getEyeViewMatrix(1), Zizuz::Math::orthoInverse(rightEye), "right, no head");
    FakeVrTest::expectNear(device.m_devicePoses[3], hand, "an invalid pose keeps the last matrix");
}

// Builds the expected view by hand and compares the camera that setupEyeCamera fills for each eye.
TEST_F(HmdDevice, EyeCamerasCombineEyeViewReferenceAndGameCamera) {
    PHmdDevice& device = opened();
    runtime().eyeToHead[1] = FakeVrTest::toRuntime(Matrix4::translation(Vector3(0.03f, 0.0f, 0.0f)));
    // The eye views are computed here, so this has to come before setupEyeCamera, which combines
    // them with the camera.
    device.updatePoses();
    PVrTracker tracker;
    // The scale of 2 makes the view more than a rotation and a shift, so its world transform needs
    // a full inverse; orthoInverse would not do.
    tracker.m_referenceTransform = Matrix4::rotationY(0.25f) * Matrix4::scale(Vector3(2.0f, 2.0f, 2.0f));
    Zizuz::PCameraPerspective camera;
    Zizuz::PWorldMatrix cameraWorld;
    const Matrix4 world = Matrix4::translation(Vector3(10.0f, 2.0f, 5.0f)) * Matrix4::rotationX(0.3f);
    cameraWorld.setMatrix(world);
    // The camera holds a pointer, so cameraWorld has to outlive its use.
    camera.m_localToWorldMatrix = &cameraWorld;
    camera.setNearPlane(0.5f);
    camera.setFarPlane(300.0f);

    Zizuz::PCameraPerspective& eye = device.setupEyeCamera(tracker, camera, 1);
    EXPECT_EQ(&eye, &device.getEyeCamera(1));
    EXPECT_EQ(device.getCurrentEye(), 1u);
    // setupEyeCamera passes the game camera's planes on to the runtime, so no separate call of
    // updateProjectionMatrices is needed.
    EXPECT_EQ(runtime().lastNear, 0.5f);
    EXPECT_EQ(runtime().lastFar, 300.0f);
    EXPECT_EQ(eye.m_nearPlane, 0.5f);
    EXPECT_EQ(eye.m_farPlane, 300.0f);
    // Read from the right: out of the world into the game camera's space, then through the
    // tracker's reference, then into the eye.
    const Matrix4 view = device.getEyeViewMatrix(1) * tracker.m_referenceTransform * Zizuz::Math::inverse(world);
    FakeVrTest::expectNear(eye.m_viewMatrix.toMatrix4(), view, "view");
    FakeVrTest::expectNear(eye.m_projectionMatrix, device.getEyeProjectionMatrix(1), "projection");
    FakeVrTest::expectNear(eye.m_viewProjectionMatrix, device.getEyeProjectionMatrix(1) * view, "view projection");
    // ASSERT, because the next check reads through this pointer.
    ASSERT_EQ(eye.getLocalToWorldMatrix(), &device.m_eyeWorldMatrices[1]);
    FakeVrTest::expectNear(eye.getLocalToWorldMatrix()->getMatrix().toMatrix4() * view, Matrix4::identity(),
                           "the world transform is the view's inverse");
    // A camera without a world transform stands at the origin.
    camera.m_localToWorldMatrix = nullptr;
    // With no world transform the inverse(world) factor falls away, leaving the eye view times the
    // reference.
    device.setupEyeCamera(tracker, camera, 0);
    EXPECT_EQ(device.getCurrentEye(), 0u);
    FakeVrTest::expectNear(device.getEyeCamera(0).m_viewMatrix.toMatrix4(),
                           device.getEyeViewMatrix(0) * tracker.m_referenceTransform, "no camera transform");
}

// The present with a headset active, over the null device's swap chain.
class HeadsetPresent : public HmdDevice {
protected:
    using PRenderInterface = Zizuz::PRendering::PRenderInterface;

    // The null device has to be chosen before the swap chain is created. Any device an earlier
    // test left behind is released first, under the context lock.
    void SetUp() override {
        HmdDevice::SetUp();
        FrameworkTest::useNullDevice();
        ASSERT_EQ(Zizuz::PRendering::initRenderThreadGlobals(), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PDeviceContextLockGuard lock;
        ri().releaseDevice();
        // The address of m_window serves as the window handle; no window is opened.
        ASSERT_EQ(ri().createDeviceAndSwapChain(320, 200, 1, true, true, reinterpret_cast<HWND>(&m_window)),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // Vertical sync is on, so a sync interval of 0 seen later can only come from the headset
        // path.
        ri().m_vsync = 1;
    }
    // The base class goes first: the headset is made inactive and destroyed before the render
    // device is released.
    void TearDown() override {
        HmdDevice::TearDown();
        Zizuz::PDeviceContextLockGuard lock;
        ri().releaseDevice();
    }
    // Callers hold the device context lock, as SetUp, TearDown and the test body do.
    PRenderInterface& ri() { return Zizuz::PRendering::getRenderInterfaceLocked(); }
    // Returns a copy, so a count read before a present can be compared with one read after it.
    Platform::D3D11::NullPresentInfo presented() {
        Platform::D3D11::NullPresentInfo info{};
        EXPECT_TRUE(Platform::D3D11::nullPresentInfo(ri().m_swapChain, &info));
        return info;
    }

    int m_window = 0;
};

TEST_F(HeadsetPresent, BothEyesAreSubmittedAndOnlyFocusLossIsSilent) {
    Zizuz::PDeviceContextLockGuard lock;
    // Gives each eye a small texture with its views, so that present has a resource to submit.
    for (PRenderInterface::PInternalTarget eye : {PRenderInterface::kLeftEye, PRenderInterface::kRightEye}) {
        Zizuz::PRendering::PTexture2D& texture = ri().m_textures[eye];
        ASSERT_EQ(texture.setDimensions(16, 8, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        texture.m_textureFlags &= ~Zizuz::PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
        ASSERT_EQ(ri().m_renderTargets[eye].createViews(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Without an active device the present waits for the display.
    ASSERT_TRUE(ri().present());
    EXPECT_EQ(presented().lastSyncInterval, 1u);
    EXPECT_EQ(runtime().submissionCount, 0);

    PHmdDevice& device = opened();
    // One call fills the framework slot and changes both headset queries checked below. Opening
    // the device alone is not what they are tested on.
    Zizuz::PVr::setActiveVrDevice(&device);
    m_log.clear();
    EXPECT_EQ(Zizuz::PFramework::getFrameworkGlobals().slots[Zizuz::PFramework::kVrDeviceSlot], &device);
    EXPECT_TRUE(Zizuz::PRendering::hasHeadsetDevice());
    EXPECT_TRUE(Zizuz::PPostProcessing::isHeadMountedDisplayPresent()) << "the deferred lighters' DEFERRED_VR";
    ASSERT_TRUE(ri().present());
    EXPECT_EQ(presented().lastSyncInterval, 0u) << "the headset paces the frames";
    // ASSERT, as the first two records are read next.
    ASSERT_EQ(runtime().submissionCount, 2);
    const FakeVr::Submission& left = runtime().submissions[0];
    const FakeVr::Submission& right = runtime().submissions[1];
    EXPECT_EQ(left.eye, 0);
    EXPECT_EQ(left.handle, ri().m_textures[PRenderInterface::kLeftEye].getTexture(0));
    // Without this, the comparison above would also pass if both handles were null.
    EXPECT_NE(left.handle, nullptr);
    EXPECT_EQ(right.eye, 1);
    EXPECT_EQ(right.handle, ri().m_textures[PRenderInterface::kRightEye].getTexture(0));
    for (const FakeVr::Submission* s : {&left, &right}) {
        EXPECT_EQ(s->type, Platform::Vr::kTextureTypeDirectX);
        EXPECT_EQ(s->colourSpace, Platform::Vr::kColourSpaceGamma);
        EXPECT_FALSE(s->withBounds);
        EXPECT_EQ(s->flags, Platform::Vr::kSubmitDefault);
    }
    EXPECT_TRUE(m_log.lines().empty());

    struct Case {
        std::int32_t left;
        std::int32_t right;
        int submissions;
        const char* line;
    };
    // A failing left eye stops the right from being sent, so the count is 1; a failing right eye
    // comes after both were sent, so it is 2. Code 101 is silent from the left eye but is logged
    // from the right.
    const Case cases[] = {
        {101, 0, 1, nullptr},
        {0, 101, 2, "2:REYE: OpenVR call failed with error code: 101\nFailed call: Submit(Eye_Right)"},
        {108, 0, 1, "2:LEYE: OpenVR call failed with error code: 108\nFailed call: Submit(Eye_Left)"},
        {0, 3, 2, "2:REYE: OpenVR call failed with error code: 3\nFailed call: Submit(Eye_Right)"},
    };
    for (const Case& c : cases) {
        // Back to 0 for each case, so the count belongs to one present.
        runtime().submissionCount = 0;
        runtime().submitResult[0] = c.left;
        runtime().submitResult[1] = c.right;
        m_log.clear();
        const std::uint32_t before = presented().presentCount;
        ASSERT_TRUE(ri().present()) << c.left << "/" << c.right;
        // A refused submission does not hold back the desktop: present still succeeds and its
        // count grows by one.
        EXPECT_EQ(presented().presentCount, before + 1) << "the desktop shows the frame all the same";
        EXPECT_EQ(runtime().submissionCount, c.submissions) << c.left << "/" << c.right;
        if (c.line == nullptr) {
            EXPECT_TRUE(m_log.lines().empty()) << "focus loss is silent";
        } else {
            ASSERT_EQ(m_log.lines().size(), 1u);
            EXPECT_EQ(m_log.lines()[0], c.line);
        }
    }

    // The device stays open but is no longer active, and submissions stop. Present therefore goes
    // by the active device, not by the open instance.
    Zizuz::PVr::setActiveVrDevice(nullptr);
    EXPECT_FALSE(Zizuz::PRendering::hasHeadsetDevice());
    EXPECT_FALSE(Zizuz::PPostProcessing::isHeadMountedDisplayPresent());
    // The last case left a count of 2, which would hide the result.
    runtime().submissionCount = 0;
    ASSERT_TRUE(ri().present());
    EXPECT_EQ(runtime().submissionCount, 0);
}

// The device count is 0 although records 0 and 1 can already be read, so the count does not tell
// which records exist.
TEST_F(HmdDevice, TrackersStartEmptyAndUpdateThePoses) {
    PVrTracker tracker;
    EXPECT_EQ(tracker.getTrackedDeviceCount(), 0u);
    EXPECT_FALSE(tracker.needsRecalibration());
    EXPECT_FALSE(tracker.shouldShowBrightnessWarning());
    EXPECT_EQ(tracker.m_device, nullptr);
    FakeVrTest::expectNear(tracker.getTrackedDevice(0).m_worldMatrix.toMatrix4(), Matrix4::identity(), "record 0");
    FakeVrTest::expectNear(tracker.m_referenceTransform, Matrix4::identity(), "reference");
    EXPECT_EQ(tracker.getTrackedDeviceForScript(1), &tracker.getTrackedDevice(1));
    // Index 2 is past the last record a script may ask for and gives null.
    EXPECT_EQ(tracker.getTrackedDeviceForScript(2), nullptr);

    PHmdDevice& device = opened();
    // Finds the device through the open instance, so opened has to come first.
    EXPECT_EQ(tracker.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(tracker.m_device, &device);
    // The tables stay empty while the eye views follow the head.
    const Matrix4 head = Matrix4::translation(Vector3(0.0f, 1.7f, 0.0f));
    runtime().poses[0].deviceToTracking = FakeVrTest::toRuntime(head);
    runtime().poses[0].poseValid = true;
    EXPECT_TRUE(tracker.update(device));
    EXPECT_EQ(runtime().poseWaits, 1);
    // The reset left the left eye's offset at identity, so the view is the inverse of the head
    // pose alone.
    FakeVrTest::expectNear(device.getEyeViewMatrix(0), Zizuz::Math::orthoInverse(head), "moved with the head");
    EXPECT_EQ(tracker.getTrackedDeviceCount(), 0u);
}

// A library without one of the exports: only a child can load it, as this
// process found the full one first.
TEST(HmdDeviceLibrary, ALibraryWithoutAnExportIsRefused) {
    // In this style the child starts the test program afresh rather than forking with its
    // libraries loaded, so it can find the partial library by the same name.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Copied into a string, since the setenv below may invalidate the pointer getenv returned.
    const std::string previous = std::getenv("LD_LIBRARY_PATH") != nullptr ? std::getenv("LD_LIBRARY_PATH") : "";
    // The loader reads this variable when a program starts, so it has to be set before the child
    // is launched.
    setenv("LD_LIBRARY_PATH", FAKE_VR_PARTIAL_DIR, 1);
    EXPECT_EXIT(
        {
            FrameworkTest::LogCapture log;
            PHmdDevice device;
            const bool opened = device.open(1280, 720);
            for (const std::string& line : log.lines()) {
                // EXPECT_EXIT matches only what the child writes to stderr, so the captured log
                // lines and both results are printed there. The brackets show where each line
                // begins and ends.
                std::fprintf(stderr, "[%s]", line.c_str());
            }
            std::fprintf(stderr, " opened=%d present=%d\n", opened ? 1 : 0, PHmdDevice::isPresent() ? 1 : 0);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[2:Unable to find VR_IsRuntimeInstalled in openvr_api_x64.dll\n\\] opened=0 present=0\n");
    // Puts the search path back for tests that run later in this process.
    setenv("LD_LIBRARY_PATH", previous.c_str(), 1);
}

}  // namespace
