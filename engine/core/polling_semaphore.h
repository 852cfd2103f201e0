// A semaphore its waiters poll for a short while before they sleep on it,
// and the bounded spin they poll in: hand-offs between threads that follow
// each other within microseconds (a pool's batches, the render thread's
// lists) would otherwise pay a sleep and a wake through the kernel each.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/semaphore.h"

namespace Zizuz {

// One waiter's spin: rounds of the processor's pause for kPauseNanoseconds,
// then yields of its time slice (which let other runnable threads in where
// pausing would keep them out), for at most kSpinNanoseconds of real time.
// A yield on a processor that has another runnable thread, even one of the
// lowest priority, can give it the processor for a whole time slice, some
// milliseconds: the hand-offs this spin serves (a pool's batches, a few
// microseconds apart) are waited out by pausing alone.
class PSpinWait {
public:
    // Pause rounds between two looks at the clock.
    static constexpr std::uint32_t kPauseRounds = 64;
    static constexpr std::int64_t kPauseNanoseconds = 20000;
    static constexpr std::int64_t kSpinNanoseconds = 50000;

    // Pauses or yields once: true while the caller may look again, false once
    // the time is up and it should sleep.
    bool again() { return again(kSpinNanoseconds); }
    // The same with another bound on the whole spin (at least the pausing part).
    bool again(std::int64_t spinNanoseconds);

private:
    std::uint32_t m_rounds = 0;
    std::int64_t m_start = 0;
};

// Counts are kept here; the system semaphore is released only for threads
// asleep on it, so a release to a thread that is awake or polling costs one
// atomic addition.
struct PPollingSemaphore {
    // Makes the system semaphore with no count and sets the count: 0, or 9.
    PResult initialize(std::uint32_t initialCount, std::uint32_t maximumCount);
    // Closes the system semaphore made by initialize.
    void close();
    // Adds count; 9 when a sleeping thread could not be woken.
    PResult release(std::uint32_t count);
    // Adds count as release does but leaves the threads it would wake asleep:
    // returns how many are owed a wake, which wakeSleepers gives (from any
    // thread). Waking a sleeper takes the waker through the kernel, so a
    // thread that releases several semaphores can hand the wakes on.
    std::uint32_t releaseLeavingSleepers(std::uint32_t count);
    // Wakes count sleepers that releaseLeavingSleepers left asleep: 0, or 9.
    PResult wakeSleepers(std::uint32_t count);
    // Takes one count when there is one, without waiting.
    bool tryWait();
    // Takes one count: 0, or 9 when the system semaphore cannot be waited on.
    PResult wait();
    // The same without polling: a thread that must not spend its processor
    // on a wait (the render thread on its ring) sleeps at once when no count
    // is there.
    PResult waitWithoutPolling();

    PSemaphore m_semaphore;
    bool m_created = false;
    // Counts not taken, less the threads asleep on the system semaphore.
    std::atomic<std::int32_t> m_count{0};
};

}  // namespace Zizuz
