/*
 * Runs short assembled scripts on scene threads and checks how a thread starts, waits, pauses,
 * restarts and finishes. Starting a function runs its commands at once up to the first yield, and
 * later updates carry it on from there. Function works come from one pool shared by all threads,
 * so many tests end by checking that none is still in use. End hooks are extra functions run when
 * the main one finishes or starts over, and the scripts count their runs in variables.
 */
#include "game/script/command_table.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class ScriptThreadTest : public ScriptFixture {};

TEST_F(ScriptThreadTest, PausedThreadKeepsItsCommand) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Count
Count:
  set_int_var 1 [ var:1 1 + ]
  wait 0
  jump @Count
)"));
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(script, thread, "Count"));
    // The start itself already ran the first pass up to the wait, before any update.
    EXPECT_EQ(script.getVar(1), 1);
    thread.pause();
    // Without the pause a single update would end the wait of 0 and raise the variable to 2, so
    // two updates are enough to show that the thread stands still.
    thread.update(1.0f / 60.0f);
    thread.update(1.0f / 60.0f);
    EXPECT_EQ(script.getVar(1), 1);
    thread.resume();
    thread.update(1.0f / 60.0f);  // the wait ends
    // The jump led to a second pass, which stopped at the wait again: one update gives one more
    // count.
    EXPECT_EQ(script.getVar(1), 2);
    EXPECT_TRUE(thread.isRunning());
}

TEST_F(ScriptThreadTest, RunScriptFunctionStopsAtTheFirstYield) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Hook
.function Quick
Hook:
  set_int_var 0 [ 5 ]
  wait 100
  set_int_var 0 [ 9 ]
  end
Quick:
  set_int_var 2 [ 3 ]
  end
)"));
    script.m_intResult = 77;
    EXPECT_TRUE(runScriptFunction(&script, "Hook", 0xFFFF));
    // The function is dropped at its wait, so the 9 behind it is not written. Its work goes back
    // to the pool although the end command was not reached.
    EXPECT_EQ(script.getVar(0), 5);
    EXPECT_EQ(worksInUse(), 0u);
    EXPECT_TRUE(runScriptFunction(&script, "Quick", 3));
    EXPECT_EQ(script.getVar(2), 3);
    EXPECT_EQ(worksInUse(), 0u);

    m_log.clear();
    // A value other than 0 is planted, so that the 0 below proves the reset when the function does
    // not exist.
    script.m_intResult = 77;
    EXPECT_FALSE(runScriptFunction(&script, "Missing", 0xFFFF));
    EXPECT_EQ(script.m_intResult, 0);
    EXPECT_TRUE(m_log.lines().empty());
    ScriptScn empty;
    EXPECT_FALSE(runScriptFunction(&empty, "Hook", 0xFFFF));
}

TEST_F(ScriptThreadTest, FunctionWorkPoolRefusesThe161st) {
    // Takes all 160 works and keeps them, so the next request finds the pool empty and gets null
    // with a message.
    for (std::uint32_t i = 0; i < Script::kFunctionWorkCount; ++i) {
        ASSERT_NE(Script::getFunctionWork(nullptr, "s", "f", 0), nullptr);
    }
    EXPECT_EQ(Script::getFunctionWork(nullptr, "s", "f161", 0), nullptr);
    EXPECT_TRUE(logged(3, "Script::getFunctionWork() not enough work (s: f161)  work max(160)\n"));

    // A start without a work still runs, and commands that read the work find none.
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Main
Main:
  add_function_work 0 2
  set_func_work 0 1 [ 4 ]
  set_int_var 3 [ fwork:1 7 + ]
  end
)"));
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(script, thread, "Main"));
    // The two commands that write to the work did nothing, and fwork:1 reads as 0 without one, so
    // the sum is 0 + 7.
    EXPECT_EQ(script.getVar(3), 7);
    // The 160 works have to go back before CommonRelease, which reports any work still taken as a
    // leak.
    Script::resetFunctionWorks();
    KX3Script::CommonRelease();
    EXPECT_FALSE(logged(1, "memory leak"));
}

TEST_F(ScriptThreadTest, FinishLeavesAnIdleSceneThread) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Wait
Wait:
  wait 1000
  end
)"));
    ScriptScnThread thread;
    thread.init();
    thread.m_chrId = 12;
    // A filled argument is set up by hand, so that the loop below can show that finish clears it.
    thread.m_arguments[3].m_kind = 1;
    std::strcpy(thread.m_arguments[3].m_text, "given");
    ASSERT_TRUE(start(script, thread, "Wait"));
    EXPECT_EQ(worksInUse(), 1u);
    thread.finish();
    EXPECT_EQ(thread.m_chrId, 0xFFFF);
    EXPECT_EQ(thread.m_functionIndex, -1);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(worksInUse(), 0u);
    for (std::uint32_t i = 0; i < ScriptThread::kArgumentCount; ++i) {
        EXPECT_EQ(thread.getArgumentString(i), nullptr);
        // The text buffer is overwritten with a fixed filler, but getArgumentString still answers
        // null for it.
        EXPECT_STREQ(thread.m_arguments[i].m_text, "EFEFEF");
    }
    EXPECT_EQ(thread.getArgumentString(8), nullptr);
    EXPECT_EQ(script.getVar(64), 0);
}

TEST_F(ScriptThreadTest, AttachNullUnbinds) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, ".function Main\nMain:\n  end\n"));
    ScriptScnThread thread;
    thread.init();
    thread.attachScript(&script);
    // Set by hand, so that the 0 after unbinding comes from attachScript and not from the initial
    // state.
    thread.m_codeOffset = 40;
    EXPECT_EQ(thread.m_image, script.m_image);
    EXPECT_EQ(thread.m_kindId, 2);
    thread.attachScript(nullptr);
    EXPECT_EQ(thread.m_image, nullptr);
    EXPECT_EQ(thread.m_kindId, 0);
    EXPECT_EQ(thread.m_codeOffset, 0u);
    EXPECT_STREQ(thread.m_scriptName, "");
}

TEST_F(ScriptThreadTest, StartRulesOfTheRunningFunction) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.script hooked
.function Loop
.function Hook
Loop:
  set_int_var 1 [ var:1 1 + ]
  wait 1000
  end
Hook:
  set_int_var 9 [ var:9 1 + ]
  end
)", "hooked", 1));
    m_field.m_scripts[1] = &script;
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(script, thread, "Loop"));
    thread.m_endHookSelector = 11;
    // Index 1 is Hook, the second function declared. Variable 9 counts its runs and variable 1 the
    // passes of Loop.
    thread.m_endHookIndex = 1;
    const std::uint32_t waiting = thread.m_codeOffset;
    FunctionWork* work = thread.m_work;
    ASSERT_NE(work, nullptr);
    const std::uint32_t works = thread.m_workCount;
    // Restart 0 on the running function: it goes on where it stands, with
    // its own work record; repeated calls take none from the pool.
    for (std::uint32_t call = 0; call < Script::kFunctionWorkCount + 1; ++call) {
        ASSERT_TRUE(startScriptFunction(&script, &thread, "Loop", false, false, false, true)) << call;
    }
    EXPECT_EQ(thread.m_codeOffset, waiting);
    EXPECT_EQ(script.getVar(9), 0);
    EXPECT_EQ(thread.m_work, work);
    EXPECT_EQ(thread.m_workCount, works);
    FunctionWork* spare = Script::getFunctionWork(nullptr, "s", "free", 0);
    ASSERT_NE(spare, nullptr) << "the pool is not used up";
    spare->release();
    // Restart 1: the end hook runs on a temporary thread first, then the function starts over.
    EXPECT_TRUE(startScriptFunction(&script, &thread, "Loop", true, true, false, true));
    EXPECT_EQ(script.getVar(9), 1);
    // Loop ran once at the first start and once now, while the calls without a restart added
    // nothing.
    EXPECT_EQ(script.getVar(1), 2);
    // The hook index goes back to 0 after the hook has run.
    EXPECT_EQ(thread.m_endHookIndex, 0);
    // A name that differs in case clears the thread.
    EXPECT_FALSE(startScriptFunction(&script, &thread, "loop", false, true, false, true));
    EXPECT_EQ(thread.m_script, nullptr);
    EXPECT_FALSE(thread.isRunning());
    // No image: the thread is left as it was.
    ScriptScn empty;
    // A made-up offset shows whether the refused start touches the thread.
    thread.m_codeOffset = 99;
    EXPECT_FALSE(startScriptFunction(&empty, &thread, "Loop", true, true, false, true));
    EXPECT_EQ(thread.m_codeOffset, 99u);
}

TEST_F(ScriptThreadTest, EndHookSelectorsOnFinish) {
    ScriptScn own;
    ScriptScn common;
    ScriptScn animation;
    // All three scripts share this source, so index 1 is Hook in each of them and variable 0 tells
    // whose hook was run.
    const char* source = R"(
.function Main
.function Hook
Main:
  wait 1000
  end
Hook:
  set_int_var 0 [ var:0 1 + ]
  end
)";
    ASSERT_TRUE(loadSource(own, source, "own", 1));
    ASSERT_TRUE(loadSource(common, source, "common", 7));
    ASSERT_TRUE(loadSource(animation, source, "chr", 1));
    m_field.m_scripts[7] = &common;
    ScriptTest::FakeCharacter& character = m_field.addCharacter(5);
    character.m_animationScript = &animation;
    const struct Case {
        std::uint16_t selector;
        // Selector 11 takes the thread's own script, 15 the one in field slot 7 and 16 the
        // animation script of the thread's character. 12 runs no hook here.
        KX3Script* expected;
    } cases[] = {{11, &own}, {15, &common}, {16, &animation}, {12, nullptr}};
    for (const Case& c : cases) {
        for (KX3Script* s : {&own, &common, &animation}) {
            s->setVar(0, 0);
        }
        ScriptScnThread thread;
        thread.init();
        thread.m_chrId = 5;
        ASSERT_TRUE(start(own, thread, "Main"));
        // Set again after the start, so that the thread has character 5 at finish, whatever the
        // start stored. Selector 16 finds its script through that character.
        thread.m_chrId = 5;
        thread.m_endHookSelector = c.selector;
        thread.m_endHookIndex = 1;
        thread.finish();
        for (KX3Script* s : {&own, &common, &animation}) {
            EXPECT_EQ(s->getVar(0), s == c.expected ? 1 : 0) << "selector " << c.selector;
        }
        EXPECT_EQ(worksInUse(), 0u);
    }
}

TEST_F(ScriptThreadTest, EndlessLoopYieldsAfterItsBudget) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, ".function Spin\nSpin:\n  jump @Spin\n"));
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(script, thread, "Spin"));
    EXPECT_TRUE(logged(1, "1000000 commands without a yield"));
    // Using up the budget only yields: the thread is still running and was not ended.
    EXPECT_TRUE(thread.isRunning());

    // A script given a smaller budget yields at it.
    ScriptScn small;
    ASSERT_TRUE(loadSource(small, ".function Spin\nSpin:\n  jump @Spin\n"));
    small.setCommandBudget(100);
    ScriptScnThread second;
    second.init();
    // The first thread's message is still in the log and would break the check that "1000000
    // commands" is absent.
    m_log.clear();
    ASSERT_TRUE(start(small, second, "Spin"));
    EXPECT_TRUE(logged(1, "100 commands without a yield"));
    EXPECT_FALSE(logged(1, "1000000 commands"));
    EXPECT_TRUE(second.isRunning());
    thread.init();
    second.init();
}

TEST_F(ScriptThreadTest, CommonInitAndLeakReports) {
    m_log.clear();
    KX3Script::CommonInit();
    EXPECT_TRUE(logged(2, "KX3Script::CommonInit()\n"));
    // The work is taken and not released on purpose. The check names it by its script only, the
    // release by script and function.
    Script::getFunctionWork(nullptr, "left", "behind", 0);
    KX3Script::CheckFunctionWork();
    EXPECT_TRUE(logged(1, "KX3Script::CheckFunctionWork(): work is still used. [left] WorkCount=0  strWorkCount=0\n"));
    KX3Script::CommonRelease();
    EXPECT_TRUE(logged(2, "KX3Script::CommonRelease()\n"));
    EXPECT_TRUE(logged(1, "KX3Script::functionWork memory leak. left:behind\n"));
}

}  // namespace
