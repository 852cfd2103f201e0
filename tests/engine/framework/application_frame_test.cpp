/*
 * Runs single frames through frameUpdate on an application that records its hooks as step names,
 * and checks the order of the steps, the clock, the result codes and the frame counters. The
 * fixture supplies the mutex named "render" and a started renderer, so whole frames can run. A
 * second thread asks whether a frame holds that mutex. The last tests use a bare application
 * without a renderer, for its defaults, its size limits and its shutdown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/system_mutex.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/back_buffer.h"
#include "platform/os/wait_object.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using FrameworkTest::RecordingApplication;
using Zizuz::PFramework::frameUpdate;

// Whether another thread can take the named mutex "render" right now.
bool renderMutexIsFree() {
    // Stays false if the mutex cannot be opened, since ASSERT_EQ then leaves the lambda alone. A
    // second thread has to ask: a mutex that its owner may take again, like a Win32 one, would
    // look free to the thread running the frame.
    bool free = false;
    std::thread other([&free] {
        Zizuz::PSystemMutex mutex;
        ASSERT_EQ(mutex.create("render"), Zizuz::ZE_RESULT_NO_ERROR);
        // The timeout of 0 makes this a poll. When called from a render hook, a blocking wait
        // would never end, because the frame that holds the mutex is itself waiting in join().
        free = Platform::waitForObject(mutex.m_handle, 0) == Platform::WaitResult::Signalled;
        if (free) {
            mutex.unlock();
        }
        mutex.destroy();
    });
    other.join();
    return free;
}

class ApplicationFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_app.renderMutex.create("render"), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.renderMutexCreated = 1;
        m_app.frameCallback = &frameUpdate;
    }
    void TearDown() override {
        // addViewport leaves ownership with the test, so the viewports are deleted here. The list
        // is then emptied, as m_app is destroyed later and must not keep dangling pointers.
        for (Zizuz::PFramework::PApplicationViewport* viewport : m_app.viewports) {
            delete viewport;
        }
        m_app.viewports.reset();
        m_app.renderMutex.destroy();
    }
    RecordingApplication m_app;
    // Declared after m_app because it is constructed from it; members are destroyed in reverse, so
    // the renderer goes first.
    FrameworkTest::StartedRenderer m_renderer{m_app};
    FrameworkTest::LogCapture m_log;
};

TEST_F(ApplicationFrame, FirstFrameResizesThenRecordsUnderTheRenderMutex) {
    // With no resize pending, the "resize" step expected below can only come from this being the
    // first frame.
    m_app.resizePending = 0;
    // Static because the lambda captures nothing and so cannot reach a local. It is reset by hand,
    // since a static keeps its value when the test is repeated in one process.
    static bool heldDuringRender;
    heldDuringRender = false;
    m_app.onRender = [](RecordingApplication&) { heldDuringRender = !renderMutexIsFree(); };
    // A leftover value: finding 0.0 afterwards shows that the first frame replaces it.
    m_app.elapsedTime = 5.0;
    ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_app.steps, (std::vector<std::string>{"resize", "update", "animate", "render"}));
    EXPECT_EQ(m_app.elapsedTime, 0.0);
    EXPECT_TRUE(heldDuringRender);
    EXPECT_TRUE(renderMutexIsFree());
    EXPECT_EQ(m_app.frameCount, 1u);
    EXPECT_EQ(m_app.renderer.m_frameCounter, 1u);
    // Later frames resize only when asked.
    m_app.steps.clear();
    ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_app.steps, (std::vector<std::string>{"update", "animate", "render"}));
    m_app.requestResize(640, 480);
    m_app.steps.clear();
    ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    // A requested resize comes after update and animate, while the first frame's resize comes
    // before them. The flag is cleared once the request is served.
    EXPECT_EQ(m_app.steps, (std::vector<std::string>{"update", "animate", "resize", "render"}));
    EXPECT_EQ(m_app.resizePending, 0);
}

TEST_F(ApplicationFrame, FixedTimeStepAdvancesRegardlessOfTheClock) {
    m_app.fixedTimestep = 0.01666f;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The total is summed in double from a float step, so the first check widens the same float.
    // The second compares with 60 x 0.01666 = 0.9996 and allows 1e-6, because the float is not
    // exactly 0.01666.
    EXPECT_NEAR(m_app.totalTime, 60.0 * static_cast<double>(0.01666f), 1e-9);
    EXPECT_NEAR(m_app.totalTime, 0.9996, 1e-6);
    EXPECT_EQ(m_app.rendererSettings.m_totalTime, static_cast<float>(m_app.totalTime));
    EXPECT_EQ(m_app.frameCount, 60u);
}

TEST_F(ApplicationFrame, WallClockWhenTheStepIsNotPositive) {
    m_app.fixedTimestep = -1.0f;
    Zizuz::PFramework::advanceClock(m_app);
    const double first = m_app.totalTime;
    Zizuz::PFramework::advanceClock(m_app);
    // Two readings of a real clock may be equal, hence GE and not GT. Elapsed time is the
    // difference between the two totals.
    EXPECT_GE(m_app.totalTime, first);
    EXPECT_DOUBLE_EQ(m_app.elapsedTime, m_app.totalTime - first);
}

TEST_F(ApplicationFrame, SkipRenderStopsBeforeRecording) {
    // The flag is set inside update and takes effect in the same frame: animate still runs, but
    // nothing is rendered and neither frame counter moves.
    m_app.onUpdate = [](RecordingApplication& app) { app.skipRender = 1; };
    ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_app.steps.back(), "animate");
    EXPECT_EQ(m_app.frameCount, 0u);
    EXPECT_EQ(m_app.renderer.m_frameCounter, 0u);
}

TEST_F(ApplicationFrame, QuitAndFailuresEndTheFrame) {
    // A quit ends the frame before its first step and reaches the caller as an error code.
    m_app.quitRequested = 1;
    EXPECT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_TRUE(m_app.steps.empty());
    m_app.quitRequested = 0;

    // The code from update comes back unchanged, and animate does not follow.
    m_app.updateResult = Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    EXPECT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_app.steps.back(), "update");
    m_app.updateResult = Zizuz::ZE_RESULT_NO_ERROR;

    m_app.failIn = "animate";
    EXPECT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_TRUE(m_log.contains("3:App failed during animate with error: \"The function generated an unknown error\"\n"));

    // This failure happens while the frame holds the mutex, so the check below shows that the
    // error path releases it too. A failed frame is not counted.
    m_app.failIn = "render";
    EXPECT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_TRUE(m_log.contains("3:App failed during render with error: \""));
    EXPECT_TRUE(renderMutexIsFree());
    EXPECT_EQ(m_app.frameCount, 0u);
}

// Notes the index of each render call, and can fail on demand before the base class renders
// anything.
class OffsetViewport : public Zizuz::PFramework::PApplicationViewport {
public:
    using PApplicationViewport::PApplicationViewport;
    Zizuz::PResult render(std::uint32_t index) override {
        seen.push_back(index);
        return fail ? Zizuz::ZE_RESULT_INVALID_ARGUMENT : PApplicationViewport::render(index);
    }
    std::vector<std::uint32_t> seen;
    bool fail = false;
};

TEST_F(ApplicationFrame, ViewportsRenderInOrderAndTheViewportIsRestored) {
    auto* a = new OffsetViewport(m_app);
    auto* b = new OffsetViewport(m_app);
    ASSERT_EQ(m_app.addViewport(a), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.addViewport(b), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.resizePending = 0;
    // Not the first frame and no resize pending, so no resize step interferes with the rectangles.
    m_app.frameCount = 1;
    // The two viewports set their own rectangles on the renderer. Finding 1, 2, 3, 4 again in the
    // render hook shows that the frame puts the earlier one back before that step.
    m_app.renderer.setViewport(1, 2, 3, 4);
    static std::int32_t duringRender[4];
    m_app.onRender = [](RecordingApplication& app) { std::memcpy(duringRender, app.renderer.m_viewport, 16); };
    a->setRect(0, 0, 100, 100);
    ASSERT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(a->seen, std::vector<std::uint32_t>{0});
    EXPECT_EQ(b->seen, std::vector<std::uint32_t>{1});
    const std::int32_t remembered[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(duringRender, remembered, 16), 0);

    // Viewport a comes first and is done when b fails. The frame then ends with b's own code,
    // before the render step, and gives up the mutex.
    b->fail = true;
    m_app.steps.clear();
    EXPECT_EQ(frameUpdate(m_app), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_TRUE(m_log.contains("3:App failed during viewport render with error: \"An argument value was invalid\"\n"));
    EXPECT_EQ(m_app.steps.back(), "animate");
    EXPECT_TRUE(renderMutexIsFree());
}

TEST(ApplicationClass, RequestResizeKeepsSizesAboveZero) {
    RecordingApplication app;
    app.resizePending = 0;
    // Each size is raised on its own: (0, 0) is stored as 1 x 1, and (1920, 0) still gets a height
    // of 1.
    EXPECT_EQ(app.requestResize(0, 0), 1u);
    EXPECT_EQ(app.displaySettings.width, 1u);
    EXPECT_EQ(app.displaySettings.height, 1u);
    EXPECT_EQ(app.resizePending, 1);
    EXPECT_EQ(app.requestResize(1920, 0), 1920u);
    EXPECT_EQ(app.displaySettings.height, 1u);
}

TEST(ApplicationClass, DefaultsAndTheSingleApplication) {
    RecordingApplication app;
    // Construction alone registers the application as the single one.
    EXPECT_EQ(Zizuz::PFramework::PApplication::getApplication(), &app);
    EXPECT_STREQ(app.applicationName, "ZizuzFrameworkApplication");
    EXPECT_EQ(app.displaySettings.width, 1280u);
    EXPECT_EQ(app.displaySettings.height, 720u);
    EXPECT_EQ(app.displaySettings.sampleCount, 4u);
    EXPECT_EQ(app.displaySettings.vsync, 1);
    EXPECT_EQ(app.displaySettings.outputMode, 2u);
    EXPECT_EQ(app.defaultDynamicVertexBytes, 1048576u);
    EXPECT_EQ(app.defaultDynamicIndexBytes, 262144u);
    EXPECT_EQ(app.debugUtils.m_renderer, &app.renderer);
    EXPECT_EQ(app.inputMapper->m_trackerStatus, 23u);
    const float parameters[4] = {1.0f, 6.4f, 50.0f, 4.0f};
    EXPECT_EQ(std::memcmp(app.stereoParameters, parameters, sizeof(parameters)), 0);
}

TEST(ApplicationClass, TerminateAfterAnEarlyFailureRunsEveryStep) {
    // Nothing was set up: the never-created mutex is skipped instead of
    // ending the shutdown, so both shutdown hooks still run.
    RecordingApplication app;
    static bool mutexSeen;
    // Starts as true so that a hook that never ran would fail the last check; the hook writes
    // false only if it finds renderMutexCreated at 0.
    mutexSeen = true;
    app.onExitScene = [](RecordingApplication& self) { mutexSeen = self.renderMutexCreated != 0; };
    EXPECT_EQ(app.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"exitScene", "exitApplication"}));
    EXPECT_FALSE(mutexSeen);
}

}  // namespace
