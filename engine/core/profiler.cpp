// The profiler's scope table.
#include "engine/core/profiler.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/core/mutex.h"
#include "engine/core/profiler_gpu_timers.h"
#include "engine/core/thread.h"
#include "engine/core/timer.h"
#include "platform/os/clock.h"

namespace Zizuz {
namespace PProfiling {
namespace {

// Times named scopes into a fixed table that is searched linearly by name and id. Beginning a
// scope finds or claims its slot and stamps a start; ending it writes the sample and adds to the
// current accumulator, while GPU scopes get their times later from collectGpuProfileTimes. The
// lock covers claiming alone: a slot's samples and accumulators are plain data, kept consistent
// because only the owning thread opens the slot. The frame tick flips accumulators for the main
// thread's slots, so it belongs on that thread, after initializeProfiler has recorded which one it
// is.
constinit PProfileScope g_scopes[kProfileScopeCount];
// Slots are claimed in order and never released, so the claimed ones are the
// first g_claimedScopes. The count is published after the slot is filled,
// which lets lookups run without the lock.
constinit std::atomic<std::uint32_t> g_claimedScopes{0};
// Guards claims.
constinit PMutex g_claimLock;
constinit std::atomic<std::uint32_t> g_mainThread{0};
constinit std::atomic<std::uint32_t> g_frame{0};
constinit std::atomic<bool> g_profilingEnabled{false};
constinit std::atomic<bool> g_reportedFullTable{false};
constinit std::atomic<bool> g_reportedNoGpuTimers{false};

char toLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name longer than a slot keeps matches the slot that keeps its start, so
// a long name claims one slot and not one per opening.
bool sameName(const char* kept, const char* name) {
    for (std::uint32_t index = 0; index < kProfileScopeNameSize - 1; ++index) {
        const char a = toLowerAscii(kept[index]);
        // A string that ends early differs here from the other's character, so neither is read
        // past its terminator.
        if (a != toLowerAscii(name[index])) {
            return false;
        }
        if (a == '\0') {
            return true;
        }
    }
    return true;
}

// The caller passes the count because it decides the ordering: lookups without the lock need an
// acquire load, while claimScope holds the lock and can use a relaxed one.
PProfileScope* findAmong(std::uint32_t claimed, const char* name, std::uint32_t id) {
    for (std::uint32_t index = 0; index < claimed; ++index) {
        PProfileScope& scope = g_scopes[index];
        if (scope.m_id == id && sameName(scope.m_name, name)) {
            return &scope;
        }
    }
    return nullptr;
}

bool isGpuScope(std::uint32_t id) {
    return id >= kFirstGpuScopeId && id <= kLastGpuScopeId;
}

// Runs under the claim lock and before the slot is counted, so no lookup can see these plain
// writes half done.
void fillScope(PProfileScope& scope, const char* name, std::uint32_t sampleFactor, const float* colour,
               std::uint32_t id, std::int32_t flags) {
    std::uint32_t length = 0;
    for (; length < kProfileScopeNameSize - 1 && name[length] != '\0'; ++length) {
        scope.m_name[length] = name[length];
        scope.m_displayName[length] = name[length] == '_' ? ' ' : name[length];
    }
    scope.m_name[length] = '\0';
    scope.m_displayName[length] = '\0';
    // The claiming thread owns the slot for good; another thread that begins the same name and id
    // finds this slot and gets null from openProfileScope.
    scope.m_ownerThread = getCurrentThreadId();
    if (colour != nullptr) {
        scope.m_colour[0] = colour[0];
        scope.m_colour[1] = colour[1];
        scope.m_colour[2] = colour[2];
    }
    scope.m_id = id;
    scope.m_flags = flags;
    // A factor of 2 gives a ring of 6 samples.
    const std::uint32_t ringLength = sampleFactor * kProfileSamplesPerFactor;
    if (ringLength != scope.m_samples.count()) {
        // A failed allocation keeps the old ring; the heap reports it.
        scope.m_samples.resize(ringLength);
    }
    if (isGpuScope(id)) {
        if (PProfilerGpuTimers* timers = getProfilerGpuTimers()) {
            scope.m_gpuTimer = timers->takeTimer();
        }
    }
}

PProfileScope* claimScope(const char* name, std::uint32_t sampleFactor, const float* colour, std::uint32_t id,
                          std::int32_t flags) {
    g_claimLock.lockSimple();
    const std::uint32_t claimed = g_claimedScopes.load(std::memory_order_relaxed);
    // Another thread may have claimed the pair since the caller looked.
    PProfileScope* scope = findAmong(claimed, name, id);
    if (scope == nullptr && claimed < kProfileScopeCount) {
        scope = &g_scopes[claimed];
        fillScope(*scope, name, sampleFactor, colour, id, flags);
        // The release store pairs with the acquire loads in the lookups: a thread that sees the
        // new count also sees the filled slot.
        g_claimedScopes.store(claimed + 1, std::memory_order_release);
    }
    g_claimLock.unlockSimple();
    // The exchange lets one caller through, so a full table is reported once, and outside the
    // lock.
    if (scope == nullptr && !g_reportedFullTable.exchange(true)) {
        logPrintf(1, "beginProfileScope: all %u profile scopes are in use; \"%s\" (id %u) is not recorded\n",
                  kProfileScopeCount, name, id);
    }
    return scope;
}

// False, saying so once, when a GPU scope cannot time for want of timers.
bool haveGpuTimers(const char* name, std::uint32_t id) {
    if (getProfilerGpuTimers() != nullptr) {
        return true;
    }
    if (!g_reportedNoGpuTimers.exchange(true)) {
        logPrintf(1, "beginProfileScope: no GPU timer is available; GPU profile scope \"%s\" (id %u) records nothing\n", name,
                  id);
    }
    return false;
}

}  // namespace

PProfileScope* findProfileScope(const char* name, std::uint32_t id) {
    return findAmong(g_claimedScopes.load(std::memory_order_acquire), name, id);
}

PProfileScope* findProfileScopeAt(std::uint32_t index) {
    return index < g_claimedScopes.load(std::memory_order_acquire) ? &g_scopes[index] : nullptr;
}

PProfileScope* beginProfileScope(const char* name, std::uint32_t sampleFactor, const float* colour, std::uint32_t id,
                                 std::int32_t flags) {
    // Tested before the lookup so that a GPU scope without timers does not use up a slot.
    if (isGpuScope(id) && !haveGpuTimers(name, id)) {
        return nullptr;
    }
    PProfileScope* scope = findProfileScope(name, id);
    if (scope == nullptr) {
        scope = claimScope(name, sampleFactor, colour, id, flags);
    }
    return openProfileScope(scope);
}

PProfileScope* openProfileScope(PProfileScope* scope) {
    if (scope == nullptr) {
        return nullptr;
    }
    PProfilerGpuTimers* timers = nullptr;
    if (isGpuScope(scope->m_id)) {
        if (!haveGpuTimers(scope->m_name, scope->m_id)) {
            return nullptr;
        }
        timers = getProfilerGpuTimers();
    }
    // The sign and bit 0 are independent: flags of -1 record while profiling is off and also flip
    // each frame, since -1 has bit 0 set.
    const bool recorded = g_profilingEnabled.load(std::memory_order_relaxed) || scope->m_flags < 0;
    if (!recorded || scope->m_ownerThread != getCurrentThreadId()) {
        return nullptr;
    }
    // A timer is set only on slots with a GPU id, and for those the timers were fetched and
    // checked above.
    if (scope->m_gpuTimer != nullptr) {
        timers->startTimer(scope->m_gpuTimer);
    } else {
        // A scope without a ring (factor 0, or its ring could not be had)
        // has nowhere to keep its begin.
        if (scope->m_samples.count() == 0) {
            return nullptr;
        }
        // The write index moves only when the scope ends, so opening the same scope again before
        // that overwrites this begin; a scope does not nest within itself.
        scope->m_samples[scope->m_writeIndex].m_begin = static_cast<std::uint64_t>(PTimer::getTicks());
    }
    scope->m_open = true;
    scope->m_frameAtBegin = g_frame.load(std::memory_order_relaxed);
    return scope;
}

void endProfileScope(PProfileScope* scope) {
    // Neither the profiling switch nor the thread is looked at here, so a scope opened before
    // profiling was switched off is still closed and counted. The pointer is not tested for null.
    if (!scope->m_open) {
        return;
    }
    scope->m_open = false;
    if (scope->m_gpuTimer != nullptr) {
        if (PProfilerGpuTimers* timers = getProfilerGpuTimers()) {
            timers->stopTimer(scope->m_gpuTimer);
        }
        return;
    }
    PProfileSample& sample = scope->m_samples[scope->m_writeIndex];
    sample.m_end = static_cast<std::uint64_t>(PTimer::getTicks());
    PProfileAccumulator& accumulator = scope->m_accumulators[scope->m_parity];
    accumulator.m_ticks += sample.m_end - sample.m_begin;
    accumulator.m_count += 1;
    const std::uint32_t ringLength = scope->m_samples.count();
    // Valid samples grow up to the ring's length and stay there. In a ring of 6, the write index
    // goes from 5 back to 0 and the oldest samples are overwritten.
    if (scope->m_validSamples != ringLength) {
        scope->m_validSamples += 1;
    }
    scope->m_writeIndex = scope->m_writeIndex + 1 == ringLength ? 0 : scope->m_writeIndex + 1;
}

void endProfileScopeByName(const char* name, std::uint32_t id) {
    PProfileScope* scope = findProfileScope(name, id);
    // The owner test has to be made here because endProfileScope does not make it; without it
    // another thread could close the owner's scope.
    if (scope != nullptr && scope->m_ownerThread == getCurrentThreadId()) {
        endProfileScope(scope);
    }
}

void collectGpuProfileTimes() {
    PProfilerGpuTimers* timers = getProfilerGpuTimers();
    if (timers == nullptr) {
        return;
    }
    std::int64_t frequency = 0;
    if (!Platform::queryPerformanceFrequency(&frequency) || frequency <= 0) {
        // With this fallback one tick equals one nanosecond.
        frequency = 1000000000;
    }
    const std::uint32_t thread = getCurrentThreadId();
    const std::uint32_t claimed = g_claimedScopes.load(std::memory_order_acquire);
    for (std::uint32_t index = 0; index < claimed; ++index) {
        PProfileScope& scope = g_scopes[index];
        std::uint64_t nanoseconds = 0;
        // The timer is read last, so one whose scope is open or belongs to another thread is left
        // untouched.
        if (scope.m_gpuTimer == nullptr || scope.m_open || scope.m_ownerThread != thread ||
            !timers->readTimer(scope.m_gpuTimer, &nanoseconds)) {
            continue;
        }
        // Converts to clock ticks so that GPU and CPU scopes share a unit: 2,000,000 ns at a
        // frequency of 10,000,000 gives 20,000 ticks. The product is formed in double because it
        // could overflow 64 bits for long times.
        const auto ticks = static_cast<std::uint64_t>(static_cast<double>(nanoseconds) * static_cast<double>(frequency) / 1e9);
        PProfileAccumulator& accumulator = scope.m_accumulators[scope.m_parity];
        accumulator.m_ticks += ticks;
        accumulator.m_count += 1;
        const std::uint32_t ringLength = scope.m_samples.count();
        // Without a ring the time still counts in the accumulator; only the sample is left out.
        if (ringLength == 0) {
            continue;
        }
        // Only a duration is known, so begin is 0 and end minus begin still gives the elapsed
        // ticks.
        scope.m_samples[scope.m_writeIndex] = {0, ticks};
        if (scope.m_validSamples != ringLength) {
            scope.m_validSamples += 1;
        }
        scope.m_writeIndex = scope.m_writeIndex + 1 == ringLength ? 0 : scope.m_writeIndex + 1;
    }
}

void advanceProfileFrame() {
    g_frame.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t getProfileFrame() {
    return g_frame.load(std::memory_order_relaxed);
}

void tickProfileFrame() {
    const std::uint32_t mainThread = g_mainThread.load(std::memory_order_relaxed);
    const std::uint32_t claimed = g_claimedScopes.load(std::memory_order_acquire);
    for (std::uint32_t index = 0; index < claimed; ++index) {
        PProfileScope& scope = g_scopes[index];
        if (scope.m_name[0] == '\0' || scope.m_ownerThread != mainThread ||
            (scope.m_flags & kProfileScopeFlipsPerFrame) == 0) {
            continue;
        }
        // Swaps 0 and 1: from 0 the unsigned subtraction wraps to all ones, and the mask leaves 1.
        // Only the accumulator switched to is cleared.
        scope.m_parity = (scope.m_parity - 1) & 1;
        scope.m_accumulators[scope.m_parity] = {0, 0};
    }
}

void initializeProfiler() {
    g_mainThread.store(getCurrentThreadId(), std::memory_order_relaxed);
    // Without its event the lock still works, by yielding.
    g_claimLock.initialize();
}

void terminateProfiler() {
    // Claimed slots, their rings and the count stay as they are; only the lock is shut down.
    g_claimLock.terminate();
}

void setProfilingEnabled(bool enabled) {
    g_profilingEnabled.store(enabled, std::memory_order_relaxed);
}

bool isProfilingEnabled() {
    return g_profilingEnabled.load(std::memory_order_relaxed);
}

}  // namespace PProfiling
}  // namespace Zizuz
