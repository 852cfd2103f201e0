/*
 * Exercises the cluster as the owner of objects: they live in instance lists, whose headers come
 * from a pool and whose memory is either their own or carved from a reserved block. The tests
 * create, delete and reuse objects, then look at the lists, free slots and counters to see what
 * the cluster kept or released. Refused requests and an exhausted heap must leave the cluster
 * without half-made lists. Later tests cover clusters that absorb another or own a chained one,
 * where each object must be destroyed once and the heap must end up balanced.
 */
#include "engine/core/cluster.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/class_layout.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PInstanceList;
using namespace ZizuzTest;

std::uint32_t listCount(PCluster& cluster) {
    std::uint32_t count = 0;
    for (PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr; list = cluster.m_instanceLists.next(list)) {
        ++count;
    }
    return count;
}

std::uint32_t freeHeaders(PCluster& cluster) {
    std::uint32_t count = 0;
    // Free headers are chained through their own memory: the first pointer-sized bytes of each
    // hold the address of the next. Headers in use are not in this chain and are not counted.
    for (void* header = cluster.m_headerPool.m_freeList; header != nullptr; header = *static_cast<void**>(header)) {
        ++count;
    }
    return count;
}

class Cluster : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(Cluster, ANewClusterIsEmptyWithItsHeaderPool) {
    PCluster cluster;
    EXPECT_TRUE(cluster.m_instanceLists.isEmpty());
    EXPECT_EQ(cluster.m_memoryBlocks, nullptr);
    EXPECT_EQ(cluster.m_world, nullptr);
    EXPECT_EQ(cluster.m_stateFlags, 3u);
    EXPECT_STREQ(cluster.m_headerPool.m_name, "PInstanceList");
    EXPECT_EQ(cluster.m_headerPool.m_elementsPerChunk, 20u);
    EXPECT_EQ(cluster.m_headerPool.m_elementSize, sizeof(PInstanceList));
    PClassDescriptor* descriptor = PCluster::getStaticClassDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PCluster");
    EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_EQ(descriptor->m_parent, Zizuz::getPBaseClassDescriptor());
}

TEST_F(Cluster, CreatedObjectsStartFromTheClassDefault) {
    PCluster cluster;
    void* first = cluster.create(3, PTestRoundedBox::getStaticClassDescriptor(), 0);
    ASSERT_NE(first, nullptr);
    auto* boxes = static_cast<PTestRoundedBox*>(first);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(boxes[i].m_cornerRadius, 0.25f);
        boxes[i].m_extent.m_x = 1.0f;
        boxes[i].m_extent.m_y = static_cast<float>(i);
        // The area is 4 * x * y, so with x = 1 the three boxes give 0, 4 and 8. The call also
        // needs a valid virtual table in each element, not just in the first.
        EXPECT_FLOAT_EQ(boxes[i].area(), 4.0f * static_cast<float>(i)) << "a working virtual table";
    }
    PInstanceList* list = cluster.m_instanceLists.first();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_count, 3u);
    EXPECT_EQ(list->m_live, 3u);
    // The marker for "no free slot" depends on the instance size, so it has to be asked for with
    // the size of the list's own class.
    EXPECT_EQ(list->m_freeHead, PInstanceList::noFreeSlot(sizeof(PTestRoundedBox))) << "no free chain";
    EXPECT_EQ(list->m_firstInstance, first);
    EXPECT_EQ(list->m_ownsData, 1);
    Zizuz::PTypedObject typed = cluster.createForScript(PTestCircle::getStaticClassDescriptor());
    ASSERT_NE(typed.m_object, nullptr);
    EXPECT_EQ(typed.m_classDescriptor, PTestCircle::getStaticClassDescriptor());
}

TEST_F(Cluster, CreationRefusesWhatCannotBeBuilt) {
    PCluster cluster;
    RecordingSink sink;
    EXPECT_EQ(cluster.create(0, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_TRUE(sink.lines().empty()) << "an empty request is no error";
    EXPECT_EQ(cluster.create(1, PTestHandle::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_EQ(cluster.createForScript(PTestShape::getStaticClassDescriptor()).m_object, nullptr);
    // One circle needs 16 bytes, so a request with 8 is refused before a list is linked in, as the
    // isEmpty() check at the end confirms.
    EXPECT_EQ(cluster.allocateInstanceList(8, 1, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    std::vector<std::string> expected = {
        "Class 'PTestHandle' has no default constructor and cannot be allocated with PCluster::create()\n",
        "Class 'PTestShape' is abstract and an instance list cannot be allocated\n",
        "Trying to allocate list of 1 'PTestCircle' instances in 8 bytes when 16 bytes are required\n",
    };
    EXPECT_EQ(sink.lines(), expected);
    EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{1, 1, 1}));
    EXPECT_TRUE(cluster.m_instanceLists.isEmpty());
}

TEST_F(Cluster, DeletingAnObjectTwiceGivesNameExists) {
    PCluster cluster;
    auto* circles = static_cast<PTestCircle*>(cluster.create(3, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    EXPECT_EQ(cluster.deleteObject(&circles[1]), Zizuz::ZE_RESULT_NO_ERROR);
    // The address still lies within a list, but its slot is already free, which gives a different
    // result from an address that belongs to no list, such as the stack object or null below.
    EXPECT_EQ(cluster.deleteObject(&circles[1]), Zizuz::ZE_RESULT_NAME_EXISTS);
    PTestCircle outside;
    EXPECT_EQ(cluster.deleteObject(&outside), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(cluster.deleteObject(nullptr), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(cluster.deleteObjectForScript(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    // The refused second deletion must not lower the counter again: 3 - 1 = 2.
    EXPECT_EQ(cluster.m_instanceLists.first()->m_live, 2u);
    EXPECT_EQ(cluster.deleteObject(&circles[0]), Zizuz::ZE_RESULT_NO_ERROR);
    // This removes the last live object, and the list's memory goes with it, so circles must not
    // be used after this line.
    EXPECT_EQ(cluster.deleteObject(&circles[2]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(cluster.m_instanceLists.isEmpty()) << "an emptied list of its own memory goes";
}

TEST_F(Cluster, SingleObjectsReuseFreeSlotsBeforeNewLists) {
    PCluster cluster;
    PClassDescriptor* child = PTestChild::getStaticClassDescriptor();
    std::vector<void*> objects;
    for (int i = 0; i < 3; ++i) {
        // New lists are made with two slots here, so three objects need two lists and leave one
        // slot of the second free.
        objects.push_back(cluster.allocateObject(child, 2));
        ASSERT_NE(objects.back(), nullptr);
    }
    EXPECT_EQ(listCount(cluster), 2u);
    ASSERT_EQ(cluster.deleteObject(objects[0]), Zizuz::ZE_RESULT_NO_ERROR);
    // Two slots are free at this point, one in each list, and the one in the first list is taken.
    // That list still exists because objects[1] keeps it alive.
    EXPECT_EQ(cluster.allocateObject(child, 2), objects[0]);
    EXPECT_EQ(listCount(cluster), 2u);
    EXPECT_NE(cluster.allocateObject(child, 2), nullptr);
    EXPECT_EQ(listCount(cluster), 2u) << "the second list still had a slot";
}

TEST_F(Cluster, ListsCarvedFromAReservedBlockStayWhenEmptied) {
    PCluster cluster;
    EXPECT_EQ(cluster.reserveMemory(0, 0, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // The second size may not be larger than the first.
    EXPECT_EQ(cluster.reserveMemory(64, 128, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    ASSERT_EQ(cluster.reserveMemory(1000, 256, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(cluster.reserveMemory(1000, 256, 3), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(freeHeaders(cluster), 3u) << "the block donates its headers";
    auto* circles = static_cast<PTestCircle*>(cluster.create(4, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    PInstanceList* carved = cluster.m_instanceLists.first();
    EXPECT_EQ(carved->m_ownsData, 0);
    EXPECT_TRUE(cluster.isInMemoryBlock(circles));
    // Four circles of 16 bytes take 64 bytes of the block.
    EXPECT_EQ(cluster.m_memoryBlocks->m_used, 4 * sizeof(PTestCircle));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(cluster.deleteObject(&circles[i]), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The carved list does not own its memory, so unlike an emptied list that does, it stays
    // linked with its four slots free.
    EXPECT_EQ(cluster.m_instanceLists.first(), carved);
    EXPECT_EQ(carved->m_count, 4u);
    EXPECT_EQ(carved->m_live, 0u);
    // What no longer fits in the block gets memory of its own.
    void* large = cluster.create(20, PTestCircle::getStaticClassDescriptor(), 0);
    ASSERT_NE(large, nullptr);
    // Twenty circles need 320 bytes. The cluster puts them in a separate list that owns its
    // memory, linked in after the carved one.
    EXPECT_FALSE(cluster.isInMemoryBlock(large));
    EXPECT_EQ(cluster.m_instanceLists.last()->m_ownsData, 1);
}

TEST_F(Cluster, AHeaderClassListHoldsOneInstanceWithItsPayload) {
    PCluster cluster;
    PClassDescriptor* chunk = PTestChunk::getStaticClassDescriptor();
    // The byte count would be enough for two headers with two children each, but a list of such a
    // class may hold just one instance.
    EXPECT_EQ(cluster.allocateInstanceList(PTestChunk::sizeWithChildren(2) * 2, 2, chunk, 0), nullptr);
    PInstanceList* list = cluster.allocateInstanceList(PTestChunk::sizeWithChildren(3), 1, chunk, 0);
    ASSERT_NE(list, nullptr);
    // m_spare is the room behind the header in bytes, here exactly three children.
    EXPECT_EQ(list->m_spare, 3 * sizeof(PTestChild));
    // allocateInstanceList() supplies memory without constructing the object, so the test builds
    // the header and then its children in place. m_childCount must match the number of children
    // really built, since visiting and destroying them both rely on it.
    auto* header = ::new (list->m_data) PTestChunk();
    header->m_childCount = 3;
    for (std::uint32_t i = 0; i < 3; ++i) {
        ::new (header->children() + i) PTestChild();
    }
    struct Counting : Zizuz::PIChildClassVisitor {
        Counting() : PIChildClassVisitor(Zizuz::PClassLayoutInterface::getDefault()) {}
        void visit(void* first, std::uint32_t count, Zizuz::PType* type, std::uint32_t) override {
            m_first = first;
            // Counts add up over the calls, while m_first and m_type keep the latest one. Children
            // reported singly from the front would therefore leave m_first at the third child and
            // fail the comparison with children().
            m_count += count;
            m_type = type;
        }
        void* m_first = nullptr;
        std::uint32_t m_count = 0;
        Zizuz::PType* m_type = nullptr;
    } counting;
    chunk->visitChildClasses(list->m_firstInstance, &counting);
    EXPECT_EQ(counting.m_first, header->children());
    EXPECT_EQ(counting.m_count, 3u);
    EXPECT_EQ(counting.m_type, PTestChild::getStaticClassDescriptor());
    // The counter is static and shared with other tests, so only the difference is meaningful.
    std::uint32_t before = PTestChild::s_destroyed;
    cluster.releaseContents();
    EXPECT_EQ(PTestChild::s_destroyed, before + 3) << "the payload's children go with their header";
}

TEST_F(Cluster, WithoutMemoryNothingIsAllocated) {
    PCluster cluster;
    // Declared after the cluster and thus destroyed before it, so the cluster is torn down with
    // the heap working again.
    ZizuzTest::HeapExhaustion exhausted;
    EXPECT_EQ(cluster.reserveMemory(4096, 4096, 2), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(cluster.m_memoryBlocks, nullptr);
    EXPECT_EQ(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_EQ(cluster.allocateObject(PTestChild::getStaticClassDescriptor(), 4), nullptr);
    EXPECT_TRUE(cluster.m_instanceLists.isEmpty());
}

TEST_F(Cluster, DeletingInstancesOfATypeSparesSubclasses) {
    PCluster cluster;
    ASSERT_NE(cluster.create(2, PTestBox::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_NE(cluster.create(1, PTestRoundedBox::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_NE(cluster.create(1, PTestBox::getStaticClassDescriptor(), 0), nullptr);
    // Taken after the three lists exist, so the increase measured below comes from the deletion
    // alone: two box lists give back two headers.
    std::uint32_t spareHeaders = freeHeaders(cluster);
    // The class has to match exactly. The lists of boxes on either side of the rounded box both
    // go, so the walk must survive removing the list it stands on.
    cluster.deleteInstancesOfType(PTestBox::getStaticClassDescriptor());
    ASSERT_EQ(listCount(cluster), 1u);
    EXPECT_EQ(cluster.m_instanceLists.first()->m_class, PTestRoundedBox::getStaticClassDescriptor());
    EXPECT_EQ(freeHeaders(cluster), spareHeaders + 2);
}

TEST_F(Cluster, AbsorbingTakesOverListsBlocksAndClasses) {
    // Lives outside the block below, so the final check runs after both clusters are gone and
    // shows that what moved between them was released.
    ZizuzTest::HeapAnchor heap;
    {
        PCluster keeper;
        auto* mine = static_cast<PTestCircle*>(keeper.create(2, PTestCircle::getStaticClassDescriptor(), 0));
        // Declared outside the inner block, because these pointers are used after the absorbed
        // cluster has been destroyed.
        PTestBox* theirs = nullptr;
        PTestBox* loadedObject = nullptr;
        {
            PCluster absorbed;
            ASSERT_EQ(absorbed.reserveMemory(512, 512, 2), Zizuz::ZE_RESULT_NO_ERROR);
            theirs = static_cast<PTestBox*>(absorbed.create(3, PTestBox::getStaticClassDescriptor(), 0));
            ASSERT_NE(theirs, nullptr);
            auto* loaded = new Zizuz::PClassDescriptorDynamic(&absorbed, "PTestAbsorbedClass",
                                                              PTestBox::getStaticClassDescriptor());
            PClassDescriptor::registerInNamespace(loaded);
            loadedObject = static_cast<PTestBox*>(absorbed.create(1, loaded, 0));
            ASSERT_NE(loadedObject, nullptr);
            // From here on keeper owns the lists, the reserved block and the loaded class. The
            // absorbed cluster must be left empty, or its destructor at the end of this block
            // would release them as well.
            ASSERT_EQ(keeper.absorb(&absorbed), Zizuz::ZE_RESULT_NO_ERROR);
            EXPECT_TRUE(absorbed.m_instanceLists.isEmpty());
            EXPECT_EQ(absorbed.m_memoryBlocks, nullptr);
            EXPECT_EQ(absorbed.getClassDescriptor("PTestAbsorbedClass"), nullptr);
        }
        // One list of circles, one of boxes and one of the loaded class.
        EXPECT_EQ(listCount(keeper), 3u);
        for (PInstanceList* list = keeper.m_instanceLists.first(); list != nullptr; list = keeper.m_instanceLists.next(list)) {
            // Each list points back to its cluster; a pointer left unchanged would refer to the
            // destroyed one.
            EXPECT_EQ(list->m_cluster, &keeper);
        }
        EXPECT_TRUE(keeper.isInMemoryBlock(theirs));
        theirs[2].m_extent.m_x = 1.0f;
        theirs[2].m_extent.m_y = 2.0f;
        EXPECT_FLOAT_EQ(theirs[2].area(), 8.0f) << "the absorbed objects outlive their first cluster";
        EXPECT_FLOAT_EQ(mine[1].m_radius, 1.0f);
        PClassDescriptor* moved = keeper.getClassDescriptor("PTestAbsorbedClass");
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->m_namespace, &keeper);
        // The list of the loaded object must refer to the very descriptor that keeper now finds by
        // name.
        EXPECT_EQ(keeper.findInstanceList(loadedObject)->m_class, moved);
        EXPECT_EQ(keeper.absorb(&keeper), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    }
    EXPECT_EQ(heap.liveBlocks(), 0);
}

TEST_F(Cluster, AChainedClusterIsReleasedWithItsOwner) {
    ZizuzTest::HeapAnchor heap;
    std::uint32_t before = PTestChild::s_destroyed;
    {
        PCluster owner;
        // The owner takes over the chained cluster and deletes it, so the test has no delete of
        // its own. The two children there and the one in the owner add up to the 3 destructions
        // expected below.
        owner.m_nextCluster = new PCluster;
        ASSERT_NE(owner.m_nextCluster->create(2, PTestChild::getStaticClassDescriptor(), 0), nullptr);
        ASSERT_NE(owner.create(1, PTestChild::getStaticClassDescriptor(), 0), nullptr);
    }
    EXPECT_EQ(PTestChild::s_destroyed, before + 3);
    EXPECT_EQ(heap.liveBlocks(), 0);
}

TEST_F(Cluster, FixupsRunOncePerClusterOfAChain) {
    PCluster first;
    first.m_nextCluster = new PCluster;
    // A new cluster starts with both state bits set, so the flags are lowered by hand to give
    // runFixups() something to do.
    first.m_stateFlags = 0;
    first.m_nextCluster->m_stateFlags = PCluster::kStateAssetReferencesResolved;
    ASSERT_NE(first.create(1, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_EQ(first.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first.m_stateFlags & PCluster::kStateFixupsDone, PCluster::kStateFixupsDone);
    // The call on the first cluster also reaches the chained one, which began with just
    // kStateAssetReferencesResolved and ends at 3, the value of a new cluster.
    EXPECT_EQ(first.m_nextCluster->m_stateFlags, 3u);
}

}  // namespace
