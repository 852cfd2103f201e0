/*
 * Exercises a tree of transform nodes: its links, its world matrices, search by name and the
 * checks on loaded nodes. Each node points at its parent, its first child and its next sibling,
 * and a new child goes to the front. A world matrix is the product of the local matrices from the
 * root down. It is stored only in a separate world-matrix object, if the node has one, and only
 * when an update or a set asks for it. Some tests compare bits and not nearness, because different
 * ways to the same product must agree exactly.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/scene/affine_product.h"
#include "engine/scene/node_links.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PMatrix4;
using Zizuz::PWorldMatrix;
using Zizuz::PScene::PNode;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Scales a point first, then turns it about the Y axis, then moves it. The scale is the same on
// all three axes, and the bottom row is that of an affine matrix.
PMatrix4 transform(float angle, const Vector3& translation, float scale = 1.0f) {
    return PMatrix4(Matrix4(Matrix3::rotationY(angle) * Matrix3::scale(Vector3(scale, scale, scale)), translation));
}

// Compares element by element with an absolute tolerance, for results that reach the same value by
// different roundings.
void expectMatrixNear(const Matrix4& actual, const Matrix4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-4f)
                << "column " << column << " row " << row;
        }
    }
}

class Node : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(Node, ANewNodeIsAnUnnamedIdentityRoot) {
    Zizuz::PCluster cluster;
    auto* node = static_cast<PNode*>(cluster.create(1, PNode::getStaticClassDescriptor(), 0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_parent, nullptr);
    EXPECT_EQ(node->m_firstChild, nullptr);
    EXPECT_EQ(node->m_next, nullptr);
    EXPECT_EQ(node->m_worldMatrix, nullptr);
    EXPECT_EQ(node->m_name.m_buffer, nullptr);
    expectMatrixNear(node->m_localMatrix.toMatrix4(), Matrix4::identity());
}

TEST_F(Node, WorldTransformsMultiplyTheLocalChain) {
    PNode root, child, grandchild;
    PWorldMatrix rootWorld, grandchildWorld;
    root.setLocalMatrix(transform(0.3f, Vector3(1, 2, 3), 2.0f));
    child.setLocalMatrix(transform(-1.1f, Vector3(0, 5, 0)));
    grandchild.setLocalMatrix(transform(0.7f, Vector3(4, 0, -2), 0.5f));
    root.addChild(child);
    child.addChild(grandchild);
    // The child in the middle gets no world-matrix object on purpose, as it still has to
    // contribute to the grandchild's result.
    root.setLocalToWorldMatrix(&rootWorld);
    grandchild.setLocalToWorldMatrix(&grandchildWorld);

    // Without a parent the world matrix is simply the local one.
    root.updateWorldMatrix();
    expectMatrixNear(rootWorld.getMatrix().toMatrix4(), root.m_localMatrix.toMatrix4());
    // Only the grandchild is updated, so it has to collect its ancestors' local matrices by
    // itself.
    grandchild.updateWorldMatrix();
    // The parent stands on the left, which applies the deepest local matrix to a point first.
    const Matrix4 expected =
        root.m_localMatrix.toMatrix4() * child.m_localMatrix.toMatrix4() * grandchild.m_localMatrix.toMatrix4();
    expectMatrixNear(grandchildWorld.getMatrix().toMatrix4(), expected);

    // Projective terms of a local matrix play no part.
    child.m_localMatrix.m_elements[3] = 9.0f;
    // computeWorldMatrix fills a plain matrix and returns it, so it also serves nodes without a
    // world-matrix object.
    PMatrix4 world;
    expectMatrixNear(grandchild.computeWorldMatrix(world).toMatrix4(), expected);

    // Without a world-matrix object nothing is written.
    const Zizuz::PMatrix4x3 before = rootWorld.m_matrix;
    // The child has nowhere to write its result, and it must not end up in the parent's matrix.
    child.updateWorldMatrix();
    EXPECT_EQ(std::memcmp(&before, &rootWorld.m_matrix, sizeof(before)), 0);
}

// The product a x b with b affine, summed as the plain row-by-column loop
// sums: the pass that reuses parents and the walk from the root rely on the
// same bits, and the demo's per-frame checksums fold them.
TEST_F(Node, TheAffineProductSumsInRowOrderAndEndsInTheUnitRow) {
    // The reference to compare with. Matrices are stored by column, so the element at a column and
    // row sits at 4 * column + row.
    auto product = [](const float* a, const float* b, float* out) {
        float result[16];
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row) {
                float sum = a[row] * b[4 * column];
                // One addition per statement fixes the order of rounding. In the first case the
                // top left sum is 1e8 - 1e8 + 1e-3 = 1e-3. Adding the last two terms first would
                // lose the small one and give 0.
                sum += a[4 + row] * b[4 * column + 1];
                sum += a[8 + row] * b[4 * column + 2];
                // The bottom row of b counts as 0, 0, 0, 1 whatever it holds, so the translation
                // of a enters the last column only.
                if (column == 3) {
                    sum += a[12 + row];
                }
                result[4 * column + row] = sum;
            }
            result[4 * column + 3] = column == 3 ? 1.0f : 0.0f;
        }
        std::memcpy(out, result, sizeof result);
    };
    // Placed in bottom rows that the product must ignore. A NaN spreads through any sum it enters,
    // so reading one of them by mistake would show in the result.
    const float nan = std::nanf("");
    // Terms of very different sizes, where another order of the sums gives
    // other bits; bottom rows that must not reach the result.
    const float cases[][2][16] = {
        {{1e8f, 3.0f, -2.0f, nan, -1e8f, 1e-3f, 7.0f, 5.0f, 1e-3f, 0.5f, 1e8f, -3.0f, 0.25f, -1.5f, 9.0f, 2.0f},
         {1.0f, 1.0f, 1.0f, 4.0f, 0.1f, 3.0f, -0.7f, nan, 1.0f, -1.0f, 1e-7f, 8.0f, 12.5f, -0.3f, 1e7f, 6.0f}},
        {{0.3f, -0.1f, 0.7f, 0.0f, 1.1f, 0.9f, -0.2f, 0.0f, -0.6f, 0.4f, 0.8f, 0.0f, 5.0f, -7.0f, 3.0f, 1.0f},
         {0.99f, 0.01f, -0.3f, 0.0f, -0.01f, 1.01f, 0.2f, 0.0f, 0.3f, -0.2f, 0.97f, 0.0f, -4.0f, 2.5f, 0.125f, 1.0f}},
        {{-0.0f, 0.0f, -0.0f, 3.0f, 0.0f, -0.0f, 0.0f, 3.0f, -0.0f, -0.0f, -0.0f, 3.0f, -0.0f, 0.0f, -0.0f, 3.0f},
         {1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 0.0f, 0.0f, -0.0f, 0.0f, 1.0f}},
    };
    for (const auto& pair : cases) {
        const float* a = pair[0];
        const float* b = pair[1];
        float expected[16];
        product(a, b, expected);
        float out[16];
        Zizuz::PScene::multiplyAffine(a, b, out);
        // Compares bytes because == treats -0 and +0 as equal, and the third case is made to tell
        // them apart.
        EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
        // The result may overwrite either operand.
        float left[16];
        std::memcpy(left, a, sizeof left);
        // A product that wrote its elements while still reading would work on its own output here.
        Zizuz::PScene::multiplyAffine(left, b, left);
        EXPECT_EQ(std::memcmp(left, expected, sizeof left), 0) << "into the left operand";
        float right[16];
        std::memcpy(right, b, sizeof right);
        Zizuz::PScene::multiplyAffine(a, right, right);
        EXPECT_EQ(std::memcmp(right, expected, sizeof right), 0) << "into the right operand";
    }
}

TEST_F(Node, ChildrenAreListedNewestFirstAndMoveBetweenParents) {
    PNode first, second, a, b, c;
    first.addChild(a);
    first.addChild(b);
    first.addChild(c);
    EXPECT_EQ(first.m_firstChild, &c);
    EXPECT_EQ(c.m_next, &b);
    EXPECT_EQ(b.m_next, &a);
    EXPECT_EQ(a.m_next, nullptr);

    // b sits in the middle of the first list. Adding it elsewhere has to unlink it first, which
    // joins c to a.
    second.addChild(b);
    EXPECT_EQ(first.m_firstChild, &c);
    EXPECT_EQ(c.m_next, &a);
    EXPECT_EQ(second.m_firstChild, &b);
    EXPECT_EQ(b.m_parent, &second);
    EXPECT_EQ(b.m_next, nullptr);

    // Removal checks the parent before it touches any link, so the wrong parent changes nothing.
    second.removeChild(a);
    EXPECT_EQ(a.m_parent, &first) << "a child of another parent stays where it is";
    EXPECT_EQ(c.m_next, &a);
    // Taking out the first child moves the head of the list on and clears both links of the
    // removed node.
    first.removeChild(c);
    EXPECT_EQ(c.m_parent, nullptr);
    EXPECT_EQ(c.m_next, nullptr);
    EXPECT_EQ(first.m_firstChild, &a);
}

TEST_F(Node, AddingAnAncestorOrItselfIsRefused) {
    RecordingSink sink;
    PNode root, child, grandchild;
    root.addChild(child);
    child.addChild(grandchild);
    // Accepting this would close a loop, and a walk up to the root would never end. A node added
    // to itself is the shortest such loop.
    grandchild.addChild(root);
    grandchild.addChild(grandchild);
    child.addChild(child);
    EXPECT_EQ(root.m_parent, nullptr);
    EXPECT_EQ(grandchild.m_firstChild, nullptr);
    EXPECT_EQ(child.m_firstChild, &grandchild);
    EXPECT_EQ(child.m_parent, &root);
    // One line for each refused call.
    EXPECT_EQ(sink.lines().size(), 3u);
    // A deeper node may still take a sibling subtree.
    PNode other;
    root.addChild(other);
    // Being lower in the tree is no obstacle, as only the new child's own descendants and itself
    // are barred as parents. The node leaves its old parent on the way.
    other.addChild(grandchild);
    EXPECT_EQ(grandchild.m_parent, &other);
}

TEST_F(Node, SetMatricesForWorldMatrixPlacesTheNodeUnderItsParent) {
    PNode parent, child;
    PWorldMatrix parentWorld, childWorld;
    parent.setLocalMatrix(transform(0.9f, Vector3(3, -1, 2), 1.5f));
    parent.setLocalToWorldMatrix(&parentWorld);
    // The parent's world matrix has to be current before the child is placed, because the child's
    // local matrix is worked out from it.
    parent.updateWorldMatrix();
    parent.addChild(child);
    child.setLocalToWorldMatrix(&childWorld);

    const PMatrix4 wanted = transform(-0.4f, Vector3(10, 20, 30));
    child.setMatricesForWorldMatrix(wanted);
    // The local matrix comes from undoing the parent's transform, so the product returns to the
    // wanted one only within rounding.
    expectMatrixNear(parent.m_localMatrix.toMatrix4() * child.m_localMatrix.toMatrix4(), wanted.toMatrix4());
    // The world-matrix object gets the wanted values themselves and not a product, so they match
    // exactly. Twelve floats are three rows in each of four columns.
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(childWorld.m_matrix.m_elements[index], Zizuz::PMatrix4x3(wanted).m_elements[index]);
    }

    // A parent without a world-matrix object is computed from its chain.
    parent.setLocalToWorldMatrix(nullptr);
    child.setMatricesForWorldMatrix(transform(1.2f, Vector3(0, 1, 0)));
    PMatrix4 world;
    expectMatrixNear(child.computeWorldMatrix(world).toMatrix4(), transform(1.2f, Vector3(0, 1, 0)).toMatrix4());

    PNode root;
    PMatrix4 projective = wanted;
    // Index 3 is in the bottom row of the first column, which an affine matrix has at 0.
    projective.m_elements[3] = 7.0f;
    root.setMatricesForWorldMatrix(projective);
    EXPECT_EQ(std::memcmp(&root.m_localMatrix, &projective, sizeof(projective)), 0) << "a root takes all 16 floats";
}

TEST_F(Node, FindsTheLastNodeOfANameInPreOrder) {
    PNode root, a, b, a1, a2, b1;
    root.addChild(b);  // pre-order: root, a, a2, a1, b, b1
    root.addChild(a);
    a.addChild(a1);
    a.addChild(a2);
    b.addChild(b1);
    root.setName("node");
    EXPECT_EQ(root.findChildNodeWithName("node"), &root) << "the start is a candidate";
    a2.setName("node");
    b1.setName("other");
    a1.setName("node");
    // Three nodes carry the name by now, and the last one visited wins. a2 was added after a1 and
    // so stands before it among the children, which makes a1 the last.
    EXPECT_EQ(root.findChildNodeWithName("node"), &a1);
    b.setName("node");
    EXPECT_EQ(root.findChildNodeWithName("node"), &b);
    EXPECT_EQ(root.findChildNodeWithName("Node"), nullptr) << "names compare with case";
    // a has no name at this point, yet neither an empty nor a null search name matches it.
    EXPECT_EQ(root.findChildNodeWithName(""), nullptr);
    EXPECT_EQ(root.findChildNodeWithName(nullptr), nullptr);
    EXPECT_EQ(a.findChildNodeWithName("other"), nullptr) << "the search stays in the subtree";
    EXPECT_EQ(b1.findChildNodeWithName("other"), &b1);
    root.setName(nullptr);
    EXPECT_EQ(root.m_name.m_buffer, nullptr);
}

TEST_F(Node, DestructionOrphansTheChildren) {
    // Declared outside the scope so that they outlive the parent and their links can be looked at
    // afterwards.
    PNode grandparent, a, b, grandchild;
    {
        PNode parent;
        grandparent.addChild(parent);
        parent.addChild(a);
        parent.addChild(b);
        a.addChild(grandchild);
        parent.setName("parent");
    }
    // The destroyed node takes itself out of its own parent's list as well as letting its children
    // go.
    EXPECT_EQ(grandparent.m_firstChild, nullptr);
    EXPECT_EQ(a.m_parent, nullptr);
    EXPECT_EQ(a.m_next, nullptr);
    EXPECT_EQ(b.m_parent, nullptr);
    EXPECT_EQ(grandchild.m_parent, &a) << "subtrees stay intact";
}

TEST_F(Node, FindsTheNodeOfAWorldMatrixInACluster) {
    Zizuz::PCluster cluster;
    auto* nodes = static_cast<PNode*>(cluster.create(3, PNode::getStaticClassDescriptor(), 0));
    ASSERT_NE(nodes, nullptr);
    PWorldMatrix world, unused;
    nodes[1].setLocalToWorldMatrix(&world);
    nodes[2].setLocalToWorldMatrix(&world);
    // Two nodes share the matrix, and the one in the earlier slot is returned.
    EXPECT_EQ(PNode::findNodeForWorldMatrix(&cluster, &world), &nodes[1]);
    EXPECT_EQ(PNode::findNodeForWorldMatrix(&cluster, &unused), nullptr);
    // Leaves a hole between two live nodes, which the search has to step over.
    ASSERT_EQ(cluster.deleteObject(&nodes[1]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PNode::findNodeForWorldMatrix(&cluster, &world), &nodes[2]) << "freed slots are passed over";
}

// Nodes of a cluster whose links a damaged file could give them: the
// cluster's fix-ups refuse them before a pass walks the links.
TEST_F(Node, LoadedNodesWithLinksThatRunInACircleAreRefused) {
    // One way to damage the links: a label for the trace and a function that writes the links
    // directly, past the checks that addChild makes.
    struct Damage {
        const char* m_what;
        void (*m_apply)(PNode* nodes, std::uint32_t count);
    };
    const Damage damages[] = {
        {"each other's parent", [](PNode* nodes, std::uint32_t) {
             // Going up from either node never reaches a root.
             nodes[0].m_parent = &nodes[1];
             nodes[1].m_parent = &nodes[0];
         }},
        {"its own parent", [](PNode* nodes, std::uint32_t) { nodes[2].m_parent = &nodes[2]; }},
        {"a parent chain past the depth limit", [](PNode* nodes, std::uint32_t count) {
             // Every link agrees with its counterpart, so the length is the only thing wrong. The
             // last of the kMaxNodeDepth + 2 nodes has kMaxNodeDepth + 1 ancestors, one more than
             // allowed.
             for (std::uint32_t index = 1; index < count; ++index) {
                 nodes[index].m_parent = &nodes[index - 1];
                 nodes[index - 1].m_firstChild = &nodes[index];
             }
         }},
        {"a child list in a circle", [](PNode* nodes, std::uint32_t) {
             // The parents are right and only the sibling links are bad: from node 1 to node 2 and
             // back again, so the list has no end.
             nodes[0].m_firstChild = &nodes[1];
             nodes[1].m_parent = &nodes[0];
             nodes[1].m_next = &nodes[2];
             nodes[2].m_parent = &nodes[0];
             nodes[2].m_next = &nodes[1];
         }},
        {"a child of another parent", [](PNode* nodes, std::uint32_t) {
             // Node 0 lists the child, but the child names node 2 as its parent, so the two
             // directions disagree.
             nodes[0].m_firstChild = &nodes[1];
             nodes[1].m_parent = &nodes[2];
         }},
    };
    constexpr std::uint32_t kCount = Zizuz::PScene::kMaxNodeDepth + 2;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.m_what);
        // A new cluster for each kind of damage, so that none carries over to the next.
        auto cluster = std::make_unique<Zizuz::PCluster>();
        auto* nodes = static_cast<PNode*>(cluster->create(kCount, PNode::getStaticClassDescriptor(), 0));
        ASSERT_NE(nodes, nullptr);
        nodes[0].setName("damaged");
        damage.m_apply(nodes, kCount);
        // As a cluster fresh from the reader, whose fix-ups are still to run.
        cluster->m_stateFlags &= ~Zizuz::PCluster::kStateFixupsDone;
        // Created inside the loop so that the count of one line belongs to this damage alone.
        RecordingSink sink;
        EXPECT_EQ(cluster->runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        ASSERT_EQ(sink.lines().size(), 1u);
        EXPECT_NE(sink.lines()[0].find("of class 'PNode'"), std::string::npos) << sink.lines()[0];
        // Destroyed by hand while the sink still listens. Left to the end of the block, the
        // cluster would go after the sink, because it was declared before it.
        cluster.reset();
    }
    // A sound hierarchy as deep as the limit passes.
    auto cluster = std::make_unique<Zizuz::PCluster>();
    // One node fewer than in the damaged chain: the deepest has exactly kMaxNodeDepth ancestors,
    // the most that is accepted.
    auto* nodes = static_cast<PNode*>(cluster->create(Zizuz::PScene::kMaxNodeDepth + 1, PNode::getStaticClassDescriptor(), 0));
    ASSERT_NE(nodes, nullptr);
    for (std::uint32_t index = 1; index <= Zizuz::PScene::kMaxNodeDepth; ++index) {
        nodes[index - 1].addChild(nodes[index]);
    }
    cluster->m_stateFlags &= ~Zizuz::PCluster::kStateFixupsDone;
    EXPECT_EQ(cluster->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
}

// A chain far deeper than one walk keeps is multiplied from its root in the
// same order as a product taken step by step, to the bit, whatever depth the
// node sits at (the walk takes a deep chain in segments from the root).
TEST_F(Node, AWorldTransformOfADeepChainHasTheBitsOfTheProductFromTheRoot) {
    constexpr std::uint32_t kDepth = 700;
    auto cluster = std::make_unique<Zizuz::PCluster>();
    auto* nodes = static_cast<PNode*>(cluster->create(kDepth, PNode::getStaticClassDescriptor(), 0));
    ASSERT_NE(nodes, nullptr);
    for (std::uint32_t index = 0; index < kDepth; ++index) {
        // The index goes into the rotation, the offset and the scale, so a node that is left out
        // or taken in the wrong order changes the product.
        const float step = static_cast<float>(index);
        PMatrix4 local = transform(0.37f * step, Vector3(0.5f, -0.25f * step, 1.5f), 1.0f + 0.001f * step);
        // Bottom rows play no part in a world transform.
        local.m_elements[3] = step;
        // Would disturb every later product if it were used.
        local.m_elements[15] = -2.0f;
        nodes[index].setLocalMatrix(local);
        if (index != 0) {
            nodes[index - 1].addChild(nodes[index]);
        }
    }
    // A root's world transform is its local matrix taken whole, so at depth 0 the expected bottom
    // row still holds the -2. From depth 1 on, multiplyAffine writes 0, 0, 0, 1 there.
    PMatrix4 expected = nodes[0].m_localMatrix;
    for (std::uint32_t depth = 0; depth < kDepth; ++depth) {
        if (depth != 0) {
            // The running product is both operand and result, which multiplyAffine allows.
            Zizuz::PScene::multiplyAffine(expected.m_elements, nodes[depth].m_localMatrix.m_elements, expected.m_elements);
        }
        // Every lookup goes through the node's whole chain, so checking all 700 would take some
        // 245,000 products. The sample takes the first few depths, every 97th, those on either
        // side of 256 and 512, and the last.
        const bool looked = depth < 3 || depth % 97 == 0 || (depth >= 254 && depth <= 258) ||
                            (depth >= 510 && depth <= 514) || depth == kDepth - 1;
        if (!looked) {
            continue;
        }
        PMatrix4 world;
        nodes[depth].computeWorldMatrix(world);
        // Stops at the first depth that differs.
        ASSERT_EQ(std::memcmp(world.m_elements, expected.m_elements, sizeof world.m_elements), 0) << "depth " << depth;
    }
}

TEST_F(Node, ScriptsEditTheHierarchy) {
    PNode parent, child;
    PWorldMatrix world;
    setObject("parent", &parent);
    setObject("child", &child);
    setObject("world", &world);
    // The world-matrix object is attached and the local matrix set before the update, which would
    // otherwise have nowhere to write or an old value to use.
    ASSERT_EQ(run("parent:addChild(child); child:setName('wheel'); child:setLocalToWorldMatrix(world)\n"
                  "child:setLocalMatrix(Matrix.Translation(1, 2, 3)); child:updateWorldMatrix()"),
              "");
    EXPECT_EQ(child.m_parent, &parent);
    EXPECT_TRUE(boolean("child:getParent() == parent and parent:getFirstChild() == child"));
    EXPECT_EQ(typeOf("child:getNextSibling()"), "nil");
    EXPECT_TRUE(boolean("parent:findChildNodeWithName('wheel') == child"));
    EXPECT_EQ(text("child:getName():c_str()"), "wheel");
    // Indexes in the script count from zero and name the column first, so this is the y of the
    // translation.
    EXPECT_EQ(number("child:getLocalMatrix()[3][1]"), 2.0);
    // With an identity parent the child's own z of 3 arrives unchanged, which shows that the
    // update ran.
    EXPECT_EQ(world.m_matrix.getTranslation().getZ(), 3.0f);
    EXPECT_TRUE(boolean("child:getLocalToWorldMatrix() == world"));
    ASSERT_EQ(run("parent:removeChild(child)"), "");
    EXPECT_EQ(child.m_parent, nullptr);
}

}  // namespace
