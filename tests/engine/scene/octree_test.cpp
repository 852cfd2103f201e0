// Octree nodes: child selection, insertion with splits, removal, and what a
// dry children pool leaves behind.
#include "engine/scene/octree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/fixed_block_allocator.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/utility_hierarchy.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/octree_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeData;
using ZizuzTest::expectConsistentTree;
using ZizuzTest::usedChildBlocks;

// Fixture with a root from -1 to 1 on each axis that holds one record per leaf, so a second record
// of another object forces a split. Tests that need other limits set up the root again or build
// one of their own.
class Octree : public ZizuzTest::OctreeTest {
protected:
    void SetUp() override {
        OctreeTest::SetUp();
        makeRoot(m_root, Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
    // The children pool grows no further and holds this many free blocks.
    static void limitChildrenPool(std::uint32_t blocks) {
        // A chunk size of zero keeps the pool from growing by itself, so the only free blocks are
        // those added by the explicit grow. Blocks already free would add to that number, so the
        // tests call this before anything has split. A failed ASSERT in here leaves only this
        // helper, not the calling test.
        Zizuz::PFixedBlockAllocator* pool = Zizuz::PHierarchy::getOctreeChildrenPool();
        pool->m_elementsPerChunk = 0;
        if (blocks != 0) {
            ASSERT_TRUE(pool->grow(blocks));
        }
    }

    POctree m_root;
};

TEST_F(Octree, ChildIndexSelectsTheUpperHalfOfEveryAxisWithExtent) {
    struct Case {
        Vector3 m_halfSize;
        Vector3 m_point;
        std::uint32_t m_index;
    };
    // The index has one bit per axis: x adds 1, y adds 2 and z adds 4. The point (0.5, -0.5, 0.5)
    // is in the upper half of x and z, which gives 1 + 4 = 5. With a flat y axis even y = 5 adds
    // nothing.
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, 7},         // the centre goes up on every axis
        {{1, 1, 1}, {-0.1f, 0.1f, -0.1f}, 2},
        {{1, 1, 1}, {0.5f, -0.5f, 0.5f}, 5},
        {{1, 0, 1}, {0.5f, 5, 0.5f}, 5},   // a flat axis always selects the lower half
        {{0, 0, 0}, {1, 1, 1}, 0},
    };
    for (const Case& each : cases) {
        // The node keeps its default centre, which the cases take to be the origin.
        POctree node;
        node.m_halfSize = each.m_halfSize;
        EXPECT_EQ(node.getChildIndex(each.m_point), each.m_index)
            << each.m_point.getX() << " " << each.m_point.getY() << " " << each.m_point.getZ();
    }
}

TEST_F(Octree, SecondRecordSplitsAFullLeafUntilTheRecordsPart) {
    // Each record gets a matrix of its own. With a shared one the two would count as parts of one
    // object and the leaf would not split.
    POctreeData& low = record({-0.5f, -0.5f, -0.5f}, matrix());
    POctreeData& high = record({0.5f, 0.5f, 0.5f}, matrix());
    ASSERT_EQ(m_root.insertObject(&low), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_root.hasChildren());
    ASSERT_EQ(m_root.insertObject(&high), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(m_root.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 1u);
    // After the split the root is an inner node: its own list and count are empty and the records
    // are found in the children.
    EXPECT_EQ(m_root.m_currentObjectCount, 0u);
    EXPECT_EQ(m_root.m_octreeData, nullptr);
    EXPECT_EQ(low.m_octree, &m_root.child(0));
    EXPECT_EQ(high.m_octree, &m_root.child(7));
    // Child 7 covers 0 to 1 on each axis, so its centre and half size are both 0.5. Child 2 is
    // upper in y only, hence 0.5 in y and -0.5 in x. The depth limit is handed down unchanged.
    const POctree& upper = m_root.child(7);
    EXPECT_EQ(upper.m_center[0], 0.5f);
    EXPECT_EQ(upper.m_halfSize[2], 0.5f);
    EXPECT_EQ(m_root.child(2).m_center[1], 0.5f);
    EXPECT_EQ(m_root.child(2).m_center[0], -0.5f);
    EXPECT_EQ(upper.m_maxLevel, 10u);
    EXPECT_EQ(expectConsistentTree(m_root), 2u);

    // Both in one octant: that octant splits again.
    POctreeData& near = record({0.2f, 0.2f, 0.2f}, matrix());
    ASSERT_EQ(m_root.insertObject(&near), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(usedChildBlocks(), 2u);
    // Child 7 is centred on 0.5. The record at 0.5 lies exactly on that centre and goes up to
    // child 7, while the one at 0.2 goes down to child 0.
    EXPECT_EQ(near.m_octree, &m_root.child(7).child(0));
    EXPECT_EQ(high.m_octree, &m_root.child(7).child(7));
    EXPECT_EQ(near.m_octree->m_level, 2u);
    EXPECT_EQ(expectConsistentTree(m_root), 3u);
}

// Records with the same matrix object, or with none, belong together and do not split a leaf,
// however many there are. What counts is the identity of the matrix and not its value, so three
// equal identity matrices do cause a split.
TEST_F(Octree, PartsOfOneObjectStayInOneLeafBeyondItsCapacity) {
    struct Case {
        const char* m_name;
        bool m_shared;
        bool m_none;
        bool m_splits;
    };
    const Case cases[] = {
        {"one matrix object", true, false, false},
        {"no matrix at all", false, true, false},
        {"equal but separate matrices", false, false, true},
    };
    for (const Case& each : cases) {
        POctree root;
        makeRoot(root, Vector3(0, 0, 0), Vector3(1, 1, 1));
        Zizuz::PWorldMatrix* shared = matrix();
        // The three records differ in x, so a split would be able to part them. Staying in one
        // leaf is therefore a decision and not a result of equal positions.
        for (float x : {-0.5f, 0.0f, 0.5f}) {
            Zizuz::PWorldMatrix* own = each.m_none ? nullptr : each.m_shared ? shared : matrix();
            ASSERT_EQ(root.insertObject(&record({x, -0.5f, 0.5f}, own)), Zizuz::ZE_RESULT_NO_ERROR) << each.m_name;
        }
        EXPECT_EQ(root.hasChildren(), each.m_splits) << each.m_name;
        EXPECT_EQ(root.m_currentObjectCount, each.m_splits ? 0u : 3u) << each.m_name;
        EXPECT_EQ(expectConsistentTree(root), 3u) << each.m_name;
    }
}

TEST_F(Octree, RootAcceptsRecordsUpToTheToleranceBeyondItsBox) {
    struct Case {
        float m_x;
        Zizuz::PResult m_result;
    };
    // Floats just above 1 are about 1.19e-7 apart. Two steps beyond the edge are still accepted
    // and four are refused, so the tolerance lies between these values. The lower edge belongs to
    // the box as well.
    const Case cases[] = {
        {1.0f, Zizuz::ZE_RESULT_NO_ERROR},
        {-1.0f, Zizuz::ZE_RESULT_NO_ERROR},
        {1.0f + 2.3841858e-7f, Zizuz::ZE_RESULT_NO_ERROR},
        {1.0f + 4.7683716e-7f, Zizuz::ZE_RESULT_INVALID_ARGUMENT},
        {-1.001f, Zizuz::ZE_RESULT_INVALID_ARGUMENT},
    };
    for (const Case& each : cases) {
        POctree root;
        makeRoot(root, Vector3(0, 0, 0), Vector3(1, 1, 1));
        POctreeData& edge = record({each.m_x, 0, 0});
        EXPECT_EQ(root.insertObject(&edge), each.m_result) << each.m_x;
        const bool accepted = each.m_result == Zizuz::ZE_RESULT_NO_ERROR;
        EXPECT_EQ(edge.m_octree, accepted ? &root : nullptr) << each.m_x;
        EXPECT_EQ(root.m_totalObjectCount, accepted ? 1u : 0u) << each.m_x;
        // The root ends with this pass of the loop while the record stays in m_records until
        // TearDown. The root therefore drops its list and the record is unlinked by hand.
        root.m_octreeData = nullptr;
        edge.unlink();
    }
}

TEST_F(Octree, InsertionWidensTheRadiusOfEveryNodeOnTheWay) {
    // A box 2 x 0.5 x 0.5, turned a quarter about z: its half size (1, 0.25, 0.25) becomes (-0.25, 1, 0.25).
    Zizuz::PWorldMatrix* turned = matrix(Zizuz::Math::Matrix4::rotationZ(1.5707964f));
    // The record helper gives a box the same size on each axis, so this one is filled in directly,
    // before its record is built over it.
    Zizuz::PRendering::PMeshInstanceBounds& box = m_bounds.emplace_back();
    box.m_worldMatrix = turned;
    box.m_size[0] = 2.0f;
    box.m_size[1] = 0.5f;
    box.m_size[2] = 0.5f;
    POctreeData& wide = m_records.emplace_back(&box);
    POctreeData& other = record({-0.5f, -0.5f, -0.5f}, matrix());
    ASSERT_EQ(m_root.insertObject(&other), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_root.insertObject(&wide), Zizuz::ZE_RESULT_NO_ERROR);
    // The radius is the length of the half size: sqrt(1 + 0.0625 + 0.0625), about 1.061. Turning
    // the box does not change it.
    const float expected = std::sqrt(1.0f + 2 * 0.0625f);
    EXPECT_NEAR(m_root.m_maxRadius, expected, 1e-6f);
    EXPECT_NEAR(wide.m_octree->m_maxRadius, expected, 1e-6f);
    // Only nodes on the path of the wide record grow. Child 0 took the other record in the split
    // and keeps a radius of zero.
    EXPECT_EQ(m_root.child(0).m_maxRadius, 0.0f) << "the other record has no extent";
}

// Five records at one point with separate matrices can never be parted, so only the depth limit
// ends the splitting. With limit 0 the root keeps them all; with limit 2 they end in child 0 of
// child 7.
TEST_F(Octree, LeafAtTheDepthLimitTakesAnyNumberOfRecords) {
    for (std::uint32_t limit : {0u, 2u}) {
        POctree root;
        makeRoot(root, Vector3(0, 0, 0), Vector3(1, 1, 1), 1, limit);
        for (int index = 0; index < 5; ++index) {
            ASSERT_EQ(root.insertObject(&record({0.3f, 0.3f, 0.3f}, matrix())), Zizuz::ZE_RESULT_NO_ERROR);
        }
        POctreeData& last = m_records.back();
        EXPECT_EQ(last.m_octree->m_level, limit);
        EXPECT_EQ(last.m_octree->m_currentObjectCount, 5u);
        EXPECT_EQ(expectConsistentTree(root), 5u);
    }
    // Both roots went out of scope at the end of their pass, and destroying them returned the
    // blocks of the deeper one.
    EXPECT_EQ(usedChildBlocks(), 0u) << "the trees gave their blocks back";
}

TEST_F(Octree, RemovalUpdatesTheCountsUpToTheRoot) {
    POctreeData& first = record({0.5f, 0.5f, 0.5f}, matrix());
    POctreeData& second = record({0.2f, 0.2f, 0.2f}, matrix());
    POctreeData& third = record({-0.5f, 0.5f, 0.5f}, matrix());
    for (POctreeData* each : {&first, &second, &third}) {
        ASSERT_EQ(m_root.insertObject(each), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Removal clears the record's m_octree, so the leaf is remembered beforehand to check it
    // afterwards.
    POctree* deep = first.m_octree;
    ASSERT_EQ(deep->m_level, 2u);
    EXPECT_EQ(POctree::removeObject(&first), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first.m_octree, nullptr);
    // A record outside any list is a ring of one whose links point back to itself.
    EXPECT_EQ(first.m_next, &first);
    EXPECT_EQ(deep->m_octreeData, nullptr);
    EXPECT_EQ(m_root.m_totalObjectCount, 2u);
    // Child 7 held two of the three records and the root all three, so both totals drop by one.
    // The emptied leaf stays in place, since removal does not merge.
    EXPECT_EQ(m_root.child(7).m_totalObjectCount, 1u);
    EXPECT_EQ(expectConsistentTree(m_root), 2u);
    EXPECT_EQ(POctree::removeObject(&first), Zizuz::ZE_RESULT_INVALID_ARGUMENT) << "no longer in a tree";
    EXPECT_EQ(m_root.m_totalObjectCount, 2u);

    // The head of a shared list hands the list to its neighbour.
    POctree leaf;
    // With room for four, both records share the root's list and the first one is its head.
    // Removing it must move the head on and leave the second as a ring of one.
    makeRoot(leaf, Vector3(0, 0, 0), Vector3(1, 1, 1), 4);
    POctreeData& a = record({0, 0, 0});
    POctreeData& b = record({0, 0, 0});
    ASSERT_EQ(leaf.insertObject(&a), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(leaf.insertObject(&b), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(POctree::removeObject(&a), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(leaf.m_octreeData, &b);
    EXPECT_EQ(b.m_next, &b);
    EXPECT_EQ(expectConsistentTree(leaf), 1u);
}

TEST_F(Octree, DryChildrenPoolRefusesTheRecordAndRestoresTheCounts) {
    // The first record fits into the root without a block. The second needs a split, which the dry
    // pool cannot serve.
    limitChildrenPool(0);
    POctreeData& first = record({-0.5f, -0.5f, -0.5f}, matrix());
    POctreeData& second = record({0.5f, 0.5f, 0.5f}, matrix());
    ASSERT_EQ(m_root.insertObject(&first), Zizuz::ZE_RESULT_NO_ERROR);
    ZizuzTest::RecordingSink sink;
    // Out of memory is returned as it is because the root itself is the node that fails to split.
    // A failure further down reaches the caller as an invalid argument instead.
    EXPECT_EQ(m_root.insertObject(&second), Zizuz::ZE_RESULT_OUT_OF_MEMORY) << "the node that cannot split";
    EXPECT_EQ(m_root.insertObject(&second), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    // Reported once a process: a repeat of the test (--gtest_repeat) hears nothing.
    static bool firstRun = true;
    EXPECT_EQ(sink.levels(), firstRun ? std::vector<std::uint32_t>{3} : std::vector<std::uint32_t>{}) << "reported once";
    firstRun = false;
    // The refused record belongs to no node, and the counts raised on its way in are taken back,
    // so the root still holds exactly the first one.
    EXPECT_EQ(second.m_octree, nullptr);
    EXPECT_FALSE(m_root.hasChildren());
    EXPECT_EQ(expectConsistentTree(m_root), 1u);
}

TEST_F(Octree, FailedSplitBelowReportsInvalidAboveAndKeepsTheMovedRecords) {
    limitChildrenPool(1);
    POctreeData& first = record({0.5f, 0.5f, 0.5f}, matrix());
    POctreeData& second = record({0.2f, 0.2f, 0.2f}, matrix());
    ASSERT_EQ(m_root.insertObject(&first), Zizuz::ZE_RESULT_NO_ERROR);
    // The root takes the last block; its upper octant would need another.
    EXPECT_EQ(m_root.insertObject(&second), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(second.m_octree, nullptr);
    // The split of the root is not undone: the first record stays in the child it was moved to,
    // and the total of that child is back to one.
    EXPECT_EQ(first.m_octree, &m_root.child(7));
    EXPECT_EQ(m_root.child(7).m_totalObjectCount, 1u);
    EXPECT_EQ(expectConsistentTree(m_root), 1u);
}

TEST_F(Octree, RecordsMovedByASplitStayInTheTreeWhenTheirChildCannotSplit) {
    // A leaf over its capacity, as a stored tree may hold one: three objects
    // in the upper octant, then the capacity lowered to one.
    makeRoot(m_root, Vector3(0, 0, 0), Vector3(1, 1, 1), 3);
    for (float x : {0.2f, 0.5f, 0.8f}) {
        ASSERT_EQ(m_root.insertObject(&record({x, 0.5f, 0.5f}, matrix())), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The root now holds three records with a limit of one, so the next insertion has to split it
    // and pass the lower limit on to the children.
    m_root.m_objectsPerLevel = 1;
    limitChildrenPool(1);
    POctreeData& low = record({-0.5f, -0.5f, -0.5f}, matrix());
    // The insertion succeeds although child 7 could not split. The new record goes to the empty
    // child 0, and the three moved ones stay over the limit in child 7, because records already in
    // the tree must not be lost.
    ASSERT_EQ(m_root.insertObject(&low), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(low.m_octree, &m_root.child(0));
    EXPECT_EQ(m_root.child(7).m_currentObjectCount, 3u) << "all three kept in the octant that could not split";
    EXPECT_EQ(expectConsistentTree(m_root), 4u);
}

}  // namespace
