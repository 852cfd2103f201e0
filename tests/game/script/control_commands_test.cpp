/*
 * Short assembled scripts run on one scene thread, and the control commands are judged by what
 * they leave behind: script variables, argument slots, function works, log lines and the thread's
 * running state. A test loads its source into a script object, starts a function by name and then
 * reads the results. The start already runs commands until the function ends or waits, so update
 * is called only where a wait or a function started on another thread has to move on. A count of
 * zero works in use shows that a thread released the function works of everything it ran.
 */
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptFixture;

class ControlCommandsTest : public ScriptFixture {
protected:
    ScriptScnThread m_thread;
    // The base set-up comes first, then the thread is initialised so that a test can start a
    // function at once. Tests that load another source for the same thread call init again
    // themselves.
    void SetUp() override {
        ScriptFixture::SetUp();
        m_thread.init();
    }
};

// call 10 finds its function in the system script, which therefore has to be set before the start;
// the other tests use call 11 for functions of the running script. In get_argument the first
// number is the kind, 0 for an integer and 1 for a string, and the second is the argument's index.
TEST_F(ControlCommandsTest, CallsAcrossScriptsWithTypedArguments) {
    KX3Script system;
    ASSERT_TRUE(loadSource(system, R"(
.script sys
.function Callee
Callee:
  get_argument 0 0
  set_int_var 0 [ cmd{ get_argument 0 0 } ]
  set_str_var 1 s[ cmd{ get_argument 1 1 } ]
  add_function_work 0 1
  add_function_work 1 1
  get_call_arg 0 0 2
  get_call_arg 1 0 1
  get_call_arg 1 0 0
  set_int_var 2 [ fwork:0 ]
  set_str_var 3 s[ cmd{ test 2 fstr:0 } ]
  get_argument 0 8
  return
)", "sys", 3));
    m_app.setSystemScript(&system);
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.script scene
.function Main
Main:
  call 10 "Callee" ( 12 "text" var:4 )
  set_int_var 9 [ 1 ]
  end
)"));
    // The third argument is written as var:4 and is read in the calling script. Its 1234 reaches
    // the callee through get_call_arg 0 0 2, which puts argument 2 into integer work 0, and from
    // there into variable 2.
    scene.setVar(4, 1234);
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_EQ(system.getVar(0), 12);
    EXPECT_STREQ(system.m_strVars[1], "text");
    EXPECT_EQ(system.getVar(2), 1234);
    // The string work got "text" from argument 1 before the mismatching get_call_arg 1 0 0 ran. It
    // still holds "text" here, so a mismatch leaves its target as it was.
    EXPECT_STREQ(system.m_strVars[3], "text");
    // The integer argument asked for as a string is a mismatch.
    EXPECT_TRUE(logged(1, "'引数 0' の型が呼び出し元と一致していません。[sys][Callee]\n"));
    // Index 8 is refused without a line and the result becomes 0, unlike a kind mismatch, which is
    // logged.
    EXPECT_FALSE(logged(1, "get_argument(0, 8)"));
    EXPECT_EQ(system.m_intResult, 0);
    EXPECT_EQ(scene.getVar(9), 1);
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(worksInUse(), 0u);
}

TEST_F(ControlCommandsTest, ArgumentSlotsAndTheirMessages) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.script args
.function Main
Main:
  call 11 "Missing" ( 7 "seven" 1 2 3 4 5 6 9 )
  get_argument 1 0
  get_argument 0 1
  end
)"));
    // The failed call has already filled the slots, so both queries meet a value of the other
    // kind: the first asks for a string where 7 lies, the second for an integer where "seven"
    // lies.
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_TRUE(logged(1, "get_argument(0, 0): 引数取得できませんでした。[args][Main]\n"));
    EXPECT_TRUE(logged(1, "get_argument(1, 1): 引数取得できませんでした。[args][Main]\n"));
    m_thread.init();
    // A call to a missing function still leaves the slots set.
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
Main:
  call 11 "Missing" ( 7 "seven" 1 2 3 4 5 6 9 )
  wait 1000
)"));
    // The wait keeps the thread alive, so its slots can be read directly afterwards.
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_EQ(m_thread.m_arguments[0].m_kind, 0);
    EXPECT_EQ(m_thread.m_arguments[0].m_value, 7);
    EXPECT_STREQ(m_thread.m_arguments[0].m_text, "");
    EXPECT_EQ(m_thread.m_arguments[1].m_kind, 1);
    EXPECT_STREQ(m_thread.getArgumentString(1), "seven");
    // Nine arguments were passed. Index 7 holds the eighth of them, 6, so the ninth has not
    // overwritten the last slot.
    EXPECT_EQ(m_thread.m_arguments[7].m_value, 6);
}

TEST_F(ControlCommandsTest, ReturnResumesAfterTheCall) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
.function Sub
Main:
  call 11 "Sub" ( )
  set_int_var 1 [ var:0 10 * ]
  end
Sub:
  set_int_var 0 [ 4 ]
  return
  set_int_var 0 [ 99 ]
)"));
    // Expressions are postfix: Sub leaves 4 in variable 0 and Main computes 4 10 * = 40 after the
    // call. The 99 behind the return is never stored.
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_EQ(scene.getVar(1), 40);
    EXPECT_EQ(scene.getVar(0), 4);
}

// Eight calls fit the 32-entry stack; the ninth is skipped with one line,
// so every return lands after its own call and no work is left behind.
TEST_F(ControlCommandsTest, NinthNestedCallIsSkipped) {
    std::string source = ".function F0\n";
    for (int level = 1; level <= 9; ++level) {
        source += ".function F" + std::to_string(level) + "\n";
    }
    // F9 gets a full body as well, so that its call fails because of the depth and not because of
    // a missing name. Variable 30 counts the returns: a level stores the count plus one at 20 +
    // level, then raises the count.
    for (int level = 0; level <= 9; ++level) {
        source += "F" + std::to_string(level) + ":\n  set_int_var " + std::to_string(level) + " [ 1 ]\n";
        if (level < 9) {
            source += "  call 11 \"F" + std::to_string(level + 1) + "\" ( )\n";
        }
        source += "  set_int_var " + std::to_string(20 + level) + " [ var:" + std::to_string(30) + " 1 + ]\n";
        source += "  set_int_var 30 [ var:30 1 + ]\n";
        source += level == 0 ? "  end\n" : "  return\n";
    }
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, source));
    ASSERT_TRUE(start(scene, m_thread, "F0"));
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(scene.getVar(level), 1) << level;
        // Returns arrive innermost first: F8 counts 1, F0 counts 9.
        EXPECT_EQ(scene.getVar(20 + level), 9 - level) << level;
    }
    EXPECT_EQ(scene.getVar(9), 0);
    // Eight calls fill the 32 entries, four each, and the next push would be entry 33. A single
    // line shows that the ninth call was given up as a whole instead of failing once for each
    // entry.
    EXPECT_EQ(countLogged("ScriptStack push over[33/32]\n"), 1u);
    EXPECT_TRUE(logged(6, "ScriptStack push over[33/32]\n"));
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(worksInUse(), 0u);
}

TEST_F(ControlCommandsTest, JumpsBranchesAndSwitches) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
Main:
  if [ 0 ] @else
  set_int_var 0 [ 1 ]
else:
  if [ 3 ] @skipped
  set_int_var 1 [ 1 ]
skipped:
  switch [ 2 ] { 1 @one 2 @two } @other
one:
  set_int_var 2 [ 1 ]
two:
  set_int_var 3 [ 1 ]
  switch [ 7 ] { 1 @one } @other
  set_int_var 4 [ 1 ]
other:
  jump @last
  set_int_var 5 [ 1 ]
last:
  line
  line_15
  line_95
  line_109
  line_139
  line_159
  line_164
  skip_byte 3
  nop
  nop_28
  end
)"));
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    // if jumps when its value is 0, so variable 0 stays 0 and the 3 lets variable 1 be set. switch
    // 2 lands on two, past variable 2, and sets variable 3. switch 7 matches no case and takes the
    // default, past variable 4, and the jump passes variable 5.
    const std::int32_t expected[] = {0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.getVar(i), expected[i]) << i;
    }
    EXPECT_FALSE(m_thread.isRunning());
    // An empty log shows that the placeholder commands after last read their own bytes and nothing
    // was refused.
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ControlCommandsTest, JumpFunctionReplacesTheRunningFunction) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
.function Next
Main:
  add_function_work 0 3
  jump_function 11 "Next"
  set_int_var 0 [ 1 ]
Next:
  set_int_var 1 [ 1 ]
  jump_function 11 "Gone"
  set_int_var 2 [ 1 ]
)"));
    // The first jump_function drops Main together with its three work values and runs Next,
    // without a way back to Main. The second names a function that does not exist, which ends the
    // thread and clears its script instead of going on to the next line.
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_EQ(scene.getVar(0), 0);
    EXPECT_EQ(scene.getVar(1), 1);
    EXPECT_EQ(scene.getVar(2), 0);
    EXPECT_EQ(m_thread.m_script, nullptr);
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(worksInUse(), 0u);
}

TEST_F(ControlCommandsTest, ExecuteStartsFunctionsOnOtherThreads) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
.function Worker
Main:
  execute 0xFFFF 3 "Worker" 11 ( 5 "five" )
  execute 0xFFFF 10 "Worker" 11 ( 1 )
  execute 8 1 "Worker" 11 ( )
  execute 8 4 "Worker" 11 ( )
  execute 9 0 "Worker" 11 ( )
  end
Worker:
  set_int_var 0 [ var:0 1 + ]
  end
)"));
    // The character must exist before the start, because execute looks it up when the command
    // runs. No character 9 is added, so the last execute has no target.
    FakeCharacter& character = m_field.addCharacter(8);
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    // execute only prepares the other thread. Worker's first command waits for that thread's own
    // update, so the counter is still 0.
    EXPECT_EQ(scene.getVar(0), 0);
    EXPECT_TRUE(logged(2, "execute( null, 3, Worker)\n"));
    EXPECT_FALSE(logged(2, "execute( null, 10"));

    ScriptScnThread& field = m_field.m_sceneThreads[3];
    EXPECT_TRUE(field.isRunning());
    EXPECT_EQ(field.m_chrId, 0xFFFF);
    EXPECT_EQ(field.m_arguments[0].m_value, 5);
    EXPECT_STREQ(field.m_arguments[1].m_text, "five");
    EXPECT_STREQ(field.m_arguments[2].m_text, "");
    ScriptScnThread& animation = character.m_threads[1];
    EXPECT_TRUE(animation.isRunning());
    EXPECT_EQ(animation.m_chrId, 8);
    EXPECT_STREQ(animation.m_arguments[0].m_text, "EFEFEF");
    for (std::uint32_t n : {0u, 2u}) {
        EXPECT_FALSE(character.m_threads[n].isRunning());
    }
    field.update(0.0f);
    animation.update(0.0f);
    // Two of the five execute lines found a thread: scene thread 3 and thread 1 of character 8.
    // Thread numbers 10 and 4 and the absent character started nothing.
    EXPECT_EQ(scene.getVar(0), 2);
}

TEST_F(ControlCommandsTest, FunctionWorksGrowAndHoldValues) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
Main:
  add_function_work 0 2
  set_func_work 0 1 [ 8 ]
  add_function_work 0 3
  add_function_work 0 0
  add_function_work 1 1
  add_function_work 1 2
  add_function_work 2 5
  set_func_work 1 0 s[ "kept" ]
  set_func_work 1 2 s[ "last" ]
  set_func_work 0 4 [ 1 + ]
  set_func_work 0 9 [ 1 ]
  wait 1000
)"));
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    const FunctionWork* work = m_thread.m_work;
    ASSERT_NE(work, nullptr);
    // 2 + 3 + 0 integers make 5, and the 8 written before the growth is still at index 1. Kind 2
    // adds to neither list.
    ASSERT_EQ(work->m_ints.count(), 5u);
    // The last 1 comes from [ 1 + ]: the slot's present value, 0, is the left operand. The write
    // to index 9 lies past the five values and has no effect.
    const std::int32_t ints[] = {0, 8, 0, 0, 1};
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(work->m_ints[i], ints[i]) << i;
    }
    ASSERT_EQ(work->m_strings.count(), 3u);
    EXPECT_STREQ(work->m_strings[0].c_str(), "kept");
    // A string slot that was added but never set gives a null pointer, not an empty text.
    EXPECT_EQ(work->m_strings[1].c_str(), nullptr);
    EXPECT_STREQ(work->m_strings[2].c_str(), "last");
}

// A script that keeps adding values to its function work is ended with a
// line once a kind would pass the bound; the values below it were kept.
TEST_F(ControlCommandsTest, AFunctionWorkHoldsABoundedNumberOfValuesOfAKind) {
    for (const char* kind : {"0", "1"}) {
        SCOPED_TRACE(kind);
        m_log.clear();
        ScriptScn scene;
        ASSERT_TRUE(loadSource(scene, std::string(".script grow\n.function Main\nMain:\n  add_function_work 2 255\n"
                                                  "Again:\n  add_function_work ") +
                                          kind + " 255\n  jump @Again\n"));
        m_thread.init();
        // Kind 2 passes without counting. Sixteen rounds of 255 give 4080 values, and the
        // seventeenth would give 4335, past 4096, so the endless loop stops there.
        ASSERT_TRUE(start(scene, m_thread, "Main"));
        EXPECT_FALSE(m_thread.isRunning()) << "the thread ends at the bound";
        EXPECT_TRUE(logged(1, "the function work of Main holds at most 4096 values of a kind"));
        EXPECT_EQ(countLogged("holds at most"), 1u);
        EXPECT_EQ(worksInUse(), 0u) << "its work is released with the thread";
    }
    // Exactly at the bound is still allowed.
    std::string upToTheBound = ".function Main\nMain:\n";
    // 16 times 255 is 4080, and the 16 added after the loop make exactly 4096.
    for (int n = 0; n < 16; ++n) {
        upToTheBound += "  add_function_work 0 255\n";
    }
    upToTheBound += "  add_function_work 0 16\n  wait 1000\n";
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, upToTheBound));
    m_thread.init();
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    ASSERT_NE(m_thread.m_work, nullptr);
    EXPECT_EQ(m_thread.m_work->m_ints.count(), 4096u);
    EXPECT_TRUE(m_thread.isRunning());
}

TEST_F(ControlCommandsTest, SetFuncWorkOfAnUnknownTypeStops) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, ".script t\n.function Main\nMain:\n  op 13 ^7 u8:2 u8:0\n  set_int_var 0 [ 1 ]\n"));
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(scene.getVar(0), 0);
    EXPECT_TRUE(logged(1, "t(7): command 13 with type 2 is not a command"));
}

TEST_F(ControlCommandsTest, VariablesFlagsWorksAndStatusBits) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
Main:
  set_int_var 3 [ 1 + ]
  set_int_var 70 [ 5 ]
  set_str_var 2 s[ "abc" ]
  set_str_var 64 s[ "lost" ]
  set_flag 10
  set_flag 11
  reset_flag 11
  toggle_flag 12
  toggle_flag 10
  set_system_bits 0x1
  toggle_system_bits 0x3
  set_system_bits 0x30
  clear_system_bits 0x10
  set_work 40 [ 2 * ]
  end
)"));
    // Both presets must be in place before the start, since the expressions take the present value
    // as their left operand: 41 1 + gives 42, and 21 2 * gives 42.
    scene.setVar(3, 41);
    m_app.setWork(40, 21);
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_EQ(scene.getVar(3), 42);
    EXPECT_STREQ(scene.m_strVars[2], "abc");
    EXPECT_FALSE(m_app.checkFlag(10));
    EXPECT_FALSE(m_app.checkFlag(11));
    EXPECT_TRUE(m_app.checkFlag(12));
    // 0x3 on a word holding 0x1 clears 0x1 and sets nothing.
    EXPECT_EQ(m_app.getStateFlags(), 0x20u);
    EXPECT_EQ(m_app.getWork(40), 42);
}

TEST_F(ControlCommandsTest, WaitsCountFrameTime) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Zero
.function Random
.function Skip
.function Half
Zero:
  wait 0
  set_int_var 0 [ 1 ]
  end
Random:
  wait_random 50 51
  set_int_var 1 [ 1 ]
  end
Skip:
  wait 5000
  set_int_var 2 [ 1 ]
  end
Half:
  wait 100
  set_int_var 3 [ 1 ]
  end
)"));
    // Even a wait of 0 gives up the current run, so the next command needs one update, for which a
    // frame time of 0 is enough.
    ASSERT_TRUE(start(scene, m_thread, "Zero"));
    EXPECT_EQ(scene.getVar(0), 0);
    m_thread.update(0.0f);
    EXPECT_EQ(scene.getVar(0), 1);

    ASSERT_TRUE(start(scene, m_thread, "Random"));
    // The drawn time lies between 50 and 51 ms. After 49 ms no draw can be over and after 51 ms
    // every draw is, so the test does not depend on the random value.
    m_thread.update(0.049f);
    EXPECT_EQ(scene.getVar(1), 0);
    m_thread.update(0.002f);
    EXPECT_EQ(scene.getVar(1), 1);

    // Under the skip word a wait takes no time, but still yields once.
    scene.m_skip = 1;
    ASSERT_TRUE(start(scene, m_thread, "Skip"));
    EXPECT_EQ(scene.getVar(2), 0);
    m_thread.update(0.0f);
    EXPECT_EQ(scene.getVar(2), 1);
    // A speed factor of 2 halves the wait.
    scene.m_skip = 0;
    scene.setVar(2, 0);
    ASSERT_TRUE(startScriptFunction(&scene, &m_thread, "Half", false, true, false, true));
    // The factor is set after the start and before the first update. Each 0.03 s then counts as 60
    // ms: one update leaves the 100 ms wait open, and two make 120.
    m_thread.m_speed = 2.0f;
    m_thread.update(0.0f);
    m_thread.update(0.03f);
    EXPECT_EQ(scene.getVar(3), 0);
    m_thread.update(0.03f);
    EXPECT_EQ(scene.getVar(3), 1);
}

TEST_F(ControlCommandsTest, TestCommandTraces) {
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.script tracer
.function Main
Main:
  test 0 7
  test 1 2.5f
  test 2 "note"
  test 4
  test 3 "lap"
  test 9
  end
)"));
    ASSERT_TRUE(start(scene, m_thread, "Main"));
    EXPECT_TRUE(logged(0, "test( 7 ) : tracer, \"Main\"\n"));
    EXPECT_TRUE(logged(0, "testf( 2.500000 ) : tracer, \"Main\"\n"));
    EXPECT_TRUE(logged(0, "tests( note ) : tracer, \"Main\"\n"));
    // Only the beginning is compared, because the measured time differs from run to run.
    EXPECT_TRUE(logged(0, "test_time( lap, "));
    EXPECT_STREQ(scene.m_strResult, "lap");
    // 2500 is the float 2.5 times a thousand; the sub-commands after it leave the integer result
    // alone.
    EXPECT_EQ(scene.m_intResult, 2500);
}

}  // namespace
