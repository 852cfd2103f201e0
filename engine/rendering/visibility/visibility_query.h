// A visibility query: one view's cull of a list of mesh instances on the
// worker pool, with optional occluders. It marks each instance's bounds
// visible or not and counts the visible ones; it keeps no draw list. A front
// over the visible-bounds collector, so there is one culler.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"

namespace Zizuz {

class PCamera;

namespace PRendering {

class PMeshInstanceBounds;

class PVisibilityQuery {
public:
    explicit PVisibilityQuery(const PCamera* camera);
    ~PVisibilityQuery();
    PVisibilityQuery(const PVisibilityQuery&) = delete;
    PVisibilityQuery& operator=(const PVisibilityQuery&) = delete;

    // Occluder instances, stride bytes apart, scored for the view.
    PResult addOccluder(const void* candidates, std::uint32_t count, std::uint32_t stride);
    // The best candidates become the occlusion volumes of the cull.
    PResult finishOccluders();
    // Room for count results, so the adds that follow take no block each.
    PResult reserve(std::uint32_t count);
    // Bounds of the instances to test; null entries are passed over.
    PResult addMeshInstances(PMeshInstanceBounds* const* entries, std::uint32_t count);
    // Waits for every job; the number of visible instances.
    std::uint32_t waitAndCount();
    void setThreadPool(PThreadPool* pool) { m_collector.setThreadPool(pool); }

private:
    PVisibleBoundsCollector m_collector;
};

}  // namespace PRendering
}  // namespace Zizuz
