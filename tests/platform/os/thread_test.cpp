/*
 * Checks thread creation, naming, priority, exit codes and sleeping by comparing what the Platform
 * calls report with what the system says inside the thread. Several tests have a thread fill a
 * record on its creator's stack, so the creator waits for the thread's end before reading it.
 * Others hold a thread at an event to look at it while it runs, and let it go by setting the
 * event. A thread handle becomes signalled when its thread ends and is closed separately, which
 * may happen earlier.
 */
#include "platform/os/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/os/event.h"

namespace {

struct Seen {
    char osName[32] = {};
    std::string fullName;
    int nice = 0;
    int policy = -1;
    std::uint32_t id = 0;
};

// Runs in the new thread and notes its own name, nice value, policy and id; the creator must not
// read or drop the record before the thread has ended.
std::uint32_t recordThread(void* argument) {
    auto* seen = static_cast<Seen*>(argument);
    ::pthread_getname_np(::pthread_self(), seen->osName, sizeof(seen->osName));
    seen->fullName = Platform::currentThreadName();
    // On Linux the nice value belongs to the single thread, so the thread id is passed in place of
    // a process id.
    seen->nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    seen->policy = ::sched_getscheduler(0);
    seen->id = Platform::currentThreadId();
    return 0;
}

// Starts recordThread and returns what it saw. With kept set, the handle goes to the caller, who
// must close it; otherwise it is closed here.
Seen runAndRecord(const char* name, Platform::ThreadPriority priority, Platform::WaitHandle* kept = nullptr) {
    Seen seen;
    Platform::ThreadStart start;
    start.entry = recordThread;
    start.argument = &seen;
    start.name = name;
    start.priority = priority;
    std::uint32_t id = 0;
    Platform::WaitHandle thread = Platform::createThread(start, &id);
    EXPECT_NE(thread, nullptr);
    // seen lives in this stack frame and the thread writes to it, so the wait has no time limit.
    EXPECT_EQ(Platform::waitForObject(thread, Platform::kWaitInfinite), Platform::WaitResult::Signalled);
    EXPECT_EQ(id, seen.id);
    if (kept != nullptr) {
        *kept = thread;
    } else {
        Platform::closeHandle(thread);
    }
    return seen;
}

TEST(Thread, LongNameIsKeptWholeAndCutForTheSystem) {
    Platform::WaitHandle thread = nullptr;
    const char* name = "ZizuzEngineWorkerThread12";
    Seen seen = runAndRecord(name, Platform::ThreadPriority::Normal, &thread);
    // The 25 characters are cut to the first 15 for the system, while the Platform calls still
    // give the full name.
    EXPECT_STREQ(seen.osName, "ZizuzEngineWork");
    EXPECT_EQ(std::strlen(seen.osName), Platform::kOsThreadNameLength);
    EXPECT_EQ(seen.fullName, name);
    EXPECT_STREQ(Platform::getThreadName(thread), name);
    Platform::closeHandle(thread);
    EXPECT_STREQ(Platform::currentThreadName(), "");
}

TEST(Thread, PriorityIsAStepOfTheThreadsNiceValue) {
    const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    // 19 is the highest nice value, so there would be no base + 1 to step to.
    if (base >= 19) {
        GTEST_SKIP() << "already at the lowest priority";
    }
    Platform::WaitHandle thread = nullptr;
    Seen below = runAndRecord("below", Platform::ThreadPriority::BelowNormal, &thread);
    // A higher nice value means a lower priority: from a base of 0 the thread runs at 1.
    EXPECT_EQ(below.nice, base + 1);
    EXPECT_EQ(Platform::getThreadPriority(thread), Platform::ThreadPriority::BelowNormal);
    Platform::closeHandle(thread);

    Seen normal = runAndRecord("normal", Platform::ThreadPriority::Normal, &thread);
    EXPECT_EQ(normal.nice, base);
    EXPECT_EQ(Platform::getThreadPriority(thread), Platform::ThreadPriority::Normal);
    Platform::closeHandle(thread);

    // Raising may be refused; the thread still starts, and its priority says what it got.
    Seen above = runAndRecord("above", Platform::ThreadPriority::AboveNormal, &thread);
    const Platform::ThreadPriority got = Platform::getThreadPriority(thread);
    // From a base of 0 the thread must have -1 if it reports AboveNormal, and 0 if it reports
    // anything else.
    EXPECT_EQ(above.nice, got == Platform::ThreadPriority::AboveNormal ? base - 1 : base);
    Platform::closeHandle(thread);
}

// A creator at the lowest nice value (a test run under nice 19) still gets
// a worker below itself: the idle policy, not a refused step reported as
// normal. Normal threads keep the creator's priority as they stand.
TEST(Thread, BelowNormalFromTheLowestNiceValueRunsUnderTheIdlePolicy) {
    Seen below;
    Seen normal;
    // Both start with a value other than the expected one, so a result that was not written can't
    // pass.
    Platform::ThreadPriority belowGot = Platform::ThreadPriority::Normal;
    Platform::ThreadPriority normalGot = Platform::ThreadPriority::BelowNormal;
    int creatorNice = 0;
    int creatorPolicy = -1;
    // The lowering is for good on this thread, so it runs on one of its own.
    std::thread creator([&] {
        // A failed ASSERT leaves only this lambda; creatorNice then stays 0 and the check after
        // the join stops the test.
        ASSERT_EQ(::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19), 0);
        creatorNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        creatorPolicy = ::sched_getscheduler(0);
        Platform::WaitHandle thread = nullptr;
        below = runAndRecord("below", Platform::ThreadPriority::BelowNormal, &thread);
        belowGot = Platform::getThreadPriority(thread);
        Platform::closeHandle(thread);
        normal = runAndRecord("normal", Platform::ThreadPriority::Normal, &thread);
        normalGot = Platform::getThreadPriority(thread);
        Platform::closeHandle(thread);
    });
    creator.join();
    ASSERT_EQ(creatorNice, 19);
    if (creatorPolicy != SCHED_OTHER && creatorPolicy != SCHED_BATCH) {
        GTEST_SKIP() << "the test runs under policy " << creatorPolicy;
    }
    EXPECT_EQ(below.policy, SCHED_IDLE);
    EXPECT_EQ(belowGot, Platform::ThreadPriority::BelowNormal);
    EXPECT_EQ(normal.policy, creatorPolicy);
    EXPECT_EQ(normal.nice, 19);
    EXPECT_EQ(normalGot, Platform::ThreadPriority::Normal);
}

// Stays alive until the event passed as the argument is set, then ends with a value unlikely to
// appear by chance.
std::uint32_t waitThenReturn(void* argument) {
    Platform::waitForObject(static_cast<Platform::WaitHandle>(argument), Platform::kWaitInfinite);
    return 0xC0FFEEu;
}

TEST(Thread, HandleSignalsTheEndAndKeepsTheExitCode) {
    Platform::WaitHandle release = Platform::createEvent(true, false);
    Platform::ThreadStart start;
    start.entry = waitThenReturn;
    start.argument = release;
    Platform::WaitHandle thread = Platform::createThread(start, nullptr);
    ASSERT_NE(thread, nullptr);
    std::uint32_t code = 0;
    EXPECT_FALSE(Platform::getThreadExitCode(thread, &code));
    EXPECT_EQ(Platform::waitForObject(thread, 10), Platform::WaitResult::TimedOut);
    Platform::setEvent(release);
    EXPECT_EQ(Platform::waitForObject(thread, Platform::kWaitInfinite), Platform::WaitResult::Signalled);
    // An ended thread stays signalled.
    EXPECT_EQ(Platform::waitForObject(thread, 0), Platform::WaitResult::Signalled);
    EXPECT_TRUE(Platform::getThreadExitCode(thread, &code));
    EXPECT_EQ(code, 0xC0FFEEu);
    EXPECT_TRUE(Platform::closeHandle(thread));
    Platform::closeHandle(release);
}

TEST(Thread, HandleClosedWhileRunningLetsTheThreadFinish) {
    // Static, because the entry lambda captures nothing and its argument already carries the
    // event.
    static std::atomic<bool> finished{false};
    finished = false;
    Platform::WaitHandle release = Platform::createEvent(true, false);
    Platform::ThreadStart start;
    start.entry = [](void* argument) -> std::uint32_t {
        Platform::waitForObject(static_cast<Platform::WaitHandle>(argument), Platform::kWaitInfinite);
        finished = true;
        return 0;
    };
    start.argument = release;
    Platform::WaitHandle thread = Platform::createThread(start, nullptr);
    ASSERT_NE(thread, nullptr);
    Platform::closeHandle(thread);
    Platform::setEvent(release);
    // With the handle closed there is nothing to wait on, so the flag is polled, for 1000 rounds
    // of a millisecond or more.
    for (int i = 0; i < 1000 && !finished; ++i) {
        Platform::sleepMilliseconds(1);
    }
    EXPECT_TRUE(finished);
    Platform::closeHandle(release);
}

// A thread's end and its handle's close race each other in every order:
// read after a wait, polled while the thread ends, or closed first. Under
// the sanitizers each order shows whether the last reference goes while the
// exit code is still being read.
TEST(Thread, EndsAndClosesInEitherOrderKeepTheExitCode) {
    for (int n = 0; n < 300; ++n) {
        Platform::ThreadStart start;
        start.entry = [](void* argument) -> std::uint32_t {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(argument));
        };
        // n + 1 makes the codes run from 1 to 300, so none equals the 0 that code starts with.
        start.argument = reinterpret_cast<void*>(static_cast<std::uintptr_t>(n + 1));
        Platform::WaitHandle thread = Platform::createThread(start, nullptr);
        ASSERT_NE(thread, nullptr);
        std::uint32_t code = 0;
        switch (n % 3) {
        case 0:
            ASSERT_EQ(Platform::waitForObject(thread, Platform::kWaitInfinite), Platform::WaitResult::Signalled);
            ASSERT_TRUE(Platform::getThreadExitCode(thread, &code));
            EXPECT_EQ(code, static_cast<std::uint32_t>(n + 1));
            break;
        case 1:
            // Polls without a wait, so the code may be read at the very moment the thread is
            // ending.
            while (!Platform::getThreadExitCode(thread, &code)) {
                Platform::yieldThread();
            }
            EXPECT_EQ(code, static_cast<std::uint32_t>(n + 1));
            break;
        // Here the handle is closed while the thread may still be running or not yet started.
        default:
            break;
        }
        EXPECT_TRUE(Platform::closeHandle(thread));
    }
}

// Writes both ends of a 131072-byte frame, which needs the stack to reach that far; volatile keeps
// the writes from being dropped. Returns 1 + 2 = 3.
std::uint32_t useLargeStackFrame(void*) {
    // Far more than the committed size asked for below.
    volatile char frame[128 * 1024];
    frame[0] = 1;
    frame[sizeof(frame) - 1] = 2;
    return static_cast<std::uint32_t>(frame[0] + frame[sizeof(frame) - 1]);
}

TEST(Thread, SmallStackSizeStillGetsTheDefaultReserve) {
    Platform::ThreadStart start;
    start.entry = useLargeStackFrame;
    // 0x2800 is 10240 bytes, far below the frame above, so a stack of only that size would
    // overflow.
    start.stackSize = 0x2800;
    Platform::WaitHandle thread = Platform::createThread(start, nullptr);
    ASSERT_NE(thread, nullptr);
    Platform::waitForObject(thread, Platform::kWaitInfinite);
    std::uint32_t code = 0;
    EXPECT_TRUE(Platform::getThreadExitCode(thread, &code));
    EXPECT_EQ(code, 3u);
    Platform::closeHandle(thread);
}

TEST(Thread, IdsAreSmallStableAndDistinct) {
    const std::uint32_t mine = Platform::currentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(Platform::currentThreadId(), mine);
    Seen first = runAndRecord("a", Platform::ThreadPriority::Normal);
    Seen second = runAndRecord("b", Platform::ThreadPriority::Normal);
    EXPECT_NE(first.id, 0u);
    EXPECT_NE(first.id, mine);
    // The first thread has ended before the second starts, so this also checks that its id is not
    // handed out again at once.
    EXPECT_NE(first.id, second.id);
}

TEST(Thread, RefusesMissingEntry) {
    Platform::ThreadStart start;
    EXPECT_EQ(Platform::createThread(start, nullptr), nullptr);
    EXPECT_FALSE(Platform::getThreadExitCode(nullptr, nullptr));
    EXPECT_STREQ(Platform::getThreadName(nullptr), "");
}

TEST(Sleep, LastsAtLeastTheGivenTime) {
    const auto before = std::chrono::steady_clock::now();
    Platform::sleepMilliseconds(20);
    // steady_clock doesn't jump when the system time is set, so the difference is real elapsed
    // time.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
    Platform::sleepMilliseconds(0);
    Platform::yieldThread();
}

}  // namespace
