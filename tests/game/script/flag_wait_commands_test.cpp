// The event commands on field parameters, temporary flags, the script-menu
// mark, the break-drop list and the button wait, run from assembled scripts.
#include "game/field/field_map.h"
#include "game/missions/map_jump.h"
#include "game/script/break_drops.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// One frame at 60 frames a second, the step by which the tests advance the thread.
constexpr float kFrame = 1.0f / 60.0f;

class FlagWaitCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The drop list and the break object id are reached through free functions and not through
        // the fixture, so they are reset by hand before and after each test.
        clearBreakDrops();
        setBreakObjectId(0);
        m_thread.init();
    }
    void TearDown() override {
        // A test may have pointed this at a FieldMap of its own body, which is gone by now, so it
        // is dropped before the base class tears down.
        m_app.m_currentScene = nullptr;
        clearBreakDrops();
        ScriptFixture::TearDown();
    }
    // Runs the lines as function Main, resumed until it ends (at most 5 times).
    void run(const std::string& lines) {
        m_thread.init();
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        // The start already runs the script up to its first wait. The bound keeps a command that
        // waits for good from hanging the test, and leaves the thread running for the caller to
        // see.
        for (int resume = 0; resume < 5 && m_thread.isRunning(); ++resume) {
            m_thread.update(kFrame);
        }
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(FlagWaitCommandsTest, EveryCommandConsumesItsOperands) {
    // wait_button goes on at once while an event skip runs.
    m_events.m_busy = true;
    // How many operands follow can depend on the mode: break_object_drop takes two more for mode 1
    // and none for 0, 2 and 7. Large modes and numbers are listed too, since they must consume
    // their operands even where they have no effect.
    const std::vector<std::string> commands = {
        "set_field_param 4 [ 7 ]", "set_field_param 99 [ 1 2 + ]",
        "temp_flag 0 5", "temp_flag 1 5", "temp_flag 2 5", "temp_flag 3 5", "temp_flag 4 0", "temp_flag 9 300",
        "script_menu_mark 0 1", "script_menu_mark 1 1", "script_menu_mark 2 1",
        "break_object_drop 0", "break_object_drop 1 120 -3", "break_object_drop 2", "break_object_drop 7",
        "wait_button 3 0xFFFF",
    };
    // The first pass runs with no character, the second with character 5 on the field and named by
    // the thread, so both paths through a command have to read the same operands.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_field.addCharacter(5);
            m_thread.m_chrId = 5;
        }
        for (const std::string& command : commands) {
            // Variable 63 is a sentinel. A command that reads too little or too much makes the
            // machine take operands for the next command, and the 1 is then not stored.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            EXPECT_EQ(m_script.getVar(63), 1) << command;
            EXPECT_FALSE(m_thread.isRunning()) << command;
            EXPECT_FALSE(logged(1, "reads past the end")) << command;
            EXPECT_FALSE(logged(1, "is not available")) << command;
        }
    }
}

TEST_F(FlagWaitCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script field
.function Main
Main:
  set_field_param 5 [ 2 ]
  temp_flag 2 17
  script_menu_mark 0 1
  break_object_drop 1 300 -12
  break_object_drop 2
  wait_button 4 0x18001
  end
)";
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    // Pins the signed form of the amount and the two operands that only mode 1 has; the comparison
    // of bytes below does not show how the text spells them.
    EXPECT_NE(text.find(" 1 300 -12\n"), std::string::npos) << text;
    EXPECT_EQ(assembled(text), first) << text;
}

TEST_F(FlagWaitCommandsTest, FieldParametersReachTheFieldAndTheApplication) {
    FieldMap scene{0, &m_app};
    scene.getHeapMembers().mapJump = new MapJump(&m_app);
    m_app.m_currentScene = &scene;
    // Expressions are postfix, so 40 2 + gives 42. The three kinds end in three places: the
    // scene's state values, its map jump and the application's system values.
    run("  set_field_param 4 [ 40 2 + ]\n  set_field_param 6 [ 61 ]\n  set_field_param 5 [ 3 ]");
    EXPECT_EQ(scene.getStateValues().value4, 42) << "the expression's value";
    EXPECT_EQ(scene.getMapJump()->chosenDestination, 61) << "the map jump's chosen destination";
    EXPECT_EQ(m_app.getSystemValue(5), 3) << "the time type";
    run("  set_field_param 11 [ 9 ]");
    EXPECT_EQ(scene.getMapJump()->chosenEpisode, 9) << "the map jump's chosen episode";
    EXPECT_EQ(m_app.getSystemSaveData().data()[3], 9) << "kind 11 also does what kind 15 does";
    // The scene is destroyed at the end of this body, before TearDown runs, so the application
    // must let go of it here.
    m_app.m_currentScene = nullptr;
}

TEST_F(FlagWaitCommandsTest, TemporaryFlagsAreTheirOwnSetAndIgnoreLargeNumbers) {
    // Covers both sides of the limit: 255 is the last flag kept and 256 is ignored. The last
    // command stores 28 in a variable and must leave the result of the test of flag 7, 1, in the
    // register.
    run("  temp_flag 0 7\n  temp_flag 0 255\n  temp_flag 0 256\n  temp_flag 2 7\n  set_int_var 1 [ 28 ]");
    EXPECT_TRUE(m_app.checkTempFlag(7));
    EXPECT_TRUE(m_app.checkTempFlag(255));
    EXPECT_FALSE(m_app.checkTempFlag(256));
    EXPECT_FALSE(m_app.checkFlag(7)) << "not the scenario flags";
    EXPECT_EQ(m_script.m_intResult, 1);

    run("  temp_flag 0 300\n  temp_flag 2 300");
    EXPECT_EQ(m_script.m_intResult, 0) << "300 tests clear";
    run("  temp_flag 1 7\n  temp_flag 2 7");
    EXPECT_EQ(m_script.m_intResult, 0);
    EXPECT_TRUE(m_app.checkTempFlag(255));
    run("  temp_flag 3 255\n  temp_flag 2 255");
    EXPECT_EQ(m_script.m_intResult, 1) << "op 3 changes nothing";
    run("  temp_flag 4 0");
    EXPECT_FALSE(m_app.checkTempFlag(255)) << "op 4 clears all 256";
}

TEST_F(FlagWaitCommandsTest, TheScriptMenuMarkFollowsTheSkipFlag) {
    struct Case {
        const char* line;
        std::uint32_t skip;
        std::int32_t result;
        bool marked;
    };
    // Mode 0 gives the result 1 and takes the mark from its operand only while the skip flag is
    // set. Mode 1 sets the mark even without the skip flag, and its result is 0.
    const Case cases[] = {
        {"script_menu_mark 0 1", 1, 1, true},  {"script_menu_mark 0 0", 1, 1, false},
        {"script_menu_mark 0 1", 0, 0, false}, {"script_menu_mark 1 1", 0, 0, true},
        {"script_menu_mark 1 0", 1, 0, false}, {"script_menu_mark 2 1", 1, 0, false},
    };
    // The start of a function clears the result register; a load clears the
    // skip flag, which is set after it.
    for (const Case& c : cases) {
        m_app.setStateFlags(0);
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, std::string(".script field\n.function Main\nMain:\n  ") + c.line + "\n  end\n"));
        m_script.m_skip = c.skip;
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.line << " skip " << c.skip;
        EXPECT_EQ((m_app.getStateFlags() & 0x20000) != 0, c.marked) << c.line << " skip " << c.skip;
    }
    m_script.m_skip = 0;
}

TEST_F(FlagWaitCommandsTest, BreakDropsKeepEveryRecordInOrder) {
    // The second record is appended and not merged, and an amount may be negative.
    run("  break_object_drop 1 120 3\n  break_object_drop 1 121 -1");
    ASSERT_EQ(getBreakDropCount(), 2u);
    EXPECT_EQ(getBreakDrop(0)->item, 120);
    EXPECT_EQ(getBreakDrop(0)->amount, 3);
    EXPECT_EQ(getBreakDrop(1)->item, 121);
    EXPECT_EQ(getBreakDrop(1)->amount, -1);
    // The index equal to the count is already past the end and gives null.
    EXPECT_EQ(getBreakDrop(2), nullptr);

    setBreakObjectId(115);
    run("  break_object_drop 2\n  break_object_drop 0");
    EXPECT_EQ(m_script.m_intResult, 115);
    EXPECT_EQ(getBreakDropCount(), 0u);

    // A full list refuses with a line instead of growing.
    for (std::uint32_t n = 0; n < kBreakDropCapacity; ++n) {
        ASSERT_TRUE(addBreakDrop(static_cast<std::uint16_t>(n), 1));
    }
    // The list holds exactly its capacity here, since the script above left it empty, so this one
    // record must be refused.
    run("  break_object_drop 1 999 1");
    EXPECT_EQ(getBreakDropCount(), kBreakDropCapacity);
    EXPECT_TRUE(logged(1, "drop list is full"));
}

TEST_F(FlagWaitCommandsTest, AButtonWaitYieldsUntilAPressAndSkipsDuringAnEventSkip) {
    // A known value in work 3, the command's first operand, makes any store visible.
    m_app.setWork(3, 77);
    run("  wait_button 3 0x8000");
    EXPECT_TRUE(m_thread.isRunning()) << "no button pressed: it keeps waiting";
    EXPECT_EQ(m_app.getWork(3), 77);

    // The thread is still inside the wait, so this shows that the skip is looked at on each resume
    // and not only when the command begins.
    m_events.m_busy = true;
    m_thread.update(kFrame);
    EXPECT_FALSE(m_thread.isRunning()) << "an event skip never waits";
    EXPECT_EQ(m_script.m_intResult, 0);
    EXPECT_EQ(m_app.getWork(3), 77) << "and stores nothing";
}

}  // namespace
