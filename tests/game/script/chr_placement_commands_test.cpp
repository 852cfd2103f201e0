// The creation and placement commands read from assembled scripts: every
// form consumes exactly its operands with and without a character, cut
// forms end the thread, and the text round-trips through the disassembler.
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

std::string repeated(const std::string& value, int count) {
    std::string out;
    for (int n = 0; n < count; ++n) {
        out += " " + value;
    }
    return out;
}

const std::string kStageValues = repeated("1", 50);
const std::string kStageFlags = repeated("700", 50);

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
    };
    return commands;
}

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

TEST_F(ChrPlacementCommandsTest, EveryFormConsumesItsOperands) {
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_field.addCharacter(5).m_kind = 2;
            m_field.addCharacter(2001);
        }
        for (const std::string& command : placementCommands()) {
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
}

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

TEST_F(ChrPlacementCommandsTest, CutFormsEndTheThread) {
    m_field.addCharacter(5);
    for (const char* cut :
         {"create_chr 5 \"CH_A\" \"Anna\" \"\" 0 0x10 0 1.0 0.0 2.0 90.0 1.0 1.6 0.4 \"\" \"\" 0 0 0.0 0.0 0",
          "stage_npc 3 1.0 1.6 0.1", "set_chr_appearance 0 5 12 1", "field_monster 1 5"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        EXPECT_TRUE(m_field.m_characters[0]->m_placements.empty()) << cut;
        EXPECT_TRUE(m_field.m_characters[0]->m_calls.empty()) << cut;
    }
}

}  // namespace
