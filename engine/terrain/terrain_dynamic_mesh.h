// Terrain meshes as far as their description: the maps, palette and
// material of one terrain and the size of its render node.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/geometry/dynamic_mesh.h"

namespace Zizuz {
namespace PRendering {
class PMaterial;
}
namespace PTerrain {

class PHeightmapBase;
class PSplatmapBase;
class PTerrainPalette;

class PTerrainDynamicMesh : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTerrainDynamicMesh() = default;
    ~PTerrainDynamicMesh() { PString::release(m_dataDirectoryPath.m_buffer); }
    PTerrainDynamicMesh(const PTerrainDynamicMesh&) = delete;
    PTerrainDynamicMesh& operator=(const PTerrainDynamicMesh&) = delete;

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
