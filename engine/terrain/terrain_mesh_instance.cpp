// The terrain instance: set-up over its mesh, the streaming textures of
// its maps, the quadtree selection and the ring of view contexts.
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_bits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/shader_semantics.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_draw.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_grid.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/terrain/terrain_render_nodes.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Allocates one T from the cluster through T's own class descriptor. create returns a base
// pointer, which objectStart turns into the start of the object, so the two must not be mixed up.
// Null when the cluster has no room. Pair it with deleteFrom on the same cluster.
template <class T>
T* makeIn(PCluster* cluster) {
    PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster->create(1, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(descriptor->objectStart(basePointer)) : nullptr;
}

// Accepts a null cluster or object, which lets release run over an instance whose initialize
// stopped halfway and left some members null.
void deleteFrom(PCluster* cluster, void* object) {
    if (cluster != nullptr && object != nullptr) {
        cluster->deleteObject(object);
    }
}

// Reads a page of the mesh's heightmap, or of its splat map for the mask.
template <bool kMask>
void readMapPage(const PInternal::PPRTextureRegion& region, const PTerrainRegionDestination& destination, void* user) {
    // The user pointer is the instance's m_pageFlush, not the instance itself; m_owner leads back
    // to it. initialize therefore sets m_owner before it makes any texture that carries this
    // callback.
    auto* instance = static_cast<PTerrainDynamicMeshInstance*>(static_cast<PInternal::PPRFlushProgram*>(user)->m_owner);
    PTerrainDynamicMesh* mesh = instance->getTerrainMesh();
    PTerrainMapBase* map = nullptr;
    if (mesh != nullptr) {
        // Both arms are cast to the common base because a splat map pointer and a heightmap
        // pointer do not convert to each other, which the conditional operator would need.
        map = kMask ? static_cast<PTerrainMapBase*>(mesh->m_splatmap) : static_cast<PTerrainMapBase*>(mesh->m_heightmap);
    }
    const PResult result = map != nullptr ? map->readRegion(destination, region.m_x, region.m_y, region.m_width,
                                                            region.m_height, region.m_level)
                                          : ZE_RESULT_NULL_POINTER_ARGUMENT;
    // The callback returns nothing, so a failed read shows up as this log line and is not passed
    // on to the texture that asked for the page.
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, kMask ? "Failed to read the mask data: %s\n" : "Failed to read the heightmap data: %s\n",
                  PError::getErrorString(result));
    }
}

// std::lround of a distance (never negative), without the library call.
long wholeUnits(float distance) {
    // The cast truncates and the remainder decides the rounding: 2.5 gives 3, 2.25 gives 2.
    // Truncation equals rounding down here just because the input is not negative.
    const auto whole = static_cast<long>(distance);
    return distance - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

// True when every corner of the box lies outside one side of the view.
bool outsideView(const PQuadtreeNode& node, const Math::Matrix4& clip) {
    // One product for the minimum corner; the others add the clip's columns
    // scaled by the box's sizes.
    const Math::Vector4 base = clip * Math::Vector4(node.m_boundsMin[0], node.m_boundsMin[1], node.m_boundsMin[2], 1.0f);
    // The transform is linear, so stepping along one box axis in terrain space adds a fixed vector
    // in clip space. One full product and a few additions replace eight products.
    const Math::Vector4 alongX = clip.getCol(0) * node.m_boundsSize[0];
    const Math::Vector4 alongY = clip.getCol(1) * node.m_boundsSize[1];
    const Math::Vector4 alongZ = clip.getCol(2) * node.m_boundsSize[2];
    Math::Vector4 corners[8];
    for (int index = 0; index < 8; ++index) {
        Math::Vector4 corner = base;
        // Each bit of the index picks the far end of one axis: corner 5 (binary 101) is the base
        // plus alongX plus alongZ.
        if ((index & 1) != 0) {
            corner = corner + alongX;
        }
        if ((index & 2) != 0) {
            corner = corner + alongY;
        }
        if ((index & 4) != 0) {
            corner = corner + alongZ;
        }
        corners[index] = corner;
    }
    // Four sides compare x and y with w; the fifth is the plane through the eye, where w is 0 or
    // less. No far plane is tested. The comparisons stay in clip space without dividing by w, so
    // corners behind the eye need no special case.
    for (int side = 0; side < 5; ++side) {
        bool allOutside = true;
        for (const Math::Vector4& corner : corners) {
            const float w = corner.getW();
            const bool outside = side == 0   ? corner.getX() < -w
                                 : side == 1 ? corner.getX() > w
                                 : side == 2 ? corner.getY() < -w
                                 : side == 3 ? corner.getY() > w
                                             : w <= 0.0f;
            if (!outside) {
                allOutside = false;
                break;
            }
        }
        // All eight corners must fail against the same side. A large box whose corners fail
        // against different sides is kept although it may not be visible, so the error is towards
        // drawing too much, not towards dropping visible ground.
        if (allOutside) {
            return true;
        }
    }
    return false;
}

// Adds up how far the point lies outside the box on each axis, so a point inside gives 0. For a
// box from 0 to 10 on each axis, the point (13, 5, -4) is outside by 3, 0 and 4, which gives 5.
float distanceToBox(const float point[3], const PQuadtreeNode& node) {
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = node.m_boundsMin[axis];
        const float high = low + node.m_boundsSize[axis];
        const float outside = point[axis] < low ? low - point[axis] : point[axis] > high ? point[axis] - high : 0.0f;
        sum += outside * outside;
    }
    return std::sqrt(sum);
}

// Counts the descendants and leaves out the node itself; getMainMemorySize adds the root
// separately.
std::uint32_t countNodesBelow(const PQuadtreeNode& node) {
    std::uint32_t count = 0;
    for (const PQuadtreeNode* child : node.m_children) {
        if (child != nullptr) {
            count += 1 + countNodesBelow(*child);
        }
    }
    return count;
}

// Constructor callback for the class registration below. The instance cannot exist without a mesh,
// so it is built in place over the default instance of the mesh class. Without that default
// nothing is constructed and the result is false.
bool constructInstanceOverDefaultMesh(void* objectStart) {
    auto* mesh = static_cast<PTerrainDynamicMesh*>(
        PClassDescriptor::getDefaultInstance(PTerrainDynamicMesh::getStaticClassDescriptor()));
    if (mesh == nullptr) {
        return false;
    }
    ::new (objectStart) PTerrainDynamicMeshInstance(mesh);
    return true;
}

}  // namespace

// Chooses page counts for the streaming textures from the longer side of the heightmap. The row is
// the lowest set bit of size / 1024: 1024 gives row 0, 2048 row 1, 4096 row 2 and 8192 row 3.
// Sizes below 1024, or with a row of 4 or more such as 16384, log a line and return the settings
// with their defaults. The render node capacity keeps its default in every case.
PTerrainInitSettings buildTerrainInitSettings(std::uint32_t width, std::uint32_t height) {
    PTerrainInitSettings settings;
    const std::uint32_t size = std::max(width, height);
    // Sizes under 1024 take the value 4 directly, so lowestSetBit is not asked about 0 and the
    // range check below also keeps the table index within four entries.
    const std::uint32_t row = size >= 1024 ? lowestSetBit(size / 1024) : 4;
    if (size < 1024 || row >= 4) {
        logPrintf(1, "Unsupported heightmap size: %ux%u\n", width, height);
        return settings;
    }
    static constexpr std::uint32_t kHeights[4] = {8, 12, 16, 20};
    static constexpr std::uint32_t kMasks[4] = {4, 6, 8, 10};
    static constexpr std::uint32_t kCompositeAcross[4] = {8, 8, 9, 10};
    static constexpr std::uint32_t kCompositeDown[4] = {7, 8, 8, 8};
    settings.m_heightmap = {kHeights[row], kHeights[row], 4, 4, 1, 0xFFFFFFFFu};
    settings.m_mask = {kMasks[row], kMasks[row], 2, 2, 1, 0xFFFFFFFFu};
    settings.m_composite = {kCompositeAcross[row], kCompositeDown[row], 1, 1, 1, 0xFFFFFFFFu};
    return settings;
}

PTerrainDynamicMeshInstance::PTerrainDynamicMeshInstance(PTerrainDynamicMesh* mesh)
    : PDynamicMeshInstance(getStaticClassDescriptor(), mesh) {}

// release deletes what came from the cluster. The quadtree hangs off m_root, a plain member that
// release leaves alone, so its children are freed here. The parameter cache is reset because
// initialize had set it to this instance's material.
PTerrainDynamicMeshInstance::~PTerrainDynamicMeshInstance() {
    release();
    getTerrainParameterCache().reset(nullptr);
    m_root.freeChildren();
}

// The instance's own material wins over the mesh's default; null when neither is there, which the
// callers below check. initialize makes the same choice for the material set, so the two must stay
// in step.
PRendering::PMaterial* PTerrainDynamicMeshInstance::getDrawMaterial() const {
    const PTerrainDynamicMesh* mesh = getTerrainMesh();
    return m_material != nullptr ? m_material : mesh != nullptr ? mesh->m_defaultMaterial : nullptr;
}

// Reports the bytes for the view that writeDrawData will write next, without moving the read
// index. Ask for the size before writing: writeDrawData takes the view, and the next answer is
// then about another one.
std::uint32_t PTerrainDynamicMeshInstance::getDrawDataSize(const PRendering::PRenderContext*) {
    if (!isInitialized()) {
        return 0;
    }
    // The view writeDrawData takes next: the oldest prepared one, else the
    // current list again.
    const std::uint32_t count =
        m_readIndex != m_writeIndex ? m_views[m_readIndex].m_renderNodeCount : m_drawList.m_renderNodeCount;
    return terrainDrawDataSize(getDrawMaterial(), count);
}

// Takes the next prepared view out of the ring, so each successful call moves the draw side on by
// one when a view is waiting. The early return without a destination or material leaves the ring
// as it was.
void PTerrainDynamicMeshInstance::writeDrawData(void* destination, const PRendering::PRenderContext*) {
    PRendering::PMaterial* material = getDrawMaterial();
    if (destination == nullptr || material == nullptr) {
        return;
    }
    writeTerrainDrawData(destination, *this, takeViewForDraw(), *material);
}

// Adds the material's counted resources and every physical texture of the streamed textures. Maps
// that are not there, such as the mask without a splat map, add nothing.
std::uint32_t PTerrainDynamicMeshInstance::getDrawDataCounterLimit() const {
    const PRendering::PMaterial* material = getDrawMaterial();
    if (!isInitialized() || material == nullptr || material->m_parameterBuffer == nullptr) {
        return 0;
    }
    std::uint32_t limit = PRendering::countCountedResources(material->m_parameterBuffer->m_tweakableShaderParameterDefinitions);
    for (const PInternal::PPRTexture2D* texture : streamedTextures()) {
        limit += texture != nullptr ? texture->m_physicalTextures.count() : 0;
    }
    return limit;
}

std::uint32_t PTerrainDynamicMeshInstance::collectDrawDataCounters(const void* data, std::int32_t** counters,
                                                                   std::uint32_t limit) {
    const PRendering::PMaterial* material = getDrawMaterial();
    if (material == nullptr || material->m_parameterBuffer == nullptr) {
        return 0;
    }
    return collectTerrainDrawCounters(data, *material->m_parameterBuffer, counters, limit);
}

// The unchecked cast holds because the constructor accepts nothing but a PTerrainDynamicMesh. A
// null mesh stays null, so callers test the result.
PTerrainDynamicMesh* PTerrainDynamicMeshInstance::getTerrainMesh() const {
    return static_cast<PTerrainDynamicMesh*>(m_dynamicMesh);
}

// Builds a streaming texture for one map and fills in its sizes and callbacks before initialize
// runs. A failure before the object exists returns null. A failing initialize still returns the
// texture, so that the caller stores it in its member and release can delete it; judge success by
// result, not by the pointer.
PInternal::PPRTexture2D* PTerrainDynamicMeshInstance::makeTexture(PCluster* cluster, const char* format,
                                                                  std::uint32_t pageSize, std::uint32_t padding,
                                                                  std::uint32_t width, std::uint32_t height,
                                                                  const PTerrainTextureConfig& config, bool mask,
                                                                  PResult& result) {
    PRendering::PTextureFormatBase* found = PRendering::findBuiltInTextureFormat(format);
    if (found == nullptr) {
        result = ZE_RESULT_UNSUPPORTED;
        return nullptr;
    }
    auto* texture = makeIn<PInternal::PPRTexture2D>(cluster);
    if (texture == nullptr) {
        result = ZE_RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    texture->m_format = found;
    texture->m_pageSize = pageSize;
    texture->m_padding = padding;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_physicalPagesAcross = config.m_pagesAcross;
    texture->m_physicalPagesDown = config.m_pagesDown;
    texture->m_uploadPagesAcross = config.m_uploadAcross;
    texture->m_uploadPagesDown = config.m_uploadDown;
    texture->m_uploadBufferCount = config.m_uploadBuffers;
    texture->m_pageTable.m_ancestorLevels = config.m_ancestorLevels;
    // The two instantiations differ in the map they read and in the wording of the log line. Both
    // expect m_userData to be the page flush program, as set below.
    texture->m_readCallback = mask ? &readMapPage<true> : &readMapPage<false>;
    texture->m_commitCallback = &PInternal::flushIntermediatePages;
    texture->m_userData = &m_pageFlush;
    result = texture->initialize();
    return texture;
}

// Sets up the cache of composited material pages and a companion texture that matches its physical
// size. It relies on initialize having checked the mesh, the heightmap and the upsampling factors.
// Objects are stored in members as soon as they exist, so a later failure leaves them for release.
PResult PTerrainDynamicMeshInstance::makeCompositeTextures(PCluster* cluster, const PSplatmapBase& splats,
                                                          const PTerrainTextureConfig& config) {
    PTerrainDynamicMesh* mesh = getTerrainMesh();
    PRendering::PTextureFormatBase* blocks = PRendering::findBuiltInTextureFormat("DXT5");
    if (blocks == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    const std::uint32_t far = splats.m_farMaterialUpsamplingFactor;
    PCompositeCacheDescription description;
    // One page covers one render node at the far material resolution. With a node size of 32 and
    // the default factor of 32, a page is 1024 texels wide, and a heightmap 4096 wide gives a
    // virtual texture 131072 wide.
    description.m_pageSize = mesh->m_renderNodeSize * far;
    // DXT5 stores blocks of 4x4 texels, so this padding is exactly one block on each side.
    description.m_padding = 4;
    description.m_pagesAcross = config.m_pagesAcross;
    description.m_pagesDown = config.m_pagesDown;
    description.m_uploadPagesAcross = config.m_uploadAcross;
    description.m_uploadPagesDown = config.m_uploadDown;
    description.m_uploadBuffers = config.m_uploadBuffers;
    description.m_format = "DXT5";
    m_compositeCache = createCompositeTextureCache(cluster, *this, description);
    if (m_compositeCache == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PCompositeTextureCache& cache = *m_compositeCache;
    cache.m_format = blocks;
    cache.m_pageSize = description.m_pageSize;
    cache.m_padding = description.m_padding;
    cache.m_width = mesh->m_heightmap->m_width * far;
    cache.m_height = mesh->m_heightmap->m_height * far;
    cache.m_physicalPagesAcross = config.m_pagesAcross;
    cache.m_physicalPagesDown = config.m_pagesDown;
    cache.m_uploadPagesAcross = config.m_uploadAcross;
    cache.m_uploadPagesDown = config.m_uploadDown;
    cache.m_uploadBufferCount = config.m_uploadBuffers;
    cache.m_pageTable.m_ancestorLevels = config.m_ancestorLevels;
    // These pages are not read from a map, so there is no read callback; compositePages produces
    // them. Its user data is the instance itself, unlike the map textures, which pass the page
    // flush program.
    cache.m_readCallback = nullptr;
    cache.m_commitCallback = &compositePages;
    cache.m_userData = this;
    if (const PResult initialized = cache.initialize(); initialized != ZE_RESULT_NO_ERROR) {
        return initialized;
    }
    m_companionTexture = makeIn<PRendering::PTexture2D>(cluster);
    if (m_companionTexture == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The stride is taken after the cache is initialized, and the companion is sized in whole
    // strides, so it has room for as many pages across and down as the physical texture.
    const std::uint32_t stride = cache.getStride();
    if (const PResult sized = m_companionTexture->setDimensions(config.m_pagesAcross * stride, config.m_pagesDown * stride, blocks, 0);
        sized != ZE_RESULT_NO_ERROR) {
        return sized;
    }
    // Cleared before createResources, since the flag has to be settled when the resources are
    // made.
    m_companionTexture->m_textureFlags &= ~PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
    // The guard holds the device context lock until the function returns, which covers the whole
    // of createResources.
    PDeviceContextLockGuard lock;
    return m_companionTexture->createResources();
}

// Checks the maps, then builds the bounds, mesh instance, material set, page flush, streaming
// textures and view contexts, in that order. It stops at the first failure and returns its result,
// leaving what was already made in the members. Calling it on an initialized instance releases the
// old objects first. The heightmap must be square, with a page at least one render node wide and a
// padding of 4 or more.
PResult PTerrainDynamicMeshInstance::initialize(PCluster* cluster, const PTerrainInitSettings& settings) {
    PTerrainDynamicMesh* mesh = getTerrainMesh();
    if (cluster == nullptr || mesh == nullptr || mesh->m_heightmap == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const PHeightmapBase& heights = *mesh->m_heightmap;
    const std::uint32_t nodeSize = mesh->m_renderNodeSize;
    // A node of size 0 would divide by zero in the bounds and the selection.
    if (nodeSize == 0 || heights.m_pageSize < nodeSize || heights.m_pagePadding < 4) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (heights.m_width != heights.m_height) {
        return ZE_RESULT_UNSUPPORTED;
    }
    if (isInitialized()) {
        release();
    }
    // Assigned after the release above, because release needs the old cluster to delete from and
    // then sets the member to null.
    m_cluster = cluster;
    if (m_bounds == nullptr) {
        m_bounds = makeIn<PRendering::PMeshInstanceBounds>(cluster);
        if (m_bounds == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    m_bounds->m_worldMatrix = &m_worldMatrix;
    if (m_meshInstance == nullptr) {
        if (mesh->m_mesh == nullptr) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        // The grid before the instance: it takes one segment context per segment.
        if (const PResult grid = buildTerrainGrid(*mesh); grid != ZE_RESULT_NO_ERROR) {
            return grid;
        }
        PClassDescriptor* instanceClass = PRendering::PMeshInstance::getStaticClassDescriptor();
        // PMeshInstance takes the mesh in its constructor, so the cluster gives raw room and the
        // object is constructed in place below instead of through makeIn.
        PInstanceList* list = cluster->allocateInstances(1, instanceClass, 0);
        m_materialSet = makeIn<PGeometry::PMaterialSet>(cluster);
        if (list == nullptr || m_materialSet == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        m_meshInstance = ::new (instanceClass->objectStart(list->m_firstInstance)) PRendering::PMeshInstance(mesh->m_mesh);
        m_meshInstance->m_materialSet = m_materialSet;
    }
    m_meshInstance->m_bounds = m_bounds;
    m_meshInstance->m_localToWorldMatrix = &m_worldMatrix;
    m_meshInstance->m_dynamicMeshInstance = this;
    PRendering::PMaterial* material = m_material != nullptr ? m_material : mesh->m_defaultMaterial;
    // The mesh instance and its bounds point at each other. Without a material the bounds carry no
    // mesh instance, so the link from bounds to instance is left out.
    m_bounds->m_meshInstance = material != nullptr ? m_meshInstance : nullptr;
    // The set holds a single entry, kept directly in m_single. It is reset first because the set
    // may already be in use from an earlier call.
    m_materialSet->m_materials.reset();
    m_materialSet->m_materials.m_count = 1;
    m_materialSet->m_materials.m_u.m_single = material;
    getTerrainParameterCache().reset(material);
    // Must come before the textures: their read callback finds this instance through m_owner.
    m_pageFlush.m_owner = this;
    if (const PResult flush = m_pageFlush.setUp(cluster, material != nullptr ? material->m_effectVariant : nullptr);
        flush != ZE_RESULT_NO_ERROR) {
        return flush;
    }

    PResult result = ZE_RESULT_NO_ERROR;
    // L16 matches the 2-byte heights of the map, and RGBA8 below matches the 4-byte splat
    // elements, so pages can be read straight into the texture's layout.
    m_heightmapTexture = makeTexture(cluster, "L16", heights.m_pageSize, heights.m_pagePadding, heights.m_width,
                                     heights.m_height, settings.m_heightmap, false, result);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The splat map is optional. Without one the mask texture and the composite cache stay null,
    // and the views below receive those nulls.
    if (const PSplatmapBase* splats = mesh->m_splatmap) {
        if (checkMaterialUpsampling(*splats, heights, nodeSize) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        m_maskTexture = makeTexture(cluster, "RGBA8", splats->m_pageSize, splats->m_pagePadding, splats->m_width,
                                    splats->m_height, settings.m_mask, true, result);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        if ((result = makeCompositeTextures(cluster, *splats, settings.m_composite)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    m_root.resetAsRoot(heights.m_width, heights.m_height);
    // The margin is one cell at the coarsest level. For a map of 4096 and a node size of 32 the
    // ratio is 128, whose lowest set bit is 7, so the margin is 128 and the bounds run from 128
    // over a size of 3840.
    const std::uint32_t margin = 1u << lowestSetBit(std::max(heights.m_width, heights.m_height) / nodeSize);
    m_bounds->m_min[0] = static_cast<float>(margin);
    m_bounds->m_min[1] = 0.0f;
    m_bounds->m_min[2] = static_cast<float>(margin);
    // The sizes are unsigned, so the min keeps the subtraction from wrapping when two margins are
    // wider than the map; the size is then 0.
    m_bounds->m_size[0] = static_cast<float>(heights.m_width - std::min(2 * margin, heights.m_width));
    m_bounds->m_size[1] = 255.0f;
    m_bounds->m_size[2] = static_cast<float>(heights.m_height - std::min(2 * margin, heights.m_height));
    // The shift is the node size's power of two, at most 7: a node size of 32 gives 5, and 256
    // gives 7 instead of 8.
    const std::uint32_t stitchShift = std::min<std::uint32_t>(lowestSetBit(nodeSize), 7);
    // The draw list is set up exactly like the ring's views. It gets the same node capacity, which
    // is what lets takeViewForDraw copy any view into it without a size check.
    for (PTerrainViewContext* view : {&m_views[0], &m_views[1], &m_views[2], &m_views[3], &m_views[4], &m_views[5],
                                      &m_views[6], &m_views[7], &m_drawList}) {
        const std::uint32_t stitchSlots = terrainStitchTableSlots(settings.m_renderNodeCapacity);
        if (view->m_renderNodes.resize(settings.m_renderNodeCapacity) != ZE_RESULT_NO_ERROR || stitchSlots == 0 ||
            view->m_stitchTable.resize(stitchSlots) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        view->m_renderNodeCount = 0;
        view->m_heightmapTexture = m_heightmapTexture;
        view->m_maskTexture = m_maskTexture;
        view->m_compositeCache = m_compositeCache;
        view->m_root = &m_root;
        view->m_renderNodeSize = nodeSize;
        view->m_maxStitchShift = stitchShift;
        // The level-of-detail settings are copied here, and updateForView does not refresh them. A
        // change to the instance's members does not reach the views through an update; it takes
        // another initialize.
        view->m_lodDistanceFactor = m_lodDistanceFactor;
        view->m_maxLodLevel = m_maxLodLevel;
        view->m_minLodLevel = m_minLodLevel;
        view->m_mipLevelBias = m_mipLevelBias;
        // The views multiply by the inverse, so it is worked out once: a factor of 4 gives 0.25. A
        // factor of 0 gives 0 instead of a division by zero.
        view->m_inverseMipLevelFactor = m_mipLevelFactor != 0.0f ? 1.0f / m_mipLevelFactor : 0.0f;
    }
    // Equal indices mean an empty ring, so the first draw before any update finds no new view and
    // uses the empty draw list.
    m_writeIndex = 0;
    m_readIndex = 0;
    logMemoryReport(settings.m_renderNodeCapacity);
    return ZE_RESULT_NO_ERROR;
}

// The one list that the counter limit and both memory totals walk. Entries may be null. The
// companion texture is not part of it, so getVideoMemorySize adds that separately.
std::array<const PInternal::PPRTexture2D*, 3> PTerrainDynamicMeshInstance::streamedTextures() const {
    return {m_heightmapTexture, m_maskTexture, m_compositeCache};
}

std::uint64_t PTerrainDynamicMeshInstance::getMainMemorySize(std::uint32_t capacity) const {
    // One more than the ring's views, for the draw list. The product starts from a 64-bit value so
    // that a large capacity does not wrap at 32 bits.
    std::uint64_t bytes = std::uint64_t{capacity} * (kViewCount + 1) * sizeof(PTerrainRenderNode);
    // Counts the quadtree as split so far. select splits nodes while views are prepared, so a
    // later call can return more than the report logged by initialize.
    bytes += std::uint64_t{countNodesBelow(m_root)} * sizeof(PQuadtreeNode) + sizeof(PQuadtreeNode);
    for (const PInternal::PPRTexture2D* texture : streamedTextures()) {
        bytes += texture != nullptr ? texture->getMainMemorySize() : 0;
    }
    return bytes;
}

std::uint64_t PTerrainDynamicMeshInstance::getVideoMemorySize() const {
    std::uint64_t bytes = 0;
    for (const PInternal::PPRTexture2D* texture : streamedTextures()) {
        bytes += texture != nullptr ? texture->getVideoMemorySize() : 0;
    }
    if (m_companionTexture != nullptr) {
        bytes += PInternal::textureBytes(*m_companionTexture);
    }
    return bytes;
}

void PTerrainDynamicMeshInstance::logMemoryReport(std::uint32_t capacity) const {
    const std::uint64_t main = getMainMemorySize(capacity);
    const std::uint64_t video = getVideoMemorySize();
    // The shift is done on the 64-bit total before the cast and rounds down: 5242880 bytes print
    // as 5MB, and so does anything up to the next full megabyte.
    logPrintf(2, "Terrain: allocated main memory: %u bytes (%uMB)\n", static_cast<unsigned>(main),
              static_cast<unsigned>(main >> 20));
    logPrintf(2, "Terrain: allocated video memory: %u bytes (%uMB)\n", static_cast<unsigned>(video),
              static_cast<unsigned>(video >> 20));
}

// Deletes the objects that came from the cluster and sets their members to null, so a second call
// finds nothing to delete. The quadtree is kept. The result is ZE_RESULT_NO_ERROR in every case.
PResult PTerrainDynamicMeshInstance::release() {
    for (PTerrainViewContext& view : m_views) {
        view.m_maskTexture = nullptr;
        view.m_compositeCache = nullptr;
    }
    m_drawList.m_maskTexture = nullptr;
    m_drawList.m_compositeCache = nullptr;
    // Unlinked first, because the bounds are deleted before the mesh instance; otherwise the
    // instance would hold a pointer to a deleted object while it is torn down itself.
    if (m_meshInstance != nullptr) {
        m_meshInstance->m_bounds = nullptr;
        m_meshInstance->m_materialSet = nullptr;
    }
    deleteFrom(m_cluster, m_bounds);
    deleteFrom(m_cluster, m_meshInstance);
    deleteFrom(m_cluster, m_materialSet);
    deleteFrom(m_cluster, m_heightmapTexture);
    deleteFrom(m_cluster, m_maskTexture);
    deleteFrom(m_cluster, m_compositeCache);
    deleteFrom(m_cluster, m_companionTexture);
    m_bounds = nullptr;
    m_meshInstance = nullptr;
    m_materialSet = nullptr;
    m_heightmapTexture = nullptr;
    m_maskTexture = nullptr;
    m_compositeCache = nullptr;
    m_companionTexture = nullptr;
    // Last, since every deleteFrom above needs the cluster.
    m_cluster = nullptr;
    return ZE_RESULT_NO_ERROR;
}

// Walks the quadtree from the given node and records the nodes to draw. A node outside the view
// drops its whole subtree. A near or too coarse node hands over to its four children; any other is
// recorded itself, so the recorded nodes do not overlap. Recording stops with a log line when the
// view's buffer is full.
void PTerrainDynamicMeshInstance::select(PTerrainViewContext& view, PQuadtreeNode* node, const Math::Matrix4& clip) {
    if (outsideView(*node, clip)) {
        return;
    }
    // Levels count doublings of the render node size: with a size of 32, a node 32 wide is level 0
    // and one 1024 wide is level 5.
    const std::uint32_t level = lowestSetBit(std::max(node->m_width, node->m_height) / view.m_renderNodeSize);
    const float distance = distanceToBox(view.m_referencePoint, *node);
    // Nodes at or below the minimum level are not refined, however near they are.
    if (level > static_cast<std::uint32_t>(view.m_minLodLevel)) {
        // Half the longer horizontal side over the distance, scaled by the node size and the
        // factor. A node 1024 wide at distance 800, with a node size of 32 and a factor of 1,
        // gives 512 / 800 * 100 / 32 = 2 and is refined; at distance 3200 it gives 0.5 and is
        // drawn as it is. The floor of 0.001 covers a reference point inside the box, where the
        // distance is 0.
        const float extent = std::max(node->m_boundsSize[0] * 0.5f, node->m_boundsSize[2] * 0.5f);
        const float metric = extent / std::max(distance, 0.001f) * 100.0f / static_cast<float>(view.m_renderNodeSize) *
                             view.m_lodDistanceFactor;
        // Above the maximum level the distance no longer matters: such nodes are refined even when
        // far away.
        if (metric >= 1.0f || level > static_cast<std::uint32_t>(view.m_maxLodLevel)) {
            // Refining may replace one node with four, so it needs room for them. When the buffer
            // is nearly full the node itself is recorded, which covers the same ground more
            // coarsely.
            if (node->hasChildren() && view.m_renderNodeCount + 4 < view.m_renderNodes.count()) {
                for (PQuadtreeNode* child : node->m_children) {
                    select(view, child, clip);
                }
                return;
            }
            if (!node->hasChildren()) {
                // Its children serve from the next update on.
                node->split();
            }
        }
    }
    if (view.m_renderNodeCount >= view.m_renderNodes.count()) {
        logPrintf(1, "Too many render nodes for rendering the terrain mesh, buffer is full\n");
        return;
    }
    PTerrainRenderNode& record = view.m_renderNodes[view.m_renderNodeCount++];
    // The slot still holds the node of an earlier update, so it is cleared before its fields are
    // set.
    record = PTerrainRenderNode();
    record.m_node = node;
    record.m_level = level;
    record.m_distance = distance;
}

// Prepares one view: selects nodes, completes and stitches them, sorts them by distance and then
// publishes the view by moving the write index. takeViewForDraw is the consuming side.
PResult PTerrainDynamicMeshInstance::updateForView(const PCamera& camera, const Math::Matrix4& cameraWorld, float aspect) {
    if (!isInitialized()) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    const Math::Matrix4 world = m_worldMatrix.getMatrix().toMatrix4();
    // The world matrix is included, so node boxes can be tested in terrain space without
    // transforming them first. The camera position below is brought into the same space for the
    // distances.
    const Math::Matrix4 clip = camera.m_projectionMatrix * camera.m_viewMatrix.toMatrix4() * world;
    const Math::Matrix4 cameraInTerrain = Math::inverse(world) * cameraWorld;
    Math::Vector3 local = cameraInTerrain.getTranslation();
    float depthBias = 0.0f;
    // The last element of a projection matrix is 0 for a perspective projection and 1 for an
    // orthographic one. In the orthographic case the reference point moves along the camera's z
    // axis by the aspect value, which is also kept as the depth bias distance.
    if (camera.m_projectionMatrix.getRow(3).getW() >= 0.01f) {
        local = local + cameraInTerrain.getCol(2).getXYZ() * aspect;
        depthBias = aspect;
    }
    // The slot at the write index is not yet visible to the draw side, which reads up to that
    // index and not beyond it. Everything in the view must be finished before the index moves
    // below.
    PTerrainViewContext& view = m_views[m_writeIndex];
    view.m_referencePoint[0] = local.getX();
    view.m_referencePoint[1] = local.getY();
    view.m_referencePoint[2] = local.getZ();
    view.m_depthBiasDistance = depthBias;
    view.m_renderNodeCount = 0;
    select(view, view.m_root, clip);
    completeTerrainRenderNodes(view, getTerrainMesh()->m_heightmap->m_pageSize);
    stitchTerrainRenderNodes(view);
    // Nearest nodes first. Distances of 10.2 and 10.4 both round to 10 and tie, while 10.6 rounds
    // to 11 and comes later. Comparing rounded integers keeps the ordering consistent, as
    // std::sort requires.
    std::sort(view.m_renderNodes.begin(), view.m_renderNodes.begin() + view.m_renderNodeCount,
              [](const PTerrainRenderNode& a, const PTerrainRenderNode& b) {
                  // By whole units: nodes closer than that keep no defined order.
                  return wholeUnits(a.m_distance) < wholeUnits(b.m_distance);
              });
    // The mask wraps the index, 7 to 0 with eight views, and works just for a power of two.
    m_writeIndex = (m_writeIndex + 1) & (kViewCount - 1);
    // The draw side moves the read index on; a terrain prepared and never
    // drawn (culled, its pass skipped) must not hold the main thread.
    for (std::uint32_t waited = 0; m_writeIndex == m_readIndex; ++waited) {
        // Equal indices would read as an empty ring, so the write index may not rest on the read
        // index; one slot stays free. A wait limit of 0 drops the oldest view at once, without
        // sleeping.
        if (waited >= m_viewWaitMilliseconds) {
            logPrintf(1, "Terrain views are prepared faster than they are drawn: the oldest is dropped\n");
            m_readIndex = (m_readIndex + 1) & (kViewCount - 1);
            break;
        }
        sleep(1);
    }
    return ZE_RESULT_NO_ERROR;
}

// Copies the oldest waiting view into the draw list and frees its slot for updateForView. The
// returned reference is to the draw list, so its contents last until the next call that finds a
// waiting view. Textures and settings are not copied, because initialize gave the draw list the
// same ones.
const PTerrainViewContext& PTerrainDynamicMeshInstance::takeViewForDraw() {
    if (m_readIndex != m_writeIndex) {
        PTerrainViewContext& view = m_views[m_readIndex];
        std::copy(view.m_renderNodes.begin(), view.m_renderNodes.begin() + view.m_renderNodeCount, m_drawList.m_renderNodes.begin());
        m_drawList.m_renderNodeCount = view.m_renderNodeCount;
        std::copy(view.m_referencePoint, view.m_referencePoint + 3, m_drawList.m_referencePoint);
        m_drawList.m_depthBiasDistance = view.m_depthBiasDistance;
        // Moved after the copying, since from here on the slot can be filled again.
        m_readIndex = (m_readIndex + 1) & (kViewCount - 1);
    }
    // Drawn twice without a new view: the current list again, rather than
    // moving the read index past the write index.
    return m_drawList;
}

// Initializes each loaded instance in the list's own cluster, skipping empty entries. The first
// failure ends the loop, and the instances after it are left uninitialized.
PResult PTerrainDynamicMeshInstance::fixupLoaded(PInstanceList* list) {
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            continue;
        }
        auto* instance = static_cast<PTerrainDynamicMeshInstance*>(getStaticClassDescriptor()->objectStart(basePointer));
        const PTerrainDynamicMesh* mesh = instance->getTerrainMesh();
        const PHeightmapBase* heights = mesh != nullptr ? mesh->m_heightmap : nullptr;
        // Without a mesh or heightmap the sizes are 0: this logs the unsupported size, and
        // initialize then returns ZE_RESULT_INVALID_ARGUMENT.
        const PTerrainInitSettings settings =
            buildTerrainInitSettings(heights != nullptr ? heights->m_width : 0, heights != nullptr ? heights->m_height : 0);
        if (const PResult result = instance->initialize(list->m_cluster, settings); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The class has no default constructor, so the registration passes the callback that builds it
// over the default mesh.
ZIZUZ_DEFINE_CLASS(PTerrainDynamicMeshInstance, PClassDescriptorWithoutDefaultConstructorFixedUp,
                   PRendering::PDynamicMeshInstance, "PTerrainDynamicMeshInstance", &constructInstanceOverDefaultMesh)
void PTerrainDynamicMeshInstance::describeClass(PClassDescriptor* descriptor) {
    // The streaming textures, the composite cache and the views are not registered; initialize
    // makes them again when fixupLoaded runs on the loaded instance.
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_lodDistanceFactor, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_maxLodLevel, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_minLodLevel, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_mipLevelBias, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_mipLevelFactor, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_nearMaterialDistanceThreshold, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_shininess, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_bounds, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_materialSet, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_worldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMeshInstance, m_material, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTerrainMesh", &PTerrainDynamicMeshInstance::getTerrainMesh);
}

}  // namespace PTerrain
}  // namespace Zizuz
