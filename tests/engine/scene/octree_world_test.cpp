// Octree worlds: their two roots, the frame operations on them, and a world
// read from a writer-made cluster with its nodes and records linked.
#include "engine/scene/octree_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/scene/octree_data.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/octree_test_support.h"
#include "tools/cluster/cluster_writer.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeChildren;
using Zizuz::PHierarchy::POctreeData;
using Zizuz::PHierarchy::POctreeWorld;
using ZizuzTest::expectConsistentTree;
using ZizuzTest::usedChildBlocks;
using namespace ZizuzTools;

using OctreeWorld = ZizuzTest::OctreeTest;

// A default world gives both roots a zero-sized box, so the later tests set a box before they
// insert anything. The limit of one object per node is what makes small trees enough here: two
// records in one root already exceed it.
TEST_F(OctreeWorld, RootsTakeTheWorldBoxAndLimits) {
    POctreeWorld world;
    for (POctree* root : {&world.m_octree, &world.m_dynamicOctree}) {
        EXPECT_EQ(root->m_maxLevel, 10u);
        EXPECT_EQ(root->m_objectsPerLevel, 1u);
        EXPECT_EQ(root->m_level, 0u);
        EXPECT_EQ(root->m_parent, nullptr);
        EXPECT_EQ(root->m_halfSize[0], 0.0f);
    }
}

TEST_F(OctreeWorld, FramesWithTimeResortOnlyTheDynamicTree) {
    // The world lives on the heap so that world.reset() can end it inside the test, while the
    // records and the block count are still there to check.
    auto world = std::make_unique<POctreeWorld>();
    for (POctree* root : {&world->m_octree, &world->m_dynamicOctree}) {
        makeRoot(*root, Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
    // The two records of a tree sit in opposite corners, so they fall into child 0 and child 7
    // once the root splits. Both trees get the same layout, so a difference between them later
    // comes from the frame operation and not from the data.
    POctreeData& still = record({-0.5f, -0.5f, -0.5f}, matrix());
    POctreeData& stillOther = record({0.5f, 0.5f, 0.5f}, matrix());
    POctreeData& moving = record({-0.5f, -0.5f, -0.5f}, matrix());
    POctreeData& movingOther = record({0.5f, 0.5f, 0.5f}, matrix());
    for (POctreeData* each : {&still, &stillOther}) {
        ASSERT_EQ(world->m_octree.insertObject(each), Zizuz::ZE_RESULT_NO_ERROR);
    }
    for (POctreeData* each : {&moving, &movingOther}) {
        ASSERT_EQ(world->m_dynamicOctree.insertObject(each), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // A child's index has bit 0 set for positive x, bit 1 for positive y and bit 2 for positive z.
    // The new centre (-0.5, 0.5, -0.5) is positive in y alone, so both records now belong in child
    // 2. They stay filed under child 0 until an update sorts their tree.
    moveTo(still, {-0.5f, 0.5f, -0.5f});
    moveTo(moving, {-0.5f, 0.5f, -0.5f});
    world->updateDynamicTree();
    EXPECT_EQ(moving.m_octree, &world->m_dynamicOctree.child(2));
    EXPECT_EQ(still.m_octree, &world->m_octree.child(0)) << "the static tree waits for a frame without time";
    // This call also covers the static root, so the record that moved before the first update is
    // picked up now and goes from child 0 to child 2.
    world->updateTrees();
    EXPECT_EQ(still.m_octree, &world->m_octree.child(2));

    // Taking one record out of each tree leaves one, which fits the limit of one object per node,
    // so a merge can fold the children back into the root. With both records in place the split
    // would have to stay. The dynamic merge gives back one of the two blocks in use, which leaves
    // 1, and mergeTrees gives back the other.
    ASSERT_EQ(POctree::removeObject(&movingOther), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(POctree::removeObject(&stillOther), Zizuz::ZE_RESULT_NO_ERROR);
    world->mergeDynamicTree();
    EXPECT_FALSE(world->m_dynamicOctree.hasChildren());
    EXPECT_TRUE(world->m_octree.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 1u);
    world->mergeTrees();
    EXPECT_FALSE(world->m_octree.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 0u);

    // A world that goes away gives its blocks back.
    ASSERT_EQ(world->m_dynamicOctree.insertObject(&stillOther), Zizuz::ZE_RESULT_NO_ERROR);
    // The dynamic root still holds the moving record, so inserting a second one splits it again
    // and takes one block from the pool. The destructor then has a block to return, which the
    // count of 0 after reset() shows.
    ASSERT_TRUE(world->m_dynamicOctree.hasChildren());
    EXPECT_EQ(usedChildBlocks(), 1u);
    world.reset();
    EXPECT_EQ(usedChildBlocks(), 0u);
}

// Where a member of an embedded node lies, from the base of its holder.
std::uint32_t offsetIn(Zizuz::PClassDescriptor* holder, const char* embedded, const char* member,
                       std::uint32_t element = 0) {
    // The sum runs from the holder's base to the embedded node, over the nodes before the wanted
    // one in an array, and on to the member inside that node. For element 5 of m_children it is
    // the offset of m_children plus 5 * sizeof(POctree) plus the member's own offset. For a single
    // embedded root the element stays 0.
    return ClusterWriter::memberOffsetFromBase(holder, embedded) + element * sizeof(POctree) +
           ClusterWriter::memberOffsetFromBase(POctree::getStaticClassDescriptor(), member);
}

// Pointers of one member: by record (class and member names) or, with no
// class, by its offset from the object's base.
FixupGroup pointers(const char* className, const char* memberName, std::uint32_t memberOffset,
                    std::vector<PointerFixup> records) {
    FixupGroup group;
    // The class name decides the form. With a name, memberOffset is not used, which is why
    // pointersOf can pass 0 for it; without one, memberName is not used.
    if (className != nullptr) {
        group.m_memberClass = className;
        group.m_memberName = memberName;
    } else {
        group.m_member = memberOffset;
        group.m_memberByOffset = true;
    }
    group.m_kind = GroupKind::kList;
    group.m_noElement = true;
    group.m_pointers = std::move(records);
    return group;
}

// Serves pointers inside an embedded POctree. They belong to the node's class and not to the
// holder's, so the place is given as an offset worked out by offsetIn.
FixupGroup pointersAt(std::uint32_t memberOffset, std::vector<PointerFixup> records) {
    return pointers(nullptr, nullptr, memberOffset, std::move(records));
}

// Serves pointers that are direct members of the listed class, here those of POctreeData.
FixupGroup pointersOf(const char* className, const char* memberName, std::vector<PointerFixup> records) {
    return pointers(className, memberName, 0, std::move(records));
}

// Finds the first instance list whose class is exactly T; a list of a derived class does not
// match. The index is handed on without a check against the list's count, so the caller must know
// how many objects were stored. Null means that no list of the class was found.
template <class T>
T* loadedObject(Zizuz::PCluster& cluster, std::uint32_t index) {
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_class == T::getStaticClassDescriptor()) {
            // The cast goes through PBase so that the step down to T can adjust the address if the
            // base does not lie at the start of the object.
            return static_cast<T*>(static_cast<Zizuz::PBase*>(list->getInstance(index)));
        }
    }
    return nullptr;
}

// Ways a stored world is damaged: a child block that is also its own
// grandchildren (a loop), and a child naming the other root as its parent.
enum class StoredWorldDamage { kNone, kChildBlockLoop, kForeignParent };

// A writer-made cluster of a world: a dynamic root split once, whose lower
// octant holds one record, and a static root that is a leaf with one record.
std::vector<std::uint8_t> storedWorldBytes(StoredWorldDamage damage) {
    // The world is first built from live objects, whose bytes become the images in the lists. The
    // links between them are not set on the live objects but described as pointer fix-ups, since a
    // stored address would mean nothing to the reader.
    Zizuz::PClassDescriptor* worldClass = POctreeWorld::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* childrenClass = POctreeChildren::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* dataClass = POctreeData::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* boundsClass = Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor();
    ClusterWriter writer;
    writer.describeHeaderClasses();

    auto stored = std::make_unique<POctreeWorld>();
    stored->m_center = Vector3(0, 0, 0);
    stored->m_halfSize = Vector3(1, 1, 1);
    for (POctree* root : {&stored->m_octree, &stored->m_dynamicOctree}) {
        root->m_center = Vector3(0, 0, 0);
        root->m_halfSize = Vector3(1, 1, 1);
        // The total covers a node and what lies below it, so both roots count 1. The current count
        // covers the node's own records: the static root is set to 1 because it holds its record
        // itself, while in the dynamic tree child 0 gets that count.
        root->m_totalObjectCount = 1;
    }
    stored->m_octree.m_currentObjectCount = 1;
    POctreeChildren block;
    for (std::uint32_t index = 0; index < 8; ++index) {
        POctree& child = block.m_children[index];
        child.m_level = 1;
        child.m_halfSize = Vector3(0.5f, 0.5f, 0.5f);
        for (int axis = 0; axis < 3; ++axis) {
            // Bit 0 of the index picks the side on x, bit 1 on y and bit 2 on z. Index 3 is binary
            // 011, which gives the centre (0.5, 0.5, -0.5).
            child.m_center[axis] = (index & (1u << axis)) != 0 ? 0.5f : -0.5f;
        }
    }
    block.m_children[0].m_currentObjectCount = 1;
    block.m_children[0].m_totalObjectCount = 1;
    Zizuz::PRendering::PMeshInstanceBounds boxes[2];
    for (Zizuz::PRendering::PMeshInstanceBounds& box : boxes) {
        for (int axis = 0; axis < 3; ++axis) {
            // A minimum of -0.6 and a size of 0.2 put the box's centre at -0.5 on the three axes.
            // That is the centre of child 0, where the dynamic record is filed, and it also lies
            // inside the static root.
            box.m_min[axis] = -0.6f;
            box.m_size[axis] = 0.2f;
        }
    }
    POctreeData records[2] = {POctreeData(&boxes[0]), POctreeData(&boxes[1])};

    writer.addClassFromRuntime(boundsClass);
    writer.addClassFromRuntime(dataClass);
    writer.addClassFromRuntime(childrenClass);
    writer.addClassFromRuntime(worldClass);
    InstanceList boundsList;
    boundsList.m_class = boundsClass->m_name;
    boundsList.m_count = 2;
    for (auto& box : boxes) {
        boundsList.m_objects.push_back(ClusterWriter::imageOf(boundsClass, &box));
    }
    const std::uint32_t boundsAt = writer.addList(boundsList);
    // The lists' positions, known before they are added.
    const std::uint32_t dataAt = boundsAt + 1;
    // The data list refers to the children and world lists before they exist, so their positions
    // are worked out from the first one. This holds as long as the lists are added in the order
    // bounds, data, children, world with nothing between them; the checks on addList's results
    // catch a change of that order.
    const std::uint32_t childrenAt = boundsAt + 2;
    const std::uint32_t worldAt = boundsAt + 3;

    InstanceList dataList;
    dataList.m_class = dataClass->m_name;
    dataList.m_count = 2;
    for (auto& each : records) {
        dataList.m_objects.push_back(ClusterWriter::imageOf(dataClass, &each));
    }
    const std::uint32_t dynamicRootOffset = ClusterWriter::memberOffsetFromBase(worldClass, "m_dynamicOctree");
    const std::uint32_t staticRootOffset = ClusterWriter::memberOffsetFromBase(worldClass, "m_octree");
    const std::uint32_t firstChildOffset = ClusterWriter::memberOffsetFromBase(childrenClass, "m_children");
    // In a fix-up the first number is the object that holds the pointer, the second the target
    // object in the target list, and then come that list and the offset inside the target. Record
    // 0 therefore points at the first child of block 0, and record 1 at the static root inside
    // world 0.
    dataList.m_pointerFixups.push_back(
        pointersOf("POctreeData", "m_octree", {{0, 0, childrenAt, firstChildOffset, 0, -1}, {1, 0, worldAt, staticRootOffset, 0, -1}}));
    dataList.m_pointerFixups.push_back(
        pointersOf("POctreeData", "m_bounds", {{0, 0, boundsAt, 0, 0, -1}, {1, 1, boundsAt, 0, 0, -1}}));
    // Both records are alone in their nodes, so their previous and next links point back at
    // themselves and form a ring of one.
    for (const char* link : {"m_prev", "m_next"}) {
        dataList.m_pointerFixups.push_back(
            pointersOf("POctreeData", link, {{0, 0, dataAt, 0, 0, -1}, {1, 1, dataAt, 0, 0, -1}}));
    }
    EXPECT_EQ(writer.addList(dataList), dataAt);

    InstanceList childrenList;
    childrenList.m_class = childrenClass->m_name;
    childrenList.m_count = 1;
    childrenList.m_objects.push_back(ClusterWriter::imageOf(childrenClass, &block));
    for (std::uint32_t index = 0; index < 8; ++index) {
        // The eight parent pointers lie at different offsets, so they need a fix-up group each.
        // With kForeignParent child 6 alone names the static root: a valid node of the same world,
        // but not the one whose block it sits in.
        const std::uint32_t parentOffset =
            damage == StoredWorldDamage::kForeignParent && index == 6 ? staticRootOffset : dynamicRootOffset;
        childrenList.m_pointerFixups.push_back(pointersAt(offsetIn(childrenClass, "m_children", "m_parent", index),
                                                          {{0, 0, worldAt, parentOffset, 0, -1}}));
    }
    if (damage == StoredWorldDamage::kChildBlockLoop) {
        // Child 5 gets the block it lives in as its own children. A walk down through child 5
        // would come back to the same eight nodes and never reach a leaf.
        childrenList.m_pointerFixups.push_back(
            pointersAt(offsetIn(childrenClass, "m_children", "m_octreeChildren", 5), {{0, 0, childrenAt, 0, 0, -1}}));
    }
    // Element 0 is the default, so this sets child 0's record pointer to record 0. It is the other
    // half of record 0's m_octree link; the two must agree for the tree to be consistent.
    childrenList.m_pointerFixups.push_back(
        pointersAt(offsetIn(childrenClass, "m_children", "m_octreeData"), {{0, 0, dataAt, 0, 0, -1}}));
    EXPECT_EQ(writer.addList(childrenList), childrenAt);

    InstanceList worldList;
    worldList.m_class = worldClass->m_name;
    worldList.m_count = 1;
    worldList.m_objects.push_back(ClusterWriter::imageOf(worldClass, stored.get()));
    // The static root of world 0 takes record 1, matching that record's m_octree link above.
    worldList.m_pointerFixups.push_back(
        pointersAt(offsetIn(worldClass, "m_octree", "m_octreeData"), {{0, 1, dataAt, 0, 0, -1}}));
    worldList.m_pointerFixups.push_back(
        pointersAt(offsetIn(worldClass, "m_dynamicOctree", "m_octreeChildren"), {{0, 0, childrenAt, 0, 0, -1}}));
    EXPECT_EQ(writer.addList(worldList), worldAt);
    return writer.write(ByteOrder::kLittle);
}



TEST_F(OctreeWorld, WorldReadFromAClusterIsLinkedAndUpdates) {
    // The tests of this program may run alone or in another order, so whichever comes first starts
    // the serialization.
    if (!Zizuz::PSerialization::isSerializationInitialized()) {
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
    }
    std::vector<std::uint8_t> bytes = storedWorldBytes(StoredWorldDamage::kNone);
    auto cluster = std::make_unique<Zizuz::PCluster>();
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *cluster), Zizuz::ZE_RESULT_NO_ERROR);

    auto* world = loadedObject<POctreeWorld>(*cluster, 0);
    auto* loadedBlock = loadedObject<POctreeChildren>(*cluster, 0);
    auto* moving = loadedObject<POctreeData>(*cluster, 0);
    auto* resting = loadedObject<POctreeData>(*cluster, 1);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(loadedBlock, nullptr);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(world->m_halfSize[1], 1.0f);
    // The block's memory belongs to the cluster, so it must not be handed to the block pool when
    // the tree is merged. The pool's count of 0 after mergeTrees below goes with this flag.
    EXPECT_FALSE(loadedBlock->m_fromPool) << "a cluster's block";
    EXPECT_EQ(world->m_dynamicOctree.m_octreeChildren, loadedBlock);
    EXPECT_EQ(loadedBlock->m_children[3].m_parent, &world->m_dynamicOctree);
    EXPECT_EQ(moving->m_octree, &loadedBlock->m_children[0]);
    EXPECT_EQ(resting->m_octree, &world->m_octree);
    EXPECT_EQ(moving->m_bounds, loadedObject<Zizuz::PRendering::PMeshInstanceBounds>(*cluster, 0));
    EXPECT_EQ(expectConsistentTree(world->m_dynamicOctree), 1u);
    EXPECT_EQ(expectConsistentTree(world->m_octree), 1u);

    // The dynamic record crosses into the upper octant; a frame without time
    // re-sorts both trees, then the merge folds the cluster's block away.
    moving->m_bounds->m_min[0] = 0.4f;
    // With the size still 0.2, a minimum of 0.4 moves the centre to 0.5 on x and y while z stays
    // at -0.5. Bits 0 and 1 are set, so the record belongs in child 3.
    moving->m_bounds->m_min[1] = 0.4f;
    world->updateTrees();
    EXPECT_EQ(moving->m_octree, &loadedBlock->m_children[3]);
    EXPECT_NEAR(moving->m_cachedPosition[0], 0.5f, 1e-6f);
    EXPECT_EQ(resting->m_octree, &world->m_octree);
    EXPECT_EQ(expectConsistentTree(world->m_dynamicOctree), 1u);
    // One record in the whole dynamic tree fits the limit of one per node, so the children fold
    // away and the record moves up from child 3 to the root.
    world->mergeTrees();
    EXPECT_FALSE(world->m_dynamicOctree.hasChildren());
    EXPECT_EQ(moving->m_octree, &world->m_dynamicOctree);
    EXPECT_EQ(usedChildBlocks(), 0u);
    EXPECT_EQ(expectConsistentTree(world->m_dynamicOctree), 1u);
    // The world, block and record pointers taken above lead into the cluster's objects and must
    // not be used after this.
    cluster.reset();
}

// Damaged links load (every pointer has a target) but the cluster's fix-ups
// refuse the world before an update or merge could walk the tree.
TEST_F(OctreeWorld, AWorldWithANodeLinkedOutOfItsTreeIsRefused) {
    if (!Zizuz::PSerialization::isSerializationInitialized()) {
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
    }
    for (StoredWorldDamage damage : {StoredWorldDamage::kChildBlockLoop, StoredWorldDamage::kForeignParent}) {
        std::vector<std::uint8_t> bytes = storedWorldBytes(damage);
        auto cluster = std::make_unique<Zizuz::PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        // Reading succeeds even for the damaged worlds, because each link leads to an existing
        // object. The refusal comes from runFixups, so the two results are checked separately.
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *cluster), Zizuz::ZE_RESULT_NO_ERROR);
        // The sink is set up after the read, so the single line expected below is the message of
        // the fix-ups.
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(cluster->runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        std::vector<std::string> lines = sink.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("octree world of class 'POctreeWorld'"), std::string::npos) << lines[0];
        cluster.reset();
    }
    EXPECT_EQ(usedChildBlocks(), 0u);
}

}  // namespace
