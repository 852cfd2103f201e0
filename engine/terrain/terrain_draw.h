// The terrain's draw: the cache of the terrain shader's parameter handles
// by effect, the per-node parameter blocks a draw's data holds, and their
// playback on the render thread as one draw of the render-node grid each.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PGeometry {
class PIndexDataBlockD3D11;
class PMeshSegment;
}  // namespace PGeometry
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PParameterBuffer;
class PRenderInterface;
class PShaderParameterDefinition;
struct PRenderBindingState;
}  // namespace PRendering
namespace PTerrain {

class PTerrainDynamicMeshInstance;
struct PTerrainViewContext;

// The terrain shader's parameters, in the order of their names.
enum PTerrainParameter : std::uint32_t {
    kTerrainBlockPosition,
    kTerrainBlockSize,
    kTerrainBlockClip,
    kTerrainBlockColor,
    kTerrainBlockAdjacencyMask,
    kTerrainBlockMismatchMask,
    kTerrainDepthBias,
    kTerrainMipLevelBias,
    kTerrainMipLevelFactor,
    kTerrainHeightmapMipLevel,
    kTerrainHeightmapPosition,
    kTerrainNearToFarMipBias,
    kTerrainMinMipLevel,
    kTerrainMipLevelDelta,
    kTerrainNearMaterialDistanceThreshold,
    kTerrainNearMaterialUpsamplingFactor,
    kTerrainMaskTexture,
    kTerrainMaskVirtualToPhysical,
    kTerrainMaskPhysicalDesc,
    kTerrainProcTexture,
    kTerrainProcVirtualToPhysical,
    kTerrainProcPhysicalDesc,
    kTerrainProcTextureSampler,
    kTerrainPaletteTextureArray0,
    kTerrainPaletteTextureArray1,
    kTerrainVirtualCoordinates,
    kTerrainVirtualDimensions,
    kTerrainVirtualTileCounts,
    kTerrainShininess,
    kTerrainMeshTexture,
    kTerrainMeshVirtualToPhysical,
    kTerrainMeshPhysicalDesc,
    kTerrainParameterCount
};

// The name of a parameter ("MeshPRTextureSampler" and the like).
const char* terrainParameterName(PTerrainParameter parameter);

// Four entries keyed by effect, replaced round-robin; one per program,
// used by the thread that draws terrains.
class PTerrainParameterCache {
public:
    static constexpr std::uint32_t kEntryCount = 4;

    struct Entry {
        PRendering::PEffectVariant* m_effect = nullptr;
        // Found by exact name in the effect's tweakable list, then its
        // untweakable one; null where the effect has no such parameter.
        const PRendering::PShaderParameterDefinition* m_handles[kTerrainParameterCount] = {};
    };

    // The effect's entry; a miss takes the entry at the rotating index,
    // resolves its handles and moves the index on. Null for a null effect.
    const Entry* find(PRendering::PEffectVariant* effect);
    // Empties the entries and the rotating index; with a material, builds
    // its entry and clears the palette arrays in its own parameter block.
    void reset(PRendering::PMaterial* material);
    std::uint32_t getRotatingIndex() const { return m_next; }
    const Entry& getEntry(std::uint32_t index) const { return m_entries[index % kEntryCount]; }

private:
    Entry m_entries[kEntryCount];
    std::uint32_t m_next = 0;
};

PTerrainParameterCache& getTerrainParameterCache();

// The draw data: this head, then m_count parameter blocks of m_blockBytes.
struct PTerrainDrawHeader {
    std::uint32_t m_count;
    std::uint32_t m_blockBytes;
    std::uint32_t m_reserved[2];
};
static_assert(sizeof(PTerrainDrawHeader) == 16, "blocks start 16-byte aligned");

// Bytes of the draw data for count nodes drawn with material; 0 without a
// material buffer.
std::uint32_t terrainDrawDataSize(const PRendering::PMaterial* material, std::uint32_t count);
// Writes the draw data of the view's drawable nodes into destination (as
// large as terrainDrawDataSize of the view's count): nodes without their
// heightmap page, or with a splat map without their mask or composite
// page, are left out.
void writeTerrainDrawData(void* destination, PTerrainDynamicMeshInstance& instance, const PTerrainViewContext& view,
                          PRendering::PMaterial& material);
// The pending-use counters of the resources the draw data's blocks name
// (laid out as buffer), each once and at most limit of them, into counters;
// their number. The draw raises them with its own list, so that a page
// texture released while a draw still reads it waits for the draw.
std::uint32_t collectTerrainDrawCounters(const void* data, const PRendering::PParameterBuffer& buffer, std::int32_t** counters,
                                         std::uint32_t limit);
// Render thread: binds every block of the draw data over the record being
// drawn (its material set replaced) and draws the grid with it, instanced
// for instanceCount above 0. False without a bound record or draw data.
bool drawTerrainNodes(PRendering::PRenderInterface* renderInterface, PRendering::PRenderBindingState* state,
                      PGeometry::PMeshSegment* segment, PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy,
                      std::uint32_t instanceCount);

}  // namespace PTerrain
}  // namespace Zizuz
