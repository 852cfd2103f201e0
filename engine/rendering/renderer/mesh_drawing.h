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
class PSceneRenderPassType;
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

// Bit t set when renderMeshInstance (own materials) would draw something
// of the instance in pass types[t] (at most 32 types), or report its missing
// material there.
std::uint32_t findDrawingPasses(PMeshInstance* instance, PSceneRenderPassType* const* types, std::uint32_t typeCount);

// A list drawn in many passes is walked once for all of them: each
// instance's entry of masks gets findDrawingPasses' bits (at most 16 types),
// and the result's bit t is set when the list passes the array draws' own
// test for types[t] (some instance in its partition with its attributes).
std::uint32_t findPassMasks(PMeshInstance* const* first, PMeshInstance* const* end, PSceneRenderPassType* const* types,
                            std::uint32_t typeCount, std::uint16_t* masks);
// Bit t when the instance passes types[t]'s partition and attributes: the
// array draws draw nothing in a pass that no instance of the list passes.
std::uint32_t findPassGate(const PMeshInstance& instance, PSceneRenderPassType* const* types, std::uint32_t typeCount);
// What renderMeshInstances (reversed) or renderMeshInstancesInOrder draw of
// [first, end) without job renderers or selector while the renderer's pass
// is the type of bit `type` given to findPassMasks: only the instances
// whose mask holds the bit are visited, the same draws in the same order.
PResult renderMeshInstancesByMask(PRendererBase& renderer, PMeshInstance* const* first, PMeshInstance* const* end,
                                  const std::uint16_t* masks, std::uint32_t listMasks, std::uint32_t type, bool reversed);

// The renderer's frame counter (the stamp of bone-palette updates); 0 for
// a renderer that counts no frames.
std::uint32_t getFrameStamp(const PRendererBase& renderer);

}  // namespace PRendering
}  // namespace Zizuz
