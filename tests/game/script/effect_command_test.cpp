// The effect command run from assembled scripts: every sub-command's
// operands with and without a character and a field, the message of a
// missing effect, and the results of the queries without effect data.
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// The script and the thread are members, so a test can read the results of a run, or preset them,
// between calls of run.
class EffectCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Messages written to the application's console are passed on to the fixture's log, where
        // logged and countLogged look for them.
        m_app.getLogConsole().forwardTo(&m_log);
    }
    // Wraps the given lines in a Main function and runs them at once. Variable 63 is cleared after
    // loading and before the start, so a 1 found there was set by this run. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script effect\n.function Main\nMain:\n" + lines + "\n  end\n"));
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(EffectCommandTest, EverySubCommandConsumesItsOperands) {
    // The list pairs character 7 with the 65535 form where a sub-command has both. Sub-commands 9,
    // 32 and 200 are given without operands, so they must consume nothing beyond their own number.
    const std::vector<std::string> commands = {
        "effect_ctrl 10 7 40 \"ef_fire\" 1",
        "effect_ctrl 10 65535 70 \"ef_fire\" 0",
        "effect_ctrl 11 7 40",
        "effect_ctrl 11 65535 70",
        "effect_ctrl 12 7 1001 65535 0 \"\" 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3",
        "effect_ctrl 12 65535 70 0xFE11 0x100 \"head\" 0.0 1.0 0.0 0.0 0.0 0.0 -1.0 1.0 1.0 55",
        "effect_ctrl 12 65535 5 65535 0 \"scrn\" 960.0 540.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60",
        "effect_ctrl 13 7 3 1",
        "effect_ctrl 14 65535 60 0",
        "effect_ctrl 15 7 40 1",
        "effect_ctrl 16 65535 70 0",
        "effect_ctrl 17 7 3",
        "effect_ctrl 18 65535 70",
        "effect_ctrl 19 7 3 500",
        "effect_ctrl 20 7 3 1.0 0.5 0.5 1.0 250 1",
        "effect_ctrl 21 65535 60 1.0 0.5 0.5 1.0 0 0",
        "effect_ctrl 22 \"\"",
        "effect_ctrl 22 \"fx_smoke\"",
        "effect_ctrl 23 7 3 4.0",
        "effect_ctrl 24 7 3 8",
        "effect_ctrl 25 65535 60 0.2 0.8",
        "effect_ctrl 26 \"fx_smoke\"",
        "effect_ctrl 27 7",
        "effect_ctrl 28 5000 \"ef_id\" 1",
        "effect_ctrl 29 5000",
        "effect_ctrl 30 7 3 0.5",
        "effect_ctrl 31 7 40",
        "effect_ctrl 33 7 40 0",
        "effect_ctrl 34 65535 70 \"ef_fire\"",
        "effect_ctrl 35",
        "effect_ctrl 36 7 1001 7 0 \"\" 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3 2",
        "effect_ctrl 9",
        "effect_ctrl 32",
        "effect_ctrl 200",
    };
    // The same list runs without a field, with a field that lacks character 7, and with the
    // character present. The operands have to be read in full in each case, even when there is
    // nothing to act on.
    for (int pass = 0; pass < 3; ++pass) {
        setFieldMap(pass == 0 ? nullptr : &m_field);
        if (pass == 2) {
            m_field.addCharacter(7);
        }
        for (const std::string& command : commands) {
            // The assignment behind the command is the proof: one operand byte too few or too many
            // would make the thread take the wrong byte for the next opcode, and variable 63 would
            // not be set properly.
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    // Variables stand here in place of a number and a text. Assembling the disassembly must give
    // the same bytes again, which would fail if an operand's form were lost.
    const ScriptTool::Bytes first = assembled(
        ".function Main\nMain:\n  effect_ctrl 12 7 var:3 65535 0 svar:1 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3\n"
        "  effect_ctrl 36 7 1001 7 0 \"n\" 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3 2\n"
        "  effect_ctrl 20 7 3 1.0 0.5 0.5 1.0 250 1\n  effect_ctrl 28 5000 \"ef_id\" 1\n  effect_ctrl 35\n  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    for (const char* cut : {"effect_ctrl 12 7 1001 65535 0 \"\" 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3",
                            "effect_ctrl 10 7 40 \"ef_fire\" 1", "effect_ctrl 20 7 3 1.0 0.5 0.5 1.0 250 1"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

TEST_F(EffectCommandTest, MissingDataIsReportedAndQueriesAnswerNo) {
    m_field.addCharacter(7);
    run("  effect_ctrl 12 65535 1234 7 0 \"\" 0.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60");
    EXPECT_TRUE(logged(1, "): not effect data.  effectId:1234"));
    // The getter returns the place of a slot, not its content. Slot 60 has a place, and the
    // missing effect left it empty.
    EXPECT_EQ(*m_app.getScriptEffectSlotPlace(60), nullptr);
    // The 5 is put in first so that a 0 from before cannot pass for the query's answer.
    m_script.m_intResult = 5;
    run("  effect_ctrl 31 7 40");
    EXPECT_EQ(m_script.m_intResult, 0);
    m_script.m_intResult = 5;
    run("  effect_ctrl 34 65535 70 \"ef_fire\"");
    EXPECT_EQ(m_script.m_intResult, 0);
    // Without the character its owner's data is none: one message, no work.
    m_log.clear();
    run("  effect_ctrl 12 99 40 65535 0 \"\" 0.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60");
    EXPECT_EQ(countLogged("not effect data"), 1u);
    // Here the place itself is null: 49 and 103 are not slot numbers of this range, unlike 60
    // above.
    EXPECT_EQ(m_app.getScriptEffectSlotPlace(49), nullptr);
    EXPECT_EQ(m_app.getScriptEffectSlotPlace(103), nullptr);
}

}  // namespace
