/*
 * Numbers the classes of the global namespace with assignHierarchyIndices() and checks the result
 * against the class tree itself. The expected ranges come from walking the m_parent chains, so
 * they do not depend on the numbering under test, and derivesFrom() confirms them for each pair of
 * classes. A class registered in a cluster must stay outside the numbering, and a run without heap
 * memory must leave the earlier indices alone. The registry is shared by the tests, so each one
 * first calls ensureReflectionStarted().
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/namespace.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PNamespace;
using namespace ZizuzTest;

std::vector<PClassDescriptor*> globalClasses() {
    std::vector<PClassDescriptor*> classes;
    PNamespace* global = PNamespace::GetGlobalNamespace();
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        classes.push_back(descriptor);
    }
    return classes;
}

TEST(ClassHierarchy, IndicesArePreOrderWithEachSubtreeContiguous) {
    ensureReflectionStarted();
    ASSERT_EQ(PClassDescriptor::assignHierarchyIndices(), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<PClassDescriptor*> classes = globalClasses();
    EXPECT_EQ(PClassDescriptor::getIndexedClassCount(), classes.size());
    std::set<std::int32_t> indices;
    // Each class adds one to all of its ancestors, so an entry ends up as the size of the subtree
    // below that class. A leaf gets no entry here; operator[] later creates it as 0.
    std::map<PClassDescriptor*, std::uint32_t> descendants;
    for (PClassDescriptor* descriptor : classes) {
        indices.insert(descriptor->m_hierarchyIndex);
        for (PClassDescriptor* ancestor = descriptor->m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
            ++descendants[ancestor];
        }
    }
    ASSERT_EQ(indices.size(), classes.size()) << "every class has its own index";
    // With n distinct indices, a lowest of 0 and a highest of n - 1 leave no room for gaps.
    EXPECT_EQ(*indices.begin(), 0);
    EXPECT_EQ(*indices.rbegin(), static_cast<std::int32_t>(classes.size()) - 1);
    EXPECT_EQ(Zizuz::getPBaseClassDescriptor()->m_hierarchyIndex, 0) << "the root of every chain comes first";
    // A class's descendants hold exactly the indices right after its own.
    for (PClassDescriptor* descriptor : classes) {
        std::int32_t first = descriptor->m_hierarchyIndex;
        // With first = 4 and three descendants, last is 7 and the range covers 5 to 7. For a leaf,
        // last equals first and the range is empty.
        std::int32_t last = first + static_cast<std::int32_t>(descendants[descriptor]);
        for (PClassDescriptor* other : classes) {
            bool inside = other->m_hierarchyIndex > first && other->m_hierarchyIndex <= last;
            EXPECT_EQ(inside, other != descriptor && PClassDescriptor::derivesFrom(other, descriptor))
                << other->m_name << " against " << descriptor->m_name;
        }
    }
    PClassDescriptor* shape = PTestShape::getStaticClassDescriptor();
    EXPECT_EQ(descendants[shape], 3u);
    EXPECT_EQ(PTestBox::getStaticClassDescriptor()->m_hierarchyIndex + 1,
              PTestRoundedBox::getStaticClassDescriptor()->m_hierarchyIndex);
}

TEST(ClassHierarchy, ClassesOfAChildNamespaceGetNoIndex) {
    ensureReflectionStarted();
    Zizuz::PCluster cluster;
    auto* loaded = new Zizuz::PClassDescriptorDynamic(&cluster, "PTestClusterOnlyClass", PTestBox::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    ASSERT_EQ(PClassDescriptor::assignHierarchyIndices(), Zizuz::ZE_RESULT_NO_ERROR);
    // The class is registered in the cluster, not in the global namespace, so it keeps -1 although
    // its parent is numbered.
    EXPECT_EQ(loaded->m_hierarchyIndex, -1);
    EXPECT_EQ(PClassDescriptor::getIndexedClassCount(), globalClasses().size());
}

}  // namespace

namespace {

TEST(ClassHierarchy, NumberingWithoutMemoryFailsAndKeepsTheIndices) {
    ensureReflectionStarted();
    std::int32_t before = PTestRoundedBox::getStaticClassDescriptor()->m_hierarchyIndex;
    {
        // The inner block limits the exhaustion to the numbering call, so the comparison after it
        // runs with a working heap.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(PClassDescriptor::assignHierarchyIndices(), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(PTestRoundedBox::getStaticClassDescriptor()->m_hierarchyIndex, before);
}

}  // namespace
