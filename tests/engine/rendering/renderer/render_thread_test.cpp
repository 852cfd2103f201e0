/*
 * Checks how command lists travel from recorders through a 16-slot ring to the render thread, and
 * how callers wait for them. Several tests park the render thread with a hold, queue work behind
 * it, check that nothing moves, then release it and check order and counts. Callbacks report back
 * through the user pointer they were recorded with, so the objects behind it have to live until
 * the list has run, which sync() or a completion semaphore establishes. The later tests cover
 * stopping, flipping and the frames presented while the thread is held in presenting mode.
 */
#include "engine/rendering/renderer/render_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/sync_handle.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/render_statistics.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace std::chrono_literals;

using RenderThreadTest = ZizuzTest::RendererFixture;

// Callbacks that append their number to a shared order.
struct Order {
    // Guards the appends made on the render thread; the tests read m_seen without it, at times
    // when no callback can be running.
    std::mutex m_lock;
    std::vector<int> m_seen;
};
struct Mark {
    Order* m_order;
    int m_number;
};
void appendMark(PRenderCallbackArguments* arguments) {
    Mark* mark = static_cast<Mark*>(arguments->m_user);
    std::lock_guard<std::mutex> guard(mark->m_order->m_lock);
    mark->m_order->m_seen.push_back(mark->m_number);
}
// Polls a condition for up to 10 s: a loaded machine may start threads late.
template <class Condition>
void waitFor(Condition condition) {
    // Gives up silently after 1000 tries of 10 ms, so callers check the condition again
    // afterwards.
    for (int tries = 0; tries < 1000 && !condition(); ++tries) {
        std::this_thread::sleep_for(10ms);
    }
}

// Builds by hand a callback command, with the function at 8 and its argument at 16, so that a test
// can pass it straight to queueList() without a renderer or its windows.
PRenderCommand markCommand(Mark* mark) {
    PRenderCommand command{};
    command.m_opcode = kOpcodeCallback;
    command.put<PRenderCallback>(8, &appendMark);
    command.put<void*>(16, mark);
    return command;
}

TEST_F(RenderThreadTest, TheRenderThreadIsNamedAndRecognisesItself) {
    EXPECT_FALSE(isRenderThread());
    std::atomic<bool> onRenderThread{false};
    // The lambda captures nothing, because it has to convert to a plain function pointer; the flag
    // reaches it through m_user.
    ASSERT_EQ(m_renderer.recordCallback([](PRenderCallbackArguments* arguments) {
        static_cast<std::atomic<bool>*>(arguments->m_user)->store(isRenderThread());
    }, &onRenderThread), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_TRUE(onRenderThread.load());
    EXPECT_EQ(getRenderThread().getState(), PRenderThread::kStateRunning);
    EXPECT_EQ(getRenderThread().m_started, 1u);
}

TEST_F(RenderThreadTest, TheSeventeenthListWaitsForAFreeSlotAndListsRunInKickOrder) {
    ZizuzTest::RenderThreadHold hold;
    hold.hold(m_renderer);
    Order order;
    Mark marks[16];
    PRenderCommand commands[16];
    for (int index = 0; index < 16; ++index) {
        marks[index] = {&order, index};
        commands[index] = markCommand(&marks[index]);
    }
    std::atomic<int> queued{0};
    std::thread producer([&] {
        for (PRenderCommand& command : commands) {
            // Each command is a list of its own, from its address to one past it. The sixteenth
            // call is the seventeenth list counting the held one, so it blocks and its increment
            // is not reached until the release.
            getRenderThread().queueList(&command, &command + 1, nullptr);
            ++queued;
        }
    });
    waitFor([&] { return queued.load() >= 15; });
    std::this_thread::sleep_for(100ms);
    // An EXPECT, not an ASSERT: returning here would destroy a producer thread that is still
    // joinable, which terminates the program.
    EXPECT_EQ(queued.load(), 15) << "the held list and 15 more fill the ring";
    hold.release();
    producer.join();
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    std::vector<int> expected;
    for (int index = 0; index < 16; ++index) {
        expected.push_back(index);
    }
    EXPECT_EQ(order.m_seen, expected);
}

TEST_F(RenderThreadTest, ARecorderBlocksInAdvanceWindowsWhileItsSixteenWindowsAreInUse) {
    ZizuzTest::RenderThreadHold hold;
    hold.hold(m_renderer);
    PRenderStatistics& statistics = getRenderStatistics();
    // The counter is shared and has already seen earlier kicks, so only the difference from this
    // baseline is compared.
    const std::uint32_t kicks = statistics.m_kicks.current();
    std::atomic<int> kicked{0};
    std::thread recorder([&] {
        for (int index = 0; index < 15; ++index) {
            (void)m_renderer.setDepthWrite(true);
            (void)m_renderer.kick();
            ++kicked;
        }
    });
    waitFor([&] { return statistics.m_kicks.current() - kicks >= 15; });
    std::this_thread::sleep_for(100ms);
    // The held list and 15 more occupy all 16 windows. The fifteenth kick() has queued its list
    // and been counted, but cannot return without a next window, so kicked stays one behind the
    // statistic.
    EXPECT_EQ(kicked.load(), 14);
    EXPECT_EQ(statistics.m_kicks.current() - kicks, 15u) << "the fifteenth list is in the ring; its recorder waits for a window";
    hold.release();
    recorder.join();
    EXPECT_EQ(kicked.load(), 15);
}

TEST_F(RenderThreadTest, ASlotReservedForAJobRunsBeforeALaterKickEvenWhenFilledAfterIt) {
    Order order;
    Mark job{&order, 1};
    Mark later{&order, 2};
    // Reserving fixes the job's place in the ring before the later kick takes the next slot; the
    // render thread may not pass it while it is unfilled.
    PRenderThreadSlot* slot = getRenderThread().reserveSlot();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(m_renderer.recordCallback(&appendMark, &later), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);

    alignas(16) static std::uint8_t jobMemory[4096 + 4096];
    PRendererForJobs jobRenderer;
    ASSERT_EQ(jobRenderer.setBuffers(jobMemory, jobMemory + 4096, 4096, 4096, 1), ZE_RESULT_NO_ERROR);
    // The renderer gets the address of the pointer, not the slot itself, so that its kick can set
    // the pointer to null and a second kick finds nothing to deliver.
    jobRenderer.m_jobSlot = &slot;
    ASSERT_EQ(jobRenderer.recordCallback(&appendMark, &job), ZE_RESULT_NO_ERROR);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(order.m_seen.empty()) << "the later list waits behind the reserved slot";
    ASSERT_EQ(jobRenderer.kick(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(slot, nullptr) << "delivered";
    EXPECT_EQ(jobRenderer.kick(), ZE_RESULT_INVALID_ARGUMENT) << "a slot is delivered once";
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(order.m_seen, (std::vector<int>{1, 2}));
}

TEST_F(RenderThreadTest, AnEmptyListReleasesItsCompletionAndItsSlot) {
    PSemaphore completion;
    ASSERT_EQ(completion.initialize(0, 100), ZE_RESULT_NO_ERROR);
    // 40 lists go round the 16 slots twice and 8 further, so an empty list that kept its slot
    // would block this loop.
    for (int list = 0; list < 40; ++list) {
        ASSERT_EQ(getRenderThread().queueList(nullptr, nullptr, &completion), ZE_RESULT_NO_ERROR);
    }
    for (int list = 0; list < 40; ++list) {
        ASSERT_EQ(PSyncEvent::timedWait(completion.m_handle, 5000), ZE_RESULT_NO_ERROR);
    }
    // All 40 counts have been taken, so a wait with no timeout fails; success here would mean that
    // some list released its completion twice.
    EXPECT_EQ(PSyncEvent::timedWait(completion.m_handle, 0), ZE_RESULT_INVALID_ARGUMENT);
    (void)closeSyncHandle(&completion.m_handle);
}

// A completion count is taken once per executed list, whether the waiter
// finds it at once, polls for it or sleeps until a held list ends.
TEST_F(RenderThreadTest, WaitingForACompletionTakesOneCountPerListPollingOrAsleep) {
    PSemaphore completion;
    ASSERT_EQ(completion.initialize(0, 100), ZE_RESULT_NO_ERROR);
    for (int list = 0; list < 40; ++list) {
        ASSERT_EQ(getRenderThread().queueList(nullptr, nullptr, &completion), ZE_RESULT_NO_ERROR);
    }
    for (int list = 0; list < 40; ++list) {
        ASSERT_EQ(getRenderThread().waitForCompletion(completion), ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(PSyncEvent::timedWait(completion.m_handle, 0), ZE_RESULT_INVALID_ARGUMENT) << "one count per wait";

    ZizuzTest::RenderThreadHold hold;
    hold.hold(m_renderer);
    ASSERT_EQ(getRenderThread().queueList(nullptr, nullptr, &completion), ZE_RESULT_NO_ERROR);
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        EXPECT_EQ(getRenderThread().waitForCompletion(completion), ZE_RESULT_NO_ERROR);
        woken = true;
    });
    // Far past the waiter's polling: it sleeps on the semaphore by now.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(woken.load()) << "the list behind the held one has not run";
    hold.release();
    waitFor([&] { return woken.load(); });
    // Saved before the rescue below, since the count released by hand would also set woken and
    // hide the failure. Without that count, join() would hang on a waiter that was not woken.
    const bool ended = woken.load();
    if (!ended) {
        (void)completion.release(1);
    }
    waiter.join();
    EXPECT_TRUE(ended) << "the sleeping waiter is woken by the list's completion";
    EXPECT_EQ(PSyncEvent::timedWait(completion.m_handle, 0), ZE_RESULT_INVALID_ARGUMENT);
    (void)closeSyncHandle(&completion.m_handle);
}

TEST_F(RenderThreadTest, SyncReturnsAtOnceBeforeStartAndAfterStopAndStopTwiceIsHarmless) {
    getRenderThread().stop();
    EXPECT_EQ(getRenderThread().getState(), PRenderThread::kStateStopping);
    EXPECT_EQ(getRenderThread().m_started, 0u);
    EXPECT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    getRenderThread().stop();
    // A thread object that was never started has nothing to wait for or end: sync() succeeds and
    // stop() leaves the state at not started, unlike the stopped one above, which stays at
    // stopping.
    PRenderThread fresh;
    EXPECT_EQ(fresh.sync(), ZE_RESULT_NO_ERROR);
    fresh.stop();
    EXPECT_EQ(fresh.getState(), PRenderThread::kStateNotStarted);
}

TEST_F(RenderThreadTest, OfFiveThreadsInSyncFourWaitOnEventsAndAllReturnAfterTheHeldList) {
    ZizuzTest::RenderThreadHold hold;
    hold.hold(m_renderer);
    std::atomic<int> returned{0};
    std::vector<std::thread> waiters;
    for (int index = 0; index < 5; ++index) {
        waiters.emplace_back([&] {
            (void)getRenderThread().sync();
            ++returned;
        });
    }
    // Each claimed waiter holds one bit, so 0xF means that four are taken. The fifth thread finds
    // none free and must still not return before the held list ends.
    waitFor([] { return getRenderThread().getWaiterMask() == 0xF; });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(getRenderThread().getWaiterMask(), 0xFu) << "four claimed waiters, the fifth spins";
    EXPECT_EQ(returned.load(), 0);
    hold.release();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(returned.load(), 5);
    EXPECT_EQ(getRenderThread().getWaiterMask(), 0u);
}

// A kick before the thread runs must neither wait on a ring that does not
// exist nor lose its window and its references.
TEST_F(RenderThreadTest, AListKickedWithoutARunningThreadIsDroppedButGivesBackItsWindowAndCounters) {
    getRenderThread().stop();
    ZizuzTest::RecordingSink sink;
    PTexture2D texture;
    const PFifoReference reference{&texture, PTexture2D::getStaticClassDescriptor()};
    // 40 kicks exceed the 16 windows, so a dropped list that kept its window would leave the
    // recorder stuck. No sync is needed before reading the use count, as no render thread is there
    // to lower it later.
    for (int kick = 0; kick < 40; ++kick) {
        ASSERT_EQ(m_renderer.addFifoReferences(&reference, 1), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(texture.getBuffer(0)->m_useCount, 0);
    const std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Render thread running without initialize() being called.\n");
    EXPECT_EQ(sink.levels()[0], 1u);
}

TEST_F(RenderThreadTest, FlipInsideASceneRefusesAtOnce) {
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(m_renderer.flip(), ZE_RESULT_ALREADY_SET);
    // Well below the 1000 ms that one try at waiting for a present takes, so the refusal has to
    // come before any waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
}

std::atomic<int> g_waitCalls{0};
// Releasing the hold from inside the callback is what lets the second flip finish: the first
// present is queued behind the held list and cannot run until then.
void countWait(void* user) {
    ++g_waitCalls;
    static_cast<ZizuzTest::RenderThreadHold*>(user)->release();
}

TEST_F(RenderThreadTest, ASecondFlipWaitsForTheFirstPresentCallingTheWaitCallbackBetweenTries) {
    ZizuzTest::RenderThreadHold hold;
    hold.hold(m_renderer);
    g_waitCalls = 0;
    setWaitCallback(&countWait, &hold);
    ASSERT_EQ(m_renderer.flip(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(m_renderer.flip(), ZE_RESULT_NO_ERROR);
    // The bound sits 100 ms under the full try to leave room for timer tolerance.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 900ms) << "one 1000 ms try ran out";
    EXPECT_GE(g_waitCalls.load(), 1);
    // The callback's user pointer refers to the local hold, so it must be cleared before this test
    // returns.
    setWaitCallback(nullptr, nullptr);
    run();
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(renderInterface().m_swapChain, &info));
    EXPECT_EQ(m_renderer.m_frameCounter, 2u);
    EXPECT_EQ(info.presentCount, m_renderer.m_frameCounter);
}

TEST_F(RenderThreadTest, HoldPresentingShowsClearedFramesUntilTheNextSync) {
    {
        // A small back buffer: clearing 1280 x 720 in memory takes longer than a held frame.
        PDeviceContextLockGuard lock;
        // The device is replaced under the lock, and the scope ends before presenting starts, so
        // that the render thread can take the device. The present count is read afterwards, from
        // the new swap chain.
        getRenderInterfaceLocked().releaseDevice();
        ASSERT_EQ(getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, reinterpret_cast<HWND>(&m_window)),
                  ZE_RESULT_NO_ERROR);
    }
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(renderInterface().m_swapChain, &info));
    const UINT presentsBefore = info.presentCount;
    const std::uint32_t heldBefore = getRenderThread().getHeldPresentCount();
    ASSERT_EQ(getRenderThread().startHoldPresenting(), ZE_RESULT_NO_ERROR);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    const std::uint32_t held = getRenderThread().getHeldPresentCount() - heldBefore;
    // About one frame every 14 ms; a loaded machine shows fewer.
    EXPECT_GE(held, 3u);
    // Integer division gives 21 frames in 300 ms, and one more is allowed for the edges, so at
    // most 22.
    EXPECT_LE(held, 300u / 14u + 1u);
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(renderInterface().m_swapChain, &info));
    EXPECT_EQ(info.presentCount - presentsBefore, held);
    // Long enough for about four more frames, had the sync not ended the presenting.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(getRenderThread().getHeldPresentCount() - heldBefore, held) << "the sync ended it";
    for (const float* colour : renderInterface().m_clearColours) {
        EXPECT_EQ(colour[3], 0.0f) << "transparent black";
    }
    const std::uint8_t* image = nullptr;
    UINT pitch = 0, width = 0, height = 0;
    ASSERT_TRUE(Platform::D3D11::nullPresentedImage(renderInterface().m_swapChain, &image, &pitch, &width, &height));
    // The OR is 0 only when all four bytes of the first pixel are 0, alpha included.
    EXPECT_EQ(image[0] | image[1] | image[2] | image[3], 0) << "a cleared frame was shown";
}

}  // namespace
