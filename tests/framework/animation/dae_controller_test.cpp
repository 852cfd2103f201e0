/*
 * Builds models from a generated kit and checks what the controller makes of it: which bodies,
 * occluders and mesh instances the creation flags select, how the node tree is merged, pruned and
 * edited, and how detail levels, visibility, physics bodies and joint handles behave. A test
 * usually calls build, looks nodes up by name and compares the objects hanging off them by
 * address, because nodes, instances and occluders are tied together through shared world matrices.
 * Tests that build several models release the model first and its source data second. Object
 * counts of the target cluster show whether removal or a failed creation leaves anything behind.
 */
#include "framework/animation/dae_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/animation/animation_set.h"
#include "engine/core/cluster.h"
#include "engine/physics/physics_cast_result.h"
#include "engine/physics/physics_interface.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_shape.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/model_nodes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

class ModelController : public ZizuzTest::DaeModelTest {
protected:
    // Chains two lookups. A name that is not in the tree gives a null node, for which the instance
    // lookup returns null, so a missing node counts as not drawn.
    bool drawn(const char* name) { return m_model->findMeshInstanceEntry(m_model->findNode(name)) != nullptr; }
};

// One row of creation flags with the numbers of bodies and instances expected from them, and
// whether the meshes of CAbox and CPproxy are drawn.
struct FlagCase {
    std::uint32_t m_flags;
    std::uint32_t m_bodies;
    std::uint32_t m_instances;
    bool m_collisionDrawn;
    bool m_proxyDrawn;
};

// The counts follow from the kit: five instances are drawn by default, and 0x8020 adds the proxy
// for six. 0xF copies four bodies and drops their four meshes, 5 - 4 = 1, which leaves Arm. 0x8000
// beside 0xF keeps those meshes, so 0x800F is back at five; without a chosen kind it changes
// nothing.
TEST_F(ModelController, CreationFlagsChooseBodiesOccludersAndMeshes) {
    const FlagCase cases[] = {
        // No kind chosen: the collision nodes' meshes are drawn, no body is copied.
        {0x0, 0, 5, true, false},
        {0x8000, 0, 5, true, false},
        {0x8020, 0, 6, true, true},
        // Kinds chosen: their bodies are copied and their meshes dropped unless kept.
        {0xF, 4, 1, false, false},
        {0x800F, 4, 5, true, false},
        {0x802F, 4, 6, true, true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.m_flags);
        ASSERT_NE(build(c.m_flags), nullptr);
        EXPECT_EQ(m_model->getPhysicsBodyCount(), c.m_bodies);
        EXPECT_EQ(m_model->getModelInstanceCount(), c.m_instances);
        EXPECT_EQ(m_model->getOccluderCount(), 1u);
        // The occluder's node is never drawn in these cases, while its occluder exists under every
        // set of flags.
        EXPECT_FALSE(drawn("COwall"));
        EXPECT_EQ(drawn("CAbox"), c.m_collisionDrawn);
        EXPECT_EQ(drawn("CPproxy"), c.m_proxyDrawn);
        EXPECT_TRUE(drawn("Arm"));
        if (c.m_bodies != 0) {
            EXPECT_NE(m_model->findPhysicsBodyByNodeName("CSbox"), nullptr);
            EXPECT_EQ(m_model->findPhysicsBodyByNodeName("Arm"), nullptr);
        }
        // The model goes before the source data it was made from, and both are emptied so that the
        // next case does not find the last one's objects.
        releaseModel();
        m_source.releaseContents();
    }
}

// Every node of the tree finds the first instance the controller draws at
// the node's world matrix (the list walked by hand), and a node without one
// finds none, for each set of creation flags.
TEST_F(ModelController, ANodeFindsTheFirstInstanceAtItsWorldMatrix) {
    for (const std::uint32_t flags : {0x0u, 0x8020u, 0xFu}) {
        SCOPED_TRACE(flags);
        ASSERT_NE(build(flags), nullptr);
        std::uint32_t found = 0;
        std::uint32_t none = 0;
        // A lambda cannot name itself, so it receives itself as an argument to recurse. The return
        // type is written out because the recursive call needs it before it could be deduced.
        const auto check = [&](const auto& self, const PNode* node) -> void {
            for (; node != nullptr; node = node->getNextSibling()) {
                const PMeshInstance* expected = nullptr;
                // A node without a world matrix skips the search. Otherwise its null pointer could
                // match an instance that has none either.
                for (std::uint32_t n = 0; node->m_worldMatrix != nullptr && expected == nullptr &&
                                          n < m_model->getModelInstanceCount();
                     ++n) {
                    // Compares addresses, not values: two nodes standing at the same place are
                    // still told apart.
                    if (m_model->getModelInstance(n)->m_localToWorldMatrix == node->m_worldMatrix) {
                        expected = m_model->getModelInstance(n);
                    }
                }
                EXPECT_EQ(m_model->findMeshInstanceEntry(node), expected) << node->getName().c_str();
                (expected != nullptr ? found : none) += 1;
                self(self, node->getFirstChild());
            }
        };
        check(check, m_model->getRootNode());
        // Also shows that no two instances share a matrix: only the first of them would be found,
        // and the sum would fall short.
        EXPECT_EQ(found, m_model->getModelInstanceCount()) << "each instance has its node";
        EXPECT_NE(none, 0u) << "the root draws nothing";
        EXPECT_EQ(m_model->findMeshInstanceEntry(nullptr), nullptr);
        releaseModel();
        m_source.releaseContents();
    }
}

TEST_F(ModelController, TwoRootsMergeAndLeavesArePrunedOnlyWhenSkinned) {
    ASSERT_NE(build(0xF), nullptr);
    PNode* root = m_model->getRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName().c_str(), "VisualSceneNode");
    EXPECT_EQ(root->m_parent, nullptr);
    EXPECT_EQ(m_model->findNode(""), root);
    EXPECT_TRUE(m_model->m_isSkinned);
    // ArmTip is a leaf without a mesh and goes in the skinned model. The unskinned build below
    // keeps it under Arm, and keeps Locator too.
    EXPECT_EQ(m_model->findNode("ArmTip"), nullptr);
    // A body's target node carries no mesh here, but it is no leaf to prune.
    PNode* box = m_model->findNode("CAbox");
    ASSERT_NE(box, nullptr);
    // With 0xF the mesh of CAbox is dropped, so the node has no world matrix. It stays in the tree
    // because its body targets it.
    EXPECT_EQ(box->m_worldMatrix, nullptr);
    EXPECT_EQ(m_model->findPhysicsBody(box)->m_targetNode, box);
    EXPECT_EQ(box->m_parent, root);
    // Names are matched with their case.
    EXPECT_EQ(m_model->findNode("cabox"), nullptr);
    // The occluder reads the world matrix of its node's parent.
    EXPECT_EQ(m_model->getOccluder(0)->m_localToWorldMatrix, root->m_worldMatrix);
    // Two null pointers would also pass the comparison above, so the matrix is checked to exist.
    EXPECT_NE(root->m_worldMatrix, nullptr);
    releaseModel();
    m_source.releaseContents();

    ZizuzTools::ModelKitOptions plain;
    plain.m_skinned = false;
    ASSERT_NE(build(0, plain), nullptr);
    EXPECT_FALSE(m_model->m_isSkinned);
    PNode* tip = m_model->findNode("ArmTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_parent, m_model->findNode("Arm"));
    PNode* locator = m_model->findNode("Locator");
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->m_parent, m_model->getRootNode());
}

TEST_F(ModelController, AddedNodesNeedFiveCharactersAndGoWithAllTheirChildren) {
    ASSERT_NE(build(0), nullptr);
    ZizuzTest::RecordingSink sink;
    // Four characters are refused, and the five of "Abcde" below are the shortest name accepted.
    EXPECT_EQ(m_model->addNode(nullptr, "Abcd"), nullptr);
    EXPECT_TRUE(sink.contains(1, "addNode:: node name Abcd is too short\n"));
    PNode* added = m_model->addNode("Arm", "Abcde");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_parent, m_model->findNode("Arm"));
    // A name must be unique in the whole tree: this one is refused at the root although the first
    // "Abcde" hangs under Arm.
    EXPECT_EQ(m_model->addNode(nullptr, "Abcde"), nullptr);
    EXPECT_TRUE(sink.contains(1, "addNode:: Abcde is already exists."));
    ASSERT_NE(m_model->addNode("Abcde", "Child1"), nullptr);
    ASSERT_NE(m_model->addNode("Abcde", "Child2"), nullptr);
    ASSERT_NE(m_model->addNode("Child2", "Grandchild"), nullptr);
    // Taken with all four added nodes in place: Abcde, Child1, Child2 and Grandchild. Removing the
    // top one must free exactly these, including the one two levels down.
    const std::uint32_t before = countClusterObjects(&m_cluster);
    m_model->removeNodeByName("Abcde");
    EXPECT_EQ(countClusterObjects(&m_cluster), before - 4);
    EXPECT_EQ(m_model->findNode("Child1"), nullptr);
    EXPECT_EQ(m_model->findNode("Child2"), nullptr);
    EXPECT_EQ(m_model->findNode("Grandchild"), nullptr);
    EXPECT_EQ(m_model->m_addedNodes.count(), 0u);
    // Only nodes made by addNode can be removed. Arm came with the model's data, so the call is
    // logged and the tree keeps it.
    m_model->removeNode(m_model->findNode("Arm"));
    EXPECT_TRUE(sink.contains(6, "removeNode Arm is invalid\n"));
    EXPECT_NE(m_model->findNode("Arm"), nullptr);
}

TEST_F(ModelController, LevelOfDetailFadesOverTheLastTwoAndAHalfUnits) {
    ASSERT_NE(build(0x8020), nullptr);
    ASSERT_EQ(m_model->m_lodEntries.count(), 2u);
    EXPECT_EQ(m_model->getInstanceList(0)[0], m_model->findMeshInstanceEntry(m_model->findNode("Arm")));
    struct Case {
        float m_distance;
        std::int32_t m_level;
        float m_fade;
    };
    // The second band ends at 20, so its fade starts at 17.5 and is (distance - 17.5) / 2.5: 18.75
    // gives 1.25 / 2.5 = 0.5, and 19.99 gives 2.49 / 2.5 = 0.996. The first band shows no fade at
    // 5.
    const Case cases[] = {{5.0f, 0, 0.0f}, {12.0f, 1, 0.0f}, {17.5f, 1, 0.0f}, {18.75f, 1, 0.5f}, {19.99f, 1, 0.996f}};
    for (const Case& c : cases) {
        m_model->updateLod(Vector3(c.m_distance, 0.0f, 0.0f));
        EXPECT_EQ(m_model->m_currentLod, c.m_level) << c.m_distance;
        EXPECT_NEAR(m_model->m_lodFade, c.m_fade, 1e-3f) << c.m_distance;
    }
    // Outside every band the last level stays and the fade is kept.
    m_model->updateLod(Vector3(40.0f, 0.0f, 0.0f));
    // These values are left over from the last row of the table, so that row has to stay last.
    EXPECT_EQ(m_model->m_currentLod, 1);
    EXPECT_NEAR(m_model->m_lodFade, 0.996f, 1e-3f);
    EXPECT_EQ(m_model->getInstanceList(-2)[0], m_model->findMeshInstanceEntry(m_model->findNode("CPproxy")));
}

TEST_F(ModelController, ALevelWhoseMeshIsNotBuiltHoldsNoneOfTheSources) {
    // Without the proxy flags the second level's proxy is not built: the
    // level must not keep the source's instance, which every model shares.
    ASSERT_NE(build(0), nullptr);
    // The second level keeps its entry with an empty list, so level numbers do not shift when a
    // mesh is left out.
    ASSERT_EQ(m_model->m_lodEntries.count(), 2u);
    EXPECT_EQ(m_model->getInstanceList(0).count(), 1u);
    EXPECT_EQ(m_model->getInstanceList(0)[0], m_model->findMeshInstanceEntry(m_model->findNode("Arm")));
    EXPECT_EQ(m_model->getInstanceList(1).count(), 0u);
}

TEST_F(ModelController, VisibilityAndRenderFlags) {
    ASSERT_NE(build(0), nullptr);
    PMeshInstance* box = m_model->findMeshInstanceEntry(m_model->findNode("CAbox"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_bounds, nullptr);
    m_model->setShadowCasting(false);
    // The repeated call must not toggle the flag back.
    m_model->setShadowCasting(false);
    EXPECT_EQ(box->m_bounds->m_visibilityFlags & FDaeController::kBoundsNoShadow, FDaeController::kBoundsNoShadow);
    // Clears the bit behind the controller's back. The next call passes the value already set,
    // returns without touching the bounds, and the bit stays clear; only a change of value writes
    // the flags.
    box->m_bounds->m_visibilityFlags &= ~FDaeController::kBoundsNoShadow;
    // Unchanged: the words are left alone.
    m_model->setShadowCasting(false);
    EXPECT_EQ(box->m_bounds->m_visibilityFlags & FDaeController::kBoundsNoShadow, 0u);
    m_model->setReflected(false);
    EXPECT_NE(box->m_bounds->m_visibilityFlags & FDaeController::kBoundsNoReflection, 0u);

    // While the lock is on, the later show does not bring CAbox back. It is taken off again before
    // the visibility of the whole tree is changed.
    m_model->lockNodeVisibilityByName("CAbox", true, false);
    m_model->showNodeByName("CAbox", false, false);
    m_model->showNodeByName("CAbox", true, false);
    EXPECT_FALSE(m_model->isNodeShownByPath("CAbox", false));
    m_model->lockNodeVisibilityByName("CAbox", false, false);
    // The last argument extends the call to the children, so every node is hidden from here on.
    m_model->showNode(m_model->getRootNode(), false, true);
    EXPECT_FALSE(m_model->isNodeShown(nullptr, false));
    m_model->showNodeByName("CAbox", true, false);
    EXPECT_TRUE(m_model->isNodeShownByPath("CAbox", false));
    // Only CAbox was shown again, yet the root counts as shown when its children are included: one
    // visible node below it is enough.
    EXPECT_TRUE(m_model->isNodeShown(m_model->getRootNode(), true));
}

TEST_F(ModelController, CopiedBodiesFollowTheirSourcesKinds) {
    ASSERT_NE(build(0xF), nullptr);
    PPhysicsRigidBody* kinematic = m_model->findPhysicsBodyByNodeName("CAbox");
    PPhysicsRigidBody* dynamic = m_model->findPhysicsBodyByNodeName("CKbox");
    ASSERT_NE(kinematic, nullptr);
    ASSERT_NE(dynamic, nullptr);
    // The copy is static although the kit holds its source as m_kinematic.
    EXPECT_EQ(kinematic->m_rigidBodyType, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC);
    // The shape is a copy as well, so the model's body does not share it with the source.
    EXPECT_NE(kinematic->m_shapes[0], m_kit.m_kinematic->m_shapes[0]);
    EXPECT_EQ(dynamic->m_rigidBodyType, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC);
    EXPECT_FLOAT_EQ(dynamic->m_inertiaTensor.getZ(), 3.0f);
    EXPECT_FLOAT_EQ(dynamic->m_linearDamping, 0.25f);
    EXPECT_FLOAT_EQ(dynamic->m_angularDamping, 0.75f);
    EXPECT_FLOAT_EQ(dynamic->m_initialLinearVelocity.getY(), 1.0f);
    EXPECT_EQ(dynamic->m_targetNode, m_model->findNode("CKbox"));
    // A node without a body: nothing to remove.
    EXPECT_EQ(m_model->removePhysicsBody(m_model->findNode("Arm")), 0);
    EXPECT_EQ(m_model->getPhysicsBodyCount(), 4u);
    EXPECT_EQ(m_model->removePhysicsBody(m_model->findNode("CKbox")), 0);
    EXPECT_EQ(m_model->getPhysicsBodyCount(), 3u);
}

TEST_F(ModelController, AKinematicBodyFollowsItsNodeInABulletWorld) {
    auto* world = static_cast<Zizuz::PPhysics::PPhysicsWorld*>(static_cast<Zizuz::PBase*>(
        m_source.create(1, Zizuz::PPhysics::PPhysicsWorld::getStaticClassDescriptor(), 0)));
    ASSERT_NE(world, nullptr);
    // Flags 0 copy no bodies from the kit, so the box added below is the model's only body in this
    // world.
    ASSERT_NE(build(0, {}, world), nullptr);
    PNode* node = m_model->addNode(nullptr, "Target");
    ASSERT_NE(node, nullptr);
    const float half[3] = {0.5f, 0.5f, 0.5f};
    Zizuz::PPhysics::PPhysicsShape* shape =
        createPhysicsShape(&m_cluster, Zizuz::PPhysics::ZE_PHYSICSSHAPE_BOX, half, nullptr, 1.0f);
    ASSERT_NE(shape, nullptr);
    PPhysicsRigidBody* body = nullptr;
    ASSERT_EQ(m_model->addCollisionBody(node, shape, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC, &body, 1.0f), 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getWorld(), world);
    // Twice kinematic: listed once.
    ASSERT_EQ(m_model->setPhysicsBodyType(body, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC), 0);
    // Walks the world's linked list by hand. A body linked in twice would be counted twice, or
    // would make the list loop.
    std::uint32_t listed = 0;
    for (PPhysicsRigidBody* entry = world->m_kinematicRigidBodies; entry != nullptr; entry = entry->m_nextKinematicRigidBody) {
        listed += entry == body ? 1 : 0;
    }
    EXPECT_EQ(listed, 1u);

    m_model->setRootMatrix(nullptr);
    // The order is needed: the node's matrix is written first, updateKinematicBodies hands it to
    // the body, and the step brings it into the world that the rays query.
    node->m_localMatrix = Zizuz::PMatrix4(Matrix4::translation(Vector3(0.0f, 0.0f, 10.0f)));
    m_model->updateKinematicBodies();
    ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*world, 1.0f / 60.0f, false), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PPhysics::PRaycastResult hit;
    // The ray falls from y = 5 to y = -5 through the node's new place. The box has a half height
    // of 0.5 around y = 0, so the hit is at 0.5.
    EXPECT_TRUE(world->castRay(Vector3(0.0f, 5.0f, 10.0f), Vector3(0.0f, -5.0f, 10.0f), hit, 15));
    EXPECT_NEAR(hit.m_contactPoint.getY(), 0.5f, 1e-3f);
    Zizuz::PPhysics::PRaycastResult miss;
    // The same ray at the origin finds nothing, so the body moved with its node and left nothing
    // at the old place.
    EXPECT_FALSE(world->castRay(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -5.0f, 0.0f), miss, 15));
    releaseModel();
    // The world outlives the model here, so it must no longer list the model after the release.
    EXPECT_EQ(world->m_models, nullptr);
}

TEST_F(ModelController, AFailedCreationLeavesTheClusterAsItWas) {
    ZizuzTools::ModelKitOptions noAnimation;
    noAnimation.m_animation = false;
    ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, noAnimation));
    // A set without clips: the animation controller cannot be made.
    ASSERT_NE(m_source.create(1, Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(), 0), nullptr);
    // A failure in one part fails the whole creation. 0xF asks for bodies too, and the count of
    // zero shows that none of them is left either.
    EXPECT_EQ(FDaeController::create(&m_source, &m_cluster, nullptr, 0xF, 2, 1, "kit"), nullptr);
    EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
}

// A parent has to come before its child, so that one pass in order can build each joint on a
// finished parent. Joint 1 naming itself breaks that. The model is still created, but without a
// palette, and lookups of its joints return null.
TEST_F(ModelController, DamagedJointTablesAreReportedAndNeverRead) {
    ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit));
    // The elbow names a parent after itself.
    m_kit.m_arm->m_mesh->m_matrixParents[1] = 1;
    ZizuzTest::RecordingSink sink;
    m_model = FDaeController::create(&m_source, &m_cluster, nullptr, 0, 2, 1, "kit");
    ASSERT_NE(m_model, nullptr);
    EXPECT_TRUE(sink.contains(1, "joint tables of Arm are damaged"));
    EXPECT_EQ(m_model->getWorldPalette(0), nullptr);
    EXPECT_EQ(m_model->findPoseMatrix("Elbow"), nullptr);
    EXPECT_EQ(m_model->addNodeHandle("Elbow", nullptr), nullptr);
}

}  // namespace

namespace {

// Follows one value through a whole update: the clip turns the elbow, and the handle copies the
// joint's place into the target node's local matrix.
TEST_F(ModelController, TheUpdateCarriesTheAnimatedJointToAHandleTarget) {
    ASSERT_NE(build(0), nullptr);
    PNode* target = m_model->addNode(nullptr, "Handle");
    ASSERT_NE(target, nullptr);
    FDaeController::NodeHandle* handle = m_model->addNodeHandle("Elbow", target);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle->m_instance, nullptr);
    FAnimationController* slots = m_model->getAnimationController();
    // A blend of zero gives the clip its full weight at once, so a single short update already
    // shows the bent elbow.
    slots->play(slots->findClipIndex("bent"), 0.0f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
    m_model->update(0.1f);
    // The shoulder sits one unit up and the elbow one more, turned 90
    // degrees about z: its y axis points along -x.
    const Matrix4 world = target->m_localMatrix.toMatrix4();
    // The two units of height add up, 1 + 1 = 2. Column 1 is the y axis, (-sin 90, cos 90) = (-1,
    // 0), so its x is -1.
    EXPECT_NEAR(world.getTranslation().getY(), 2.0f, 1e-4f);
    EXPECT_NEAR(world.getCol(1).getX(), -1.0f, 1e-4f);
    EXPECT_NE(m_model->getModelInstance(0)->m_exFlags & 0x40u, 0u);
    EXPECT_EQ(m_model->removeNodeHandle(handle), 0);
    // The handle is no longer listed after the first removal, so the second reports 19 and not
    // success.
    EXPECT_EQ(m_model->removeNodeHandle(handle), 19);
}

}  // namespace
