#include <map>
#include <memory>
#include <vector>

#include "game/script/command_table.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class CommandDispatchTest : public ScriptFixture {};

TEST_F(CommandDispatchTest, SceneThreadCallingABaseScriptUsesTheBaseTable) {
    // Opcode 25 is the base table's nop (one byte) and the scene table's
    // temp_flag (a line word, an op and a flag): each table reads its own.
    KX3Script base;
    ASSERT_TRUE(loadSource(base, R"(
.function Helper
Helper:
  nop_25
  set_int_var 4 [ 44 ]
  return
)", "base", 3));
    m_app.setSystemScript(&base);
    ScriptScn scene;
    ASSERT_TRUE(loadSource(scene, R"(
.function Main
.function Scene25
Main:
  call 10 "Helper" ( )
  set_int_var 5 [ 55 ]
  end
Scene25:
  temp_flag 0 9
  set_int_var 6 [ 66 ]
  end
)"));
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(scene, thread, "Main"));
    EXPECT_EQ(base.getVar(4), 44);
    EXPECT_EQ(scene.getVar(5), 55);
    EXPECT_FALSE(thread.isRunning());

    ASSERT_TRUE(start(scene, thread, "Scene25"));
    EXPECT_EQ(scene.getVar(6), 66);
    EXPECT_TRUE(m_app.checkTempFlag(9)) << "the scene table's 25";
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(baseCommandTable().count, 29u);
    EXPECT_EQ(sceneCommandTable().count, 231u);
}

TEST_F(CommandDispatchTest, WaitingHandlerRunsAgainOnEveryResume) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Main
Main:
  wait 100
  set_int_var 0 [ 1 ]
  end
)"));
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(start(script, thread, "Main"));
    m_events.m_watched.clear();
    int resumes = 0;
    while (thread.isRunning() && resumes < 100) {
        thread.update(1.0f / 60.0f);
        ++resumes;
    }
    // 100 ms in frames of 1666 hundred-thousandths: the seventh resume moves on,
    // and the event control watched the wait each time.
    EXPECT_EQ(resumes, 7);
    EXPECT_EQ(script.getVar(0), 1);
    EXPECT_EQ(m_events.m_watched, (std::vector<std::uint8_t>{22, 22, 22, 22, 22, 22, 22, 10, 0}));
    EXPECT_EQ(thread.m_codeOffset, 0u);
}

TEST_F(CommandDispatchTest, OpcodesWithoutAHandlerEndTheThread) {
    const struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"  op 231 ^13", "test(13): opcode 231 lies beyond the 231 commands"},
        {"  op 255 ^14", "test(14): opcode 255 lies beyond the 231 commands"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        ScriptScn script;
        ASSERT_TRUE(loadSource(script, std::string(".script test\n.function Main\nMain:\n") + c.code +
                                           "\n  set_int_var 0 [ 1 ]\n  end\n"));
        ScriptScnThread thread;
        thread.init();
        ASSERT_TRUE(start(script, thread, "Main"));
        EXPECT_FALSE(thread.isRunning()) << c.code;
        EXPECT_EQ(script.getVar(0), 0) << c.code;
        EXPECT_TRUE(logged(1, c.message)) << c.code;
        EXPECT_EQ(worksInUse(), 0u);
    }
    m_log.clear();
    KX3Script base;
    ASSERT_TRUE(loadSource(base, ".script b\n.function Main\nMain:\n  op 29 ^3\n", "b", 3));
    ScriptThread plain;
    plain.init();
    ASSERT_TRUE(start(base, plain, "Main"));
    EXPECT_TRUE(logged(1, "b(3): opcode 29 lies beyond the 29 commands"));
}

TEST_F(CommandDispatchTest, CodeReadsPastTheEndEndTheThread) {
    // Each command is the last of its image, cut by two bytes.
    const char* lines[] = {
        "set_int_var 0 [ 1 2 + ]", "jump @Main", "call 11 \"Other\" ( 1 2 )", "set_str_var 0 s[ \"abc\" ]",
        "event_cmd 13 5", "party_cmd 13 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24",
    };
    for (const char* line : lines) {
        m_log.clear();
        const ScriptTool::Bytes whole = assembled(std::string(".script cut\n.function Main\nMain:\n  ") + line + "\n");
        writeFile("data/scripts/scena/dat/cut.dat", ScriptTool::Bytes(whole.begin(), whole.end() - 2));
        ScriptScn script;
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/cut.dat", 2, true), nullptr) << line;
        ScriptScnThread thread;
        thread.init();
        ASSERT_TRUE(start(script, thread, "Main")) << line;
        EXPECT_FALSE(thread.isRunning()) << line;
        EXPECT_TRUE(logged(1, "reads past the end of the script")) << line;
        EXPECT_EQ(worksInUse(), 0u) << line;
    }
}

TEST_F(CommandDispatchTest, EveryTableEntryKeepsTheHandlerContract) {
    // A bare opcode at the image's end: whatever its entry, the thread ends
    // (a read past the end, a refusal, or the run loop finding no command).
    for (std::uint32_t opcode = 0; opcode < kSceneCommandCount; ++opcode) {
        ScriptScn script;
        ASSERT_TRUE(loadSource(script, ".function Main\nMain:\n  .bytes " + [&] {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", opcode);
            return std::string(hex);
        }() + "\n"));
        ScriptScnThread thread;
        thread.init();
        start(script, thread, "Main");
        EXPECT_FALSE(thread.isRunning()) << opcode;
        EXPECT_EQ(worksInUse(), 0u) << opcode;
    }
}

}  // namespace

namespace {

class CommandTableMap : public ScriptFixture {};

// Both tables by handler: the scene table repeats the base table but for
// 0x19, the placeholders stand at their numbers and read their own bytes,
// the popup's look-ahead commands each have one number, and no entry is
// left on the fallback.
TEST_F(CommandTableMap, PlaceholdersSharedHandlersAndNoFallbackLeft) {
    const CommandTable base = baseCommandTable();
    const CommandTable scene = sceneCommandTable();
    ASSERT_EQ(base.count, kBaseCommandCount);
    ASSERT_EQ(scene.count, kSceneCommandCount);
    for (std::uint32_t n = 0; n < kBaseCommandCount; ++n) {
        if (n != 0x19) {
            EXPECT_EQ(base.entries[n], scene.entries[n]) << "the scene table repeats the base table at " << n;
        }
    }
    EXPECT_NE(base.entries[0x19], scene.entries[0x19]) << "nop in base scripts, flag2_cmd in scene scripts";

    // The placeholders: line at seven numbers, nop at 0x1B and 0x1C (and
    // the base table's 0x19).
    const std::uint32_t lines[] = {0x09, 0x0F, 0x5F, 0x6D, 0x8B, 0x9F, 0xA4};
    for (std::uint32_t n : lines) {
        EXPECT_EQ(scene.entries[n], scene.entries[0x09]) << n;
    }
    EXPECT_EQ(scene.entries[0x1B], scene.entries[0x1C]);
    EXPECT_EQ(base.entries[0x19], base.entries[0x1B]);

    // The numbers of each handler (one handler may serve a family of
    // commands by their numbers).
    std::map<ScriptCommand, std::vector<std::uint32_t>> numbers;
    for (std::uint32_t n = 0; n < kSceneCommandCount; ++n) {
        numbers[scene.entries[n]].push_back(n);
    }
    EXPECT_EQ(numbers[scene.entries[0x09]], (std::vector<std::uint32_t>(std::begin(lines), std::end(lines))));
    EXPECT_EQ(numbers[scene.entries[0x1B]], (std::vector<std::uint32_t>{0x1B, 0x1C}));
    // The popup's look-ahead finds the message wait, the face command and
    // the popup by their numbers: each is the one number of its handler.
    for (std::uint32_t n : {0x24u, 0x26u, 0x3Cu}) {
        EXPECT_EQ(numbers[scene.entries[n]], (std::vector<std::uint32_t>{n}));
    }
    // Every command is available: none of either table refuses with the
    // fallback's line.
    for (std::uint32_t opcode = 0; opcode < kSceneCommandCount; ++opcode) {
        for (bool sceneScript : {true, false}) {
            if (!sceneScript && opcode >= kBaseCommandCount) {
                continue;
            }
            m_log.clear();
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", opcode);
            std::unique_ptr<KX3Script> script =
                sceneScript ? std::make_unique<ScriptScn>() : std::make_unique<KX3Script>();
            ASSERT_TRUE(loadSource(*script, std::string(".function Main\nMain:\n  .bytes ") + hex + " 01000000\n", "t",
                                   sceneScript ? 2 : 3));
            std::unique_ptr<ScriptThread> thread =
                sceneScript ? std::make_unique<ScriptScnThread>() : std::make_unique<ScriptThread>();
            thread->init();
            start(*script, *thread, "Main");
            EXPECT_FALSE(logged(1, "is not available")) << opcode << (sceneScript ? " in the scene table" : "");
        }
    }

    // What each placeholder reads: line the byte and its position word, nop
    // the byte alone, in the tables that hold them.
    struct Case {
        const char* bytes;
        bool sceneScript;
    };
    const Case reads[] = {
        {"09 01000000", true}, {"0f 01000000", true}, {"5f 01000000", true}, {"6d 01000000", true},
        {"8b 01000000", true}, {"9f 01000000", true}, {"a4 01000000", true}, {"1b", true},
        {"1c", true},          {"09 01000000", false}, {"0f 01000000", false}, {"19", false},
        {"1b", false},         {"1c", false},
    };
    for (const Case& c : reads) {
        const std::string source = std::string(".script t\n.function Main\nMain:\n  .bytes ") + c.bytes +
                                   "\n  set_int_var 7 [ 1 ]\n  end\n";
        std::unique_ptr<KX3Script> script = c.sceneScript ? std::make_unique<ScriptScn>() : std::make_unique<KX3Script>();
        ASSERT_TRUE(loadSource(*script, source, "t", c.sceneScript ? 2 : 3)) << c.bytes;
        std::unique_ptr<ScriptThread> thread =
            c.sceneScript ? std::make_unique<ScriptScnThread>() : std::make_unique<ScriptThread>();
        thread->init();
        ASSERT_TRUE(start(*script, *thread, "Main")) << c.bytes;
        EXPECT_EQ(script->getVar(7), 1) << c.bytes << (c.sceneScript ? " in a scene script" : " in a base script");
        EXPECT_FALSE(thread->isRunning()) << c.bytes;
    }
}

}  // namespace
