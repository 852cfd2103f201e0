// Drawing arrays of mesh instances: directly, one instance after another,
// or split into batches that job renderers record on the worker pool.
#include "engine/core/prefetch.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/mesh_drawing_jobs.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_render_pass_type.h"

namespace Zizuz {
namespace PRendering {
namespace {

// The array draws' first checks, in their order: true when the call ends
// here with *result (nothing to draw, outside a scene, no pass).
bool endsBeforeDrawing(const PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                       PResult* result) {
    *result = ZE_RESULT_NO_ERROR;
    if (first == nullptr || end <= first) {
        return true;
    }
    if (!renderer.isInsideScene()) {
        *result = ZE_RESULT_ALREADY_SET;
        return true;
    }
    if (renderer.m_sceneRenderPass == nullptr) {
        *result = ZE_RESULT_NOT_INITIALIZED;
        return true;
    }
    return false;
}

PResult renderArray(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                    PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector, bool reversed) {
    PResult refused = ZE_RESULT_NO_ERROR;
    if (endsBeforeDrawing(renderer, first, end, &refused)) {
        return refused;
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

std::uint32_t findPassMasks(PMeshInstance* const* first, PMeshInstance* const* end, PSceneRenderPassType* const* types,
                            std::uint32_t typeCount, std::uint16_t* masks) {
    if (typeCount > 16) {
        typeCount = 16;
    }
    // The instances, their material sets and first materials lie scattered
    // in memory: each is asked for some steps before the walk reads it, the
    // instance first, then what it points to. (In the loop itself: a helper
    // doing nothing but prefetches counts as free of effects and is dropped.)
    constexpr std::ptrdiff_t kAhead = 12;
    std::uint32_t listMasks = 0;
    for (PMeshInstance* const* at = first; at < end; ++at) {
        const std::ptrdiff_t left = end - at;
        if (left > kAhead) {
            prefetchForRead(at[kAhead]);
        }
        if (left > kAhead * 2 / 3 && at[kAhead * 2 / 3] != nullptr) {
            prefetchForRead(at[kAhead * 2 / 3]->m_materialSet);
        }
        if (left > kAhead / 3 && at[kAhead / 3] != nullptr) {
            PGeometry::PMaterialSet* set = at[kAhead / 3]->m_materialSet;
            if (set != nullptr && set->getMaterialCount() != 0) {
                prefetchForRead(set->m_materials[0]);
            }
        }
        PMeshInstance* instance = *at;
        masks[at - first] = static_cast<std::uint16_t>(findDrawingPasses(instance, types, typeCount));
        if (instance == nullptr) {
            continue;
        }
        listMasks |= findPassGate(*instance, types, typeCount);
    }
    return listMasks;
}

std::uint32_t findPassGate(const PMeshInstance& instance, PSceneRenderPassType* const* types, std::uint32_t typeCount) {
    std::uint32_t gate = 0;
    for (std::uint32_t t = 0; t < typeCount; ++t) {
        const std::uint32_t attributes = types[t] != nullptr ? types[t]->m_mask : 0;
        if (types[t] != nullptr && instance.passesPartition(attributes) && instance.passesAttributes(attributes)) {
            gate |= 1u << t;
        }
    }
    return gate;
}

PResult renderMeshInstancesByMask(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                                  const std::uint16_t* masks, std::uint32_t listMasks, std::uint32_t type, bool reversed) {
    PResult refused = ZE_RESULT_NO_ERROR;
    if (endsBeforeDrawing(renderer, first, end, &refused)) {
        return refused;
    }
    const std::uint32_t bit = 1u << type;
    if ((listMasks & bit) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(end - first);
    const std::uint32_t stamp = getFrameStamp(renderer);
    for (std::uint32_t step = 0; step < count; ++step) {
        const std::uint32_t index = reversed ? count - 1 - step : step;
        if ((masks[index] & bit) != 0) {
            (void)renderMeshInstance(renderer, first[index], nullptr, nullptr, stamp);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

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
