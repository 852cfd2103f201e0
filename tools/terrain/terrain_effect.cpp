// The terrain's shader effect.
#include "tools/terrain/terrain_effect.h"

#include "tools/cluster/pass_building.h"
#include "tools/cluster/post_effect_writer.h"

namespace Zizuz {
namespace PRendering {
// Each program is a byte array of unstated size, so its length comes as a separate constant;
// sizeof cannot be used on such a declaration. The extern on the constants matters too, as a const
// at namespace scope is otherwise private to its own source file.
extern const unsigned char kTerrainCompositeCompute[];
extern const std::uint32_t kTerrainCompositeComputeStoredLength;
extern const unsigned char kTerrainFlushCompute[];
extern const std::uint32_t kTerrainFlushComputeStoredLength;
extern const unsigned char kTerrainDrawVertex[];
extern const std::uint32_t kTerrainDrawVertexStoredLength;
extern const unsigned char kTerrainDrawPixel[];
extern const std::uint32_t kTerrainDrawPixelStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

// One flat parameter list serves all three techniques, and its order is the binding: moving or
// inserting an entry shifts the ones of its kind behind it. BlockOffset takes row 0, MaskOrigin
// row 1, LastBlock row 2 and MaskScale row 3, while MaskTexture is t0 and PaletteArray t1.
// UploadTexture is the ninth texture in the list and PhysicalTexture the second read-write one, so
// the flush technique names these two itself to have them as its own t0 and u0.
Zizuz::PRendering::PEffectVariant* buildTerrainEffect(Zizuz::PCluster& cluster) {
    using namespace Zizuz::PRendering;
    // The size is the value's own bytes, not the row it occupies: a float3 states 12.
    // ProcPRTextureSamplerVirtualToPhysical states 64 with the float4 type, which is four float4
    // values under one name.
    const auto value = [](const char* name, std::uint8_t dataType, std::uint16_t size) {
        return PostEffectParameter{name, kPostParameterValue, dataType, size};
    };
    // A texture has no value type, so that field is 0. The read-write textures and the sampler
    // have other kinds and are therefore spelled out in full in the list.
    const auto texture = [](const char* name) { return PostEffectParameter{name, kPostParameterTexture, 0, 24}; };
    // Texture arrays have their own kind and size, so an entry such as PaletteArray must not be
    // made with the plain texture helper, even though both take their t slots from the same
    // sequence.
    const auto array = [](const char* name) { return PostEffectParameter{name, kPostParameterTextureArray, 0, 32}; };
    // The order is the programs': values one 16-byte row each (the
    // composite pass's first, the page flush's last), textures t0 ..., the
    // block texture u0, the sampler s0; see composite_cs.hlsl,
    // terrain_draw.hlsli and flush_cs.hlsl (whose two resources are its own
    // t0 and u0).
    PostEffectDescription description{
        "terrain.fx",
        {{"BlockTexture", kPostParameterReadWriteTexture, 0, 24},
         value("BlockOffset", kDataFloat2, 8),
         texture("MaskTexture"),
         value("MaskOrigin", kDataFloat2, 8),
         value("LastBlock", kDataFloat2, 8),
         value("MaskScale", kDataFloat, 4),
         array("PaletteArray"),
         value("PalettePosition", kDataFloat3, 12),
         value("VirtualSize", kDataFloat2, 8),
         value("TileCounts", kDataFloat2, 8),
         // The draw's, one per node.
         value("BlockPosition", kDataFloat4, 16),
         value("BlockSize", kDataFloat, 4),
         value("BlockClip", kDataFloat4, 16),
         value("BlockColor", kDataFloat4, 16),
         value("BlockAdjacencyMask", kDataFloat, 4),
         value("BlockMismatchMask", kDataFloat, 4),
         value("DepthBias", kDataFloat, 4),
         value("MipLevelBias", kDataFloat, 4),
         value("MipLevelFactor", kDataFloat, 4),
         value("HeightmapMipLevel", kDataFloat, 4),
         value("HeightmapPosition", kDataFloat4, 16),
         value("NearToFarMipBias", kDataFloat, 4),
         value("MinMipLevel", kDataFloat, 4),
         value("MipLevelDelta", kDataFloat, 4),
         value("NearMaterialDistanceThreshold", kDataFloat, 4),
         value("NearMaterialUpsamplingFactor", kDataFloat, 4),
         texture("MaskPRTextureSampler"),
         value("MaskPRTextureSamplerVirtualToPhysical", kDataFloat4, 16),
         value("MaskPRTextureSamplerPhysicalDesc", kDataFloat3, 12),
         texture("ProcPRTextureSampler"),
         value("ProcPRTextureSamplerVirtualToPhysical", kDataFloat4, 64),
         value("ProcPRTextureSamplerPhysicalDesc", kDataFloat3, 12),
         texture("ProcTextureSampler"),
         array("PaletteTextureArray0"),
         array("PaletteTextureArray1"),
         value("VirtualCoordinates", kDataFloat3, 12),
         value("VirtualDimensions", kDataFloat2, 8),
         value("VirtualTileCounts", kDataFloat2, 8),
         value("Shininess", kDataFloat, 4),
         texture("MeshPRTextureSampler"),
         value("MeshPRTextureSamplerVirtualToPhysical", kDataFloat4, 16),
         value("MeshPRTextureSamplerPhysicalDesc", kDataFloat3, 12),
         // The page flush's, one per committed page.
         texture("UploadTexture"),
         value("UploadOffset", kDataFloat2, 8),
         {"PhysicalTexture", kPostParameterReadWriteTexture, 0, 24},
         value("PhysicalOffset", kDataFloat2, 8),
         value("LastTexel", kDataFloat2, 8),
         {"LinearClampSampler", kPostParameterSampler, kShaderDataTypeNone, 24}},
        {computeTechnique("TerrainCompositeTextureCache", {kTerrainCompositeCompute, kTerrainCompositeComputeStoredLength}),
         computeTechnique("FlushIntermediateTexture", {kTerrainFlushCompute, kTerrainFlushComputeStoredLength},
                          {"UploadTexture", "PhysicalTexture"}),
         {"Opaque",
          {kTerrainDrawVertex, kTerrainDrawVertexStoredLength},
          {kTerrainDrawPixel, kTerrainDrawPixelStoredLength},
          {},
          {},
          PostEffectPassKind::kMeshGrid}},
        true};
    // The description lives only until this function returns; the caller gets just the variant, or
    // null when it could not be made.
    return buildPostEffect(cluster, description);
}

}  // namespace ZizuzTools
