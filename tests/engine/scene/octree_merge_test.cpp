// Merging octree subtrees: emptied subtrees collapse and give their blocks
// back, records gather in the merged node, and the jobs merge in parallel.
#include "engine/scene/octree_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/result.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/utility_hierarchy.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/scene/octree_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeChildren;
using Zizuz::PHierarchy::POctreeData;
using ZizuzTest::expectConsistentTree;
using ZizuzTest::usedChildBlocks;

// Blocks a subtree holds.
std::uint32_t blocksIn(POctree& node) {
    // A leaf owns no block, so the recursion ends here with zero.
    if (!node.hasChildren()) {
        return 0;
    }
    // One block stores all eight children of a node, so each node that has children adds exactly
    // one, whatever its children hold.
    std::uint32_t blocks = 1;
    for (std::uint32_t index = 0; index < 8; ++index) {
        blocks += blocksIn(node.child(index));
    }
    return blocks;
}

// No node of the subtree could be merged any more.
void expectNothingMergeable(POctree& node) {
    if (!node.hasChildren()) {
        return;
    }
    // A merge candidate is a node whose eight children are all leaves and whose records together
    // fit into one node. The loop gathers both facts while the recursion applies the same test
    // further down.
    bool leavesOnly = true;
    std::uint32_t records = 0;
    for (std::uint32_t index = 0; index < 8; ++index) {
        leavesOnly = leavesOnly && !node.child(index).hasChildren();
        records += node.child(index).m_currentObjectCount;
        expectNothingMergeable(node.child(index));
    }
    // A total equal to the capacity still counts as mergeable: with a limit of 2, two records
    // spread over the children must not survive a merge, while three may.
    EXPECT_FALSE(leavesOnly && records <= node.m_objectsPerLevel) << "level " << node.m_level;
}

// Fixture whose root spans -1 to 1 on each axis and, by the defaults of makeRoot, holds one record
// per leaf down to level 10. Tests that need other limits call makeRoot again while the root is
// still empty.
class OctreeMerge : public ZizuzTest::OctreeTest {
protected:
    void SetUp() override {
        OctreeTest::SetUp();
        makeRoot(m_root, Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
    // This overload hides the base class's inserted, so the call has to name OctreeTest
    // explicitly.
    POctreeData& inserted(const Vector3& centre) { return OctreeTest::inserted(m_root, centre); }

    POctree m_root;
};

TEST_F(OctreeMerge, EmptiedSubtreeCollapsesInOnePassAndGivesItsBlocksBack) {
    std::vector<POctreeData*> records;
    for (float step : {0.9f, 0.45f, 0.2f, 0.1f}) {
        records.push_back(&inserted({step, step, step}));
    }
    records.push_back(&inserted({-0.5f, -0.5f, -0.5f}));
    const std::uint32_t blocks = usedChildBlocks();
    ASSERT_GE(blocks, 3u);
    EXPECT_EQ(blocksIn(m_root), blocks);
    for (POctreeData* each : records) {
        ASSERT_EQ(POctree::removeObject(each), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // A single call has to clear the whole chain. The root can become a leaf only if the nodes
    // below it have collapsed within the same pass.
    m_root.mergeNodes();
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 0u);
    EXPECT_EQ(expectConsistentTree(m_root), 0u);
}

TEST_F(OctreeMerge, RecordsThatFitGatherInTheMergedNodeInChildOrder) {
    makeRoot(m_root, Vector3(0, 0, 0), Vector3(1, 1, 1), 2);
    // The record for child 7 goes in first and the one for child 0 second, so the order checked
    // after the merge cannot come from the order of insertion.
    POctreeData& high = inserted({0.5f, 0.5f, 0.5f});
    POctreeData& low = inserted({-0.5f, -0.5f, -0.5f});
    POctreeData& side = inserted({0.5f, -0.5f, -0.5f});
    ASSERT_TRUE(m_root.hasChildren());
    m_root.mergeNodes();
    EXPECT_TRUE(m_root.hasChildren()) << "three records do not fit into one node of two";
    EXPECT_EQ(expectConsistentTree(m_root), 3u);

    // Without this record, which sat in child 1, two are left, and two fit the limit of two
    // exactly.
    ASSERT_EQ(POctree::removeObject(&side), Zizuz::ZE_RESULT_NO_ERROR);
    m_root.mergeNodes();
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(m_root.m_octreeData, &low) << "child 0's record first";
    EXPECT_EQ(low.m_next, &high);
    EXPECT_EQ(high.m_octree, &m_root);
    EXPECT_EQ(expectConsistentTree(m_root), 2u);
    EXPECT_EQ(usedChildBlocks(), 0u);
}

TEST_F(OctreeMerge, BlocksOfAClusterAreDroppedNotGivenToThePool) {
    // This block lives on the stack and stands for children that came with stored data. No split
    // built them, so the parent links and levels are filled in by hand.
    POctreeChildren stored;
    for (POctree& each : stored.m_children) {
        each.m_parent = &m_root;
        each.m_level = 1;
    }
    m_root.m_octreeChildren = &stored;
    POctreeData& kept = record({0.5f, 0.5f, 0.5f});
    ASSERT_EQ(m_root.insertObject(&kept), Zizuz::ZE_RESULT_NO_ERROR);
    // Guards the rest of the test: the record must really have gone into the hand-made block, or
    // the merge below would prove nothing about it.
    ASSERT_EQ(kept.m_octree, &stored.m_children[7]);
    Zizuz::PFixedBlockAllocator* pool = Zizuz::PHierarchy::getOctreeChildrenPool();
    m_root.mergeNodes();
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(kept.m_octree, &m_root);
    // The pool has handed out nothing in this test, so its free list starts empty. If the merge
    // had returned the stack block, that block would now be the head of the list.
    EXPECT_EQ(pool->m_freeList, nullptr) << "nothing entered the pool";
    // The record's list was moved up rather than shared, so the old child no longer refers to it.
    EXPECT_EQ(stored.m_children[7].m_octreeData, nullptr);
}

// With no job to be had from the pool, the merge must still reach the same result. Of the four
// records only the one at 0.9 stays, and it has to climb from level 2 to the root.
TEST_F(OctreeMerge, ChildMergesRunOnTheCallingThreadWithoutJobs) {
    Zizuz::PFixedBlockAllocator& jobs = Zizuz::PHierarchy::getMergeOctreeNodesJobPool();
    EXPECT_STREQ(jobs.m_name, "PMergeOctreeNodesJob");
    // The pool is the process's: it grows again after the test.
    struct Restore {
        Zizuz::PFixedBlockAllocator& pool;
        std::uint32_t perChunk;
        // Runs on each way out of the test, including the early return of a failed ASSERT, so
        // later tests find the pool able to grow.
        ~Restore() { pool.m_elementsPerChunk = perChunk; }
    } restore{jobs, jobs.m_elementsPerChunk};
    // Blocks an earlier merge gave back would still be handed out.
    jobs.releaseUnusedChunks();
    // Both steps are needed: a chunk size of zero stops the pool from growing, and releasing the
    // unused chunks first takes away blocks it could still hand out. The allocation after this
    // proves that the pool is dry.
    jobs.m_elementsPerChunk = 0;
    ASSERT_EQ(jobs.allocate(), nullptr);
    std::vector<POctreeData*> records;
    for (float step : {0.9f, 0.45f, 0.2f}) {
        records.push_back(&inserted({step, step, step}));
    }
    records.push_back(&inserted({-0.5f, -0.5f, -0.5f}));
    // Starts at 1 so that the record at 0.9 is the only one left.
    for (std::size_t index = 1; index < records.size(); ++index) {
        ASSERT_EQ(POctree::removeObject(records[index]), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_root.mergeNodes();
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(records[0]->m_octree, &m_root);
    EXPECT_EQ(usedChildBlocks(), 0u);
    EXPECT_EQ(expectConsistentTree(m_root), 1u);
}

// The list of released blocks starts with room for 3 x 8 and cannot grow
// here; the 24 blocks already taken out of the tree still go back.
TEST_F(OctreeMerge, AMergeThatRunsOutOfMemoryStillGivesBackTheBlocksItReleased) {
    // The root spans -8 to 8 and splits down to level 3. Level-2 nodes are 4 wide with centres at
    // -6, -2, 2 and 6 on each axis, which gives 4 x 4 x 4 = 64 of them.
    makeRoot(m_root, Vector3(0, 0, 0), Vector3(8, 8, 8), 1, 3);
    std::vector<POctreeData*> records;
    // Two records in opposite octants of every level-2 node split all 64 of them.
    const float centres[] = {-6.0f, -2.0f, 2.0f, 6.0f};
    for (float x : centres) {
        for (float y : centres) {
            for (float z : centres) {
                records.push_back(&inserted({x - 1.0f, y - 1.0f, z - 1.0f}));
                records.push_back(&inserted({x + 1.0f, y + 1.0f, z + 1.0f}));
            }
        }
    }
    // The root, its eight children and the 64 nodes of level 2 each own one block, 73 in all.
    ASSERT_EQ(usedChildBlocks(), 1u + 8u + 64u);
    for (POctreeData* each : records) {
        ASSERT_EQ(POctree::removeObject(each), Zizuz::ZE_RESULT_NO_ERROR);
    }
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    {
        // The inner scope ends the shortage before any result is checked, so the assertions and
        // the second merge have memory again.
        ZizuzTest::HeapExhaustion exhausted(256);
        result = m_root.mergeSubtree(true);
    }
    EXPECT_EQ(result, Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    ASSERT_TRUE(m_root.hasChildren());
    // The 24 blocks belong to level-2 nodes, which are leaves now. 49 blocks stay in the tree, and
    // the root still has its children.
    EXPECT_EQ(blocksIn(m_root), 73u - 24u);
    EXPECT_EQ(usedChildBlocks(), blocksIn(m_root)) << "no block is lost outside the tree";
    EXPECT_EQ(expectConsistentTree(m_root), 0u);
    // A second merge with memory available finishes the work, which shows that the interrupted one
    // left a tree that can still be walked and merged.
    m_root.mergeNodes();
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 0u);
}

TEST_F(OctreeMerge, ParallelMergesOnTheWorkerPoolLeaveAConsistentTree) {
    ZizuzTest::ensureWorkerPoolStarted();
    makeRoot(m_root, Vector3(0, 0, 0), Vector3(8, 8, 8), 2, 6);
    // The fixed seed makes a failing run repeatable with the same standard library. The range
    // stops at 7.9, inside the root's 8, so no insertion is refused.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-7.9f, 7.9f);
    std::vector<POctreeData*> records;
    for (int index = 0; index < 1500; ++index) {
        records.push_back(&inserted({coordinate(random), coordinate(random), coordinate(random)}));
    }
    for (int round = 0; round < 3; ++round) {
        // Thin the tree out, keeping every fourth record of those left.
        std::vector<POctreeData*> kept;
        for (std::size_t index = 0; index < records.size(); ++index) {
            // Each round keeps a quarter, rounded up: 1500 records shrink to 375, then 94, then
            // 24, so the merges work on ever sparser trees.
            if (index % 4 == 0) {
                kept.push_back(records[index]);
            } else {
                ASSERT_EQ(POctree::removeObject(records[index]), Zizuz::ZE_RESULT_NO_ERROR);
            }
        }
        records.swap(kept);
        m_root.mergeNodes();
        ASSERT_EQ(expectConsistentTree(m_root), records.size()) << "round " << round;
        // A consistent tree could still have skipped a merge, so this looks for nodes that should
        // have collapsed.
        expectNothingMergeable(m_root);
        EXPECT_EQ(usedChildBlocks(), blocksIn(m_root)) << "every released block went back, round " << round;
    }
}

}  // namespace
