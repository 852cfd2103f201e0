// The field, screen and menu commands run from assembled scripts against
// the recording field and the application: operand reading, map colours,
// clock hands, box and look-point flags, places, player control, slow
// motion and the screen filter.
#include "game/app/services/save_progress_overlay.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// Runs the commands against the recording field m_field, which writes the calls it receives as
// text lines. Commands that act on the application are checked through m_app instead, and waiting
// commands through the thread's state and variable 63, which a script sets after the wait.
class FieldScreenCommandsTest : public ScriptFixture {
protected:
    // A load resets the script: the skip flag is set after it.
    void run(const std::string& lines, std::uint32_t skip = 0) {
        // Puts the thread back to its start, so a thread left waiting by an earlier run does not
        // carry over.
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script screen\n.function Main\nMain:\n" + lines + "\n  end\n"));
        m_script.m_skip = skip;
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // The list grows over all run() calls of a test unless it is cleared, so expected lists cover
    // the earlier runs too.
    std::vector<std::string>& calls() { return m_field.m_calls; }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Each command is followed by a write to variable 63. A command that reads too few or too many
// operands leaves the thread at the wrong place, and that write does not happen as expected.
TEST_F(FieldScreenCommandsTest, EveryCommandConsumesItsOperands) {
    // The operand layout depends on the first operand: set_lookpoint_flag reads an integer after
    // the name for 0 and 1, a float for 2 and 3, and nothing for 4 and 200. The round trip below
    // picks entries by index, so new commands belong at the end.
    const std::vector<std::string> commands = {
        "set_map_color 0 1.0 0.5 0.5 1.0 500 2", "set_map_color 1 1.0 1.0 1.0 0.5 0 0",
        "set_map_color 7 1.0 1.0 1.0 0.5 0 0", "entry_box_flags 0 \"Box\" 4", "entry_box_flags 1 \"DefaultEntry\" 4",
        "entry_box_flags 3 \"Box\" 4", "set_lookpoint_flag 0 \"LP\" 2", "set_lookpoint_flag 1 \"LP\" 2",
        "set_lookpoint_flag 2 \"LP\" 0.5", "set_lookpoint_flag 3 \"LP\" 2.5", "set_lookpoint_flag 4 \"LP\"",
        "set_lookpoint_flag 200 \"LP\"", "set_clock 7 30", "set_place \"current\" 0", "set_place \"m0100\" 12",
        "player_control 0 1", "player_control 1 0", "player_control 2 0.5", "player_control 3 2",
        "player_control 4", "set_slow_motion 0.5 1.0 2 1", "screen_filter 0 1.0 0.0 0.0 0.5 500 1 1 0",
        "screen_filter 1", "screen_filter 2", "route_select 0 1", "route_select 2", "mash_window 0 5",
        "mash_window 2", "mash_window 3", "mash_window 9", "script_save 200", "script_save 210 30",
        "script_save 211", "script_save 230", "hold_menu_capture 0", "hold_menu_capture 1", "hold_menu_capture 5",
    };
    // Defines the look point, so that the unfrozen pass goes through the found case.
    m_field.m_lookPoints["LP"] = 1;
    // A frozen look-point command does nothing but must still consume its operands, so the list
    // runs in both states.
    for (bool freeze : {false, true}) {
        m_app.m_lookPointFreeze = freeze ? 1 : 0;
        for (const std::string& command : commands) {
            // Cleared each time, or the value left by the previous command would hide a failure.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    m_app.m_lookPointFreeze = 0;
    // The chosen entries are a look-point command with a float, one with no value, the player lock
    // time and the long form of screen_filter. Assembling the disassembled bytes has to give the
    // same bytes again.
    const std::string source = ".function Main\nMain:\n  " + commands[8] + "\n  " + commands[10] + "\n  " + commands[17] +
                               "\n  " + commands[21] + "\n  end\n";
    const ScriptTool::Bytes first = assembled(source);
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
}

TEST_F(FieldScreenCommandsTest, CutCommandsEndTheThread) {
    for (const char* cut : {"set_map_color 0 1.0 0.5 0.5 1.0 500 2", "set_lookpoint_flag 2 \"LP\" 0.5",
                            "screen_filter 0 1.0 0.0 0.0 0.5 500 1 1 0", "set_place \"m0100\" 12"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        // A command whose operands are cut off must not reach the field with the part that was
        // read.
        EXPECT_TRUE(calls().empty()) << cut;
    }
}

TEST_F(FieldScreenCommandsTest, MapColoursClockHandsAndPlaces) {
    run("  set_map_color 0 0.25 0.5 0.5 1.0 1500 2\n  set_map_color 1 1.0 1.0 1.0 0.5 250 3\n"
        "  set_map_color 2 1.0 1.0 1.0 0.5 250 3");
    // With the skip flag set, the 2000 ms are dropped and the factor is recorded with a time of
    // 0.000.
    run("  set_map_color 1 1.0 1.0 1.0 0.75 2000 1", 1);
    run("  set_clock 7 45\n  set_place \"m0100\" 12\n  set_place \"M0200\" 0");
    // Milliseconds arrive as seconds: 1500 becomes 1.500 and 250 becomes 0.250. Kind 0 passes on
    // its first colour value, kind 1 its fourth, and kind 2 leaves no call. The clock becomes one
    // clip for each hand, and place names keep their letter case.
    EXPECT_EQ(calls(), (std::vector<std::string>{"objectsColor 0.250 1.500 2", "colorFactor 0.500 0.250 3",
                                                 "colorFactor 0.750 0.000 1", "clip hourhand 7hour",
                                                 "clip minutehand 45minute", "place m0100 12", "place M0200 0"}));
}

TEST_F(FieldScreenCommandsTest, EntryBoxAndLookPointFlags) {
    m_field.m_boxFlags["Box"] = 0x1;
    run("  entry_box_flags 0 \"Box\" 0x6\n  entry_box_flags 1 \"Box\" 0x3\n  entry_box_flags 0 \"None\" 0x8");
    // 0x1 | 0x6 gives 0x7, and removing 0x3 leaves 0x4.
    EXPECT_EQ(m_field.m_boxFlags["Box"], 0x4);
    // Looked up with count, because indexing the map would itself create the entry whose absence
    // is checked.
    EXPECT_EQ(m_field.m_boxFlags.count("None"), 0u);

    m_field.m_lookPoints["LP_door"] = 1;
    run("  set_lookpoint_flag 0 \"LP_door\" 2\n  set_lookpoint_flag 3 \"LP_door\" 2.5\n  set_lookpoint_flag 9 \"LP_door\"");
    // The recorded line holds the operation, the integer and the float. A value the operation does
    // not read shows as 0, so operation 3 gives "3 0 2.500".
    EXPECT_EQ(calls(), (std::vector<std::string>{"look LP_door 0 2 0.000", "look LP_door 3 0 2.500",
                                                 "look LP_door 9 0 0.000"}));
    run("  set_lookpoint_flag 1 \"LP_none\" 2");
    EXPECT_EQ(countLogged("set_lookpoint_flag( LP_none ) 未定義のルックポイントです。"), 1u);

    // Frozen: nothing changes and nothing is said; the next command runs.
    calls().clear();
    // Drops the earlier line about LP_none, which would otherwise be found by the check that
    // nothing is logged.
    m_log.clear();
    m_app.m_lookPointFreeze = 1;
    run("  set_lookpoint_flag 2 \"LP_door\" 0.5\n  set_lookpoint_flag 1 \"LP_none\" 2\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(logged(1, "set_lookpoint_flag"));
    // The variable is set after both frozen commands, which shows that the thread went on past
    // their operands.
    EXPECT_EQ(m_script.getVar(63), 1);
    m_app.m_lookPointFreeze = 0;
}

TEST_F(FieldScreenCommandsTest, PlayerControl) {
    run("  player_control 0 1\n  player_control 0 2\n  player_control 1 1\n  player_control 2 0.5\n"
        "  player_control 3 2\n  player_control 9");
    // Six commands give five calls. For operation 0 the value 1 gives control and 2 takes it away,
    // and the unknown operation 9 records nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{"control 1", "control 0", "combo window 1", "lock 0.500", "combo 2"}));
}

TEST_F(FieldScreenCommandsTest, SlowMotionEasesFromOneToTheFactor) {
    run("  set_slow_motion 0.5 1.0 0 1");
    EXPECT_TRUE(m_app.cameraFollowsSlowMotion());
    // The command only starts the ease; the factor stays at 1 until advanceSpeedFactors is called.
    EXPECT_FLOAT_EQ(m_app.getSlowMotionFactor(), 1.0f);
    m_app.advanceSpeedFactors(0.5f);
    const float halfway = m_app.getSlowMotionFactor();
    // Checked as a range, so the test does not depend on the shape of the ease.
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.5f);
    m_app.advanceSpeedFactors(0.5f);
    EXPECT_FLOAT_EQ(m_app.getSlowMotionFactor(), 0.5f);
    // Without time the factor is there at once.
    run("  set_slow_motion 0.25 -1.0 0 0");
    EXPECT_FLOAT_EQ(m_app.getSlowMotionFactor(), 0.25f);
    EXPECT_FALSE(m_app.cameraFollowsSlowMotion());
}

TEST_F(FieldScreenCommandsTest, ScreenFilterSetsEasesAndResets) {
    run("  screen_filter 0 1.0 0.0 0.0 0.5 0 0 1 1");
    // Held by reference, so the checks after the later commands see the same filter as it changes.
    const ColourFilter& filter = m_app.getColourFilter();
    EXPECT_FLOAT_EQ(filter.current()[0], 1.0f);
    EXPECT_FLOAT_EQ(filter.current()[3], 0.5f);
    EXPECT_EQ(filter.imageKind(), 1);
    EXPECT_EQ(filter.blendKind(), 1);
    run("  screen_filter 0 0.0 1.0 0.0 1.0 1000 0 0 0");
    EXPECT_FLOAT_EQ(filter.current()[0], 1.0f) << "eases from where it stands";
    EXPECT_FLOAT_EQ(filter.end()[1], 1.0f);
    // The time operand is in milliseconds: 1000 becomes a duration of 1 s.
    EXPECT_FLOAT_EQ(filter.duration(), 1.0f);
    run("  screen_filter 1");
    EXPECT_EQ(filter.imageKind(), 0);
    EXPECT_EQ(filter.blendKind(), 0);
    // The reset takes over from the ease towards 1.0 that is still under way, and its value is
    // there without any time passing.
    EXPECT_FLOAT_EQ(filter.current()[1], 0.3f);
}

TEST_F(FieldScreenCommandsTest, RouteScreenAndScriptSaveMenuWaitUntilClosed) {
    // The first command opens the route screen and the second waits for it to close, so variable
    // 63 cannot be set within run().
    run("  route_select 0 2\n  route_select 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(calls(), (std::vector<std::string>{"route 1"}));
    EXPECT_TRUE(m_thread.isRunning());
    // The test closes the screen by hand; the next update checks the wait again and runs on to the
    // variable, even with no time passed.
    m_field.m_routeActive = false;
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(63), 1);

    run("  script_save 0 3\n  script_save 1\n  set_int_var 63 [ 2 ]");
    EXPECT_EQ(calls().back(), "save menu 3");
    EXPECT_NE(m_app.getStateFlags() & 0x20000u, 0u);
    EXPECT_NE(m_app.getSceneCaptureRequest() & KX3App::kCaptureFieldView, 0) << "the menu background is captured";
    EXPECT_TRUE(m_thread.isRunning());
    // The wait of script_save 1 ends in the same way, once the field no longer reports the menu as
    // open.
    m_field.m_saveMenuOpen = false;
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(63), 2);
}

TEST_F(FieldScreenCommandsTest, AHeldCaptureIsNotTakenAgain) {
    // The request has to start at 0, or the checks below could not tell a suppressed capture from
    // one made earlier.
    ASSERT_EQ(m_app.getSceneCaptureRequest(), 0);
    m_app.m_menuCaptureHeld = 1;
    run("  script_save 0 1");
    EXPECT_EQ(m_app.getSceneCaptureRequest(), 0) << "held: the save menu does not capture again";
    // Operand 1 gives the hold up without asking for a capture; operand 0 below takes the hold and
    // asks for one.
    run("  hold_menu_capture 1");
    EXPECT_EQ(m_app.m_menuCaptureHeld, 0);
    EXPECT_EQ(m_app.getSceneCaptureRequest(), 0);
    run("  hold_menu_capture 0");
    EXPECT_EQ(m_app.m_menuCaptureHeld, 1);
    EXPECT_NE(m_app.getSceneCaptureRequest() & KX3App::kCaptureFieldView, 0);
}

TEST_F(FieldScreenCommandsTest, MashWindowOpensFadesCountsAndCloses) {
    ScriptTest::FakeCharacter& walker = m_field.addCharacter(5);
    // Without a window the count command goes on at once.
    run("  mash_window 0 0xFFFF\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);

    // The opening waits for the quarter-second fade in.
    run("  mash_window 1\n  mash_window 3\n  mash_window 0 0xFFFF\n  set_int_var 63 [ 3 ]");
    // The thread stands at the opening, so the input and count commands after it have not run yet.
    ASSERT_NE(m_field.m_mash, nullptr);
    EXPECT_TRUE(m_thread.isRunning());
    EXPECT_NE(m_thread.m_flags & ScriptThread::kWaiting, 0u);
    // Two updates of 0.125 s make up the 0.25 s fade, and both values are exact in binary, so the
    // end is met exactly.
    m_field.m_mash->update(0.125f);
    m_thread.update(0.0f);
    EXPECT_EQ(m_field.m_mash->m_input, 0) << "still fading in";
    m_field.m_mash->update(0.125f);
    m_thread.update(0.0f);
    // The wait of the opening is over and operation 3 has switched the input on. The thread is
    // still running because it now stands at the count command, which holds it without this flag.
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);
    EXPECT_EQ(m_field.m_mash->m_input, 1);
    EXPECT_FLOAT_EQ(m_field.m_mash->getAlpha(), 1.0f);
    // The count waits for the finished mark.
    m_thread.update(0.0f);
    EXPECT_TRUE(m_thread.isRunning());
    m_field.m_mash->m_count = 42.7f;
    m_field.m_mash->m_finished = 1;
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(63), 3);
    // The count is cut to a whole number, so 42.7 is stored as 42.
    EXPECT_EQ(m_app.getWork(61), 42);
    // The mark is taken back when the count is read, so a later count does not end on the old
    // result.
    EXPECT_EQ(m_field.m_mash->m_finished, 0);

    // A character whose move has ended gives -1 at once; a moving one waits.
    run("  mash_window 0 5");
    // Character 5 is not moving yet, so the result is -1 even though the window is open and not
    // finished.
    EXPECT_EQ(m_app.getWork(61), -1);
    walker.m_moving = true;
    run("  mash_window 0 5\n  set_int_var 63 [ 4 ]");
    EXPECT_TRUE(m_thread.isRunning());
    m_app.setWork(249, 1);
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(63), 4) << "work 249 lets a moving character pass";
    EXPECT_EQ(m_app.getWork(61), -1);

    // The fade out, then the close once it has ended.
    run("  mash_window 2\n  mash_window 4\n  set_int_var 63 [ 5 ]");
    // Input goes off as soon as the fade out starts, while the close still waits for the fade to
    // end.
    EXPECT_EQ(m_field.m_mash->m_input, 0);
    EXPECT_TRUE(m_thread.isRunning());
    m_field.m_mash->update(0.25f);
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(63), 5);
    // The window is gone after the close, so no check may read through m_mash from here on.
    EXPECT_EQ(m_field.m_mash, nullptr);
    EXPECT_EQ(calls().back(), "close mash");

    // A window that cannot be made lets the opening go on.
    m_field.m_mashAllowed = false;
    run("  mash_window 1\n  set_int_var 63 [ 6 ]");
    // Had the opening waited for a fade that no window can run, the thread would never get to this
    // variable.
    EXPECT_EQ(m_script.getVar(63), 6);
}

TEST_F(FieldScreenCommandsTest, ScriptSavesTakeTheirSlotsAndRefuseWithoutAManager) {
    // Without a save-data manager no save starts and the waits pass.
    run("  script_save 200\n  script_save 201\n  script_save 210 5\n  script_save 211\n  script_save 220\n"
        "  script_save 221\n  set_int_var 63 [ 1 ]");
    // The waits 201, 211 and 221 come after saves that did not start, so reaching the variable
    // shows that they do not hold the thread.
    EXPECT_EQ(m_script.getVar(63), 1);
    // The overlay object exists even though no save ran, so it is its active state that tells
    // whether one is under way.
    ASSERT_NE(m_app.m_saveOverlay, nullptr);
    EXPECT_FALSE(m_app.m_saveOverlay->isActive());
}

}  // namespace
