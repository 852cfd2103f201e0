/*
 * Exercises the system mutex through create, lock, unlock and destroy, checking both the result
 * code and what reaches the log. The fixture's recording sink captures log lines: successful paths
 * must leave it empty, and each provoked failure must leave exactly one line. Two tests add a
 * second thread, one to show that a shared name means a shared lock, the other to leave a lock
 * behind.
 */
#include "engine/core/system_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/engine/core/recording_sink.h"

namespace {

class PSystemMutexTest : public testing::Test {
protected:
    // The size check is an ASSERT so that an empty sink ends the helper before element 0 is read.
    // Clearing at the end lets the next failure be counted from zero.
    void expectOnlyLine(const char* text) {
        ASSERT_EQ(m_sink.lines().size(), 1u);
        EXPECT_EQ(m_sink.levels()[0], 7u);
        EXPECT_EQ(m_sink.lines()[0], text);
        m_sink.clear();
    }

    ZizuzTest::RecordingSink m_sink;
};

TEST_F(PSystemMutexTest, OneNameLocksAcrossObjects) {
    Zizuz::PSystemMutex first;
    Zizuz::PSystemMutex second;
    ASSERT_EQ(first.create("KX3EffectLoad"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(second.create("KX3EffectLoad"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(first.lock(), Zizuz::ZE_RESULT_NO_ERROR);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        EXPECT_EQ(second.lock(), Zizuz::ZE_RESULT_NO_ERROR);
        taken = true;
        EXPECT_EQ(second.unlock(), Zizuz::ZE_RESULT_NO_ERROR);
    });
    // Gives the other thread time to reach its lock. If it starts late the check below still
    // passes, so a slow machine cannot cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken);
    EXPECT_EQ(first.unlock(), Zizuz::ZE_RESULT_NO_ERROR);
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(first.destroy(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(second.destroy(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_sink.lines().empty());
}

TEST_F(PSystemMutexTest, RecursiveLockAndUnlockWithoutOwnershipFails) {
    Zizuz::PSystemMutex mutex;
    ASSERT_EQ(mutex.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.lock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.lock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.unlock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.unlock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_sink.lines().empty());
    // Two locks were matched by two unlocks, so this third one has no ownership to give up.
    EXPECT_EQ(mutex.unlock(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    expectOnlyLine("ERROR: ReleaseMutex()\n");
    EXPECT_EQ(mutex.destroy(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(PSystemMutexTest, FailuresLogTheirSystemLines) {
    Zizuz::PSystemMutex mutex;
    const std::string tooLong(300, 'n');
    EXPECT_EQ(mutex.create(tooLong.c_str()), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    expectOnlyLine("ERROR: CreateMutex()\n");
    // The failed create leaves nothing to wait on or close, so lock and destroy fail too, each
    // with its own line.
    EXPECT_EQ(mutex.lock(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    expectOnlyLine("ERROR: WaitForSingleObject()\n");
    EXPECT_EQ(mutex.destroy(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    expectOnlyLine("ERROR: CloseHandle()\n");
}

TEST_F(PSystemMutexTest, AbandonedMutexCountsAsAcquired) {
    Zizuz::PSystemMutex mutex;
    ASSERT_EQ(mutex.create("left-locked"), Zizuz::ZE_RESULT_NO_ERROR);
    // The thread ends while it still holds the mutex. The join makes sure of that before the main
    // thread tries to lock.
    std::thread owner([&] { EXPECT_EQ(mutex.lock(), Zizuz::ZE_RESULT_NO_ERROR); });
    owner.join();
    EXPECT_EQ(mutex.lock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.unlock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mutex.destroy(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_sink.lines().empty());
}

}  // namespace
