/*
 * Checks how the objects belonging to a node, a mesh instance or a level-of-detail group are
 * gathered, either as a flat list in an instances component or as entries of a clone record.
 * Gathering has two phases: the objects reached from the start are listed while their world
 * matrices are noted, then the bodies sitting on those matrices are added. collectSubObjects and
 * addBodiesAndOccluders expose the phases singly, while addHierarchySubObjects gives the result of
 * both in one call. Most tests compare the exact order of the list, so a change in the order of
 * the walk shows up here.
 */
#include "engine/particles/cloning/sub_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/emitter_instance.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/sprite/sprite_animation.h"
#include "tests/engine/particles/cloning/cloning_test_support.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PBase;
using Zizuz::PCluster;
using Zizuz::PInstancesComponent;
using Zizuz::PWorldMatrix;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::Math::Vector3;
using Zizuz::PCloning::basePointer;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

// Keeps the component's order and drops the class descriptors, so a test can compare a whole list
// at once and check the descriptors it cares about separately.
std::vector<PBase*> listed(PInstancesComponent& component) {
    std::vector<PBase*> objects;
    for (const Zizuz::PTypedObject& object : component.m_instances) {
        objects.push_back(object.m_object);
    }
    return objects;
}

// root -> child; a mesh instance on the child with a body on its world
// matrix; a light and a locator on the root; emitters and sprite animations
// on the root, which are not listed.
class SubObjects : public ::testing::Test {
protected:
    // Objects are tied to the hierarchy by pointing at a node's world matrix, not by being
    // children of the node. Changing which matrix an object points at changes what the tests
    // should find.
    void SetUp() override {
        ensureCloningTestsStarted();
        m_root = makeNode(m_cluster, "root", Vector3(0, 0, 0));
        m_child = makeNode(m_cluster, "child", Vector3(1, 0, 0));
        m_root->addChild(*m_child);
        m_mesh = createObjects<PMeshInstance>(m_cluster);
        m_mesh->m_localToWorldMatrix = m_child->m_worldMatrix;
        m_body = createObjects<Zizuz::PPhysics::PPhysicsRigidBody>(m_cluster);
        // The same matrix as the mesh instance's. This shared pointer is the only link between the
        // two, and the body is found through it.
        m_body->m_targetWorldMatrix = m_child->m_worldMatrix;
        m_light = createObjects<Zizuz::PRendering::PLight>(m_cluster);
        m_light->setLocalToWorldMatrix(m_root->m_worldMatrix);
        m_marker = createObjects<Zizuz::PGameplay::PLocator>(m_cluster);
        m_marker->setLocalToWorldMatrix(m_root->m_worldMatrix);
        // No member keeps the sprite animation, since the tests only count its entry.
        auto* sprite = createObjects<Zizuz::PSprite::PSpriteAnimationInfoInstance>(m_cluster);
        sprite->m_localToWorldMatrix = m_root->m_worldMatrix;
        Zizuz::PParticle::PEmitter* emitter = makeEmitter(m_cluster, {}, 4);
        m_emitter = makeInstance(m_cluster, *emitter);
        // The emitter's place is that of the mesh instance embedded in it. That inner mesh
        // instance must not turn up in the lists as one of its own.
        m_emitter->m_meshInstance.m_localToWorldMatrix = m_root->m_worldMatrix;
    }

    // The cluster holds the objects that the raw pointers below refer to. The pointers have no
    // value until SetUp has run.
    PCluster m_cluster;
    PNode* m_root;
    PNode* m_child;
    PMeshInstance* m_mesh;
    Zizuz::PPhysics::PPhysicsRigidBody* m_body;
    Zizuz::PRendering::PLight* m_light;
    Zizuz::PGameplay::PLocator* m_marker;
    Zizuz::PParticle::PEmitterInstance* m_emitter;
};

TEST_F(SubObjects, ANodeBringsItsSubtreesObjectsAndTheBodiesOnTheirWorldMatrices) {
    PInstancesComponent component;
    ASSERT_EQ(Zizuz::PCloning::addHierarchySubObjects(component, &m_cluster, m_root,
                                                      PNode::getStaticClassDescriptor()),
              ZE_RESULT_NO_ERROR);
    // The body is found through the mesh instance's world matrix, not the hierarchy.
    EXPECT_EQ(listed(component),
              (std::vector<PBase*>{m_root, m_mesh, basePointer(m_light), m_marker, m_body}));
    EXPECT_EQ(component.m_instances[1].m_classDescriptor, PMeshInstance::getStaticClassDescriptor());
    EXPECT_EQ(component.m_instances[4].m_classDescriptor,
              Zizuz::PPhysics::PPhysicsRigidBody::getStaticClassDescriptor());

    // Again: each object once.
    ASSERT_EQ(Zizuz::PCloning::addHierarchySubObjects(component, &m_cluster, m_root,
                                                      PNode::getStaticClassDescriptor()),
              ZE_RESULT_NO_ERROR);
    // The second call finds all five objects already present and adds none.
    EXPECT_EQ(component.getInstanceCount(), 5u);
}

TEST_F(SubObjects, AMeshInstanceIsListedOnceWithItsWorldMatrixOnce) {
    PInstancesComponent component;
    // Shared by both passes, as is the component, so that duplicates would show up in either.
    Zizuz::PArray<PWorldMatrix*> worldMatrices;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Zizuz::PCloning::collectSubObjects(component, &m_cluster, m_mesh,
                                                     PMeshInstance::getStaticClassDescriptor(), worldMatrices),
                  ZE_RESULT_NO_ERROR);
    }
    // The body is not there yet: this phase only notes the matrix on which it will be found.
    EXPECT_EQ(component.getInstanceCount(), 1u);
    ASSERT_EQ(worldMatrices.count(), 1u);
    EXPECT_EQ(worldMatrices[0], m_child->m_worldMatrix);
    // Uses up the matrices noted above; a caller that still needs them has to keep its own copy.
    ASSERT_EQ(Zizuz::PCloning::addBodiesAndOccluders(component, &m_cluster, worldMatrices), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(worldMatrices.count(), 0u) << "the list is released";
    EXPECT_EQ(listed(component), (std::vector<PBase*>{m_mesh, m_body}));
}

// A group alone adds its mesh instances; a node holding it adds the group too.
// An empty place in a level stays in collectMeshInstances' list and is skipped.
TEST_F(SubObjects, AGroupAloneAddsItsInstancesAndANodeAddsTheGroupToo) {
    Zizuz::PLOD::PLODGroup* group = Zizuz::PLOD::createLODGroup(m_cluster, 2);
    ASSERT_NE(group, nullptr);
    PMeshInstance* level = createObjects<PMeshInstance>(m_cluster);
    level->m_localToWorldMatrix = m_root->m_worldMatrix;
    // The mesh instance sits on the root's matrix, where the walk from the node meets it, and this
    // pointer leads from it to the level of its group.
    level->m_lodLevel = &group->m_levels[1];
    // Level 0 gets nothing but an empty place, level 1 the real mesh instance.
    ASSERT_EQ(Zizuz::PCloning::appendPointer(&group->m_levels[0].m_meshInstances, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::appendPointer(&group->m_levels[1].m_meshInstances, level), ZE_RESULT_NO_ERROR);
    Zizuz::PSharray<PMeshInstance*> instances;
    ASSERT_EQ(Zizuz::PCloning::collectMeshInstances(group, instances), ZE_RESULT_NO_ERROR);
    // The null counts as an element, so the caller has to test each one before using it.
    ASSERT_EQ(instances.count(), 2u);
    EXPECT_EQ(instances[0], nullptr);
    EXPECT_EQ(instances[1], level);

    PInstancesComponent alone;
    ASSERT_EQ(Zizuz::PCloning::addHierarchySubObjects(alone, &m_cluster, group,
                                                      Zizuz::PLOD::PLODGroup::getStaticClassDescriptor()),
              ZE_RESULT_NO_ERROR);
    // Neither the group nor the empty place is listed. No body follows either, since the fixture's
    // body is on the child's matrix and this mesh instance is on the root's.
    EXPECT_EQ(listed(alone), (std::vector<PBase*>{level}));

    PInstancesComponent withNode;
    ASSERT_EQ(Zizuz::PCloning::addHierarchySubObjects(withNode, &m_cluster, m_root,
                                                      PNode::getStaticClassDescriptor()),
              ZE_RESULT_NO_ERROR);
    std::vector<PBase*> objects = listed(withNode);
    // Guards the two index reads below. The light, the locator and the body are in this hierarchy
    // too, but their positions are not the subject here.
    ASSERT_GE(objects.size(), 4u);
    EXPECT_EQ(objects[2], group) << "after the node and its free mesh instance";
    EXPECT_EQ(objects[3], level);
}

TEST_F(SubObjects, DescribingAHierarchyNamesEachObjectAsItsOwnClone) {
    Zizuz::PCloning::PHierarchyCloneData record;
    // Nothing is copied: the record is filled with the existing objects in the places where clones
    // would stand.
    ASSERT_EQ(Zizuz::PCloning::describeHierarchy(m_root, &m_cluster, record), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_cloneNodes.count(), 2u);
    // Unlike the component's list, the record holds every node of this hierarchy: the root at 0,
    // the child at 1.
    EXPECT_EQ(record.m_cloneNodes[1], m_child);
    EXPECT_EQ(record.m_sourceNodes.count(), 0u) << "the source arrays stay empty";
    ASSERT_EQ(record.m_meshInstanceEntries.count(), 1u);
    EXPECT_EQ(record.m_meshInstanceEntries[0].m_clone, m_mesh);
    // The body is stored in the entry of the mesh instance whose world matrix it targets.
    EXPECT_EQ(record.m_meshInstanceEntries[0].m_rigidBody, m_body);
    ASSERT_EQ(record.m_emitterInstanceEntries.count(), 1u);
    // Emitters and sprite animations are recorded here although they are left out of the
    // component's list.
    EXPECT_EQ(record.m_emitterInstanceEntries[0].m_clone, m_emitter);
    EXPECT_EQ(record.m_spriteAnimationEntries.count(), 1u);
    ASSERT_EQ(record.m_lightEntries.count(), 1u);
    EXPECT_EQ(record.m_lightEntries[0].m_clone, basePointer(m_light));
    // With no source objects to pair with, this array stays empty while its entry array has one
    // element, so the two counts cannot be taken as equal.
    EXPECT_EQ(record.m_meshInstances.count(), 0u);
}

// A network of three modifiers whose instance holds user data for two: those
// two are listed after the dynamic mesh instance and the network instance.
TEST_F(SubObjects, ADynamicMeshInstanceBringsItsNetworkInstancesAndTheirUserData) {
    using namespace Zizuz::PDynamicGeometry;
    auto* network = createObjects<PModifierNetwork>(m_cluster);
    // Three modifiers against two pieces of user data: a walk that took its length from the
    // network would read past the end of the user data.
    ASSERT_EQ(network->m_modifiers.resize(3), ZE_RESULT_NO_ERROR);
    auto* networkInstance = createObjects<PModifierNetworkInstance>(m_cluster);
    networkInstance->m_modifierNetwork = network;
    // One call creates both objects side by side, so they are reached as weights[0] and
    // weights[1].
    auto* weights = createObjects<PMorphModifierWeightsUserDataObject>(m_cluster, 2);
    ASSERT_EQ(networkInstance->m_modifierUserData.resize(2), ZE_RESULT_NO_ERROR);
    networkInstance->m_modifierUserData[0] = &weights[0];
    networkInstance->m_modifierUserData[1] = &weights[1];
    auto* dynamicMesh = createObjects<PModifierNetworkDynamicMesh>(m_cluster);
    auto* dynamicInstance = static_cast<Zizuz::PRendering::PModifierNetworkDynamicMeshInstance*>(
        dynamicMesh->createInstance(&m_cluster, nullptr));
    ASSERT_NE(dynamicInstance, nullptr);
    ASSERT_EQ(dynamicInstance->m_modifierNetworkInstances.pushBack(networkInstance), ZE_RESULT_NO_ERROR);
    // An empty place after the real network instance; it must be passed over and not listed.
    ASSERT_EQ(dynamicInstance->m_modifierNetworkInstances.pushBack(nullptr), ZE_RESULT_NO_ERROR);
    m_mesh->m_dynamicMeshInstance = dynamicInstance;

    PInstancesComponent component;
    Zizuz::PArray<PWorldMatrix*> worldMatrices;
    ASSERT_EQ(Zizuz::PCloning::collectSubObjects(component, &m_cluster, m_mesh,
                                                 PMeshInstance::getStaticClassDescriptor(), worldMatrices),
              ZE_RESULT_NO_ERROR);
    // Each owner comes before what it holds: mesh instance, dynamic instance, network instance,
    // then its user data in index order.
    EXPECT_EQ(listed(component), (std::vector<PBase*>{m_mesh, basePointer(dynamicInstance), networkInstance,
                                                      &weights[0], &weights[1]}));
    EXPECT_EQ(component.m_instances[1].m_classDescriptor,
              Zizuz::PRendering::PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor())
        << "the class of the list that holds it";
    EXPECT_EQ(component.m_instances[3].m_classDescriptor,
              PMorphModifierWeightsUserDataObject::getStaticClassDescriptor());
    // The fixture's mesh instance lets go of the dynamic instance before the cluster is torn down.
    m_mesh->m_dynamicMeshInstance = nullptr;
}

}  // namespace
