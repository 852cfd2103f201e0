// Whole runs of the engine main routine with a headset of the fake runtime:
// each runs in a child, which prints what it saw for the parent to match.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/engine_main.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/framework/vr/fake_vr_test_support.h"

namespace {

using FrameworkTest::RecordingApplication;
using Zizuz::PVr::PHmdDevice;

// Points at the capture that lives inside runLoggedChild. It is null until that function runs, so
// nothing but the exit hook installed there reads it.
FrameworkTest::LogCapture* s_log = nullptr;

// Slot 9, the instance's mode, the tracker and the display size.
std::string describe(RecordingApplication& app) {
    // The instance can be null, as in the run whose headset fails to open, so the uses below check
    // it first and the mode then reads -1.
    const PHmdDevice* device = PHmdDevice::getInstance();
    // The link has to hold both ways: the device hands out the application's tracker, and that
    // tracker points back at the same device.
    const bool tracked = app.vrTracker != nullptr && device != nullptr && device->getTracker() == app.vrTracker &&
                         app.vrTracker->m_device == device;
    char text[160];
    // Slot and instance are printed apart because they differ in a desktop start: the instance
    // exists with mode 1 while the slot is still empty.
    std::snprintf(text, sizeof(text), "slot=%d mode=%d tracker=%d size=%ux%u",
                  Zizuz::PFramework::getFrameworkGlobals().slots[Zizuz::PFramework::kVrDeviceSlot] != nullptr ? 1 : 0,
                  device != nullptr ? device->getCurrentMode() : -1, tracked ? 1 : 0, app.displaySettings.width,
                  app.displaySettings.height);
    return text;
}

std::string backBuffer() {
    // Held until the return, because the render interface is fetched through its locked accessor.
    Zizuz::PDeviceContextLockGuard lock;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Zizuz::PRendering::getRenderInterfaceLocked().getBackBufferSize(&width, &height, nullptr);
    return "back=" + std::to_string(width) + "x" + std::to_string(height);
}

// The log lines of the run that mention VR, after the steps.
[[noreturn]] void runLoggedChild(RecordingApplication& app) {
    // Constructed before the engine's main routine starts, so that start-up lines such as
    // "Starting in non VR mode..." are caught too.
    static FrameworkTest::LogCapture log;
    s_log = &log;
    // The log is replayed when the scene ends, which is why the bracketed lines stand between
    // exitScene and exitApplication in the expected text, apart from the frames that caused them.
    app.onExitScene = [](RecordingApplication& self) {
        for (const std::string& line : s_log->lines()) {
            // The line that closes a mode switch is just "Finished!" and names no VR, so it needs
            // its own test.
            if (line.find("VR") != std::string::npos || line.find("Finished") != std::string::npos) {
                self.record("[" + line + "]");
            }
        }
    };
    FrameworkTest::runEngineMainChild(app, {"korvane", "-hidden"});
}

class VrApplication : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary afresh for the child instead of carrying on from
    // a fork of a process that may have threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The device is open and its size in place before initApplication, but the tracker is not linked
// yet: the first record reads slot=1 tracker=0 and the one from frame 0 tracker=1.
TEST_F(VrApplication, AHeadsetRunDrawsAtItsSizeAndUpdatesTheTrackerEachFrame) {
    EXPECT_EXIT(
        {
            FakeVrTest::resetRuntime();
            RecordingApplication app;
            app.requestedVrTrackedDevices = 1;
            app.onInitApplication = [](RecordingApplication& self) { self.record(describe(self)); };
            app.onUpdate = [](RecordingApplication& self) {
                if (self.frameCount == 0) {
                    self.record(describe(self));
                }
                // Submissions are held against a floor of two and not printed, so the expected
                // text does not depend on their exact number.
                if (self.frameCount == 3) {
                    // Frames 0 to 2 each fetched the poses once.
                    self.record(backBuffer() + " waits=" + std::to_string(FakeVrTest::runtime().poseWaits) +
                                (FakeVrTest::runtime().submissionCount >= 2 ? " submitted" : " not-submitted"));
                    self.quitRequested = 1;
                }
            };
            runLoggedChild(app);
        },
        ::testing::ExitedWithCode(0),
        "steps: initializeClasses initApplication slot=1 mode=0 tracker=0 size=1512x1680 initScene resize "
        "update slot=1 mode=0 tracker=1 size=1512x1680 .*back=1512x1680 waits=3 submitted .*exitScene "
        "exitApplication \n");
}

// A request is answered at once but carried out between frames, so each step is asked for in one
// frame and looked at in a later one. A request for the mode already in force returns false.
TEST_F(VrApplication, StartingOnTheDesktopKeepsTheInstanceForSwitchesInAndOut) {
    EXPECT_EXIT(
        {
            FakeVrTest::resetRuntime();
            RecordingApplication app;
            app.requestedVrTrackedDevices = 1;
            app.displaySettings.startOnDesktop = 1;
            app.onUpdate = [](RecordingApplication& self) {
                switch (self.frameCount) {
                case 0:
                    self.record(describe(self));
                    // Refused, since the run is on the desktop already; the enter request after it
                    // is accepted.
                    self.record(PHmdDevice::requestExitVrMode() ? "exit" : "no-exit");
                    self.record(PHmdDevice::requestEnterVrMode() ? "enter" : "no-enter");
                    break;
                case 1:
                    // The loop switched before this frame; the resize comes with it.
                    self.record(describe(self));
                    self.record(PHmdDevice::requestEnterVrMode() ? "enter" : "no-enter");
                    break;
                case 2:
                    // Frame 1 was the first one in the headset, so one pose fetch has been made by
                    // now.
                    self.record(backBuffer() + " waits=" + std::to_string(FakeVrTest::runtime().poseWaits));
                    self.record(PHmdDevice::requestExitVrMode() ? "exit" : "no-exit");
                    break;
                case 3:
                    // Slot, mode and size are back to the desktop's, while the tracker stays
                    // linked to the instance for a later return.
                    self.record(describe(self));
                    break;
                case 4:
                    // Frame 2 still ran in the headset after asking to leave, which makes two
                    // fetches; frame 3 added none.
                    self.record(backBuffer() + " waits=" + std::to_string(FakeVrTest::runtime().poseWaits));
                    self.quitRequested = 1;
                    break;
                default:
                    break;
                }
            };
            runLoggedChild(app);
        },
        ::testing::ExitedWithCode(0),
        "steps: initializeClasses initApplication initScene resize update slot=0 mode=1 tracker=0 size=1280x720 "
        "no-exit enter .*update slot=1 mode=0 tracker=1 size=1512x1680 no-enter .*update back=1512x1680 waits=1 exit "
        ".*update slot=0 mode=1 tracker=1 size=1280x720 .*update back=1280x720 waits=2 .*exitScene "
        "\\[0:Starting in non VR mode...\\] \\[0:Switching into VR mode...\\] \\[2:Finished!\n\\] "
        "\\[0:Switching out of VR mode...\\] \\[2:Finished!\n\\] exitApplication \n");
}

// The failed start is logged and the run goes on: no instance, an empty slot, the desktop size and
// exit code 0.
TEST_F(VrApplication, AHeadsetThatFailsToOpenLeavesADesktopRun) {
    EXPECT_EXIT(
        {
            FakeVrTest::resetRuntime();
            FakeVrTest::runtime().initError = 108;
            RecordingApplication app;
            app.requestedVrTrackedDevices = 1;
            app.onUpdate = [](RecordingApplication& self) {
                self.record(describe(self) + (PHmdDevice::isPresent() ? " present" : " absent"));
                self.quitRequested = 1;
            };
            runLoggedChild(app);
        },
        ::testing::ExitedWithCode(0),
        "steps: initializeClasses initApplication initScene resize update slot=0 mode=-1 tracker=0 size=1280x720 "
        "absent .*\\[2:Unable to init VR runtime \\(Hmd Not Found \\(108\\)\\), continuing without OpenVR "
        "support.\n\\] exitApplication \n");
}

}  // namespace
