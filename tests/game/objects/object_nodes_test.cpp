// Node-info flags, locator nodes, IK chains, spring joints and hair
// controls of an object's model.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/spring_joint.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using ObjectTest::ObjectFixture;

// Exercises what an object attaches to the named nodes of its model: flag records, locators, IK
// chains, spring joints and hair controls. Each test makes its own object through the fixture and
// changes it with the object's calls. It then reads the effect from the record, node or joint
// behind the call, or from the log.
class ObjectNodesTest : public ObjectFixture {};

TEST_F(ObjectNodesTest, NodeFlagsOnRecordsAndTheirMessages) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    auto* record = new CollisionOwner;
    record->m_node = object->findTreeNode("Body");
    ASSERT_TRUE(object->addNodeInfo(record));
    EXPECT_EQ(object->findNodeInfo("Body"), record);
    EXPECT_EQ(object->findNodeInfo("body"), nullptr) << "exact names";
    // 0x4 | 0x1 gives 0x5, and resetting 0x4 leaves 0x1, so both calls touch only the bits passed
    // in.
    object->setNodeFlag("Body", 0x4 | 0x1);
    EXPECT_EQ(record->m_flags, 0x5u) << "without a body only the flags change";
    object->resetNodeFlag("Body", 0x4);
    EXPECT_EQ(record->m_flags, 0x1u);
    object->resetNodeFlag("Lamp", 0x1);
    EXPECT_TRUE(m_log.contains(1, "resetNodeFlag:  [kit]:Lamp  node is not found"));
    CollisionOwner* root = object->addRootNodeInfo();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_billboardPitchLimit, -1.0f);
    EXPECT_EQ(root->m_character, object);
    // One record was added by hand and one by addRootNodeInfo; the reset on Lamp, which had no
    // record, did not make a third.
    EXPECT_EQ(object->getNodeInfoCount(), 2u);
}

TEST_F(ObjectNodesTest, LocatorsIkAndSpringJoints) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    Zizuz::PScene::PNode* locator = object->addLocatorNode("Body", "BodyMark");
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->getParent(), object->findTreeNode("Body"));
    EXPECT_EQ(object->addLocatorNode("Body", "Mark"), nullptr) << "four characters are too short";
    EXPECT_EQ(object->addLocatorNode("NoSuchNode", "BodyMark"), nullptr) << "taken";
    // An unknown parent does not fail the call: the locator goes under the root instead. The null
    // just above therefore comes from the name BodyMark being in use.
    Zizuz::PScene::PNode* rooted = object->addLocatorNode("NoSuchNode", "RootMark");
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(rooted->getParent(), object->getModel()->getRootNode());
    object->removeLocatorNode("BodyMark");
    EXPECT_EQ(object->findTreeNode("BodyMark"), nullptr);

    EXPECT_EQ(object->createIk("NoSuchJoint", "Shoulder"), nullptr);
    EXPECT_TRUE(m_log.contains(1, "(kit) is create ik failed."));
    FDaeIkJoint* ik = object->createIk("Elbow", "Shoulder");
    ASSERT_NE(ik, nullptr);
    // The chain was created as "Elbow", so this lookup ignores case, unlike findNodeInfo.
    EXPECT_EQ(object->findIk("elbow"), ik);
    object->setIkEnabled(1);
    EXPECT_TRUE(object->isIkEnabled());

    FDaeSpringJoint* spring = object->getModel()->createSpringJoint("Elbow");
    ASSERT_NE(spring, nullptr);
    object->setSpringJointMode(3);
    EXPECT_EQ(spring->m_mode, 3);
    // A velocity other than zero is planted first, so the zero read afterwards can only come from
    // the reset.
    spring->m_velocity = Zizuz::Math::Vector3(1, 2, 3);
    object->resetSpringJoints();
    EXPECT_EQ(spring->m_velocity.getX(), 0.0f) << "restarted from the pose, at rest";
}

TEST_F(ObjectNodesTest, HairControlsApplyTheirMatrixWhileEnabled) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    FDaeControlJoint* joint = object->getModel()->createControlJoint("Elbow", false);
    ASSERT_NE(joint, nullptr);
    ObjectBase::HairControl* control = object->controlHair("Elbow", "kit.inf");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->m_pitchUpRate, 1.0f);
    control->m_matrix = Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(0, 1, 0));
    // The matrix is copied during update, whatever the time step, so zero is enough here.
    object->update(0.0f, 0);
    EXPECT_EQ(joint->m_control.getTranslation().getY(), 1.0f);
    object->disableHairControl("");
    control->m_matrix = Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(0, 2, 0));
    object->update(0.0f, 0);
    EXPECT_EQ(joint->m_control.getTranslation().getY(), 1.0f) << "disabled: not copied";
    object->enableHairControl("ELBOW");
    object->update(0.0f, 0);
    EXPECT_EQ(joint->m_control.getTranslation().getY(), 2.0f);
    // This acts on the joint at once: y drops from 2 to 0 with no update in between.
    object->resetHairControls();
    EXPECT_EQ(joint->m_control.getTranslation().getY(), 0.0f);
    object->clearHairControls();
    EXPECT_EQ(object->getHairControlCount(), 0u);
}

}  // namespace
