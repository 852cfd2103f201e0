// The map's occluders handed to a visibility query or collector: each one
// scored for the query's view, then the best become its occlusion volumes.
// Nothing happens when the map has none.
#pragma once

#include "engine/core/array.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "engine/scene/occluder_geometry.h"

template <class Query>
void addFieldOccluders(Query& query, const Zizuz::PArray<void*>& occluders) {
    if (occluders.count() == 0) {
        return;
    }
    // The occluders are scattered (the models' own and the map's boxes):
    // one at a time, each at its own address.
    for (void* occluder : occluders) {
        if (occluder != nullptr) {
            (void)query.addOccluder(occluder, 1, sizeof(Zizuz::POccluderGeometry::POccluderGeometryInstance));
        }
    }
    (void)query.finishOccluders();
}

// The collector under the field's own cull speaks the same two steps.
struct FieldCollectorOccluders {
    Zizuz::PRendering::PVisibleBoundsCollector& collector;
    Zizuz::PResult addOccluder(const void* candidates, std::uint32_t count, std::uint32_t stride) {
        return collector.addOccluderCandidates(candidates, count, stride);
    }
    Zizuz::PResult finishOccluders() { return collector.buildOccluders(); }
};
