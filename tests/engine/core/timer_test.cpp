/*
 * Drives the timer with a fake clock whose performance counter, frequency and millisecond value
 * are set by hand. Time runs from initialize; the counter gives the fine reading as long as it
 * agrees with the millisecond clock, and otherwise the millisecond time is used and the difference
 * is folded out of later readings. Results must never go back. The timer's state is static and
 * spans calls, so each test sets up its clock, initializes again and then depends on the order of
 * its readings. The last test does this from several threads at once.
 */
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/engine/core/fake_clock.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PTimer;
using ZizuzTest::FakeClock;

// The two advances are relative to the step before, while the expected time is in seconds since
// initialize.
struct Step {
    std::int64_t counterAdvance;
    std::uint32_t millisecondAdvance;
    double expected;
    const char* rule;
};

// Starts the timer with the counter and the millisecond clock at the given values.
void startAt(FakeClock& clock, std::int64_t frequency, std::int64_t counter, std::uint32_t milliseconds) {
    // The clock is set before initialize because the values read there become time zero.
    clock.m_frequency = frequency;
    clock.m_counter = counter;
    clock.m_milliseconds = milliseconds;
    EXPECT_EQ(PTimer::initialize(), Zizuz::ZE_RESULT_NO_ERROR);
}

// Steps build on one another through the timer's stored fold and last result, so they cannot be
// reordered or run alone.
void runSteps(FakeClock& clock, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        clock.m_counter += step.counterAdvance;
        clock.m_milliseconds += step.millisecondAdvance;
        EXPECT_NEAR(PTimer::getAbsoluteTime(), step.expected, 1e-9) << step.rule;
    }
}

TEST(PTimer, FollowsTheCounterChecksItAgainstTheMillisecondClockAndNeverGoesBack) {
    FakeClock clock;
    startAt(clock, 1000000, 5000000, 1000);
    EXPECT_EQ(clock.m_periodAsked, PTimer::kTimerPeriodMilliseconds);
    // In the fourth step the counter stands at 1.0045 s and the millisecond clock at 0.010 s, so
    // 0.9945 s is folded out. Two steps later the counter stands at 1.0099 s, which less the fold
    // gives 0.0154 s. In the tenth step the counter gives 0.0194 s against 0.022 s; that 2.6 ms
    // gap is folded in the other direction.
    runSteps(clock, {
                        {1000, 1, 0.001, "counter within 2 ms of the millisecond clock"},
                        {0, 3, 0.004, "a counter that stands still gives the millisecond time"},
                        {3500, 1, 0.0045, "once it moves again the counter time is used"},
                        {1000000, 5, 0.010, "a jump of the counter is folded out: millisecond time"},
                        {2000, 2, 0.012, "behind the unfolded reading: millisecond time"},
                        {3400, 3, 0.0154, "after the fold the counter runs on from the millisecond time"},
                        {-2000, 1, 0.016, "a counter that runs back gives the millisecond time"},
                        {5000, 1, 0.0184, "counter time again"},
                        {0, 0, 0.0184, "the millisecond time is earlier than the last result: kept"},
                        {1000, 5, 0.022, "a counter 2.6 ms slow is folded too"},
                        {2000, 2, 0.024, "and then follows the millisecond pace"},
                        {3000, 3, 0.027, "counter time"},
                    });
    PTimer::terminate();
    EXPECT_EQ(clock.m_periodEnded, PTimer::kTimerPeriodMilliseconds);
}

TEST(PTimer, ToleranceIsTheSinglePrecisionTwoMillisecondsWidened) {
    // Picosecond ticks resolve the gap between 0.002 and its single-precision
    // value, 0.0020000000949949026.
    const struct {
        // The millisecond clock stays still, so the advance itself is the disagreement: 2000000050
        // ticks are 0.00200000005 s, just under the widened limit, and 2000000100 ticks are
        // 0.0020000001 s, just over it. A limit of exactly 0.002 would fold both.
        std::int64_t counterAdvance;
        double expected;
    } cases[] = {
        {2000000050, 0.00200000005},  // inside the widened tolerance: counter time
        {2000000100, 0.0},            // beyond it: folded, millisecond time
    };
    for (const auto& entry : cases) {
        FakeClock clock;
        startAt(clock, 1000000000000, 5000000000000, 1000);
        clock.m_counter += entry.counterAdvance;
        EXPECT_NEAR(PTimer::getAbsoluteTime(), entry.expected, 1e-13) << entry.counterAdvance;
    }
}

TEST(PTimer, MillisecondClockWrapDoesNotTurnTimeBack) {
    FakeClock clock;
    // A counter older than one wrap period of the millisecond clock.
    startAt(clock, 1000000, 5000000000000, 0xFFFFFFF0u);
    clock.m_counter += 32000;
    // From 0xFFFFFFF0 to 0x10 is 32 ms in 32-bit arithmetic that wraps, which matches the 32000
    // counter ticks.
    clock.m_milliseconds = 0x10;
    EXPECT_NEAR(PTimer::getAbsoluteTime(), 0.032, 1e-9);
    // The counter stands still here, so the 64 ms must come from the millisecond clock alone,
    // across the wrap.
    clock.m_milliseconds = 0x30;
    EXPECT_NEAR(PTimer::getAbsoluteTime(), 0.064, 1e-9);
    // The counter total is now 88000 ticks and the millisecond clock has also gone 88 ms, so both
    // agree again.
    clock.m_counter += 56000;
    clock.m_milliseconds = 0x48;
    EXPECT_NEAR(PTimer::getAbsoluteTime(), 0.088, 1e-9);
}

// Either time source is enough on its own; only losing both is an error.
TEST(PTimer, InitializeFailsOnlyWithoutPeriodAndCounter) {
    const struct {
        bool periodGranted;
        bool counterAvailable;
        std::int64_t frequency;
        Zizuz::PResult expected;
    } cases[] = {
        {true, true, 1000000, Zizuz::ZE_RESULT_NO_ERROR},
        {true, false, 1000000, Zizuz::ZE_RESULT_NO_ERROR},
        {false, true, 1000000, Zizuz::ZE_RESULT_NO_ERROR},
        {false, false, 1000000, Zizuz::ZE_RESULT_UNSUPPORTED},
        // A counter that reports no frequency is no counter.
        {false, true, 0, Zizuz::ZE_RESULT_UNSUPPORTED},
    };
    for (const auto& entry : cases) {
        // A fresh sink for each case, so that the count below covers one initialize: one line on
        // failure, none on success.
        ZizuzTest::RecordingSink sink;
        FakeClock clock;
        clock.m_periodGranted = entry.periodGranted;
        clock.m_counterAvailable = entry.counterAvailable;
        clock.m_frequency = entry.frequency;
        EXPECT_EQ(PTimer::initialize(), entry.expected) << entry.periodGranted << entry.counterAvailable;
        EXPECT_EQ(sink.levels().size(), entry.expected == Zizuz::ZE_RESULT_NO_ERROR ? 0u : 1u);
    }
}

TEST(PTimer, ClockChoiceWithoutTheTimerPeriodOrTheCounter) {
    const struct {
        bool periodGranted;
        bool counterAvailable;
        std::int64_t frequency;
        double expected;
        const char* why;
    } cases[] = {
        {false, true, 1000000, 1.0, "without the period the counter is trusted as it is"},
        {true, false, 1000000, 0.002, "without the counter time has millisecond resolution"},
    };
    for (const auto& entry : cases) {
        FakeClock clock;
        clock.m_periodGranted = entry.periodGranted;
        clock.m_counterAvailable = entry.counterAvailable;
        clock.m_frequency = entry.frequency;
        clock.m_counter = 1000000;
        ASSERT_EQ(PTimer::initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        // The counter moves a full second and the millisecond clock only 2 ms, so the result shows
        // which of them was used. It also shows that no fold takes place when the period was
        // refused.
        clock.m_counter += 1000000;
        clock.m_milliseconds += 2;
        const double now = PTimer::getAbsoluteTime();
        EXPECT_TRUE(std::isfinite(now)) << entry.why;
        EXPECT_NEAR(now, entry.expected, 1e-9) << entry.why;
    }
}

TEST(PTimer, GetTimeCountsFromTheStartTime) {
    FakeClock clock;
    clock.m_milliseconds = 500;
    ASSERT_EQ(PTimer::initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    clock.m_counter += 250000;
    clock.m_milliseconds += 250;
    PTimer::setStartTime(PTimer::getAbsoluteTime());
    // The 0.25 s counts from initialize; the millisecond clock's starting value of 500 does not
    // enter it.
    EXPECT_NEAR(PTimer::getStartTime(), 0.25, 1e-9);
    clock.m_counter += 1500000;
    clock.m_milliseconds += 1500;
    // The absolute time is now 1.75 s, less the start time of 0.25 s.
    EXPECT_NEAR(PTimer::GetTime(), 1.5, 1e-9);
    EXPECT_EQ(PTimer::getTicks(), clock.m_counter.load());
}

// Every reading moves the clock on by 100 µs, with counter jumps of both signs
// well past the tolerance, so that readings on several threads keep folding.
class JitteryClock : public FakeClock {
public:
    // The atomic increment gives each reading its own step, whichever thread asks. Steps divisible
    // by 7 jump 5 ms ahead and those divisible by 11 fall 3 ms behind; at step 77 the first rule
    // wins.
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        const std::int64_t step = m_steps.fetch_add(1);
        const std::int64_t jitter = step % 7 == 0 ? 5000 : step % 11 == 0 ? -3000 : 0;
        *ticks = 1000000 + step * 100 + jitter;
        return true;
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000;
        return true;
    }
    // Ten steps of 100 µs make one millisecond, so apart from the jitter both clocks keep the same
    // pace. Reading this one does not advance the step.
    std::uint32_t getMilliseconds() override { return static_cast<std::uint32_t>(m_steps.load() / 10); }

private:
    std::atomic<std::int64_t> m_steps{0};
};

TEST(PTimer, NeverGoesBackAcrossThreads) {
    JitteryClock clock;
    ASSERT_EQ(PTimer::initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    constexpr int kThreads = 4;
    constexpr int kReadings = 20000;
    // The highest time any thread has published so far.
    std::atomic<double> latest{0.0};
    std::atomic<int> backwards{0};
    std::vector<std::thread> readers;
    for (int thread = 0; thread < kThreads; ++thread) {
        readers.emplace_back([&] {
            double own = 0.0;
            for (int reading = 0; reading < kReadings; ++reading) {
                // Whatever another thread was given before this call began
                // is a floor for this call's result.
                const double floor = latest.load();
                const double now = PTimer::getAbsoluteTime();
                if (now < floor || now < own) {
                    backwards.fetch_add(1);
                }
                own = now;
                double seen = latest.load();
                // Raises the shared maximum only when this reading is higher. A failed exchange
                // reloads seen, so the loop ends once another thread has stored an equal or later
                // time.
                while (seen < now && !latest.compare_exchange_weak(seen, now)) {
                }
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(backwards.load(), 0);
    // Rules out a timer stuck at zero, which would pass the check above.
    EXPECT_GT(latest.load(), 0.0);
}

}  // namespace
