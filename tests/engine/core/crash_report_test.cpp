/*
 * Death tests for the crash report. Each test starts engine threads that crash on purpose in a
 * child process, then matches the child's stderr and exit code 1. The crash comes from a store
 * through null, or from abort used directly as a thread entry. The expected text holds function
 * names and one source line number, so the helpers must stay separate functions, and no line may
 * be added between kFaultLine and the store it points at.
 */
#include "engine/core/crash_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/sync_event.h"
#include "engine/core/thread.h"

namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The line of the faulting store, for the report's line number.
constexpr int kFaultLine = __LINE__ + 5;

__attribute__((noinline, no_sanitize("undefined"))) void writeThroughNull(int value) {
    volatile int* volatile target = nullptr;
    asm volatile("" ::: "memory");
    *target = value;
}

// Same fault under a second name, so a report tells which of two threads crashed. noinline keeps
// the function as a frame of its own, and the volatile pointer stops the compiler from reasoning
// about the null store.
__attribute__((noinline, no_sanitize("undefined"))) void writeThroughNullToo(int value) {
    volatile int* volatile target = nullptr;
    *target = value + 1;
}

std::uint64_t crashingEntry(void*) {
    writeThroughNull(7);
    return 0;
}

// Starts an engine thread and waits for it; the crash ends the process first.
void runEngineThread(Zizuz::PThreadEntry entry, void* userData = nullptr) {
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params(entry);
    params.m_userData = userData;
    params.m_stackSize = 0x8000;
    // When creation fails the function simply returns, and EXPECT_EXIT then fails because the
    // statement ended without an exit.
    if (Zizuz::PThread::create(&thread, params) == Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::PThread::join(&thread, nullptr);
    }
}

// Restarts the search one character after each match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class CrashReportDeathTest : public testing::Test {
protected:
    // The threadsafe style runs the test program anew for the child instead of continuing from a
    // bare fork.
    void SetUp() override { testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_F(CrashReportDeathTest, EngineThreadCrashShowsItsOwnFramesAndExitsWithOne) {
    // The frame text is joined straight onto the report's heading below, so the faulting function
    // must be the first frame listed, with its exact line.
    const std::string faultFrame = "- (anonymous namespace)::writeThroughNull(" + std::to_string(kFaultLine) + ")\n";
    EXPECT_EXIT(runEngineThread(crashingEntry), testing::ExitedWithCode(1),
                AllOf(HasSubstr("[message box] Error: StackBackTrace:\n" + faultFrame),
                      ContainsRegex("- \\(anonymous namespace\\)::crashingEntry\\([0-9]+\\)\n"),
                      Not(HasSubstr("PThreadWin32")), Not(HasSubstr("Platform::")),
                      Not(HasSubstr("An error occured."))));
}

TEST_F(CrashReportDeathTest, CrashOutsideTheProgramsFramesShowsTheFallbackText) {
    // The entry is the C library's abort itself: no frame of the program is
    // left once the platform and reporter frames are dropped.
    const auto abortEntry = reinterpret_cast<Zizuz::PThreadEntry>(reinterpret_cast<void (*)()>(&std::abort));
    EXPECT_EXIT(runEngineThread(abortEntry), testing::ExitedWithCode(1),
                AllOf(HasSubstr("[message box] Error: An error occured.\nClick 'OK' to exit.\n"),
                      Not(HasSubstr("StackBackTrace"))));
}

std::uint64_t crashFirstAfterStart(void* start) {
    Zizuz::PSyncEvent::wait(static_cast<Platform::WaitHandle>(start));
    writeThroughNull(1);
    return 0;
}

std::uint64_t crashSecondAfterStart(void* start) {
    Zizuz::PSyncEvent::wait(static_cast<Platform::WaitHandle>(start));
    writeThroughNullToo(2);
    return 0;
}

// Both threads wait on one event that is set only after both are created, which brings the two
// faults close together. The event lives on this stack frame until both joins return, so the
// handle stays usable for the waits.
void crashTwoThreadsAtOnce() {
    Zizuz::PSyncEvent start;
    start.initialize(0);
    Zizuz::PThread first;
    Zizuz::PThread second;
    Zizuz::PThreadCreateParams firstParams(crashFirstAfterStart);
    firstParams.m_userData = start.m_handle;
    Zizuz::PThreadCreateParams secondParams(crashSecondAfterStart);
    secondParams.m_userData = start.m_handle;
    Zizuz::PThread::create(&first, firstParams);
    Zizuz::PThread::create(&second, secondParams);
    start.set();
    Zizuz::PThread::join(&first, nullptr);
    Zizuz::PThread::join(&second, nullptr);
}

TEST_F(CrashReportDeathTest, TwoThreadsCrashingTogetherGiveExactlyOneWholeReport) {
    // Accepts a report from either thread, but not a mix: the fault function and the entry must
    // belong together, and the other thread's entry must be absent. The opening bracket in
    // "::writeThroughNull(" keeps it from matching "::writeThroughNullToo(".
    auto oneWholeReport = [](const std::string& output) {
        const bool firstShown = output.find("::writeThroughNull(") != std::string::npos;
        const bool secondShown = output.find("::writeThroughNullToo(") != std::string::npos;
        const bool ownEntryShown = firstShown ? output.find("::crashFirstAfterStart(") != std::string::npos
                                              : output.find("::crashSecondAfterStart(") != std::string::npos;
        const bool otherEntryShown = firstShown ? output.find("::crashSecondAfterStart(") != std::string::npos
                                                : output.find("::crashFirstAfterStart(") != std::string::npos;
        return countOf(output, "[message box]") == 1 && countOf(output, "StackBackTrace:") == 1 &&
               firstShown != secondShown && ownEntryShown && !otherEntryShown;
    };
    // Which thread reports first depends on scheduling, so the race is run three times.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EXIT(crashTwoThreadsAtOnce(), testing::ExitedWithCode(1), testing::Truly(oneWholeReport));
    }
}

}  // namespace
