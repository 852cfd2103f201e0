// The engine clock and its drift correction.
#include "engine/core/timer.h"

#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "platform/os/clock.h"
#include "platform/os/critical_section.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace {

constexpr std::uint64_t kLowWord = 0xFFFFFFFFull;
constexpr std::uint64_t kWrap = 0x100000000ull;

// All zero before start-up.
struct PTimerState {
    bool m_periodSet = false;
    bool m_counterUsable = false;
    std::int64_t m_frequency = 0;
    double m_secondsPerTick = 0.0;
    double m_counterStart = 0.0;
    // The millisecond clock widened to 64 bits: the high word counts its wraps.
    std::atomic<std::int64_t> m_millisecondClock{0};
    std::int64_t m_millisecondStart = 0;
    double m_driftOffset = 0.0;
    double m_lastCounterTime = 0.0;
    double m_lastReturned = 0.0;
    std::int64_t m_counter = 0;
    double m_startTime = 0.0;
};

constinit PTimerState g_timer;
// Every reading updates the drift and the last times together, from counter
// and millisecond values read under the same hold: without it two threads
// could interleave their updates and one of them return an earlier time.
constinit Platform::CriticalSection g_timerLock;

class PTimerLock {
public:
    PTimerLock() { g_timerLock.enter(); }
    ~PTimerLock() { g_timerLock.leave(); }
    PTimerLock(const PTimerLock&) = delete;
    PTimerLock& operator=(const PTimerLock&) = delete;
};

// Widens the wrapping 32-bit millisecond reading with the stored clock.
std::int64_t extendMillisecondClock() {
    std::int64_t stored = g_timer.m_millisecondClock.load();
    for (;;) {
        const std::uint32_t reading = Platform::getMilliseconds();
        auto candidate = static_cast<std::int64_t>((static_cast<std::uint64_t>(stored) & ~kLowWord) | reading);
        if (candidate < stored) {
            candidate = static_cast<std::int64_t>(static_cast<std::uint64_t>(candidate) + kWrap);
        }
        if (g_timer.m_millisecondClock.compare_exchange_weak(stored, candidate)) {
            return candidate;
        }
    }
}

}  // namespace

PResult PTimer::initialize() {
    PTimerLock hold;
    g_timer.m_periodSet = Platform::beginTimerPeriod(kTimerPeriodMilliseconds);
    Platform::sleepMilliseconds(0);
    const std::uint32_t milliseconds = Platform::getMilliseconds();

    // A counter that claims a frequency of 0 or less would turn every reading
    // into infinity; it is treated as missing.
    std::int64_t frequency = 1;
    g_timer.m_counterUsable = Platform::queryPerformanceFrequency(&frequency) && frequency > 0;
    if (!g_timer.m_counterUsable) {
        frequency = 1;
    }
    g_timer.m_frequency = frequency;
    g_timer.m_secondsPerTick = 1.0 / static_cast<double>(frequency);

    std::int64_t counter = 0;
    Platform::queryPerformanceCounter(&counter);
    g_timer.m_counter = counter;
    g_timer.m_counterStart = static_cast<double>(counter) * g_timer.m_secondsPerTick;

    // Seed the wrap count from the counter's age, as if the millisecond clock
    // had run since the counter started.
    const auto wraps = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(g_timer.m_counterStart * 1000.0 * (1.0 / static_cast<double>(kWrap))));
    const auto clock = static_cast<std::int64_t>((std::uint64_t{wraps} << 32) | milliseconds);
    g_timer.m_millisecondClock.store(clock);
    g_timer.m_millisecondStart = clock;

    g_timer.m_driftOffset = 0.0;
    g_timer.m_lastCounterTime = 0.0;
    g_timer.m_lastReturned = 0.0;

    if (!g_timer.m_periodSet && !g_timer.m_counterUsable) {
        logPrintf(7, "PTimer: no usable clock (no %u ms timer period and no performance counter)\n",
                  kTimerPeriodMilliseconds);
        return ZE_RESULT_UNSUPPORTED;
    }
    return ZE_RESULT_NO_ERROR;
}

void PTimer::terminate() {
    Platform::endTimerPeriod(kTimerPeriodMilliseconds);
}

double PTimer::getAbsoluteTime() {
    PTimerLock hold;
    const std::int64_t millisecondClock = extendMillisecondClock();

    std::int64_t counter = 0;
    if (Platform::queryPerformanceCounter(&counter)) {
        g_timer.m_counter = counter;
    }
    const double counterTime = static_cast<double>(g_timer.m_counter) * g_timer.m_secondsPerTick -
                               g_timer.m_counterStart - g_timer.m_driftOffset;
    const double advance = counterTime - g_timer.m_lastCounterTime;
    g_timer.m_lastCounterTime = counterTime;

    const double millisecondTime = static_cast<double>(millisecondClock - g_timer.m_millisecondStart) / 1000.0;

    double result;
    if (g_timer.m_periodSet) {
        if (!(advance > 0.0)) {
            // The counter stood still (or ran back): trust the millisecond clock.
            result = millisecondTime;
        } else {
            const double drift = counterTime - millisecondTime;
            if (std::fabs(drift) > kDriftTolerance) {
                // Fold the jump out of the counter so that later readings
                // follow the millisecond clock's pace from here.
                g_timer.m_driftOffset += drift;
                result = millisecondTime;
            } else {
                result = counterTime;
            }
        }
    } else {
        result = g_timer.m_counterUsable ? counterTime : millisecondTime;
    }

    if (result > g_timer.m_lastReturned) {
        g_timer.m_lastReturned = result;
    }
    return g_timer.m_lastReturned;
}

std::int64_t PTimer::getTicks() {
    std::int64_t ticks = 0;
    Platform::queryPerformanceCounter(&ticks);
    return ticks;
}

double PTimer::GetTime() {
    const double now = getAbsoluteTime();
    PTimerLock hold;
    return now - g_timer.m_startTime;
}

void PTimer::setStartTime(double seconds) {
    PTimerLock hold;
    g_timer.m_startTime = seconds;
}

double PTimer::getStartTime() {
    PTimerLock hold;
    return g_timer.m_startTime;
}

}  // namespace Zizuz
