// The character commands read from assembled scripts: every form of the
// creation, placement and talk start commands consumes exactly its operands
// with and without a character, cut forms end the thread, and the text
// round-trips through the disassembler.
#include <cmath>

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// Puts a space in front of each copy, so the result can follow a command's last operand directly;
// a count of 0 gives an empty string.
std::string repeated(const std::string& value, int count) {
    std::string out;
    for (int n = 0; n < count; ++n) {
        out += " " + value;
    }
    return out;
}

// Both lists have fifty entries, the number of values that stage_npc 0 and stage_npc 2 read after
// their leading operands. With another count the sentinel check would fail for these forms.
const std::string kStageValues = repeated("1", 50);
const std::string kStageFlags = repeated("700", 50);

// The table is built at the first call and then shared, so the operand check and the round trip
// cover the same forms. Numbers are written in several ways on purpose of coverage: plain, with an
// f suffix and as var: references.
const std::vector<std::string>& placementCommands() {
    static const std::vector<std::string> commands = {
        "create_chr 5 \"CH_A\" \"Anna\" \"\" 0 0x10 0 1.0 0.0 2.0 90.0 1.0 1.6 0.4 \"\" \"\" 0 0 0.0 0.0 0",
        "create_chr 2001 \"\" \"\" \"MONS_LONG_NAME_BEYOND_FIFTEEN\" 2 0 4 0.0 0.0 0.0 0.0 1.0 1.0 1.0 \"\" \"tk\" "
        "300 3 1.5 2.5 12",
        "create_chr 9 \"CH_MENU\" \"\" \"\" 6 0 0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 \"\" \"\" 0 0 0.0 0.0 0",
        "field_monster 0 0xFFFE", "field_monster 1 5", "field_monster 2 5", "field_monster 6 5",
        "field_monster 9 5",
        "stage_npc 0 5 1" + kStageValues, "stage_npc 1", "stage_npc 2 3" + kStageFlags,
        "stage_npc 3 1.0 1.6 0.1", "stage_npc 7",
        "set_chr_appearance 0 5 12 1", "set_chr_appearance 0 5 -1 0", "set_chr_appearance 3",
        "talk_begin 0 0 0.0f 0.0f -1.0f 0", "talk_begin 12 25 1.5f 2.0f 90.0f 1", "talk_begin 11 var:3 0 0 -1 0",
        "talk_begin 21 0 0 0 0 0", "talk_begin 5 7 1.0f 1.0f 1.0f 0",
        "move_ 5 0xFE15 1.0f var:2 3 2.5f 1 0x10 -1.0 10.0 0", "move_ 5 0xFE03 1.0 2.0 3.0 0.5 2.0 1 0 -1.0 10.0 0",
        "move_ 5 0xFE02 1.0 2.0 3.0 0.005 2.0 1 0 -1.0 10.0 0", "move_ 5 0xFE04 1.0 2.0 3.0 1.0 2.0 2 0 90.0 5.0 1",
        "move_ 5 0xFE05 0.5 1000.0 2.0 1.5 1 0 -1.0 10.0 0 \"door01\"", "move_ 5 0xFE00 0 0 2.0 1.5 1 0 -1.0 10.0 0",
        "move_ 5 0xFE01 0 0 2.0 1.5 1 0 -1.0 10.0 0", "move_ 5 0xF016 0 0 2.0 1.5 1 0 -1.0 10.0 0",
        "move_ 5 0xFFFE 1 0 2.0 1.5 3 0x200 45.0 10.0 2", "move_ 0xFFFE 7 1 0 2.0 1.5 4 0 -1.0 10.0 0",
        "curve_ 5 0 1.5 1 0", "curve_ 5 1", "curve_ 5 2 1 2 3 0 90 0 7", "curve_ 5 3 1.5 1 0",
        "curve_ 5 4 1 0 1 90 1.5 1 0x200", "curve_ 5 5 3 1 2 3 4 5 6", "curve_ 5 6 1 2 3 0 90.0f 0 7",
        "curve_ 5 7 1.5f 1 0", "curve_ 5 9",
        "chr_wander 0 5 -9999.0 -9999.0 -9999.0 3.0 1.5 1 0", "chr_wander 1 5 1 2 3 3.0 1.5 1 0",
        "chr_wander 4 5 1 2 3 3.0 1.5 1 0", "constrain_move 5 \"hand_R\" 1 2", "constrain_move 5 \"\" 0 0",
        "look_chr 0 5 2001 0", "look_chr 1 5 0xFFFF 500 1.0 2.0 3.0", "look_chr 2 5 0 0", "look_chr 3 5 0 200 -1.0 -2",
        "look_chr 4 5 0 0", "look_chr 5 5 0 0", "look_chr 6 5 0 100", "look_chr 7 5 0 0", "look_chr 9 5 0 0",
        "look_chr_dir 5 30.0 10.0 0.0 0 1", "look_chr_dir 5 30.0 10.0 5.0 250 0",
        "play_chr_animeclip 5 \"AniWait\" 1 0 0 0 0 -2.0 -1 -1 -1 0 0",
        "play_chr_animeclip 5 \"_stop_\" 0 0 0 0 0 0.2 0 0 0 1 0",
        "play_chr_animeclip 5 \"_end_loop_\" 0 0 0 0 0 0.2 0 1.5 0 0 0",
        "add_chr_animeclip 0 5 \"CH_PKG\" \"AniWalk\"", "add_chr_animeclip 1 5 \"CH_PKG\" \"AniWalk\"",
        "add_chr_animeclip 2 5 \"tbl\" \"\"", "add_chr_animeclip 3 5", "add_chr_animeclip 6 5 3",
        "add_chr_animeclip 8 5 2" + repeated("\"Fn\"", 16), "add_chr_animeclip 9 5 2",
        "add_chr_animeclip 12 5 \"AB\" \"\"", "add_chr_animeclip 13 5", "add_chr_animeclip 14 5 7 \"\" \"\"",
        "add_chr_animeclip 15 5 1", "add_chr_animeclip 16 5 \"AniWalk\"", "add_chr_animeclip 99 5",
        "play_chr_ani 5 0 1 \"AniWait\"", "play_chr_ani 5 1 4 \"\"", "play_chr_ani 5 2 0 \"Ani\"",
        "play_chr_ani 5 9 0 \"x\"", "play_chr_ani_ex 5 10 \"AniWait\" 0.2 1.0 3",
        "play_chr_ani_ex 5 2 \"AniWait\" 0.2 1.0 0", "play_obj_animeclip \"door01\" \"open\" 0.2 1",
        "set_dof 0", "set_dof 1", "set_dof 2 3", "set_dof 3 1.0 2.0 3.0", "set_dof 4 5", "set_dof 5 0x41A00000",
        "set_dof 6 4", "set_dof 7 2.5 0", "set_dof 7 2.5 1", "set_dof 8", "set_dof 9", "set_dof 77",
        "set_chr_face 0 5", "set_chr_face 1 5 \"a\" \"b\"", "set_chr_face 3 5 \"a\" \"b\" \"c\" \"d\" \"f\"",
        "set_chr_face 4 5 \"#M[x[y]z]#E_4\"", "set_chr_face 4 5 \"#M[abc\"", "set_chr_face 5 5 \"\" \"m\" \"\" \"\" \"\"",
        "set_chr_face 9 5", "chr_balloon 5 3 1.0 0 0.5", "chr_balloon 5 255 0 0 0", "chr_balloon 0xFFF8 255 0 0 0",
        "chr_balloon 5 3 1.0 0x404 0.5",
    };
    return commands;
}

// Runs lines in the same way as the fixtures of the other command tests: each run loads a new Main
// into the one script, resets the thread and starts it, and the characters in m_field stay between
// runs.
class ChrPlacementCommandsTest : public ScriptFixture {
protected:
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script place\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Each form is followed by a write to variable 63, which is decoded correctly only if the form has
// consumed exactly its operands. The pass without characters has to come first, as those added for
// the second are not removed.
TEST_F(ChrPlacementCommandsTest, EveryFormConsumesItsOperands) {
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            // The second pass gives the characters a kind, a flag and a player, so the commands
            // get past the point where they find no one and still have to read the same number of
            // operands.
            m_field.addCharacter(5).m_kind = 2;
            m_field.addCharacter(2001).m_flags = 0x20000;
            m_field.m_player = &m_field.addCharacter(1);
            m_thread.m_chrId = 5;
        }
        for (const std::string& command : placementCommands()) {
            // Reset for each form, so the sentinel of the previous form cannot be taken for this
            // one's.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
}

// One script holds all the forms in a row. A form disassembled with the wrong length therefore
// shifts the forms after it as well, and the byte comparison fails.
TEST_F(ChrPlacementCommandsTest, TheFormsDisassembleToTheSameBytes) {
    std::string source = ".script place\n.function Main\nMain:\n";
    for (const std::string& command : placementCommands()) {
        source += "  " + command + "\n";
    }
    source += "  end\n";
    const ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    EXPECT_EQ(assembled(text), first) << text;
}

// The forms here differ in how they end: with numbers, with a string after the numbers as in move_
// 0xFE05, or with a list as in curve_ 5.
TEST_F(ChrPlacementCommandsTest, CutFormsEndTheThread) {
    m_field.addCharacter(5);
    for (const char* cut :
         {"create_chr 5 \"CH_A\" \"Anna\" \"\" 0 0x10 0 1.0 0.0 2.0 90.0 1.0 1.6 0.4 \"\" \"\" 0 0 0.0 0.0 0",
          "stage_npc 3 1.0 1.6 0.1", "set_chr_appearance 0 5 12 1", "field_monster 1 5",
          "talk_begin 12 25 1.5f 2.0f 90.0f 1", "move_ 5 0xFE05 0.5 1000.0 2.0 1.5 1 0 -1.0 10.0 0 \"door01\"",
          "curve_ 5 5 3 1 2 3 4 5 6", "chr_wander 0 5 -9999.0 -9999.0 -9999.0 3.0 1.5 1 0",
          "look_chr 3 5 0 200 -1.0 -2", "look_chr_dir 5 30.0 10.0 5.0 250 0"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        // Character 5 exists, so a command that acted on the operands it had already read would
        // leave a placement or a call on it. Both lists must stay empty.
        EXPECT_TRUE(m_field.m_characters[0]->m_placements.empty()) << cut;
        EXPECT_TRUE(m_field.m_characters[0]->m_calls.empty()) << cut;
    }
}

}  // namespace

namespace {

// The partner standing where the player looks from: no direction, so the
// player keeps its facing (an atan2 of zero would turn it to yaw 0).
TEST_F(ChrPlacementCommandsTest, ATalkWithoutADirectionKeepsThePlayersFacing) {
    ScriptTest::FakeCharacter& player = m_field.addCharacter(1);
    ScriptTest::FakeCharacter& partner = m_field.addCharacter(5);
    m_field.m_player = &player;
    // A facing other than 0, since a turn to yaw 0 could not be told from no turn otherwise.
    player.m_rotation[1] = 2.0f;
    // Both stand at the same x and z, so the difference between them is zero on both axes.
    for (float* at : {player.m_position, partner.m_position}) {
        at[0] = 3.0f;
        at[2] = -1.0f;
    }
    // The steps of run are written out because the acting id must be set between the load and the
    // start; it makes character 5 the partner in the talk.
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, ".script place\n.function Main\nMain:\n  talk_begin 12 0 0 0 -1.0f 0\n  end\n"));
    m_thread.m_chrId = 5;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_FLOAT_EQ(player.m_rotation[1], 2.0f);
    EXPECT_FALSE(std::isnan(player.m_rotation[1]));
    // The talk must not move the player either.
    EXPECT_FLOAT_EQ(player.m_position[0], 3.0f);
}

}  // namespace

namespace {

// Each set_dof sub changes its own part of one shared parameter block, so a single script sets
// several of them and the block is read once at the end.
TEST_F(ChrPlacementCommandsTest, TheScriptedDepthOfField) {
    ScriptTest::FakeCharacter& focus = m_field.addCharacter(5);
    focus.m_position[0] = 4.0f;
    focus.m_position[2] = -2.0f;
    m_thread.init();
    // The adjacent literals join into one source text, so each line of the script needs its own
    // line break.
    ASSERT_TRUE(loadSource(m_script, ".script place\n.function Main\nMain:\n  set_dof 0\n  set_dof 2 3\n"
                                     "  set_dof 5 0x41A00000\n  set_dof 6 4\n  set_dof 7 2.5 0\n  set_dof 9\n"
                                     "  set_dof 4 5\n  end\n"));
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    const KX3App::DepthOfFieldParameters& dof = m_app.getDepthOfField();
    EXPECT_EQ(dof.overrideSwitch, 1);
    // Sub 2 stores its operand as the mode; the 4 of sub 6 and the 2.5 of sub 7 are found below in
    // the same way.
    EXPECT_EQ(dof.mode, 3);
    EXPECT_FLOAT_EQ(dof.focusDistance, 20.0f) << "the bits 0x41A00000 are 20.0";
    EXPECT_EQ(dof.blurSteps, 4);
    EXPECT_FLOAT_EQ(dof.focusRange, 2.5f);
    EXPECT_EQ(dof.suppress, 1);
    // Sub 4 stores the character's id and also takes its position as the focus point, so the x of
    // 4 and z of -2 given to character 5 above are expected here.
    EXPECT_EQ(dof.focusCharacter, 5);
    EXPECT_FLOAT_EQ(dof.focusPoint[0], 4.0f);
    EXPECT_FLOAT_EQ(dof.focusPoint[2], -2.0f);
}

}  // namespace
