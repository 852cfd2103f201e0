// The scene script's character and field commands on an entered field map:
// through the field's own script world onto its characters, entry boxes,
// look points, place overrides and player control.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Both boxes start with flags 0x1, so the commands below have a known bit to add to or take away.
// EN_first stands first because "DefaultEntry" is expected to name the first box.
constexpr const char* kScriptCommandsMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_first" flag=0x1 pos=1.0,0.0,4.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_second" flag=0x1 pos=-5.0,0.0,0.0,0.0,0.5,0.0,2.0,2.0,2.0
)";

class FieldScriptCommands : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kScriptCommandsMap); }
    // Rewrites the same script file on each call, so one test can run several scripts in turn. The
    // script has to end within its start: the thread must no longer run afterwards, so a command
    // that waits would fail here.
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/cmds.dat", ".script cmds\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/cmds.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(FieldScriptCommands, CharacterCommandsReachTheMapsCharacters) {
    enter("m0100", "EN_first");
    CharWork* first = m_field->addCharacter(301);
    CharWork* second = m_field->addCharacter(302);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The target 0xFFF8 reaches both characters, while 302 reaches one, which is why 0x4 must be
    // missing on the first.
    run("  set_chr_pos 301 3.0 0.0 -2.0 90.0\n  chr_flags 10 0xFFF8 0x30\n  chr_flags 0 302 0x4\n"
        "  set_chr_name_color 1 1 2 3 302\n  set_chr_move_ease 301 0.5 0.0 1.0 2.0");
    EXPECT_FLOAT_EQ(first->getPosition().getX(), 3.0f);
    // The script gives the angle in degrees and the character holds radians: 90 becomes pi / 2.
    EXPECT_NEAR(first->getRotation().getY(), 1.5707963f, 1e-5f);
    EXPECT_EQ(first->m_charFlags2, 0x30u);
    EXPECT_EQ(second->m_charFlags2, 0x30u);
    EXPECT_TRUE(second->hasFlags(0x4));
    EXPECT_FALSE(first->hasFlags(0x4));
    // The three colour digits 1, 2 and 3 are packed as decimal places: 100 + 20 + 3.
    EXPECT_EQ(second->getNameColorCode(), 123);
    EXPECT_FLOAT_EQ(first->m_slowdownFloor, 0.99f);
    run("  release_chr 302");
    EXPECT_EQ(m_field->findChara(302), nullptr);
    EXPECT_EQ(m_field->findChara(301), first);
}

TEST_F(FieldScriptCommands, BoxesLookPointsPlacesAndControl) {
    enter("m0100", "EN_first");
    const float at[3] = {0.0f, 0.0f, 0.0f};
    LookPoint* look = m_field->addLookPoint("LP_door", 2, nullptr, 0xFFFF, at, at, 1.5f, 0x1);
    ASSERT_NE(look, nullptr);
    // This lock is taken before the script asks for 0.5, so the later, shorter request has
    // something longer to lose against.
    m_field->m_playerControl.lockInput(1.0f, true);
    // Kind 0 of entry_box_flags adds bits (0x1 | 0x6 = 0x7) and kind 1 clears them (0x1 without
    // 0x1 = 0). For look points kind 0 adds bits too (0x1 | 0x10 = 0x11) and kind 3 sets the
    // radius. LP_none exists nowhere, so its command must only log.
    run("  entry_box_flags 0 \"EN_second\" 0x6\n  entry_box_flags 1 \"DefaultEntry\" 0x1\n"
        "  set_lookpoint_flag 0 \"LP_door\" 0x10\n  set_lookpoint_flag 3 \"LP_door\" 2.5\n"
        "  set_lookpoint_flag 2 \"LP_none\" 1.0\n  set_place \"m0300\" 12\n  set_place \"M0300\" 14\n"
        "  set_place \"m0400\" 15\n  set_place \"m0500\" 0\n  player_control 2 0.5\n  player_control 0 0\n"
        "  player_control 3 2");
    EXPECT_EQ(m_field->findEntryBox("EN_second")->flags, 0x7u);
    EXPECT_EQ(m_field->findEntryBox("EN_first")->flags, 0x0u) << "DefaultEntry names the first box";
    EXPECT_EQ(look->flags, 0x11);
    EXPECT_FLOAT_EQ(look->radius, 2.5f);
    EXPECT_TRUE(m_sink.contains(1, "set_lookpoint_flag( LP_none ) 未定義のルックポイントです。"));
    EXPECT_EQ(m_field->m_placeOverrides.count(), 2u) << "one entry a map, names without case; 0 for none adds none";
    EXPECT_EQ(m_field->m_placeOverrides.find("m0300"), 14);
    // A place of 0 removes the map's override. With m0300 gone, m0400 has to be found still.
    run("  set_place \"m0300\" 0");
    EXPECT_EQ(m_field->m_placeOverrides.count(), 1u);
    EXPECT_EQ(m_field->m_placeOverrides.find("m0400"), 15) << "the last entry moved into the freed place";
    EXPECT_FLOAT_EQ(m_field->m_playerControl.m_inputLock, 1.0f) << "the longer lock stays";
    EXPECT_EQ(m_field->m_playerControl.m_controlEnabled, 0);
    EXPECT_EQ(m_field->m_playerControl.m_comboIndex, 2);
}

}  // namespace
