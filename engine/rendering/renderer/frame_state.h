// What the draws of a frame share beyond the renderer's own members: the
// lookup of an effect's or a material's pass data for the current scene
// render pass.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PEffectVariant;
class PMaterial;
class PParameterBuffer;
class PSceneWideParameterBuffer;
struct PPendingUseList;
class PMeshInstance;
class PMeshInstanceSegmentContext;
class PMeshSegmentContext;
class PRendererBase;
class PSceneRenderPass;
class PSceneRenderPassType;
class PShader;
struct PRenderContext;

// The variant's pass for the renderer's current pass type and its pass data
// for a draw without instance (default instance and settings). 21 without a
// current pass type, 7 without an entry ("Can't find scene render pass type
// %s\n", level 2) or without pass data.
PResult findEffectPassData(PRendererBase& renderer, PEffectVariant* variant, PSceneRenderPass** entry, PShader** passData);

// The pass data a mesh draw uses: the material's remap applies to the type;
// the draw context's lights are chosen on the first lit entry; the context
// switches fill the light record. 7 without an entry or pass data.
PResult findMaterialPassData(PRendererBase& renderer, PMeshInstance* instance, PEffectVariant* variant,
                             const PMaterial* material, PSceneRenderPassType* type, PRenderContext* context,
                             PMeshInstanceSegmentContext* segmentContext, PMeshSegmentContext* lights,
                             PSceneRenderPass** entry, PShader** passData);

// What a compute dispatch binds besides its pass: the scene-wide block
// (set 0), the parameter buffer's snapshot with its resource records (set
// 1), and the pending-use list that all of the call's records share.
struct PDispatchResources {
    PSceneWideParameterBuffer* m_sceneConstants = nullptr;
    void* m_parameters = nullptr;
    PPendingUseList* m_pendingUses = nullptr;
};

// The resource step of a dispatch: makes room for the data it takes and one
// command per pass (kicking once; 13 when it still does not fit), then takes
// the scene constants, the snapshot and the list. 13 also when the snapshot
// or the list cannot be placed.
PResult prepareDispatchResources(PRendererBase& renderer, PEffectVariant& variant, PShader& passData,
                                 const PParameterBuffer* buffer, PDispatchResources& resources);

// The pass data of a context-variant index; null (logged once per variant)
// when the index lies beyond the entry's shaders.
PShader* getPassDataOfIndex(const PEffectVariant* variant, PSceneRenderPass& entry, std::uint32_t index);

}  // namespace PRendering
}  // namespace Zizuz
