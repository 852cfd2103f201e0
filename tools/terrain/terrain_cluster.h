// The terrain's cluster: its heightmap and splat map objects (naming their
// level files), the palette with its two texture arrays (their images behind
// the objects), the terrain mesh and, when asked, its grid mesh and
// instance, built live and written through the object-graph writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"
#include "tools/terrain/level_file_writer.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PTexture2DArray;
}
namespace PTerrain {
class PHeightmapChunked;
class PSplatmapChunked;
class PTerrainDynamicMesh;
class PTerrainDynamicMeshInstance;
class PTerrainPalette;
}  // namespace PTerrain
}  // namespace Zizuz

namespace ZizuzTools {

struct TerrainClusterSpec {
    // The maps' file names as stored (level files are these plus the level,
    // under the media directory); an empty splat name leaves the splat map out.
    std::string m_heightmapFile;
    std::string m_splatmapFile;
    TerrainMapLayout m_heights{0, 0, 0, 0, 2};
    TerrainMapLayout m_splats{0, 0, 0, 0, 4};
    std::int32_t m_heightResidentLevel = 0;
    std::int32_t m_splatResidentLevel = -1;
    std::uint32_t m_nearUpsampling = 512;
    std::uint32_t m_farUpsampling = 32;
    std::uint32_t m_renderNodeSize = 32;
    // The palette's materials, one layer each of both texture arrays: array
    // 0 in these colours (red, green, blue, alpha in the low byte up), array
    // 1 in the same at half brightness; square layers of this edge, RGBA8.
    std::vector<std::uint32_t> m_paletteColours = {0xFF3C8C46u, 0xFF6E7882u, 0xFF5AAADCu};
    std::uint32_t m_paletteSize = 16;
    // With a grid mesh and a terrain instance, which a load sets up.
    bool m_withInstance = false;
};

struct TerrainClusterObjects {
    Zizuz::PTerrain::PHeightmapChunked* m_heightmap = nullptr;
    Zizuz::PTerrain::PSplatmapChunked* m_splatmap = nullptr;
    Zizuz::PTerrain::PTerrainPalette* m_palette = nullptr;
    Zizuz::PTerrain::PTerrainDynamicMesh* m_mesh = nullptr;
    Zizuz::PTerrain::PTerrainDynamicMeshInstance* m_instance = nullptr;
    Zizuz::PRendering::PTexture2DArray* m_arrays[2] = {};
};

// The objects in the cluster (the terrain module started); false when one
// cannot be made. The arrays' images go to images, array 0's first, in the
// order a cluster file carries them; the arrays are not created on a device.
bool buildTerrainCluster(Zizuz::PCluster& cluster, const TerrainClusterSpec& spec, TerrainClusterObjects* objects = nullptr,
                         std::vector<std::vector<std::uint8_t>>* images = nullptr);
// The same objects as a cluster file; the graph writer's problems go to problems.
std::vector<std::uint8_t> writeTerrainCluster(const TerrainClusterSpec& spec, ByteOrder order,
                                              std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
