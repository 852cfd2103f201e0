// The profiler: a named scope claims one of 128 slots on first use, and each
// closed scope adds a (begin, end) tick pair to the slot's ring of samples and
// to the accumulator of the current frame.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

namespace Zizuz {
namespace PRendering {
struct PGpuTimer;
}

namespace PProfiling {

constexpr std::uint32_t kProfileScopeCount = 128;
// Names keep at most kProfileScopeNameSize - 1 characters.
constexpr std::uint32_t kProfileScopeNameSize = 64;
// A scope's ring holds its sample factor times this many samples.
constexpr std::uint32_t kProfileSamplesPerFactor = 3;
// Scopes with ids in this range time GPU work.
constexpr std::uint32_t kFirstGpuScopeId = 10100;
constexpr std::uint32_t kLastGpuScopeId = 10199;
// Flags bit 0: the slot's accumulators flip at each frame tick. A negative
// value records the scope even while profiling is switched off.
constexpr std::int32_t kProfileScopeFlipsPerFrame = 0x1;

struct PProfileSample {
    std::uint64_t m_begin;
    std::uint64_t m_end;
};

struct PProfileAccumulator {
    std::uint64_t m_ticks;
    std::uint32_t m_count;
};

struct PProfileScope {
    // Only this thread records into the slot.
    std::uint32_t m_ownerThread = 0;
    std::uint32_t m_frameAtBegin = 0;
    char m_name[kProfileScopeNameSize] = {};
    // The name with every '_' replaced by a space.
    char m_displayName[kProfileScopeNameSize] = {};
    float m_colour[3] = {0.0f, 1.0f, 0.0f};
    std::uint32_t m_id = 0;
    std::int32_t m_flags = 0;
    bool m_open = false;
    PArray<PProfileSample> m_samples;
    // Used instead of ticks when set.
    PRendering::PGpuTimer* m_gpuTimer = nullptr;
    std::uint32_t m_writeIndex = 0;
    std::uint32_t m_validSamples = 0;
    PProfileAccumulator m_accumulators[2] = {};
    // Which accumulator the current frame adds to.
    std::uint32_t m_parity = 0;
};

// Opens the scope of (name, id), claiming a slot for a new pair. Null when
// the table is full, when the caller is not the slot's owner, when the scope
// is not recorded (profiling off and flags not negative) or when it cannot
// record (no samples, no GPU timers); callers then skip endProfileScope.
PProfileScope* beginProfileScope(const char* name, std::uint32_t sampleFactor, const float* colour, std::uint32_t id,
                                 std::int32_t flags);
// Opens a slot found or claimed before, as beginProfileScope opens it, without
// looking its name up again: slots are never released, so a caller opening
// one scope very often may keep the slot. Null for a null slot.
PProfileScope* openProfileScope(PProfileScope* scope);
// Closes a scope that beginProfileScope opened; a closed scope is left alone.
void endProfileScope(PProfileScope* scope);
// Closes the scope of (name, id) when it exists and the caller owns it.
void endProfileScopeByName(const char* name, std::uint32_t id);
// The slot of (name, id); names are compared without regard to case, and as
// far as a slot keeps them.
PProfileScope* findProfileScope(const char* name, std::uint32_t id);
// The claimed slot of that index (slots are claimed in order), null past them.
PProfileScope* findProfileScopeAt(std::uint32_t index);

// The frame number that opened scopes remember; the game adds 1 each frame.
void advanceProfileFrame();
std::uint32_t getProfileFrame();
// The frame tick: the main thread's flipping slots switch accumulators and
// clear the new one, so the last frame's totals stay readable.
void tickProfileFrame();

// Adds the GPU times that have come back since the last call to the GPU
// scopes of this thread that are not open, as samples and to the accumulator
// of their parity; a timer read gives way to the scope's next opening. Once
// a frame on the thread that records the scopes.
void collectGpuProfileTimes();

// The table of the claimed scopes, one log line each (level 0): the name,
// the id, the closed scopes counted and their mean in milliseconds, over the
// accumulator of the current parity (for scopes that do not flip each frame,
// everything since the start).
void logProfileTable();

// Called on the main thread by engine start-up and shutdown.
void initializeProfiler();
void terminateProfiler();

// Off at start; while off only scopes with negative flags record.
void setProfilingEnabled(bool enabled);
bool isProfilingEnabled();

}  // namespace PProfiling
}  // namespace Zizuz
