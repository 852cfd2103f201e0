// Clocks on Linux.
// Implements: the performance counter as CLOCK_MONOTONIC in nanoseconds
// (frequency 10^9); the millisecond clock as the same clock in milliseconds,
// cut to 32 bits; timer periods are always granted (the system timer is fine
// enough); a replaceable clock object for tests.
// Does not: change any system timer resolution.
#include "platform/os/clock.h"

#include <atomic>
#include <ctime>

namespace Platform {
namespace {

class SystemClock final : public Clock {
public:
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        timespec now;
        if (ticks == nullptr || ::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
            return false;
        }
        *ticks = static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        return true;
    }

    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        if (ticksPerSecond == nullptr) {
            return false;
        }
        *ticksPerSecond = 1000000000LL;
        return true;
    }

    std::uint32_t getMilliseconds() override {
        timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t milliseconds =
            static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
        return static_cast<std::uint32_t>(milliseconds);
    }

    bool beginTimerPeriod(std::uint32_t) override { return true; }
    void endTimerPeriod(std::uint32_t) override {}
};

SystemClock g_systemClock;
std::atomic<Clock*> g_installed{&g_systemClock};

Clock& installed() {
    return *g_installed.load(std::memory_order_acquire);
}

}  // namespace

Clock& systemClock() {
    return g_systemClock;
}

Clock* installClock(Clock* clock) {
    return g_installed.exchange(clock != nullptr ? clock : &g_systemClock, std::memory_order_acq_rel);
}

bool queryPerformanceCounter(std::int64_t* ticks) {
    return installed().queryPerformanceCounter(ticks);
}

bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) {
    return installed().queryPerformanceFrequency(ticksPerSecond);
}

std::uint32_t getMilliseconds() {
    return installed().getMilliseconds();
}

bool beginTimerPeriod(std::uint32_t milliseconds) {
    return installed().beginTimerPeriod(milliseconds);
}

void endTimerPeriod(std::uint32_t milliseconds) {
    installed().endTimerPeriod(milliseconds);
}

}  // namespace Platform
