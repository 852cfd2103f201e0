/*
 * Checks the helpers that work on node trees and mesh instances inside a cluster: deleting,
 * finding by name, passing matrices down and cloning. The fixture registers the mesh instance
 * classes once, and each test then builds its objects in the fixture's cluster. Since that cluster
 * owns them, the number of objects left in it shows whether a deletion or a clone took exactly the
 * right ones. Children are added at the front of a list, so siblings are created in the reverse of
 * the order in which they are walked.
 */
#include "framework/animation/model_nodes.h"

#include <gtest/gtest.h>

#include "engine/core/instance_list.h"

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PScene::PNode;

class ModelNodes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ZizuzTest::ensureSceneTestsStarted();
        // A static local is initialised once per process, so the classes are not registered again
        // if the suite is set up a second time.
        static const bool started = [] {
            Zizuz::PClassDescriptor* classes[] = {PMeshInstanceBounds::getStaticClassDescriptor(),
                                                  PMeshInstance::getStaticClassDescriptor()};
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)started;
    }
    // Releasing the cluster frees whatever a test left in it, so tests need not delete their
    // nodes.
    void TearDown() override { m_cluster.releaseContents(); }

    template <class T>
    T* make() {
        // The cast holds because the descriptor passed in is the one of T itself.
        return static_cast<T*>(m_cluster.create(1, T::getStaticClassDescriptor(), 0));
    }
    // Mesh instances have no default constructor: one starts as a copy of
    // the class's default instance, as a loaded one does.
    PMeshInstance* makeMeshInstance() {
        Zizuz::PClassDescriptor* descriptor = PMeshInstance::getStaticClassDescriptor();
        // Allocation only reserves room for one instance; the default instance is then copied into
        // that room. If there is no list, the answer is null.
        Zizuz::PInstanceList* list = m_cluster.allocateInstances(1, descriptor, 0);
        return list != nullptr ? static_cast<PMeshInstance*>(static_cast<Zizuz::PBase*>(
                                     Zizuz::PClassDescriptor::constructInstanceFromDefault(descriptor,
                                                                                          list->m_firstInstance)))
                               : nullptr;
    }
    // Without a parent the node stands alone in the cluster, as a root does. With one it becomes
    // the parent's first child, ahead of those added before.
    PNode* node(const char* name, PNode* parent = nullptr) {
        PNode* made = make<PNode>();
        made->setName(name);
        if (parent != nullptr) {
            parent->addChild(*made);
        }
        return made;
    }

    Zizuz::PCluster m_cluster;
};

// Deletion follows the sibling links from the node it is given. Of the six nodes, c1 takes c2, g2,
// c3 and g3 with it, which leaves one.
TEST_F(ModelNodes, DeletingAFirstChildsTreeTakesItsLaterSiblingsAndAllTheirChildren) {
    PNode* root = node("root");
    // addChild puts each new child first: the list reads c1, c2, c3.
    PNode* c3 = node("c3", root);
    node("g3", c3);
    PNode* c2 = node("c2", root);
    node("g2", c2);
    PNode* c1 = node("c1", root);
    ASSERT_EQ(root->getFirstChild(), c1);
    ASSERT_EQ(countClusterObjects(&m_cluster), 6u);

    EXPECT_EQ(deleteNodeTree(&m_cluster, c1), Zizuz::ZE_RESULT_NO_ERROR);
    // The root's link must be cleared too, or it would point at a deleted node.
    EXPECT_EQ(root->getFirstChild(), nullptr);
    EXPECT_EQ(countClusterObjects(&m_cluster), 1u) << "only the root is left";

    EXPECT_EQ(deleteNodeTree(&m_cluster, root), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
}

// The list reads c1, c2, so deleting c2 cuts off its end. The link of c1 has to become null, and
// the root and c1 are the two objects left.
TEST_F(ModelNodes, DeletingALaterChildKeepsTheSiblingsBeforeIt) {
    PNode* root = node("root");
    PNode* c2 = node("c2", root);
    PNode* c1 = node("c1", root);
    EXPECT_EQ(deleteNodeTree(&m_cluster, c2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(root->getFirstChild(), c1);
    EXPECT_EQ(c1->getNextSibling(), nullptr);
    EXPECT_EQ(countClusterObjects(&m_cluster), 2u);
}

// The two nodes called "hand" lie at different depths. The walk goes root, arm, elbow and the deep
// hand before it comes to the shallower one, so depth does not decide which is found.
TEST_F(ModelNodes, FindingANameSearchesAChildsTreeBeforeLaterSiblings) {
    PNode* root = node("root");
    PNode* b = node("hand", root);
    PNode* a = node("arm", root);
    PNode* elbow = node("elbow", a);
    PNode* deep = node("hand", elbow);
    // Makes sure that b really is the later sibling; otherwise the next check would say nothing
    // about the order.
    ASSERT_EQ(a->getNextSibling(), b);

    EXPECT_EQ(findNodeByName(root, "hand"), deep);
    EXPECT_EQ(findNodeByName(root, "root"), root);
    EXPECT_EQ(findNodeByName(b, "hand"), b) << "a start node's own name counts";
    EXPECT_EQ(findNodeByName(elbow, "arm"), nullptr) << "a start node's parents are not searched";
    EXPECT_EQ(findNodeByName(root, "Hand"), nullptr) << "names compare exactly";
    EXPECT_EQ(findNodeByName(root, nullptr), nullptr);
    EXPECT_EQ(findNodeByName(nullptr, "hand"), nullptr);
    // A loaded node may have no name at all: it matches nothing.
    PNode* nameless = make<PNode>();
    // The search must get past the missing name and still go on to the children.
    nameless->addChild(*node("wrist"));
    EXPECT_EQ(findNodeByName(nameless, "wrist"), nameless->getFirstChild());
}

TEST_F(ModelNodes, MatricesReachEachNodesBlockFromItsParentChainOnly) {
    PNode* root = node("root");
    PNode* second = node("second", root);
    PNode* first = node("first", root);
    PNode* grandchild = node("grandchild", first);
    const Matrix4 rootLocal = Matrix4::translation(Vector3(1.0f, 2.0f, 3.0f));
    // The right-hand factor applies first: the offset (0, 1, 0) is turned by a quarter and becomes
    // (-1, 0, 0).
    const Matrix4 firstLocal = Matrix4::rotationZ(1.5707964f) * Matrix4::translation(Vector3(0.0f, 1.0f, 0.0f));
    // This node comes after first in the list, so a matrix left over from first's subtree would
    // show up in its block as a turn or an offset.
    const Matrix4 secondLocal = Matrix4::scale(Vector3(2.0f, 2.0f, 2.0f));
    const Matrix4 grandchildLocal = Matrix4::translation(Vector3(5.0f, 0.0f, 0.0f));
    root->setLocalMatrix(Zizuz::PMatrix4(rootLocal));
    first->setLocalMatrix(Zizuz::PMatrix4(firstLocal));
    second->setLocalMatrix(Zizuz::PMatrix4(secondLocal));
    grandchild->setLocalMatrix(Zizuz::PMatrix4(grandchildLocal));
    // The first child has no block: its child is still reached through it.
    for (PNode* n : {root, second, grandchild}) {
        n->setLocalToWorldMatrix(make<Zizuz::PWorldMatrix>());
    }
    // Stands for whatever lies above the root, and is multiplied in from the left.
    const Matrix4 parent = Matrix4::translation(Vector3(10.0f, 0.0f, 0.0f));
    propagateNodeMatrices(root, parent);

    struct Case {
        PNode* node;
        Matrix4 world;
    };
    // The expected matrices are multiplied out by hand along each parent chain, so they do not
    // depend on the function under test.
    const Matrix4 rootWorld = parent * rootLocal;
    const Case cases[] = {
        {root, rootWorld},
        {second, rootWorld * secondLocal},
        {grandchild, rootWorld * firstLocal * grandchildLocal},
    };
    for (const Case& c : cases) {
        const float* block = c.node->getLocalToWorldMatrix()->getMatrix().m_elements;
        // Rows of four: column 1 then x of column 0, column 2 then y, translation then z.
        const float expected[12] = {
            c.world.getCol(1).getX(), c.world.getCol(1).getY(), c.world.getCol(1).getZ(), c.world.getCol(0).getX(),
            c.world.getCol(2).getX(), c.world.getCol(2).getY(), c.world.getCol(2).getZ(), c.world.getCol(0).getY(),
            c.world.getCol(3).getX(), c.world.getCol(3).getY(), c.world.getCol(3).getZ(), c.world.getCol(0).getZ(),
        };
        for (int i = 0; i < 12; ++i) {
            EXPECT_NEAR(block[i], expected[i], 1e-5f) << c.node->getName().c_str() << " element " << i;
        }
    }
    // The grandchild sits at root (11, 2, 3) + rotated (0, 1, 0) + rotated (5, 0, 0).
    const Vector3 at = grandchild->getLocalToWorldMatrix()->getMatrix().getTranslation();
    // x is 11 - 1 + 0 = 10, because the turn makes (0, 1, 0) into (-1, 0, 0); y is 2 + 0 + 5 = 7,
    // because it makes (5, 0, 0) into (0, 5, 0).
    EXPECT_NEAR(at.getX(), 10.0f, 1e-5f);
    EXPECT_NEAR(at.getY(), 7.0f, 1e-5f);
    EXPECT_NEAR(at.getZ(), 3.0f, 1e-5f);
}

// The hints take the first nodes in the walk's order up to their capacity;
// the walk itself goes on through every node.
TEST_F(ModelNodes, AWalkNotesTheNodesItVisitsUpToItsHintsCapacity) {
    PNode* root = node("root");
    // One slot is taken beforehand and one goes to the root, so capacity - 2 children are noted
    // and the last five are not.
    constexpr int kChildren = FNodeWalkHints::kCapacity + 3;
    for (int index = 0; index < kChildren; ++index) {
        PNode* child = node("child", root);
        child->setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(static_cast<float>(index), 0.0f, 0.0f))));
        child->setLocalToWorldMatrix(make<Zizuz::PWorldMatrix>());
    }
    FNodeWalkHints hints;
    // Starting at 1 shows that the walk appends to the hints and does not start them afresh. Slot
    // 0 was not filled here, so it is not looked at.
    hints.m_count = 1;
    propagateNodeMatrices(root, Matrix4::translation(Vector3(0.0f, 1.0f, 0.0f)), &hints);
    ASSERT_EQ(hints.m_count, FNodeWalkHints::kCapacity);
    EXPECT_EQ(hints.m_nodes[1], root) << "noted after what the hints held";
    const PNode* child = root->getFirstChild();
    // Slot 2 holds the first child, and from there the slots and the sibling list advance
    // together.
    for (std::uint32_t index = 2; index < FNodeWalkHints::kCapacity; ++index, child = child->getNextSibling()) {
        EXPECT_EQ(hints.m_nodes[index], child) << index;
    }
    int walked = 0;
    for (child = root->getFirstChild(); child != nullptr; child = child->getNextSibling(), ++walked) {
        const Vector3 at = child->getLocalToWorldMatrix()->getMatrix().getTranslation();
        // The 1 comes from the matrix handed in for the parent, so it proves that the blocks of
        // the children beyond the capacity were written as well.
        EXPECT_EQ(at.getY(), 1.0f) << "child " << walked;
    }
    EXPECT_EQ(walked, kChildren);
}

TEST_F(ModelNodes, AClonedInstanceHasItsOwnPlacementAndBounds) {
    PMeshInstance* source = makeMeshInstance();
    // The mesh is shared, not copied: any address stands for it.
    alignas(16) static unsigned char mesh[16];
    source->m_mesh = reinterpret_cast<Zizuz::PGeometry::PMesh*>(mesh);
    source->m_localToWorldMatrix = make<Zizuz::PWorldMatrix>();
    source->m_localToWorldMatrix->setMatrix(Matrix4::translation(Vector3(4.0f, 5.0f, 6.0f)));
    source->m_bounds = make<PMeshInstanceBounds>();
    // The bounds point back at their instance and share its matrix. These are the two links that a
    // clone has to redirect to its own parts.
    source->m_bounds->m_meshInstance = source;
    source->m_bounds->m_worldMatrix = source->m_localToWorldMatrix;
    source->m_bounds->m_min[1] = -2.0f;
    source->m_bounds->m_size[1] = 4.0f;
    // The top bit and bit 0 are both set, so the clone's value of 1 shows that only the top bit
    // was dropped.
    source->m_bounds->m_visibilityFlags = 0x80000001u;
    // Taken before the clone is made, so the last check can show that neither cloning nor deleting
    // the clone touched the source's cluster.
    const std::uint32_t before = countClusterObjects(&m_cluster);

    Zizuz::PCluster target;
    PMeshInstance* clone = nullptr;
    ASSERT_EQ(cloneMeshInstance(&target, source, &clone), 0);
    ASSERT_NE(clone, nullptr);
    // The three are the instance, its matrix and its bounds; the mesh is not among them.
    EXPECT_EQ(countClusterObjects(&target), 3u);
    EXPECT_EQ(clone->m_mesh, source->m_mesh);
    ASSERT_NE(clone->m_localToWorldMatrix, nullptr);
    EXPECT_NE(clone->m_localToWorldMatrix, source->m_localToWorldMatrix);
    EXPECT_EQ(clone->m_localToWorldMatrix->getMatrix().getTranslation().getY(), 5.0f);
    ASSERT_NE(clone->m_bounds, nullptr);
    EXPECT_NE(clone->m_bounds, source->m_bounds);
    // Had the pointers merely been copied, the clone's bounds would go on following the source.
    EXPECT_EQ(clone->m_bounds->m_meshInstance, clone);
    EXPECT_EQ(clone->m_bounds->m_worldMatrix, clone->m_localToWorldMatrix);
    EXPECT_EQ(clone->m_bounds->m_min[1], -2.0f);
    EXPECT_EQ(clone->m_bounds->m_size[1], 4.0f);
    EXPECT_EQ(clone->m_bounds->m_visibilityFlags, 1u) << "the latest visibility test is not copied";

    // Moving the clone leaves the source where it was.
    clone->m_localToWorldMatrix->setMatrix(Matrix4::identity());
    EXPECT_EQ(source->m_localToWorldMatrix->getMatrix().getTranslation().getY(), 5.0f);

    // The matrix and the bounds have to go with the instance, which brings the count from three to
    // zero.
    EXPECT_EQ(deleteObjectWithParts(&target, clone), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(countClusterObjects(&target), 0u);
    EXPECT_EQ(countClusterObjects(&m_cluster), before);
}

TEST_F(ModelNodes, AnInstanceWithoutPartsClonesWithoutThemAndBadArgumentsAnswerNine) {
    PMeshInstance* source = makeMeshInstance();
    PMeshInstance* clone = nullptr;
    // Source and target may be the same cluster. With no matrix and no bounds to copy, only one
    // object is added.
    ASSERT_EQ(cloneMeshInstance(&m_cluster, source, &clone), 0);
    EXPECT_EQ(clone->m_localToWorldMatrix, nullptr);
    EXPECT_EQ(clone->m_bounds, nullptr);
    EXPECT_EQ(countClusterObjects(&m_cluster), 2u);

    PMeshInstance* untouched = nullptr;
    // A refused call must create nothing and leave the caller's pointer as it was, which the
    // checks after these two calls confirm.
    EXPECT_EQ(cloneMeshInstance(nullptr, source, &untouched), 9);
    EXPECT_EQ(cloneMeshInstance(&m_cluster, nullptr, &untouched), 9);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(countClusterObjects(&m_cluster), 2u);
    // A null cluster counts as an empty one.
    EXPECT_EQ(countClusterObjects(nullptr), 0u);
}

}  // namespace
