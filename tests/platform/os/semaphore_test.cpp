/*
 * Checks counted semaphores through their handles: a successful wait takes one from the count, and
 * a release adds to it up to the maximum fixed at creation. Zero-length waits probe the count
 * without blocking, and the previous value reported by a release shows what it was before.
 */
#include "platform/os/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Semaphore, CountsAreTakenOneByOne) {
    Platform::WaitHandle semaphore = Platform::createSemaphore(2, 3);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(Platform::waitForObject(semaphore, 0), Platform::WaitResult::Signalled);
    EXPECT_EQ(Platform::waitForObject(semaphore, 0), Platform::WaitResult::Signalled);
    EXPECT_EQ(Platform::waitForObject(semaphore, 0), Platform::WaitResult::TimedOut);
    std::int32_t previous = -1;
    EXPECT_TRUE(Platform::releaseSemaphore(semaphore, 3, &previous));
    EXPECT_EQ(previous, 0);
    Platform::closeHandle(semaphore);
}

TEST(Semaphore, ReleasePastTheMaximumChangesNothing) {
    Platform::WaitHandle semaphore = Platform::createSemaphore(1, 2);
    // 1 + 2 would pass the maximum of 2, so the whole release is refused; the next one reports a
    // previous count of 1, showing that nothing was added.
    EXPECT_FALSE(Platform::releaseSemaphore(semaphore, 2, nullptr));
    std::int32_t previous = -1;
    EXPECT_TRUE(Platform::releaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(Platform::releaseSemaphore(semaphore, 1, nullptr));
    EXPECT_FALSE(Platform::releaseSemaphore(semaphore, 0, nullptr));
    Platform::closeHandle(semaphore);
}

TEST(Semaphore, RefusesCountsOutOfRange) {
    EXPECT_EQ(Platform::createSemaphore(0, 0), nullptr);
    EXPECT_EQ(Platform::createSemaphore(-1, 4), nullptr);
    EXPECT_EQ(Platform::createSemaphore(5, 4), nullptr);
    Platform::WaitHandle largest = Platform::createSemaphore(0, 2147483647);
    ASSERT_NE(largest, nullptr);
    EXPECT_TRUE(Platform::releaseSemaphore(largest, 2147483647, nullptr));
    // The count is at the largest signed 32-bit value, so adding 1 must be refused without
    // overflowing.
    EXPECT_FALSE(Platform::releaseSemaphore(largest, 1, nullptr));
    Platform::closeHandle(largest);
}

TEST(Semaphore, ReleaseOfManyWakesAsManyWaiters) {
    Platform::WaitHandle semaphore = Platform::createSemaphore(0, 8);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            if (Platform::waitForObject(semaphore, Platform::kWaitInfinite) == Platform::WaitResult::Signalled) {
                ++passed;
            }
        });
    }
    // Some waiters may not be waiting yet; the count keeps their share, so all four pass in either
    // case.
    EXPECT_TRUE(Platform::releaseSemaphore(semaphore, 4, nullptr));
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(passed, 4);
    // Four were added and four taken, so nothing is left.
    EXPECT_EQ(Platform::waitForObject(semaphore, 0), Platform::WaitResult::TimedOut);
    Platform::closeHandle(semaphore);
}

}  // namespace
