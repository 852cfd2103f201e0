// Render nodes: texture levels by distance, mismatch masks, the stitching
// of neighbours of other resolutions and the clip at the map's border.
#include "engine/terrain/terrain_render_nodes.h"

#include <gtest/gtest.h>

#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_quadtree.h"

namespace {

using namespace Zizuz::PTerrain;

TEST(TerrainRenderNodes, TheTextureLevelGrowsWithDistancePastTheBias) {
    struct Case {
        float distance;
        std::uint32_t level, mipCount, expected;
    };
    const Case cases[] = {
        {0.0f, 0, 5, 0},   {32.0f, 0, 5, 0},   {32.0f, 1, 5, 1},  {104.0f, 0, 5, 2},
        {104.0f, 3, 5, 3}, {104.0f, 0, 1, 1}, {800.0f, 0, 9, 5},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(terrainTextureLevel(entry.distance, entry.level, 32.0f, 1.0f / 24.0f, entry.mipCount), entry.expected)
            << entry.distance << " at level " << entry.level;
    }
    EXPECT_EQ(terrainMismatchMask(1, 3, 5), 0xFFFFFFFCu);
    EXPECT_EQ(terrainMismatchMask(1, 9, 5), 0xFFFFFFE0u);
    EXPECT_EQ(terrainMismatchMask(2, 1, 5), 0xFFFFFFFFu) << "a finer page leaves no gap";
}

class TerrainStitching : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.resetAsRoot(1024, 1024);
        ASSERT_TRUE(m_root.split());
        ASSERT_TRUE(m_root.m_children[2]->split());
        ASSERT_EQ(m_view.m_renderNodes.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
        m_view.m_maxStitchShift = 5;
    }
    void TearDown() override { m_root.freeChildren(); }

    void place(std::uint32_t index, PQuadtreeNode* node, std::uint32_t level, std::uint32_t pageLevel) {
        PTerrainRenderNode& record = m_view.m_renderNodes[index];
        record = PTerrainRenderNode();
        record.m_node = node;
        record.m_level = level;
        record.m_heightmapPage.m_description[2] = static_cast<float>(pageLevel);
        m_view.m_renderNodeCount = std::max(m_view.m_renderNodeCount, index + 1);
    }

    PQuadtreeNode m_root;
    PTerrainViewContext m_view;
};

TEST_F(TerrainStitching, TheFinerNeighbourClearsTheBitsOfItsFacingEdge) {
    struct Case {
        std::uint32_t finerLevel, coarserLevel, finerPage, bits;
    };
    // Levels 1 and 3: two bits; 1 and 9 are capped at five; a coarser page of
    // the finer node adds its excess.
    const Case cases[] = {{1, 3, 1, 2}, {1, 9, 1, 5}, {1, 4, 2, 3}, {2, 2, 2, 0}};
    for (const Case& entry : cases) {
        // Children 2 (x, z) and 3 (x + w/2, z) are neighbours along x.
        place(0, m_root.m_children[2], entry.finerLevel, entry.finerPage);
        place(1, m_root.m_children[3], entry.coarserLevel, entry.coarserLevel);
        m_view.m_renderNodeCount = 2;
        stitchTerrainRenderNodes(m_view);
        const std::uint32_t cleared = ((1u << entry.bits) - 1) << kEdgeLargerXShift;
        EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, ~cleared) << entry.finerLevel << " and " << entry.coarserLevel;
        EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, 0xFFFFFFFFu);
    }
    // Across a depth step: the right child of child 2 touches child 3 from
    // the smaller-x side; here child 3 is the finer one.
    place(0, m_root.m_children[2]->m_children[3], 4, 4);
    place(1, m_root.m_children[3], 2, 2);
    m_view.m_renderNodeCount = 2;
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, ~(3u << kEdgeSmallerXShift));
    EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, 0xFFFFFFFFu);
    // The left child of child 2 is no neighbour of child 3.
    place(0, m_root.m_children[2]->m_children[2], 4, 4);
    place(1, m_root.m_children[3], 2, 2);
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, 0xFFFFFFFFu);
    // Children 2 (x, z) and 0 (x, z + h/2) meet along z.
    place(0, m_root.m_children[2], 1, 1);
    place(1, m_root.m_children[0], 3, 3);
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, ~(3u << kEdgeLargerZShift));
}

TEST(TerrainRenderNodes, TheClipKeepsTheOutermostTexelsUndrawn) {
    // 1024 / 32 = 32 nodes: a margin of 32 texels.
    struct Case {
        std::uint32_t x, z, size, level;
        std::uint32_t clip[4];
    };
    const Case cases[] = {
        {0, 0, 32, 0, {32, 32, 32, 32}},        {16, 64, 32, 0, {16, 0, 32, 32}},
        {992, 992, 32, 0, {0, 0, 0, 0}},        {976, 512, 32, 0, {0, 0, 16, 32}},
        {0, 0, 64, 1, {16, 16, 32, 32}},        {512, 512, 512, 4, {0, 0, 30, 30}},
    };
    for (const Case& entry : cases) {
        PQuadtreeNode node;
        node.m_x = entry.x;
        node.m_z = entry.z;
        node.m_width = node.m_height = entry.size;
        std::uint32_t clip[4];
        terrainBlockClip(node, entry.level, 32, 1024, 1024, clip);
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(clip[side], entry.clip[side]) << entry.x << ", " << entry.z << " side " << side;
        }
    }
}

}  // namespace
