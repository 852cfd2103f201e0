// The profiler's way to the GPU: timers from the render interface's pool,
// behind an interface that the renderer installs. Until one is installed, GPU
// profile scopes record nothing.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
struct PGpuTimer;
}

namespace PProfiling {

class PProfilerGpuTimers {
public:
    virtual ~PProfilerGpuTimers() = default;
    // One timer from the pool, taken under the render interface's lock; null
    // when the pool is empty. Timers are never given back.
    virtual PRendering::PGpuTimer* takeTimer() = 0;
    // Record the start and the end of the timed GPU work in the renderer's
    // command stream; a timer already started (or stopped) ignores the call.
    virtual void startTimer(PRendering::PGpuTimer* timer) = 0;
    virtual void stopTimer(PRendering::PGpuTimer* timer) = 0;
    // The timed span of a stopped timer once the GPU has given it, in
    // nanoseconds; the timer may then be started again. False while the
    // result is outstanding, for a timer not both started and stopped, and
    // for a span the GPU reports as unreliable (the timer is free again).
    virtual bool readTimer(PRendering::PGpuTimer* timer, std::uint64_t* nanoseconds) = 0;
};

// Installs the renderer's timers (null removes them) and returns the previous
// ones; the caller keeps ownership and removes them before they go.
PProfilerGpuTimers* setProfilerGpuTimers(PProfilerGpuTimers* timers);
PProfilerGpuTimers* getProfilerGpuTimers();

}  // namespace PProfiling
}  // namespace Zizuz
