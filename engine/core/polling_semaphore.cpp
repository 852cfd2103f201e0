// Polling semaphores and the bounded spin.
#include "engine/core/polling_semaphore.h"

#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace {

// Zero doubles as the sign that the counter could not be read; PSpinWait::again tests for it.
std::int64_t nanosecondsNow() {
    // The system's own clock: an installed clock may stand still.
    Platform::Clock& clock = Platform::systemClock();
    // Asked for once. If the query fails, ticks are taken as nanoseconds.
    static const std::int64_t frequency = [&clock] {
        std::int64_t ticks = 0;
        return clock.queryPerformanceFrequency(&ticks) && ticks > 0 ? ticks : std::int64_t{1000000000};
    }();
    std::int64_t ticks = 0;
    if (!clock.queryPerformanceCounter(&ticks)) {
        return 0;
    }
    // Whole seconds and the remainder are scaled apart, because ticks times 1000000000 overflows
    // 64 bits beyond about 9.2 billion ticks. At 10000000 ticks a second, 25000001 ticks give
    // 2000000000 + 500000100.
    return ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency;
}

}  // namespace

// One object serves one wait. The first rounds pause without reading the clock, then the pausing
// goes on until kPauseNanoseconds, then each call yields until spinNanoseconds. False tells the
// caller to block.
bool PSpinWait::again(std::int64_t spinNanoseconds) {
    if (m_rounds < kPauseRounds) {
        Platform::pauseProcessor();
        ++m_rounds;
        return true;
    }
    const std::int64_t now = nanosecondsNow();
    // Without a clock there is no bound: sleep at once.
    if (now == 0) {
        return false;
    }
    if (m_start == 0) {
        m_start = now;
    }
    const std::int64_t spun = now - m_start;
    if (spun < kPauseNanoseconds) {
        // Starts another batch of pauses, so the clock is read once per batch and not on each
        // call.
        m_rounds = 0;
        Platform::pauseProcessor();
        return true;
    }
    if (spun < spinNanoseconds) {
        Platform::yieldThread();
        return true;
    }
    return false;
}

PResult PPollingSemaphore::initialize(std::uint32_t initialCount, std::uint32_t maximumCount) {
    // The semaphore starts at 0 whatever the initial count: free units live in m_count, and the
    // semaphore carries only wakes for sleepers.
    if (initialCount > maximumCount || m_semaphore.initialize(0, maximumCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_created = true;
    m_count.store(static_cast<std::int32_t>(initialCount), std::memory_order_release);
    return ZE_RESULT_NO_ERROR;
}

void PPollingSemaphore::close() {
    if (m_created) {
        (void)closeSyncHandle(&m_semaphore.m_handle);
        m_created = false;
    }
    m_count.store(0, std::memory_order_release);
}

PResult PPollingSemaphore::release(std::uint32_t count) {
    const std::uint32_t sleepers = releaseLeavingSleepers(count);
    return sleepers != 0 ? wakeSleepers(sleepers) : ZE_RESULT_NO_ERROR;
}

// A negative m_count is the number of sleepers. From -3, releasing 2 returns 2 and leaves -1; from
// -1, releasing 4 returns 1 and leaves 3 for tryWait. The result must reach wakeSleepers, since
// those threads are already counted out and would otherwise sleep on.
std::uint32_t PPollingSemaphore::releaseLeavingSleepers(std::uint32_t count) {
    const std::int32_t before = m_count.fetch_add(static_cast<std::int32_t>(count), std::memory_order_acq_rel);
    if (before >= 0) {
        return 0;
    }
    // Only threads asleep on the semaphore need a wake.
    const std::uint32_t sleepers = static_cast<std::uint32_t>(-before);
    return count < sleepers ? count : sleepers;
}

PResult PPollingSemaphore::wakeSleepers(std::uint32_t count) {
    return m_semaphore.release(count);
}

bool PPollingSemaphore::tryWait() {
    std::int32_t available = m_count.load(std::memory_order_acquire);
    while (available > 0) {
        // A failed exchange reloads the count.
        if (m_count.compare_exchange_weak(available, available - 1, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
            return true;
        }
    }
    return false;
}

// While it polls, the thread is not counted as a sleeper, so a release that meets only pollers
// makes no call on the semaphore.
PResult PPollingSemaphore::wait() {
    PSpinWait spin;
    while (!tryWait()) {
        if (!spin.again()) {
            return waitWithoutPolling();
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PPollingSemaphore::waitWithoutPolling() {
    // Counted as a sleeper from here: a release that sees it wakes the semaphore.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) > 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (PSyncEvent::wait(m_semaphore.m_handle) == ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_NO_ERROR;
    }
    // No longer a sleeper, unless a release already counted this thread in.
    std::int32_t count = m_count.load(std::memory_order_acquire);
    // Gives back the subtraction, but stops at zero: raising 0 to 1 would create a unit that was
    // never released.
    while (count < 0 && !m_count.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                                       std::memory_order_acquire)) {
    }
    return ZE_RESULT_UNKNOWN_ERROR;
}

}  // namespace Zizuz
