// The terrain palette: the two texture arrays whose layer i is the surface
// of splat material i. It owns neither.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {
class PTexture2DArray;
}
namespace PTerrain {

class PHeightmapBase;
class PSplatmapBase;

class PTerrainPalette : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Required for texturing; m_array1 feeds the companion texture when present.
    PRendering::PTexture2DArray* m_array0 = nullptr;
    PRendering::PTexture2DArray* m_array1 = nullptr;
};

// What a terrain asks of its splat map's upsampling before it is drawn: near
// at least far; a padding above 4 / (far >> s), s the lowest set bit of the
// splat page size over the render-node size; pages no smaller than a render
// node; the heightmap's size. 5 when one fails (a render node of size 0
// included), else 0.
PResult checkMaterialUpsampling(const PSplatmapBase& splatmap, const PHeightmapBase& heightmap, std::uint32_t renderNodeSize);

}  // namespace PTerrain
}  // namespace Zizuz
