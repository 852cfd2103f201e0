/*
 * Clones small node trees, with the objects attached to them, and checks the record that the
 * cloning fills. Cloning goes in two steps: the nodes first, then the objects that share a world
 * matrix with one of those nodes. The record carries the pairs of source and clone from the first
 * step to the second, and the tests read the results from it. Objects are tied to a node only by
 * pointing at its world matrix, so most tests set that pointer, clone, and look for the matching
 * matrix on the clone's side.
 */
#include "engine/particles/cloning/hierarchy_cloning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_elements.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/cloning/mesh_instance_cloning.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/particles/cloning/cloning_test_support.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCluster;
using Zizuz::PWorldMatrix;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PCloning::PHierarchyCloneData;
using Zizuz::PGameplay::PLocator;
using Zizuz::PGameplay::PTrigger;
using Zizuz::PRendering::PLight;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

// Runs both steps with one record. The second step finds its nodes in what the first one stored,
// so it is skipped when the first fails and the first error is returned. Without a history the
// cloning gets a null pointer for it.
Zizuz::PResult cloneAll(PNode* root, PCluster& source, PCluster& target, PHierarchyCloneData& record,
                        Zizuz::PCloning::PCloneHistoryBase* history = nullptr) {
    Zizuz::PResult result =
        Zizuz::PCloning::cloneNodeHierarchy(nullptr, root, &target, &source, record, history, nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &target, &source, history, nullptr);
}

// root -> (a -> c), b; every node but c publishes into a world matrix of its own.
class HierarchyCloning : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCloningTestsStarted();
        m_root = makeNode(m_source, "root", Vector3(1, 0, 0));
        m_a = makeNode(m_source, "a", Vector3(0, 2, 0));
        m_b = makeNode(m_source, "b", Vector3(0, 0, 3));
        // The only node without a world matrix, to show that its clone gets one all the same.
        m_c = makeNode(m_source, "c", Vector3(4, 0, 0), false);
        // addChild puts a child first, so b goes in before a.
        m_root->addChild(*m_b);
        m_root->addChild(*m_a);
        m_a->addChild(*m_c);
        // Node c is left out, having no world matrix to publish into.
        for (PNode* each : {m_root, m_a, m_b}) {
            each->updateWorldMatrix();
        }
    }

    // The names in the order the clones were recorded, which makes the traversal order visible.
    static std::vector<std::string> cloneNames(PHierarchyCloneData& record) {
        std::vector<std::string> names;
        for (PNode* clone : record.m_cloneNodes) {
            names.push_back(clone->getName().c_str());
        }
        return names;
    }
    // The clone node of a source node's world matrix.
    static PWorldMatrix* cloneWorldMatrixOf(PHierarchyCloneData& record, PNode* source) {
        // Source and clone nodes are parallel arrays, so the index of one finds the other. Null
        // means the node is not in the record.
        for (std::uint32_t index = 0; index < record.m_sourceNodes.count(); ++index) {
            if (record.m_sourceNodes[index] == source) {
                return record.m_cloneNodes[index]->m_worldMatrix;
            }
        }
        return nullptr;
    }

    // Two clusters, so a clone made in the wrong one can be told apart.
    PCluster m_source;
    PCluster m_target;
    PNode* m_root;
    PNode* m_a;
    PNode* m_b;
    PNode* m_c;
};

TEST_F(HierarchyCloning, NodesAreClonedInPreOrderWithTheirLinksNamesAndLocalMatrices) {
    PHierarchyCloneData record;
    Zizuz::PCloning::PCloneHistory history;
    ASSERT_EQ(cloneAll(m_root, m_source, m_target, record, &history), ZE_RESULT_NO_ERROR);
    // c comes before b because the subtree of a is finished before its sibling is visited.
    EXPECT_EQ(cloneNames(record), (std::vector<std::string>{"root", "a", "c", "b"}));
    ASSERT_EQ(record.m_sourceNodes.count(), 4u);
    // The record's indices follow that order: 0 is root, 1 is a, 2 is c and 3 is b.
    EXPECT_EQ(record.m_sourceNodes[0], m_root);
    EXPECT_EQ(record.m_sourceNodes[2], m_c);
    PNode* root = record.m_cloneNodes[0];
    PNode* a = record.m_cloneNodes[1];
    PNode* c = record.m_cloneNodes[2];
    PNode* b = record.m_cloneNodes[3];
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getFirstChild(), a);
    EXPECT_EQ(a->getNextSibling(), b) << "the child order stays";
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getParent(), root);
    EXPECT_EQ(m_target.findInstanceList(root)->m_cluster, &m_target);
    EXPECT_TRUE(Zizuz::PString::isOwned(root->getName().m_buffer)) << "the name is the clone's own";
    // Elements 12 to 14 hold the translation, so 13 is the y of the offset (0, 2, 0) given to a.
    EXPECT_EQ(a->getLocalMatrix().m_elements[13], 2.0f);

    // Arrays 1 and 2 hold the nodes alone, parallel to 3 and 4.
    ASSERT_EQ(record.m_sourceObjects.count(), 4u);
    ASSERT_EQ(record.m_cloneObjects.count(), 4u);
    for (std::uint32_t index = 0; index < 4; ++index) {
        PNode* source = record.m_sourceNodes[index];
        PNode* clone = record.m_cloneNodes[index];
        EXPECT_EQ(record.m_sourceObjects[index].m_object, source);
        EXPECT_EQ(record.m_cloneObjects[index].m_object, clone);
        EXPECT_EQ(record.m_cloneObjects[index].m_classDescriptor, PNode::getStaticClassDescriptor());
        // This includes the clone of c, whose source has none; for c the next check compares with
        // null.
        ASSERT_NE(clone->m_worldMatrix, nullptr) << "every clone has a world matrix";
        EXPECT_NE(clone->m_worldMatrix, source->m_worldMatrix);
        EXPECT_EQ(history.findClone(source), clone);
        // Nothing hangs on these nodes: their world matrices start as the identity.
        EXPECT_EQ(clone->m_worldMatrix->getMatrix().getTranslation().getX(), 0.0f);
    }
}

// Source and target are the same cluster here, which cloning has to allow. The source stands at x
// = 7, so a copied world matrix would be noticed.
TEST_F(HierarchyCloning, ALoneNodeGivesFourEntriesAndEmptyKinds) {
    PCluster cluster;
    PNode* lone = makeNode(cluster, "lone", Vector3(7, 0, 0));
    lone->updateWorldMatrix();
    PHierarchyCloneData record;
    ASSERT_EQ(cloneAll(lone, cluster, cluster, record), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(record.m_sourceObjects.count(), 1u);
    EXPECT_EQ(record.m_cloneObjects.count(), 1u);
    EXPECT_EQ(record.m_sourceNodes.count(), 1u);
    ASSERT_EQ(record.m_cloneNodes.count(), 1u);
    PWorldMatrix* worldMatrix = record.m_cloneNodes[0]->m_worldMatrix;
    ASSERT_NE(worldMatrix, nullptr);
    EXPECT_NE(worldMatrix, lone->m_worldMatrix);
    EXPECT_EQ(worldMatrix->getMatrix().getTranslation().getX(), 0.0f) << "a new default world matrix";
    // The counts are unsigned and cannot cancel each other, so a sum of 0 means that each list is
    // empty.
    EXPECT_EQ(record.m_meshInstances.count() + record.m_lights.count() + record.m_lodGroups.count() +
                  record.m_locators.count() + record.m_triggers.count() + record.m_splines.count() +
                  record.m_emitterInstances.count() + record.m_occluderInstances.count() +
                  record.m_spriteAnimations.count() + record.m_materials.count(),
              0u);
}

TEST_F(HierarchyCloning, ASubtreeIsClonedAloneAndAFailureLeavesNoNodeBehind) {
    PHierarchyCloneData record;
    ASSERT_EQ(cloneAll(m_a, m_source, m_target, record), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(cloneNames(record), (std::vector<std::string>{"a", "c"}));
    // In the source, b follows a; taking that link over would tie the clone to a node outside the
    // subtree.
    EXPECT_EQ(record.m_cloneNodes[0]->getNextSibling(), nullptr) << "the subtree root's siblings stay behind";

    PCluster empty;
    PHierarchyCloneData failed;
    {
        // Lives in a block of its own so that allocation works again before the checks that
        // follow.
        HeapExhaustion exhausted;
        EXPECT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &empty, &m_source, failed, nullptr, nullptr),
                  Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    // Neither the target cluster nor the record may keep nodes from the failed attempt.
    EXPECT_EQ(liveObjectsOf(empty, PNode::getStaticClassDescriptor()), 0u);
    EXPECT_EQ(failed.m_cloneNodes.count(), 0u);
}

// A light and a locator on one node share its clone world matrix, which
// takes the value of the node's world matrix.
TEST_F(HierarchyCloning, ObjectsOnOneNodeShareOneCloneWorldMatrixHoldingTheSourcesValue) {
    // The light and the locator get the world matrix of a, which is all that attaches them to the
    // node.
    auto* lamp = createObjects<PLight>(m_source);
    lamp->setLocalToWorldMatrix(m_a->m_worldMatrix);
    lamp->setIntensity(4.5f);
    auto* marker = createObjects<PLocator>(m_source);
    marker->setLocalToWorldMatrix(m_a->m_worldMatrix);
    marker->setName("marker");
    marker->m_shapeType = Zizuz::PGameplay::getCubeLocatorShape();
    auto* elsewhere = createObjects<PLocator>(m_source);
    // A world matrix that no node of the tree uses, so this locator must not be gathered although
    // it lives in the same cluster.
    elsewhere->setLocalToWorldMatrix(createObjects<PWorldMatrix>(m_source));

    PHierarchyCloneData record;
    ASSERT_EQ(cloneAll(m_root, m_source, m_target, record), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_lightEntries.count(), 1u);
    ASSERT_EQ(record.m_locatorEntries.count(), 1u) << "the locator elsewhere stays";
    // The entry keeps its clone without a type; objectAt gives it back as the class that this list
    // of entries stands for.
    auto* lampClone = Zizuz::PCloning::objectAt<PLight>(record.m_lightEntries[0].m_clone);
    auto* markerClone = Zizuz::PCloning::objectAt<PLocator>(record.m_locatorEntries[0].m_clone);
    PWorldMatrix* aAt = cloneWorldMatrixOf(record, m_a);
    EXPECT_EQ(lampClone->getLocalToWorldMatrix(), aAt);
    EXPECT_EQ(markerClone->getLocalToWorldMatrix(), aAt);
    EXPECT_EQ(record.m_lightEntries[0].m_cloneWorldMatrix, aAt);
    EXPECT_EQ(record.m_lightEntries[0].m_sourceWorldMatrix, m_a->m_worldMatrix);
    EXPECT_EQ(record.m_lightEntries[0].m_reserved, 0u);
    // With something attached, the clone's world matrix takes the source's value at once, whereas
    // on a bare node it stays the identity.
    EXPECT_EQ(aAt->getMatrix().getTranslation().getY(), 2.0f) << "the value of the node's world matrix";
    EXPECT_EQ(lampClone->m_intensity, 4.5f) << "a light's members are copied";
    EXPECT_STREQ(markerClone->getName(), "marker");
    // Equal text in different buffers: the clone would otherwise depend on the name of its source.
    EXPECT_NE(markerClone->m_name.m_buffer, marker->m_name.m_buffer);
    EXPECT_EQ(markerClone->m_shapeType, Zizuz::PGameplay::getCubeLocatorShape());
    // Nodes first, then the kinds in their cloning order.
    ASSERT_EQ(record.m_sourceObjects.count(), 6u);
    // Four nodes take indices 0 to 3, then the light is 4 and the locator 5. The light is compared
    // through basePointer, the form in which the record holds it.
    EXPECT_EQ(record.m_sourceObjects[4].m_object, Zizuz::PCloning::basePointer(lamp));
    EXPECT_EQ(record.m_sourceObjects[5].m_object, marker);
    EXPECT_EQ(record.m_cloneObjects[5].m_classDescriptor, PLocator::getStaticClassDescriptor());
}

TEST_F(HierarchyCloning, TriggersSplinesAndCamerasTakeWhatTheirStepsCopy) {
    auto* door = createObjects<PTrigger>(m_source);
    door->m_localToWorldMatrix = m_b->m_worldMatrix;
    // The test compares receivers by address alone, so no component is created.
    auto* receiver = reinterpret_cast<Zizuz::PGameplay::PTriggerReceiverComponent*>(&m_source);
    // The same receiver twice, to see the clone's list come out with one entry.
    Zizuz::PGameplay::PTriggerReceiverComponent* receivers[] = {receiver, receiver};
    ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&door->m_triggerReceivers, receivers, 2, false),
              ZE_RESULT_NO_ERROR);
    auto* camera = createObjects<Zizuz::PCameraPerspective>(m_source);
    camera->m_localToWorldMatrix = m_root->m_worldMatrix;
    // Both cameras hang on the root's world matrix, yet each class has a list of entries of its
    // own.
    auto* flat = createObjects<Zizuz::PCameraOrthographic>(m_source);
    flat->m_localToWorldMatrix = m_root->m_worldMatrix;
    auto* path = createObjects<Zizuz::PGameplay::PSpline>(m_source);
    path->m_localToWorldMatrix = m_root->m_worldMatrix;
    path->m_isLoop = true;
    for (float x : {0.0f, 1.0f, 2.0f}) {
        ASSERT_EQ(path->m_controlPoints.pushBack(Vector3(x, 0, 0)), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(path->m_eulers.pushBack(Vector3(0, 0, 0)), ZE_RESULT_NO_ERROR);
    }
    // Built after the points, the angles and the loop flag are set and before cloning, so that the
    // source has a length to compare with the clone's.
    ASSERT_EQ(path->buildSampleTable(), ZE_RESULT_NO_ERROR);

    PHierarchyCloneData record;
    ASSERT_EQ(cloneAll(m_root, m_source, m_target, record), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_triggerEntries.count(), 1u);
    auto* doorClone = Zizuz::PCloning::objectAt<PTrigger>(record.m_triggerEntries[0].m_clone);
    EXPECT_EQ(doorClone->m_localToWorldMatrix, cloneWorldMatrixOf(record, m_b));
    ASSERT_EQ(doorClone->m_triggerReceivers.count(), 1u) << "a receiver listed twice is listed once";
    EXPECT_EQ(doorClone->m_triggerReceivers[0], receiver);
    // The receivers array is a local of this test while m_source lives on until the fixture is
    // destroyed, so the door must let go of it here.
    door->m_triggerReceivers.reset();

    ASSERT_EQ(record.m_perspectiveCameraEntries.count(), 1u);
    ASSERT_EQ(record.m_orthographicCameraEntries.count(), 1u);
    EXPECT_EQ(Zizuz::PCloning::objectAt<Zizuz::PCameraPerspective>(record.m_perspectiveCameraEntries[0].m_clone)
                  ->m_localToWorldMatrix,
              cloneWorldMatrixOf(record, m_root));

    ASSERT_EQ(record.m_splineEntries.count(), 1u);
    auto* pathClone = Zizuz::PCloning::objectAt<Zizuz::PGameplay::PSpline>(record.m_splineEntries[0].m_clone);
    EXPECT_EQ(pathClone->m_localToWorldMatrix, cloneWorldMatrixOf(record, m_root));
    EXPECT_EQ(pathClone->getControlPointCount(), 3u);
    EXPECT_EQ(pathClone->m_controlPoints[2].getX(), 2.0f);
    EXPECT_TRUE(pathClone->getIsLooped()) << "the clone follows the same closed path";
    // Compared exactly: the same points and the same loop flag must give the same length.
    EXPECT_EQ(pathClone->getLength(), path->getLength());
}

// A sprite animation's collection grows by half plus one when full.
TEST_F(HierarchyCloning, ASpriteAnimationCloneGrowsAFullCollection) {
    struct Case {
        std::uint32_t capacity;
        std::uint32_t live;
        std::uint32_t expected;
    };
    // Full at 10 gives 10 + 5 + 1 = 16. An empty collection of capacity 0 counts as full, and only
    // the added one makes it grow, to 1. With 4 of 10 in use there is room for the clone's sprite
    // and the capacity stays.
    for (const Case& c : {Case{10, 10, 16}, Case{0, 0, 1}, Case{10, 4, 10}}) {
        PCluster source;
        // Declared after the source, so it is destroyed first, while the collection that its clone
        // points to still exists.
        PCluster target;
        PNode* node = makeNode(source, "sprite", Vector3(0, 0, 0));
        auto* collection = createObjects<Zizuz::PSprite::PSpriteCollection>(source);
        ASSERT_EQ(collection->resize(c.capacity, true), ZE_RESULT_NO_ERROR);
        // Sets the count directly, without adding sprites; cloning only has to see how full the
        // collection is.
        collection->m_currentSpriteCount = c.live;
        auto* animation = createObjects<Zizuz::PSprite::PSpriteAnimationInfoInstance>(source);
        animation->m_localToWorldMatrix = node->m_worldMatrix;
        animation->m_spriteCollection = collection;
        animation->m_interval = 0.5f;
        animation->m_flipY = true;
        PHierarchyCloneData record;
        ASSERT_EQ(cloneAll(node, source, target, record), ZE_RESULT_NO_ERROR);
        // It is the source's collection that grows, because the clone shares it.
        EXPECT_EQ(collection->getMaxSpriteCount(), c.expected) << c.capacity << " with " << c.live;
        ASSERT_EQ(record.m_spriteAnimationEntries.count(), 1u);
        auto* clone = Zizuz::PCloning::objectAt<Zizuz::PSprite::PSpriteAnimationInfoInstance>(
            record.m_spriteAnimationEntries[0].m_clone);
        EXPECT_EQ(clone->m_spriteCollection, collection) << "shared";
        EXPECT_EQ(clone->m_interval, 0.5f);
        EXPECT_TRUE(clone->m_flipY);
        EXPECT_EQ(clone->m_spriteID, -1) << "the clone takes a sprite of its own when it first draws";
        // No sprites stand behind the count set above, so it returns to 0 before the source
        // cluster is destroyed at the end of the pass.
        collection->m_currentSpriteCount = 0;
    }
}

TEST_F(HierarchyCloning, TheDefaultHistoryGivesIndependentClonesAndClonesAreNotGatheredAgain) {
    PCluster cluster;
    PNode* node = makeNode(cluster, "crate", Vector3(2, 0, 0));
    node->updateWorldMatrix();
    auto* marker = createObjects<PLocator>(cluster);
    marker->setLocalToWorldMatrix(node->m_worldMatrix);
    PHierarchyCloneData first;
    PHierarchyCloneData second;
    ASSERT_EQ(cloneAll(node, cluster, cluster, first), ZE_RESULT_NO_ERROR);
    // No history is passed either time, so the second cloning must not hand out the clones of the
    // first.
    ASSERT_EQ(cloneAll(node, cluster, cluster, second), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(first.m_locatorEntries.count(), 1u);
    ASSERT_EQ(second.m_locatorEntries.count(), 1u) << "the first clone hangs on another world matrix";
    EXPECT_NE(first.m_locatorEntries[0].m_clone, second.m_locatorEntries[0].m_clone);
    EXPECT_NE(first.m_cloneNodes[0], second.m_cloneNodes[0]);
    EXPECT_NE(first.m_cloneNodes[0]->m_worldMatrix, second.m_cloneNodes[0]->m_worldMatrix);
    // The original and one clone from each run. A fourth would mean that the second run had
    // gathered the first clone as well.
    EXPECT_EQ(liveObjectsOf(cluster, PLocator::getStaticClassDescriptor()), 3u);
}

TEST_F(HierarchyCloning, OccludersAreClonedOnTheirNodesCloneWorldMatrix) {
    // Only the address matters here: the clone has to carry the same pointer.
    auto* geometry = reinterpret_cast<Zizuz::POccluderGeometry::POccluderGeometryObject*>(&m_source);
    auto* occluder = Zizuz::PCloning::createOccluderInstance(&m_source, geometry);
    ASSERT_NE(occluder, nullptr);
    // Puts the occluder on node b, whose clone has to supply the matrix compared at the end.
    occluder->m_localToWorldMatrix = m_b->m_worldMatrix;
    PHierarchyCloneData record;
    ASSERT_EQ(cloneAll(m_root, m_source, m_target, record), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_occluderInstanceEntries.count(), 1u);
    auto* clone = Zizuz::PCloning::objectAt<Zizuz::POccluderGeometry::POccluderGeometryInstance>(
        record.m_occluderInstanceEntries[0].m_clone);
    EXPECT_EQ(clone->m_occluder, geometry) << "the geometry is shared";
    EXPECT_EQ(clone->m_localToWorldMatrix, cloneWorldMatrixOf(record, m_b));
}

// A mesh-drawing emitter whose mesh has two segments stops the cloning with
// 5; what was cloned before stays and the emitter entry names no clone.
TEST_F(HierarchyCloning, AMeshEmitterOfTwoSegmentsStopsTheCloningWithFive) {
    // Locators are cloned before emitters, so this one shows what is kept when the later step
    // fails.
    auto* marker = createObjects<PLocator>(m_source);
    marker->setLocalToWorldMatrix(m_a->m_worldMatrix);
    Zizuz::PParticle::PEmitter* definition =
        makeEmitter(m_source, {Zizuz::PParticle::getPositionVelocityLifetimeElement()}, 4);
    // This generator makes the emitter draw meshes, which the next line confirms; the limit on
    // segments is tested on such an emitter.
    setGeomGens(m_source, *definition, {&Zizuz::PParticle::getGenerateInstanceTransforms()});
    ASSERT_TRUE(definition->generatesInstanceData());
    auto* emitter = static_cast<Zizuz::PParticle::PEmitterInstance*>(definition->createInstance(&m_source, nullptr));
    ASSERT_NE(emitter, nullptr);
    // An emitter is tied to its node through the mesh instance inside it, not through a pointer of
    // its own.
    emitter->m_meshInstance.m_localToWorldMatrix = m_b->m_worldMatrix;
    Zizuz::PGeometry::PMesh twoSegments;
    ASSERT_EQ(twoSegments.m_meshSegments.resize(2), ZE_RESULT_NO_ERROR);
    emitter->m_meshInstance.m_mesh = &twoSegments;

    PHierarchyCloneData record;
    EXPECT_EQ(cloneAll(m_root, m_source, m_target, record), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    ASSERT_EQ(record.m_locatorEntries.count(), 1u);
    EXPECT_NE(record.m_locatorEntries[0].m_clone, nullptr) << "the locator cloned before stays";
    // The entry exists although its clone was never made, so code that reads a record after a
    // failure must expect a null clone.
    ASSERT_EQ(record.m_emitterInstanceEntries.count(), 1u);
    EXPECT_EQ(record.m_emitterInstanceEntries[0].m_clone, nullptr);
    // The refused emitter leaves no instance behind in the target cluster either.
    EXPECT_EQ(liveObjectsOf(m_target, Zizuz::PParticle::PEmitterInstance::getStaticClassDescriptor()), 0u);
    // The mesh is a local of this test and the emitter outlives it in m_source, so the pointer is
    // cleared before the mesh goes away.
    emitter->m_meshInstance.m_mesh = nullptr;
}

}  // namespace
