// The shadow-map pass that runs before a frame's main view: every caster of
// a cluster gets its maps and tiles for the camera, and one caster's splits
// are culled for their light cameras and drawn in the two shadow passes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"

namespace Zizuz {

class PCamera;
class PCluster;

namespace PRendering {

class PMeshInstanceBounds;
class PRenderTarget;
class PRenderer;
class PRendererForJobs;
class PShadowCaster;

// Called with the split camera before a split is drawn, then with a null
// camera once in "Shadow" and once in "ShadowTransparent" after the split's
// instances, so the game adds its own drawing to each pass.
using PShadowSplitCallback = void (*)(void* user, PCamera* splitCamera);

// Every shadow caster of the cluster (derived classes included), in the
// cluster's order, takes its maps from textures[0 ...]; one caster's maps
// follow the previous caster's.
void assignSceneShadowMaps(PRenderTarget* const* textures, std::uint32_t textureCount, PCluster* cluster,
                           const PCamera& camera);

// Renders each split of the caster that has a shadow map: its map bound as
// depth target and cleared whole at its begin (splits sharing a map share
// the begin), the split's tile as viewport, the bounds source culled for
// the split camera and drawn in both shadow passes. Afterwards the renderer
// is outside a scene with no colour target in slot 0, the default depth
// target, the viewport and scissor it had, and its view-0 camera; so also
// when a step fails, whose result (the first failure) is returned. 22
// inside a scene, nothing recorded. The size hint is the number of bounds
// records the visibility output is reserved for at once (0: as they come).
PResult renderShadowMaps(const PArray<PMeshInstanceBounds*>& boundsSource, PRenderer& renderer,
                         PRendererForJobs* jobRenderers, const PCamera* camera, PShadowCaster& caster,
                         std::uint32_t sizeHint, PShadowSplitCallback callback, void* user);
// The same with the bounds source's count as the size hint.
PResult renderShadowMaps(PShadowCaster& caster, const PArray<PMeshInstanceBounds*>& boundsSource,
                         PRenderer& renderer, PRendererForJobs* jobRenderers, const PCamera* camera,
                         PShadowSplitCallback callback, void* user);

}  // namespace PRendering
}  // namespace Zizuz
