// The drawable terrain: the streaming textures of its maps, the quadtree
// over the heightmap and a ring of eight view contexts in which each view's
// level-of-detail selection is prepared ahead of its draw.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/serialization/world_matrix.h"
#include "engine/terrain/pr_texture_flush.h"
#include "engine/terrain/terrain_quadtree.h"

namespace Zizuz {
class PCamera;
class PCluster;
class PInstanceList;
namespace PGeometry {
class PMaterialSet;
}
namespace PRendering {
class PMaterial;
class PMeshInstance;
class PMeshInstanceBounds;
class PTexture2D;
struct PRenderContext;
}  // namespace PRendering

namespace PTerrain {

class PTerrainDynamicMesh;
class PCompositeTextureCache;
class PSplatmapBase;
namespace PInternal {
class PPRTexture2D;
}

// One streaming texture's shape: physical pages across and down, upload
// pages across and down, upload buffers, ancestor levels kept.
struct PTerrainTextureConfig {
    std::uint32_t m_pagesAcross = 8;
    std::uint32_t m_pagesDown = 8;
    std::uint32_t m_uploadAcross = 4;
    std::uint32_t m_uploadDown = 4;
    std::uint32_t m_uploadBuffers = 1;
    std::uint32_t m_ancestorLevels = 2;
};

struct PTerrainInitSettings {
    std::uint32_t m_renderNodeCapacity = 256;
    PTerrainTextureConfig m_heightmap;
    PTerrainTextureConfig m_mask;
    PTerrainTextureConfig m_composite;
};

// The settings for a heightmap of that size: rows for 1024, 2048, 4096 and
// 8192 (the lowest set bit of max / 1024), else the defaults with the line
// "Unsupported heightmap size".
PTerrainInitSettings buildTerrainInitSettings(std::uint32_t width, std::uint32_t height);

// A page of a streamed texture as a node reads it: physical = offset +
// local texel x scale (placement x and y offsets, x and y scales), and the
// physical texture's width, height and the page's level.
struct PTerrainPage {
    PRendering::PTexture2D* m_texture = nullptr;
    float m_placement[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_description[3] = {0.0f, 0.0f, 0.0f};
};

// One selected node of a view. Adjacency: one byte per edge (smaller z,
// larger x, smaller x, larger z from the top byte down).
struct PTerrainRenderNode {
    PQuadtreeNode* m_node = nullptr;
    std::uint32_t m_level = 0;
    std::uint32_t m_textureLevel = 0;
    float m_distance = 0.0f;
    std::uint32_t m_adjacencyMask = 0xFFFFFFFFu;
    std::uint32_t m_mismatchMask = 0xFFFFFFFFu;
    PTerrainPage m_heightmapPage;
    PTerrainPage m_maskPage;
    // The composite texture's page at the texture level and up to three
    // coarser ones: one placement each, the first page's texture and
    // description.
    PRendering::PTexture2D* m_compositeTexture = nullptr;
    float m_compositePlacements[4][4] = {};
    std::uint32_t m_compositeCount = 0;
    float m_compositeDescription[3] = {0.0f, 0.0f, 0.0f};
};

struct PTerrainViewContext {
    PInternal::PPRTexture2D* m_heightmapTexture = nullptr;
    PInternal::PPRTexture2D* m_maskTexture = nullptr;
    PCompositeTextureCache* m_compositeCache = nullptr;
    PQuadtreeNode* m_root = nullptr;
    float m_referencePoint[3] = {0.0f, 0.0f, 0.0f};
    float m_depthBiasDistance = 0.0f;
    PArray<PTerrainRenderNode> m_renderNodes;
    std::uint32_t m_renderNodeCount = 0;
    std::uint32_t m_renderNodeSize = 0;
    float m_lodDistanceFactor = 1.5f;
    std::int32_t m_maxLodLevel = -1;
    std::int32_t m_minLodLevel = 0;
    std::uint32_t m_maxStitchShift = 7;
    float m_mipLevelBias = 32.0f;
    float m_inverseMipLevelFactor = 1.0f / 24.0f;
    // The stitching's table of records by depth and path, sized with the list.
    PArray<std::uint32_t> m_stitchTable;
};

class PTerrainDynamicMeshInstance : public PRendering::PDynamicMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kViewCount = 8;

    explicit PTerrainDynamicMeshInstance(PTerrainDynamicMesh* mesh);
    ~PTerrainDynamicMeshInstance() override;

    // 5 for a heightmap whose pages are smaller than a render node or padded
    // by less than 4, a render node of size 0, splat maps that do not fit or
    // missing mesh data; 23 for a heightmap that is not square or a missing
    // texture format; 13 when the cluster is full; or a streaming texture's
    // own failure.
    PResult initialize(PCluster* cluster, const PTerrainInitSettings& settings);
    // Deletes what initialize made from the cluster; 0.
    PResult release();
    bool isInitialized() const { return m_cluster != nullptr; }
    PCluster* getCluster() const { return m_cluster; }
    // Script method.
    PTerrainDynamicMesh* getTerrainMesh() const;

    // Prepares one view into the context at the write index: the nodes the
    // camera sees at their level of detail, nearest first. When every other
    // context waits undrawn, the wait for a draw is bounded and then the
    // oldest prepared view is dropped (one level-1 line).
    // An orthographic camera (projection element 4, 4 at least 0.01) moves
    // the reference point back along its third axis by its aspect value,
    // which also becomes the view's depth-bias distance.
    PResult updateForView(const PCamera& camera, const Math::Matrix4& cameraWorld, float aspect = 0.0f);
    // The draw side: the oldest prepared view's list becomes the draw list
    // and the read index moves on; with no new view, the current list again.
    const PTerrainViewContext& takeViewForDraw();
    // The draw's data: the bytes of the parameter blocks of the view about
    // to be drawn, then those blocks (the view taken, its drawable nodes'
    // values written over copies of the material's); the mesh's drawSegment
    // binds each and draws the grid.
    std::uint32_t getDrawDataSize(const PRendering::PRenderContext* context) override;
    void writeDrawData(void* destination, const PRendering::PRenderContext* context) override;
    // The page textures, palette arrays and companion texture the blocks
    // name: at most one per resource slot of the material and one per
    // physical texture of the three streamed textures.
    std::uint32_t getDrawDataCounterLimit() const override;
    std::uint32_t collectDrawDataCounters(const void* data, std::int32_t** counters, std::uint32_t limit) override;
    // The material the terrain draws with: its own, else the mesh's default.
    PRendering::PMaterial* getDrawMaterial() const;

    static PResult fixupLoaded(PInstanceList* list);
    // What the memory report counts: the nine render-node lists of that
    // capacity, the quadtree and the textures' page tables; the textures'
    // GPU bytes.
    std::uint64_t getMainMemorySize(std::uint32_t capacity) const;
    std::uint64_t getVideoMemorySize() const;

    float m_lodDistanceFactor = 1.5f;
    std::int32_t m_maxLodLevel = -1;
    std::int32_t m_minLodLevel = 0;
    float m_mipLevelBias = 32.0f;
    float m_mipLevelFactor = 24.0f;
    float m_nearMaterialDistanceThreshold = 30.0f;
    float m_shininess = 1.0f;
    PRendering::PMeshInstanceBounds* m_bounds = nullptr;
    PGeometry::PMaterialSet* m_materialSet = nullptr;
    PWorldMatrix m_worldMatrix;
    PRendering::PMaterial* m_material = nullptr;

    // Not reflected.
    PTerrainViewContext m_drawList;
    PTerrainViewContext m_views[kViewCount];
    std::uint32_t m_writeIndex = 0;
    std::uint32_t m_readIndex = 0;
    PCluster* m_cluster = nullptr;
    PQuadtreeNode m_root;
    PRendering::PMeshInstance* m_meshInstance = nullptr;
    PInternal::PPRTexture2D* m_heightmapTexture = nullptr;
    PInternal::PPRTexture2D* m_maskTexture = nullptr;
    // With a splat map: the surface colour composited from it and the
    // palette's first array, and the companion texture its second array fills.
    PCompositeTextureCache* m_compositeCache = nullptr;
    PRendering::PTexture2D* m_companionTexture = nullptr;
    // The heightmap and mask textures' user data: the draw material's flush
    // program, owned by this instance.
    PInternal::PPRFlushProgram m_pageFlush;
    // How long a prepared view waits for a draw before the oldest is dropped.
    std::uint32_t m_viewWaitMilliseconds = 100;

private:
    // The two level-2 lines "Terrain: allocated main memory" and "... video memory".
    void logMemoryReport(std::uint32_t capacity) const;
    void select(PTerrainViewContext& view, PQuadtreeNode* node, const Math::Matrix4& clip);
    std::array<const PInternal::PPRTexture2D*, 3> streamedTextures() const;
    // The composite cache over the splat map and its companion texture.
    PResult makeCompositeTextures(PCluster* cluster, const PSplatmapBase& splats, const PTerrainTextureConfig& config);
    PInternal::PPRTexture2D* makeTexture(PCluster* cluster, const char* format, std::uint32_t pageSize,
                                         std::uint32_t padding, std::uint32_t width, std::uint32_t height,
                                         const PTerrainTextureConfig& config, bool mask, PResult& result);
};

}  // namespace PTerrain
}  // namespace Zizuz
