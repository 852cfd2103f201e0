// The terrain's shader effect.
#include "tools/terrain/terrain_effect.h"

#include "tools/cluster/pass_building.h"
#include "tools/cluster/post_effect_writer.h"

namespace Zizuz {
namespace PRendering {
extern const unsigned char kTerrainCompositeCompute[];
extern const std::uint32_t kTerrainCompositeComputeStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

Zizuz::PRendering::PEffectVariant* buildTerrainEffect(Zizuz::PCluster& cluster) {
    using Zizuz::PRendering::kTerrainCompositeCompute;
    using Zizuz::PRendering::kTerrainCompositeComputeStoredLength;
    // The order is the program's: values one 16-byte row each, textures
    // t0, t1, the block texture u0.
    const PostEffectDescription description{
        "terrain.fx",
        {{"BlockTexture", kPostParameterReadWriteTexture, 0, 24},
         {"BlockOffset", kPostParameterValue, kDataFloat2, 8},
         {"MaskTexture", kPostParameterTexture, 0, 24},
         {"MaskOrigin", kPostParameterValue, kDataFloat2, 8},
         {"LastBlock", kPostParameterValue, kDataFloat2, 8},
         {"MaskScale", kPostParameterValue, kDataFloat, 4},
         {"PaletteArray", kPostParameterTextureArray, 0, 32},
         {"PalettePosition", kPostParameterValue, kDataFloat3, 12},
         {"VirtualSize", kPostParameterValue, kDataFloat2, 8},
         {"TileCounts", kPostParameterValue, kDataFloat2, 8}},
        {{"TerrainCompositeTextureCache", {}, {}, {kTerrainCompositeCompute, kTerrainCompositeComputeStoredLength}, {}}}};
    return buildPostEffect(cluster, description);
}

}  // namespace ZizuzTools
