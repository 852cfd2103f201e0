#include "engine/core/polling_semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/wait_object.h"

namespace {

using namespace Zizuz;

// The initial count is taken without the system semaphore; the wait past it
// sleeps until a release, and a closed semaphore starts again from its new
// initial count.
TEST(PPollingSemaphore, InitialCountsAreTakenAtOnceAndTheNextWaitSleepsUntilARelease) {
    PPollingSemaphore semaphore;
    EXPECT_EQ(semaphore.initialize(5, 4), ZE_RESULT_UNKNOWN_ERROR) << "more counts than the maximum";
    EXPECT_FALSE(semaphore.m_created);
    for (const std::uint32_t initial : {3u, 1u}) {
        SCOPED_TRACE(initial);
        ASSERT_EQ(semaphore.initialize(initial, 16), ZE_RESULT_NO_ERROR);
        for (std::uint32_t count = 0; count < initial; ++count) {
            EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(semaphore.m_count.load(), 0);
        std::atomic<bool> taken{false};
        std::thread waiter([&] {
            EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
            taken = true;
        });
        // Well past the waiter's polling: it is asleep on the system semaphore.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(taken.load());
        ASSERT_EQ(semaphore.release(1), ZE_RESULT_NO_ERROR);
        waiter.join();
        EXPECT_TRUE(taken.load());
        EXPECT_EQ(semaphore.m_count.load(), 0);
        EXPECT_EQ(Platform::waitForObject(semaphore.m_semaphore.m_handle, 0), Platform::WaitResult::TimedOut);
        semaphore.close();
        EXPECT_FALSE(semaphore.m_created);
    }
}

}  // namespace
