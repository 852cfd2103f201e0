// The card game's script runner over a compiled "mg08.dat": pages guarded by
// a scenario flag start once, unguarded ones every time, a page starts on
// the next step, a pair never loaded is idle and a missing file is reported.
#include <gtest/gtest.h>

#include "game/minigames/card/mg08_script.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint16_t kCountWork = 200;

class Mg08ScriptTest : public TableTest::TableFixture {
protected:
    // Page "X" counts its starts in a work value and stays two frames.
    void writeScript() {
        std::vector<std::uint8_t> image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(".script mg08\n.function \"X\" @x\nx:\n  set_work 200 [ work:200 1 + ]\n"
                                         "  wait 2\n  return\n",
                                         image, &error))
            << error;
        const std::filesystem::path path = m_root / Mg08Script::kPath;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), image));
    }
    // Steps until the page ends (bounded).
    static void finish(Mg08Script& script) {
        for (std::int32_t n = 0; n < 30 && script.isBusy(); ++n) {
            script.step(kFrame);
        }
        ASSERT_FALSE(script.isBusy());
    }
};

TEST_F(Mg08ScriptTest, GuardedPagesStartOnceAndUnguardedOnesEveryTime) {
    writeScript();
    Mg08Script script;
    ASSERT_TRUE(script.load());
    m_app.setWork(kCountWork, 0);
    ASSERT_FALSE(m_app.checkFlag(28200));

    EXPECT_TRUE(script.run("X", 28200));
    EXPECT_TRUE(m_app.checkFlag(28200)) << "the flag is set as the page starts";
    EXPECT_TRUE(script.isBusy());
    EXPECT_EQ(m_app.getWork(kCountWork), 0) << "the page runs from the next step";
    finish(script);
    EXPECT_EQ(m_app.getWork(kCountWork), 1);
    EXPECT_FALSE(script.run("X", 28200)) << "the second call finds the flag set";
    EXPECT_FALSE(script.isBusy());
    finish(script);
    EXPECT_EQ(m_app.getWork(kCountWork), 1);

    for (std::int32_t n = 2; n <= 3; ++n) {
        EXPECT_TRUE(script.run("X", 0));
        finish(script);
        EXPECT_EQ(m_app.getWork(kCountWork), n) << "flag 0 starts the page every time";
    }
    // A page the script lacks starts nothing, yet counts as run.
    EXPECT_TRUE(script.run("Missing", 0));
    EXPECT_FALSE(script.isBusy());

    // Loading again reloads into the same objects.
    ScriptScn* const before = script.script;
    EXPECT_TRUE(script.load());
    EXPECT_EQ(script.script, before);
    script.release();
    EXPECT_EQ(script.script, nullptr);
    EXPECT_EQ(script.thread, nullptr);
}

TEST_F(Mg08ScriptTest, APairNeverLoadedIsIdleAndAMissingFileIsReported) {
    Mg08Script never;
    EXPECT_FALSE(never.isBusy());
    EXPECT_FALSE(never.run("X", 0));
    EXPECT_FALSE(never.run("X", 28201));
    EXPECT_FALSE(m_app.checkFlag(28201)) << "nothing to run: the flag stays clear";
    never.step(kFrame);

    m_log.clear();
    Mg08Script missing;
    EXPECT_FALSE(missing.load());
    EXPECT_TRUE(logged(1, "data/scripts/minigame/dat/mg08.dat"));
    bool named = false;
    for (const std::string& line : m_log.lines()) {
        named = named || line.find("Script::load: ") == 0;
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(missing.run("X", 0)) << "the pair exists without an image";
    EXPECT_FALSE(missing.isBusy());
}

}  // namespace
