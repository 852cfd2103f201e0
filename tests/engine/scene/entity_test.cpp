/*
 * Checks how an entity keeps its list of components and how entities are found again through a
 * world matrix, an object or a script. An added component goes to the front of a singly linked
 * list, through m_firstComponent and m_next, and points back through m_entity; the tests read
 * these links directly. A registry shared by all entities maps a world matrix to the first entity
 * that took it. setWorldMatrix, the fixup pass after loading and the destruction of an entity keep
 * that registry up to date.
 */
#include "engine/scene/entity.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/scene/component.h"
#include "engine/scene/name_component.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PComponent;
using Zizuz::PEntity;
using Zizuz::PTypedObject;
using Zizuz::PWorldMatrix;

class Entity : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

// An entity may not hold two components where one class derives from the other. The test tries
// both orders, the derived class second and then the base class second.
TEST_F(Entity, ComponentsOnOneLineOfDescentAreRefused) {
    PEntity entity;
    PTestComponent base;
    PTestDerivedComponent derived;
    PTestOtherComponent other;
    EXPECT_EQ(entity.addComponent(base), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entity.addComponent(derived), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(entity.addComponent(other), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entity.addComponent(base), Zizuz::ZE_RESULT_NO_ERROR) << "already this entity's";
    EXPECT_EQ(entity.m_firstComponent, &other) << "and not moved to the front";
    // New components go to the front, so other, added last, comes before base. Adding base again
    // must not reorder them.
    EXPECT_EQ(other.m_next, &base);

    PEntity reverse;
    EXPECT_EQ(reverse.addComponent(derived), Zizuz::ZE_RESULT_NO_ERROR);
    PTestComponent second;
    EXPECT_EQ(reverse.addComponent(second), Zizuz::ZE_RESULT_NAME_EXISTS);
    // A refused component is left without an owner, so it can still be added elsewhere.
    EXPECT_EQ(second.m_entity, nullptr);

    PTestComponent typeless;
    // A component with no type is refused with the same code as a clash of classes.
    typeless.m_componentType = nullptr;
    EXPECT_EQ(reverse.addComponent(typeless), Zizuz::ZE_RESULT_NAME_EXISTS);
    typeless.m_componentType = PWorldMatrix::getStaticClassDescriptor();
    EXPECT_EQ(reverse.addComponent(typeless), Zizuz::ZE_RESULT_NAME_EXISTS) << "a class that is no component";
    // The real type is put back so that the component is destroyed with a valid one.
    typeless.m_componentType = PTestComponent::getStaticClassDescriptor();
}

TEST_F(Entity, AComponentMovesBetweenEntitiesAndDetaches) {
    PEntity a, b;
    PTestComponent moving;
    PTestOtherComponent staying;
    ASSERT_EQ(a.addComponent(staying), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(a.addComponent(moving), Zizuz::ZE_RESULT_NO_ERROR);
    // Adding to b first unlinks the component from a. It was at the front of a's list, so a's head
    // must move on to staying.
    ASSERT_EQ(b.addComponent(moving), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(a.m_firstComponent, &staying);
    EXPECT_EQ(staying.m_next, nullptr);
    EXPECT_EQ(b.m_firstComponent, &moving);
    EXPECT_EQ(moving.m_entity, &b);

    // Removing through an entity that does not own the component is an error and changes nothing.
    EXPECT_EQ(a.removeComponent(moving), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(moving.m_entity, &b);
    PTestDerivedComponent stray;
    // The back pointer is set by hand, so the component names an owner whose list never held it.
    // Removal still clears the pointer.
    stray.m_entity = &a;
    EXPECT_EQ(a.removeComponent(stray), Zizuz::ZE_RESULT_NO_ERROR) << "missing from the list, still released";
    EXPECT_EQ(stray.m_entity, nullptr);

    moving.detachFromEntity();
    EXPECT_EQ(b.m_firstComponent, nullptr);
    {
        // The inner scope ends the component's life before the entity's, so its destructor has to
        // unlink it or b would keep a dangling head.
        PTestDerivedComponent shortLived;
        ASSERT_EQ(b.addComponent(shortLived), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(b.m_firstComponent, nullptr) << "a destroyed component leaves its entity";
    {
        // The reverse order: the entity dies first and must clear both links, or the surviving
        // component would point at freed memory.
        PEntity owner;
        ASSERT_EQ(owner.addComponent(moving), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(moving.m_entity, nullptr) << "a destroyed entity releases its components";
    EXPECT_EQ(moving.m_next, nullptr);
}

TEST_F(Entity, GetComponentFindsTheFirstOfAClassOrItsSubclasses) {
    PEntity entity;
    PTestDerivedComponent derived;
    PTestOtherComponent other;
    ASSERT_EQ(entity.addComponent(derived), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entity.addComponent(other), Zizuz::ZE_RESULT_NO_ERROR);
    PTypedObject any = entity.getComponent(*PComponent::getStaticClassDescriptor());
    // Each component derives from PComponent, so the first match is the head of the list, which is
    // the one added last.
    EXPECT_EQ(any.m_object, &other);
    PTypedObject base = entity.getComponent(*PTestComponent::getStaticClassDescriptor());
    EXPECT_EQ(base.m_object, static_cast<Zizuz::PBase*>(&derived));
    EXPECT_EQ(base.m_classDescriptor, PTestDerivedComponent::getStaticClassDescriptor()) << "typed with its own class";
    PTypedObject none = entity.getComponent(*Zizuz::PNameComponent::getStaticClassDescriptor());
    EXPECT_EQ(none.m_object, nullptr);
    // A miss gives a null object but still carries the class that was asked for.
    EXPECT_EQ(none.m_classDescriptor, Zizuz::PNameComponent::getStaticClassDescriptor());
}

TEST_F(Entity, TheRegistryKeepsTheFirstEntityOfAWorldMatrix) {
    PWorldMatrix shared, other;
    // Held by pointer so that it can be destroyed in the middle of the test while second lives on.
    auto first = std::make_unique<PEntity>();
    PEntity second;
    first->setWorldMatrix(&shared);
    second.setWorldMatrix(&shared);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&shared), first.get());
    EXPECT_EQ(second.getWorldMatrix(), &shared) << "unregistered, it still follows the matrix";
    first.reset();
    // The entry goes with its entity and is not handed on: second was passed over when it set the
    // matrix and is not registered now.
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&shared), nullptr);
    second.setWorldMatrix(&other);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&other), &second);
    second.setWorldMatrix(nullptr);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&other), nullptr);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(nullptr), nullptr);

    // Many entities at once, found again after some leave.
    std::vector<PWorldMatrix> matrices(64);
    // The vector gets its full size at once and never grows, so the entity addresses the registry
    // hands back stay valid.
    std::vector<PEntity> entities(64);
    for (std::size_t index = 0; index < 64; ++index) {
        entities[index].setWorldMatrix(&matrices[index]);
    }
    // Takes out 22 of the 64, at indices 0, 3, up to 63. The other 42 must still be found, so a
    // removal may not cut off its neighbours in the registry.
    for (std::size_t index = 0; index < 64; index += 3) {
        entities[index].setWorldMatrix(nullptr);
    }
    for (std::size_t index = 0; index < 64; ++index) {
        EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&matrices[index]), index % 3 == 0 ? nullptr : &entities[index]);
    }
}

TEST_F(Entity, LoadedEntitiesRegisterInTheirFixupPass) {
    Zizuz::PCluster cluster;
    PWorldMatrix world;
    auto* entities = static_cast<PEntity*>(cluster.create(2, PEntity::getStaticClassDescriptor(), 0));
    ASSERT_NE(entities, nullptr);
    EXPECT_EQ(entities[0].m_registryEntry.m_parent, 0u) << "a new entity's entry is all zero";
    // Writing the field directly bypasses setWorldMatrix, so the entity has a matrix but no
    // registry entry until the fixup below.
    entities[1].m_worldMatrix = &world;  // as the loader leaves it
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&world), nullptr);
    PEntity::getStaticClassDescriptor()->fixupInstances(cluster.m_instanceLists.first(), nullptr, nullptr);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&world), &entities[1]);
    // A second pass over the same instances must not add the entity again.
    PEntity::getStaticClassDescriptor()->fixupInstances(cluster.m_instanceLists.first(), nullptr, nullptr);
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&world), &entities[1]) << "registered once";
    // Releasing the cluster destroys its entities, which takes their registry entries out too.
    cluster.releaseContents();
    EXPECT_EQ(PEntity::FindEntityForWorldMatrix(&world), nullptr);
}

TEST_F(Entity, FindsTheEntityOfAnObjectThroughItsWorldMatrix) {
    PWorldMatrix world;
    PEntity entity;
    entity.setWorldMatrix(&world);
    Zizuz::PScene::PNode node;
    // Pairs a pointer with the descriptor of its declared class, as the lookup needs both.
    auto typed = [](auto* object) { return PTypedObject(object, object->getStaticClassDescriptor()); };
    EXPECT_EQ(PEntity::FindEntityForObject(typed(&world)), &entity);
    EXPECT_EQ(PEntity::FindEntityForObject(typed(&node)), nullptr) << "a node without a world matrix";
    // A node is found only through the matrix it refers to, so the same node gives an entity once
    // that matrix is set.
    node.setLocalToWorldMatrix(&world);
    EXPECT_EQ(PEntity::FindEntityForObject(typed(&node)), &entity);
    PTestPlacedThing thing;
    EXPECT_EQ(PEntity::FindEntityForObject(typed(&thing)), nullptr) << "its method answers no world matrix";
    // A null object with a valid class gives no entity, as do the misses around it.
    EXPECT_EQ(PEntity::FindEntityForObject(PTypedObject(nullptr, PWorldMatrix::getStaticClassDescriptor())), nullptr);
    PTestComponent component;
    EXPECT_EQ(PEntity::FindEntityForObject(typed(&component)), nullptr) << "no such method";
}

TEST_F(Entity, ScriptsReachComponentsByClassName) {
    PEntity entity;
    PWorldMatrix world;
    Zizuz::PNameComponent name;
    PTestDerivedComponent derived;
    ASSERT_EQ(entity.addComponent(name), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entity.addComponent(derived), Zizuz::ZE_RESULT_NO_ERROR);
    entity.setWorldMatrix(&world);
    setObject("entity", &entity);
    setObject("world", &world);
    setObject("name", &name);
    // Indexing an entity with a component class name returns that component.
    EXPECT_TRUE(boolean("entity.PNameComponent == name"));
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(entity.PTestComponent) == Zizuz.PTestDerivedComponent"))
        << "pushed with its own class";
    // Asking for PComponent itself gives a table of every component, here two, where the classes
    // above give a single object.
    EXPECT_EQ(typeOf("entity.PComponent"), "table");
    EXPECT_EQ(number("#entity.PComponent"), 2.0);
    EXPECT_EQ(typeOf("entity.PTestOtherComponent"), "nil");
    EXPECT_EQ(typeOf("entity.PNode"), "nil") << "not a component class";
    EXPECT_TRUE(boolean("entity:getComponent(Zizuz.PNameComponent) == name"));
    EXPECT_TRUE(boolean("entity:getWorldMatrix() == world"));
    EXPECT_TRUE(boolean("Zizuz.PEntity.FindEntityForWorldMatrix(world) == entity"));
    EXPECT_TRUE(boolean("Zizuz.PEntity.FindEntityForObject(world) == entity"));
    EXPECT_TRUE(boolean("name:getEntity() == entity"));
    EXPECT_TRUE(boolean("name:getComponentType() == Zizuz.PNameComponent"));
    // Result codes reach scripts as numbers, with 0 for success.
    EXPECT_EQ(number("entity:removeComponent(name)"), 0.0);
    EXPECT_EQ(typeOf("name:getEntity()"), "nil");
    // A removed component can be added again.
    EXPECT_EQ(number("entity:addComponent(name)"), 0.0);
    // run returns the error text, so a non-empty string means that the access was refused.
    EXPECT_NE(run("return entity.m_worldMatrix"), "") << "hidden from scripts";
}

}  // namespace
