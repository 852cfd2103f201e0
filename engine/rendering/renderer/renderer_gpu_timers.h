// The profiler's GPU timers on a renderer: timers from the render interface's
// pool, started and stopped by callback commands in the renderer's command
// stream (so they time the GPU work recorded between them), and read back
// without waiting once the GPU has passed both timestamps.
#pragma once

#include <cstdint>

#include "engine/core/profiler_gpu_timers.h"

namespace Zizuz {
namespace PRendering {

class PRendererBase;

class PRendererGpuTimers final : public PProfiling::PProfilerGpuTimers {
public:
    explicit PRendererGpuTimers(PRendererBase& renderer) : m_renderer(renderer) {}

    PGpuTimer* takeTimer() override;
    void startTimer(PGpuTimer* timer) override;
    void stopTimer(PGpuTimer* timer) override;
    bool readTimer(PGpuTimer* timer, std::uint64_t* nanoseconds) override;

private:
    PRendererBase& m_renderer;
};

}  // namespace PRendering
}  // namespace Zizuz
