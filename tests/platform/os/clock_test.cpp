/*
 * Checks that the free clock functions in Platform answer from whichever clock is installed, and
 * that the system clock advances at a believable rate. FakeClock returns what a test puts in its
 * public fields, so a forwarded reading can be recognised. installClock hands back the clock it
 * displaces, and a null argument puts the system clock back. The first test has to do that before
 * its local fake goes out of scope.
 */
#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class FakeClock final : public Platform::Clock {
public:
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        *ticks = m_ticks;
        return m_counterUsable;
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000;
        return m_counterUsable;
    }
    std::uint32_t getMilliseconds() override { return m_milliseconds; }
    bool beginTimerPeriod(std::uint32_t milliseconds) override {
        m_period = milliseconds;
        return m_periodGranted;
    }
    void endTimerPeriod(std::uint32_t) override { m_period = 0; }

    std::int64_t m_ticks = 0;
    std::uint32_t m_milliseconds = 0;
    std::uint32_t m_period = 0;
    bool m_counterUsable = true;
    bool m_periodGranted = true;
};

TEST(Clock, InstalledClockDrivesEveryReadingUntilRestored) {
    FakeClock fake;
    fake.m_ticks = 12345;
    fake.m_milliseconds = 0xFFFFFFF0u;
    fake.m_periodGranted = false;
    Platform::Clock* previous = Platform::installClock(&fake);
    EXPECT_EQ(previous, &Platform::systemClock());
    std::int64_t ticks = 0;
    std::int64_t frequency = 0;
    EXPECT_TRUE(Platform::queryPerformanceCounter(&ticks));
    EXPECT_EQ(ticks, 12345);
    EXPECT_TRUE(Platform::queryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, 1000);
    EXPECT_EQ(Platform::getMilliseconds(), 0xFFFFFFF0u);
    // A refusal still has to reach the fake: the result is false, yet m_period holds the 5 that
    // was asked for.
    EXPECT_FALSE(Platform::beginTimerPeriod(5));
    EXPECT_EQ(fake.m_period, 5u);
    Platform::endTimerPeriod(5);
    EXPECT_EQ(fake.m_period, 0u);
    fake.m_counterUsable = false;
    EXPECT_FALSE(Platform::queryPerformanceCounter(&ticks));

    EXPECT_EQ(Platform::installClock(nullptr), &fake);
    EXPECT_TRUE(Platform::queryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, 1000000000);
}

TEST(Clock, SystemCounterAndMillisecondsMoveTogether) {
    Platform::Clock& clock = Platform::systemClock();
    std::int64_t before = 0;
    std::int64_t after = 0;
    ASSERT_TRUE(clock.queryPerformanceCounter(&before));
    const std::uint32_t millisecondsBefore = clock.getMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(clock.queryPerformanceCounter(&after));
    // Unsigned subtraction stays right across a wrap of the 32-bit counter: 0x0000000E -
    // 0xFFFFFFF0 is 30.
    const std::uint32_t elapsed = clock.getMilliseconds() - millisecondsBefore;
    // The system counter runs at 1000000000 ticks a second, so 30 ms is 30000000 ticks.
    EXPECT_GE(after - before, 30000000);
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_TRUE(clock.beginTimerPeriod(5));
}

}  // namespace
