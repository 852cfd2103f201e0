/*
 * Walks the live objects of a class in a cluster and compares them, in order, with the addresses
 * the tests got when allocating. The iterator moves through the cluster's instance lists, takes
 * those whose class is or derives from the one asked for, and skips free slots inside them. The
 * tests free chosen slots, leave lists without live objects and mix in unrelated classes, so that
 * both the step between slots and the step between lists are exercised.
 */
#include "engine/core/cluster_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cluster.h"
#include "tests/engine/core/cluster_test_classes.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PClusterObjectIterator;
using namespace ZizuzTest;

std::vector<void*> objectsOf(PCluster& cluster, PClassDescriptor* descriptor) {
    std::vector<void*> objects;
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, &cluster, descriptor); !iterator.atEnd(); iterator.advance()) {
        objects.push_back(iterator.object());
    }
    return objects;
}

// The tests use static class descriptors throughout, so SetUp() starts reflection before each of
// them.
class ClusterIterator : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(ClusterIterator, AClusterWithoutTheClassEndsAtOnce) {
    PCluster cluster;
    ASSERT_NE(cluster.create(2, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, PTestShape::getStaticClassDescriptor());
    EXPECT_TRUE(iterator.atEnd());
    EXPECT_EQ(iterator.m_remaining, 0);
    EXPECT_EQ(iterator.classMatches(), 1);
    PCluster empty;
    EXPECT_TRUE(objectsOf(empty, PTestShape::getStaticClassDescriptor()).empty());
}

TEST_F(ClusterIterator, FreedSlotsAreSkippedAtTheStartAndInTheMiddle) {
    PCluster cluster;
    auto* circles = static_cast<PTestCircle*>(cluster.create(6, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    // Freeing 0, 1 and 3 of six slots leaves 2, 4 and 5: a gap of two before the first live object
    // and a single gap between live ones.
    for (int index : {0, 1, 3}) {
        ASSERT_EQ(cluster.deleteObject(&circles[index]), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(objectsOf(cluster, PTestCircle::getStaticClassDescriptor()),
              (std::vector<void*>{&circles[2], &circles[4], &circles[5]}));
    PClusterObjectIterator iterator;
    unsigned char* first = Zizuz::instanceListIteratorBegin(iterator, cluster.m_instanceLists.first());
    EXPECT_EQ(first, reinterpret_cast<unsigned char*>(&circles[2]));
    EXPECT_EQ(iterator.m_index, 2);
    // The remaining count includes the object the iterator stands on: 2, 4 and 5 are three.
    EXPECT_EQ(iterator.m_remaining, 3);
}

TEST_F(ClusterIterator, SubclassListsAreVisitedAndEmptyListsPassedOver) {
    PCluster cluster;
    auto* circle = static_cast<PTestCircle*>(cluster.create(1, PTestCircle::getStaticClassDescriptor(), 0));
    // This list starts with four free slots and no live object. The later allocateObject() call
    // takes a slot from it, which is why box comes before the rounded boxes although it was
    // allocated after them.
    ASSERT_NE(cluster.allocateFreeListInstances(4, PTestBox::getStaticClassDescriptor()), nullptr);
    ASSERT_NE(cluster.create(3, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    auto* rounded = static_cast<PTestRoundedBox*>(cluster.create(2, PTestRoundedBox::getStaticClassDescriptor(), 0));
    void* box = cluster.allocateObject(PTestBox::getStaticClassDescriptor(), 4);
    std::vector<void*> boxes = objectsOf(cluster, PTestBox::getStaticClassDescriptor());
    EXPECT_EQ(boxes, (std::vector<void*>{box, &rounded[0], &rounded[1]}));
    std::vector<void*> shapes = objectsOf(cluster, PTestShape::getStaticClassDescriptor());
    EXPECT_EQ(shapes, (std::vector<void*>{circle, box, &rounded[0], &rounded[1]}));
    // One circle, one box, three vectors and two rounded boxes make 7; the three unused box slots
    // do not count.
    EXPECT_EQ(objectsOf(cluster, Zizuz::getPBaseClassDescriptor()).size(), 7u);
}

TEST_F(ClusterIterator, ListsWithNoLiveObjectsArePassedOver) {
    PCluster cluster;
    ASSERT_NE(cluster.allocateFreeListInstances(3, PTestCircle::getStaticClassDescriptor()), nullptr);
    PClusterObjectIterator iterator;
    // The list has three slots but nothing live in them, so there is no first object to return.
    EXPECT_EQ(Zizuz::instanceListIteratorBegin(iterator, cluster.m_instanceLists.first()), nullptr);
    EXPECT_TRUE(objectsOf(cluster, PTestCircle::getStaticClassDescriptor()).empty());
}

TEST_F(ClusterIterator, SixteenBitChainsOfSmallClassesAreFollowed) {
    TinyClass<std::uint16_t> shortClass("PTestShortIterated");
    PCluster cluster;
    // With 300 slots the indices go past 255, so links cut down to 8 bits would lead to the wrong
    // slots.
    Zizuz::PInstanceList* list = cluster.allocateFreeListInstances(300, shortClass.get());
    ASSERT_NE(list, nullptr);
    std::vector<void*> slots;
    for (int i = 0; i < 300; ++i) {
        slots.push_back(list->allocateSlot());
    }
    std::vector<void*> expected;
    for (int i = 0; i < 300; ++i) {
        // Frees 0, 7, 14 and so on up to 294, which is 43 slots, and also the last one, 299. That
        // leaves 256 live objects, with gaps at both ends of the list.
        if (i % 7 == 0 || i == 299) {
            ASSERT_EQ(list->destroyInstance(slots[i]), Zizuz::ZE_RESULT_NO_ERROR);
        } else {
            expected.push_back(slots[i]);
        }
    }
    EXPECT_EQ(objectsOf(cluster, shortClass.get()), expected);
}

}  // namespace
