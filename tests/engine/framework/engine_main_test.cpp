/*
 * Drives complete engine runs in death-test child processes and judges them by exit code and
 * stderr text. A recording application lists the hooks engineMain calls, and callbacks set by a
 * test add tokens such as "ready" to the same list. The child prints that list after engineMain
 * returns, so one pattern in the parent checks both the order of calls and state that exists only
 * in the child. The frame-rate test prints a timing verdict instead of steps, and the last test
 * feeds the pacer made-up times without starting a run.
 */
#include "engine/framework/engine_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <string>
#include <vector>

#include "engine/framework/frame_pacing.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/input_device.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/render_thread.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using FrameworkTest::RecordingApplication;

// Ends in _Exit, so the statement of an EXPECT_EXIT cannot fall through to its end, which gtest
// would report as a failure to die. The application's destructor does not run either.
[[noreturn]] void runChild(RecordingApplication& app, std::initializer_list<const char*> arguments) {
    FrameworkTest::runEngineMainChild(app, arguments);
}

// Ends the run after three frames.
void quitAfterThreeFrames(RecordingApplication& app) {
    // The count is still 0 during the first update, so 2 means the third frame. The quit is a
    // request: that frame still animates and renders before exitScene.
    if (app.frameCount == 2) {
        app.quitRequested = 1;
    }
}

class EngineMain : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary again for the child and runs this test up to its
    // EXPECT_EXIT, rather than carrying on in a forked copy. A run that starts a render thread
    // thus begins in a fresh process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The step list stops at initializeClasses: class registration still happens for a usage request,
// but initApplication does not. The usage line also shows the program path cut down to its last
// part.
TEST_F(EngineMain, UsageEndsWithZeroBeforeAnyWindow) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            runChild(app, {"/usr/games/korvane", "-resolution=1080p", "/?"});
        },
        ::testing::ExitedWithCode(0), "Usage: korvane -resolution=<resolution>.*\n-\\? -help\n(.|\n)*steps: initializeClasses \n");
}

// Runs with option paths and prints whether they are gone after the run.
[[noreturn]] void runAndReportOptions() {
    // Calls engineMain itself because runChild would end the process before the options could be
    // looked at.
    RecordingApplication app;
    // The closing "/?" makes the run return early, after the three path options before it have
    // been parsed.
    const char* argv[] = {"korvane", "-log=session.log", "-input=keys.txt", "-script=commands.txt", "/?"};
    (void)Zizuz::PFramework::engineMain(5, argv);
    const Zizuz::PFramework::FrameworkOptionValues& options = Zizuz::PFramework::getFrameworkOptions();
    const bool cleared = options.logFilePath == nullptr && options.inputFilePath == nullptr && options.commandFilePath == nullptr;
    std::fprintf(stderr, "options %s\n", cleared ? "cleared" : "kept");
    // _Exit need not flush open streams, so the text the parent matches is flushed first.
    std::fflush(stderr);
    std::_Exit(0);
}

// The option paths point into the run's own copy of the arguments, which the
// run frees: a second run in the process must not find them.
TEST_F(EngineMain, TheOptionPathsDoNotOutliveTheRun) {
    EXPECT_EXIT(runAndReportOptions(), ::testing::ExitedWithCode(0), "options cleared\n");
}

// The override returns its error without calling the base class. Neither exit hook follows, since
// a run that fails this early has no application to shut down.
TEST_F(EngineMain, FailingClassRegistrationEndsWithOne) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.failIn = "initializeClasses";
            runChild(app, {"korvane", "-hidden"});
        },
        ::testing::ExitedWithCode(1), "steps: initializeClasses \n");
}

// From initApplication on, a failure goes through shutdown: exitScene and exitApplication both run
// although initScene never did. An exitScene override must therefore cope with a scene that was
// not set up.
TEST_F(EngineMain, FailingInitApplicationLogsAndTerminates) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.failIn = "initApplication";
            runChild(app, {"korvane", "-hidden"});
        },
        ::testing::ExitedWithCode(1),
        "App failed during initApplication with error: \"An argument value was invalid\" \\(5\\)(.|\n)*"
        "steps: initializeClasses initApplication exitScene exitApplication \n");
}

// A hook records its name before it returns the error, so initScene stands in the list even though
// it failed. The result code gives both the message and the number, here 19.
TEST_F(EngineMain, FailingInitSceneLogsAndTerminates) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.failIn = "initScene";
            runChild(app, {"korvane", "-hidden"});
        },
        ::testing::ExitedWithCode(1),
        "App failed during initScene with error: \"The requested object was not found\" \\(19\\)(.|\n)*"
        "steps: initializeClasses initApplication initScene exitScene exitApplication \n");
}

// What start-up has made by initApplication, and shutdown has released by
// exitScene and after the run, as tokens the parent matches in order.
void checkStartedForInitApplication(RecordingApplication& app) {
    using namespace Zizuz;
    // One flag covers all these conditions, so "not-ready" does not tell which one failed. The
    // ring buffer is expected at 10 MiB (10 * 1024 * 1024 = 10485760), and the input mapper must
    // not be attached yet: checkFirstUpdate expects that to have happened by the first update.
    const bool ready = app.frameCallback == &PFramework::frameUpdate && app.renderer.isInitialized() &&
                       PRendering::getRenderThread().isRunning() && app.renderMutexCreated != 0 &&
                       app.worldPrepared != 0 && getPreprocessRingBuffer().getCapacity() == 10485760u &&
                       PFramework::findInputDevice(PFramework::PInputDevice::kKeyboard, 0) != nullptr &&
                       PFramework::findInputDevice(PFramework::PInputDevice::kMouse, 0) != nullptr &&
                       app.windowDesc != nullptr && app.windowDesc->window == PFramework::getMainWindow() &&
                       app.windowDesc->sampleCount == 4 && app.inputMapper->m_attached == 0;
    app.record(ready ? "ready" : "not-ready");
}

void checkFirstUpdate(RecordingApplication& app) {
    // update() has recorded itself before this hook runs, so the last entry is "update" and the
    // one before it must be "resize". If it is not, no token is written and the parent's pattern
    // fails.
    if (app.frameCount == 0 && app.steps.size() > 0 && app.steps[app.steps.size() - 2] == "resize") {
        app.record(app.inputMapper->m_attached != 0 && app.totalTime < 1.0 ? "attached" : "not-attached");
    }
    quitAfterThreeFrames(app);
}

// Marks a point in the middle of shutdown: the render mutex and the viewports are already gone,
// but the render thread must still be running. runNormalChild checks that it has stopped once
// engineMain is back.
void checkExitScene(RecordingApplication& app) {
    app.record(app.renderMutexCreated == 0 && app.viewports.count() == 0 &&
                       Zizuz::PRendering::getRenderThread().isRunning()
                   ? "released-before-exitScene"
                   : "not-released");
}

// Does not use runChild, because the release checks have to come after engineMain returns and
// before the process ends, and their result goes on the same line as the steps.
[[noreturn]] void runNormalChild() {
    RecordingApplication app;
    app.onInitApplication = &checkStartedForInitApplication;
    app.onUpdate = &checkFirstUpdate;
    app.onExitScene = &checkExitScene;
    const char* argv[] = {"korvane", "-hidden"};
    const int code = Zizuz::PFramework::engineMain(2, argv);
    // The counterpart of checkStartedForInitApplication: what was running, initialized or filled
    // there must be stopped, terminated or empty here.
    const bool released = !Zizuz::PRendering::getRenderThread().isRunning() && !app.renderer.isInitialized() &&
                          Zizuz::getPreprocessRingBuffer().getCapacity() == 0 &&
                          Zizuz::PFramework::getInputDeviceList().isEmpty() && app.readmeText == nullptr;
    std::string steps;
    for (const std::string& step : app.steps) {
        steps += step + " ";
    }
    // Each step ends with a space, so the verdict follows directly, as in "exitApplication
    // released".
    std::fprintf(stderr, "steps: %s%s\n", steps.c_str(), released ? "released" : "kept");
    std::fflush(stderr);
    std::_Exit(code);
}

// The first frame has two resizes, one before update and one between animate and render. In the
// later frames a resize is optional.
TEST_F(EngineMain, NormalRunShowsStartUpAndShutdownInOrder) {
    // A size message from the window system may add a resize to a frame.
    EXPECT_EXIT(runNormalChild(), ::testing::ExitedWithCode(0),
                "steps: initializeClasses initApplication ready initScene resize update attached animate resize render "
                "update animate (resize )?render update animate (resize )?render exitScene released-before-exitScene "
                "exitApplication released\n");
}

TEST_F(EngineMain, ACloseDuringAWaitOnlyAsksToQuit) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.onUpdate = [](RecordingApplication& self) {
                // Acts in the second frame only, so the first one passes undisturbed and the steps
                // after the close can be told apart.
                if (self.frameCount != 1) {
                    return;
                }
                auto* context = static_cast<Zizuz::PFramework::WindowContext*>(
                    Platform::getWindowUserData(Zizuz::PFramework::getMainWindow()));
                // Posting only queues the message; the pump below delivers it while update is
                // still on the stack.
                Platform::postMessage(Zizuz::PFramework::getMainWindow(), Platform::kMessageClose, 0, 0);
                // As the device-context lock pumps while it waits.
                Zizuz::PFramework::pumpPendingMessages(context);
                // The window has to survive the close, because the frame in progress goes on to
                // animate and render with it. The expected steps show both after "quit-requested",
                // and only then exitScene.
                self.record(self.quitRequested != 0 && Platform::isWindow(Zizuz::PFramework::getMainWindow())
                                ? "quit-requested"
                                : "closed");
            };
            runChild(app, {"korvane", "-hidden"});
        },
        ::testing::ExitedWithCode(0),
        "steps: initializeClasses initApplication initScene resize update animate resize render update quit-requested "
        "animate (resize )?render exitScene exitApplication \n");
}

// The block runs in the child alone, so changing the working folder leaves the parent where it
// was. The process id in the folder name keeps runs that overlap from sharing a file.
TEST_F(EngineMain, TheReadmeOfTheWorkingFolderIsReadAtStartUp) {
    EXPECT_EXIT(
        {
            const std::string folder = ::testing::TempDir() + "framework_readme_" + std::to_string(::getpid());
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/Readme_e.txt") << "Line one\nLine two";
            std::filesystem::current_path(folder);
            RecordingApplication app;
            app.onInitApplication = [](RecordingApplication& self) {
                self.record(self.readmeText != nullptr && std::string(self.readmeText) == "Line one\nLine two"
                                ? "readme"
                                : "no-readme");
                // initScene reads failIn after this hook, so setting it here ends the run before
                // the first frame. That is why the expected exit code is 1.
                self.failIn = "initScene";
            };
            runChild(app, {"korvane", "-hidden"});
        },
        ::testing::ExitedWithCode(1), "steps: initializeClasses initApplication readme initScene");
}

// Removing DISPLAY affects the child's environment only. The driver name is recorded from inside
// update, so "offscreen" must come right after that step.
TEST_F(EngineMain, WithoutADisplayTheOffscreenDriverRuns) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            RecordingApplication app;
            app.onUpdate = [](RecordingApplication& self) {
                self.record(Platform::getWindowDriverName());
                self.quitRequested = 1;
            };
            runChild(app, {"korvane"});
        },
        ::testing::ExitedWithCode(0), "steps: .*update offscreen .*exitApplication \n");
}

// With both switches given, the logged load failure shows that -forcevr outweighs -novr. The
// failure is not fatal: the run goes on without a VR device or tracker and keeps the default width
// of 1280.
TEST_F(EngineMain, ForcedVrWithoutTheRuntimeLibraryRunsOnTheDesktop) {
    EXPECT_EXIT(
        {
            static FrameworkTest::LogCapture log;
            RecordingApplication app;
            app.onUpdate = [](RecordingApplication& self) {
                const bool desktop =
                    Zizuz::PFramework::getFrameworkGlobals().slots[Zizuz::PFramework::kVrDeviceSlot] == nullptr &&
                    self.vrTracker == nullptr && self.displaySettings.width == 1280;
                self.record(desktop ? "desktop" : "not-desktop");
                // The hook is a plain function pointer, so its lambda cannot capture anything; it
                // can reach the log because that is static. The "2:" is the level LogCapture puts
                // before the text.
                self.record(log.contains("2:Unable to load openvr_api_x64.dll\n") ? "logged" : "not-logged");
                self.quitRequested = 1;
            };
            runChild(app, {"korvane", "-hidden", "-novr", "-forcevr"});
        },
        ::testing::ExitedWithCode(0), "steps: initializeClasses initApplication initScene resize update desktop logged ");
}

// In the first run "-host=5" ends the scan, so the "-fullscreen=true" after it has no effect and
// full stays 0. The second run drops that argument and full screen is set, which proves that
// "-host" inside the log file's name did not stop the scan.
TEST_F(EngineMain, HostArgumentsStopTheScanAndLogFilesAreNoHosts) {
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.onInitApplication = [](RecordingApplication& self) {
                const auto& options = Zizuz::PFramework::getFrameworkOptions();
                char text[64];
                std::snprintf(text, sizeof(text), "hosted=%d full=%d", options.hosted, self.displaySettings.fullScreen);
                self.record(text);
                self.failIn = "initScene";
            };
            runChild(app, {"korvane", "-hidden", "-log=my-host.txt", "-host=5", "-fullscreen=true"});
        },
        // The host's rectangle cannot be read here, so the window is not hosted.
        ::testing::ExitedWithCode(1), "steps: initializeClasses initApplication hosted=0 full=0 initScene");
    EXPECT_EXIT(
        {
            RecordingApplication app;
            app.onInitApplication = [](RecordingApplication& self) {
                self.record(self.displaySettings.fullScreen != 0 && Zizuz::PFramework::getFrameworkOptions().hostWindow == 0
                                ? "full-no-host"
                                : "other");
                self.failIn = "initScene";
            };
            runChild(app, {"korvane", "-hidden", "-log=my-host.txt", "-fullscreen=true"});
        },
        ::testing::ExitedWithCode(1), "steps: initializeClasses initApplication full-no-host initScene");
}

}  // namespace

namespace {

// The frame times of a real run: the updates of 24 frames from frame 2
// (start-up's first frames resize) judged "paced" (about 60 a second) or not.
// Sleeps may overrun on a loaded machine, which lengthens a paced frame and
// shortens the next, so a paced run has a firm lower bound on its mean and a
// loose upper one on its median. A machine busy enough to make every frame
// slow gets three such windows in a row before the run is called unpaced. An
// unpaced run is told by the loop's own report that no frame waited: on a
// busy machine its frames can be as slow as paced ones.
constexpr int kFirstTimedFrame = 2;
// 24 intervals need 25 time stamps, hence the extra array element in timeFrames. At 60 frames a
// second one window takes about 0.4 seconds.
constexpr int kTimedIntervals = 24;
constexpr int kTimedWindows = 3;

void timeFrames(RecordingApplication& app) {
    // Kept between calls, as the hook runs once a frame. Each timed child is a process of its own,
    // so every case starts with window 0.
    static std::chrono::steady_clock::time_point times[kTimedIntervals + 1];
    static int window = 0;
    // Position within the current window: in window 0, frame 2 gives 0 and frame 26 gives 24,
    // which completes it. If another window follows, frame 27 gives 27 - 2 - 24 = 1, so slot 0
    // must already be filled by then.
    const int index = static_cast<int>(app.frameCount) - kFirstTimedFrame - window * kTimedIntervals;
    if (index < 0) {
        return;
    }
    times[index] = std::chrono::steady_clock::now();
    if (index < kTimedIntervals) {
        return;
    }
    double intervals[kTimedIntervals];
    for (int i = 0; i < kTimedIntervals; ++i) {
        intervals[i] = std::chrono::duration<double>(times[i + 1] - times[i]).count();
    }
    // The inner time stamps cancel out, so the mean depends on the window's two ends alone and a
    // late frame made up by a short one does not change it.
    const double mean = std::chrono::duration<double>(times[kTimedIntervals] - times[0]).count() / kTimedIntervals;
    std::sort(intervals, intervals + kTimedIntervals);
    // With an even count the median is the average of the two middle values, entries 11 and 12
    // after sorting.
    const double median = (intervals[kTimedIntervals / 2 - 1] + intervals[kTimedIntervals / 2]) / 2.0;
    constexpr double kInterval = Zizuz::PFramework::PFramePacer::kFrameInterval;
    // For an interval of about 16.7 ms, the mean must be at least 15 ms and the median at most 25
    // ms.
    const bool paced = mean >= 0.9 * kInterval && median <= 1.5 * kInterval;
    // The window number goes up only after an unpaced result: 1 and 2 start another window, 3
    // falls through to the report. A paced window reports at once.
    if (!paced && ++window < kTimedWindows) {
        times[0] = times[kTimedIntervals];  // the next window starts where this one ended
        return;
    }
    std::fprintf(stderr, "frames %s (mean %.2f ms, median %.2f ms)\n", paced ? "paced" : "not paced", mean * 1000.0,
                 median * 1000.0);
    app.quitRequested = 1;
}

[[noreturn]] void runTimedChild(const std::vector<const char*>& arguments) {
    RecordingApplication app;
    app.onUpdate = &timeFrames;
    std::vector<const char*> argv = arguments;
    const int code = Zizuz::PFramework::engineMain(static_cast<int>(argv.size()), argv.data());
    std::fflush(stderr);
    std::_Exit(code);
}

// Pacing depends on the time step and not on vsync: turning vsync off keeps it, while a positive
// fixed step ends it.
TEST_F(EngineMain, AHiddenWindowKeepsTo60FramesASecondUnlessTheTimeStepIsFixed) {
    struct Case {
        std::vector<const char*> arguments;
        bool paced;
    };
    const Case cases[] = {
        {{"korvane", "-hidden"}, true},
        {{"korvane", "-hidden", "-vsync=1"}, true},      // vsync off
        {{"korvane", "-hidden", "-timestep=-1"}, true},  // a negative step is wall-clock time
        {{"korvane", "-hidden", "-timestep=0.01666"}, false},
        {{"korvane", "-hidden", "-vsync=1", "-timestep=0.01"}, false},
    };
    for (const Case& c : cases) {
        // A paced case is matched on the verdict of timeFrames, an unpaced one on the engine's own
        // count of waits. The last argument is printed on failure to tell the cases apart.
        EXPECT_EXIT(runTimedChild(c.arguments), ::testing::ExitedWithCode(0),
                    c.paced ? std::string("frames paced \\(") : std::string("Frame pacing: 0 of [0-9]+ frames waited"))
            << c.arguments.back();
    }
}

TEST(FramePacer, SlotsFollowEachOtherAndALateFrameRestartsTheSchedule) {
    Zizuz::PFramework::PFramePacer pacer;
    constexpr double kInterval = Zizuz::PFramework::PFramePacer::kFrameInterval;
    struct Step {
        double now;
        double wait;
    };
    // Traced in intervals from 10.0: the first call takes slot 0, the call at 0.25 waits 0.75 for
    // slot 1, the one at 2.0 meets slot 2, and the one at 2.5 waits 0.5 for slot 3. The call at
    // 11.0 is far past slot 4, so the schedule restarts there; the call half an interval later
    // waits the other half, where the old schedule would have given no wait.
    const Step steps[] = {
        {10.0, 0.0},                       // the first frame starts the schedule
        {10.0 + kInterval * 0.25, kInterval * 0.75},
        {10.0 + kInterval * 2.0, 0.0},     // on time for its slot
        {10.0 + kInterval * 2.5, kInterval * 0.5},
        {11.0, 0.0},                       // a slow frame: no burst to catch up
        {11.0 + kInterval * 0.5, kInterval * 0.5},
    };
    for (const Step& step : steps) {
        EXPECT_NEAR(pacer.takeSlot(step.now), step.wait, 1e-9) << step.now;
    }
}

}  // namespace
