// The clocks the engine timer is built from: a high-resolution counter with its
// frequency and a wrapping millisecond clock, behind a replaceable clock object
// so tests can drive time.
#pragma once

#include <cstdint>

namespace Platform {

class Clock {
public:
    virtual ~Clock() = default;
    // False when the counter is not available.
    virtual bool queryPerformanceCounter(std::int64_t* ticks) = 0;
    virtual bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) = 0;
    // Milliseconds since an arbitrary start; wraps after 2^32.
    virtual std::uint32_t getMilliseconds() = 0;
    // Asks for a timer resolution of the given milliseconds; true when granted.
    virtual bool beginTimerPeriod(std::uint32_t milliseconds) = 0;
    virtual void endTimerPeriod(std::uint32_t milliseconds) = 0;
};

// The system clock: a monotonic nanosecond counter (frequency 10^9).
Clock& systemClock();
// Installs a clock (null restores the system clock) and returns the previous
// one. The caller keeps ownership.
Clock* installClock(Clock* clock);

// Read the installed clock.
bool queryPerformanceCounter(std::int64_t* ticks);
bool queryPerformanceFrequency(std::int64_t* ticksPerSecond);
std::uint32_t getMilliseconds();
bool beginTimerPeriod(std::uint32_t milliseconds);
void endTimerPeriod(std::uint32_t milliseconds);

}  // namespace Platform
