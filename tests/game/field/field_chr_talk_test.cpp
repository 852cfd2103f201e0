// talk_begin on a real field: the player placed by the angle for the
// computations and put back, the turns of the player (at once for mode 12,
// "AniTurn" at rate 6 for mode 10) and of the partner, the field state.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kTwoPi = 6.2831853f;

class FieldChrTalk : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        writeScript("scripts/ani/dat/chr_talk.dat",
                    ".script chr_talk\n.function \"AniTurn\" @t\n.function \"AniWait\" @w\n"
                    "t:\n  wait 1000\n  return\nw:\n  return\n");
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_player = make(1, Vector3(-5.0f, 0.0f, 0.0f));
        m_partner = make(5, Vector3(2.0f, 0.0f, 5.0f));
        m_field->setPlayerChr(1);
        m_field->m_player = m_player;
        // The player faces -z: away from everyone.
        m_player->turnTo(Vector3(0.0f, 3.14159265f, 0.0f), 0.0f, 0.0f);
    }
    CharWork* make(std::uint16_t id, const Vector3& at) {
        CharWork* c = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
        EXPECT_NE(c, nullptr);
        if (c != nullptr) {
            EXPECT_TRUE(c->loadAniScript("chr_talk", false, false));
        }
        return c;
    }
    void talk(const std::string& operands) { run("talk_begin " + operands); }
    void run(const std::string& line) {
        writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function Main\nMain:\n  " + line + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
        m_thread.init();
        m_thread.m_chrId = 5;
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    static float yawTowards(const Vector3& from, const Vector3& to) {
        float yaw = std::atan2(to.getX() - from.getX(), to.getZ() - from.getZ());
        return yaw < 0.0f ? yaw + kTwoPi : yaw;
    }

    CharWork* m_player = nullptr;
    CharWork* m_partner = nullptr;
};

TEST_F(FieldChrTalk, TheAngleMovesThePlayerOnlyForTheComputations) {
    CharWork* a = make(10, Vector3(0.0f, 0.0f, 0.0f));
    CharWork* b = make(11, Vector3(2.0f, 0.0f, 0.0f));
    for (CharWork* c : {a, b}) {
        c->setFlags(0x20000, false);
    }
    // Distance 0 is 1.2: the player stands at 1.2 from (1, 0, 0) along yaw 90.
    talk("12 0 0 0 90.0f 0");
    const Vector3 computed(2.2f, 0.0f, 0.0f);
    EXPECT_NEAR(m_player->getRotation().getY(), yawTowards(computed, m_partner->getPosition()), 1e-4f)
        << "mode 12 turns at once, along the direction from where the angle placed the player";
    EXPECT_FLOAT_EQ(m_player->getPosition().getX(), -5.0f) << "put back";
    EXPECT_FLOAT_EQ(m_player->getPosition().getZ(), 0.0f);
    EXPECT_EQ(m_field->m_talkingChrId, 5);
    EXPECT_EQ(m_field->m_talkSlots.talkMode, 12);
    EXPECT_TRUE(m_field->m_talkSlots.contains(0, 10) && m_field->m_talkSlots.contains(0, 11));
    EXPECT_FALSE(m_field->m_talkSlots.contains(0, 1)) << "the player is no event character";
    EXPECT_EQ(m_app.getDepthOfField().overrideSwitch, 1);
    EXPECT_FLOAT_EQ(m_app.getDepthOfField().focusDistance, 20.0f);
    EXPECT_EQ(m_app.getStateFlags() & 0x40000086u, 0x40000086u);
    EXPECT_EQ(m_app.m_messageWindowFlag, 1);
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);
}

TEST_F(FieldChrTalk, ModeTenTurnsThePlayerAtRateSixWithAniTurn) {
    const float before = m_player->getRotation().getY();
    talk("10 0 1.0f 1.0f -1.0f 0");
    float eye[3];
    m_player->getEyePoint(eye);
    float look[3];
    m_partner->getLookPoint(-0.1f, look);
    const float yaw = yawTowards(Vector3(eye[0], eye[1], eye[2]), Vector3(look[0], look[1], look[2]));
    EXPECT_FLOAT_EQ(m_player->getRotation().getY(), before) << "a turn, not a jump";
    EXPECT_NEAR(m_player->m_facingTarget.getY(), yaw, 1e-4f);
    EXPECT_FLOAT_EQ(m_player->m_turnSpeed, 6.0f);
    EXPECT_TRUE(m_player->isAniFunctionRunning(0, "AniTurn"));
    EXPECT_EQ(m_player->m_lookTarget, m_partner) << "the player looks at the partner";
    EXPECT_EQ(m_partner->m_lookTarget, m_player) << "the partner looks back";
}

TEST_F(FieldChrTalk, AModeOutsideTheTurningOnesOnlyPreparesTheField) {
    const float before = m_player->getRotation().getY();
    talk("5 0 0 0 -1.0f 1");
    EXPECT_EQ(m_field->m_talkSlots.talkMode, 5);
    EXPECT_EQ(m_field->m_talkSlots.slotMode[1], 5) << "slot operand nonzero: slot 1";
    EXPECT_FLOAT_EQ(m_player->getRotation().getY(), before);
    EXPECT_FALSE(m_player->isAniFunctionRunning(0, "AniTurn"));
    EXPECT_EQ(m_field->m_talkingChrId, 0xFFFF);
    EXPECT_EQ(m_app.getStateFlags() & 0x40000086u, 0x40000086u);
}

TEST_F(FieldChrTalk, ASecondTalkNeitherTurnsNorLooksAgain) {
    talk("10 0 1.0f 1.0f -1.0f 0");
    m_player->turnTo(Vector3(0.0f, 3.14159265f, 0.0f), 0.0f, 0.0f);
    m_player->stopScriptThread(0);
    talk("10 0 1.0f 1.0f -1.0f 0");
    EXPECT_FLOAT_EQ(m_player->m_facingTarget.getY(), 3.14159265f);
    EXPECT_FALSE(m_player->isAniFunctionRunning(0, "AniTurn"));
}

// The talk's end gives the listeners back: mode 13 turned an event
// character at once to 40 degrees short of the speaker and took its head
// off its neighbour; the end of the talk turns it back to the facing its
// slot kept and its head back to the neighbour, or to nothing when it
// looked at nothing before.
TEST_F(FieldChrTalk, TheTalkEndTurnsTheListenerBackAndGivesItsHeadItsOldTarget) {
    CharWork* listener = make(10, Vector3(2.0f, 0.0f, 5.0f));
    CharWork* neighbour = make(6, Vector3(4.0f, 0.0f, 5.0f));
    ASSERT_TRUE(listener != nullptr && neighbour != nullptr);
    listener->setFlags(0x20000, false);
    // The listener faces away from the player.
    listener->setRotationAndTurn(Vector3(0.0f, 0.3f, 0.0f), true);
    listener->m_facing = listener->m_facingTarget = Vector3(0.0f, 0.3f, 0.0f);
    listener->setLookAtObject(neighbour, 1.0f, false);
    talk("13 0 0 0 -1.0f 0");
    ASSERT_GT(std::fabs(listener->getRotation().getY() - 0.3f), 0.1f) << "the talk turned the listener";
    ASSERT_EQ(listener->m_talk.savedLookId[0], 6) << "the slot keeps whom it looked at";
    ASSERT_NE(listener->m_lookTarget, neighbour);

    run("talk_end 13 0");
    EXPECT_NEAR(listener->getRotation().getY(), 0.3f, 1e-5f) << "back to the kept facing at once";
    EXPECT_NEAR(listener->m_facingTarget.getY(), 0.3f, 1e-5f);
    EXPECT_EQ(listener->m_lookTarget, neighbour) << "the head goes back to the neighbour";
    EXPECT_EQ(listener->m_talk.savedLookId[0], CharWork::kNoId);
    EXPECT_FLOAT_EQ(Zizuz::Math::length(listener->m_talk.lookDir.getXYZ()), 0.0f);

    // Before a talk with nobody looked at, the end looks at nothing; a
    // smooth mode turns back at rate 6.
    listener->setLookAtObject(nullptr, 1.0f, false);
    listener->m_facing = listener->m_facingTarget = Vector3(0.0f, 3.14159265f, 0.0f);
    listener->setRotationAndTurn(Vector3(0.0f, 3.14159265f, 0.0f), true);
    const float fromBehind[3] = {0.0f, 0.0f, -1.0f};
    listener->faceTalkPartner(m_player, fromBehind, 12, 0.0f, 1);
    ASSERT_GT(std::fabs(listener->getRotation().getY() - 3.14159265f), 0.1f);
    ASSERT_EQ(listener->m_lookTarget, m_player);
    listener->restoreAfterTalk(10, 1);
    EXPECT_EQ(listener->m_lookTarget, nullptr);
    EXPECT_NEAR(listener->m_facingTarget.getY(), 3.14159265f, 1e-5f);
    EXPECT_FLOAT_EQ(listener->m_turnSpeed, 6.0f);
}

// A talk quiets the riders: the seated ones stand and face the way they
// did, a hidden one is left alone, and their sound goes down to 0.1.
TEST_F(FieldChrTalk, ATalkSettlesTheRidersAndTurnsTheirSoundDown) {
    CharWork* rider = make(20, Vector3(1.0f, 0.0f, 0.0f));
    CharWork* hidden = make(21, Vector3(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(rider != nullptr && hidden != nullptr);
    m_field->m_riders[0] = rider;
    m_field->m_riders[1] = hidden;
    for (CharWork* c : {rider, hidden}) {
        c->m_facing = Vector3(0.0f, 1.0f, 0.0f);
    }
    hidden->setFlags(CharWork::kFlagHidden, false);
    // The ride's three effects, and one of the scene commands that stays.
    EffectPlayWork dash, ride, marker, scene;
    m_field->m_spotlightEffect = &dash;
    m_field->m_rideEffect = &ride;
    m_field->m_engageMarker = &marker;
    m_field->m_effectHandleA = &scene;
    talk("12 0 0 0 -1.0f 0");
    EXPECT_FLOAT_EQ(rider->getRotation().getY(), 1.0f);
    EXPECT_FLOAT_EQ(hidden->getRotation().getY(), 0.0f);
    EXPECT_FLOAT_EQ(m_field->m_riderSoundVolume, 0.1f);
    EXPECT_EQ(m_field->m_spotlightEffect, nullptr);
    EXPECT_EQ(m_field->m_rideEffect, nullptr);
    EXPECT_EQ(m_field->m_engageMarker, nullptr);
    EXPECT_EQ(m_field->m_effectHandleA, &scene);
    m_field->m_effectHandleA = nullptr;
    m_field->m_riders[0] = m_field->m_riders[1] = nullptr;
}

// The field as the talk found it: its event music (a second talk keeps the
// first one's), no speaker, the first face window closing, the player's controls
// and the riders' sound.
TEST_F(FieldChrTalk, TheLastTalksEndGivesTheFieldBack) {
    m_field->setMapBgmParams(40, 1.0f, 0.5f, 1.0f, 0);
    talk("5 0 0 0 -1.0f 0");
    m_field->setMapBgmParams(77, 1.0f, 0.5f, 1.0f, 1);
    talk("5 0 0 0 -1.0f 1");
    m_field->setRiderSoundVolume(0.1f);
    m_field->m_msgWindow.setSpeakerName("Kit");
    ASSERT_NE(m_field->m_faceWindows.open(m_partner), nullptr);
    m_field->m_playerControl.m_controlEnabled = 0;
    m_field->m_talkSlots.talkCounter = 6;

    run("talk_end 5 1");
    EXPECT_EQ(m_field->m_talkSlots.talkMode, 5) << "the first talk goes on";
    EXPECT_EQ(m_field->m_mapBgmDefault, 77);
    EXPECT_STREQ(m_field->m_msgWindow.getSpeaker(), "Kit");

    EXPECT_EQ(m_field->m_talkSlots.talkCounter, 6u);
    run("talk_end 5 0");
    EXPECT_EQ(m_field->m_talkSlots.talkMode, -1);
    EXPECT_EQ(m_field->m_talkSlots.talkCounter, 0u);
    EXPECT_EQ(m_field->m_mapBgmDefault, 40);
    EXPECT_EQ(m_field->m_mapBgmStream, 0);
    EXPECT_STREQ(m_field->m_msgWindow.getSpeaker(), "");
    EXPECT_TRUE(m_field->m_faceWindows.windowAt(0).closing);
    EXPECT_EQ(m_field->m_playerControl.m_controlEnabled, 1);
    EXPECT_FLOAT_EQ(m_field->m_riderSoundVolume, 1.0f) << "the riders are heard again";

    // A talk end of its own keeps the music the script set.
    m_field->setMapBgmParams(55, 1.0f, 0.5f, 1.0f, 1);
    run("talk_end 5 0");
    EXPECT_EQ(m_field->m_mapBgmDefault, 55);
}

}  // namespace

// The camera's sphere sweeps start at the player's chest, inside his body:
// a party member's cylinder stands in the character group, which none of
// the camera's sweeps takes, so a sweep out of his figure is clear (in the
// group a party member's value names unchanged, the sweep hit him at once
// and pulled the eye into his chest).
TEST_F(FieldChrTalk, TheCamerasSweepsPassAPartyMembersOwnBody) {
    CharWork* member = m_field->createChara("CH_KIT", "kit", 20, Vector3(8.0f, 0.0f, 0.0f), Vector3(0, 0, 0),
                                            Vector3(1, 1, 1), 0.48f, 1.6f, 1, 1, 3, 8, true, 0, false);
    ASSERT_NE(member, nullptr);
    const Vector3 chest = member->getPosition() + Vector3(0.0f, 1.2f, 0.0f);
    KX3CameraMngr& camera = m_field->getCameraMngr();
    CameraSweepHit hit;
    EXPECT_FALSE(camera.sweepSphere(&hit, 0.3f, chest, chest + Vector3(0.0f, 3.0f, -7.0f), 0x1D12))
        << "hit at " << hit.centre[0] << "," << hit.centre[1] << "," << hit.centre[2];
    // Down through his body the sweep reaches the ground under him.
    EXPECT_TRUE(camera.sweepSphere(&hit, 0.3f, chest, member->getPosition() - Vector3(0.0f, 1.0f, 0.0f), 0x1D12))
        << "the ground";
}
