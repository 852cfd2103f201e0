// A clock for tests: installs itself for its lifetime; its counter, frequency,
// millisecond value and timer period are set by the test.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/os/clock.h"

namespace ZizuzTest {

// Construction swaps this clock in and destruction puts the earlier one back, so nested fakes must
// end in reverse order of their creation.
class FakeClock : public Platform::Clock {
public:
    FakeClock() : m_previous(Platform::installClock(this)) {}
    ~FakeClock() override { Platform::installClock(m_previous); }
    // A copy would put the earlier clock back a second time when it is destroyed.
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    bool queryPerformanceCounter(std::int64_t* ticks) override {
        // On failure the output is left untouched, so the caller must look at the result.
        if (!m_counterAvailable) {
            return false;
        }
        *ticks = m_counter.load();
        return true;
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        if (!m_counterAvailable) {
            return false;
        }
        *ticksPerSecond = m_frequency;
        return true;
    }
    std::uint32_t getMilliseconds() override { return m_milliseconds.load(); }
    bool beginTimerPeriod(std::uint32_t milliseconds) override {
        // Recorded even when the request is refused.
        m_periodAsked = milliseconds;
        return m_periodGranted;
    }
    void endTimerPeriod(std::uint32_t milliseconds) override { m_periodEnded = milliseconds; }

    // Atomic, so a test can move the time while other threads read it. The frequency and the flags
    // are plain and must be set before such threads run. With the default frequency, 2500000 ticks
    // are 2.5 seconds.
    std::atomic<std::int64_t> m_counter{0};
    std::int64_t m_frequency = 1000000;
    std::atomic<std::uint32_t> m_milliseconds{0};
    bool m_counterAvailable = true;
    bool m_periodGranted = true;
    std::uint32_t m_periodAsked = 0;
    std::uint32_t m_periodEnded = 0;

private:
    Platform::Clock* m_previous;
};

}  // namespace ZizuzTest
