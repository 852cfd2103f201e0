// Render nodes: texture levels by distance, mismatch masks, the stitching
// of neighbours of other resolutions and the clip at the map's border.
#include "engine/terrain/terrain_render_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_quadtree.h"

namespace {

using namespace Zizuz::PTerrain;

// The distance past the bias of 32 is scaled by 1/24, and the level grows with its logarithm: 104
// gives 72 / 24 = 3 and level 2, 800 gives 768 / 24 = 32 and level 5. The node's own level is a
// lower limit, so 104 at level 3 stays 3. The last argument is an upper limit, so with 1 the same
// distance gives 1 instead of 2.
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
    // The mask loses one low bit for each level by which the page is coarser than the node: two
    // for 1 and 3, and for 1 and 9 five instead of eight because of the limit.
    EXPECT_EQ(terrainMismatchMask(1, 3, 5), 0xFFFFFFFCu);
    EXPECT_EQ(terrainMismatchMask(1, 9, 5), 0xFFFFFFE0u);
    EXPECT_EQ(terrainMismatchMask(2, 1, 5), 0xFFFFFFFFu) << "a finer page leaves no gap";
}

// Stitches hand-made records over a small real quadtree, with no terrain instance, so levels can
// be paired that a selection might never produce.
class TerrainStitching : public ::testing::Test {
protected:
    // Child 2 is split once more, so its children of 256 texels lie beside child 3 of 512. That
    // gives the tests neighbours of unequal depth. The stitch limit is set by hand because no
    // initialize runs here.
    void SetUp() override {
        m_root.resetAsRoot(1024, 1024);
        ASSERT_TRUE(m_root.split());
        ASSERT_TRUE(m_root.m_children[2]->split());
        ASSERT_EQ(m_view.m_renderNodes.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
        m_view.m_maxStitchShift = 5;
    }
    void TearDown() override { m_root.freeChildren(); }

    // The record is replaced as a whole, which also resets its adjacency mask; otherwise bits
    // cleared by an earlier case would show up in the next. The count only ever grows here, so
    // tests set it themselves where it matters.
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
        // The coarser node's page has the node's own level, so any excess in these cases comes
        // from the finer node. For levels 1 and 4 with a finer page of 2, the gap is 4 - 2 = 2 and
        // the excess 2 - 1 = 1, three bits in all.
        place(1, m_root.m_children[3], entry.coarserLevel, entry.coarserLevel);
        m_view.m_renderNodeCount = 2;
        stitchTerrainRenderNodes(m_view);
        // With 0 bits this is 0, so the equal pair expects an untouched mask.
        const std::uint32_t cleared = ((1u << entry.bits) - 1) << kEdgeLargerXShift;
        EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, ~cleared) << entry.finerLevel << " and " << entry.coarserLevel;
        EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, 0xFFFFFFFFu);
    }
    // Across a depth step: the right child of child 2 touches child 3 from
    // the smaller-x side; here child 3 is the finer one.
    place(0, m_root.m_children[2]->m_children[3], 4, 4);
    // The larger node is the finer one here: level decides who gives way, not depth in the tree.
    // The gap from 2 to 4 clears two bits.
    place(1, m_root.m_children[3], 2, 2);
    m_view.m_renderNodeCount = 2;
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, ~(3u << kEdgeSmallerXShift));
    EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, 0xFFFFFFFFu);
    // The left child of child 2 is no neighbour of child 3.
    place(0, m_root.m_children[2]->m_children[2], 4, 4);
    place(1, m_root.m_children[3], 2, 2);
    // That child ends at a quarter of the map's width while child 3 begins at half, so they share
    // no edge despite their different levels.
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[1].m_adjacencyMask, 0xFFFFFFFFu);
    // Children 2 (x, z) and 0 (x, z + h/2) meet along z.
    place(0, m_root.m_children[2], 1, 1);
    place(1, m_root.m_children[0], 3, 3);
    stitchTerrainRenderNodes(m_view);
    EXPECT_EQ(m_view.m_renderNodes[0].m_adjacencyMask, ~(3u << kEdgeLargerZShift));
}

// The stitching as defined over every pair of records: the finer of two
// neighbours (the deeper one's same-size neighbour code, shifted up to the
// other's depth, is the other's path) clears its facing bits.
void stitchEveryPair(PTerrainViewContext& view) {
    const auto pageLevel = [](const PTerrainRenderNode& r) { return static_cast<std::uint32_t>(r.m_heightmapPage.m_description[2]); };
    for (std::uint32_t i = 0; i < view.m_renderNodeCount; ++i) {
        for (std::uint32_t j = i + 1; j < view.m_renderNodeCount; ++j) {
            PTerrainRenderNode* deeper = &view.m_renderNodes[j];
            PTerrainRenderNode* other = &view.m_renderNodes[i];
            // Puts the deeper node first, so the unsigned depth difference below cannot wrap.
            // Nodes of equal depth stay as they are and give a shift of 0.
            if (other->m_node->m_depth > deeper->m_node->m_depth) {
                std::swap(deeper, other);
            }
            // A path holds two bits for each depth step: the even bits follow x, and a set odd bit
            // means the half with the smaller z.
            const std::uint32_t a = deeper->m_node->m_path;
            const std::uint32_t shift = 2 * (deeper->m_node->m_depth - other->m_node->m_depth);
            // Each row steps one axis and keeps the other's bits. Filling the skipped bits with
            // ones lets a carry pass over them, and clearing them does the same for a borrow. Path
            // 2 stepped to larger x gives 3, just as children 2 and 3 meet. At the border the step
            // spills into bits above the path: 3 stepped again gives 6, which no node of that
            // depth has, so nothing matches.
            const std::uint32_t codes[4][2] = {
                {(a & 0xAAAAAAAAu) | (((a | 0x2AAAAAAAu) + 1) & 0x55555555u), kEdgeLargerXShift},
                {(a & 0xAAAAAAAAu) | (((a & 0xD5555555u) - 1) & 0x55555555u), kEdgeSmallerXShift},
                {(a & 0x55555555u) | (((a | 0x55555555u) + 2) & 0xAAAAAAAAu), kEdgeSmallerZShift},
                {(a & 0x55555555u) | (((a & 0xAAAAAAAAu) - 1) & 0xAAAAAAAAu), kEdgeLargerZShift}};
            // The same edges seen from the other node, in the order of the rows above.
            const std::uint32_t opposite[4] = {kEdgeSmallerXShift, kEdgeLargerXShift, kEdgeLargerZShift, kEdgeSmallerZShift};
            for (std::uint32_t side = 0; side < 4; ++side) {
                // The test for 32 comes first because shifting a 32-bit value that far is
                // undefined.
                if (shift >= 32 || (codes[side][0] >> shift) != other->m_node->m_path) {
                    continue;
                }
                // A node is only as fine as the height page it reads, so the coarser of the two
                // levels counts.
                const std::uint32_t e1 = std::max(deeper->m_level, pageLevel(*deeper));
                const std::uint32_t e2 = std::max(other->m_level, pageLevel(*other));
                if (e1 != e2) {
                    PTerrainRenderNode& finer = e1 < e2 ? *deeper : *other;
                    const std::uint32_t edge = e1 < e2 ? codes[side][1] : opposite[side];
                    const std::uint32_t excess = pageLevel(finer) > finer.m_level ? pageLevel(finer) - finer.m_level : 0;
                    // The limit is applied after the excess is added, so the sum never clears more
                    // than the bits of one edge.
                    const std::uint32_t bits = std::min(std::max(e1, e2) - std::min(e1, e2) + excess, view.m_maxStitchShift);
                    finer.m_adjacencyMask &= ~(((1u << bits) - 1) << edge);
                }
                // Two separate leaves meet along one side at most, so the remaining sides need no
                // look.
                break;
            }
        }
    }
}

void collectLeaves(PQuadtreeNode* node, std::vector<PQuadtreeNode*>& leaves) {
    if (!node->hasChildren()) {
        leaves.push_back(node);
        return;
    }
    for (PQuadtreeNode* child : node->m_children) {
        collectLeaves(child, leaves);
    }
}

// Checks the stitching against the slow rule above on whole trees, where one record can have
// several neighbours of different sizes on each side.
TEST(TerrainRenderNodes, StitchingAWholeSelectionMatchesEveryPairsRule) {
    // Random trees of up to seven levels over a 4096 map; every leaf a
    // record of a random level and page level, in a shuffled order.
    std::mt19937 random(68);
    for (int trial = 0; trial < 20; ++trial) {
        PQuadtreeNode root;
        root.resetAsRoot(4096, 4096);
        std::vector<PQuadtreeNode*> open{&root};
        while (!open.empty()) {
            PQuadtreeNode* node = open.back();
            open.pop_back();
            // The first two depths are always split, so there are at least 16 leaves, and deeper
            // nodes split two times in three. Depth 7 is the end, at 4096 / 128 = 32 texels. A
            // node whose split fails simply stays a leaf.
            if (node->m_depth < 7 && (node->m_depth < 2 || random() % 3 != 0) && node->split()) {
                open.insert(open.end(), node->m_children, node->m_children + 4);
            }
        }
        std::vector<PQuadtreeNode*> leaves;
        collectLeaves(&root, leaves);
        // The leaves were gathered in tree order; shuffling shows that the result does not depend
        // on the order of the records.
        std::shuffle(leaves.begin(), leaves.end(), random);
        PTerrainViewContext fast;
        PTerrainViewContext reference;
        for (PTerrainViewContext* view : {&fast, &reference}) {
            ASSERT_EQ(view->m_renderNodes.resize(static_cast<std::uint32_t>(leaves.size())), Zizuz::ZE_RESULT_NO_ERROR);
            view->m_renderNodeCount = static_cast<std::uint32_t>(leaves.size());
            view->m_maxStitchShift = 5;
        }
        for (std::size_t index = 0; index < leaves.size(); ++index) {
            PTerrainRenderNode record;
            record.m_node = leaves[index];
            // The level follows from the depth: 0 for a leaf at depth 7, 5 for one at depth 2.
            // Only the page level is random, from 0 to 2 above the node's own, so excess occurs as
            // well.
            record.m_level = 7 - leaves[index]->m_depth;
            record.m_heightmapPage.m_description[2] = static_cast<float>(record.m_level + random() % 3);
            // Both views get the same record, random page level included, so a difference can only
            // come from the stitching.
            fast.m_renderNodes[static_cast<std::uint32_t>(index)] = record;
            reference.m_renderNodes[static_cast<std::uint32_t>(index)] = record;
        }
        stitchTerrainRenderNodes(fast);
        stitchEveryPair(reference);
        std::uint32_t stitched = 0;
        for (std::uint32_t index = 0; index < fast.m_renderNodeCount; ++index) {
            EXPECT_EQ(fast.m_renderNodes[index].m_adjacencyMask, reference.m_renderNodes[index].m_adjacencyMask)
                << "trial " << trial << ", record " << index;
            stitched += fast.m_renderNodes[index].m_adjacencyMask != 0xFFFFFFFFu ? 1 : 0;
        }
        // Without this, two versions that both left the masks alone would agree and pass.
        EXPECT_GT(stitched, 0u) << "trial " << trial;
        // The leaves and both views point into this tree, so it is freed only after the last
        // comparison.
        root.freeChildren();
    }
}

// The clip holds the first x and z and then the last x and z to draw, in grid steps of the node,
// 32 to a side. At level 0 a node at x = 976 ends at 992 - 976 = 16. At level 4 a step is 16
// texels, so a node from 512 ends at 480 / 16 = 30. Where the first and last are equal, as in the
// corner nodes of 32, nothing is drawn.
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
