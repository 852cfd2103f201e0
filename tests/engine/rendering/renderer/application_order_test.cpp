/*
 * Runs the process-wide render thread and render interface by hand on the null device, without a
 * fixture, so each test does its own set-up and shut-down. The first creates a 64 x 32 swap chain,
 * starts the thread, sets up a renderer and compares the counters after three frames with the
 * presents the swap chain saw. The second queues a single callback to show which thread a
 * pending-use wait can block.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "platform/d3d11/null_device.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The application's start-up and shut-down order around a few frames.
TEST(RendererApplicationOrder, StartsHoldsPresentsFramesAndShutsDown) {
    ASSERT_EQ(initRenderThreadGlobals(), ZE_RESULT_NO_ERROR);
    int window = 0;
    {
        PDeviceContextLockGuard lock;
        // A new device replaces the last test's, whose targets would stay bound.
        getRenderInterfaceLocked().releaseDevice();
        // The window handle is just the address of a local int: there is no real window behind it.
        ASSERT_EQ(getRenderInterfaceLocked().createDeviceAndSwapChain(64, 32, 1, true, false, reinterpret_cast<HWND>(&window)),
                  ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(getRenderThread().start(), ZE_RESULT_NO_ERROR);
    // The thread's and the interface's counters run on from earlier tests of
    // the process; the new swap chain's start at 0.
    const std::uint32_t heldBefore = getRenderThread().getHeldPresentCount();
    const std::uint32_t framesBefore = getRenderThread().getPresentedFrames();
    const std::uint32_t scenesBefore = getRenderInterface().m_sceneCount;
    constexpr std::uint32_t kBlock = 10u << 20;
    // One block of 10 MiB serves both areas of the renderer: 8 MiB of data and 2 MiB of commands.
    std::uint8_t* memory = static_cast<std::uint8_t*>(std::aligned_alloc(16, kBlock));
    PRenderer renderer;
    ASSERT_EQ(renderer.initialize(memory, 8u << 20, 2u << 20), ZE_RESULT_NO_ERROR);
    // No viewport was set, so initialize took 64 and 32 from the swap chain. The device therefore
    // has to exist first.
    EXPECT_EQ(renderer.m_viewport[2], 64);
    EXPECT_EQ(renderer.m_viewport[3], 32);
    ASSERT_EQ(getRenderThread().startHoldPresenting(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(getRenderThread().isHoldingPresentation());

    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(renderer.beginScene(11), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.endScene(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.flip(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.kick(), ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(getRenderThread().isHoldingPresentation()) << "the first kick ends holding";
    }
    ASSERT_EQ(waitForRenderThread(), ZE_RESULT_NO_ERROR);
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(getRenderInterface().m_swapChain, &info));
    // How many presents the holding made depends on timing, so the checks use the measured number.
    // With 5 held presents, the scene count must have risen by 5 + 3 = 8.
    const std::uint32_t held = getRenderThread().getHeldPresentCount() - heldBefore;
    EXPECT_EQ(info.presentCount, held + renderer.m_frameCounter);
    EXPECT_EQ(getRenderThread().getPresentedFrames() - framesBefore, 3u);
    EXPECT_EQ(getRenderInterface().m_sceneCount - scenesBefore, held + 3u);

    // The thread stops before the renderer and device go, and the block is freed last because the
    // renderer's areas lie in it.
    getRenderThread().stop();
    EXPECT_EQ(renderer.terminate(), ZE_RESULT_NO_ERROR);
    getRenderInterfaceLocked().releaseDevice();
    destroyDeviceContextLock();
    std::free(memory);
}

// The render thread alone lowers pending-use counters: its own waits on them
// are skipped, other threads wait until the commands ran.
TEST(RendererApplicationOrder, WaitsOnPendingUseAreSkippedOnTheRenderThread) {
    ASSERT_EQ(initRenderThreadGlobals(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(getRenderThread().start(), ZE_RESULT_NO_ERROR);
    // Static, so the lambda can name it without a capture and still convert to a plain function
    // pointer.
    static std::int32_t counter = 1;
    PRenderCommand command{};
    command.m_opcode = kOpcodeCallback;
    command.put<PRenderCallback>(8, [](PRenderCallbackArguments*) { waitForPendingUses(counter); });
    getRenderThread().queueList(&command, &command + 1, nullptr);
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR) << "the callback did not wait on a counter of 1";
    // Nothing else lowers this counter, so waiting here while it was still 1 would block this
    // thread for good.
    counter = 0;
    waitForPendingUses(counter);
    getRenderThread().stop();
}

}  // namespace
