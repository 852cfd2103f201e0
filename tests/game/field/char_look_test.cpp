// The head look of a character of the model kit with a NODE_HEAD locator,
// and its leg chains put onto the ground by rays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "game/app/kx3_app.h"
#include "tests/game/field/char_test_support.h"
#include "tools/inf/inf_writer.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDegrees = 0.017453292f;

class CharLookTest : public CharTest::CharWorkTest {
protected:
    // A character whose head locator stands 1.6 above its feet, its frame
    // the body's (head type 2: no turn of the frame).
    CharWork* looker() {
        CharWork* character = makeCharacter(1);
        if (character == nullptr) {
            return nullptr;
        }
        Zizuz::PScene::PNode* head = character->addLocatorNode("Root", "NODE_HEAD");
        if (head == nullptr) {
            return nullptr;
        }
        head->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Vector3(0, 1.6f, 0))));
        character->findCharNodes();
        character->m_headType = 2;
        character->update(1.0f / 60.0f, 7);
        return character;
    }
    static Vector3 at(float yawDegrees, float pitchDegrees) {
        const float y = yawDegrees * kDegrees;
        const float p = pitchDegrees * kDegrees;
        return Vector3(0, 1.6f, 0) + Vector3(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)) * 5.0f;
    }
};

TEST_F(CharLookTest, TheHeadTakesHalfWithinItsLimitsAndTheEyesTheRest) {
    CharWork* character = looker();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->getHeadNode(), nullptr);
    struct Case {
        float yaw;
        float pitch;
        float headYaw;
        float headPitch;
        float eyeYaw;
        float eyePitch;
    };
    const Case cases[] = {
        {100.0f, 0.0f, 50.0f, 0.0f, 50.0f, 0.0f},
        {-40.0f, 0.0f, -20.0f, 0.0f, -20.0f, 0.0f},
        {0.0f, 60.0f, 0.0f, -30.0f, 0.0f, -30.0f},
        {0.0f, -70.0f, 0.0f, 20.0f, 0.0f, 50.0f},
    };
    for (const Case& c : cases) {
        character->lookAtPosition(at(c.yaw, c.pitch), 1.0f, true);
        character->updateHeadLook(1.0f / 60.0f);
        EXPECT_NEAR(character->m_headAngles.getY(), c.headYaw * kDegrees, 1e-4f) << c.yaw << "/" << c.pitch;
        EXPECT_NEAR(character->m_headAngles.getX(), c.headPitch * kDegrees, 1e-4f) << c.yaw << "/" << c.pitch;
        EXPECT_NEAR(character->m_eyeAngles.getY(), c.eyeYaw * kDegrees, 1e-4f) << c.yaw << "/" << c.pitch;
        EXPECT_NEAR(character->m_eyeAngles.getX(), c.eyePitch * kDegrees, 1e-4f) << c.yaw << "/" << c.pitch;
    }
}

TEST_F(CharLookTest, ATargetBehindDoesNotSwingTheHeadThroughTheBack) {
    CharWork* character = looker();
    ASSERT_NE(character, nullptr);
    character->lookAtPosition(at(-178.0f, 0.0f), 1.0f, true);
    character->updateHeadLook(1.0f / 60.0f);
    EXPECT_NEAR(character->m_headAngles.getY(), -50.0f * kDegrees, 1e-4f);
    // Across the back to the other side: the yaw keeps its sign.
    character->m_lookTarget = nullptr;
    character->m_lookPoint = at(178.0f, 0.0f);
    character->updateHeadLook(1.0f / 60.0f);
    EXPECT_NEAR(character->m_headAngles.getY(), -50.0f * kDegrees, 1e-4f) << "still to the same side";
    character->m_lookPoint = at(60.0f, 0.0f);
    character->updateHeadLook(1.0f / 60.0f);
    EXPECT_NEAR(character->m_headAngles.getY(), 30.0f * kDegrees, 1e-4f) << "back in front: the guard lets go";
}

TEST_F(CharLookTest, SmoothedLooksCloseATenthPerFrameTimesTenDt) {
    CharWork* character = looker();
    ASSERT_NE(character, nullptr);
    character->lookAtPosition(at(40.0f, 0.0f), 1.0f, true);
    character->updateHeadLook(1.0f / 60.0f);
    const float full = character->m_headAngles.getY();
    character->lookAtPosition(at(0.0f, 0.0f), 1.0f, false);
    // The target direction moves at its own rate; the head follows it by
    // min(1, max(10 dt, dt x speed)) of the difference.
    character->updateHeadLook(1.0f / 60.0f);
    const float after = character->m_headAngles.getY();
    EXPECT_LT(after, full);
    EXPECT_GT(after, 0.0f);
    for (int n = 0; n < 600; ++n) {
        character->updateHeadLook(1.0f / 60.0f);
    }
    EXPECT_NEAR(character->m_headAngles.getY(), 0.0f, 1e-3f);
}

TEST_F(CharLookTest, DirectionsAreClampedToTheWidenedLimitsAndApplyAtOnce) {
    CharWork* character = looker();
    ASSERT_NE(character, nullptr);
    character->lookAtDirection(Zizuz::Math::Vector4(1, 0, -1, 0), 0.0f);
    const float yaw = std::atan2(character->m_lookDir.getX(), character->m_lookDir.getZ());
    EXPECT_NEAR(yaw, 90.0f * kDegrees, 1e-4f) << "yaw held to 50 + 40 degrees";
    EXPECT_NEAR(character->m_headAngles.getY(), 45.0f * kDegrees, 1e-4f) << "applied in the same call";
    character->lookAtDirection(Zizuz::Math::Vector4(0, 1, 0.01f, 0), 0.0f);
    EXPECT_NEAR(-std::asin(character->m_lookDir.getY()), -80.0f * kDegrees, 1e-3f) << "pitch held to -40 - 40";
}

// The look settings of the scripts: the last setting of the leading run
// whose flag is 0 or set takes the look, each time one is added or the
// settings are evaluated again.
TEST_F(CharLookTest, LookSettingsFollowTheirFlags) {
    auto app = std::make_unique<KX3App>();
    CharWork* character = looker();
    CharWork* other = makeCharacter(2);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(other, nullptr);
    auto yaw = [&] { return std::atan2(character->m_lookDir.getX(), character->m_lookDir.getZ()); };
    ASSERT_TRUE(character->addLookSetting(0, 30.0f, 0.0f, 0));
    EXPECT_NEAR(yaw(), 30.0f * kDegrees, 1e-4f);
    ASSERT_TRUE(character->addLookAtChara(900, 2));
    EXPECT_NE(character->m_lookTarget, other) << "flag 900 is clear: the run stops before it";
    EXPECT_NEAR(yaw(), 30.0f * kDegrees, 1e-4f);
    app->setFlag(900);
    character->evaluateLookSettings();
    EXPECT_EQ(character->m_lookTarget, other);
    ASSERT_TRUE(character->addLookAtChara(0, 61462));
    EXPECT_TRUE(character->hasFlags(CharWork::kFlagLookHeld)) << "61462 holds the look";
    ASSERT_TRUE(character->addLookAtChara(0, 0xFFFF));
    EXPECT_FALSE(character->hasFlags(CharWork::kFlagLookHeld));
}

TEST_F(CharLookTest, LegChainsFollowTheGroundUnderTheFoot) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    InfTool::Document document;
    document.add("ik_joint").attr("goalName", "Foot").attr("rootName", "Hip");
    document.add("foot_ik").attr("type", "LEG").attr("name", "Foot");
    ObjectTest::SettingsFolder folder;
    const std::string path = folder.write(document);
    ASSERT_TRUE(character->readInfSettings(path.c_str(), &characterInfHandler));
    ASSERT_EQ(character->m_footIk.count(), 1u);
    FDaeIkJoint* chain = character->m_footIk[0]->m_chain;
    character->update(1.0f / 60.0f, 7);
    const Vector3 foot = chain->m_links[0].m_worldBeforeIk.getTranslation();

    // Flat ground at the feet lies beyond the half unit the ray looks.
    m_charWorld->m_floor = 0.0f;
    character->updateIkChains();
    EXPECT_FALSE(chain->isEnabled());

    // A step 0.3 above the foot: the chain is on, its target raised.
    m_charWorld->m_floor = foot.getY() + 0.3f;
    character->updateIkChains();
    EXPECT_TRUE(chain->isEnabled());
    const float h = foot.getY() - character->getPosition().getY();
    EXPECT_NEAR(chain->m_target.getY(), foot.getY() + 0.3f + h, 1e-4f);
    EXPECT_NEAR(chain->m_target.getX(), foot.getX(), 1e-4f);

    character->m_groundIk = 0;
    character->updateIkChains();
    EXPECT_FALSE(chain->isEnabled()) << "the ground IK switched off";
}

// A hair chain stays on its goal node, turned as the node is; a default
// chain given a target by a script goes there, turned as its goal node.
TEST_F(CharLookTest, HairAndDefaultChainsTakeTheirGoalNodesAndScriptTargets) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    InfTool::Document document;
    document.add("ik_joint").attr("goalName", "Foot").attr("rootName", "Hip");
    document.add("ik_joint").attr("goalName", "Tail").attr("rootName", "Hip");
    document.add("foot_ik").attr("type", "HAIR_FIX").attr("name", "Tail");
    document.add("foot_ik").attr("type", "DEFAULT").attr("name", "Foot");
    ObjectTest::SettingsFolder folder;
    const std::string path = folder.write(document);
    ASSERT_TRUE(character->readInfSettings(path.c_str(), &characterInfHandler));
    ASSERT_EQ(character->m_footIk.count(), 2u);
    FDaeIkJoint* hair = character->m_footIk[0]->m_chain;
    FDaeIkJoint* foot = character->m_footIk[1]->m_chain;
    character->enableIkChains(CharFootIk::kDefault, nullptr, true, 0.0f);
    character->update(1.0f / 60.0f, 7);

    // The two goal nodes of the model, each with its world matrix.
    using Zizuz::Math::Matrix4;
    const Matrix4 tailAt = Matrix4::translation(Vector3(0.5f, 2.0f, -0.4f)) * Matrix4::rotationY(0.5f);
    const Matrix4 footAt = Matrix4::translation(Vector3(0.0f, 1.0f, 0.0f)) * Matrix4::rotationX(0.3f);
    Zizuz::PWorldMatrix tailWorld;
    Zizuz::PWorldMatrix footWorld;
    tailWorld.setMatrix(tailAt);
    footWorld.setMatrix(footAt);
    Zizuz::PScene::PNode tailNode;
    Zizuz::PScene::PNode footNode;
    tailNode.setName("Tail");
    footNode.setName("Foot");
    tailNode.setLocalToWorldMatrix(&tailWorld);
    footNode.setLocalToWorldMatrix(&footWorld);
    Zizuz::PScene::PNode* root = character->getModel()->getRootNode();
    ASSERT_NE(root, nullptr);
    root->addChild(tailNode);
    root->addChild(footNode);

    const Matrix4 target = Matrix4::translation(Vector3(0.2f, 0.1f, 0.7f));
    character->setIkTarget("FOOT", target);
    character->setIkTarget("NoSuchJoint", Matrix4::identity());
    Matrix4 attach;
    ASSERT_TRUE(character->m_footIk[1]->attachTransform(attach)) << "the target is the entry's attach transform";
    EXPECT_NEAR(attach.getTranslation().getZ(), 0.7f, 1e-6f);
    character->updateIkChains();
    EXPECT_NEAR(foot->m_target.getX(), 0.2f, 1e-6f);
    EXPECT_NEAR(foot->m_target.getZ(), 0.7f, 1e-6f);
    EXPECT_TRUE(foot->m_goalOrientationOn);
    EXPECT_NEAR(foot->m_goalOrientation.getCol(1).getZ(), std::sin(0.3f), 1e-5f) << "turned as its goal node";
    EXPECT_NEAR(hair->m_target.getX(), 0.5f, 1e-5f);
    EXPECT_NEAR(hair->m_target.getY(), 2.0f, 1e-5f);
    EXPECT_TRUE(hair->m_goalOrientationOn);
    EXPECT_NEAR(hair->m_goalOrientation.getCol(0).getZ(), -std::sin(0.5f), 1e-5f);
    root->removeChild(tailNode);
    root->removeChild(footNode);
}

// Nodes linked to the head (head type 1) take its pitch by their factors
// and rise with the yaw; one that hangs upside down turns the other way.
// A snapped look puts them back.
TEST_F(CharLookTest, HeadLinkedNodesFollowTheHeadByTheirFactors) {
    CharWork* character = looker();
    ASSERT_NE(character, nullptr);
    character->m_headType = 1;
    Zizuz::PScene::PNode* hood = character->addLocatorNode("Root", "Hood_link");
    Zizuz::PScene::PNode* brim = character->addLocatorNode("Root", "Brim_link");
    ASSERT_TRUE(hood != nullptr && brim != nullptr);
    brim->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::rotationZ(3.14159265f)));
    const float factors[6] = {0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_TRUE(character->addHeadLinkedNode(hood, factors));
    ASSERT_TRUE(character->addHeadLinkedNode(brim, factors));
    // The head bone the step needs.
    Zizuz::PScene::PNode headBone;
    headBone.setName("Head");
    character->getModel()->getRootNode()->addChild(headBone);
    character->findCharNodes();

    // Straight at once: 40 degrees left, 20 up and a roll of 0.1; the head
    // takes half: a pitch of -10 degrees and a yaw of 20.
    const float up = 20.0f * kDegrees;
    const float left = 40.0f * kDegrees;
    character->lookAtDirection(
        Zizuz::Math::Vector4(std::sin(left) * std::cos(up), std::sin(up), std::cos(left) * std::cos(up), 0.1f), 0.0f);
    ASSERT_NEAR(character->m_headAngles.getX(), -10.0f * kDegrees, 1e-4f);
    ASSERT_NEAR(character->m_headAngles.getY(), 20.0f * kDegrees, 1e-4f);
    using Zizuz::Math::Matrix4;
    const float share = -10.0f * kDegrees * 0.5f;  // looking up: factor a
    const float lift = 20.0f * kDegrees * 0.3f + share * 0.1f;  // yaw to the left: e; up: c
    struct Case {
        const Zizuz::PScene::PNode* node;
        Matrix4 rotation;
    };
    const Case cases[] = {
        {hood, Matrix4::rotationX(-share) * Matrix4::rotationZ(-0.1f)},
        {brim, Matrix4::rotationX(share) * Matrix4::rotationY(0.1f)},  // upside down
    };
    for (const Case& c : cases) {
        const Matrix4 local = c.node->getLocalMatrix().toMatrix4();
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) {
                EXPECT_NEAR(local.getCol(column)[row], c.rotation.getCol(column)[row], 1e-5f)
                    << c.node->getName().c_str() << " " << column << "," << row;
            }
        }
        EXPECT_NEAR(local.getTranslation().getY(), lift, 1e-5f);
        EXPECT_FLOAT_EQ(local.getTranslation().getX(), 0.0f);
    }
    // A snapped look puts them back to rest.
    character->setLookAtObject(nullptr, 1.0f, true);
    EXPECT_FLOAT_EQ(hood->getLocalMatrix().toMatrix4().getTranslation().getY(), 0.0f);
    EXPECT_FLOAT_EQ(hood->getLocalMatrix().toMatrix4().getCol(1).getY(), 1.0f);
    character->getModel()->getRootNode()->removeChild(headBone);
    character->findCharNodes();
}

}  // namespace
