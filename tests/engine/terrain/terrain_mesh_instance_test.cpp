// The terrain instance on the null device: its streaming settings by map
// size, its set-up and refusals, the level-of-detail selection and the ring
// of view contexts between preparation and drawing.
#include "engine/terrain/terrain_mesh_instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/utility_terrain.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/terrain/terrain_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

// Fixture state passes from the map and grid to the mesh, and from the mesh to the instance, which
// is built on a pointer to m_mesh. m_instance is declared last, so it is also the first member
// destroyed and cannot outlive the mesh or the cluster.
class TerrainInstances : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        TerrainTest::describeGridMesh(m_heights, m_grid, m_mesh);
        // Far enough above the centre that the distance rule alone refines
        // only the nodes near it; an orthographic view over the whole map.
        TerrainTest::lookDownOnMap(m_camera, m_cameraWorld, 2000.0f, 600.0f);
    }
    // Takes things down in reverse order of use: the instance goes first, while the mesh and the
    // cluster it was initialised with still exist, then the cluster's contents, and last the
    // rendering module beneath both.
    void TearDown() override {
        m_instance.reset();
        m_cluster.releaseContents();
        ZizuzTest::RenderingModuleFixture::TearDown();
    }
    // Built on first use and not initialised here, so each test picks its own settings. The
    // refusal test never calls it and makes its own candidates.
    PTerrainDynamicMeshInstance& instance() {
        if (!m_instance) {
            m_instance = std::make_unique<PTerrainDynamicMeshInstance>(&m_mesh);
        }
        return *m_instance;
    }
    // Prepares and draws views until the selection stops changing.
    const PTerrainViewContext& settle(int updates = 8) {
        // One update is not enough, because a node gains its children in one update and they can
        // only be chosen in a later one. A 1024 map has five steps from the root down to 32-texel
        // nodes, which eight updates cover. Drawing after each update keeps the ring of prepared
        // views from filling up.
        for (int update = 0; update < updates; ++update) {
            EXPECT_EQ(instance().updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
            instance().takeViewForDraw();
        }
        // The result refers to the instance's own draw list, so it shows the latest drawn view.
        // Read it before the next draw or initialize.
        return instance().m_drawList;
    }

    PCluster m_cluster;
    PHeightmapChunked m_heights;
    PGeometry::PMesh m_grid;
    PTerrainDynamicMesh m_mesh;
    PCamera m_camera;
    Math::Matrix4 m_cameraWorld;
    std::unique_ptr<PTerrainDynamicMeshInstance> m_instance;
};

// Supported sizes get their own page counts, and 3072 gets the same ones as 1024. Other sizes fall
// back to 8 pages everywhere and log one line. Being accepted here does not mean a map can be
// used: initialize refuses 3072 in the next test.
TEST_F(TerrainInstances, TheStreamingSettingsFollowTheHeightmapSize) {
    struct Case {
        std::uint32_t size;
        bool supported;
        std::uint32_t heightPages, maskPages, compositeAcross, compositeDown;
    };
    const Case cases[] = {
        {1024, true, 8, 4, 8, 7},   {2048, true, 12, 6, 8, 8},  {4096, true, 16, 8, 9, 8},  {8192, true, 20, 10, 10, 8},
        {3072, true, 8, 4, 8, 7},   {1000, false, 8, 8, 8, 8},  {16384, false, 8, 8, 8, 8}, {512, false, 8, 8, 8, 8},
    };
    for (const Case& entry : cases) {
        // A new sink for each size, so a line logged for one entry cannot count against the next.
        ZizuzTest::RecordingSink sink;
        const PTerrainInitSettings settings = buildTerrainInitSettings(entry.size, entry.size);
        EXPECT_EQ(settings.m_renderNodeCapacity, 256u);
        EXPECT_EQ(settings.m_heightmap.m_pagesAcross, entry.heightPages) << entry.size;
        EXPECT_EQ(settings.m_mask.m_pagesDown, entry.maskPages) << entry.size;
        EXPECT_EQ(settings.m_composite.m_pagesAcross, entry.compositeAcross) << entry.size;
        EXPECT_EQ(settings.m_composite.m_pagesDown, entry.compositeDown) << entry.size;
        if (entry.supported) {
            EXPECT_TRUE(sink.lines().empty()) << entry.size;
            // The ancestor levels tell the two paths apart: all bits set for a known size, 2 for
            // the fallback.
            EXPECT_EQ(settings.m_heightmap.m_ancestorLevels, 0xFFFFFFFFu);
            EXPECT_EQ(settings.m_composite.m_uploadAcross, 1u);
        } else {
            const std::string line = "Unsupported heightmap size: " + std::to_string(entry.size) + "x" + std::to_string(entry.size) + "\n";
            // Comparing the whole list also proves that the message is logged once and that
            // nothing else is.
            EXPECT_EQ(sink.lines(), std::vector<std::string>{line});
            EXPECT_EQ(settings.m_heightmap.m_uploadAcross, 4u);
            EXPECT_EQ(settings.m_heightmap.m_ancestorLevels, 2u);
        }
    }
}

// Each row departs in one respect from a map that fits: 1024 x 1024, pages of 128 with a padding
// of 4, nodes of 32 and a grid mesh. Only the map that is not square gives ZE_RESULT_UNSUPPORTED;
// the other rows count as bad arguments.
TEST_F(TerrainInstances, InitializeRefusesMapsAndNodesThatDoNotFit) {
    struct Case {
        const char* what;
        std::uint32_t width, height, page, padding, node;
        bool grid;
        PResult expected;
    };
    const Case cases[] = {
        {"pages smaller than a node", 1024, 1024, 16, 4, 32, true, ZE_RESULT_INVALID_ARGUMENT},
        {"a padding of 3", 1024, 1024, 128, 3, 32, true, ZE_RESULT_INVALID_ARGUMENT},
        {"a node of size 0", 1024, 1024, 128, 4, 0, true, ZE_RESULT_INVALID_ARGUMENT},
        {"not square", 1024, 512, 128, 4, 32, true, ZE_RESULT_UNSUPPORTED},
        {"no grid mesh", 1024, 1024, 128, 4, 32, false, ZE_RESULT_INVALID_ARGUMENT},
        {"3072, not a power of two", 3072, 3072, 128, 4, 32, true, ZE_RESULT_INVALID_ARGUMENT},
    };
    for (const Case& entry : cases) {
        TerrainTest::describeMap(m_heights, entry.width, entry.height, entry.page, entry.padding);
        m_mesh.m_renderNodeSize = entry.node;
        m_mesh.m_mesh = entry.grid ? &m_grid : nullptr;
        // A new candidate for each row, so no state left by one refusal reaches the next. The map
        // and node size must be set before this point, since the candidate learns of them through
        // the mesh.
        PTerrainDynamicMeshInstance candidate(&m_mesh);
        EXPECT_EQ(candidate.initialize(&m_cluster, buildTerrainInitSettings(entry.width, entry.height)), entry.expected)
            << entry.what;
        // release is called after a failed initialize, so it has to cope with an instance that was
        // only partly set up.
        candidate.release();
    }
}

TEST_F(TerrainInstances, InitializeMakesTheInstanceItsHeightmapTextureAndTheDrawnBounds) {
    PTerrainDynamicMeshInstance& terrain = instance();
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(terrain.initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    // Nine lists of 256 records, the root alone, 85 page descriptors.
    const std::uint64_t main = 256u * 9u * sizeof(PTerrainRenderNode) + sizeof(PQuadtreeNode) + 85u * 64u;
    // 8 x 8 physical pages of 136 L16 texels and 4 x 4 upload pages.
    const std::uint64_t video = (1088u * 1088u + 544u * 544u) * 2u;
    // The 85 descriptors are the page pyramid of a 1024 map with pages of 128: 64 + 16 + 4 + 1.
    // The nine lists match the eight views of the ring plus the draw list.
    EXPECT_EQ(terrain.getMainMemorySize(256), main);
    std::vector<std::string> report;
    const std::vector<std::string> lines = sink.lines();
    const std::vector<std::uint32_t> levels = sink.levels();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Other parts may log during initialize too, so only the terrain's own lines are kept.
        // Lines and levels were copied together and share an index.
        if (lines[index].rfind("Terrain: ", 0) == 0) {
            report.push_back(lines[index]);
            EXPECT_EQ(levels[index], 2u);
        }
    }
    // A physical page is 128 + 2 * 4 = 136 texels, so 8 pages take 1088 and 4 take 544. At two
    // bytes a texel that makes 2959360 bytes, and the shift by 20 rounds down, so the line reads
    // 2MB.
    EXPECT_EQ(report, (std::vector<std::string>{
                          "Terrain: allocated main memory: " + std::to_string(main) + " bytes (0MB)\n",
                          "Terrain: allocated video memory: " + std::to_string(video) + " bytes (" +
                              std::to_string(video >> 20) + "MB)\n"}));
    EXPECT_TRUE(terrain.isInitialized());
    ASSERT_NE(terrain.m_meshInstance, nullptr);
    EXPECT_NE(m_cluster.findInstanceList(terrain.m_meshInstance), nullptr);
    EXPECT_EQ(terrain.m_meshInstance->m_dynamicMeshInstance, &terrain);
    // The mesh instance holds the address of the terrain's matrix, not a copy. Changes to the
    // matrix show at once, but the terrain must stay where it is in memory for as long as the link
    // is used.
    EXPECT_EQ(terrain.m_meshInstance->m_localToWorldMatrix, &terrain.m_worldMatrix);
    ASSERT_NE(terrain.m_bounds, nullptr);
    EXPECT_EQ(terrain.m_bounds->m_meshInstance, nullptr) << "no material: nothing to cull for";
    // 1024 / 32 = 32 nodes: a margin of 32 on each side.
    EXPECT_EQ(terrain.m_bounds->m_min[0], 32.0f);
    // The bounds run from 32 to 992, leaving the outermost ring of nodes out on both sides.
    EXPECT_EQ(terrain.m_bounds->m_size[0], 1024.0f - 64.0f);
    EXPECT_EQ(terrain.m_bounds->m_size[1], 255.0f);
    ASSERT_NE(terrain.m_heightmapTexture, nullptr);
    EXPECT_TRUE(terrain.m_heightmapTexture->m_initialized);
    EXPECT_EQ(terrain.m_heightmapTexture->m_pageSize, 128u);
    EXPECT_EQ(terrain.m_heightmapTexture->m_padding, 4u);
    EXPECT_EQ(terrain.m_heightmapTexture->m_physicalPagesAcross, 8u);
    EXPECT_EQ(terrain.m_heightmapTexture->m_pageTable.m_ancestorLevels, 0xFFFFFFFFu);
    EXPECT_STREQ(terrain.m_heightmapTexture->m_format->getName(), "L16");
    EXPECT_EQ(terrain.m_maskTexture, nullptr) << "no splat map";
    EXPECT_EQ(terrain.m_root.m_width, 1024u);
    EXPECT_EQ(terrain.m_views[3].m_renderNodes.count(), 256u);
    EXPECT_EQ(terrain.m_views[3].m_maxStitchShift, 5u);
    EXPECT_EQ(terrain.getTerrainMesh(), &m_mesh);
    // The mesh hands out this instance when asked with it, a new one otherwise.
    EXPECT_EQ(m_mesh.createInstance(&m_cluster, &terrain), &terrain);
    PRendering::PDynamicMeshInstance* made = m_mesh.createInstance(&m_cluster, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_dynamicMesh, &m_mesh);
}

TEST_F(TerrainInstances, TheSelectionRefinesNearTheCameraAndByTheLevelCaps) {
    PTerrainDynamicMeshInstance& terrain = instance();
    ASSERT_EQ(terrain.initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    // The first update keeps the root, coarse, while it gains children.
    ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
    const PTerrainViewContext& first = terrain.takeViewForDraw();
    ASSERT_EQ(first.m_renderNodeCount, 1u);
    // Level 5 is the whole map as a single node: 32 texels doubled five times is 1024.
    EXPECT_EQ(first.m_renderNodes[0].m_level, 5u);
    EXPECT_TRUE(terrain.m_root.hasChildren());

    const PTerrainViewContext& settled = settle();
    // Splitting the root once gives four records, so more than four proves that a child was
    // refined as well.
    ASSERT_GT(settled.m_renderNodeCount, 4u);
    float last = -1.0f;
    for (std::uint32_t index = 0; index < settled.m_renderNodeCount; ++index) {
        // The order may be off by up to half a unit between one record and the next. Starting from
        // -1 lets the first record pass at a distance of 0.
        EXPECT_GE(settled.m_renderNodes[index].m_distance + 0.5f, last) << "nearest first";
        last = settled.m_renderNodes[index].m_distance;
    }

    // A maximum level of 2 refines every node above it, wherever it is.
    terrain.m_maxLodLevel = 2;
    ASSERT_EQ(terrain.initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    // From this height the distance rule has no reason to refine, so whatever is refined comes
    // from the level cap. At level 2 nodes are 128 texels wide and at most 64 cover the map, well
    // within the 256 records.
    m_cameraWorld = Math::Matrix4::translation(Math::Vector3(512.0f, 100000.0f, 512.0f));
    const PTerrainViewContext& capped = settle();
    // Without this check an empty selection would pass the loop below unseen.
    ASSERT_NE(capped.m_renderNodeCount, 0u);
    for (std::uint32_t index = 0; index < capped.m_renderNodeCount; ++index) {
        EXPECT_LE(capped.m_renderNodes[index].m_level, 2u);
    }

    // A list of 8 has no room to refine: refinement needs four more records.
    PTerrainInitSettings small = buildTerrainInitSettings(1024, 1024);
    small.m_renderNodeCapacity = 8;
    ASSERT_EQ(terrain.initialize(&m_cluster, small), ZE_RESULT_NO_ERROR);
    const PTerrainViewContext& coarse = settle();
    // Covering the map at level 2 takes 64 records, so with 8 the capacity has to win over the
    // level cap and some nodes stay above level 2.
    EXPECT_LE(coarse.m_renderNodeCount, 8u);
    std::uint32_t keptCoarse = 0;
    for (std::uint32_t index = 0; index < coarse.m_renderNodeCount; ++index) {
        keptCoarse += coarse.m_renderNodes[index].m_level > 2 ? 1 : 0;
    }
    EXPECT_GT(keptCoarse, 0u) << "nodes above the cap kept where no room was left";
}

TEST_F(TerrainInstances, PreparedViewsThatAreNeverDrawnDoNotHoldTheMainThread) {
    PTerrainDynamicMeshInstance& terrain = instance();
    ASSERT_EQ(terrain.initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    // Keeps the wait for a free view short, so that the time limit below has a wide margin.
    terrain.m_viewWaitMilliseconds = 20;
    ZizuzTest::RecordingSink sink;
    const auto start = std::chrono::steady_clock::now();
    for (int view = 0; view < 7; ++view) {
        ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
    }
    EXPECT_TRUE(sink.lines().empty()) << "seven views fit ahead of the draws";
    // The eighth would meet the read index: after a bounded wait the oldest goes.
    ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(sink.levels(), std::vector<std::uint32_t>{1});
    // The write index went from 7 round to 0 and met the read index there. Giving up view 0 moves
    // the read index to 1, which leaves views 1 to 7 to be drawn.
    EXPECT_EQ(terrain.m_readIndex, 1u);
    EXPECT_EQ(terrain.m_writeIndex, 0u);

    // Drawn twice with no view prepared in between: the same list again.
    for (int draw = 0; draw < 7; ++draw) {
        terrain.takeViewForDraw();
    }
    // Equal indices mean that nothing is waiting. That is why a ring of eight holds seven views:
    // an eighth would make a full ring look empty.
    EXPECT_EQ(terrain.m_readIndex, terrain.m_writeIndex);
    // Copied before the next draw, since a reference into the draw list would only be compared
    // with itself.
    const std::uint32_t count = terrain.m_drawList.m_renderNodeCount;
    const PTerrainViewContext& again = terrain.takeViewForDraw();
    EXPECT_EQ(again.m_renderNodeCount, count);
    EXPECT_EQ(terrain.m_readIndex, terrain.m_writeIndex) << "the read index stays at the write index";
}

TEST_F(TerrainInstances, AnOrthographicViewStandsBackByItsAspectValue) {
    PTerrainDynamicMeshInstance& terrain = instance();
    ASSERT_EQ(terrain.initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld, 50.0f), ZE_RESULT_NO_ERROR);
    const PTerrainViewContext& view = terrain.takeViewForDraw();
    EXPECT_FLOAT_EQ(view.m_referencePoint[0], 512.0f);
    EXPECT_FLOAT_EQ(view.m_referencePoint[1], 600.0f);
    // The camera is at z = 512 and the value of 50 moves the reference point to 562, leaving x and
    // y alone. The same 50 becomes the depth bias distance.
    EXPECT_FLOAT_EQ(view.m_referencePoint[2], 562.0f);
    EXPECT_FLOAT_EQ(view.m_depthBiasDistance, 50.0f);
    // A perspective one keeps its own place and no bias.
    m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 1.0f, 0.5f, 5000.0f);
    // The 50 is passed again on purpose, to show that a perspective view ignores it.
    ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld, 50.0f), ZE_RESULT_NO_ERROR);
    const PTerrainViewContext& perspective = terrain.takeViewForDraw();
    EXPECT_FLOAT_EQ(perspective.m_referencePoint[2], 512.0f);
    EXPECT_FLOAT_EQ(perspective.m_depthBiasDistance, 0.0f);
}

}  // namespace
