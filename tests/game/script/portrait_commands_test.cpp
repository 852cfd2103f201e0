// The portrait commands' operands as assembled scripts give them: read
// exactly with and without portraits, cut ones end the thread. What they do
// to the pictures is tested on the Vulkan device with the portraits.
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class PortraitCommandsTest : public ScriptFixture {
protected:
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(PortraitCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "portrait_create 2 -50 -30 50 30 600 400 0 0 1 1 1.0 0.0 0.0 1.0 0 0 \"\" \"\"",
        "portrait_create 60 -50 -30 50 30 600 400 0 0 64 64 1.0 1.0 1.0 1.0 1 2 \"I_RED\" \"G\"",
        "portrait_anime 2 0 1 10.0 20.0 500.0 0.0 0.0", "portrait_anime 255 3 0 1.0 1.0 1.0 0.0 100.0",
        "portrait_anime 2 9 4 0.0 0.0 0.0 0.0 0.0", "portrait_anime 2 200 0 0.0 0.0 0.0 0.0 0.0",
        "portrait_wait 2 0", "portrait_wait 255 255", "portrait_wait 2 7", "portrait_release 2",
        "portrait_release 255",
    };
    for (const std::string& command : commands) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".function Main\nMain:\n  " + command + "\n  set_int_var 63 [ 1 ]\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        expectSentinelRan(m_script, m_thread, command);
    }
    const std::string source = ".function Main\nMain:\n  " + commands[1] + "\n  " + commands[3] + "\n  end\n";
    const ScriptTool::Bytes first = assembled(source);
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
}

TEST_F(PortraitCommandsTest, CutCommandsEndTheThread) {
    for (const char* cut : {"portrait_create 2 -50 -30 50 30 600 400 0 0 1 1 1.0 0.0 0.0 1.0 0 0 \"\" \"\"",
                            "portrait_anime 2 0 1 10.0 20.0 500.0 0.0 0.0", "portrait_wait 2 0"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

}  // namespace
