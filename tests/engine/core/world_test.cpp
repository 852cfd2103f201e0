/*
 * Exercises a world's bookkeeping of instances by class against real clusters. A world keeps an
 * array of class entries, which prepareClassEntries builds; instance lists of attached clusters
 * are accounted there, and a count for a class also covers its subclasses. Clusters are filled
 * before or after they are attached, then changed, moved, absorbed or released, and the counts are
 * compared with sums worked out by hand. Visits of a class are compared with a plain walk through
 * the clusters, since both must give the same objects in the same order. Several tests cut off the
 * heap or drop the entries to pin what remains usable then.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PWorld;
using namespace ZizuzTest;

// The entries are prepared before the test body runs, so lists are accounted as soon as their
// cluster is attached. Tests that need a world without entries declare one of their own.
class World : public ::testing::Test {
protected:
    void SetUp() override {
        // The size of the entry array follows from the number of indexed classes, so reflection
        // has to be up before the entries are prepared.
        ensureReflectionStarted();
        ASSERT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    }

    std::uint32_t count(PClassDescriptor* descriptor) { return m_world.getInstanceCount(descriptor); }

    // Outlives the clusters declared in a test body, because locals are destroyed before the
    // fixture's members. A cluster may therefore be destroyed while it is still attached here.
    PWorld m_world;
};

TEST_F(World, EntriesFollowTheHierarchyIndices) {
    // The array has one entry more than there are indexed classes; index 0 belongs to PBase, as
    // the last check of this test shows.
    EXPECT_EQ(m_world.m_classEntries.count(), PClassDescriptor::getIndexedClassCount() + 1);
    Zizuz::PWorldClassEntry* rounded = m_world.getClassEntry(PTestRoundedBox::getStaticClassDescriptor());
    ASSERT_NE(rounded, nullptr);
    // The depth counts the steps down from PBase: PBase 0, PTestShape 1, PTestBox 2,
    // PTestRoundedBox 3.
    EXPECT_EQ(rounded->m_depth, 3);
    EXPECT_EQ(m_world.getClassEntry(Zizuz::getPBaseClassDescriptor())->m_depth, 0);
    EXPECT_EQ(m_world.getClassEntry(Zizuz::getPBaseClassDescriptor()), &m_world.m_classEntries[0]);
}

TEST_F(World, ACountIncludesEverySubclass) {
    PCluster cluster;
    ASSERT_NE(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    // The circles exist before the cluster is attached and the other lists are made afterwards, so
    // both ways into the counts are covered: accounting on attach and accounting on creation.
    m_world.addCluster(&cluster);
    ASSERT_NE(cluster.create(3, PTestBox::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_NE(cluster.create(1, PTestRoundedBox::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_NE(cluster.create(4, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    // 2 circles, 3 boxes and 1 rounded box make 6 shapes; the 4 vectors are not shapes and show up
    // in the PBase count of 10.
    EXPECT_EQ(count(PTestShape::getStaticClassDescriptor()), 6u);
    EXPECT_EQ(count(PTestBox::getStaticClassDescriptor()), 4u);
    EXPECT_EQ(count(PTestRoundedBox::getStaticClassDescriptor()), 1u);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 2u);
    EXPECT_EQ(count(Zizuz::getPBaseClassDescriptor()), 10u) << "every attached list is a PBase list";
    // Four create calls made four lists; m_lists counts lists where getInstanceCount counts
    // instances.
    EXPECT_EQ(m_world.getClassEntry(Zizuz::getPBaseClassDescriptor())->m_lists, 4u);
    EXPECT_EQ(m_world.getInstanceCount("PTestBox"), 4u);
    EXPECT_EQ(m_world.getInstanceCount("PInt32"), 0u) << "a type that is no class";
    EXPECT_EQ(m_world.getInstanceCount("PTestNoSuchClass"), 0u);
    // Discards the lists of exactly this class. The rounded box stays although it derives from
    // PTestBox, so the shapes fall from 6 to 3 and the boxes from 4 to 1.
    cluster.deleteInstancesOfType(PTestBox::getStaticClassDescriptor());
    EXPECT_EQ(count(PTestShape::getStaticClassDescriptor()), 3u);
    EXPECT_EQ(count(PTestBox::getStaticClassDescriptor()), 1u);
}

TEST_F(World, FreeChainListsCountTheirSlotsAndClassesWithoutIndexTheirLiveInstances) {
    PCluster cluster;
    m_world.addCluster(&cluster);
    // A class made at run time below PTestBox. It has no index and so no entry of its own, which
    // is why its count is found in another way than that of the built-in classes.
    auto* loaded = new Zizuz::PClassDescriptorDynamic(&cluster, "PTestCountedLoaded", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    ASSERT_NE(cluster.allocateFreeListInstances(10, PTestCircle::getStaticClassDescriptor()), nullptr);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 10u) << "slots, used or not";
    ASSERT_NE(cluster.create(2, loaded, 0), nullptr);
    // Takes one object from a free chain list of 5 slots, so the loaded class now has 2 + 1 = 3
    // live instances in 2 + 5 = 7 slots.
    ASSERT_NE(cluster.allocateObject(loaded, 5), nullptr);
    EXPECT_EQ(count(loaded), 3u) << "only live instances of a class without index";
    // The lists of the loaded class are accounted with PTestBox, and there by slots: 2 + 5 = 7,
    // although 3 objects are live.
    EXPECT_EQ(count(PTestBox::getStaticClassDescriptor()), 7u);
    // Raises what is accounted with PTestBox without adding to the loaded class, so the count of
    // the latter has to look at the class of the lists and cannot take over the number of the
    // base.
    ASSERT_NE(cluster.create(1, PTestRoundedBox::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_EQ(count(loaded), 3u) << "a sibling of the loaded class is not counted";
}

TEST_F(World, ClustersMoveBetweenWorlds) {
    PWorld other;
    ASSERT_EQ(other.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    PCluster cluster;
    ASSERT_NE(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    other.removeCluster(&cluster);
    EXPECT_EQ(cluster.m_world, nullptr) << "detaching from a world it is not in changes nothing";
    m_world.addCluster(&cluster);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 2u);
    // No removeCluster comes first: adding to a second world has to take the cluster out of the
    // former one, or its two circles would be counted in both.
    other.addCluster(&cluster);
    EXPECT_EQ(cluster.m_world, &other);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 0u);
    EXPECT_EQ(other.getInstanceCount(PTestCircle::getStaticClassDescriptor()), 2u);
    // The cluster is in the other world by now, so this call must leave both the counts there and
    // the cluster's world pointer alone.
    m_world.removeCluster(&cluster);
    EXPECT_EQ(other.getInstanceCount(PTestCircle::getStaticClassDescriptor()), 2u);
    other.removeCluster(&cluster);
    EXPECT_EQ(other.getInstanceCount(PTestCircle::getStaticClassDescriptor()), 0u);
    EXPECT_EQ(cluster.m_world, nullptr);
}

TEST_F(World, DeletingAndAbsorbingKeepTheCountsRight) {
    PCluster attached;
    PCluster loose;
    m_world.addCluster(&attached);
    auto* circles = static_cast<PTestCircle*>(attached.create(2, PTestCircle::getStaticClassDescriptor(), 0));
    // This cluster is in no world, so its 3 boxes stay uncounted until they are absorbed below.
    ASSERT_NE(loose.create(3, PTestBox::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_EQ(attached.deleteObject(&circles[0]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 2u) << "slots stay while the list lives";
    // With the last live object gone the whole list is discarded, and the count drops from 2 to 0
    // at once instead of passing through 1.
    ASSERT_EQ(attached.deleteObject(&circles[1]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 0u);
    // The lists change their owner here and must be accounted with the world of the absorbing
    // cluster: 0 boxes before, 3 after.
    ASSERT_EQ(attached.absorb(&loose), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(count(PTestBox::getStaticClassDescriptor()), 3u);
    attached.releaseContents();
    EXPECT_EQ(count(Zizuz::getPBaseClassDescriptor()), 0u);
}

TEST_F(World, PreparingAgainAccountsTheAttachedClusters) {
    PCluster cluster;
    m_world.addCluster(&cluster);
    ASSERT_NE(cluster.create(3, PTestRoundedBox::getStaticClassDescriptor(), 0), nullptr);
    // The entries are built anew while a list is already accounted. The count must come out as 3
    // again, neither 0 from forgotten lists nor 6 from lists accounted twice.
    ASSERT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(count(PTestShape::getStaticClassDescriptor()), 3u);
    EXPECT_EQ(count(PTestRoundedBox::getStaticClassDescriptor()), 3u);
}

TEST_F(World, InstancesOfAClassAreVisitedNewestClusterFirst) {
    PCluster older;
    PCluster newer;
    m_world.addCluster(&older);
    m_world.addCluster(&newer);
    auto* circles = static_cast<PTestCircle*>(older.create(3, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    // Leaves a hole in the middle of the list. A count would still say 3 slots, but the visit has
    // to pass over the dead one.
    ASSERT_EQ(older.deleteObject(&circles[1]), Zizuz::ZE_RESULT_NO_ERROR);
    auto* box = static_cast<PTestRoundedBox*>(newer.create(1, PTestRoundedBox::getStaticClassDescriptor(), 0));
    ASSERT_NE(newer.create(2, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    std::vector<void*> visited;
    // The visitor gets the vector back through its last argument, the user pointer. The result is
    // the number of objects visited: 1 rounded box and 2 live circles, with the vectors left out.
    std::uint32_t n = m_world.visitInstancesOfClass(
        PTestShape::getStaticClassDescriptor(),
        [](void* basePointer, PClassDescriptor*, void* user) { static_cast<std::vector<void*>*>(user)->push_back(basePointer); },
        &visited);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(visited, (std::vector<void*>{box, &circles[0], &circles[2]}));
}

TEST_F(World, PreparingWithoutMemoryKeepsTheOldEntries) {
    PWorld fresh;
    {
        // Allocations fail while this object lives; the inner scope ends that before the cluster
        // below needs memory.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(fresh.prepareClassEntries(), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(fresh.m_classEntries.count(), 0u);
    PCluster cluster;
    m_world.addCluster(&cluster);
    ASSERT_NE(cluster.create(1, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    // The cluster stays attached and keeps its list, but the list must come off the world's chain
    // with the entries. A count without entries answers 0 even though one circle is alive.
    m_world.releaseClassEntries();
    EXPECT_EQ(m_world.m_classEntries.count(), 0u);
    EXPECT_FALSE(cluster.m_instanceLists.first()->m_worldLink.isLinked());
    EXPECT_EQ(count(PTestCircle::getStaticClassDescriptor()), 0u);
}

TEST_F(World, ADestroyedWorldLeavesItsClustersWithout) {
    PCluster cluster;
    {
        // Dies at the end of the inner scope, before the cluster does, so the world has to clear
        // the cluster's pointer and unlink its lists on its way out.
        PWorld shortLived;
        ASSERT_EQ(shortLived.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        shortLived.addCluster(&cluster);
        ASSERT_NE(cluster.create(1, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
    }
    EXPECT_EQ(cluster.m_world, nullptr);
    EXPECT_FALSE(cluster.m_instanceLists.first()->m_worldLink.isLinked());
    // Creating still works and must not reach for the world that is gone; the null pointer checked
    // above is what keeps it away.
    ASSERT_NE(cluster.create(1, PTestCircle::getStaticClassDescriptor(), 0), nullptr);
}

// What a walk through every list of every attached cluster finds, in order.
std::vector<void*> walkedInstances(PWorld& world, PClassDescriptor* descriptor) {
    std::vector<void*> found;
    // Goes from the newest cluster to the oldest, the order visits promise. This is the reference
    // the visits are measured against, so it does not call visitInstancesOfClass.
    for (PCluster* cluster = world.m_clusters.first(); cluster != nullptr; cluster = world.m_clusters.next(cluster)) {
        Zizuz::PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, cluster, descriptor); !iterator.atEnd(); iterator.advance()) {
            found.push_back(iterator.object());
        }
    }
    return found;
}

std::vector<void*> visitedInstances(PWorld& world, PClassDescriptor* descriptor) {
    std::vector<void*> visited;
    const std::uint32_t n = world.visitInstancesOfClass(
        descriptor,
        [](void* basePointer, PClassDescriptor*, void* user) { static_cast<std::vector<void*>*>(user)->push_back(basePointer); },
        &visited);
    // The returned number must match the calls that were made. A failure here is recorded and the
    // list is still returned for the comparison in the caller.
    EXPECT_EQ(n, visited.size());
    return visited;
}

TEST_F(World, VisitsKeepFollowingTheListsBetweenVisits) {
    PCluster first;
    PCluster second;
    PCluster loose;
    m_world.addCluster(&first);
    auto* circles = static_cast<PTestCircle*>(first.create(3, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    ASSERT_NE(first.create(2, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_NE(loose.create(2, PTestRoundedBox::getStaticClassDescriptor(), 0), nullptr);
    // Set by one of the changes below and checked at the end, so that a failed creation cannot
    // pass unnoticed.
    void* box = nullptr;
    // Each change between two visits of the same classes; after each, every
    // class is visited as a walk through all lists finds it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"none", [] {}},
        {"a list made", [&] { box = first.create(1, PTestBox::getStaticClassDescriptor(), 0); }},
        {"a cluster added", [&] { m_world.addCluster(&second); }},
        {"a list in the newer cluster", [&] { (void)second.create(2, PTestCircle::getStaticClassDescriptor(), 0); }},
        {"an object deleted", [&] { (void)first.deleteObject(&circles[1]); }},
        {"a list discarded", [&] { first.deleteInstancesOfType(PTestBox::getStaticClassDescriptor()); }},
        {"a cluster absorbed", [&] { (void)first.absorb(&loose); }},
        {"the entries prepared again", [&] { (void)m_world.prepareClassEntries(); }},
        {"a cluster removed", [&] { m_world.removeCluster(&first); }},
        {"the entries released", [&] { m_world.releaseClassEntries(); }},
    };
    PClassDescriptor* classes[] = {PTestShape::getStaticClassDescriptor(), PTestCircle::getStaticClassDescriptor(),
                                   PTestBox::getStaticClassDescriptor(), PTestVector::getStaticClassDescriptor(),
                                   Zizuz::getPBaseClassDescriptor()};
    for (const auto& [name, change] : changes) {
        // The first change does nothing, so its visits run on untouched lists and give the world a
        // chance to keep them. Each later change must then make what is kept follow: a stale list
        // would show up as a difference from the walk.
        change();
        for (PClassDescriptor* descriptor : classes) {
            // Holds after the last change too: the second cluster is still attached with its two
            // circles, and visits must find them without entries.
            EXPECT_EQ(visitedInstances(m_world, descriptor), walkedInstances(m_world, descriptor))
                << "after " << name << ", class " << descriptor->m_name;
        }
    }
    EXPECT_NE(box, nullptr);
    m_world.removeCluster(&second);
}

TEST_F(World, AVisitorThatMakesListsOrVisitsAgainSeesWhatAWalkWould) {
    PCluster cluster;
    m_world.addCluster(&cluster);
    auto* circles = static_cast<PTestCircle*>(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    ASSERT_NE(cluster.create(1, PTestVector::getStaticClassDescriptor(), 0), nullptr);
    (void)visitedInstances(m_world, PTestShape::getStaticClassDescriptor());

    // The first visit makes a circle list behind the others: the walk reaches it.
    struct PGrowing {
        PCluster* m_cluster;
        std::vector<void*> m_visited;
        // Null until the first object has been visited. This limits the test to one new list; if
        // every visited circle made another one, the walk would keep reaching new objects and not
        // end.
        void* m_made = nullptr;
    } growing{&cluster, {}};
    std::uint32_t n = m_world.visitInstancesOfClass(
        PTestShape::getStaticClassDescriptor(),
        [](void* basePointer, PClassDescriptor*, void* user) {
            auto* state = static_cast<PGrowing*>(user);
            state->m_visited.push_back(basePointer);
            if (state->m_made == nullptr) {
                state->m_made = state->m_cluster->create(1, PTestCircle::getStaticClassDescriptor(), 0);
            }
        },
        &growing);
    ASSERT_NE(growing.m_made, nullptr);
    // The two circles from the start and the one made during the visit.
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(growing.m_visited, (std::vector<void*>{&circles[0], &circles[1], growing.m_made}));

    // Visits inside a visit, of the same class and of more classes than are kept.
    struct PNested {
        PWorld* m_world;
        // One result for each inner visit, in the order they were made.
        std::vector<std::vector<void*>> m_inner;
        std::vector<void*> m_outer;
    } nested{&m_world, {}, {}};
    n = m_world.visitInstancesOfClass(
        PTestShape::getStaticClassDescriptor(),
        [](void* basePointer, PClassDescriptor*, void* user) {
            auto* state = static_cast<PNested*>(user);
            state->m_outer.push_back(basePointer);
            // Nine classes, beginning with the one the outer visit is going through. The inner
            // visits may replace what the world keeps for that class, and the outer one has to
            // carry on regardless.
            for (PClassDescriptor* descriptor :
                 {PTestShape::getStaticClassDescriptor(), PTestCircle::getStaticClassDescriptor(),
                  PTestBox::getStaticClassDescriptor(), PTestRoundedBox::getStaticClassDescriptor(),
                  PTestVector::getStaticClassDescriptor(), PTestScalars::getStaticClassDescriptor(),
                  PTestArrays::getStaticClassDescriptor(), PTestComposite::getStaticClassDescriptor(),
                  Zizuz::getPBaseClassDescriptor()}) {
                state->m_inner.push_back(visitedInstances(*state->m_world, descriptor));
                EXPECT_EQ(state->m_inner.back(), walkedInstances(*state->m_world, descriptor)) << descriptor->m_name;
            }
        },
        &nested);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(nested.m_outer, walkedInstances(m_world, PTestShape::getStaticClassDescriptor()));
    // 3 shapes in the outer visit times 9 classes in the inner loop.
    EXPECT_EQ(nested.m_inner.size(), 27u);
}

TEST_F(World, AVisitWithoutMemoryForItsListsWalksThemAll) {
    PCluster cluster;
    m_world.addCluster(&cluster);
    auto* circles = static_cast<PTestCircle*>(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    std::vector<void*> visited;
    {
        // Starts after the circles are made, so what runs short is the memory the visit itself
        // would like for its lists.
        ZizuzTest::HeapExhaustion exhausted;
        visited = {};
        // Room for the two pointers is there before the visit begins, so the visitor's push_back
        // does not allocate.
        visited.reserve(4);
        std::uint32_t n = m_world.visitInstancesOfClass(
            PTestShape::getStaticClassDescriptor(),
            [](void* basePointer, PClassDescriptor*, void* user) {
                static_cast<std::vector<void*>*>(user)->push_back(basePointer);
            },
            &visited);
        EXPECT_EQ(n, 2u);
    }
    EXPECT_EQ(visited, (std::vector<void*>{&circles[0], &circles[1]}));
    // With memory back, the same visit gives the same result; the failed attempt leaves nothing
    // behind that changes it.
    EXPECT_EQ(visitedInstances(m_world, PTestShape::getStaticClassDescriptor()), visited);
}

}  // namespace
