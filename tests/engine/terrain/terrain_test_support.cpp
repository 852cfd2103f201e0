/*
 * Starts the engine classes that terrain tests need, keeps a scratch folder and a cluster for each
 * test, and builds maps in two steps: level files are written to the folder, then a map object
 * made in the cluster is sized from the same layout and given the same path. The start happens
 * once in a process, while folder and cluster contents go after each test. Two further helpers
 * fill in objects the caller owns: a mesh over a large grid, and a camera above it.
 */
#include "tests/engine/terrain/terrain_test_support.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/engine_startup.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/utility_serialization.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/utility_terrain.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tools/cluster/fixture_objects.h"

namespace TerrainTest {

void describeGridMesh(Zizuz::PTerrain::PHeightmapChunked& heights, Zizuz::PGeometry::PMesh& grid,
                      Zizuz::PTerrain::PTerrainDynamicMesh& mesh) {
    Zizuz::PTerrain::registerTerrainClasses();
    describeMap(heights, 1024, 1024, 128, 4);
    // Only addresses are handed over here, so heights and grid have to outlive the mesh's use of
    // them.
    mesh.m_heightmap = &heights;
    mesh.m_mesh = &grid;
    mesh.m_renderNodeSize = 32;
}

void lookDownOnMap(Zizuz::PCamera& camera, Zizuz::Math::Matrix4& cameraWorld, float halfExtent, float height) {
    using Zizuz::Math::Matrix4;
    // The span is symmetric about the camera, which stands at x 512: a halfExtent of 512 takes in
    // x from 0 to 1024, the map's whole width.
    camera.m_projectionMatrix = Matrix4::orthographic(-halfExtent, halfExtent, -halfExtent, halfExtent, -2000.0f, 2000.0f);
    camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::identity());
    cameraWorld = Matrix4::translation(Zizuz::Math::Vector3(512.0f, height, 512.0f));
}

void ensureTerrainStarted() {
    // A function-local static runs its initializer once, so later calls skip the startup and check
    // the remembered result; after a failed start each later call fails as well.
    static const bool started = [] {
        Zizuz::PRendering::getUtilityRendering().initialize();
        Zizuz::PRendering::registerRenderingClasses();
        Zizuz::PGeometry::registerGeometryClasses();
        Zizuz::PGeometry::getUtilityGeometry().initialize();
        ZizuzTest::ensureReflectionStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return Zizuz::PTerrain::getUtilityTerrain().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

void TerrainFolder::SetUp() {
    ensureTerrainStarted();
    // Level files are named by absolute paths, with no media folder before them.
    ASSERT_EQ(Zizuz::setMediaDirectory(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = (std::filesystem::temp_directory_path() /
                ("korvane_terrain_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                 std::to_string(::getpid())))
                   .string();
    // create_directories returns false for a folder that already exists, so one left under the
    // same test name and process id has to go first.
    std::filesystem::remove_all(m_folder);
    ASSERT_TRUE(std::filesystem::create_directories(m_folder));
}

void TerrainFolder::TearDown() {
    // The cluster is a member and outlives this call, so its contents are released by hand before
    // the files its maps name are deleted.
    m_cluster.releaseContents();
    std::filesystem::remove_all(m_folder);
}

void describeMap(Zizuz::PTerrain::PTerrainMapBase& map, std::uint32_t width, std::uint32_t height, std::uint32_t pageSize,
                 std::uint32_t padding) {
    map.m_width = width;
    map.m_height = height;
    map.m_pageSize = pageSize;
    map.m_pagePadding = padding;
    map.m_residentMipLevel = -1;
}

namespace {

// The branch not taken by if constexpr is dropped, so each instantiation names only the filename
// member its own map type has. A null map is passed straight back for the test to catch.
template <class Map>
Map* describe(Map* map, const std::string& file, const ZizuzTools::TerrainMapLayout& layout) {
    if (map == nullptr) {
        return nullptr;
    }
    describeMap(*map, layout.m_width, layout.m_height, layout.m_pageSize, layout.m_pagePadding);
    Zizuz::PString* name = nullptr;
    if constexpr (std::is_same_v<Map, Zizuz::PTerrain::PHeightmapChunked>) {
        name = &map->m_heightmapFilename;
    } else {
        name = &map->m_splatmapFilename;
    }
    EXPECT_EQ(Zizuz::PString::assign(name->m_buffer, file.c_str()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(map->allocatePageBuffer(), Zizuz::ZE_RESULT_NO_ERROR);
    return map;
}

}  // namespace

// A second call with the same name writes the files again and gives another map object over them,
// so a test can compare two maps of equal content. The checks are EXPECTs because ASSERT needs a
// void function; a map may therefore come back even after a reported failure.
Zizuz::PTerrain::PHeightmapChunked* TerrainFolder::writeHeightmap(const std::string& name,
                                                                 const ZizuzTools::TerrainMapLayout& layout,
                                                                 const ZizuzTools::TerrainTexelSource& source,
                                                                 ZizuzTools::TerrainLevelDamage damage) {
    std::string problem;
    EXPECT_TRUE(ZizuzTools::writeTerrainLevels(path(name), layout, source, damage, &problem)) << problem;
    return describe(ZizuzTools::make<Zizuz::PTerrain::PHeightmapChunked>(m_cluster), path(name), layout);
}

Zizuz::PTerrain::PSplatmapChunked* TerrainFolder::writeSplatmap(const std::string& name,
                                                               const ZizuzTools::TerrainMapLayout& layout,
                                                               const ZizuzTools::TerrainTexelSource& source) {
    std::string problem;
    EXPECT_TRUE(ZizuzTools::writeTerrainLevels(path(name), layout, source, ZizuzTools::TerrainLevelDamage::kNone, &problem))
        << problem;
    return describe(ZizuzTools::make<Zizuz::PTerrain::PSplatmapChunked>(m_cluster), path(name), layout);
}

}  // namespace TerrainTest
