// Drawing arrays of mesh instances: directly, one instance after another,
// or split into batches that job renderers record on the worker pool.
#include "engine/core/worker_pool.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/mesh_drawing_jobs.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_render_pass_type.h"

namespace Zizuz {
namespace PRendering {
namespace {

PResult renderArray(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                    PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector, bool reversed) {
    if (first == nullptr || end <= first) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!renderer.isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    if (renderer.m_sceneRenderPass == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    const std::uint32_t attributes = renderer.m_sceneRenderPass->m_mask;
    std::uint32_t passing = 0;
    for (PMeshInstance* const* at = first; at < end; ++at) {
        const PMeshInstance* instance = *at;
        passing += instance != nullptr && instance->passesPartition(attributes) && instance->passesAttributes(attributes) ? 1 : 0;
    }
    if (passing == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(end - first);
    // Jobs live in the preprocess ring: without one the array is drawn here.
    if (jobRenderers == nullptr || getJobRendererCount() != PThreadPool::getWorkerCount() ||
        getPreprocessRingBuffer().getCapacity() == 0) {
        const std::uint32_t stamp = getFrameStamp(renderer);
        for (std::uint32_t step = 0; step < count; ++step) {
            PMeshInstance* instance = first[reversed ? count - 1 - step : step];
            (void)renderMeshInstance(renderer, instance, selector, nullptr, stamp);
        }
        return ZE_RESULT_NO_ERROR;
    }
    return renderMeshInstancesWithJobs(renderer, first, count, reversed, jobRenderers, selector);
}

}  // namespace

PResult renderMeshInstances(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                            PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector) {
    return renderArray(renderer, first, end, jobRenderers, selector, true);
}

PResult renderMeshInstancesInOrder(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                                   PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector) {
    return renderArray(renderer, first, end, jobRenderers, selector, false);
}

}  // namespace PRendering
}  // namespace Zizuz
