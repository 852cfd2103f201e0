// The composite texture cache, its page compositing and the terrain's
// texturing switch.
#include "engine/terrain/composite_texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/terrain_bits.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// What the render thread's copy of one composited page needs: the device
// textures it names (held, so that a cache or page texture released before
// the list is played leaves them to it) and the ring whose read index it
// moves on.
struct CompositeCopy {
    // Both texture pointers may be null. A non-null one carries a reference taken in renderRegion,
    // which the callback gives back, or renderRegion itself when recording fails.
    ID3D11Texture2D* m_destination = nullptr;
    ID3D11Texture2D* m_blocks = nullptr;
    UINT m_x = 0;
    UINT m_y = 0;
    D3D11_BOX m_box{};
    // Counted through RingState::m_references. The ring size is copied beside it because the cache
    // that owns the record array may be gone when the callback runs.
    PCompositeTextureCacheD3D11::RingState* m_ring = nullptr;
    std::uint32_t m_ringSize = 1;
};

// Shared by all terrain instances, so the missing palette is reported once per run and not once
// per commit.
std::atomic<bool> g_noPaletteLogged{false};

// Plays one queued copy and owns the CompositeCopy it is given. Whatever happens to the copy
// itself, it must drop the texture references, move the read index and free the record; a skipped
// step would leak a texture or leave renderRegion waiting for a slot.
void copyBlocksOnRenderThread(PRendering::PRenderCallbackArguments* arguments) {
    auto* copy = static_cast<CompositeCopy*>(arguments->m_user);
    if (copy->m_destination != nullptr && copy->m_blocks != nullptr) {
        PDeviceContextLockGuard lock;
        if (ID3D11DeviceContext* context = PRendering::getRenderInterfaceLocked().m_context) {
            context->CopySubresourceRegion(copy->m_destination, 0, copy->m_x, copy->m_y, 0, copy->m_blocks, 0, &copy->m_box);
        }
    }
    if (copy->m_destination != nullptr) {
        copy->m_destination->Release();
    }
    if (copy->m_blocks != nullptr) {
        copy->m_blocks->Release();
    }
    // A separate load and store is enough because the queued copies are what move this index once
    // the cache is set up, one after another on the render thread. The index has to move before
    // release, which may delete the ring. With 24 records, 23 wraps to 0.
    copy->m_ring->m_readIndex.store((copy->m_ring->m_readIndex.load() + 1) % copy->m_ringSize);
    copy->m_ring->release();
    delete copy;
}

void setBytes(PRendering::PMaterial& material, const char* name, const void* value, std::uint32_t bytes) {
    material.setParameterBytes(name, value, bytes);
}

}  // namespace

// Drops only the cache's own reference to the ring state. Copies still queued hold theirs, and the
// last of them deletes it.
PCompositeTextureCacheD3D11::~PCompositeTextureCacheD3D11() {
    if (m_ring != nullptr) {
        m_ring->release();
    }
    m_copyRing.reset();
    m_blockTexture.releaseResources();
}

// Checks the arguments before changing anything and sets m_splatmap last, so that pointer marks a
// finished set-up. A call that fails part way leaves it null, and a later call can try again with
// the ring state it already has.
PResult PCompositeTextureCacheD3D11::initializeCache(const PTerrainDynamicMesh& mesh, const PCompositeCacheDescription& description) {
    if (mesh.m_splatmap == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (description.m_format == nullptr || std::strcmp(description.m_format, "DXT5") != 0) {
        return ZE_RESULT_UNSUPPORTED;
    }
    const std::uint32_t uploadPages = description.m_uploadPagesAcross * description.m_uploadPagesDown;
    if (uploadPages == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (m_splatmap != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    if (m_ring == nullptr) {
        m_ring = new (std::nothrow) RingState;
    }
    // Six records per upload page: 2 x 2 upload pages give a ring of 24.
    if (m_ring == nullptr || m_copyRing.resize(6 * uploadPages) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // One 128-bit texel per 4 x 4 block of a padded page.
    const std::uint32_t blocks = (description.m_pageSize + 2 * description.m_padding) / 4;
    PRendering::PTextureFormatBase* format = PRendering::findBuiltInTextureFormat("RGBA32");
    if (format == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    if (const PResult sized = m_blockTexture.setDimensions(blocks, blocks, format, 0); sized != ZE_RESULT_NO_ERROR) {
        return sized;
    }
    // The compute pass writes this texture, which Direct3D 11 permits only for one created with
    // unordered access, so the flags must be set before createResources.
    m_blockTexture.m_textureFlags = (m_blockTexture.m_textureFlags & ~PRendering::PTextureCommonBase::kFlagAutomaticMipmaps) |
                                    PRendering::PTextureCommonBase::kFlagUnorderedAccess;
    {
        PDeviceContextLockGuard lock;
        if (!m_blockTexture.isCreated()) {
            if (const PResult created = m_blockTexture.createResources(); created != ZE_RESULT_NO_ERROR) {
                return created;
            }
        }
    }
    m_writeIndex = 0;
    // The read index starts one slot behind the write index, because equal indices mean full. With
    // 24 records they start at 23 and 0, so 23 copies can be outstanding before renderRegion has
    // to wait.
    m_ring->m_readIndex = m_copyRing.count() - 1;
    m_splatmap = mesh.m_splatmap;
    return ZE_RESULT_NO_ERROR;
}

std::uint64_t PCompositeTextureCacheD3D11::getVideoMemorySize() const {
    std::uint64_t bytes = PCompositeTextureCacheBase::getVideoMemorySize();
    // The block texture counts only once set-up has finished.
    if (m_splatmap != nullptr) {
        bytes += PInternal::textureBytes(m_blockTexture);
    }
    return bytes;
}

// Cheap to call for each commit: with the same effect and existing blocks it returns at once. Both
// new materials are made before any member changes, so a failure leaves the previous effect and
// its pair in use.
PResult PCompositeTextureCacheD3D11::useEffect(PCluster* cluster, PRendering::PEffectVariant* effect) {
    if (effect == m_effect && m_parameterBlocks[0] != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (cluster == nullptr || effect == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PRendering::PMaterial* made[2] = {effect->createMaterial(cluster), effect->createMaterial(cluster)};
    if (made[0] == nullptr || made[1] == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_effect = effect;
    m_parameterBlocks[0] = made[0];
    m_parameterBlocks[1] = made[1];
    return ZE_RESULT_NO_ERROR;
}

// Claims a ring slot, fills a parameter block, records the dispatch, then records the copy that
// frees the slot again. Each failure after the claim must step the write index back, since no
// callback would then move the read index for that slot.
PResult PCompositeTextureCacheD3D11::renderRegion(PRendering::PRendererBase& renderer, std::uint32_t x, std::uint32_t y,
                                                  std::uint32_t level, PRendering::PTexture2DArray* palette,
                                                  const PCompositeSource& source, const PCompositeDestination& destination) {
    const std::uint32_t ringSize = m_copyRing.count();
    if (ringSize == 0 || m_splatmap == nullptr || m_ring == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (m_effect == nullptr || m_parameterBlocks[0] == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The ring is full while the render thread has not caught up: hand it
    // the commands that hold the copies it needs to play.
    while (m_writeIndex == m_ring->m_readIndex.load()) {
        if (const PResult kicked = renderer.kick(); kicked != ZE_RESULT_NO_ERROR) {
            return kicked;
        }
        sleep(1);
    }
    // The record marks the slot as taken; the callback works from its own CompositeCopy and does
    // not read it.
    m_copyRing[m_writeIndex] = {destination.m_texture, destination.m_x, destination.m_y, destination.m_width,
                                destination.m_height};
    m_writeIndex = (m_writeIndex + 1) % ringSize;

    PRendering::PMaterial& block = *m_parameterBlocks[m_nextParameterBlock];
    // Flips between 0 and 1, so two dispatches in a row never write their parameters into the same
    // material.
    m_nextParameterBlock ^= 1;
    // The dispatch is of the composite pass; the frame's own pass comes back after it.
    PRendering::PSceneRenderPassType* const framePass = renderer.m_sceneRenderPass;
    renderer.m_sceneRenderPass = PRendering::findOrCreateSceneRenderPassType(kPassName);

    PRendering::PShaderParameterCaptureBufferRWTexture2D blocks;
    blocks.m_texture = &m_blockTexture;
    setBytes(block, "BlockTexture", &blocks, sizeof blocks);
    // Each page is written at the block texture's origin, over the one before. Its copy must
    // therefore be recorded before the next dispatch, as happens at the end of this method.
    const std::uint32_t offset[2] = {0, 0};
    setBytes(block, "BlockOffset", offset, sizeof offset);
    PRendering::PShaderParameterCaptureBufferTexture2D mask;
    mask.m_texture = source.m_texture;
    setBytes(block, "MaskTexture", &mask, sizeof mask);
    const float sourceOrigin[2] = {source.m_x, source.m_y};
    setBytes(block, "MaskOrigin", sourceOrigin, sizeof sourceOrigin);
    // The index of the last block, not the count: a side of 136 texels has 34 blocks, so this is
    // 33.
    const std::uint32_t lastBlock[2] = {static_cast<std::uint32_t>(destination.m_width) / 4 - 1,
                                        static_cast<std::uint32_t>(destination.m_height) / 4 - 1};
    setBytes(block, "LastBlock", lastBlock, sizeof lastBlock);
    // Destination texels per mask texel: 136 over a source size of 34 gives 4. An empty source
    // gives 0 and avoids the division.
    const float scale = source.m_size > 0.0f ? destination.m_width / source.m_size : 0.0f;
    setBytes(block, "MaskScale", &scale, sizeof scale);
    PRendering::PShaderParameterCaptureBufferTexture2DArray layers;
    layers.m_textureArray = palette;
    setBytes(block, "PaletteArray", &layers, sizeof layers);

    const PSplatmapBase& splats = *m_splatmap;
    const std::uint32_t near = splats.m_nearMaterialUpsamplingFactor;
    // Kept at 1 or more because it divides the near factor on the next line.
    const std::uint32_t far = std::max<std::uint32_t>(splats.m_farMaterialUpsamplingFactor, 1);
    const std::uint32_t shift = lowestSetBit(near / far);
    // The padding on one side, in texels of level 0. With a width of 136, a page size of 128 and
    // level 2 it is 8 * 4 * 0.5 = 16.
    const float paddingSpan = (destination.m_width - static_cast<float>(m_pageSize)) * static_cast<float>(1u << level) * 0.5f;
    const float paddingSpanY = (destination.m_height - static_cast<float>(m_pageSize)) * static_cast<float>(1u << level) * 0.5f;
    const std::uint32_t paletteLevels = palette != nullptr ? PRendering::getTextureMipLevels(*palette) : 1;
    // Moves from the page's corner to the corner of its padding, then scales to the near
    // resolution. With x = 512, a span of 16 and a shift of 1 the result is (512 - 16) * 2 = 992;
    // a page at the map's edge gets a negative position.
    const float position[3] = {(static_cast<float>(x) - paddingSpan) * static_cast<float>(1u << shift),
                               (static_cast<float>(y) - paddingSpanY) * static_cast<float>(1u << shift),
                               static_cast<float>(std::min(shift + level, paletteLevels))};
    setBytes(block, "PalettePosition", position, sizeof position);
    const float virtualSize[2] = {static_cast<float>(splats.m_width) * static_cast<float>(near),
                                  static_cast<float>(splats.m_height) * static_cast<float>(near)};
    setBytes(block, "VirtualSize", virtualSize, sizeof virtualSize);
    // A missing palette or a zero size falls back to 1, so the tile counts below never divide by
    // zero.
    const float arrayWidth = palette != nullptr && palette->m_width != 0 ? static_cast<float>(palette->m_width) : 1.0f;
    const float arrayHeight = palette != nullptr && palette->m_height != 0 ? static_cast<float>(palette->m_height) : 1.0f;
    // How often a palette layer fits across the whole terrain: a virtual width of 8192 over layers
    // 512 wide gives 16.
    const float tiles[2] = {virtualSize[0] / arrayWidth, virtualSize[1] / arrayHeight};
    setBytes(block, "TileCounts", tiles, sizeof tiles);

    // One group per 32 destination texels, rounded up so that the remainder is covered: 136 / 32 =
    // 4.25 gives 5 groups.
    const auto groupsAcross = static_cast<std::uint32_t>(std::ceil(destination.m_width / 32.0f));
    const auto groupsDown = static_cast<std::uint32_t>(std::ceil(destination.m_height / 32.0f));
    const PResult dispatched = renderer.dispatchCompute(m_effect, block.m_parameterBuffer, groupsAcross, groupsDown, 1);
    // Restored before the result is looked at, so a failed dispatch does not leave the composite
    // pass set for the rest of the frame.
    renderer.m_sceneRenderPass = framePass;
    if (dispatched != ZE_RESULT_NO_ERROR) {
        // The record waits for a copy that will not come.
        m_writeIndex = (m_writeIndex + ringSize - 1) % ringSize;
        return dispatched;
    }
    auto* copy = new (std::nothrow) CompositeCopy;
    if (copy == nullptr) {
        // Adding ringSize - 1 steps back by one without going below zero: in a ring of 24, index 0
        // returns to 23.
        m_writeIndex = (m_writeIndex + ringSize - 1) % ringSize;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // A null destination is still queued. The callback then skips the copy but moves the read
    // index, so the slot is freed.
    copy->m_destination = destination.m_texture != nullptr ? destination.m_texture->getTexture(0) : nullptr;
    copy->m_blocks = m_blockTexture.getTexture(0);
    if (copy->m_destination != nullptr) {
        copy->m_destination->AddRef();
    }
    if (copy->m_blocks != nullptr) {
        copy->m_blocks->AddRef();
    }
    copy->m_x = static_cast<UINT>(destination.m_x);
    copy->m_y = static_cast<UINT>(destination.m_y);
    // The box is in texels of the block texture, each of which holds one 4 x 4 block, so a side of
    // 136 becomes 34. The position above stays in destination texels, which for a block-compressed
    // texture must be multiples of 4.
    copy->m_box = D3D11_BOX{0, 0, 0, static_cast<UINT>(destination.m_width) / 4, static_cast<UINT>(destination.m_height) / 4, 1};
    copy->m_ring = m_ring;
    copy->m_ringSize = ringSize;
    // Taken before the callback is recorded, since the render thread may play the copy and release
    // this reference at any time afterwards.
    m_ring->m_references.fetch_add(1);
    if (const PResult recorded = renderer.recordCallback(&copyBlocksOnRenderThread, copy); recorded != ZE_RESULT_NO_ERROR) {
        m_ring->release();
        if (copy->m_destination != nullptr) {
            copy->m_destination->Release();
        }
        if (copy->m_blocks != nullptr) {
            copy->m_blocks->Release();
        }
        delete copy;
        m_writeIndex = (m_writeIndex + ringSize - 1) % ringSize;
        return recorded;
    }
    return ZE_RESULT_NO_ERROR;
}

// Finds the mask page for each record and renders the page once per palette array. Records that
// already failed are passed over.
PResult compositePages(PRendering::PRendererBase& renderer, PInternal::PPRCommitRecord* records, std::uint32_t count,
                       void* user) {
    auto* instance = static_cast<PTerrainDynamicMeshInstance*>(user);
    PTerrainDynamicMesh* mesh = instance != nullptr ? instance->getTerrainMesh() : nullptr;
    if (mesh == nullptr || mesh->m_palette == nullptr) {
        // exchange returns the earlier value, so even with several threads here just one of them
        // logs.
        if (!g_noPaletteLogged.exchange(true)) {
            logPrintf(1, "No palette found for rendering the terrain composite texture cache\n");
        }
        return ZE_RESULT_NO_ERROR;
    }
    PCompositeTextureCache* cache = instance->m_compositeCache;
    PInternal::PPRTexture2D* masks = instance->m_maskTexture;
    const PSplatmapBase* splats = mesh->m_splatmap;
    if (cache == nullptr || masks == nullptr || splats == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PRendering::PMaterial* material = instance->m_material != nullptr ? instance->m_material : mesh->m_defaultMaterial;
    // The result is kept and not returned, so the loop still marks pages whose mask is missing;
    // the others log this error in place of rendering.
    const PResult effectReady =
        cache->useEffect(instance->getCluster(), material != nullptr ? material->m_effectVariant : nullptr);
    if (const PResult opened = renderer.pushDebugMarker("CompositePages"); opened != ZE_RESULT_NO_ERROR) {
        return opened;
    }
    const std::uint32_t far = std::max<std::uint32_t>(splats->m_farMaterialUpsamplingFactor, 1);
    const std::uint32_t nodeSize = std::max<std::uint32_t>(mesh->m_renderNodeSize, 1);
    const std::uint32_t maskShift = lowestSetBit(masks->m_pageSize / nodeSize);
    for (std::uint32_t index = 0; index < count; ++index) {
        PInternal::PPRCommitRecord& record = records[index];
        if (record.m_failed != 0) {
            continue;
        }
        const std::uint32_t level = record.m_pageLevel;
        // Taking the larger value first keeps the unsigned subtraction from wrapping. With a
        // maskShift of 2, levels 0 to 2 use mask level 0 and level 3 uses mask level 1.
        const std::uint32_t maskLevel = std::max(level, maskShift) - maskShift;
        const PInternal::PPRPageDescription page = masks->sample(record.m_pageX / far, record.m_pageY / far, maskLevel);
        if (page.m_state != PInternal::PPRPageDescription::kStateFound) {
            // Only a coarser mask page is there: this page comes back later.
            record.m_failed = 1;
            continue;
        }
        // Page texels per mask texel. With a far factor of 8, level 1 and mask level 0 it is 8 >>
        // 1 = 4. The shift is capped at 31 because shifting a 32-bit value by 32 or more is
        // undefined, and a result of 0 is replaced by 1 below.
        const float t = static_cast<float>(far >> std::min<std::uint32_t>(level - maskLevel, 31));
        const float padding = static_cast<float>(cache->m_padding);
        const float step = t > 0.0f ? t : 1.0f;
        // Widens the region by the padding, converted to mask texels. With a page of 128, a
        // padding of 4 and a step of 4 it starts 1 texel before the page's offset and is 32 + 2 =
        // 34 texels wide.
        const PCompositeSource source{page.m_physicalTexture, page.m_xOffset - padding / step, page.m_yOffset - padding / step,
                                      static_cast<float>(cache->m_pageSize) / step + 2.0f * padding / step};
        const float side = static_cast<float>(record.m_pageSize + 2 * record.m_padding);
        for (std::uint32_t array = 0; array < 2; ++array) {
            PRendering::PTexture2DArray* layers = array == 0 ? mesh->m_palette->m_array0 : mesh->m_palette->m_array1;
            if (layers == nullptr) {
                continue;
            }
            // Both arrays go to the same coordinates, so the companion texture has to share the
            // page layout of the cache's physical texture.
            PRendering::PTexture2D* target = array == 0 ? record.m_physicalTexture : instance->m_companionTexture;
            const PCompositeDestination destination{target, static_cast<float>(record.m_physicalX),
                                                    static_cast<float>(record.m_physicalY), side, side};
            const PResult rendered = effectReady != ZE_RESULT_NO_ERROR
                                         ? effectReady
                                         : cache->renderRegion(renderer, record.m_pageX, record.m_pageY, level, layers, source,
                                                               destination);
            if (rendered != ZE_RESULT_NO_ERROR) {
                logPrintf(3, "Failed to render texture region into the terrain composite texture cache: %s\n",
                          PError::getErrorString(rendered));
            }
        }
    }
    // No path leaves the loop early, so the marker opened above is closed after every page.
    return renderer.popDebugMarker();
}

// The object lives in the cluster. create hands out a base pointer and the typed cache sits at
// objectStart of it, so a failed set-up must pass base, not cache, to deleteObject.
PCompositeTextureCache* createCompositeTextureCache(PCluster* cluster, PTerrainDynamicMeshInstance& instance,
                                                    const PCompositeCacheDescription& description) {
    PClassDescriptor* descriptor = PCompositeTextureCache::getStaticClassDescriptor();
    void* base = cluster != nullptr ? cluster->create(1, descriptor, 0) : nullptr;
    if (base == nullptr) {
        logPrintf(3, "Failed to create composite texture cache\n");
        return nullptr;
    }
    auto* cache = static_cast<PCompositeTextureCache*>(descriptor->objectStart(base));
    PTerrainDynamicMesh* mesh = instance.getTerrainMesh();
    if (mesh == nullptr || cache->initializeCache(*mesh, description) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Failed to initialize composite texture cache\n");
        cluster->deleteObject(base);
        return nullptr;
    }
    return cache;
}

namespace PInternal {

// Writes exactly one word and moves the cursor by one for any draw, a null instance included, so
// the key keeps its length. Draws that are not terrain get 1.
PResult PContextSwitchTexturingEnabled::appendKey(PRendering::PEffect*, const PRendering::PMeshInstance* instance,
                                                  const PRendering::PRendererSettings*, std::uint32_t** cursor,
                                                  PRendering::PMeshSegmentContext*, const PRendering::PRenderContext*) {
    std::uint32_t word = 1;
    const PRendering::PDynamicMeshInstance* dynamic = instance != nullptr ? instance->m_dynamicMeshInstance : nullptr;
    // Compares for the exact class, which makes the downcast below valid; an instance of a derived
    // class would be treated as an ordinary draw and get 1.
    if (dynamic != nullptr && dynamic->m_classDescriptor == PTerrainDynamicMeshInstance::getStaticClassDescriptor()) {
        const auto* terrain = static_cast<const PTerrainDynamicMeshInstance*>(dynamic);
        const PTerrainDynamicMesh* mesh = terrain->getTerrainMesh();
        word = mesh != nullptr && mesh->m_palette != nullptr && mesh->m_palette->m_array0 != nullptr &&
                       mesh->m_splatmap != nullptr
                   ? 1
                   : 0;
    }
    **cursor = word;
    ++*cursor;
    return ZE_RESULT_NO_ERROR;
}

PContextSwitchTexturingEnabled& getTexturingEnabledSwitch() {
    static PContextSwitchTexturingEnabled texturing;
    return texturing;
}

// Like its neighbours, a function-local static: built on the first call, with each caller sharing
// the one switch.
PRendering::PContextSwitch& getMipDebuggingSwitch() {
    static PRendering::PContextSwitch mips("MIP_DEBUGGING", 1, false);
    return mips;
}

PRendering::PContextSwitch& getSplatmapDebuggingSwitch() {
    static PRendering::PContextSwitch splats("SPLATMAP_DEBUGGING", 1, false);
    return splats;
}

}  // namespace PInternal

ZIZUZ_DEFINE_CLASS(PCompositeTextureCacheBase, PClassDescriptorAbstract, PInternal::PPRTexture2D,
                   "PCompositeTextureCacheBase")
void PCompositeTextureCacheBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PCompositeTextureCacheD3D11, PClassDescriptorAbstract, PCompositeTextureCacheBase,
                   "PCompositeTextureCacheD3D11")
void PCompositeTextureCacheD3D11::describeClass(PClassDescriptor*) {}

// The one concrete class of the three, and so the one createCompositeTextureCache instantiates;
// the two above it are abstract to the reflection.
ZIZUZ_DEFINE_CLASS(PCompositeTextureCache, PClassDescriptorConcrete, PCompositeTextureCacheD3D11, "PCompositeTextureCache")
void PCompositeTextureCache::describeClass(PClassDescriptor*) {}

}  // namespace PTerrain
}  // namespace Zizuz
