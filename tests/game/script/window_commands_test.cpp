// The window, menu, item and mission commands run from assembled scripts:
// every sub-command reads exactly its operands, with or without the field
// objects it needs, and the schemas disassemble to the same bytes.
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class WindowCommandsTest : public ScriptFixture {
protected:
    void load(const std::string& lines) {
        // One thread serves every load of a test, so it is reset first; otherwise state left by
        // the previous command could carry over.
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script windows\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    void resume(int n) {
        for (int taken = 0; taken < n && m_thread.isRunning(); ++taken) {
            m_thread.update(1.0f / 60.0f);
        }
    }
    // Each command alone before the sentinel, on the fake field with and
    // without the character it names, and without a field.
    void expectAllConsume(const std::vector<std::string>& commands) {
        // World 0 has player 1 and character 5, the id many rows name; world 1 has a field but no
        // player; world 2 has no field map. A command that gave up early on a missing object,
        // before reading its operands, would leave them in the stream.
        for (int world = 0; world < 3; ++world) {
            setFieldMap(world == 2 ? nullptr : &m_field);
            m_field.m_player = world == 0 ? &m_field.addCharacter(1) : nullptr;
            if (world == 0) {
                m_field.addCharacter(5);
            }
            for (const std::string& command : commands) {
                // Variable 63 tells whether the script got past the command. One operand too few
                // or too many would make the thread look for set_int_var at the wrong byte, and
                // the variable would stay 0.
                m_script.setVar(63, 0);
                load("  " + command + "\n  set_int_var 63 [ 1 ]");
                resume(3);
                expectSentinelRan(m_script, m_thread, command + " (world " + std::to_string(world) + ")");
            }
        }
        // World 2 left the field map null; whatever the test does next gets the field back.
        setFieldMap(&m_field);
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Operand counts and kinds change with the sub-command: msg_layout 1 is followed by four whole
// numbers, 2 by two, 6 by three floats and 99 by none. Each needs its own row, since a wrong count
// shows only where that sub-command runs.
const std::vector<std::string> kMessageCommands = {
    "msg_show 5 \"Hi\"", "msg_show 0xFFFE \"A\\x10\\x00\\x01B\\x11\\x00\\x00\\x00\\x00C\"", "msg_show 0xFE17 \"Item\"",
    "msg_layout 0 1 2 3 4 5", "msg_layout 1 -1 -2 3 4", "msg_layout 2 -5 6", "msg_layout 5 -1 -1 -1 -1 0",
    "msg_layout 6 1.0 2.0 3.0", "msg_layout 7 1.0 2.0 3.0", "msg_layout 8 1.0 2.0 3.0",
    "msg_layout 10 5 1.0 2.0 3.0", "msg_layout 12 5 1.0 2.0 3.0", "msg_layout 13 1.0 2.0 3.0 4.0 1",
    "msg_layout 99", "msg_close 0", "msg_close 1", "msg_close 7",
};

// Not every command varies its operands: screen_tint 0, 2 and 9 carry the same five, while
// field_value 3 has a string and six floats and field_value 2 nothing.
const std::vector<std::string> kFieldMenuCommands = {
    "camp_menu 0 5", "camp_menu 1", "camp_menu 3", "camp_menu 9", "horse_menu 0 1", "horse_menu 1", "horse_menu 4",
    "help_menu 0", "help_menu 1", "help_menu 2", "note_book 0 \"bk\" \"pg\" 1 2", "note_book 1", "note_book 3",
    "trial_info 0 1 2.5 3.0", "trial_info 1", "trial_info 2", "minimap 0 120", "minimap 1", "place_name 0",
    "place_name 1", "name_visual 0 10 20 \"n\" 1500", "name_visual 1", "name_visual 2",
    "notice_log 0 1 2 3 4", "notice_log 0 6 2 3 4", "notice_log 1 1", "notice_log 2",
    "fade 255 0 0", "fade 254 0", "fade 5 100", "fade 105 0", "fade 6 100", "fade 106 0", "fade 107 0",
    "fade 10 0", "fade 11 0", "fade 12 0", "fade 13 2 1", "fade 14 0 3", "fade 15 -1 0", "fade 2 0 1.0 0",
    "fade 101 0 0.0 0", "fade 104 0 1.0 -1", "screen_tint 0 1.0 1.0 1.0 1.0 0", "screen_tint 2 1.0 1.0 1.0 1.0 100",
    "screen_tint 9 1.0 1.0 1.0 1.0 0", "field_value 1 0.5", "field_value 3 \"obj\" 1.0 2.0 3.0 4.0 5.0 6.0",
    "field_value 4 \"tree\" 1", "field_value 1000 1 0", "field_value 1001 1 0", "field_value 1002",
    "field_value 1003 1 0", "field_value 2",
};

// A command can have operands shared by its sub-commands: each face_window row names character 5,
// even sub 9, which has nothing else.
const std::vector<std::string> kPresentationCommands = {
    "face_window 0 5 1 2 3 4 5", "face_window 1 5", "face_window 2 5 1 2 100 1", "face_window 3 5 1 2 3 4 100 1",
    "face_window 6 5 1 60", "face_window 9 5", "movie 1 \"none\" 0 0 0", "movie 2", "movie 9", "movie 5",
    "event_calendar 4 30 1 5 2 2 0 1504", "event_calendar 13 1 0 0 1 0 0 1504",
    "monitor 0 0 5 \"tv\" \"screen\" 3", "monitor 1 0 1.0 2.0 3.0 4.0 5.0 6.0 7.0", "monitor 2 0 1.0 2.0 3.0",
    "monitor 3 0", "monitor 4 10", "monitor 9 2",
};

// Every row of the picture-slot command for character 5.
const std::vector<std::string> kPictureCommands = {
    "chara_clone 0 0 5 2 10.0 20.0 1.0 1.0 1.0 1.0 0.5 0.5 0.5 0.5 0.0 0.0 0.0 1.0 100 1",
    "chara_clone 1 0 5 3 0.5 0.5 1.0 1.0 1.0 1.0 0.5 0.5 0.5 0.5 0.0 0.0 0.0 1.0 0 0", "chara_clone 2 0 5 1",
    "chara_clone 3 0 5", "chara_clone 4 0 5 500 1", "chara_clone 5 0 0xFFFF 500 1", "chara_clone 6 0 5",
    "chara_clone 7 0 5 10.0 -5.0 200 0", "chara_clone 8 0 5 1", "chara_clone 9 0 5 0.1 1.5 30.0 -5.0 0.0 2.0 300 1",
    "chara_clone 10 0 5 12.0 -8.0", "chara_clone 11 0 5 2", "chara_clone 12 0 5 \"I_BACK\" 4.0 4.0",
    "chara_clone 13 0 5 2", "chara_clone 14 0 5 6 500 0", "chara_clone 15 0 5 0xFFFF 3 \"screen\"",
    "chara_clone 16 0 5 1 2 300", "chara_clone 17 0 5 \"I_B\" 1.0 2.0", "chara_clone 18 0 5 \"I_C\" 1.0 2.0",
    "chara_clone 19 0 5 \"I_D\" 1.0 2.0", "chara_clone 20 0 5 1", "chara_clone 21 0 5 19", "chara_clone 22 0 5 4",
    "chara_clone 23 0 5 100.0 200.0", "chara_clone 24 0 5 45.0", "chara_clone 25 0 5 \"Head\"",
    "chara_clone 99 0 5",
};

// Every row of both menu commands, on menu 0 and on the out-of-range 4.
std::vector<std::string> menuCommands() {
    // The %d is the menu number, filled in below. Keep exactly one in each row: snprintf gets a
    // single argument, so a second conversion would read one that was not passed.
    const std::vector<std::string> list = {
        "0 %d 3 42.0 0x105", "1 %d \"Entry\" 7", "2 %d 1 -1 -2 1", "3 %d", "4 %d 40", "5 %d 0 9", "6 %d 1",
        "7 %d 9", "8 %d \"S\" 5 1 2", "9 %d \"more\" 0", "10 %d", "11 %d 2", "12 %d 1", "13 %d 0x800",
        "14 %d 0x800", "15 %d", "16 %d", "17 %d \"I\" 300 2 3 8", "18 %d \"L\" 5 4", "19 %d 1.0 2.0 3.0",
        "21 %d 1.0 2.0 3.0", "22 %d 1.0 2.0 3.0 4.0 0", "23 %d", "99 %d",
    };
    const std::vector<std::string> buttons = {
        "0 %d 3 42.0 0", "1 %d \"Entry\" 7", "2 %d 1 -1 -1 0", "3 %d", "4 %d 40", "5 %d 0 9", "6 %d 0",
        "7 %d 9", "8 %d", "9 %d 1.0 2.0 3.0", "11 %d 1.0 2.0 3.0", "12 %d 1 2 3 4 5 0", "13 %d 1 2 3 4",
        "14 %d 1", "15 %d 1", "16 %d 33", "17 %d", "99 %d",
    };
    std::vector<std::string> out;
    // 24 list rows and 18 button rows for two menus make 84 commands.
    for (int menu : {0, 4}) {
        char line[96];
        for (const std::string& row : list) {
            // snprintf cuts the text at 95 characters and the terminator. A longer row would lose
            // its last operands without an error here, so the buffer has to grow with the rows.
            std::snprintf(line, sizeof line, ("list_menu " + row).c_str(), menu);
            out.push_back(line);
        }
        for (const std::string& row : buttons) {
            std::snprintf(line, sizeof line, ("button_menu " + row).c_str(), menu);
            out.push_back(line);
        }
    }
    return out;
}

TEST_F(WindowCommandsTest, MessageAndMenuCommandsConsumeTheirOperands) {
    expectAllConsume(kMessageCommands);
    expectAllConsume(menuCommands());
    expectAllConsume(kFieldMenuCommands);
    expectAllConsume(kPresentationCommands);
    expectAllConsume(kPictureCommands);
    // The commands chosen mix strings, floats and whole numbers, so the cut is tried on different
    // kinds of operand.
    for (const char* command : {"msg_show 5 \"Cut\"", "msg_layout 13 1.0 2.0 3.0 4.0 1", "list_menu 17 0 \"I\" 1 2 3 4",
                                "button_menu 12 0 1 2 3 4 5 0", "fade 3 100 1.0 0", "field_value 3 \"o\" 1.0 2.0 3.0 4.0 5.0 6.0",
                                "monitor 1 0 1.0 2.0 3.0 4.0 5.0 6.0 7.0", "chara_clone 25 0 5 \"Head\"",
                                "chara_clone 9 0 5 0.1 1.5 30.0 -5.0 0.0 2.0 300 1"}) {
        expectCutCommandEnds(m_script, m_thread, command);
    }
}

TEST_F(WindowCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    // The commands are only assembled here, not run, so one Main can hold them all, including
    // those that wait.
    std::string source = ".script windows\n.function Main\nMain:\n";
    for (const std::string& command : kMessageCommands) {
        source += "  " + command + "\n";
    }
    for (const std::string& command : menuCommands()) {
        source += "  " + command + "\n";
    }
    for (const std::string& command : kFieldMenuCommands) {
        source += "  " + command + "\n";
    }
    for (const std::string& command : kPresentationCommands) {
        source += "  " + command + "\n";
    }
    for (const std::string& command : kPictureCommands) {
        source += "  " + command + "\n";
    }
    source += "  end\n";
    const ScriptTool::Bytes first = assembled(source);
    // Bytes are compared instead of text, so the disassembler is free to write a number in another
    // form. A wrong operand length would shift what follows it and spoil the comparison.
    const ScriptTool::Bytes second = assembled(ScriptTool::disassemble(first));
    EXPECT_EQ(first, second);
}

// The picture command hands the field its decoded operands: the reserved
// u16 skipped, the character's own id (or the number of one that does not
// resolve, or -1 for every slot), times in seconds and the string; its wait
// goes on while the field reports the slots busy.
TEST_F(WindowCommandsTest, ThePictureCommandPassesItsOperandsAndWaits) {
    m_field.addCharacter(5);
    load("  chara_clone 1 0xBEEF 5 3 0.5 0.25 1.0 1.0 1.0 1.0 0.5 0.5 0.5 0.5 0.0 0.0 0.0 1.0 1500 2\n"
         "  chara_clone 14 0 77 5 250 1\n  chara_clone 5 0 0xFFFF 500 0\n  chara_clone 12 0 5 \"I_BACK\" 4.0 6.0\n"
         "  chara_clone 6 0 0xFFFF\n  set_int_var 63 [ 1 ]");
    const std::vector<ScriptCloneCommand>& got = m_field.m_cloneCommands;
    // Five commands give five entries: the wait, sub 6, reaches the field like the others. The
    // size is asserted because the indexing below relies on it.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].sub, 1);
    EXPECT_EQ(got[0].id, 5);
    EXPECT_EQ(got[0].words[0], 3u);
    // The fourteen floats of sub 1 go to values[1] through values[14], so the last one, 1.0, is
    // checked there. Its time of 1500 milliseconds arrives as 1.5 s.
    EXPECT_FLOAT_EQ(got[0].values[1], 0.5f);
    EXPECT_FLOAT_EQ(got[0].values[2], 0.25f);
    EXPECT_FLOAT_EQ(got[0].values[14], 1.0f);
    EXPECT_FLOAT_EQ(got[0].time, 1.5f);
    EXPECT_EQ(got[0].curve, 2);
    EXPECT_EQ(got[1].id, 77) << "a number no character answers stays as it is";
    EXPECT_EQ(got[1].other, 5);
    // The script's 0xFFFF arrives as -1, the mark for every slot, and not as the number 65535.
    EXPECT_EQ(got[2].id, -1);
    EXPECT_STREQ(got[3].text, "I_BACK");
    // The second float of sub 12 is at values[1], whereas sub 1 has its first float there.
    EXPECT_FLOAT_EQ(got[3].values[1], 6.0f);
    EXPECT_EQ(m_script.getVar(63), 1) << "not busy: the wait goes on in the same frame";

    m_field.m_cloneBusy = true;
    // The first script left 1 here, which would hide a wait that failed to hold the thread.
    m_script.setVar(63, 0);
    load("  chara_clone 6 0 0xFFFF\n  set_int_var 63 [ 1 ]");
    resume(3);
    EXPECT_EQ(m_script.getVar(63), 0);
    m_field.m_cloneBusy = false;
    resume(1);
    EXPECT_EQ(m_script.getVar(63), 1);
}

}  // namespace
