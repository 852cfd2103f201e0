// The terrain's parameter handles, per-node parameter blocks and their draws.
#include "engine/terrain/terrain_draw.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/parameter_binding.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/shader_semantics.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_bits.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/terrain/terrain_render_nodes.h"

namespace Zizuz {
namespace PTerrain {

namespace {

using PRendering::PShaderParameterDefinition;

// A resource record: its kind and copy words, the sampler, the resource.
constexpr std::size_t kRecordSampler = 8;
// Byte offset of the resource pointer within a record; the cache's reset clears just this pointer
// and leaves the sampler before it alone.
constexpr std::size_t kRecordResource = 16;

// Indexed by PTerrainParameter, so the order must match the enumeration. An entry left out at the
// end would compile as a null pointer and reach strcmp in findByName.
constexpr const char* kParameterNames[kTerrainParameterCount] = {
    "BlockPosition",
    "BlockSize",
    "BlockClip",
    "BlockColor",
    "BlockAdjacencyMask",
    "BlockMismatchMask",
    "DepthBias",
    "MipLevelBias",
    "MipLevelFactor",
    "HeightmapMipLevel",
    "HeightmapPosition",
    "NearToFarMipBias",
    "MinMipLevel",
    "MipLevelDelta",
    "NearMaterialDistanceThreshold",
    "NearMaterialUpsamplingFactor",
    "MaskPRTextureSampler",
    "MaskPRTextureSamplerVirtualToPhysical",
    "MaskPRTextureSamplerPhysicalDesc",
    "ProcPRTextureSampler",
    "ProcPRTextureSamplerVirtualToPhysical",
    "ProcPRTextureSamplerPhysicalDesc",
    "ProcTextureSampler",
    "PaletteTextureArray0",
    "PaletteTextureArray1",
    "VirtualCoordinates",
    "VirtualDimensions",
    "VirtualTileCounts",
    "Shininess",
    "MeshPRTextureSampler",
    "MeshPRTextureSamplerVirtualToPhysical",
    "MeshPRTextureSamplerPhysicalDesc",
};

// Returns the first exact match as a pointer into the list itself, so a handle is good only as
// long as the effect's definitions stay in place.
const PShaderParameterDefinition* findByName(const PArray<PShaderParameterDefinition>& list, const char* name) {
    for (const PShaderParameterDefinition& definition : list) {
        if (std::strcmp(definition.getName(), name) == 0) {
            return &definition;
        }
    }
    return nullptr;
}

// The parameter's slot in a block of bytes, when it lies wholly inside it
// behind the buffer's fixed part.
std::uint8_t* slotIn(std::uint8_t* block, std::uint32_t bytes, const PShaderParameterDefinition* handle) {
    // A null handle means that the effect does not declare the parameter; the writers then skip
    // it.
    if (handle == nullptr) {
        return nullptr;
    }
    const std::uint32_t offset = handle->m_bufferLoc.m_offset;
    const std::uint32_t size = handle->m_bufferLoc.size();
    // The sum is taken in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus 32 would
    // come out as 16 and pass the check.
    if (offset < PRendering::PParameterBuffer::kFixedPartSize || std::uint64_t{offset} + size > bytes) {
        return nullptr;
    }
    return block + offset;
}

// Writes a value with the size the effect declares (the rest of the slot
// zero when the value is shorter).
class BlockWriter {
public:
    // Keeps the entry by reference, so the cache entry must not be replaced while the writer is in
    // use.
    BlockWriter(std::uint8_t* block, std::uint32_t bytes, const PTerrainParameterCache::Entry& entry)
        : m_block(block), m_bytes(bytes), m_entry(entry) {}

    void value(PTerrainParameter parameter, const void* data, std::uint32_t bytes) {
        const PShaderParameterDefinition* handle = m_entry.m_handles[parameter];
        std::uint8_t* slot = slotIn(m_block, m_bytes, handle);
        if (slot == nullptr) {
            return;
        }
        const std::uint32_t size = handle->m_bufferLoc.size();
        std::memset(slot, 0, size);
        // The smaller size decides, so a value longer than the slot is cut: 16 bytes written to an
        // 8-byte slot keep their first two words and leave the neighbouring parameter untouched.
        std::memcpy(slot, data, std::min(size, bytes));
    }
    void floats(PTerrainParameter parameter, std::initializer_list<float> values) {
        // Room for sixteen values; the loop does not check the count, so a longer list must not be
        // passed.
        float packed[16] = {};
        std::uint32_t count = 0;
        for (const float value : values) {
            packed[count++] = value;
        }
        value(parameter, packed, count * 4);
    }
    void words(PTerrainParameter parameter, std::initializer_list<std::uint32_t> values) {
        std::uint32_t packed[16] = {};
        std::uint32_t count = 0;
        for (const std::uint32_t value : values) {
            packed[count++] = value;
        }
        value(parameter, packed, count * 4);
    }
    // A texture record: its kind and the texture, the sampler the
    // material's record names kept.
    void texture(PTerrainParameter parameter, PRendering::PTexture2D* texture) {
        std::uint8_t* slot = slotIn(m_block, m_bytes, m_entry.m_handles[parameter]);
        // The whole record is copied below, so a slot declared smaller than that is left alone
        // rather than overrun.
        if (slot == nullptr || m_entry.m_handles[parameter]->m_bufferLoc.size() < sizeof(PRendering::PShaderParameterCaptureBufferTexture2D)) {
            return;
        }
        PRendering::PShaderParameterCaptureBufferTexture2D record;
        // The sampler has to be read out before the record goes over the slot. It is there because
        // the block began as a copy of the material's buffer.
        std::memcpy(&record.m_samplerState, slot + kRecordSampler, sizeof(record.m_samplerState));
        record.m_texture = texture;
        std::memcpy(slot, &record, sizeof record);
    }
    void textureArray(PTerrainParameter parameter, PRendering::PTexture2DArray* array) {
        std::uint8_t* slot = slotIn(m_block, m_bytes, m_entry.m_handles[parameter]);
        if (slot == nullptr ||
            m_entry.m_handles[parameter]->m_bufferLoc.size() < sizeof(PRendering::PShaderParameterCaptureBufferTexture2DArray)) {
            return;
        }
        PRendering::PShaderParameterCaptureBufferTexture2DArray record;
        std::memcpy(&record.m_samplerState, slot + kRecordSampler, sizeof(record.m_samplerState));
        record.m_textureArray = array;
        std::memcpy(slot, &record, sizeof record);
    }
    // A page triplet: texture, placement, description.
    void page(PTerrainParameter first, const PTerrainPage& page) {
        texture(first, page.m_texture);
        // Placement and description are reached by adding 1 and 2 to the texture's enumerator, so
        // the three must stay consecutive in the enumeration and in the name table.
        value(static_cast<PTerrainParameter>(first + 1), page.m_placement, sizeof page.m_placement);
        value(static_cast<PTerrainParameter>(first + 2), page.m_description, sizeof page.m_description);
    }

private:
    std::uint8_t* m_block;
    std::uint32_t m_bytes;
    const PTerrainParameterCache::Entry& m_entry;
};

// A node needs its heightmap page, and with a splat map also its mask page and composite texture.
// Nodes that lack one of these get no block and are not drawn.
bool isDrawable(const PTerrainRenderNode& record, bool withSplats) {
    if (record.m_node == nullptr || record.m_heightmapPage.m_texture == nullptr) {
        return false;
    }
    return !withSplats || (record.m_maskPage.m_texture != nullptr && record.m_compositeTexture != nullptr);
}

// Rounds up to a multiple of 16: 100 becomes 112, and 112 stays 112. The size calculation and the
// writer both use it, so they agree on the distance between blocks.
std::uint32_t round16(std::uint32_t bytes) {
    return (bytes + 15u) & ~15u;
}

}  // namespace

const char* terrainParameterName(PTerrainParameter parameter) {
    // A value outside the table yields an empty string instead of a read past its end.
    return parameter < kTerrainParameterCount ? kParameterNames[parameter] : "";
}

// Looks up an effect's handles by its address and resolves them by name on a miss, which saves the
// string comparisons on later draws. Null is returned only for a null effect.
const PTerrainParameterCache::Entry* PTerrainParameterCache::find(PRendering::PEffectVariant* effect) {
    if (effect == nullptr) {
        return nullptr;
    }
    for (const Entry& entry : m_entries) {
        if (entry.m_effect == effect) {
            return &entry;
        }
    }
    // Entries are replaced in turn, whether recently used or not. A pointer returned earlier
    // therefore shows another effect's handles once enough misses have come round to its entry.
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % kEntryCount;
    entry.m_effect = effect;
    for (std::uint32_t parameter = 0; parameter < kTerrainParameterCount; ++parameter) {
        // The tweakable definitions take precedence over the untweakable ones. A name found in
        // neither list leaves a null handle, which the writers accept.
        const PShaderParameterDefinition* found = findByName(effect->m_tweakableShaderParameterDefinitions, kParameterNames[parameter]);
        entry.m_handles[parameter] =
            found != nullptr ? found : findByName(effect->m_untweakableShaderParameterDefinitions, kParameterNames[parameter]);
    }
    return &entry;
}

// Forgets the handles of all effects, then resolves those of the given material and clears the
// palette arrays in its buffer. A null material only empties the cache.
void PTerrainParameterCache::reset(PRendering::PMaterial* material) {
    for (Entry& entry : m_entries) {
        entry = Entry();
    }
    m_next = 0;
    if (material == nullptr || material->m_parameterBuffer == nullptr) {
        return;
    }
    const Entry* entry = find(material->m_effectVariant);
    if (entry == nullptr) {
        return;
    }
    // The arrays are the palette's: each draw writes them into its own blocks.
    PRendering::PParameterBuffer& buffer = *material->m_parameterBuffer;
    for (const PTerrainParameter array : {kTerrainPaletteTextureArray0, kTerrainPaletteTextureArray1}) {
        const PShaderParameterDefinition* handle = entry->m_handles[array];
        unsigned char* slot = handle != nullptr ? buffer.slotOf(*handle) : nullptr;
        if (slot != nullptr && handle->m_bufferLoc.size() >= sizeof(PRendering::PShaderParameterCaptureBufferTexture2DArray)) {
            PRendering::PTexture2DArray* none = nullptr;
            // Only the pointer is cleared, not the whole record: blocks are later copied from this
            // buffer, and textureArray takes the sampler from that copy.
            std::memcpy(slot + kRecordResource, &none, sizeof none);
        }
    }
}

PTerrainParameterCache& getTerrainParameterCache() {
    // One instance serves the whole program, so a reset for one material also makes the other
    // effects resolve their names again.
    static PTerrainParameterCache cache;
    return cache;
}

// Gives the room that writeTerrainDrawData needs if every node is drawable; skipped nodes leave
// the end unused. For 10 nodes and a 100-byte parameter buffer that is the header plus 10 times
// 112 bytes. Zero means there is no material or buffer, or that the size does not fit.
std::uint32_t terrainDrawDataSize(const PRendering::PMaterial* material, std::uint32_t count) {
    if (material == nullptr || material->m_parameterBuffer == nullptr) {
        return 0;
    }
    // The product is formed in 64 bits: 0x10000 nodes of 0x10000 bytes would wrap to 0 in 32 bits
    // and pass for a tiny size.
    const std::uint64_t bytes =
        sizeof(PTerrainDrawHeader) + std::uint64_t{count} * round16(material->m_parameterBuffer->m_parameterBufferSize);
    return bytes > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(bytes);
}

// Writes a header followed by one parameter block per drawable node, which drawTerrainNodes later
// binds one at a time. The destination must hold terrainDrawDataSize bytes for the material and
// the view's node count.
void writeTerrainDrawData(void* destination, PTerrainDynamicMeshInstance& instance, const PTerrainViewContext& view,
                          PRendering::PMaterial& material) {
    auto* out = static_cast<std::uint8_t*>(destination);
    PTerrainDrawHeader header{};
    const PRendering::PParameterBuffer* buffer = material.m_parameterBuffer;
    const PTerrainParameterCache::Entry* entry = getTerrainParameterCache().find(material.m_effectVariant);
    const PTerrainDynamicMesh* mesh = instance.getTerrainMesh();
    if (buffer == nullptr || entry == nullptr || mesh == nullptr || mesh->m_heightmap == nullptr) {
        // The zeroed header is still written, so that readers of the data find a count of 0 and
        // not whatever the memory held.
        std::memcpy(out, &header, sizeof header);
        return;
    }
    const PHeightmapBase& heights = *mesh->m_heightmap;
    const PSplatmapBase* splats = mesh->m_splatmap;
    // The palette's second array is not part of the condition; it is passed on as it is, null
    // included.
    const bool textured = splats != nullptr && mesh->m_palette != nullptr && mesh->m_palette->m_array0 != nullptr;
    const std::uint32_t nodeSize = mesh->m_renderNodeSize;
    const std::uint32_t size = buffer->m_parameterBufferSize;
    header.m_blockBytes = round16(size);
    const std::uint32_t near = splats != nullptr ? splats->m_nearMaterialUpsamplingFactor : 0;
    // At least 1, because the near factor is divided by it below.
    const std::uint32_t far = splats != nullptr ? std::max<std::uint32_t>(splats->m_farMaterialUpsamplingFactor, 1) : 1;
    const float virtualWidth = static_cast<float>(heights.m_width) * static_cast<float>(near);
    const float virtualHeight = static_cast<float>(heights.m_height) * static_cast<float>(near);
    const PRendering::PTexture2DArray* layers = textured ? mesh->m_palette->m_array0 : nullptr;
    // A missing layer or a zero size counts as 1, which keeps the tile counts from dividing by
    // zero.
    const float layerWidth = layers != nullptr && layers->m_width != 0 ? static_cast<float>(layers->m_width) : 1.0f;
    const float layerHeight = layers != nullptr && layers->m_height != 0 ? static_cast<float>(layers->m_height) : 1.0f;

    for (std::uint32_t index = 0; index < view.m_renderNodeCount; ++index) {
        const PTerrainRenderNode& record = view.m_renderNodes[index];
        if (!isDrawable(record, splats != nullptr)) {
            continue;
        }
        // Placed by the number of blocks written, not by the node's index, so skipped nodes leave
        // no gap: if only nodes 0 and 2 are drawable, they fill blocks 0 and 1.
        std::uint8_t* block = out + sizeof(PTerrainDrawHeader) + std::size_t{header.m_count} * header.m_blockBytes;
        // Each block starts from the material's current values. Parameters that are not written
        // below keep them, and the texture records need the samplers that come with this copy.
        std::memcpy(block, buffer->bytes(), size);
        BlockWriter write(block, size, *entry);
        const PQuadtreeNode& node = *record.m_node;
        // The ground plane is x and z, hence elements 0 and 2; the height bounds are left out.
        write.floats(kTerrainBlockPosition, {node.m_boundsMin[0], node.m_boundsMin[2], node.m_boundsSize[0], node.m_boundsSize[2]});
        write.words(kTerrainBlockSize, {nodeSize});
        std::uint32_t clip[4];
        terrainBlockClip(node, record.m_level, nodeSize, heights.m_width, heights.m_height, clip);
        write.words(kTerrainBlockClip, {clip[0], clip[1], clip[2], clip[3]});
        write.floats(kTerrainBlockColor, {1.0f, 1.0f, 1.0f, 1.0f});
        write.words(kTerrainBlockAdjacencyMask, {record.m_adjacencyMask});
        write.words(kTerrainBlockMismatchMask, {record.m_mismatchMask});
        write.floats(kTerrainDepthBias, {view.m_depthBiasDistance});
        write.floats(kTerrainMipLevelBias, {instance.m_mipLevelBias});
        // The shader gets the reciprocal, so a factor of 4 is passed as 0.25; a factor of 0 is
        // passed as 0 instead of being divided by.
        write.floats(kTerrainMipLevelFactor, {instance.m_mipLevelFactor != 0.0f ? 1.0f / instance.m_mipLevelFactor : 0.0f});
        write.words(kTerrainHeightmapMipLevel, {record.m_level});
        write.words(kTerrainHeightmapPosition, {node.m_x, node.m_z, heights.m_width, heights.m_height});
        if (textured) {
            // The position of the lowest set bit serves as the logarithm of a power of two: near
            // 64 and far 4 give 16, so a bias of 4. A near factor below the far one divides to 0,
            // which also gives 0.
            write.floats(kTerrainNearToFarMipBias, {static_cast<float>(lowestSetBit(near / far))});
            write.floats(kTerrainMinMipLevel, {static_cast<float>(record.m_textureLevel)});
            // A count of 3 gives 2. The subtraction is unsigned, so a record that gets here must
            // have at least one composite.
            write.words(kTerrainMipLevelDelta, {record.m_compositeCount - 1});
            write.floats(kTerrainNearMaterialDistanceThreshold, {instance.m_nearMaterialDistanceThreshold});
            write.floats(kTerrainNearMaterialUpsamplingFactor, {static_cast<float>(near)});
            write.page(kTerrainMaskTexture, record.m_maskPage);
            write.texture(kTerrainProcTexture, record.m_compositeTexture);
            write.value(kTerrainProcVirtualToPhysical, record.m_compositePlacements, sizeof record.m_compositePlacements);
            write.value(kTerrainProcPhysicalDesc, record.m_compositeDescription, sizeof record.m_compositeDescription);
            write.texture(kTerrainProcTextureSampler, instance.m_companionTexture);
            // Written into every block because the cache's reset clears both arrays in the
            // material's own buffer.
            write.textureArray(kTerrainPaletteTextureArray0, mesh->m_palette->m_array0);
            write.textureArray(kTerrainPaletteTextureArray1, mesh->m_palette->m_array1);
            // The node's origin is scaled by the near factor to match the virtual dimensions: x 64
            // with factor 16 becomes 1024. The third value is the node's level.
            write.floats(kTerrainVirtualCoordinates, {static_cast<float>(node.m_x) * static_cast<float>(near),
                                                      static_cast<float>(node.m_z) * static_cast<float>(near),
                                                      static_cast<float>(record.m_level)});
            write.floats(kTerrainVirtualDimensions, {virtualWidth, virtualHeight});
            // Tells how often a palette layer fits across the terrain: 1024 samples with factor 16
            // make 16384, which is 32 tiles of a 512-wide layer.
            write.floats(kTerrainVirtualTileCounts, {virtualWidth / layerWidth, virtualHeight / layerHeight});
        }
        // Shininess and the heightmap page are also written for terrain without splat map or
        // palette.
        write.floats(kTerrainShininess, {instance.m_shininess});
        write.page(kTerrainMeshTexture, record.m_heightmapPage);
        // Current copies and default textures, as the material's own snapshot gets.
        PRendering::completeParameterRecords(block, *buffer);
        // Counted only once the block is complete; the new count is also the place of the next
        // block.
        ++header.m_count;
    }
    // The header goes in last, since the number of blocks is known only after the loop.
    std::memcpy(out, &header, sizeof header);
}

// Gathers the counters of the resources named by the written blocks, without repeats. The buffer
// must be the one the blocks were copied from, because its definitions say where the records lie,
// and the output array needs room for limit entries.
std::uint32_t collectTerrainDrawCounters(const void* data, const PRendering::PParameterBuffer& buffer, std::int32_t** counters,
                                         std::uint32_t limit) {
    // Room for one block's counted resources; the terrain effect has a dozen.
    constexpr std::uint32_t kMaxSlots = 64;
    const PArray<PShaderParameterDefinition>& definitions = buffer.m_tweakableShaderParameterDefinitions;
    // Checked beforehand because collectResourceCounters is given no size for the local array it
    // fills.
    if (data == nullptr || PRendering::countCountedResources(definitions) > kMaxSlots) {
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    PTerrainDrawHeader header;
    std::memcpy(&header, bytes, sizeof header);
    std::uint32_t count = 0;
    std::int32_t* named[kMaxSlots];
    for (std::uint32_t index = 0; index < header.m_count; ++index) {
        const std::uint8_t* block = bytes + sizeof header + std::size_t{index} * header.m_blockBytes;
        std::int32_t** const end = PRendering::collectResourceCounters(block, definitions, named);
        for (std::int32_t** counter = named; counter < end; ++counter) {
            // Nodes share their few page textures: each counter goes in once.
            if (std::find(counters, counters + count, *counter) != counters + count) {
                continue;
            }
            // Tested after the search for repeats, so a full array ends the work only when a new
            // counter turns up. A result equal to limit can thus mean an exact fit or a cut list.
            if (count == limit) {
                return count;
            }
            counters[count++] = *counter;
        }
    }
    return count;
}

// Draws the same segment once per block, changing only the material's parameter set in between. It
// returns false when the interface, segment or bound state is missing; a header without blocks
// still counts as success.
bool drawTerrainNodes(PRendering::PRenderInterface* renderInterface, PRendering::PRenderBindingState* state,
                      PGeometry::PMeshSegment* segment, PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy,
                      std::uint32_t instanceCount) {
    if (renderInterface == nullptr || state == nullptr || segment == nullptr || !state->m_hasCurrent ||
        state->m_instanceData == nullptr || state->m_current.m_pass == nullptr) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(state->m_instanceData);
    PTerrainDrawHeader header;
    std::memcpy(&header, data, sizeof header);
    // The record as bound: its pass and its other sets stay for every node.
    const PRendering::PRenderInstance bound = state->m_current;
    auto* pass = static_cast<PRendering::PShaderPass*>(bound.m_pass);
    auto* variant = const_cast<PRendering::PEffectVariant*>(bound.m_effectVariant);
    void* sets[PRendering::PRenderInstance::kLevelCount];
    for (std::uint32_t level = 0; level < PRendering::PRenderInstance::kLevelCount; ++level) {
        // The sets come from the copy taken above, so the other levels keep their pointers through
        // the loop whatever binding does to the current record.
        sets[level] = const_cast<std::uint8_t*>(bound.m_captureBuffers[level]);
    }
    for (std::uint32_t index = 0; index < header.m_count; ++index) {
        // Uses the same layout as the writer, with the stride read from the header rather than
        // worked out again from the material.
        sets[PRendering::kParameterSetMaterial] =
            const_cast<std::uint8_t*>(data + sizeof(PTerrainDrawHeader) + std::size_t{index} * header.m_blockBytes);
        PRendering::bindParameterSets(*state, pass, sets, variant);
        // Without an index block the sets are still bound, but nothing is drawn.
        if (indexBlock != nullptr) {
            // An instance count of 0 selects the plain indexed draw, not an instanced draw of
            // nothing.
            if (instanceCount != 0) {
                (void)renderInterface->drawIndexedInstanced(segment->m_primitiveType, indexBlock->m_elementCount, indexBlock,
                                                            copy, instanceCount);
            } else {
                (void)renderInterface->drawIndexedPrimitives(segment->m_primitiveType, indexBlock->m_elementCount, indexBlock,
                                                             copy, 0);
            }
        }
    }
    // The results of the draw calls are dropped, so true means that the nodes were gone through,
    // not that each draw succeeded.
    return true;
}

}  // namespace PTerrain
}  // namespace Zizuz
