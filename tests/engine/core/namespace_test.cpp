/*
 * Follows classes through the namespaces that hold them: lookup by name, order in the class list,
 * removal of loaded classes, and a full shutdown and restart of the type system. The global
 * namespace holds the static classes and has clusters as children, which a lookup visits after its
 * own classes. The tests share this one global state, so each uses class names of its own for what
 * it adds, and the one that shuts the system down brings it back up before it ends.
 */
#include "engine/core/namespace.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/core/type.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PNamespace;
using namespace ZizuzTest;

class Namespace : public ::testing::Test {
protected:
    // The type system is process-wide and outlives a single test, so this only makes sure that it
    // is running.
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(Namespace, TheGlobalNamespaceFindsEveryStaticClassByExactName) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    EXPECT_EQ(global, PNamespace::GetGlobalNamespace());
    EXPECT_EQ(global->m_state, PNamespace::kStateInitialized);
    // The list mixes test classes, engine classes, container instances and the classes that make
    // up reflection itself, all of which are found in the same way.
    const char* names[] = {"PBase",       "PTestScalars",     "PTestArrays",  "PTestRoundedBox", "PTestChunk",
                           "PCluster",    "PWorld",           "PString",      "PTypedObject",    "PClassDescriptor",
                           "PArray<PUInt8>", "PSharray<PString>", "PClassDescriptorDynamic", "PClassDataMemberDynamic"};
    for (const char* name : names) {
        PClassDescriptor* found = global->getClassDescriptor(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_STREQ(found->m_name, name);
        EXPECT_EQ(found->m_namespace, global);
    }
    EXPECT_EQ(global->getClassDescriptor("ptestscalars"), nullptr);
    EXPECT_EQ(global->getClassDescriptor(nullptr), nullptr);
    // The static form takes the namespace as an argument and accepts null for it, giving null
    // back.
    EXPECT_EQ(PNamespace::getClassDescriptor(nullptr, "PBase"), nullptr);
}

TEST_F(Namespace, ParentsComeBeforeTheirChildrenInTheClassList) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        if (descriptor->m_parent == nullptr) {
            continue;
        }
        bool parentSeen = false;
        // Looks only at the entries in front of the descriptor, so a parent that came later in the
        // list would leave parentSeen false. The order matters to code that walks the list once
        // and needs each parent handled before its children.
        for (PClassDescriptor* before = global->m_classes.first(); before != descriptor;
             before = global->m_classes.next(before)) {
            parentSeen = parentSeen || before == descriptor->m_parent;
        }
        EXPECT_TRUE(parentSeen) << descriptor->m_name;
    }
}

TEST_F(Namespace, ClusterClassesAreFoundThroughTheGlobalNamespaceButStaticOnesWin) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    Zizuz::PCluster older;
    Zizuz::PCluster newer;
    // Takes the name of a static class on purpose. The global lookup must still give the static
    // one, while asking the cluster directly gives this one.
    auto* shadow = new Zizuz::PClassDescriptorDynamic(&older, "PTestCircle", PTestShape::getStaticClassDescriptor());
    auto* olderOwn = new Zizuz::PClassDescriptorDynamic(&older, "PTestClusterShape", PTestCircle::getStaticClassDescriptor());
    auto* newerOwn = new Zizuz::PClassDescriptorDynamic(&newer, "PTestClusterShape", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(shadow);
    PClassDescriptor::registerInNamespace(olderOwn);
    // Registered last, so its cluster becomes the first child and its class hides the one of the
    // same name in the older cluster.
    PClassDescriptor::registerInNamespace(newerOwn);
    EXPECT_EQ(global->getClassDescriptor("PTestCircle"), PTestCircle::getStaticClassDescriptor());
    EXPECT_EQ(older.getClassDescriptor("PTestCircle"), shadow);
    EXPECT_EQ(global->getClassDescriptor("PTestClusterShape"), newerOwn) << "the newest cluster comes first";
    EXPECT_EQ(global->m_children.first(), &newer);
}

TEST_F(Namespace, AClusterWithoutClassesIsNoLongerVisited) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    Zizuz::PCluster cluster;
    auto* loaded = new Zizuz::PClassDescriptorDynamic(&cluster, "PTestShortLivedClass", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    // Registering the class was enough to make the cluster a child of the global namespace;
    // nothing here adds it by hand.
    ASSERT_TRUE(global->m_children.contains(&cluster));
    // Takes out the cluster's last class, and the cluster leaves the list of children with it.
    // Later global lookups then no longer reach into a cluster that has nothing to offer.
    PNamespace::deleteDynamicClasses(&cluster);
    EXPECT_TRUE(cluster.m_classes.isEmpty());
    EXPECT_FALSE(global->m_children.contains(&cluster));
    EXPECT_EQ(global->getClassDescriptor("PTestShortLivedClass"), nullptr);
}

TEST_F(Namespace, DeletingDynamicClassesKeepsStaticOnes) {
    PNamespace scratch;
    // A plain descriptor on the stack stands for a static class. It must survive the deletion
    // below, which would otherwise free memory that never came from the heap.
    PClassDescriptor fixed(&scratch, "PTestFixedClass", 8, 8);
    PClassDescriptor::registerInNamespace(&fixed);
    auto* loaded = new Zizuz::PClassDescriptorDynamic(&scratch, "PTestLoadedClass", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    PNamespace::deleteDynamicClasses(&scratch);
    EXPECT_EQ(scratch.getClassDescriptor("PTestLoadedClass"), nullptr);
    EXPECT_EQ(scratch.getClassDescriptor("PTestFixedClass"), &fixed);
}

}  // namespace

namespace {

TEST_F(Namespace, ShutdownEmptiesTheGlobalNamespaceAndStartUpFillsItAgain) {
    PNamespace* global = PNamespace::GetGlobalNamespace();
    // Shutdown unlinks every descriptor, so the list has to be copied first. The copy is also what
    // the restart uses, and it keeps parents ahead of their children.
    std::vector<PClassDescriptor*> classes;
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        classes.push_back(descriptor);
    }
    Zizuz::terminateTypeSystem();
    EXPECT_TRUE(global->m_classes.isEmpty());
    EXPECT_EQ(global->m_state, PNamespace::kStateNotInitialized);
    for (PClassDescriptor* descriptor : classes) {
        EXPECT_FALSE(descriptor->hasFlag(PClassDescriptor::kFlagRegistered)) << descriptor->m_name;
        // The qualified call picks the link that belongs to the class list, as distinct from any
        // other list the descriptor may be in.
        EXPECT_FALSE(descriptor->PSimpleDoubleListElement<PClassDescriptor>::isLinked());
    }
    EXPECT_EQ(global->getClassDescriptor("PTestCircle"), nullptr);
    // Shutdown empties the namespace but not the register of types, so the same name is gone from
    // one lookup and still found by the other.
    EXPECT_EQ(Zizuz::PType::findType("PTestCircle"), PTestCircle::getStaticClassDescriptor())
        << "the classes stay types";
    // Start-up again, as the engine does: every class initializes itself once more.
    for (PClassDescriptor* descriptor : classes) {
        descriptor->initializeClass();
    }
    // Comes after every class has initialised itself, since this step completes the start-up and
    // puts the namespace back into its initialised state.
    ASSERT_EQ(Zizuz::finishTypeSystem(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(global->m_state, PNamespace::kStateInitialized);
    for (PClassDescriptor* descriptor : classes) {
        EXPECT_EQ(global->getClassDescriptor(descriptor->m_name), descriptor) << descriptor->m_name;
    }
    // An equal count shows that no class was lost or indexed twice on the second start.
    EXPECT_EQ(PClassDescriptor::getIndexedClassCount(), classes.size());
    EXPECT_EQ(PClassDescriptor::findDataMember(PTestCircle::getStaticClassDescriptor(), "m_radius")->m_classDescriptor,
              PTestCircle::getStaticClassDescriptor())
        << "members are not added twice";
    // The class has a single member, so first and last are the same entry. A second start that
    // added m_radius again would make them differ.
    EXPECT_EQ(PTestCircle::getStaticClassDescriptor()->m_dataMembers.first(),
              PTestCircle::getStaticClassDescriptor()->m_dataMembers.last());
}

}  // namespace
