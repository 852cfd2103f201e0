// Terrain meshes as far as their description: the maps, palette and
// material of one terrain and the size of its render node.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/geometry/dynamic_mesh.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PDynamicMeshInstance;
class PMaterial;
}  // namespace PRendering
namespace PTerrain {

class PHeightmapBase;
class PSplatmapBase;
class PTerrainPalette;

// A dynamic mesh whose vertices are the render node's grid placed over the
// map at many scales; its instance prepares and draws them.
class PTerrainDynamicMesh : public PGeometry::PDynamicMesh {
    ZIZUZ_REFLECTED_CLASS();

    PTerrainDynamicMesh() = default;
    ~PTerrainDynamicMesh() override { PString::release(m_dataDirectoryPath.m_buffer); }
    PTerrainDynamicMesh(const PTerrainDynamicMesh&) = delete;
    PTerrainDynamicMesh& operator=(const PTerrainDynamicMesh&) = delete;

    // The given instance, else a new one made over this mesh in the cluster
    // (null when the cluster has no room).
    PRendering::PDynamicMeshInstance* createInstance(PCluster* cluster, PRendering::PDynamicMeshInstance* existing) override;
    // The grid comes from the render node's data: nothing to fill.
    void* fillSegment(std::uint32_t, void*, PGeometry::PDataBlockD3D11* const*, std::uint32_t,
                      PGeometry::PIndexDataBlockD3D11*) override {
        return nullptr;
    }
    void fillSegmentDeferred(std::uint32_t, void*, PGeometry::PDataBlockD3D11* const*, std::uint32_t,
                             PGeometry::PIndexDataBlockD3D11*, const PGeometry::PFillCompletion&) override {}
    void waitForFill(void*) override {}
    // The two draws: every node of the draw's data bound over the record
    // being drawn, then the grid drawn with it; the multi-view draw only
    // for two views or more. False without a bound record or draw data.
    bool drawSegment(PRendering::PRenderInterface* renderInterface, void* state, void* instance,
                     PGeometry::PMeshSegment* meshSegment, PGeometry::PDataBlockD3D11* const* blocks,
                     std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy) override;
    bool drawSegmentInstanced(PRendering::PRenderInterface* renderInterface, void* state, void* instance,
                              PGeometry::PMeshSegment* meshSegment, PGeometry::PDataBlockD3D11* const* blocks,
                              std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy,
                              std::uint32_t instanceCount) override;

    // Script methods.
    const PHeightmapBase* getHeightmap() const { return m_heightmap; }
    const PSplatmapBase* getSplatmap() const { return m_splatmap; }

    // Reflected and freed, not otherwise used: level files are found through
    // the media directory.
    PString m_dataDirectoryPath;
    PHeightmapBase* m_heightmap = nullptr;
    PSplatmapBase* m_splatmap = nullptr;
    PTerrainPalette* m_palette = nullptr;
    PRendering::PMaterial* m_defaultMaterial = nullptr;
    PGeometry::PDynamicMesh::PDynamicSegmentDesc m_dynamicSegmentDesc;
    // Edge of the render node in vertices, and in heightmap texels at level 0.
    std::uint32_t m_renderNodeSize = 0;
};

}  // namespace PTerrain
}  // namespace Zizuz
