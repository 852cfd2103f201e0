/*
 * Exercises a component that keeps a list of object pointers paired with class descriptors, both
 * from C++ and through scripts. The fixture gives every test a fresh component and publishes it to
 * scripts under the name "instances". Tests fill it through addInstance with their own local
 * objects, then look elements up by class or by index, or check what happens to a buffer the list
 * only borrowed.
 */
#include "engine/scene/instances_component.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PInstancesComponent;
using Zizuz::PTypedObject;

class InstancesComponent : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
        // Comes after the base set-up because it uses the base fixture's script context.
        setObject("instances", &m_component);
    }

    // Pairs the object with the descriptor of its static type T, so pass a pointer of the exact
    // class the lookup should see.
    template <class T>
    PTypedObject typed(T* object) {
        return PTypedObject(object, T::getStaticClassDescriptor());
    }

    // Outlives the locals that tests add to it, so its destruction must not touch the listed
    // objects.
    PInstancesComponent m_component;
};

TEST_F(InstancesComponent, FindsTheFirstElementOfAClassOrItsSubclasses) {
    PTestComponent base;
    PTestDerivedComponent derived;
    Zizuz::PWorldMatrix world;
    ASSERT_EQ(m_component.addInstance(typed(&world)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.addInstance(typed(&derived)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.addInstance(typed(&base)), Zizuz::ZE_RESULT_NO_ERROR);
    // The list is world, derived, base. The search skips world, which is no PTestComponent, and
    // stops at derived because a subclass matches too; base is never reached.
    EXPECT_EQ(m_component.getInstanceOfType(PTestComponent::getStaticClassDescriptor()).m_object,
              static_cast<Zizuz::PBase*>(&derived));
    EXPECT_EQ(m_component.getInstanceOfType(PTestDerivedComponent::getStaticClassDescriptor()).m_object,
              static_cast<Zizuz::PBase*>(&derived));
    // Every element matches the root class, so the first one wins.
    EXPECT_EQ(m_component.getInstanceOfType(Zizuz::getPBaseClassDescriptor()).m_object, &world);
    // A null class finds nothing, yet the result still carries the root class descriptor instead
    // of a null one.
    PTypedObject none = m_component.getInstanceOfType(nullptr);
    EXPECT_EQ(none.m_object, nullptr);
    EXPECT_EQ(none.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    setObject("world", &world);
    EXPECT_TRUE(boolean("instances:getInstanceOfType(Zizuz.PWorldMatrix) == world"));
    EXPECT_EQ(typeOf("instances:getInstanceOfType(Zizuz.PNode)"), "nil");
    EXPECT_EQ(typeOf("instances:getInstanceOfType(nil)"), "nil");
}

TEST_F(InstancesComponent, ScriptsReadElementsWithinTheArrayOnly) {
    Zizuz::PScene::PNode node;
    ASSERT_EQ(m_component.addInstance(typed(&node)), Zizuz::ZE_RESULT_NO_ERROR);
    // An element with a null object still counts, which is why the count below is 2 while index 1
    // reads as nil.
    ASSERT_EQ(m_component.addInstance(PTypedObject(nullptr, Zizuz::getPBaseClassDescriptor())), Zizuz::ZE_RESULT_NO_ERROR);
    setObject("node", &node);
    EXPECT_EQ(number("instances:getInstanceCount()"), 2.0);
    EXPECT_TRUE(boolean("instances:getInstance(0) == node"));
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(instances:getInstance(0)) == Zizuz.PNode"));
    EXPECT_EQ(typeOf("instances:getInstance(1)"), "nil") << "an element without an object";
    EXPECT_EQ(typeOf("instances:getInstance(2)"), "nil") << "past the end";
    // Above the signed 32-bit maximum: narrowed to a signed index it would be -294967296 and slip
    // past a check of the upper end alone.
    EXPECT_EQ(typeOf("instances:getInstance(4000000000)"), "nil");
    EXPECT_EQ(typeOf("instances:getInstances()"), "userdata");
}

TEST_F(InstancesComponent, AddingCopiesABorrowedBuffer) {
    Zizuz::PWorldMatrix first, second, third;
    PTypedObject borrowed[2] = {typed(&first), typed(&second)};
    // The count argument also carries the ownership flag, so this means two elements in a buffer
    // the array must not free. Adding a third has to move the list to storage of its own.
    m_component.m_instances.adopt(borrowed, 2 | Zizuz::PArray<PTypedObject>::kNotOwned);
    ASSERT_EQ(m_component.addInstance(typed(&third)), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_component.m_instances.isOwned());
    EXPECT_NE(m_component.m_instances.begin(), borrowed);
    EXPECT_EQ(m_component.getInstanceCount(), 3u);
    EXPECT_EQ(m_component.m_instances[1].m_object, &second);
    EXPECT_EQ(borrowed[1].m_object, &second) << "the borrowed buffer is untouched";
}

}  // namespace
