/*
 * Checks that a critical section counts repeated entries by its owner and shuts out other threads,
 * and that a condition variable sleep ends on a time-out or a wake. Ownership is probed with
 * tryEnter from a second thread, since the owner's own attempt would succeed.
 */
#include "platform/os/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/os/condition_variable.h"
#include "platform/os/wait_object.h"

namespace {

bool enterFromOtherThread(Platform::CriticalSection& section) {
    bool entered = false;
    std::thread other([&] {
        entered = section.tryEnter();
        if (entered) {
            section.leave();
        }
    });
    other.join();
    return entered;
}

TEST(CriticalSection, OwnerEntersAgainAndOthersWaitForTheLastLeave) {
    Platform::CriticalSection section;
    section.enter();
    EXPECT_TRUE(section.tryEnter());
    section.leave();
    // Two entries and one leave: the owner still holds it once.
    EXPECT_FALSE(enterFromOtherThread(section));
    section.leave();
    EXPECT_TRUE(enterFromOtherThread(section));
}

TEST(ConditionVariable, SleepEndsOnWakeOrTimeOut) {
    Platform::CriticalSection section;
    Platform::ConditionVariable condition;
    section.enter();
    EXPECT_FALSE(condition.sleep(section, 10));

    bool ready = false;
    std::thread waker([&] {
        section.enter();
        ready = true;
        condition.wakeAll();
        section.leave();
    });
    // ready is tested again after every wake, so an early wake-up does no harm.
    while (!ready) {
        condition.sleep(section, Platform::kWaitInfinite);
    }
    section.leave();
    waker.join();
    EXPECT_TRUE(ready);
}

}  // namespace
