/*
 * Checks how events hand their signal to waiting threads. A wait on an auto-reset event uses the
 * signal up, while a manual-reset event stays signalled until resetEvent. The table-driven test
 * polls with a zero time-out on one thread, and the two threaded tests count how many waiters a
 * signal lets through. The last test passes handles that are not events.
 */
#include "platform/os/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/os/semaphore.h"

namespace {

// One kind of event with the results of two polls made straight after creation, before any
// setEvent.
struct EventCase {
    bool manualReset;
    bool initiallySignalled;
    Platform::WaitResult firstWait;
    Platform::WaitResult secondWait;
};

class EventKinds : public testing::TestWithParam<EventCase> {};

TEST_P(EventKinds, WaitsTakeOrKeepTheSignal) {
    const EventCase& c = GetParam();
    Platform::WaitHandle event = Platform::createEvent(c.manualReset, c.initiallySignalled);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(Platform::waitForObject(event, 0), c.firstWait);
    EXPECT_EQ(Platform::waitForObject(event, 0), c.secondWait);
    EXPECT_TRUE(Platform::setEvent(event));
    EXPECT_EQ(Platform::waitForObject(event, 0), Platform::WaitResult::Signalled);
    // The second poll tells the kinds apart: the first one has already used up an auto-reset
    // signal.
    EXPECT_EQ(Platform::waitForObject(event, 0),
              c.manualReset ? Platform::WaitResult::Signalled : Platform::WaitResult::TimedOut);
    EXPECT_TRUE(Platform::resetEvent(event));
    EXPECT_EQ(Platform::waitForObject(event, 0), Platform::WaitResult::TimedOut);
    Platform::closeHandle(event);
}

INSTANTIATE_TEST_SUITE_P(
    Event, EventKinds,
    testing::Values(EventCase{false, false, Platform::WaitResult::TimedOut, Platform::WaitResult::TimedOut},
                    EventCase{false, true, Platform::WaitResult::Signalled, Platform::WaitResult::TimedOut},
                    EventCase{true, false, Platform::WaitResult::TimedOut, Platform::WaitResult::TimedOut},
                    EventCase{true, true, Platform::WaitResult::Signalled, Platform::WaitResult::Signalled}));

TEST(Event, AutoResetWakesOneWaiterPerSignal) {
    Platform::WaitHandle event = Platform::createEvent(false, false);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        // The wait is bounded, so a lost signal shows up as a wrong count and not as a hang.
        if (Platform::waitForObject(event, 2000) == Platform::WaitResult::Signalled) {
            ++woken;
        }
    };
    std::thread a(waiter);
    std::thread b(waiter);
    Platform::setEvent(event);
    for (int i = 0; i < 1000 && woken == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Gives the other waiter time to wake wrongly, so that the count of 1 means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken, 1);
    // Set again only after the first signal was taken; an auto-reset event does not count signals,
    // so two early sets could merge into one.
    Platform::setEvent(event);
    a.join();
    b.join();
    EXPECT_EQ(woken, 2);
    Platform::closeHandle(event);
}

TEST(Event, ManualResetWakesEveryWaiter) {
    Platform::WaitHandle event = Platform::createEvent(true, false);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        if (Platform::waitForObject(event, Platform::kWaitInfinite) == Platform::WaitResult::Signalled) {
            ++woken;
        }
    };
    std::thread a(waiter);
    std::thread b(waiter);
    std::thread c(waiter);
    // A thread that has not reached its wait yet still gets through, because the event stays
    // signalled.
    Platform::setEvent(event);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(woken, 3);
    Platform::closeHandle(event);
}

TEST(Event, RefusesOtherKindsOfHandle) {
    EXPECT_FALSE(Platform::setEvent(nullptr));
    EXPECT_FALSE(Platform::resetEvent(nullptr));
    Platform::WaitHandle semaphore = Platform::createSemaphore(0, 1);
    EXPECT_FALSE(Platform::setEvent(semaphore));
    // The refused setEvent must not have released the semaphore either, so a poll still times out.
    EXPECT_EQ(Platform::waitForObject(semaphore, 0), Platform::WaitResult::TimedOut);
    Platform::closeHandle(semaphore);
}

}  // namespace
