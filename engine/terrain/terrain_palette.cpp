// The terrain palette's reflection.
#include "engine/terrain/terrain_palette.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/terrain/terrain_bits.h"
#include "engine/terrain/terrain_map.h"

namespace Zizuz {
namespace PTerrain {

// Registers the palette's two array pointers for reflection and tests whether a splat map fits its
// heightmap and render-node size, answering by result code alone and changing neither map.
ZIZUZ_DEFINE_CLASS(PTerrainPalette, PClassDescriptorConcrete, PBase, "PTerrainPalette")
void PTerrainPalette::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainPalette, m_array0, 0);
    ZIZUZ_DATA_MEMBER(PTerrainPalette, m_array1, 0);
}

PResult checkMaterialUpsampling(const PSplatmapBase& splatmap, const PHeightmapBase& heightmap, std::uint32_t renderNodeSize) {
    const std::uint32_t near = splatmap.m_nearMaterialUpsamplingFactor;
    const std::uint32_t far = splatmap.m_farMaterialUpsamplingFactor;
    // The zero test comes before the division below, and a page no smaller than a node keeps that
    // quotient at least 1, so it has a set bit to find.
    if (renderNodeSize == 0 || near < far || splatmap.m_pageSize < renderNodeSize || splatmap.m_width != heightmap.m_width ||
        splatmap.m_height != heightmap.m_height) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // With pages of 256 and nodes of 64 the quotient is 4 and the shift 2; a far factor of 8
    // becomes 2, so the padding must exceed 2.
    const std::uint32_t shift = lowestSetBit(splatmap.m_pageSize / renderNodeSize);
    // A far factor that the shift empties leaves no padding enough.
    const std::uint32_t farAtPage = far >> shift;
    if (farAtPage == 0 || static_cast<float>(splatmap.m_pagePadding) <= 4.0f / static_cast<float>(farAtPage)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PTerrain
}  // namespace Zizuz
