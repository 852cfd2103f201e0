// Per-frame shadow set-up: fitting each caster's splits to the camera and
// handing the splits their shadow maps, one per split or one atlas of tiles.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PCamera;

namespace PRendering {

class PMeshInstance;
class PRenderTarget;
class PShadowCaster;

// Changed by the application between frames.
struct PShadowSettings {
    float m_shadowMapSize = 1024.0f;
    // How far towards the light the near plane is pulled, so casters outside
    // the view still reach the map.
    float m_depthExtension = 200.0f;
    float m_tileScaleX = 1.0f;
    float m_tileScaleY = 1.0f;
};
PShadowSettings& getShadowSettings();

// The tile size the latest directional update computed; the combined
// assignment lays its atlas out with it.
struct PShadowTileSize {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};
const PShadowTileSize& getPublishedShadowTileSize();

// A copy of the projection whose depth row maps view depth -n to 0 and -f to 1.
Math::Matrix4 remapProjectionDepth(const Math::Matrix4& projection, float nearPlane, float farPlane);

// Fits the caster's splits to the camera. 21 without a light or splits, or
// with several splits on a light that is not directional; the sampler's
// creation failure; else 0. A failing caster keeps its matrices.
PResult updateSplits(PShadowCaster& caster, const PCamera& camera);

// updateSplits, then the splits take shadow maps from textures[index...],
// index moving past those used. Splits left without a texture, and every
// split of a caster whose update failed, get none.
PResult assignShadowMaps(PShadowCaster& caster, std::uint32_t& index, const PCamera& camera,
                         PRenderTarget* const* textures, std::uint32_t textureCount);

// Narrows the split's projection to the clip-space bounds of the instances
// that cast into it, so they fill the clip range.
void fitSplitToCasters(PMeshInstance* const* first, PMeshInstance* const* end, PShadowCaster& caster,
                       std::uint32_t split);
// The fit's second half: the split narrowed to a clip-space box already
// taken of its casters' corners (accumulateClipCorners, or the visibility
// jobs' box), as fitSplitToCasters does with the box it takes itself.
void fitSplitToClipBox(const Math::Vector3& minimum, const Math::Vector3& maximum, PShadowCaster& caster,
                       std::uint32_t split);

}  // namespace PRendering
}  // namespace Zizuz
