/*
 * Starts engine threads from creation parameters and checks what they report, both from inside the
 * thread and through its handle. A thread body writes into a record or waits on an event passed as
 * user data, and the test reads the record only after join has returned. Where a live thread is
 * needed, its body blocks on an event, the handle is inspected, and the event is set before the
 * test waits for the end. Join and waitForExit both clear the handle, so anything asked of the
 * handle must come first.
 */
#include "engine/core/thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"
#include "platform/os/thread.h"

namespace {

// Written on the new thread and read by the test without a lock, which is sound only because the
// test joins first.
struct Seen {
    std::string name;
    std::uint32_t id = 0;
};

std::uint64_t recordThread(void* userData) {
    auto* seen = static_cast<Seen*>(userData);
    seen->name = Platform::currentThreadName();
    seen->id = Zizuz::getCurrentThreadId();
    // Has a bit set above the low 32, so the exit code shows whether the upper half is dropped:
    // 0x100000007 becomes 7.
    return 0x100000007ull;
}

TEST(PThreadCreateParams, DefaultsAsTheEngineStartsItsThreads) {
    Zizuz::PThreadCreateParams params(recordThread);
    EXPECT_EQ(params.m_entry, &recordThread);
    EXPECT_EQ(params.m_stackSize, 0x10000u);
    EXPECT_EQ(params.m_userData, nullptr);
    EXPECT_EQ(params.m_priority, 1);
    EXPECT_STREQ(params.m_name, "ZizuzEngineThread");
    EXPECT_EQ(params.m_reserved, 1);
}

TEST(PThread, JoinGivesTheExitCodeOnceThenNotInitialised) {
    Seen seen;
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params(recordThread);
    params.m_userData = &seen;
    ASSERT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(thread.m_handle, nullptr);
    std::uint32_t code = 0;
    EXPECT_EQ(Zizuz::PThread::join(&thread, &code), Zizuz::ZE_RESULT_NO_ERROR);
    // The 64-bit result of the entry is cut to the 32-bit exit code.
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(thread.m_handle, nullptr);
    // The first join cleared the handle, so a second one has no thread to wait for and reports
    // that instead of the old code.
    EXPECT_EQ(Zizuz::PThread::join(&thread, &code), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_NE(seen.id, 0u);
    EXPECT_NE(seen.id, Zizuz::getCurrentThreadId());

    // A thread that was never created: join reports it as not initialised, while waitForExit
    // counts having nothing to wait for as success. The two are not interchangeable for callers
    // that check the result.
    Zizuz::PThread idle;
    EXPECT_EQ(Zizuz::PThread::join(&idle, &code), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(Zizuz::PThread::waitForExit(&idle), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST(PThread, WaitForExitWaitsAndClearsTheHandle) {
    Zizuz::PSyncEvent release;
    ASSERT_EQ(release.initialize(0), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params([](void* event) -> std::uint64_t {
        Zizuz::PSyncEvent::wait(static_cast<Platform::WaitHandle>(event));
        return 0;
    });
    // The thread receives the raw event handle, not the PSyncEvent object, so the event may be
    // closed only once the thread has finished with it.
    params.m_userData = release.m_handle;
    ASSERT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PSyncEvent::timedWait(thread.m_handle, 10), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // The thread returns only when its wait ends, so without this call waitForExit would block.
    release.set();
    EXPECT_EQ(Zizuz::PThread::waitForExit(&thread), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(thread.m_handle, nullptr);
    Zizuz::closeSyncHandle(&release.m_handle);
    EXPECT_EQ(release.m_handle, nullptr);
}

// One name as given, as the engine must keep it, and as it looks when cut to the system's length.
// The cut forms have 15 characters; a shorter name such as "Sound" is the same in both.
struct NameCase {
    const char* given;
    const char* engineName;
    const char* osName;
};

class PThreadNames : public testing::TestWithParam<NameCase> {};

TEST_P(PThreadNames, NameIsKeptWholeAndCutForTheSystemOnly) {
    const NameCase& c = GetParam();
    Seen seen;
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params(recordThread);
    params.m_userData = &seen;
    // For the first case this overwrites the constructor's default with null, so create itself has
    // to supply the default name.
    params.m_name = c.given;
    ASSERT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_NO_ERROR);
    // Asked before the join, which clears the handle.
    EXPECT_STREQ(Platform::getThreadName(thread.m_handle), c.engineName);
    Zizuz::PThread::join(&thread, nullptr);
    EXPECT_EQ(seen.name, c.engineName);
    EXPECT_EQ(seen.name.substr(0, Platform::kOsThreadNameLength), c.osName);
}

INSTANTIATE_TEST_SUITE_P(
    PThread, PThreadNames,
    testing::Values(NameCase{nullptr, "ZizuzEngineThread", "ZizuzEngineThre"},
                    NameCase{"ZizuzEngineRenderThread", "ZizuzEngineRenderThread", "ZizuzEngineRend"},
                    NameCase{"Sound", "Sound", "Sound"}));

struct PriorityCase {
    std::int32_t given;
    Platform::ThreadPriority expected;
};

class PThreadPriorities : public testing::TestWithParam<PriorityCase> {};

// Runs each case on a thread that waits on an event, so the priority is read while the thread
// exists. The value is stored first and compared after the clean-up, so a mismatch leaves neither
// thread nor event behind.
TEST_P(PThreadPriorities, OnlyZeroAndTwoLeaveNormalPriority) {
    const PriorityCase& c = GetParam();
    Zizuz::PSyncEvent release;
    ASSERT_EQ(release.initialize(0), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params([](void* event) -> std::uint64_t {
        return Zizuz::PSyncEvent::wait(static_cast<Platform::WaitHandle>(event));
    });
    params.m_userData = release.m_handle;
    params.m_priority = c.given;
    ASSERT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_NO_ERROR);
    const Platform::ThreadPriority got = Platform::getThreadPriority(thread.m_handle);
    release.set();
    Zizuz::PThread::join(&thread, nullptr);
    Zizuz::closeSyncHandle(&release.m_handle);
    if (c.expected == Platform::ThreadPriority::AboveNormal) {
        // Raising is best effort: refused without privileges.
        EXPECT_NE(got, Platform::ThreadPriority::BelowNormal);
    } else {
        EXPECT_EQ(got, c.expected);
    }
}

// The values 3 and -1 lie outside the known range and must give Normal. Clamping 3 to 2 would give
// BelowNormal and fail here.
INSTANTIATE_TEST_SUITE_P(PThread, PThreadPriorities,
                         testing::Values(PriorityCase{0, Platform::ThreadPriority::AboveNormal},
                                         PriorityCase{1, Platform::ThreadPriority::Normal},
                                         PriorityCase{2, Platform::ThreadPriority::BelowNormal},
                                         PriorityCase{3, Platform::ThreadPriority::Normal},
                                         PriorityCase{-1, Platform::ThreadPriority::Normal}));

TEST(PThread, WorkerSizedStackCanStillLog) {
    // Worker pools ask for small committed stacks; the log formats into a
    // 16 KiB buffer on the caller's stack.
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params([](void*) -> std::uint64_t {
        Zizuz::logPrintf(0, "%s", "");
        // An exit code of 1 shows that the body got past the log call.
        return 1;
    });
    // This is 10 KiB, less than the log's buffer alone, so the thread can finish only if it gets
    // more stack than it asks for.
    params.m_stackSize = 0x2800;
    ASSERT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t code = 0;
    EXPECT_EQ(Zizuz::PThread::join(&thread, &code), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(code, 1u);
}

TEST(PThread, CreateRefusesAMissingEntry) {
    Zizuz::PThread thread;
    Zizuz::PThreadCreateParams params(nullptr);
    EXPECT_EQ(Zizuz::PThread::create(&thread, params), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(thread.m_handle, nullptr);
    // The entry is still missing here, yet the result names the null pointer: the thread argument
    // is checked ahead of the entry.
    EXPECT_EQ(Zizuz::PThread::create(nullptr, params), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST(ThreadHelpers, IdIsStableAndSleepLastsItsTime) {
    const std::uint32_t id = Zizuz::getCurrentThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Zizuz::getCurrentThreadId(), id);
    const auto before = std::chrono::steady_clock::now();
    Zizuz::sleep(15);
    // Only the lower bound is checked, since a sleep may overrun by any amount on a busy machine.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(15));
}

}  // namespace
