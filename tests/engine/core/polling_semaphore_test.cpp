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
// initial count. The same for the wait that sleeps without polling first.
TEST(PPollingSemaphore, InitialCountsAreTakenAtOnceAndTheNextWaitSleepsUntilARelease) {
    struct Wait {
        const char* m_name;
        PResult (PPollingSemaphore::*m_wait)();
    };
    for (const Wait& kind : {Wait{"polling first", &PPollingSemaphore::wait},
                             Wait{"without polling", &PPollingSemaphore::waitWithoutPolling}}) {
        SCOPED_TRACE(kind.m_name);
        PPollingSemaphore semaphore;
        EXPECT_EQ(semaphore.initialize(5, 4), ZE_RESULT_UNKNOWN_ERROR) << "more counts than the maximum";
        EXPECT_FALSE(semaphore.m_created);
        for (const std::uint32_t initial : {3u, 1u}) {
            SCOPED_TRACE(initial);
            ASSERT_EQ(semaphore.initialize(initial, 16), ZE_RESULT_NO_ERROR);
            for (std::uint32_t count = 0; count < initial; ++count) {
                EXPECT_EQ((semaphore.*kind.m_wait)(), ZE_RESULT_NO_ERROR);
            }
            EXPECT_EQ(semaphore.m_count.load(), 0);
            std::atomic<bool> taken{false};
            std::thread waiter([&] {
                EXPECT_EQ((semaphore.*kind.m_wait)(), ZE_RESULT_NO_ERROR);
                taken = true;
            });
            // Well past the waiter's polling: it is asleep on the system
            // semaphore, counted as its sleeper.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (semaphore.m_count.load() != -1 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(semaphore.m_count.load(), -1);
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
}

// A release that leaves its sleeper asleep gives the count at once (a
// thread that polls takes it) but wakes the sleeper only through the wake
// owed, which any thread may give later.
TEST(PPollingSemaphore, AReleaseLeavingItsSleeperAsleepGivesTheCountAndTheWakeComesLater) {
    PPollingSemaphore semaphore;
    ASSERT_EQ(semaphore.initialize(0, 16), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(semaphore.releaseLeavingSleepers(2), 0u) << "nobody sleeps: no wake is owed";
    EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(semaphore.m_count.load(), 0);

    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        EXPECT_EQ(semaphore.waitWithoutPolling(), ZE_RESULT_NO_ERROR);
        taken = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (semaphore.m_count.load() != -1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(semaphore.m_count.load(), -1);
    EXPECT_EQ(semaphore.releaseLeavingSleepers(3), 1u) << "one sleeper, whatever the count";
    EXPECT_EQ(semaphore.m_count.load(), 2) << "the sleeper's count is given, two are left";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken.load()) << "still asleep until its wake";
    std::thread([&] { EXPECT_EQ(semaphore.wakeSleepers(1), ZE_RESULT_NO_ERROR); }).join();
    waiter.join();
    EXPECT_TRUE(taken.load());
    EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(semaphore.wait(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(semaphore.m_count.load(), 0);
    EXPECT_EQ(Platform::waitForObject(semaphore.m_semaphore.m_handle, 0), Platform::WaitResult::TimedOut);
    semaphore.close();
}

}  // namespace
