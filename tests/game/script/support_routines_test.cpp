/*
 * Calls the support routines directly from C++ and checks what they leave behind. The fake
 * character and camera write down each engine call as text, so a test can compare which calls were
 * made and in what order. Rounding is checked at the ends of the integer range as well as at
 * halves. The compile test works with real files and a shell script as the tool; its steps build
 * on the compiled file and the file times of the step before, so they cannot be reordered.
 */
#include "game/script/support_routines.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>

#include "game/script/command_support.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptFixture;

class SupportRoutinesTest : public ScriptFixture {};

// Converting a float that is out of range or NaN to an integer is undefined in C++, so the routine
// has to settle those inputs before the conversion; the last four rows hold it to that.
TEST_F(SupportRoutinesTest, NearestWholeNumberRoundsHalvesAway) {
    const struct Case {
        float x;
        std::int32_t expected;
    } cases[] = {{2.5f, 3},
                 {-2.5f, -3},
                 {-0.4f, 0},
                 {0.0f, 0},
                 {2.4999f, 2},
                 {-7.6f, -8},
                 // What a script can hand over beyond the integers stops at their ends.
                 {3.0e9f, INT32_MAX},
                 {-3.0e9f, INT32_MIN},
                 {std::numeric_limits<float>::infinity(), INT32_MAX},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(toNearestInt(c.x), c.expected) << c.x;
    }
    // Scripts take fractions in thousandths: the same ends, and a NaN is 0.
    EXPECT_EQ(ScriptCommands::thousandths(1.2345f), 1234);
    // -2.5e6 is -2.5e9 in thousandths, beyond the lowest 32-bit value of about -2.15e9, so the
    // limit applies after the multiplication.
    EXPECT_EQ(ScriptCommands::thousandths(-2.5e6f), INT32_MIN);
    EXPECT_EQ(ScriptCommands::thousandths(2.5e6f), INT32_MAX);
    EXPECT_EQ(ScriptCommands::thousandths(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(SupportRoutinesTest, ResetChrFlagsUndoesEachSideEffect) {
    FakeCharacter& character = m_field.addCharacter(3);
    character.m_flags = 0xFFFF;
    // A mask of 0 must not even reach clearFlags, although the character has all sixteen low flags
    // set.
    resetChrFlags(&character, 0);
    EXPECT_TRUE(character.m_calls.empty());
    // Five bits, 0x8065 together, lead to four undoing calls and a single clearFlags at the end.
    // The other flags stay: 0xFFFF becomes 0x7F9A.
    resetChrFlags(&character, 0x1 | 0x20 | 0x40 | 0x8000 | 0x4);
    EXPECT_EQ(character.m_calls, (std::vector<std::string>{"activate", "showAllMeshes", "enableCollision", "resetLook",
                                                            "clearFlags"}));
    EXPECT_EQ(character.m_flags, 0xFFFFu & ~0x8065u);
    // Without a character the call simply has to return.
    resetChrFlags(nullptr, 0x1);
    character.m_flags2 = 0x7;
    // Only the bit named goes: 0x7 without 0x2 is 0x5. The second flag word has no side effects to
    // undo.
    clearChrFlags2(&character, 0x2);
    EXPECT_EQ(character.m_flags2, 0x5u);
}

TEST_F(SupportRoutinesTest, FieldCameraResetBehindThePlayer) {
    FakeCharacter& player = m_field.addCharacter(0);
    // Behind the player means half a turn from its yaw: 4.0 - 3.142 is the 0.858 expected in
    // setAngles.
    player.m_rotation[1] = 4.0f;
    player.m_position[0] = 1.0f;
    m_field.m_player = &player;
    m_field.m_camera.m_secondFlags = 0x20;
    // The time is in thousandths of a second, so 500 appears as a blend of 0.500.
    resetFieldCamera(0, 500);
    const std::vector<std::string> expected = {
        "blendToBase 0.500 3", "requestSnap", "stopKeyAnimation", "clearStateBits 1620", "stopShake", "reset",
        "restoreBase", "setAngles 0.250 0.858 0.000 5", "applyAngles", "setFov", "setDistance", "setTargetOffset",
        "setBaseHeight", "setTargetPosition 1.000 1.500 0.000", "setFollowSpeedFactor 1.500", "clearFollowDelay"};
    // The whole vector is compared, so an extra, missing or moved call fails as well as a wrong
    // value.
    EXPECT_EQ(m_field.m_camera.m_calls, expected);
    EXPECT_EQ(m_field.m_camera.m_secondFlags, 0u);
}

TEST_F(SupportRoutinesTest, FieldCameraResetFlags) {
    // Flags 1 keep the angles; 2 keeps the follow delay; 4 turns to the remembered yaw.
    resetFieldCamera(1 | 2, 0);
    for (const std::string& call : m_field.m_camera.m_calls) {
        EXPECT_EQ(call.find("setAngles"), std::string::npos) << call;
        EXPECT_NE(call, "clearFollowDelay");
        EXPECT_NE(call, "restoreBase");
    }
    EXPECT_EQ(m_field.m_camera.m_yaw, 1.0f);
    // Emptied so that the search below finds only calls of the second reset.
    m_field.m_camera.m_calls.clear();
    m_field.m_camera.m_yaw = 2.0f;
    resetFieldCamera(4, 0);
    EXPECT_NE(std::find(m_field.m_camera.m_calls.begin(), m_field.m_camera.m_calls.end(), "setAngles 0.250 2.000 0.000 5"),
              m_field.m_camera.m_calls.end());
    // With no field map there is no camera to reach, and the reset must return without touching
    // one.
    setFieldMap(nullptr);
    resetFieldCamera(0, 0);
}

TEST_F(SupportRoutinesTest, AutoCompileRunsTheToolOnNewerSources) {
    m_app.setInstallRoot((m_root.string() + "/").c_str());
    writeFile("data/scripts/scena/m01.scn", ScriptTool::Bytes());
    {
        std::ofstream source(m_root / "data/scripts/scena/m01.scn");
        source << ".script fresh\n.function Main\nMain:\n  end\n";
    }
    std::filesystem::create_directories(m_root / "data/scripts/scena/dat");
    std::filesystem::create_directories(m_root / "Tool");
    {
        // The inner block closes the stream, so the tool is completely written before anything
        // starts it.
        std::ofstream tool(m_root / "Tool/scn_compile.bat");
        // The script gets the bare name m01 and uses paths relative to the source folder, so it
        // works only when started from there.
        tool << "#!/bin/sh\nexec '" << KORVANE_SCRIPT_TOOL << "' asm \"$1.scn\" -o \"dat/$1.dat\"\n";
    }
    // The system refuses to run the file without the execute permission.
    std::filesystem::permissions(m_root / "Tool/scn_compile.bat", std::filesystem::perms::owner_all);
    // Relative to the install root, so the checks below hold only while that is the current
    // folder.
    const char* path = "data/scripts/scena/dat/m01.dat";

    // Without the option nothing is compiled.
    ScriptScn::autoComplie(path, ".scn", "scn_compile.bat");
    EXPECT_FALSE(std::filesystem::exists(path));
    m_app.setCompileOn(true);
    ScriptScn::autoComplie(path, ".scn", "scn_compile.bat");
    EXPECT_TRUE(logged(2, "ScriptScn::autoComplie( 1, data/scripts/scena/m01.scn ) data/scripts/scena/dat/m01.dat\n"));
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, path, 2, true), nullptr);
    EXPECT_STREQ(script.m_name, "fresh");
    // Compiling may change the current folder, which belongs to the whole process; it must be back
    // at the root, or later relative paths would miss.
    EXPECT_EQ(std::filesystem::current_path(), m_root);

    // An older source changes nothing; a newer one compiles again.
    const auto compiled = std::filesystem::last_write_time(path);
    // The times are set by hand because files written moments apart can carry nearly equal stamps.
    // Ten seconds older is clearly older, and the 0 in the log line says that no compile was
    // needed.
    std::filesystem::last_write_time(m_root / "data/scripts/scena/m01.scn", compiled - std::chrono::seconds(10));
    m_log.clear();
    ScriptScn::autoComplie(path, ".scn", "scn_compile.bat");
    EXPECT_TRUE(logged(2, "ScriptScn::autoComplie( 0, "));
    {
        std::ofstream source(m_root / "data/scripts/scena/m01.scn");
        source << ".script fresher\n.function Main\nMain:\n  end\n";
    }
    // Stamped after the rewrite, since writing the file sets its time anew.
    std::filesystem::last_write_time(m_root / "data/scripts/scena/m01.scn", compiled + std::chrono::seconds(10));
    ScriptScn::autoComplie(path, ".scn", "scn_compile.bat");
    ASSERT_NE(Script::Load(&script, path, 2, true), nullptr);
    EXPECT_STREQ(script.m_name, "fresher");

    // A tool that cannot start is reported, and the old file stays.
    std::filesystem::last_write_time(m_root / "data/scripts/scena/m01.scn", compiled + std::chrono::seconds(20));
    ScriptScn::autoComplie(path, ".scn", "missing_compile.bat");
    EXPECT_TRUE(logged(2, "Tool\\missing_compile.bat m01 /PAUSE_ON の起動に失敗。\n"));
    // The load still succeeds because the failed start has not removed the earlier result.
    ASSERT_NE(Script::Load(&script, path, 2, true), nullptr);
}

}  // namespace
