/*
 * Checks mutexes reached through handles: waitForObject takes one, releaseMutex gives it back, and
 * closeHandle drops the handle. Ownership belongs to a thread, so whether a mutex is free has to
 * be asked from a second thread, which the helper starts and joins. The tests cover repeated
 * takes, sharing by name, an owner that ends while holding, and the limit on name length.
 */
#include "platform/os/named_mutex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/os/thread.h"

namespace {

// Tries the mutex from a fresh thread and reports the outcome, leaving it free again if the
// attempt got it. The calling thread can't ask this itself, since an owner's own wait succeeds.
Platform::WaitResult takeOnOtherThread(Platform::WaitHandle mutex, std::uint32_t milliseconds) {
    Platform::WaitResult result = Platform::WaitResult::Failed;
    std::thread other([&] {
        result = Platform::waitForObject(mutex, milliseconds);
        // Abandoned also hands over ownership, so it needs a release just as Signalled does.
        if (result == Platform::WaitResult::Signalled || result == Platform::WaitResult::Abandoned) {
            Platform::releaseMutex(mutex);
        }
    });
    other.join();
    return result;
}

TEST(NamedMutex, OwnerMayTakeItAgainAndMustReleaseEachTime) {
    Platform::WaitHandle mutex = Platform::createMutex(nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(Platform::waitForObject(mutex, 0), Platform::WaitResult::Signalled);
    EXPECT_EQ(Platform::waitForObject(mutex, 0), Platform::WaitResult::Signalled);
    EXPECT_TRUE(Platform::releaseMutex(mutex));
    // Two takes and one release leave one hold, so another thread still times out.
    EXPECT_EQ(takeOnOtherThread(mutex, 10), Platform::WaitResult::TimedOut);
    EXPECT_TRUE(Platform::releaseMutex(mutex));
    // Both holds are gone, so a third release has nothing to give back.
    EXPECT_FALSE(Platform::releaseMutex(mutex));
    EXPECT_EQ(takeOnOtherThread(mutex, 10), Platform::WaitResult::Signalled);
    Platform::closeHandle(mutex);
}

TEST(NamedMutex, OneNameSharesOneMutexAndUnnamedArePrivate) {
    Platform::WaitHandle first = Platform::createMutex("KX3EffectLoader");
    Platform::WaitHandle second = Platform::createMutex("KX3EffectLoader");
    Platform::WaitHandle other = Platform::createMutex("KX3SoundThread");
    Platform::WaitHandle privateA = Platform::createMutex(nullptr);
    Platform::WaitHandle privateB = Platform::createMutex("");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_NE(privateA, privateB);

    EXPECT_EQ(Platform::waitForObject(first, 0), Platform::WaitResult::Signalled);
    // This thread holds first, and second is the same mutex, so another thread finds it taken.
    EXPECT_EQ(takeOnOtherThread(second, 10), Platform::WaitResult::TimedOut);
    EXPECT_EQ(takeOnOtherThread(other, 10), Platform::WaitResult::Signalled);
    EXPECT_TRUE(Platform::releaseMutex(first));

    EXPECT_EQ(Platform::waitForObject(privateA, 0), Platform::WaitResult::Signalled);
    EXPECT_EQ(takeOnOtherThread(privateB, 10), Platform::WaitResult::Signalled);
    EXPECT_TRUE(Platform::releaseMutex(privateA));
    // first and second are equal, yet both are closed: each createMutex call is matched by its own
    // closeHandle.
    for (Platform::WaitHandle handle : {first, second, other, privateA, privateB}) {
        EXPECT_TRUE(Platform::closeHandle(handle));
    }
    // Once every handle is closed the name is free for a new mutex.
    Platform::WaitHandle again = Platform::createMutex("KX3EffectLoader");
    EXPECT_EQ(takeOnOtherThread(again, 0), Platform::WaitResult::Signalled);
    Platform::closeHandle(again);
}

TEST(NamedMutex, OwnerEndingWhileHoldingItAbandonsIt) {
    Platform::WaitHandle mutex = Platform::createMutex("abandoned-by-owner");
    Platform::ThreadStart start;
    start.entry = [](void* argument) -> std::uint32_t {
        return Platform::waitForObject(static_cast<Platform::WaitHandle>(argument), 0) ==
                       Platform::WaitResult::Signalled
                   ? 1
                   : 0;
    };
    start.argument = mutex;
    Platform::WaitHandle thread = Platform::createThread(start, nullptr);
    // The thread must have ended before the mutex is tried, as its end is what abandons it.
    Platform::waitForObject(thread, Platform::kWaitInfinite);
    std::uint32_t took = 0;
    Platform::getThreadExitCode(thread, &took);
    Platform::closeHandle(thread);
    ASSERT_EQ(took, 1u);
    EXPECT_EQ(Platform::waitForObject(mutex, 1000), Platform::WaitResult::Abandoned);
    // The new owner holds it normally from then on.
    EXPECT_TRUE(Platform::releaseMutex(mutex));
    EXPECT_EQ(Platform::waitForObject(mutex, 0), Platform::WaitResult::Signalled);
    EXPECT_TRUE(Platform::releaseMutex(mutex));
    Platform::closeHandle(mutex);
}

TEST(NamedMutex, RefusesNamesLongerThanTheLimit) {
    const std::string longest(Platform::kMaximumMutexNameLength, 'm');
    Platform::WaitHandle mutex = Platform::createMutex(longest.c_str());
    EXPECT_NE(mutex, nullptr);
    Platform::closeHandle(mutex);
    // The limit itself is accepted, and one character more is refused with a null handle.
    EXPECT_EQ(Platform::createMutex((longest + "m").c_str()), nullptr);
    EXPECT_FALSE(Platform::releaseMutex(nullptr));
}

}  // namespace
