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

}  // namespace
