#include "engine/rendering/renderer/renderer_gpu_timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

using RendererGpuTimers = ZizuzTest::RendererFixture;

// The render thread spends 3 ms in it.
void slowStep(PRenderCallbackArguments*) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

// A timer starts and stops where the commands around the timed work stand
// in the renderer's stream, is read without waiting once the render thread
// has passed both, and can then time again; the pool gives out what it has.
TEST_F(RendererGpuTimers, TimeTheWorkRecordedBetweenTheirCommands) {
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(getRenderInterfaceLocked().createGpuTimers(2), ZE_RESULT_NO_ERROR);
    }
    PRendererGpuTimers timers(m_renderer);
    PGpuTimer* timer = timers.takeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_NE(timers.takeTimer(), nullptr);
    EXPECT_EQ(timers.takeTimer(), nullptr) << "two in the pool";

    std::uint64_t nanoseconds = 0;
    EXPECT_FALSE(timers.readTimer(timer, &nanoseconds)) << "never started";
    timers.startTimer(timer);
    timers.startTimer(timer);
    EXPECT_FALSE(timers.readTimer(timer, &nanoseconds)) << "not stopped";
    ASSERT_EQ(m_renderer.recordCallback(&slowStep, nullptr), ZE_RESULT_NO_ERROR);
    timers.stopTimer(timer);
    timers.stopTimer(timer);
    run();
    ASSERT_TRUE(timers.readTimer(timer, &nanoseconds));
    EXPECT_GE(nanoseconds, 3000000u) << "the render thread's step lies between the timestamps";
    EXPECT_LT(nanoseconds, 5000000000u);
    EXPECT_FALSE(timers.readTimer(timer, &nanoseconds)) << "read once";

    // Free again: it times the next span.
    timers.startTimer(timer);
    timers.stopTimer(timer);
    run();
    EXPECT_TRUE(timers.readTimer(timer, &nanoseconds));
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(getRenderInterfaceLocked().createGpuTimers(0), ZE_RESULT_NO_ERROR);
    }
}

}  // namespace
