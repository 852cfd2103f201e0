// The visibility query over the visible-bounds collector.
#include "engine/rendering/visibility/visibility_query.h"

namespace Zizuz {
namespace PRendering {

PVisibilityQuery::PVisibilityQuery(const PCamera* camera) { m_collector.initialize(camera, 1); }

// The collector waits for its jobs before it gives their blocks back.
PVisibilityQuery::~PVisibilityQuery() = default;

PResult PVisibilityQuery::addOccluder(const void* candidates, std::uint32_t count, std::uint32_t stride) {
    return m_collector.addOccluderCandidates(candidates, count, stride);
}

PResult PVisibilityQuery::finishOccluders() { return m_collector.buildOccluders(); }

PResult PVisibilityQuery::reserve(std::uint32_t count) { return m_collector.reserveOutputEntries(count); }

PResult PVisibilityQuery::addMeshInstances(PMeshInstanceBounds* const* entries, std::uint32_t count) {
    return m_collector.addMeshInstances(entries, count);
}

std::uint32_t PVisibilityQuery::waitAndCount() {
    return m_collector.waitForJobs();
}

}  // namespace PRendering
}  // namespace Zizuz
