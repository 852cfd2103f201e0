/*
 * Tests the count limits of a semaphore: how its maximum is lowered, when a release is refused and
 * which starting counts are rejected. A release reports the count from before it through an
 * optional pointer, which lets the tests see the count without waiting. Tests that create a
 * semaphore close its handle themselves.
 */
#include "engine/core/semaphore.h"

#include <gtest/gtest.h>

#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"

namespace {

TEST(PSemaphore, MaximumAboveTheSignedRangeIsLowered) {
    Zizuz::PSemaphore semaphore;
    ASSERT_EQ(semaphore.initialize(0, 0xFFFFFFFFu), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t previous = 99;
    EXPECT_EQ(semaphore.release(2147483647u, &previous), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(previous, 0u);
    // The maximum is 2147483647: one more is refused.
    EXPECT_EQ(semaphore.release(1), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    Zizuz::closeSyncHandle(&semaphore.m_handle);
}

TEST(PSemaphore, ReleasePastTheMaximumFailsAndKeepsTheCount) {
    Zizuz::PSemaphore semaphore;
    ASSERT_EQ(semaphore.initialize(1, 2), Zizuz::ZE_RESULT_NO_ERROR);
    // 1 + 2 would pass the maximum of 2, so nothing is added, not even the one that would fit. The
    // next release therefore still reports 1.
    EXPECT_EQ(semaphore.release(2), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    std::uint32_t previous = 99;
    EXPECT_EQ(semaphore.release(1, &previous), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(previous, 1u);
    EXPECT_EQ(Zizuz::PSyncEvent::wait(semaphore.m_handle), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PSyncEvent::wait(semaphore.m_handle), Zizuz::ZE_RESULT_NO_ERROR);
    // The two waits above used up the count of 2, so this one runs out of time.
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(semaphore.m_handle, 5), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    Zizuz::closeSyncHandle(&semaphore.m_handle);
}

TEST(PSemaphore, CountsOutOfRangeFail) {
    Zizuz::PSemaphore semaphore;
    EXPECT_EQ(semaphore.initialize(3, 2), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(semaphore.initialize(0, 0), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    // 0x80000000 is one above the lowered maximum of 2147483647; the starting count is not lowered
    // along with it.
    EXPECT_EQ(semaphore.initialize(0x80000000u, 0xFFFFFFFFu), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(semaphore.m_handle, nullptr);
    EXPECT_EQ(semaphore.release(1), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
}

}  // namespace
