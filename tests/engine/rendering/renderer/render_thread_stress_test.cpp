#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

using RenderThreadStressTest = ZizuzTest::RendererFixture;

struct Progress {
    // Written only by the render thread.
    std::uint32_t m_last = 0;
    std::atomic<std::uint32_t> m_ran{0};
    std::atomic<std::uint32_t> m_outOfOrder{0};
};
struct Step {
    Progress* m_progress;
    std::uint32_t m_number;
};

void checkStep(PRenderCallbackArguments* arguments) {
    Step* step = static_cast<Step*>(arguments->m_user);
    if (step->m_number != step->m_progress->m_last + 1) {
        step->m_progress->m_outOfOrder.fetch_add(1);
    }
    step->m_progress->m_last = step->m_number;
    step->m_progress->m_ran.fetch_add(1);
}

// One recorder with state commands, references and callbacks, and four
// threads syncing all the while; every callback runs once, in order.
TEST_F(RenderThreadStressTest, ARecorderAndFourSyncingThreadsKeepOrderAndCounters) {
    constexpr std::uint32_t kSteps = 3000;
    Progress progress;
    std::vector<Step> steps(kSteps);
    PTexture2D texture;
    const PFifoReference reference{&texture, PTexture2D::getStaticClassDescriptor()};
    std::atomic<bool> recording{true};
    std::vector<std::thread> syncers;
    std::atomic<std::uint32_t> syncs{0};
    for (int index = 0; index < 4; ++index) {
        syncers.emplace_back([&] {
            while (recording.load()) {
                (void)getRenderThread().sync();
                syncs.fetch_add(1);
            }
        });
    }
    for (std::uint32_t index = 0; index < kSteps; ++index) {
        steps[index] = {&progress, index + 1};
        ASSERT_EQ(m_renderer.setViewport(0, 0, 64 + static_cast<std::int32_t>(index % 64), 64), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.setDepthTest(index % 2 == 0, index % 8), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.addFifoReferences(&reference, 1), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.recordCallback(&checkStep, &steps[index]), ZE_RESULT_NO_ERROR);
        if (index % 3 == 0) {
            ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
        }
    }
    ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    // On a loaded machine the recording can end before a syncing thread has
    // run at all; the threads sync a few times against the running one first.
    while (syncs.load() < 4) {
        std::this_thread::yield();
    }
    recording = false;
    for (std::thread& syncer : syncers) {
        syncer.join();
    }
    EXPECT_EQ(progress.m_ran.load(), kSteps);
    EXPECT_EQ(progress.m_outOfOrder.load(), 0u);
    EXPECT_EQ(texture.getBuffer(0)->m_useCount, 0);
    EXPECT_GT(syncs.load(), 0u);
    EXPECT_EQ(getRenderThread().getWaiterMask(), 0u);
}

// Holds the render thread for about the given time without sleeping.
void spinFor(std::chrono::microseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
    }
}

struct SlowStep {
    Progress* m_progress;
    std::uint32_t m_number;
    std::uint32_t m_stallMicroseconds;
};

void checkSlowStep(PRenderCallbackArguments* arguments) {
    SlowStep* step = static_cast<SlowStep*>(arguments->m_user);
    if (step->m_stallMicroseconds != 0) {
        spinFor(std::chrono::microseconds(step->m_stallMicroseconds));
    }
    if (step->m_number != step->m_progress->m_last + 1) {
        step->m_progress->m_outOfOrder.fetch_add(1);
    }
    step->m_progress->m_last = step->m_number;
    step->m_progress->m_ran.fetch_add(1);
}

// A recorder far ahead of a render thread that now and then stalls inside a
// list takes a window again only once the list in it has run: a window
// reused early would have its commands overwritten while they execute.
// Stalls long enough for the recorder to fall asleep on its window, and
// recorder pauses long enough for the render thread to fall asleep on its
// ring, mix polling and sleeping hand-offs on both sides.
TEST_F(RenderThreadStressTest, ARecorderAheadOfAStallingRenderThreadReusesOnlyExecutedWindows) {
    constexpr std::uint32_t kLists = 300;
    constexpr std::uint32_t kStepsPerList = 64;
    Progress progress;
    std::vector<SlowStep> steps(kLists * kStepsPerList);
    for (std::uint32_t list = 0; list < kLists; ++list) {
        for (std::uint32_t index = 0; index < kStepsPerList; ++index) {
            const std::uint32_t number = list * kStepsPerList + index;
            // Mid-list stalls, so that the later commands of the list are
            // still to run while the recorder races on.
            std::uint32_t stall = 0;
            if (index == kStepsPerList / 2) {
                stall = list % 23 == 0 ? 300 : (list % 5 == 0 ? 20 : 0);
            }
            steps[number] = {&progress, number + 1, stall};
        }
    }
    for (std::uint32_t list = 0; list < kLists; ++list) {
        for (std::uint32_t index = 0; index < kStepsPerList; ++index) {
            ASSERT_EQ(m_renderer.recordCallback(&checkSlowStep, &steps[list * kStepsPerList + index]), ZE_RESULT_NO_ERROR);
        }
        ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
        if (list % 37 == 36) {
            std::this_thread::sleep_for(std::chrono::microseconds(400));
        }
    }
    ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(progress.m_ran.load(), kLists * kStepsPerList);
    EXPECT_EQ(progress.m_outOfOrder.load(), 0u);
}

}  // namespace
