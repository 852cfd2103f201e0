// The ride command's player-control steps on an entered field map: the
// climbing look point taken up, the climb start with its camera look point,
// the look point's object highlighted, the action reset and the end of a
// field attack; and the character viewer the scripts start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/map_records.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr const char* kRideCommandsMap = R"(Ops version=1
  Entrys
    EntryBox name="EN_a" flag=0x1
)";

class FieldRideCommands : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kRideCommandsMap); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        m_field->setPlayerChr(1);
        m_field->m_player = m_player;
    }
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/ride.dat", ".script ride\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/ride.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    LookPoint* look(const char* name, std::uint16_t kind, const Vector3& at, float reach, std::uint32_t flags) {
        const float point[3] = {at.getX(), at.getY(), at.getZ()};
        LookPoint* made = m_field->addLookPoint(name, kind, nullptr, 0xFFFF, point, point, reach, flags);
        EXPECT_NE(made, nullptr) << name;
        return made;
    }

    CharWork* m_player = nullptr;
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Modes 5 and 14: with no look point current, the last enabled climbing
// look point (kinds 2, 3, 19, 20) whose reach holds the player becomes the
// current one; a current one stays.
TEST_F(FieldRideCommands, TheClimbingLookPointAroundThePlayerBecomesCurrent) {
    look("LP_door", 1, Vector3(0.5f, 0.0f, 0.0f), 2.0f, 0x1);      // not a climbing kind
    look("LP_off", 2, Vector3(0.5f, 0.0f, 0.0f), 2.0f, 0x0);       // disabled
    look("LP_far", 19, Vector3(5.0f, 0.0f, 0.0f), 2.0f, 0x1);      // out of reach
    look("LP_ladder", 3, Vector3(0.0f, 0.0f, 1.0f), 1.5f, 0x1);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* mode : {"5", "14"}) {
        SCOPED_TRACE(mode);
        m_field->m_lookPointTarget = 0xFFFF;
        run(std::string("  ride ") + mode + " 0");
        ASSERT_NE(m_field->getLookPoint(m_field->m_lookPointTarget), nullptr);
        EXPECT_STREQ(m_field->getLookPoint(m_field->m_lookPointTarget)->name, "LP_ladder");
    }
    m_field->m_lookPointTarget = 0;
    run("  ride 5 0");
    EXPECT_EQ(m_field->m_lookPointTarget, 0) << "a current look point stays";
}

// The climb's end (mode 5) takes the dash effect away at once and clears
// the climb-fast flag; the climb-fast input is refused under state flag bit 24.
TEST_F(FieldRideCommands, TheClimbsEndStopsTheDashEffect) {
    EffectPlayWork dash;
    m_field->m_spotlightEffect = &dash;
    m_field->m_playerControl.m_dashing = 1;
    run("  ride 5 0");
    EXPECT_EQ(m_field->m_spotlightEffect, nullptr);
    EXPECT_EQ(m_field->m_playerControl.m_dashing, 0);

    m_field->m_playerControl.m_climbState = 2;
    m_app.setActionHoldFrames(5, 3);
    m_field->updateClimb(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_playerControl.m_dashing, 1) << "pad action 5 held climbs fast";
    m_app.setStateFlags(m_app.getStateFlags() | (1u << 24));
    m_field->updateClimb(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_playerControl.m_dashing, 0) << "never with state flag bit 24";
    m_app.setStateFlags(m_app.getStateFlags() & ~(1u << 24));
    m_app.setActionHoldFrames(5, 0);
    m_field->m_playerControl.m_climbState = 0;
}

// Modes 15 and 16: the object the current look point names is highlighted
// with its flag bit 512 and let go again; without a current look point, or
// when it names no object, nothing changes.
TEST_F(FieldRideCommands, TheLookPointsObjectIsHighlightedAndLetGo) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* lever = m_field->createMapObject("O_none", "lever01", 0, zero, zero, one);
    ObjectWork* other = m_field->createMapObject("O_none", "lever02", 0, zero, zero, one);
    ASSERT_TRUE(lever != nullptr && other != nullptr);
    const float point[3] = {0.0f, 0.0f, 1.0f};
    ASSERT_NE(m_field->addLookPoint("LP_lever", 2, "lever01", 0xFFFF, point, point, 1.5f, 0x1), nullptr);
    ASSERT_NE(m_field->addLookPoint("LP_nothing", 2, "none", 0xFFFF, point, point, 1.5f, 0x1), nullptr);
    m_field->m_lookPointTarget = 0xFFFF;
    run("  ride 15 0");
    EXPECT_EQ(lever->m_highlightColour, 0);
    m_field->m_lookPointTarget = 0;
    run("  ride 15 0");
    EXPECT_EQ(lever->m_highlightColour, 22);
    EXPECT_NE(lever->getFlags() & 0x200u, 0u);
    EXPECT_EQ(other->m_highlightColour, 0);
    EXPECT_EQ(other->getFlags() & 0x200u, 0u);
    m_field->m_lookPointTarget = 1;
    run("  ride 16 0");
    EXPECT_EQ(lever->m_highlightColour, 22) << "another look point's object is let go";
    m_field->m_lookPointTarget = 0;
    run("  ride 16 0");
    EXPECT_EQ(lever->m_highlightColour, 0);
    EXPECT_EQ(lever->getFlags() & 0x200u, 0u);
}

// The viewer the scripts start stands on the field until they ask whether
// it has finished; a viewer with nothing to show finishes at once, so the
// wait for it goes on.
TEST_F(FieldRideCommands, TheCharacterViewerIsKeptUntilTheScriptAsks) {
    run("  chara_viewer 0\n  chara_viewer 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_NE(m_field->getCharaViewer(), nullptr);
    run("  chara_viewer 2");
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_EQ(m_field->getCharaViewer(), nullptr);
}

// Mode 14 drops the duct mark an "EN_duct" entry sets and nothing else of
// the duct mode: the walking speed and the camera stay; mode 5 keeps it.
TEST_F(FieldRideCommands, ModeFourteenDropsTheDuctMarkOnly) {
    constexpr std::uint32_t kDuct = 0x10000000;
    m_app.setStateFlags(m_app.getStateFlags() | kDuct);
    m_field->m_moveTuning.walk = 2.4f;
    const std::uint32_t cameraFlags = m_field->getCameraMngr().getFlags();
    run("  ride 5 0");
    EXPECT_NE(m_app.getStateFlags() & kDuct, 0u);
    run("  ride 14 0");
    EXPECT_EQ(m_app.getStateFlags() & kDuct, 0u);
    EXPECT_FLOAT_EQ(m_field->m_moveTuning.walk, 2.4f);
    EXPECT_EQ(m_field->getCameraMngr().getFlags(), cameraFlags);
}

// Modes 2 and 3: the player takes the climb action and the camera's look
// point eases over 0.6 s to 0.3 behind the player's head (3: 1.6 lower).
TEST_F(FieldRideCommands, AClimbStartMovesTheCamerasLookPointToThePlayersHead) {
    float head[3] = {};
    m_player->getLookPoint(0.0f, head);
    const Vector3 behind = Vector3(head[0], head[1], head[2]) - m_player->getForwardVector() * 0.3f;
    KX3CameraMngr& camera = m_field->getCameraMngr();
    for (const auto& [mode, drop] : {std::pair{2, 0.0f}, {3, -1.6f}}) {
        SCOPED_TRACE(mode);
        m_player->setActionState(0);
        run("  ride " + std::to_string(mode) + " 0");
        EXPECT_EQ(m_player->getActionState(), 104);
        EXPECT_EQ(m_field->m_playerControl.m_climbState, mode);
        const float* offset = camera.getParam().offset;
        const Vector3 wanted = behind + Vector3(offset[0], offset[1] + drop, offset[2]);
        EXPECT_TRUE(camera.isBusy(0x4)) << "the look point eases";
        camera.advanceAnimations(0.3f);
        EXPECT_TRUE(camera.isBusy(0x4)) << "for 0.6 s";
        camera.advanceAnimations(0.31f);
        EXPECT_FALSE(camera.isBusy(0x4));
        const Vector3 target = camera.getFollowTarget();
        EXPECT_NEAR(target.getX(), wanted.getX(), 1e-4f);
        EXPECT_NEAR(target.getY(), wanted.getY(), 1e-4f);
        EXPECT_NEAR(target.getZ(), wanted.getZ(), 1e-4f);
    }
}

// Mode 4 resets the control state; mode 7 ends a field attack with its end
// animation's state and leaves a player out of attack alone.
TEST_F(FieldRideCommands, TheActionResetAndTheFieldAttacksEnd) {
    // The climb's end: free control (action 100), no look point, the
    // field's saved further byte cleared, the riders fading in around the player.
    CharWork* rider = m_field->addCharacter(30);
    ASSERT_NE(rider, nullptr);
    m_field->m_riders[0] = rider;
    m_field->m_playerControl.m_climbState = 4;
    m_field->m_lookPointTarget = 3;
    m_field->m_furtherFlag = 1;
    m_player->setActionState(104);
    m_field->m_playerControl.m_attackRequest = 1;
    m_field->m_playerControl.m_controlEnabled = 0;
    run("  ride 4 0");
    EXPECT_EQ(m_field->m_playerControl.m_attackRequest, 0);
    EXPECT_EQ(m_field->m_playerControl.m_controlEnabled, 1);
    EXPECT_EQ(m_field->m_playerControl.m_climbState, 0);
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF);
    EXPECT_EQ(m_field->m_furtherFlag, 0);
    EXPECT_EQ(m_player->getActionState(), 100);
    EXPECT_LT(rider->getColor().current[3], 1.0f) << "the rider fades in around the player";
    m_field->m_riders[0] = nullptr;

    m_player->setActionState(0);
    run("  ride 7 0");
    EXPECT_EQ(m_player->getActionState(), 0) << "no attack stance, nothing to end";
    m_player->setFlags(0x10, false);
    m_field->m_playerControl.m_comboWindow = 1;
    run("  ride 7 0");
    EXPECT_EQ(m_player->getActionState(), 103);
    EXPECT_EQ(m_field->m_playerControl.m_comboWindow, 0);
}

}  // namespace
