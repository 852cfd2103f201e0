// The renderer's named frame counters.
#include "engine/rendering/render_statistics.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Holds the one set of frame counters and links its four groups, with their counters and the
// timing, under the render tree. The set is constant-initialized, so other code can count into it
// before any dynamic initializer has run and before it is registered.
constinit PRenderStatistics g_statistics;

}  // namespace

PRenderStatistics& getRenderStatistics() {
    return g_statistics;
}

PResult registerRenderStatistics() {
    using PStatistics::PStatisticsCounter;
    using PStatistics::PStatisticsGroup;
    PRenderStatistics& s = g_statistics;
    // Entries already in a group refuse with 22 and stay linked; that is the
    // repeated registration, not a failure.
    PStatisticsGroup* root = PStatistics::getFrameStatistics(PStatistics::kRenderStatisticsTree);
    // A group that has a parent is passed over here. The counters and the timing below are offered
    // again on each call, which is why their results are dropped.
    for (PStatisticsGroup* group : {&s.m_ringbufferGroup, &s.m_threadGroup, &s.m_interfaceGroup, &s.m_preprocessGroup}) {
        if (group->m_parent == nullptr) {
            (void)root->addChild(group);
        }
    }
    for (PStatisticsCounter* counter : {&s.m_allocCount, &s.m_allocSize, &s.m_segmentCount, &s.m_wastedSpace}) {
        (void)s.m_ringbufferGroup.addCounter(counter);
    }
    for (PStatisticsCounter* counter : {&s.m_kicks, &s.m_instances}) {
        (void)s.m_threadGroup.addCounter(counter);
    }
    (void)s.m_threadGroup.addTiming(&s.m_time);
    for (PStatisticsCounter* counter : {&s.m_vertexCount, &s.m_drawcalls, &s.m_computeDispatches}) {
        (void)s.m_interfaceGroup.addCounter(counter);
    }
    for (PStatisticsCounter* counter : {&s.m_preprocessAllocCount, &s.m_preprocessAllocSize}) {
        (void)s.m_preprocessGroup.addCounter(counter);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
