// Re-sorting an octree: records that leave their node move from the root,
// records that leave the root drop out, and a damaged tree stays in bounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "tests/engine/scene/octree_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeData;
using ZizuzTest::expectConsistentTree;

// Fixture with a root from -1 to 1 and one record per leaf. Its records have a size of 0.1, so
// they carry a radius, unlike the points used in the other octree tests.
class OctreeUpdate : public ZizuzTest::OctreeTest {
protected:
    void SetUp() override {
        OctreeTest::SetUp();
        makeRoot(m_root, Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
    POctreeData& inserted(const Vector3& centre) { return OctreeTest::inserted(m_root, centre, 0.1f); }

    POctree m_root;
};

TEST_F(OctreeUpdate, RecordInsideItsNodeStaysAndOneOutsideMovesFromTheRoot) {
    POctreeData& low = inserted({-0.5f, -0.5f, -0.5f});
    POctreeData& high = inserted({0.5f, 0.5f, 0.5f});
    POctree* lowNode = low.m_octree;
    // Child 0 spans -1 to 0 on each axis and still contains the new position, so the record keeps
    // its node.
    moveTo(low, {-0.9f, -0.1f, -0.2f});
    EXPECT_EQ(m_root.updateObject(&low), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(low.m_octree, lowNode) << "still inside the octant";

    // The record is now upper in y and z only, which selects child 2 + 4 = 6.
    moveTo(low, {-0.5f, 0.5f, 0.5f});
    EXPECT_EQ(m_root.updateObject(&low), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(low.m_octree, &m_root.child(6));
    EXPECT_EQ(high.m_octree, &m_root.child(7));
    EXPECT_EQ(expectConsistentTree(m_root), 2u);
    // The radius is half the diagonal of a 0.1 box, about 0.087. Taking the record out and
    // inserting it again leaves it unchanged.
    EXPECT_NEAR(m_root.m_maxRadius, Zizuz::Math::length(Vector3(0.05f, 0.05f, 0.05f)), 1e-6f);
}

TEST_F(OctreeUpdate, RecordThatLeavesTheRootDropsOutAndReportsInvalid) {
    POctreeData& low = inserted({-0.5f, -0.5f, -0.5f});
    inserted({0.5f, 0.5f, 0.5f});
    moveTo(low, {-3.0f, 0.0f, 0.0f});
    // The record is taken out of its old node before the root refuses it, so it ends in no tree
    // and the total drops to one.
    EXPECT_EQ(m_root.updateObject(&low), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(low.m_octree, nullptr);
    EXPECT_EQ(expectConsistentTree(m_root), 1u);
    EXPECT_EQ(m_root.updateObject(&low), Zizuz::ZE_RESULT_INVALID_ARGUMENT) << "in no tree, nothing is inserted";
    EXPECT_EQ(low.m_octree, nullptr);
    EXPECT_EQ(m_root.m_totalObjectCount, 1u);
}

TEST_F(OctreeUpdate, UpdatingTheTreeMovesEveryRecordThatLeftItsNode) {
    std::vector<POctreeData*> records;
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        for (float y : {-0.75f, 0.75f}) {
            records.push_back(&inserted({x, y, 0.5f}));
        }
    }
    ASSERT_EQ(expectConsistentTree(m_root), 8u);
    // Mirror every record through the centre: each leaves its node.
    for (POctreeData* each : records) {
        // The matrices are identities, so the cached position can be used directly as the new
        // centre of the box.
        moveTo(*each, -each->m_cachedPosition);
    }
    m_root.updateObjects();
    EXPECT_EQ(expectConsistentTree(m_root), 8u);
    for (POctreeData* each : records) {
        // All records started at z = 0.5 and must now lie at -0.5, in nodes whose centre is in the
        // lower half. A record left behind would fail here.
        EXPECT_EQ(each->m_cachedPosition[2], -0.5f);
        EXPECT_EQ(each->m_octree->m_center[2] < 0.0f, true);
    }
}

TEST_F(OctreeUpdate, CountsBelowTheListLengthsNeverMakeThePassOverrun) {
    POctree leaf;
    // Room for eight keeps all three records in one list at the root.
    makeRoot(leaf, Vector3(0, 0, 0), Vector3(1, 1, 1), 8);
    std::vector<POctreeData*> records;
    for (int index = 0; index < 3; ++index) {
        records.push_back(&record({0, 0, 0}));
        ASSERT_EQ(leaf.insertObject(records.back()), Zizuz::ZE_RESULT_NO_ERROR);
        // Each record is moved out of the root only after its insertion, which checked the old
        // position. The list then holds three records that an update would drop.
        moveTo(*records.back(), {5.0f, 0, 0});
    }
    // The stored total claims one record: only the head fits the pass.
    leaf.m_totalObjectCount = 1;
    // The pass handles no more records than the stored total allows. The head is dropped, and the
    // other two stay listed although they lie outside as well.
    leaf.updateObjects();
    EXPECT_EQ(records[0]->m_octree, nullptr) << "left the root";
    EXPECT_EQ(records[1]->m_octree, &leaf);
    EXPECT_EQ(records[2]->m_octree, &leaf);

    // A list whose links never come back to the head ends at the array's end.
    records[2]->m_next = records[1];
    leaf.m_totalObjectCount = 2;
    leaf.updateObjects();
    EXPECT_EQ(records[1]->m_octree, nullptr);
}

}  // namespace
