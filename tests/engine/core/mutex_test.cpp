/*
 * Tests a recursive mutex for ownership, timed waiting and exclusion under load. Because the owner
 * can always take the lock again, whether it is held can only be seen from a second thread, and
 * the fixture has a helper for that. The timing tests use sleeps to let a waiter get going, while
 * the stress tests run several threads over unprotected counters and compare totals. The fixture
 * initialises a fresh mutex before each of its tests and terminates it afterwards.
 */
#include "engine/core/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class PMutexTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_mutex.initialize(), Zizuz::ZE_RESULT_NO_ERROR); }
    void TearDown() override { m_mutex.terminate(); }

    // Reports whether another thread could get the lock within the given time. That thread also
    // releases it, since only the owner can, so the mutex is left as it was found. The join makes
    // the plain bool readable here.
    bool tryLockOnOtherThread(std::uint32_t milliseconds) {
        bool held = false;
        std::thread other([&] {
            held = m_mutex.tryLock(milliseconds);
            if (held) {
                m_mutex.unlock();
            }
        });
        other.join();
        return held;
    }

    Zizuz::PMutex m_mutex;
};

TEST_F(PMutexTest, RecursiveHoldNeedsAsManyUnlocks) {
    m_mutex.lock();
    m_mutex.lock();
    EXPECT_EQ(m_mutex.getRecursionCount(), 2u);
    m_mutex.unlock();
    EXPECT_EQ(m_mutex.getRecursionCount(), 1u);
    EXPECT_FALSE(tryLockOnOtherThread(0));
    m_mutex.unlock();
    EXPECT_EQ(m_mutex.getRecursionCount(), 0u);
    EXPECT_TRUE(tryLockOnOtherThread(0));
}

TEST_F(PMutexTest, TryLockWithoutTimeReturnsAtOnce) {
    m_mutex.lock();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(tryLockOnOtherThread(0));
    // The bound includes starting and joining a thread, so it is generous; it only has to tell an
    // immediate return from a real wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    // The owner itself may always take it again.
    EXPECT_TRUE(m_mutex.tryLock(0));
    m_mutex.unlock();
    m_mutex.unlock();
}

TEST_F(PMutexTest, TryLockWaitsForARelease) {
    m_mutex.lock();
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_mutex.unlock();
    });
    // Unlocking from another thread changes nothing: the owner must release.
    releaser.join();
    EXPECT_FALSE(tryLockOnOtherThread(10));
    std::atomic<bool> held{false};
    std::thread waiter([&] {
        held = m_mutex.tryLock(5000);
        if (held) {
            m_mutex.unlock();
        }
    });
    // Gives the waiter time to block first. If it starts late, it finds the lock free and the test
    // still passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_mutex.unlock();
    waiter.join();
    EXPECT_TRUE(held);
}

TEST_F(PMutexTest, AnInnerReleaseDoesNotEndAWait) {
    // The owner holds twice and lets go of the inner hold first: a waiter
    // woken by that release found the lock still held and gave up long
    // before its time, although the lock came free soon after.
    m_mutex.lock();
    m_mutex.lock();
    std::atomic<bool> held{false};
    std::atomic<bool> waiting{false};
    std::thread waiter([&] {
        waiting = true;
        held = m_mutex.tryLock(5000);
        if (held) {
            m_mutex.unlock();
        }
    });
    while (!waiting) {
        std::this_thread::yield();
    }
    // The flag is set just before tryLock is called, so this pause covers the gap between the two.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The count drops from 2 to 1 and the lock is still held, so the waiter has to go on waiting
    // with the time it has left.
    m_mutex.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m_mutex.unlock();
    waiter.join();
    EXPECT_TRUE(held);
}

TEST_F(PMutexTest, TryLockTimesOutWhileHeld) {
    m_mutex.lock();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(tryLockOnOtherThread(30));
    // The clock started before the thread did, so the measured time cannot be shorter than the
    // wait itself.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
    m_mutex.unlock();
}

TEST(PMutex, ZeroFilledLockInitialisesOnceAndTerminatesOnce) {
    // Static storage is zero-filled before any code runs, and the count is read before initialize
    // to show that this state is already readable.
    static Zizuz::PMutex staticLock;
    EXPECT_EQ(staticLock.getRecursionCount(), 0u);
    EXPECT_EQ(staticLock.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(staticLock.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    staticLock.lockSimple();
    EXPECT_EQ(staticLock.getRecursionCount(), 1u);
    staticLock.unlockSimple();
    staticLock.terminate();
    staticLock.terminate();
}

// Several threads add to plain counters under the lock; any lost exclusion
// shows as a wrong total.
template <typename Lock, typename Unlock>
void hammer(Zizuz::PMutex& mutex, Lock lock, Unlock unlock, bool reenter) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 5000;
    long counter = 0;
    long nested = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock(mutex);
                // Reading here and storing below splits the increment on purpose. If two threads
                // got in together, both could read 7 and both store 8, and one round would be
                // lost. The nested hold in between widens that window and also shows that an inner
                // unlock does not let others in.
                const long seen = counter;
                if (reenter) {
                    lock(mutex);
                    ++nested;
                    unlock(mutex);
                }
                counter = seen + 1;
                unlock(mutex);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads of 5000 rounds give 20000, and any lost update makes the total smaller.
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_EQ(nested, reenter ? kThreads * kRounds : 0);
    EXPECT_EQ(mutex.getRecursionCount(), 0u);
}

TEST_F(PMutexTest, StressRecursiveLockKeepsExclusion) {
    hammer(
        m_mutex, [](Zizuz::PMutex& m) { m.lock(); }, [](Zizuz::PMutex& m) { m.unlock(); }, true);
}

TEST_F(PMutexTest, StressTryLockWithWaitKeepsExclusion) {
    // Each try waits at most one millisecond, so under contention many time out and are repeated.
    // This stresses the path where waiters give up as well as the one where they succeed.
    hammer(
        m_mutex, [](Zizuz::PMutex& m) { while (!m.tryLock(1)) {} }, [](Zizuz::PMutex& m) { m.unlock(); }, false);
}

TEST_F(PMutexTest, StressSimpleLockKeepsExclusion) {
    hammer(
        m_mutex, [](Zizuz::PMutex& m) { m.lockSimple(); }, [](Zizuz::PMutex& m) { m.unlockSimple(); }, false);
}

}  // namespace
