// Mesh-instance drawing: the pass test, the material, pass data and blocks
// of each segment, and one render-instance record per shader pass; one
// instance at a time or an array, directly or split into batches that job
// renderers record on the worker pool.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_command.h"

namespace Zizuz {
namespace PGeometry {
class PMeshSegment;
}
namespace PRendering {

class PEffectVariant;
class PMaterialSelectorBase;
class PParameterBuffer;
class PRendererBase;
class PRendererForJobs;
class PShader;
struct PDrawParameters;

// What one draw takes of the data area: everything, the dynamic part (also
// in the total) and the pending-use list (also in the total).
struct PDrawDataSizes {
    std::uint32_t m_dataBytes = 0;
    std::uint32_t m_dynamicBytes = 0;
    std::uint32_t m_listBytes = 0;
};

PDrawDataSizes measureDrawData(std::uint32_t flags, const PParameterBuffer* materialBuffer, const PEffectVariant* variant,
                               const PShader* passData, std::uint32_t segmentIndex,
                               const PDynamicMeshInstance* dynamicMeshInstance);

// Records the segment's render instances; the list holds room for the
// entries measureDrawData counted. 0.
PResult recordRenderInstances(PRendererBase& renderer, PEffectVariant* variant, PShader* passData,
                              PDynamicMeshInstance* dynamicMeshInstance, PGeometry::PMeshSegment* segment,
                              std::uint32_t segmentIndex, const PDrawParameters& draw, PPendingUseList* list,
                              std::uint32_t instanceCount, PDrawPassFilter filter, void* filterData);

// 22 outside a scene, 21 without a scene render pass; 0 for an instance
// outside the pass's partition. A null selector uses the instance's
// material set, a null instance segment its own.
PResult renderMeshInstance(PRendererBase& renderer, PMeshInstance* instance, PMaterialSelectorBase* selector,
                           PGeometry::PMeshSegment* instanceSegment, std::uint32_t stamp);
// [first, end) from the last to the first, and from the first to the last.
// With job renderers for every worker the array is recorded in batches on
// the worker pool; the call returns once all of them are recorded.
PResult renderMeshInstances(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                            PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector);
PResult renderMeshInstancesInOrder(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                                   PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector);

// The renderer's frame counter (the stamp of bone-palette updates); 0 for
// a renderer that counts no frames.
std::uint32_t getFrameStamp(const PRendererBase& renderer);

}  // namespace PRendering
}  // namespace Zizuz
