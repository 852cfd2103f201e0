/*
 * Tests an event that can be set, reset and waited for, with or without a time limit. Option bits
 * given to initialize choose whether a wait clears the event and whether it starts signalled. The
 * waits are static and work on the bare handle, so they can also be tried with null. A timed wait
 * that runs out gives ZE_RESULT_INVALID_ARGUMENT, which is the expected answer in many checks
 * here.
 */
#include "engine/core/sync_event.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/sync_handle.h"

namespace {

// Option bits and the results expected from two polls made right after the event is created.
struct EventCase {
    std::uint32_t options;
    Zizuz::PResult firstWait;
    Zizuz::PResult secondWait;
};

class PSyncEventOptions : public testing::TestWithParam<EventCase> {};

TEST_P(PSyncEventOptions, OptionBitsChooseResetKindAndStartState) {
    const EventCase& c = GetParam();
    Zizuz::PSyncEvent event;
    ASSERT_EQ(event.initialize(c.options), Zizuz::ZE_RESULT_NO_ERROR);
    // A time of 0 polls without blocking. The first poll shows the starting state, and the second
    // shows whether the first one used up the signal.
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 0), c.firstWait);
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 0), c.secondWait);
    EXPECT_EQ(event.set(), Zizuz::ZE_RESULT_NO_ERROR);
    // This wait has no time limit, so it must come after the set, or the test would hang.
    EXPECT_EQ(Zizuz::PSyncEvent::wait(event.m_handle), Zizuz::ZE_RESULT_NO_ERROR);
    const bool autoReset = (c.options & Zizuz::PSyncEvent::kAutoReset) != 0;
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 0),
              autoReset ? Zizuz::ZE_RESULT_INVALID_ARGUMENT : Zizuz::ZE_RESULT_NO_ERROR);
    // For an auto-reset event the wait above already cleared the signal; resetting it once more
    // still succeeds.
    EXPECT_EQ(event.reset(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    Zizuz::closeSyncHandle(&event.m_handle);
}

constexpr Zizuz::PResult kSignalled = Zizuz::ZE_RESULT_NO_ERROR;
constexpr Zizuz::PResult kTimedOut = Zizuz::ZE_RESULT_INVALID_ARGUMENT;

INSTANTIATE_TEST_SUITE_P(PSyncEvent, PSyncEventOptions,
                         testing::Values(EventCase{0, kTimedOut, kTimedOut},        // manual, clear
                                         EventCase{1, kTimedOut, kTimedOut},        // auto, clear
                                         EventCase{2, kSignalled, kSignalled},      // manual, signalled
                                         EventCase{3, kSignalled, kTimedOut}));     // auto, signalled

TEST(PSyncEvent, TimedWaitGivesFiveAfterItsTime) {
    Zizuz::PSyncEvent event;
    ASSERT_EQ(event.initialize(Zizuz::PSyncEvent::kAutoReset), Zizuz::ZE_RESULT_NO_ERROR);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 25), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(25));
    std::thread setter([&event] { event.set(); });
    // It does not matter whether the set comes before or during this wait, since the signal stays
    // until a wait takes it. The 5000 is only an upper limit for a slow machine.
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(event.m_handle, 5000), Zizuz::ZE_RESULT_NO_ERROR);
    // The thread must be finished before the handle it uses is closed.
    setter.join();
    Zizuz::closeSyncHandle(&event.m_handle);
}

TEST(PSyncEvent, WaitOnAnUnusableHandleIsAFailureNotAWakeUp) {
    EXPECT_EQ(Zizuz::PSyncEvent::wait(nullptr), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    // The timed wait answers a null handle with the same result as a timeout, while the untimed
    // one above gives a different error.
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(nullptr, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    Zizuz::PSyncEvent never;
    EXPECT_EQ(never.set(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(never.reset(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    // Closing a handle that was never created counts as success, so cleanup code needs no check of
    // its own.
    EXPECT_EQ(Zizuz::closeSyncHandle(&never.m_handle), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
