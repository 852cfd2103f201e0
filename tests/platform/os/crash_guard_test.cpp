/*
 * Checks that a crash inside a body run by runGuarded reaches the given filter on a separate
 * signal stack, and that a thread without a guard does not reach it. Small bodies crash in
 * different ways, runOnGuardedThread starts them on a new thread, and reportAndExit prints what it
 * saw and ends the process with a known code. The death tests let this happen in a child process
 * and match its exit status and stderr. The last test guards the calling thread itself and
 * compares its signal stack before and after.
 */
#include "platform/os/crash_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/thread.h"

namespace {

// Exit code of the test filter, so a death by the filter is told from any other.
constexpr int kFilterExit = 3;

void reportAndExit(const Platform::CrashInfo& info, void* context) {
    // With a null first argument sigaltstack changes nothing and reports the calling thread's
    // setting. SS_ONSTACK is set while the caller is running on the alternate stack.
    stack_t stack = {};
    ::sigaltstack(nullptr, &stack);
    std::fprintf(stderr, "filter %s: signal %d address %p %s\n", static_cast<const char*>(context), info.signalNumber,
                 info.faultAddress, (stack.ss_flags & SS_ONSTACK) != 0 ? "on its own stack" : "on the thread stack");
    // _exit does not flush stdio buffers, so the report could be lost without this.
    std::fflush(stderr);
    ::_exit(kFilterExit);
}

void returnFromFilter(const Platform::CrashInfo&, void*) {}

__attribute__((noinline, no_sanitize("undefined"))) std::uint32_t writeThroughNull(void*) {
    // The pointer itself is volatile, so the compiler must load it and cannot build on knowing it
    // is null; the volatile target keeps the store from being dropped. The attribute stops the
    // undefined behaviour sanitizer from reporting the write before the signal is raised.
    volatile int* volatile target = nullptr;
    *target = 1;
    return 0;
}

__attribute__((noinline)) std::uint32_t recurseForever(void* depth) {
    // Never true; the compiler cannot tell, so the recursion stays real.
    if (reinterpret_cast<std::uintptr_t>(depth) == UINTPTR_MAX) {
        return 0;
    }
    // Large frames use the stack up quickly: 0x8000 bytes, the size runOnGuardedThread asks for,
    // hold fewer than eight of them.
    volatile char frame[4096];
    frame[0] = static_cast<char>(reinterpret_cast<std::uintptr_t>(depth));
    // Reading frame[0] after the call keeps this from being a tail call, which could reuse one
    // frame and never overflow.
    return recurseForever(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(depth) + 1)) + frame[0];
}

// The signal number is carried in the pointer value itself, so the argument is never dereferenced.
std::uint32_t raiseSignal(void* signalNumber) {
    ::raise(static_cast<int>(reinterpret_cast<std::intptr_t>(signalNumber)));
    return 0;
}

// Runs body guarded on a thread of its own, as engine threads run.
void runOnGuardedThread(Platform::ThreadEntry body, void* argument, Platform::CrashFilter filter) {
    // The job can live on this stack because the infinite wait below keeps the function from
    // returning while the thread still reads it.
    struct Job {
        Platform::ThreadEntry body;
        void* argument;
        Platform::CrashFilter filter;
    } job = {body, argument, filter};
    Platform::ThreadStart start;
    start.entry = [](void* raw) -> std::uint32_t {
        auto* guarded = static_cast<Job*>(raw);
        return Platform::runGuarded(guarded->body, guarded->argument, guarded->filter,
                                    const_cast<char*>("guarded"));
    };
    start.argument = &job;
    start.stackSize = 0x8000;
    Platform::WaitHandle thread = Platform::createThread(start, nullptr);
    Platform::waitForObject(thread, Platform::kWaitInfinite);
    Platform::closeHandle(thread);
}

class CrashGuardDeathTest : public testing::Test {
protected:
    // The threadsafe style runs the test binary afresh for the child instead of continuing from a
    // bare fork, which matters here because the bodies start threads.
    void SetUp() override { testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_F(CrashGuardDeathTest, FaultOnGuardedThreadReachesTheFilterOnItsOwnStack) {
    // The C library decides how %p prints a null pointer, as (nil) or as a form with a 0, so the
    // pattern takes both.
    EXPECT_EXIT(runOnGuardedThread(writeThroughNull, nullptr, reportAndExit), testing::ExitedWithCode(kFilterExit),
                "filter guarded: signal 11 address (0|\\(nil\\)) on its own stack");
}

TEST_F(CrashGuardDeathTest, StackOverflowStillReachesTheFilter) {
    EXPECT_EXIT(runOnGuardedThread(recurseForever, nullptr, reportAndExit), testing::ExitedWithCode(kFilterExit),
                "filter guarded: signal 11 .* on its own stack");
}

class CrashSignals : public CrashGuardDeathTest, public testing::WithParamInterface<int> {};

TEST_P(CrashSignals, EachCrashSignalReachesTheFilter) {
    const int signalNumber = GetParam();
    // The trailing space ends the number; without it "signal 1" would also match "signal 11".
    const std::string expected = "filter guarded: signal " + std::to_string(signalNumber) + " ";
    EXPECT_EXIT(runOnGuardedThread(raiseSignal, reinterpret_cast<void*>(static_cast<std::intptr_t>(signalNumber)),
                                   reportAndExit),
                testing::ExitedWithCode(kFilterExit), expected);
}

INSTANTIATE_TEST_SUITE_P(CrashGuard, CrashSignals, testing::Values(SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT));

// A filter that returns must not swallow the fault: the process still has to die of SIGSEGV, so
// its parent sees the real cause.
TEST_F(CrashGuardDeathTest, ReturningFilterLetsTheFaultKillTheProcess) {
    EXPECT_EXIT(runOnGuardedThread(writeThroughNull, nullptr, returnFromFilter), testing::KilledBySignal(SIGSEGV),
                "");
}

bool diedOfTheFault(int status) {
    // Killed by the signal, or ended by a sanitizer's own report.
    return WIFSIGNALED(status) ? WTERMSIG(status) == SIGSEGV : WEXITSTATUS(status) != 0;
}

TEST_F(CrashGuardDeathTest, UnguardedThreadKeepsTheEarlierHandling) {
    EXPECT_EXIT(
        {
            // Installs the hook, then faults where no guard is.
            runOnGuardedThread([](void*) -> std::uint32_t { return 0; }, nullptr, reportAndExit);
            std::thread plain([] { writeThroughNull(nullptr); });
            plain.join();
        },
        diedOfTheFault, testing::Not(testing::HasSubstr("filter")));
}

TEST(CrashGuard, ReturnsTheBodysResultAndRestoresTheSignalStack) {
    stack_t before = {};
    ::sigaltstack(nullptr, &before);
    std::uint32_t value = 41;
    const std::uint32_t result = Platform::runGuarded(
        [](void* argument) -> std::uint32_t {
            stack_t inside = {};
            ::sigaltstack(nullptr, &inside);
            // Adds 1 to the 41 passed in when an alternate stack is enabled inside the body, so 42
            // proves both the passed-through result and the stack.
            return *static_cast<std::uint32_t*>(argument) + ((inside.ss_flags & SS_DISABLE) == 0 ? 1 : 0);
        },
        &value, reportAndExit, const_cast<char*>("inline"));
    stack_t after = {};
    ::sigaltstack(nullptr, &after);
    // The body ran with a signal stack of its own.
    EXPECT_EQ(result, 42u);
    EXPECT_EQ(after.ss_sp, before.ss_sp);
    EXPECT_EQ(after.ss_flags, before.ss_flags);
}

}  // namespace
