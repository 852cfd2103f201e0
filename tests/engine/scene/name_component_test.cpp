/*
 * Checks lookup by name in one list that holds the name components of the whole process.
 * Construction puts a component at the front and destruction takes it out, so the first match is
 * the newest one. Components placed in a cluster as loaded data run no constructor and enter the
 * list when their fix-ups run.
 */
#include "engine/scene/name_component.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/cluster.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PNameComponent;

class NameComponent : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(NameComponent, FindsTheNewestComponentOfAName) {
    // Constructed from left to right, which makes unnamed the newest and older the last in the
    // list.
    PNameComponent older, newer, unnamed;
    ASSERT_EQ(older.setName("door"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(newer.setName("door"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PNameComponent::FindFirstWithName("door"), &newer);
    EXPECT_EQ(PNameComponent::FindFirstWithName("Door"), nullptr);
    // A null name is a search of its own and finds a component that has no name.
    EXPECT_EQ(PNameComponent::FindFirstWithName(nullptr), &unnamed);
    {
        PNameComponent newest;
        ASSERT_EQ(newest.setName("door"), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(PNameComponent::FindFirstWithName("door"), &newest);
    }
    EXPECT_EQ(PNameComponent::FindFirstWithName("door"), &newer) << "a destroyed component leaves the list";
    // Clearing the name leaves the component in the list but no longer matches, so the search goes
    // on to the older one.
    ASSERT_EQ(newer.setName(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PNameComponent::FindFirstWithName("door"), &older);
    setObject("older", &older);
    EXPECT_TRUE(boolean("Zizuz.PNameComponent.FindFirstWithName('door') == older"));
    EXPECT_EQ(text("older.m_name:c_str()"), "door");
    EXPECT_NE(run("older.m_name = nil"), "") << "read-only for scripts";
}

TEST_F(NameComponent, AFailedCopyKeepsTheOldName) {
    PNameComponent component;
    ASSERT_EQ(component.setName("kept"), Zizuz::ZE_RESULT_NO_ERROR);
    {
        // Only the copy inside this scope fails. Memory is available again when the name is
        // checked.
        HeapExhaustion exhausted;
        EXPECT_EQ(component.setName("lost"), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_STREQ(component.m_name.c_str(), "kept");
    // A failed copy has to leave the low bit of the stored buffer word clear as well as the
    // characters intact.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(component.m_name.m_buffer) & 1u, 0u);
}

TEST_F(NameComponent, ClustersCannotCreateOneButLoadedOnesAreListedLastFirst) {
    Zizuz::PCluster cluster;
    EXPECT_EQ(cluster.create(1, PNameComponent::getStaticClassDescriptor(), 0), nullptr);
    // As the loader leaves a list: the stored bytes in place, not in the name list.
    Zizuz::PInstanceList* list = cluster.allocateInstances(2, PNameComponent::getStaticClassDescriptor(), 0);
    ASSERT_NE(list, nullptr);
    auto* loaded = static_cast<PNameComponent*>(list->m_firstInstance);
    // Stands in for the loaded bytes, as no constructor has run. It also gives setName an empty
    // name to replace and not whatever the memory held.
    std::memset(static_cast<void*>(loaded), 0, 2 * sizeof(PNameComponent));
    for (int index = 0; index < 2; ++index) {
        loaded[index].m_componentType = PNameComponent::getStaticClassDescriptor();
        ASSERT_EQ(loaded[index].setName("twin"), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Setting a name does not list a component. Only the fix-ups below do.
    EXPECT_EQ(PNameComponent::FindFirstWithName("twin"), nullptr);
    PNameComponent::getStaticClassDescriptor()->fixupInstances(list, nullptr, nullptr);
    // The fix-ups go through the slots in order and put each one at the front, so the second ends
    // up ahead of the first.
    EXPECT_EQ(PNameComponent::FindFirstWithName("twin"), &loaded[1]);
}

}  // namespace
