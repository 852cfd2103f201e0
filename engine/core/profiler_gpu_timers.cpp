// The installed GPU timers of the profiler.
#include "engine/core/profiler_gpu_timers.h"

#include <atomic>

namespace Zizuz {
namespace PProfiling {
namespace {

constinit std::atomic<PProfilerGpuTimers*> g_gpuTimers{nullptr};

}  // namespace

PProfilerGpuTimers* setProfilerGpuTimers(PProfilerGpuTimers* timers) {
    return g_gpuTimers.exchange(timers, std::memory_order_acq_rel);
}

PProfilerGpuTimers* getProfilerGpuTimers() {
    return g_gpuTimers.load(std::memory_order_acquire);
}

}  // namespace PProfiling
}  // namespace Zizuz
