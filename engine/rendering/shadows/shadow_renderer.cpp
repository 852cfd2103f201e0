// The shadow renderer's per-frame operations over the split fitting and
// the shadow-map pass.
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/shadows/shadow_map_pass.h"
#include "engine/rendering/shadows/shadow_split_fitting.h"

namespace Zizuz {
namespace PRendering {

// Forwards one caster at a time to the split fitting and to the shadow-map pass. A map is offered
// as a one-entry list, so outside an atlas only the first split can receive it; a null map offers
// none, and every split is left without one.
PResult PShadowRenderer::fitShadowCameras(PShadowCaster& caster, const PCamera& view, PRenderTarget* map) {
    std::uint32_t index = 0;
    PRenderTarget* const maps[1] = {map};
    return assignShadowMaps(caster, index, view, maps, map != nullptr ? 1u : 0u);
}

PResult PShadowRenderer::renderCasters(PShadowCaster& caster, const PArray<PMeshInstanceBounds*>& casters,
                                       PRenderer& renderer, const PCamera& view,
                                       void (*callback)(void* user, PCamera* camera), void* user) {
    return renderShadowMaps(caster, casters, renderer, nullptr, &view, callback, user);
}

}  // namespace PRendering
}  // namespace Zizuz
