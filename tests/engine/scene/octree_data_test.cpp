// Octree records: the cached centre, the blank record of the reflection and
// what destroying a record does to its node.
#include "engine/scene/octree_data.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/scene/octree.h"
#include "tests/engine/scene/octree_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeData;

using OctreeData = ZizuzTest::OctreeTest;

// The box stores its minimum and size, not its maximum, so the centre is min + size / 2: 1 + 2 / 2
// = 2, 2 + 4 / 2 = 4 and 3 + 6 / 2 = 6. With no matrix set, that is already the cached position.
TEST_F(OctreeData, CachedPositionIsTheBoxCentrePlacedByTheWorldMatrix) {
    Zizuz::PRendering::PMeshInstanceBounds box;
    box.m_min[0] = 1.0f;
    box.m_min[1] = 2.0f;
    box.m_min[2] = 3.0f;
    box.m_size[0] = 2.0f;
    box.m_size[1] = 4.0f;
    box.m_size[2] = 6.0f;
    POctreeData loose(&box);
    EXPECT_EQ(loose.m_cachedPosition[0], 2.0f);
    EXPECT_EQ(loose.m_cachedPosition[1], 4.0f);
    EXPECT_EQ(loose.m_cachedPosition[2], 6.0f);

    // A quarter turn about z, then a move by (10, 0, -1): (2, 4, 6) goes to (-4, 2, 6) + (10, 0, -1).
    box.m_worldMatrix = matrix(Zizuz::Math::Matrix4::translation(Vector3(10, 0, -1)) *
                               Zizuz::Math::Matrix4::rotationZ(1.5707964f));
    // The record points at the box and so sees the new matrix at once, but the cached centre is a
    // stored value. It has to be refreshed by this call whenever the box or its matrix changes.
    loose.updateCachedPosition();
    EXPECT_NEAR(loose.m_cachedPosition[0], 6.0f, 1e-5f);
    EXPECT_NEAR(loose.m_cachedPosition[1], 2.0f, 1e-5f);
    EXPECT_NEAR(loose.m_cachedPosition[2], 5.0f, 1e-5f);
    EXPECT_EQ(loose.getBoundsWorldMatrix(), box.m_worldMatrix);
}

TEST_F(OctreeData, BlankRecordRefersToTheDefaultBoundsAndLinksToItself) {
    Zizuz::PClassDescriptor* descriptor = POctreeData::getStaticClassDescriptor();
    EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor));
    // Raw storage with the record's alignment, since constructInstance builds the object in memory
    // supplied by the caller.
    alignas(POctreeData) unsigned char storage[sizeof(POctreeData)];
    ASSERT_TRUE(descriptor->constructInstance(storage));
    auto* blank = std::launder(reinterpret_cast<POctreeData*>(storage));
    EXPECT_EQ(blank->m_bounds, Zizuz::PClassDescriptor::getDefaultInstance(
                                   Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor()));
    // An unlinked record is a ring of one. Links that are not null let list code follow them
    // without a special case.
    EXPECT_EQ(blank->m_prev, blank);
    EXPECT_EQ(blank->m_next, blank);
    EXPECT_EQ(blank->m_octree, nullptr);
    // The storage is a plain array, so the destructor must be called by hand. With m_octree null
    // there is no node to leave.
    blank->~POctreeData();
}

TEST_F(OctreeData, DestroyingARecordTakesItOutOfItsNode) {
    POctree leaf;
    // With 4 as the last argument, three records at the same point stay together in this one node,
    // which the link checks below rely on.
    makeRoot(leaf, Vector3(0, 0, 0), Vector3(1, 1, 1), 4);
    POctreeData& first = record({0, 0, 0});
    POctreeData& third = record({0, 0, 0});
    ASSERT_EQ(leaf.insertObject(&first), Zizuz::ZE_RESULT_NO_ERROR);
    {
        // Lives in an inner block so that it is destroyed while still linked between the other
        // two.
        POctreeData middle(first.m_bounds);
        ASSERT_EQ(leaf.insertObject(&middle), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(leaf.insertObject(&third), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(first.m_next, &middle);
        EXPECT_EQ(third.m_prev, &middle);
    }
    // The two neighbours now point at each other and the ring closes from third back to first. A
    // link left on middle would refer to a dead stack object.
    EXPECT_EQ(first.m_next, &third);
    EXPECT_EQ(third.m_prev, &first);
    EXPECT_EQ(third.m_next, &first);
    EXPECT_EQ(leaf.m_currentObjectCount, 2u);
    EXPECT_EQ(leaf.m_totalObjectCount, 2u);
    EXPECT_EQ(ZizuzTest::expectConsistentTree(leaf), 2u);
}

// The head of a split leaf's list goes: the leaf's head moves on and every
// count up to the root drops, as removeObject does.
TEST_F(OctreeData, DestroyingAHeadRecordMovesTheHeadAndTheCountsUpToTheRoot) {
    POctree root;
    makeRoot(root, Vector3(0, 0, 0), Vector3(1, 1, 1));
    POctreeData& other = inserted(root, {0.5f, 0.5f, 0.5f});
    Zizuz::PWorldMatrix* shared = matrix();
    // Created before head, which borrows its bounds, but inserted after it, so that head comes
    // first in the leaf's list.
    POctreeData& kept = record({-0.5f, -0.5f, -0.5f}, shared);
    auto* head = new POctreeData(kept.m_bounds);
    ASSERT_EQ(root.insertObject(head), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(root.insertObject(&kept), Zizuz::ZE_RESULT_NO_ERROR);
    // Saved now, because the record cannot be asked for its node once it is deleted.
    POctree* leaf = head->m_octree;
    // Guards the setup: if the root had not split, the leaf and root counts below would belong to
    // the same node and prove nothing about the path upwards.
    ASSERT_NE(leaf, &root);
    ASSERT_EQ(leaf->m_octreeData, head);
    ASSERT_EQ(root.m_totalObjectCount, 3u);
    delete head;
    EXPECT_EQ(leaf->m_octreeData, &kept);
    EXPECT_EQ(leaf->m_currentObjectCount, 1u);
    // The root's total covers its whole subtree, so it falls from 3 to 2 although the record sat
    // in a lower node.
    EXPECT_EQ(root.m_totalObjectCount, 2u);
    EXPECT_EQ(ZizuzTest::expectConsistentTree(root), 2u);
    EXPECT_NE(other.m_octree, nullptr);
}

// A node that goes first leaves its records in no tree, so that their own
// destruction later touches nothing of it.
TEST_F(OctreeData, ANodeThatGoesLeavesItsRecordsInNoTree) {
    POctreeData& first = record({0, 0, 0});
    POctreeData& second = record({0, 0, 0});
    {
        POctree leaf;
        makeRoot(leaf, Vector3(0, 0, 0), Vector3(1, 1, 1), 4);
        ASSERT_EQ(leaf.insertObject(&first), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(leaf.insertObject(&second), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The leaf was destroyed at the end of the block above. Null is also what a blank record
    // holds, so destroying these records later has no node to update.
    EXPECT_EQ(first.m_octree, nullptr);
    EXPECT_EQ(second.m_octree, nullptr);
}

}  // namespace
