// The renderer's named frame counters, grouped as the profiler shows them
// under the "Render" tree: the recorder's areas, the render thread, the
// render interface's draws and the preprocess ring buffer.
#pragma once

#include "engine/core/profile_statistics.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

struct PRenderStatistics {
    PStatistics::PStatisticsGroup m_ringbufferGroup{"Render ringbuffer"};
    PStatistics::PStatisticsCounter m_allocCount{"Alloc count"};
    PStatistics::PStatisticsCounter m_allocSize{"Alloc size"};
    PStatistics::PStatisticsCounter m_segmentCount{"Segment count"};
    // Registered for the profiler's display; nothing counts into it.
    PStatistics::PStatisticsCounter m_wastedSpace{"Wasted space"};

    PStatistics::PStatisticsGroup m_threadGroup{"Render thread"};
    PStatistics::PStatisticsCounter m_kicks{"Kicks"};
    PStatistics::PStatisticsCounter m_instances{"Instances"};
    // Seconds between the end of one present and the start of the next.
    PStatistics::PStatisticsTiming m_time{1, 0, "Time"};

    PStatistics::PStatisticsGroup m_interfaceGroup{"Render interface"};
    PStatistics::PStatisticsCounter m_vertexCount{"Vertex count"};
    PStatistics::PStatisticsCounter m_drawcalls{"Drawcalls"};
    PStatistics::PStatisticsCounter m_computeDispatches{"Compute dispatches"};

    // On lines of their own: render jobs count into these on every worker
    // while the render thread counts its draws into the ones above.
    alignas(64) PStatistics::PStatisticsGroup m_preprocessGroup{"Preprocess ringbuffer"};
    PStatistics::PStatisticsCounter m_preprocessAllocCount{"Alloc count"};
    PStatistics::PStatisticsCounter m_preprocessAllocSize{"Alloc size"};
};

// The counters exist from the start; counting into them works before they
// are registered.
PRenderStatistics& getRenderStatistics();
// Links the groups into the "Render" tree; entries already linked stay
// where they are, so calling it again (render-thread start) is harmless. 0.
PResult registerRenderStatistics();

}  // namespace PRendering
}  // namespace Zizuz
