/*
 * Checks how waiting ends when nothing can be signalled: a null handle fails at once, even with an
 * infinite wait, and an event left alone runs into its timeout.
 */
#include "platform/os/wait_object.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/os/event.h"

namespace {

TEST(WaitObject, NullHandleFailsAndCannotBeClosed) {
    EXPECT_EQ(Platform::waitForObject(nullptr, 0), Platform::WaitResult::Failed);
    EXPECT_EQ(Platform::waitForObject(nullptr, Platform::kWaitInfinite), Platform::WaitResult::Failed);
    EXPECT_FALSE(Platform::closeHandle(nullptr));
}

TEST(WaitObject, TimedWaitLastsAboutItsTime) {
    Platform::WaitHandle event = Platform::createEvent(true, false);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Platform::waitForObject(event, 30), Platform::WaitResult::TimedOut);
    const auto waited = std::chrono::steady_clock::now() - before;
    // The lower bound is exact because a wait may not end early; the upper one is wide to allow
    // for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    Platform::closeHandle(event);
}

}  // namespace
