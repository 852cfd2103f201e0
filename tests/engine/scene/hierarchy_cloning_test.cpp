/*
 * Clones a small node tree from one cluster into another and checks that the copies point at one
 * another and not back at their sources. cloneNodeHierarchy comes first and lists sources beside
 * clones in a PInstanceRecord; cloneAttachedObjects then uses that record to find what is placed
 * at the cloned nodes, so the order of the two calls matters. The fixture builds the tree afresh
 * for each case. Further cases follow level-of-detail groups, poses shared between clones, and a
 * component that collects the original objects without cloning them.
 */
#include "engine/scene/hierarchy_cloning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/scene/gameplay_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PBase;
using Zizuz::PCluster;
using Zizuz::PWorldMatrix;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PCloning::PCloneKind;
using Zizuz::PCloning::PInstanceRecord;
using Zizuz::PGameplay::PLocator;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PScene::PNode;

// root -> (a -> c), b; every node but c publishes into a world matrix of its own.
class HierarchyCloning : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGameplayTestsStarted();
        m_root = node("root", Vector3(1, 0, 0), true);
        m_a = node("a", Vector3(0, 2, 0), true);
        m_b = node("b", Vector3(0, 0, 3), true);
        m_c = node("c", Vector3(4, 0, 0), false);
        // addChild puts a child first, so b goes in before a.
        m_root->addChild(*m_b);
        m_root->addChild(*m_a);
        m_a->addChild(*m_c);
        // World matrices are published after the links are made, parents first, because a child's
        // transform includes its parent's: root lands at (1, 0, 0), a at (1, 2, 0) and b at (1, 0,
        // 3). The node c is left out, as it has no matrix to publish into.
        for (PNode* each : {m_root, m_a, m_b}) {
            each->updateWorldMatrix();
        }
    }

    PNode* node(const char* name, const Vector3& offset, bool withWorldMatrix) {
        PNode* made = createObjects<PNode>(m_source);
        made->setName(name);
        made->setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(offset)));
        if (withWorldMatrix) {
            made->setLocalToWorldMatrix(createObjects<PWorldMatrix>(m_source));
        }
        return made;
    }
    // Lists the clones' names in the order the record holds them, which makes the cloning order
    // visible. The cast relies on the Node kind holding nothing but nodes.
    std::vector<std::string> cloneNames(PInstanceRecord& record) {
        std::vector<std::string> names;
        PInstanceRecord::PKindObjects& nodes = record.kind(PCloneKind::Node);
        for (PBase* clone : nodes.m_clones) {
            names.push_back(static_cast<PNode*>(clone)->getName().c_str());
        }
        return names;
    }
    // Adds up the live objects over all instance lists of the cluster, whatever their class.
    // Comparing two readings shows what a deletion removed, and a reading of 0 shows that a failed
    // clone left nothing.
    static std::uint32_t objectCount(PCluster& cluster) {
        std::uint32_t count = 0;
        for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
             list = cluster.m_instanceLists.next(list)) {
            count += list->m_live;
        }
        return count;
    }

    // Source and target are separate clusters, so an object created in the wrong one shows up in a
    // lookup or a count.
    PCluster m_source;
    PCluster m_target;
    // The nodes belong to m_source, so the fixture never deletes them itself.
    PNode* m_root;
    PNode* m_a;
    PNode* m_b;
    PNode* m_c;
};

TEST_F(HierarchyCloning, NodesAreClonedInPreOrderWithTheirLinksNamesAndMatrices) {
    PInstanceRecord record;
    Zizuz::PCloning::PCloneHistory history;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &m_source, &m_target, record, &history),
              Zizuz::ZE_RESULT_NO_ERROR);
    // Pre-order visits a's child c before a's sibling b. The indices used from here on, also in
    // the later cases, follow from this: 0 is root, 1 is a, 2 is c and 3 is b.
    EXPECT_EQ(cloneNames(record), (std::vector<std::string>{"root", "a", "c", "b"}));
    PInstanceRecord::PKindObjects& nodes = record.kind(PCloneKind::Node);
    ASSERT_EQ(nodes.m_sources.count(), 4u);
    EXPECT_EQ(nodes.m_sources[0], m_root);
    EXPECT_EQ(nodes.m_sources[2], m_c);
    auto* root = static_cast<PNode*>(nodes.m_clones[0]);
    auto* a = static_cast<PNode*>(nodes.m_clones[1]);
    auto* c = static_cast<PNode*>(nodes.m_clones[2]);
    auto* b = static_cast<PNode*>(nodes.m_clones[3]);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getFirstChild(), a);
    EXPECT_EQ(a->getNextSibling(), b) << "the child order stays";
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getParent(), root);
    // The lookup goes through the target, and the list found names its cluster, so the clone's
    // storage is known to lie there.
    EXPECT_EQ(m_target.findInstanceList(root)->m_cluster, &m_target);
    EXPECT_TRUE(Zizuz::PString::isOwned(root->getName().m_buffer)) << "the name is the clone's own";
    // Element 13 holds the y of the translation, the 2 from a's offset (0, 2, 0).
    EXPECT_EQ(a->getLocalMatrix().m_elements[13], 2.0f);

    for (std::uint32_t index = 0; index < 4; ++index) {
        auto* source = static_cast<PNode*>(nodes.m_sources[index]);
        auto* clone = static_cast<PNode*>(nodes.m_clones[index]);
        ASSERT_NE(clone->m_worldMatrix, nullptr) << "every clone has a world matrix";
        EXPECT_NE(clone->m_worldMatrix, source->m_worldMatrix);
        // The history leads from a source to its clone, which lets references between cloned
        // objects be redirected; it covers world matrices as well as nodes.
        EXPECT_EQ(history.findClone(source), clone);
    }
    EXPECT_EQ(root->m_worldMatrix->getMatrix().getTranslation().getX(), 1.0f);
    EXPECT_EQ(history.findClone(m_a->m_worldMatrix), a->m_worldMatrix);
    // The source c has no world matrix to copy, so the value must come from the chain of parents:
    // (1, 0, 0) + (0, 2, 0) + (4, 0, 0) = (5, 2, 0).
    Zizuz::Math::Vector3 cAt = c->m_worldMatrix->getMatrix().getTranslation();
    EXPECT_EQ(cAt.getX(), 5.0f) << "a node without one gets its world transform";
    EXPECT_EQ(cAt.getY(), 2.0f);

    // Nodes and their world matrices in cloning order; c had none to list.
    ASSERT_EQ(record.m_sourceObjects.count(), 7u);
    EXPECT_EQ(record.m_sourceObjects[1].m_object, m_root->m_worldMatrix);
    EXPECT_EQ(record.m_cloneObjects[1].m_classDescriptor, PWorldMatrix::getStaticClassDescriptor());
    EXPECT_EQ(record.m_cloneObjects[4].m_object, c);
}

TEST_F(HierarchyCloning, ASubtreeIsClonedAloneAndAFailureLeavesNothingBehind) {
    PInstanceRecord record;
    // Starting at a leaves root and b out, and a null history is accepted when nobody needs the
    // mapping.
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_a, &m_source, &m_target, record, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(cloneNames(record), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(static_cast<PNode*>(record.kind(PCloneKind::Node).m_clones[0])->getNextSibling(), nullptr)
        << "the subtree root's siblings stay behind";

    // A fresh cluster and record are used because m_target and record already hold the clones made
    // above, which would hide leftovers of the failed attempt.
    PCluster empty;
    PInstanceRecord failed;
    {
        // The shortage lasts as long as this object lives. The block ends before the checks below,
        // and the cluster and record were made before it, so the clone call alone runs under it.
        HeapExhaustion exhausted;
        EXPECT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &m_source, &empty, failed, nullptr),
                  Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    // Objects made before the failure have to be taken back from both places: the cluster holds no
    // live object and the record lists no node.
    EXPECT_EQ(objectCount(empty), 0u);
    EXPECT_EQ(failed.kind(PCloneKind::Node).m_clones.count(), 0u);
}

TEST_F(HierarchyCloning, ObjectsPlacedAtTheNodesAreClonedAndPlacedAtTheClones) {
    auto* marker = createObjects<PLocator>(m_source);
    // An object counts as placed at a node when it points to the very world matrix that the node
    // publishes into; equal values in another matrix would not do.
    marker->setLocalToWorldMatrix(m_a->m_worldMatrix);
    marker->setName("marker");
    marker->m_shapeType = Zizuz::PGameplay::getCubeLocatorShape();
    auto* elsewhere = createObjects<PLocator>(m_source);
    // This matrix belongs to no node of the tree, so the second locator must be left behind.
    elsewhere->setLocalToWorldMatrix(createObjects<PWorldMatrix>(m_source));
    auto* door = createObjects<Zizuz::PGameplay::PTrigger>(m_source);
    door->m_localToWorldMatrix = m_b->m_worldMatrix;
    door->setEnabled(false);
    auto* camera = createObjects<Zizuz::PCameraPerspective>(m_source);
    camera->m_localToWorldMatrix = m_root->m_worldMatrix;
    auto* path = createObjects<Zizuz::PGameplay::PSpline>(m_source);
    path->m_localToWorldMatrix = m_root->m_worldMatrix;
    for (float x : {0.0f, 1.0f, 2.0f}) {
        // Control points and Euler angles are pushed in pairs, so both arrays have three elements
        // when the sample table is built.
        ASSERT_EQ(path->m_controlPoints.pushBack(Vector3(x, 0, 0)), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(path->m_eulers.pushBack(Vector3(0, 0, 0)), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The table has to exist before cloning, since the clone's sample count and length are
    // compared with it later.
    ASSERT_EQ(path->buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* mesh = createObjects<PMeshInstance>(m_source);
    mesh->m_localToWorldMatrix = m_b->m_worldMatrix;
    mesh->m_bounds = createObjects<PMeshInstanceBounds>(m_source);
    // Instance and bounds point at each other, so copying the pointers as they stand would leave
    // the cloned bounds tied to the source instance.
    mesh->m_bounds->m_meshInstance = mesh;

    PInstanceRecord record;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &m_source, &m_target, record, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &m_source, &m_target, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    auto& nodes = record.kind(PCloneKind::Node).m_clones;
    // These are the clones' matrices for root, a and b, at the pre-order places 0, 1 and 3; index
    // 2 is c, where nothing is placed.
    PWorldMatrix* rootAt = static_cast<PNode*>(nodes[0])->m_worldMatrix;
    PWorldMatrix* aAt = static_cast<PNode*>(nodes[1])->m_worldMatrix;
    PWorldMatrix* bAt = static_cast<PNode*>(nodes[3])->m_worldMatrix;

    ASSERT_EQ(record.kind(PCloneKind::Locator).m_clones.count(), 1u) << "the locator elsewhere stays";
    auto* markerClone = static_cast<PLocator*>(record.kind(PCloneKind::Locator).m_clones[0]);
    EXPECT_EQ(record.kind(PCloneKind::Locator).m_sources[0], marker);
    // The clone must follow the clone of a, not a itself, so its matrix pointer is redirected from
    // the source node's matrix to the cloned node's.
    EXPECT_EQ(markerClone->getLocalToWorldMatrix(), aAt);
    EXPECT_STREQ(markerClone->getName(), "marker");
    // Equal text in different buffers shows that the name was copied, while the shape type checked
    // next stays the same shared pointer.
    EXPECT_NE(markerClone->m_name.m_buffer, marker->m_name.m_buffer);
    EXPECT_EQ(markerClone->m_shapeType, Zizuz::PGameplay::getCubeLocatorShape());

    ASSERT_EQ(record.kind(PCloneKind::Trigger).m_clones.count(), 1u);
    auto* doorClone = static_cast<Zizuz::PGameplay::PTrigger*>(record.kind(PCloneKind::Trigger).m_clones[0]);
    EXPECT_EQ(doorClone->m_localToWorldMatrix, bAt);
    EXPECT_FALSE(doorClone->getEnabled());

    ASSERT_EQ(record.kind(PCloneKind::CameraPerspective).m_clones.count(), 1u);
    EXPECT_EQ(static_cast<Zizuz::PCameraPerspective*>(record.kind(PCloneKind::CameraPerspective).m_clones[0])
                  ->m_localToWorldMatrix,
              rootAt);
    // A kind without any object at the nodes can still be asked for and simply has no clones.
    EXPECT_EQ(record.kind(PCloneKind::CameraOrthographic).m_clones.count(), 0u);

    ASSERT_EQ(record.kind(PCloneKind::Spline).m_clones.count(), 1u);
    auto* pathClone = static_cast<Zizuz::PGameplay::PSpline*>(record.kind(PCloneKind::Spline).m_clones[0]);
    EXPECT_EQ(pathClone->m_localToWorldMatrix, rootAt);
    EXPECT_EQ(pathClone->getControlPointCount(), 3u);
    EXPECT_EQ(pathClone->getSamples().count(), path->getSamples().count()) << "the arc-length table comes along";
    EXPECT_EQ(pathClone->getLength(), path->getLength());

    ASSERT_EQ(record.kind(PCloneKind::MeshInstance).m_clones.count(), 1u);
    auto* meshClone = static_cast<PMeshInstance*>(record.kind(PCloneKind::MeshInstance).m_clones[0]);
    EXPECT_EQ(meshClone->m_localToWorldMatrix, bAt);
    ASSERT_NE(meshClone->m_bounds, nullptr);
    EXPECT_NE(meshClone->m_bounds, mesh->m_bounds) << "bounds of its own";
    // The back pointer was redirected to the clone, and the source's own pair, checked next, was
    // left as it was.
    EXPECT_EQ(meshClone->m_bounds->m_meshInstance, meshClone);
    EXPECT_EQ(mesh->m_bounds->m_meshInstance, mesh);

    EXPECT_EQ(Zizuz::PCloning::findCloneKindOfClass(Zizuz::PCameraPerspective::getStaticClassDescriptor()),
              PCloneKind::CameraPerspective);
    // Count doubles as the answer for a class that is no kind; the lookup does not accept a base
    // class in place of the exact one.
    EXPECT_EQ(Zizuz::PCloning::findCloneKindOfClass(Zizuz::PCamera::getStaticClassDescriptor()), PCloneKind::Count)
        << "a kind's ancestor is no kind";
}

TEST_F(HierarchyCloning, LevelOfDetailGroupsComeWithTheMeshInstancesOfTheirLevels) {
    Zizuz::PLOD::PLODGroup* group = Zizuz::PLOD::createLODGroup(m_source, 2);
    ASSERT_NE(group, nullptr);
    group->m_blendRange = 3.0f;
    group->m_levels[1].m_maximumThreshold = 50.0f;
    PMeshInstance* near = createObjects<PMeshInstance>(m_source);
    PMeshInstance* far = createObjects<PMeshInstance>(m_source);
    for (PMeshInstance* each : {near, far}) {
        // Both instances are placed at b, whereas the group itself is given no matrix in this
        // case.
        each->m_localToWorldMatrix = m_b->m_worldMatrix;
        each->m_bounds = createObjects<PMeshInstanceBounds>(m_source);
        each->m_bounds->m_meshInstance = each;
    }
    PMeshInstance* nearList[] = {near};
    PMeshInstance* farList[] = {far};
    ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&group->m_levels[0].m_meshInstances, nearList, 1, false),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&group->m_levels[1].m_meshInstances, farList, 1, false),
              Zizuz::ZE_RESULT_NO_ERROR);
    // The link runs both ways: the level lists the instance and the instance names its level. The
    // second half matters for cloning, because an instance that has a level is copied with its
    // group and must not be copied again on its own.
    near->m_lodLevel = &group->m_levels[0];
    far->m_lodLevel = &group->m_levels[1];

    PInstanceRecord record;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &m_source, &m_target, record, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &m_source, &m_target, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(record.kind(PCloneKind::MeshInstance).m_clones.count(), 0u) << "level instances go with their group";
    ASSERT_EQ(record.kind(PCloneKind::LODGroup).m_clones.count(), 1u);
    auto* clone = static_cast<Zizuz::PLOD::PLODGroup*>(record.kind(PCloneKind::LODGroup).m_clones[0]);
    EXPECT_NE(clone, group);
    EXPECT_EQ(clone->m_blendRange, 3.0f);
    ASSERT_EQ(clone->m_levels.count(), 2u);
    EXPECT_EQ(clone->m_levels[1].m_maximumThreshold, 50.0f);
    // Index 3 is b in cloning order, the node at which both source instances are placed.
    PWorldMatrix* bAt = static_cast<PNode*>(record.kind(PCloneKind::Node).m_clones[3])->m_worldMatrix;
    for (std::uint32_t level = 0; level < 2; ++level) {
        Zizuz::PLOD::PLODLevel& cloneLevel = clone->m_levels[level];
        // Group, level, instance and bounds refer to one another in a ring, so each link is
        // checked to end at a clone; one missed pointer would tie the copy to the source group.
        EXPECT_EQ(cloneLevel.m_lodGroup, clone);
        ASSERT_EQ(cloneLevel.m_meshInstances.count(), 1u);
        PMeshInstance* instance = cloneLevel.m_meshInstances[0];
        EXPECT_NE(instance, level == 0 ? near : far);
        EXPECT_EQ(instance->m_lodLevel, &cloneLevel);
        EXPECT_EQ(instance->m_localToWorldMatrix, bAt);
        ASSERT_NE(instance->m_bounds, nullptr);
        EXPECT_EQ(instance->m_bounds->m_meshInstance, instance);
    }
    // The group was never given a matrix directly, so its place follows from its level instances,
    // which hold b's.
    EXPECT_EQ(clone->getLocalToWorldMatrix(), bAt);

    // The count is read just before the deletion, so the cloned nodes and their matrices are in
    // both readings and cancel out.
    const std::uint32_t before = objectCount(m_target);
    Zizuz::PCloning::deleteClone(PCloneKind::LODGroup, clone, &m_target);
    // One group, two levels, two instances and two bounds make 7. The world matrix they use
    // belongs to the cloned node and stays.
    EXPECT_EQ(objectCount(m_target), before - 7) << "the group, its two levels, their instances and bounds";
}

TEST_F(HierarchyCloning, TheClonesOfAGroupShareTheFirstClonesPoseWhereTheirSkeletonsAgree) {
    // Two matrices, the second a child of the first; the other skeleton has two roots.
    Zizuz::PGeometry::PMesh skeleton;
    Zizuz::PGeometry::PMesh otherSkeleton;
    for (Zizuz::PGeometry::PMesh* mesh : {&skeleton, &otherSkeleton}) {
        ASSERT_EQ(mesh->m_defaultPose.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(mesh->m_matrixParents.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        mesh->m_defaultPose[0] = Zizuz::PMatrix4(Matrix4::identity());
        mesh->m_defaultPose[1] = Zizuz::PMatrix4(Matrix4::identity());
        // A parent of -1 marks a root.
        mesh->m_matrixParents[0] = -1;
    }
    skeleton.m_matrixParents[1] = 0;
    // Both skeletons have two matrices with the same default pose and differ in this parent alone,
    // so agreement cannot be judged by the matrix count.
    otherSkeleton.m_matrixParents[1] = -1;

    Zizuz::PLOD::PLODGroup* group = Zizuz::PLOD::createLODGroup(m_source, 3);
    ASSERT_NE(group, nullptr);
    PMeshInstance* instances[3];
    // Levels 0 and 1 use the same mesh and level 2 the other one, so sharing is expected between
    // the first two and ruled out for the third.
    Zizuz::PGeometry::PMesh* meshes[3] = {&skeleton, &skeleton, &otherSkeleton};
    for (std::uint32_t level = 0; level < 3; ++level) {
        instances[level] = createObjects<PMeshInstance>(m_source);
        // Setting the mesh gives the source instance a current pose with the mesh's two matrices,
        // the state its clone starts from.
        ASSERT_EQ(instances[level]->setMesh(meshes[level]), Zizuz::ZE_RESULT_NO_ERROR);
        instances[level]->m_localToWorldMatrix = m_b->m_worldMatrix;
        instances[level]->m_lodLevel = &group->m_levels[level];
        ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&group->m_levels[level].m_meshInstances, &instances[level], 1,
                                                           false),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }

    PInstanceRecord record;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_root, &m_source, &m_target, record, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &m_source, &m_target, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.kind(PCloneKind::LODGroup).m_clones.count(), 1u);
    auto* clone = static_cast<Zizuz::PLOD::PLODGroup*>(record.kind(PCloneKind::LODGroup).m_clones[0]);
    PMeshInstance* first = clone->m_levels[0].m_meshInstances[0];
    PMeshInstance* second = clone->m_levels[1].m_meshInstances[0];
    PMeshInstance* third = clone->m_levels[2].m_meshInstances[0];
    // Of the clones that share a pose, the first owns the storage and the second merely refers to
    // it. If both owned it, it would be freed twice.
    EXPECT_TRUE(first->m_currentPose.isOwned());
    EXPECT_NE(first->m_currentPose.m_els, instances[0]->m_currentPose.m_els) << "the clone's own copy";
    EXPECT_EQ(second->m_currentPose.m_els, first->m_currentPose.m_els);
    EXPECT_FALSE(second->m_currentPose.isOwned());
    EXPECT_EQ(second->m_currentPose.count(), 2u);
    EXPECT_NE(third->m_currentPose.m_els, first->m_currentPose.m_els) << "another skeleton keeps its own pose";
    EXPECT_TRUE(third->m_currentPose.isOwned());

    // A write through the first clone must be seen through the second, because they read the same
    // matrices: y goes from 0 to 5 in both, while the source instance keeps its 0.
    first->setPoseTransform(1, Zizuz::PMatrix4(Matrix4::translation(Vector3(0, 5, 0))));
    EXPECT_EQ(second->getPoseTransform(1).toMatrix4().getTranslation().getY(), 5.0f);
    EXPECT_EQ(instances[1]->getPoseTransform(1).toMatrix4().getTranslation().getY(), 0.0f) << "the source is apart";
    // The group is deleted as a whole, since the second clone still refers to the first one's
    // matrices. It happens before the two skeletons, which are locals of this case, go out of
    // scope.
    Zizuz::PCloning::deleteClone(PCloneKind::LODGroup, clone, &m_target);
}

TEST_F(HierarchyCloning, AnInstancesComponentTakesANodeWithWhatIsPlacedAtIt) {
    auto* marker = createObjects<PLocator>(m_source);
    // The locator and the level instance are tied to b by sharing its world matrix, the same rule
    // that cloning uses.
    marker->setLocalToWorldMatrix(m_b->m_worldMatrix);
    Zizuz::PLOD::PLODGroup* group = Zizuz::PLOD::createLODGroup(m_source, 1);
    PMeshInstance* levelMesh = createObjects<PMeshInstance>(m_source);
    levelMesh->m_localToWorldMatrix = m_b->m_worldMatrix;
    // Naming the level makes this instance part of the group, so it can be reached both through
    // its matrix and through the group, yet may be listed once.
    levelMesh->m_lodLevel = &group->m_levels[0];
    PMeshInstance* levelList[] = {levelMesh};
    ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&group->m_levels[0].m_meshInstances, levelList, 1, false),
              Zizuz::ZE_RESULT_NO_ERROR);

    Zizuz::PInstancesComponent component;
    ASSERT_EQ(Zizuz::PInstancesComponent::addDependentInstances(component, &m_source, m_b,
                                                                PNode::getStaticClassDescriptor()),
              Zizuz::ZE_RESULT_NO_ERROR);
    // The same call again must succeed and add nothing: the component ends with three entries, not
    // six.
    ASSERT_EQ(Zizuz::PInstancesComponent::addDependentInstances(component, &m_source, m_b,
                                                                PNode::getStaticClassDescriptor()),
              Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<PBase*> held;
    for (const Zizuz::PTypedObject& instance : component.m_instances) {
        held.push_back(instance.m_object);
    }
    // The order is fixed too: the node asked for comes first, then the mesh instance, then the
    // locator. The entries are the source objects themselves, not copies.
    EXPECT_EQ(held, (std::vector<PBase*>{m_b, levelMesh, marker}))
        << "each once: the node, the group's level instance (not the group), the locator";
}

}  // namespace
