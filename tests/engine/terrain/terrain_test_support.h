// What the terrain tests share: the classes started once, a scratch folder
// per test, and maps written by tools/terrain and described in a cluster.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/cluster.h"
#include "tools/terrain/level_file_writer.h"

namespace Zizuz {
class PCamera;
namespace Math {
class Matrix4;
}
namespace PGeometry {
class PMesh;
}
namespace PTerrain {
class PHeightmapChunked;
class PSplatmapChunked;
class PTerrainDynamicMesh;
class PTerrainMapBase;
}  // namespace PTerrain
}  // namespace Zizuz

namespace TerrainTest {

// Sizes a map: width x height texels in pages of that interior and padding,
// nothing resident.
void describeMap(Zizuz::PTerrain::PTerrainMapBase& map, std::uint32_t width, std::uint32_t height, std::uint32_t pageSize,
                 std::uint32_t padding);

// The terrain's classes registered, then a 1024 x 1024 heightmap of
// 128-texel pages (padding 4, nothing resident) under a mesh of 32-unit
// render nodes over grid, which the first draw builds.
void describeGridMesh(Zizuz::PTerrain::PHeightmapChunked& heights, Zizuz::PGeometry::PMesh& grid,
                      Zizuz::PTerrain::PTerrainDynamicMesh& mesh);

// An orthographic view halfExtent each way around its axis, depths -2000 to
// 2000, from height straight above the centre of that 1024 x 1024 map.
void lookDownOnMap(Zizuz::PCamera& camera, Zizuz::Math::Matrix4& cameraWorld, float halfExtent, float height);

// The object model, serialization and terrain classes; once per process.
void ensureTerrainStarted();

class TerrainFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    // A heightmap or splat map over written level files, its page buffer
    // allocated and nothing resident.
    Zizuz::PTerrain::PHeightmapChunked* writeHeightmap(const std::string& name, const ZizuzTools::TerrainMapLayout& layout,
                                                       const ZizuzTools::TerrainTexelSource& source,
                                                       ZizuzTools::TerrainLevelDamage damage = ZizuzTools::TerrainLevelDamage::kNone);
    Zizuz::PTerrain::PSplatmapChunked* writeSplatmap(const std::string& name, const ZizuzTools::TerrainMapLayout& layout,
                                                     const ZizuzTools::TerrainTexelSource& source);

    std::string m_folder;
    Zizuz::PCluster m_cluster;
};

}  // namespace TerrainTest
