// look_chr and look_chr_dir on real characters: the look's target and mode
// by sub-command, the ratio, the queries, and the direction's angles.
#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "game/draw/window_family.h"
#include "game/script/script_world.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldChrLooks : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        writeScript("scripts/ani/dat/face.dat", ".script face\n.function \"FC_autoM1\" @m\nm:\n  return\n");
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_a = make(5, Vector3(0, 0, 0));
        m_b = make(6, Vector3(0, 0, 3));
    }
    CharWork* make(std::uint16_t id, const Vector3& at) {
        CharWork* c = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
        EXPECT_NE(c, nullptr);
        return c;
    }
    CharWork* m_a = nullptr;
    CharWork* m_b = nullptr;
};

TEST_F(FieldChrLooks, EachSubChoosesWhatTheHeadFollows) {
    run("  look_chr 0 5 6 0");
    EXPECT_EQ(m_a->m_lookTarget, m_b);
    EXPECT_EQ(m_a->m_lookMode, CharWork::kLookObject);
    EXPECT_EQ(m_a->m_lookSnap, 1) << "time 0 turns the head at once";
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 6);
    run("  look_chr 0 5 6 500");
    EXPECT_EQ(m_a->m_lookSnap, 0);
    EXPECT_FLOAT_EQ(m_a->m_lookSpeed, 0.5f);

    run("  look_chr 1 5 0 250 1.0 2.0 3.0");
    EXPECT_FLOAT_EQ(m_a->m_lookPoint.getZ(), 3.0f);
    EXPECT_EQ(m_a->m_lookTarget, nullptr);
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "a point is no target";
    run("  look_chr 2 5 0 0\n  look_chr 5 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 1);
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "the camera is no target";

    run("  look_chr 3 5 0 0 -1.0 0");
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.5f) << "a negative ratio is 0.5";
    run("  look_chr 3 5 0 0 0.8 0");
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.8f);
    run("  look_chr 6 5 0 0");
    EXPECT_EQ(m_a->m_lookMode, CharWork::kLookAhead);
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 1.0f);
    run("  look_chr 7 5 0 0\n  look_chr 5 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0);
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.5f);
    run("  look_chr 4 77 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "no character";
}

TEST_F(FieldChrLooks, ADirectionIsTurnedByPitchThenYaw) {
    run("  look_chr_dir 5 90.0 30.0 0.0 0 0");
    // Without look limits wider than the turn the direction is clamped;
    // its sign and its pitch part tell the order of the turns.
    EXPECT_GT(m_a->m_lookDir.getX(), 0.0f) << "yaw 90 looks to +x";
    EXPECT_GT(m_a->m_lookDir.getY(), 0.0f) << "pitch 30 looks up";
    EXPECT_NEAR(m_a->m_lookDir.getZ(), 0.0f, 0.35f);
}

// Part texts in the character's order E, e, M, B, H.
TEST_F(FieldChrLooks, FaceParts) {
    auto pattern = [&](std::uint32_t part) { return std::string(m_a->m_faceParts[part].pattern); };
    // The code's order is E, M, B, e, H.
    run("  set_chr_face 3 5 \"a\" \"b\" \"c\" \"d\" \"f\"");
    EXPECT_EQ(pattern(0), "a");
    EXPECT_EQ(pattern(2), "b");
    EXPECT_EQ(pattern(3), "c");
    EXPECT_EQ(pattern(1), "d");
    EXPECT_EQ(pattern(4), "f");
    run("  set_chr_face 3 5 \"\" \"\" \"disable\" \"\" \"\"");
    EXPECT_EQ(pattern(2), "b") << "empty leaves a part";
    EXPECT_EQ(m_a->m_faceParts[3].enabled, 0);

    struct Case {
        const char* markup;
        std::uint32_t part;
        const char* expected;
    };
    const Case cases[] = {
        {"#M[x[y]z]", 2, "x[y]z"},
        {"#M[x[y]z]#E_4", 0, "[autoE4]"},
        {"#M[x[y]z]#E_4", 1, "#b"},
        {"#E_3", 0, "before"},
        {"#M_1", 2, "[autoM1]"},
        {"#M_2", 2, "before"},
        {"#B_1", 3, "before"},
        {"#M[abc", 2, "before"},
        {"say #Q #M", 2, "before"},
    };
    for (const Case& c : cases) {
        for (std::uint32_t part = 0; part < 5; ++part) {
            m_a->face_chr_anime(part, "before", 0.1f, 0);
        }
        run(std::string("  set_chr_face 4 5 \"") + c.markup + "\"");
        EXPECT_EQ(pattern(c.part), c.expected) << c.markup;
    }
    // An unclosed pattern drops 101 characters and the scan goes on there.
    m_a->face_chr_anime(0, "before", 0.1f, 0);
    run("  set_chr_face 4 5 \"#M[" + std::string(120, 'x') + "#E_6\"");
    EXPECT_EQ(pattern(0), "[autoE6]");

    run("  set_chr_face 5 5 \"\" \"m1\" \"\" \"\" \"\"");
    EXPECT_STREQ(m_a->m_facePatternNames[2], "m1");
    EXPECT_STREQ(m_a->m_facePatternNames[0], "0[autoE0]");
    EXPECT_EQ(pattern(2), "m1") << "every part plays its default";
    EXPECT_EQ(pattern(1), "#b");
}

TEST_F(FieldChrLooks, AWorldBalloonLastsByItsDistanceToTheCamera) {
    float eye[3];
    float target[3];
    float view[3];
    getFieldMap()->getCameraVectors(eye, target, view);
    struct Case {
        float distance;
        const char* time;
        const char* flags;
        float scale;
    };
    const Case cases[] = {
        {2.0f, "0.0", "0", 0.5f}, {2.0f, "0.8", "0", 0.8f}, {4.0f, "0.0", "0", 1.0f}, {9.0f, "0.0", "0", 1.0f},
        {2.0f, "0.3", "0x200", 0.3f},
    };
    for (const Case& c : cases) {
        run("  chr_balloon 5 255 0 0 0");
        m_world->m_popups[0].release();
        m_world->m_popups[1].release();
        // The balloon's point stands 1.0 above the feet.
        m_a->setPosition(Vector3(eye[0] + c.distance, eye[1] - 1.0f, eye[2]));
        run(std::string("  chr_balloon 5 3 1.0 ") + c.flags + " " + c.time);
        const Popup* popup = m_a->getPopup();
        ASSERT_NE(popup, nullptr) << c.distance;
        EXPECT_TRUE(popup->isOpen()) << c.distance;
        EXPECT_NEAR(popup->getScale(), c.scale, 1e-4f) << c.distance << " " << c.time;
        EXPECT_EQ(popup->getFlags() & 0x20u, 0x20u);
    }
    // Flag 4 alone wants a window, a clone or a face double: none, no balloon.
    run("  chr_balloon 5 255 0 0 0");
    m_world->m_popups[0].release();
    run("  chr_balloon 6 3 1.0 4 0.0");
    EXPECT_TRUE(m_b->getPopup() == nullptr || !m_b->getPopup()->isOpen());
    // With a face window it shows on the character at 0.5.
    ASSERT_NE(m_field->m_faceWindows.open(m_b), nullptr);
    run("  chr_balloon 6 3 1.0 4 0.0");
    ASSERT_NE(m_b->getPopup(), nullptr);
    EXPECT_TRUE(m_b->getPopup()->isOpen());
    EXPECT_FLOAT_EQ(m_b->getPopup()->getScale(), 0.5f);
    EXPECT_EQ(m_b->getPopup()->getFlags() & 0x24u, 0x24u);
}

// The head's queries for a window beside a speaker: which side of the
// screen the face turns to and how far it turns from the camera, read off
// the head locator as the field's camera sees it.
TEST_F(FieldChrLooks, TheHeadFacingTellsTheScreenSideAndTheAngleToTheCamera) {
    float eye[3];
    float target[3];
    float view[3];
    getFieldMap()->getCameraVectors(eye, target, view);
    // The speaker stands 6 ahead of the camera and faces it (the view
    // direction points back at the eye).
    const Vector3 from(eye[0], 0.0f, eye[2]);
    const Vector3 ahead = Zizuz::Math::normalize(Vector3(-view[0], 0.0f, -view[2]));
    m_a->setPosition(from + ahead * 6.0f);
    const float toCamera = std::atan2(-ahead.getX(), -ahead.getZ());
    m_a->setRotation(Vector3(0.0f, toCamera, 0.0f));
    Zizuz::PScene::PNode* head = m_a->addLocatorNode("Root", "NODE_HEAD");
    ASSERT_NE(head, nullptr);
    m_a->findCharNodes();
    struct Case {
        float headYawDegrees;
        float side;
    };
    // A positive yaw turns the face to the speaker's left: the viewer's right.
    const Case cases[] = {{0.0f, 0.0f}, {60.0f, -1.0f}, {-60.0f, 1.0f}};
    for (const Case& c : cases) {
        const float yaw = c.headYawDegrees * 0.017453292f;
        head->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Vector3(0.0f, 1.6f, 0.0f)) *
                                             Zizuz::Math::Matrix4::rotationY(yaw)));
        m_a->update(0.0f, 7);
        if (c.side != 0.0f) {
            EXPECT_EQ(m_a->getHeadFacing(0, nullptr, false), c.side) << c.headYawDegrees;
        }
        EXPECT_NEAR(m_a->getHeadFacing(1, nullptr, false), std::fabs(yaw), 0.02f) << c.headYawDegrees;
        Vector3 forward;
        EXPECT_EQ(m_a->getHeadFacing(0, &forward, false), 0.0f) << "with out: no side";
        EXPECT_NEAR(forward.getX(), std::sin(toCamera + yaw), 1e-4f);
        EXPECT_NEAR(forward.getZ(), std::cos(toCamera + yaw), 1e-4f);
        const Vector3 angles = m_a->getHeadAngles();
        EXPECT_NEAR(std::sin(angles.getY()), std::sin(toCamera + yaw), 1e-4f);
        EXPECT_NEAR(angles.getX(), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(m_a->getHeadPositionAbove(0.5f).getY(), m_a->getPosition().getY() + 2.1f, 1e-4f);
    // Without a head locator: the body's height, and no facing.
    EXPECT_NEAR(m_b->getHeadPositionAbove(0.5f).getY(), m_b->getPosition().getY() + 1.6f + 0.5f, 1e-4f);
    EXPECT_EQ(m_b->getHeadFacing(1, nullptr, false), 0.0f);
    EXPECT_FLOAT_EQ(Zizuz::Math::length(m_b->getHeadForward()), 0.0f);
    EXPECT_EQ(m_b->getNeckNode(), nullptr);
}

// A character's voice stopped closes its talk's mouth: the talk pattern
// ends on its first pose.
TEST_F(FieldChrLooks, StoppingTheVoiceClosesTheTalkingMouth) {
    m_a->face_chr_anime(2, "[autoM1]", 0.1f, 1);
    m_a->updateFace(0.1f);
    ASSERT_NE(m_a->m_faceParts[2].fcBlock, nullptr) << "the face script's FC_autoM1";
    m_a->setTalking(true);
    ASSERT_NE(m_a->m_faceParts[2].modeFlags & FacePart::kTalkMode, 0);
    m_app.stopCharacterVoice(5, 0.0f);
    EXPECT_EQ(m_a->m_talking, 0);
    EXPECT_EQ(m_a->m_faceParts[2].modeFlags, 0);
    EXPECT_EQ(m_a->m_faceParts[2].restartPending, 1);
}

}  // namespace
