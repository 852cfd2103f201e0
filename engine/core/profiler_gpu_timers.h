// The profiler's way to the GPU: timers from the render interface's pool,
// behind an interface that the renderer installs. Until one is installed, GPU
// profile scopes record nothing.
#pragma once

namespace Zizuz {
namespace PRendering {
class PGPUTimer;
}

namespace PProfiling {

class PProfilerGpuTimers {
public:
    virtual ~PProfilerGpuTimers() = default;
    // One timer from the pool, taken under the render interface's lock; null
    // when the pool is empty. Timers are never given back.
    virtual PRendering::PGPUTimer* takeTimer() = 0;
    // Record the start and the end of the timed GPU work in the renderer's
    // command stream; a timer already started (or stopped) ignores the call.
    virtual void startTimer(PRendering::PGPUTimer* timer) = 0;
    virtual void stopTimer(PRendering::PGPUTimer* timer) = 0;
};

// Installs the renderer's timers (null removes them) and returns the previous
// ones; the caller keeps ownership and removes them before they go.
PProfilerGpuTimers* setProfilerGpuTimers(PProfilerGpuTimers* timers);
PProfilerGpuTimers* getProfilerGpuTimers();

}  // namespace PProfiling
}  // namespace Zizuz
