// The application object: construction, scenes, activation, the game's
// command-line options, the data paths and the game data areas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_string.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/main_window.h"
#include "framework/core/name_hash.h"
#include "game/app/script_machine.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script.h"
#include "platform/os/process.h"
#include "platform/os/user_folders.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

using GameAppTest::TestApp;

// The window position and the framework options are static and outlive each application.
// Constructing an application changes the position and parsing a command line changes the options,
// so both are put back for the tests that follow.
class KX3AppObject : public ::testing::Test {
protected:
    void SetUp() override { Zizuz::PFramework::getWindowPosition() = Zizuz::PFramework::WindowPosition(); }
    void TearDown() override {
        Zizuz::PFramework::getWindowPosition() = Zizuz::PFramework::WindowPosition();
        Zizuz::PFramework::resetFrameworkOptions();
    }
    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(KX3AppObject, ConstructorDefaults) {
    TestApp app;
    EXPECT_STREQ(app.applicationName, "ASTRAVEN : QUENVALE NO TORVIK");
    EXPECT_STREQ(Zizuz::PString::textOf(app.getSettings().m_applicationName), "Quenvale_no_Torvik");
    EXPECT_EQ(app.getRequestedSceneKind(), 0);
    // The constructor registers the object for getApp() at once, while getStartedApp() further
    // down is still null. Code that runs between construction and start-up can rely on the first
    // only.
    EXPECT_EQ(getApp(), &app);
    const KX3App::CommandLineFlags& flags = app.getCommandLineFlags();
    EXPECT_EQ(flags.halfSizeWindow, 0);
    EXPECT_EQ(flags.debugConsole, 0);
    EXPECT_EQ(flags.forcedActivity, 0);
    EXPECT_EQ(flags.errorDisplay, 1);
    EXPECT_EQ(app.getAutoLoadSlot(), -1);
    EXPECT_EQ(app.getMaxLevel(), 250);
    EXPECT_FLOAT_EQ(app.getSpeedScale().current, 1.0f);
    // System settings: a few words of each run of defaults.
    const std::pair<std::uint32_t, std::uint16_t> settings[] = {
        {0, 7}, {2, 7}, {3, 3}, {10, 0}, {11, 6}, {14, 13}, {15, 3}, {21, 0}, {22, 100},
        {24, 50}, {28, 0}, {29, 1}, {30, 7}, {33, 13}, {37, 14}, {38, 5}, {39, 0}, {58, 0},
    };
    for (const auto& [word, value] : settings) {
        EXPECT_EQ(app.getSystemSetting(word), value) << "word " << word;
    }
    // Nothing is published before start-up.
    EXPECT_EQ(getStartedApp(), nullptr);
    EXPECT_EQ(getEffectMgr(), nullptr);
    EXPECT_EQ(getRenderer(), nullptr);
    EXPECT_EQ(app.getFieldMap(), nullptr);
}

TEST_F(KX3AppObject, TheWindowPositionComesFromTheUserValue) {
    // The text is parsed as two numbers, and a part that cannot be read gives 0: "100" has no
    // second number, "junk" has none at all, and "-5 x" keeps its first one.
    struct Case {
        std::string text;
        std::int32_t x;
        std::int32_t y;
    };
    const Case cases[] = {
        {"12 34", 12, 34},
        {"100", 100, 0},
        {"junk", 0, 0},
        {"-5 x", -5, 0},
        // As long as the whole buffer: read to 1,023 characters and parsed.
        {"77 " + std::string(1021, '8'), 77, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 16));
        // The constructor puts its result into this static, so the previous case's numbers are
        // wiped first. Otherwise the zeros expected for "junk" could not be told from a value that
        // was never written.
        Zizuz::PFramework::getWindowPosition() = Zizuz::PFramework::WindowPosition();
        // Has to come before the application is made, because the value is read in the constructor
        // and not later.
        ASSERT_TRUE(Platform::writeUserValue("Software\\Marlok\\Quenvale_no_Torvik", "WindowPosition", c.text));
        TestApp app;
        EXPECT_EQ(Zizuz::PFramework::getWindowPosition().x, c.x);
        // The long text has 3 + 1021 = 1024 characters and its second number is far beyond 32
        // bits, so for that case x alone is compared.
        if (c.text.size() < 1024) {
            EXPECT_EQ(Zizuz::PFramework::getWindowPosition().y, c.y);
        }
    }
}

TEST_F(KX3AppObject, OnlyKindZeroMakesAScene) {
    TestApp app;
    EXPECT_EQ(app.createScene(1), nullptr);
    EXPECT_EQ(app.createScene(-1), nullptr);
    // The caller owns the scene that createScene returns, hence the delete at the end. Any kind
    // other than 0 tried here gives null, so callers have to check the result.
    FSceneObject* scene = app.createScene(0);
    ASSERT_NE(scene, nullptr);
    auto* field = dynamic_cast<FieldMap*>(scene);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getMode(), 0);
    delete scene;
}

// The field sits above the application and installs its maker at start-up
// (the test program does as the program does); without it there is no field.
TEST_F(KX3AppObject, TheFieldSceneComesFromTheInstalledMaker) {
    // The maker is one per process, so it is saved and put back. Between the two calls only EXPECT
    // is used: an ASSERT there could leave the test early and all later tests without a field.
    const FieldSceneMaker installed = getFieldSceneMaker();
    ASSERT_NE(installed, nullptr);
    setFieldSceneMaker(nullptr);
    TestApp app;
    EXPECT_EQ(app.createScene(0), nullptr);
    setFieldSceneMaker(installed);
    // The same application now gets its field, which shows that the maker is looked up at each
    // createScene call and not kept from construction.
    FSceneObject* scene = app.createScene(0);
    EXPECT_NE(dynamic_cast<FieldMap*>(scene), nullptr);
    delete scene;
}

TEST_F(KX3AppObject, DeactivationStopsVibrationAndFlushesInputOnlyWithTheSystemScript) {
    TestApp app;
    app.setAutoMode(true);
    // Drops whatever was recorded so far, so that the steps checked below come from setActive
    // alone.
    app.m_inputSteps.clear();
    app.setPadVibration(200, 100, 5.0f);

    // Without the system script: the flag and auto mode only.
    app.setActive(false);
    EXPECT_FALSE(app.isActive());
    EXPECT_FALSE(app.getAutoMode());
    EXPECT_TRUE(app.m_inputSteps.empty());
    EXPECT_FLOAT_EQ(app.m_vibrationTime, 5.0f);

    KX3Script script;
    app.setSystemScript(&script);
    // Going active must not flush: the list is still empty after it. Each deactivation with the
    // script present adds one step instead.
    app.setActive(true);
    EXPECT_TRUE(app.isActive());
    EXPECT_TRUE(app.m_inputSteps.empty()) << "activation only stores the flag";

    // In battle the vibration keeps running, the input is still flushed.
    app.m_battleFlag = 1;
    app.setActive(false);
    EXPECT_FLOAT_EQ(app.m_vibrationTime, 5.0f);
    // The flush is an input step with an elapsed time of 0.
    EXPECT_EQ(app.m_inputSteps, std::vector<float>{0.0f});

    app.m_battleFlag = 0;
    app.setActive(false);
    // Stopping does not cut the vibration dead: the remaining time drops from 5 to 0.15.
    EXPECT_FLOAT_EQ(app.m_vibrationTime, 0.15f);
    EXPECT_EQ(app.m_inputSteps.size(), 2u);

    // The vibration option switched off also keeps it from stopping.
    app.setPadVibration(200, 100, 5.0f);
    // Word 21 set to 1 means vibration is off. The time is set to 5 again first, as the
    // deactivation before had shortened it.
    app.getSystemSaveData().setSetting(21, 1);
    app.setActive(false);
    EXPECT_FLOAT_EQ(app.m_vibrationTime, 5.0f);
    // The script is declared after the application and is destroyed before it, so the pointer has
    // to be taken back while both still exist.
    app.setSystemScript(nullptr);
}

TEST_F(KX3AppObject, GameOptionsFromTheCommandLine) {
    // A slot of -1 means that no option chose one, which differs from slot 0: "-auto_load" without
    // a colon leaves -1, but with a colon and no number it gives 0. When an option is repeated the
    // last valid one counts, so 4 followed by 400 keeps 4 and still reports the refusal.
    struct Case {
        std::vector<std::string> arguments;
        // The name is put into lower case and cut to seven characters: "abcdefghij" becomes
        // "abcdefg".
        const char* map;
        // Sixteen bits wide, which is why the range has to be checked on the full number: cut
        // down, 65537 would become slot 1 and 70000 slot 4464, both valid-looking values for a
        // 16-bit field.
        std::int16_t autoLoad;
        bool refused = false;
    };
    const Case cases[] = {
        {{"-MAP:T0100"}, "t0100", -1},
        {{"-map:abcdefghij"}, "abcdefg", -1},
        {{"-map"}, "", -1},
        {{"-map:"}, "", -1},
        {{"-auto_load:3", "-auto_load:5"}, "", 5},
        {{"-auto_load:"}, "", 0},
        {{"-auto_load"}, "", -1},
        {{"-auto_load:x"}, "", 0},
        {{"-auto_load:319"}, "", 319},
        // Numbers that name no slot are refused, not cut to 16 bits.
        {{"-auto_load:70000"}, "", -1, true},
        {{"-auto_load:65537"}, "", -1, true},
        {{"-auto_load:320"}, "", -1, true},
        {{"-auto_load:-1"}, "", -1, true},
        {{"-auto_load:99999999999999999999999"}, "", -1, true},
        {{"-auto_load:4", "-auto_load:400"}, "", 4, true},
        {{"-mapx:t0100", "-cmd", "-event:1"}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        // The sink is shared by all cases. Without clearing it, one refusal would make every later
        // case look refused.
        m_sink.clear();
        TestApp app;
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments) {
            // The pointers lead into the case's own strings, which stay alive for the whole parse.
            // The cast is there because the parser takes char* like a program's argv.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        app.parseCommandLine(argv.data(), static_cast<std::uint32_t>(argv.size()));
        EXPECT_STREQ(app.getNextMapName(), c.map);
        EXPECT_EQ(app.getAutoLoadSlot(), c.autoLoad);
        EXPECT_EQ(m_sink.contains(1, "names no save slot (0-319); the option is ignored"), c.refused);
    }

    TestApp app;
    // Flags are recognised in any case and with a value they do not use, as in "-screen_half:abc".
    // Note that "-hide_err" works the other way round from the rest: it clears a flag that is 1 by
    // default.
    std::string arguments[] = {"-screen_half:abc", "-use_tty", "-ACTIVE_FORCE", "-hide_err", "-compile",
                               "-print",           "-host:123", "-save_input_log"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    app.parseCommandLine(argv.data(), static_cast<std::uint32_t>(argv.size()));
    EXPECT_EQ(app.getCommandLineFlags().halfSizeWindow, 1);
    EXPECT_EQ(app.getCommandLineFlags().debugConsole, 1);
    EXPECT_EQ(app.getCommandLineFlags().forcedActivity, 1);
    EXPECT_EQ(app.getCommandLineFlags().errorDisplay, 0);
    EXPECT_TRUE(app.isCompileOn());
    EXPECT_TRUE(app.isPrintOn());
    EXPECT_EQ(Zizuz::PFramework::getFrameworkOptions().hostWindow, 23u) << "the value's first character is skipped";
    EXPECT_EQ(app.getInputLogMode(), 1);
    std::string replay = "-load_input_log";
    char* replayArgument = replay.data();
    app.parseCommandLine(&replayArgument, 1);
    // Loading replaces saving: the same application had mode 1 from the parse before, and the
    // later option wins.
    EXPECT_EQ(app.getInputLogMode(), 2);
    // A very long argument is cut, not overrun.
    std::string longMap = "-map:" + std::string(5000, 'q');
    char* longArgument = longMap.data();
    app.parseCommandLine(&longArgument, 1);
    EXPECT_STREQ(app.getNextMapName(), "qqqqqqq");
}

TEST(DataPaths, TheRingHasSixteenBuffersOfData) {
    const char* first = makeDataPath("fonts/font_48.itf");
    // The result points into one of sixteen shared buffers and need not be freed. It stays valid
    // for the next fifteen calls, so code that keeps a path for longer has to copy it.
    EXPECT_STREQ(first, "data/fonts/font_48.itf");
    std::vector<const char*> seen = {first};
    for (int n = 1; n < 16; ++n) {
        seen.push_back(makeDataPath("x"));
        EXPECT_NE(seen.back(), first);
    }
    EXPECT_STREQ(first, "data/fonts/font_48.itf") << "still valid after 15 more";
    const char* again = makeDataPath("scripts/scena/dat/system.dat");
    // The seventeenth call comes round to the first buffer. The old pointer now reads the new
    // path, as the line after this one shows.
    EXPECT_EQ(again, first);
    EXPECT_STREQ(first, "data/scripts/scena/dat/system.dat");
    // Cut at 127 characters.
    EXPECT_EQ(std::strlen(makeDataPath(std::string(300, 'a').c_str())), 127u);
}

TEST(DataPaths, TheGameRootIsThreeFoldersAboveTheProgram) {
    char program[260];
    ASSERT_NE(Platform::getExecutablePath(program, sizeof program), 0u);
    std::string expected = program;
    for (int cut = 0; cut < 3; ++cut) {
        // The first cut takes off the program's own file name and the other two a folder each:
        // /g/bin/x/app gives /g, to which the expected path adds the final slash.
        expected = expected.substr(0, expected.find_last_of('/'));
    }
    char root[260];
    ASSERT_EQ(getGameRootPath(root, sizeof root), 0);
    EXPECT_EQ(std::string(root), expected + "/");
    // A null buffer is answered with the error value 9, where success is 0.
    EXPECT_EQ(getGameRootPath(nullptr, 0), 9);
}

// The members are built in this order and destroyed in reverse, so the user folder and the sink
// exist before the application's constructor reads its settings and are still there when it goes.
class GameDataAreas : public ::testing::Test {
protected:
    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    TestApp m_app;
};

TEST_F(GameDataAreas, ReadsOutOfRangeGiveDefaults) {
    m_app.setWork(511, 42);
    EXPECT_EQ(m_app.getWork(511), 42);
    // An index just past the end reads as 0, and a write there is dropped without effect. The
    // works are 0 to 511 and the flags 0 to 37887.
    EXPECT_EQ(m_app.getWork(512), 0);
    m_app.setFlag(37887);
    EXPECT_TRUE(m_app.checkFlag(37887));
    m_app.setFlag(37888);
    EXPECT_FALSE(m_app.checkFlag(37888)) << "flags stop at 37,888";
    m_app.setFlag(65535);
    EXPECT_FALSE(m_app.checkFlag(65535));

    EXPECT_TRUE(m_app.isItemObtained(312)) << "310-317 are always obtained";
    EXPECT_TRUE(m_app.isItemObtained(310));
    EXPECT_TRUE(m_app.isItemObtained(317));
    EXPECT_FALSE(m_app.isItemObtained(318));
    EXPECT_FALSE(m_app.isItemObtained(5000));

    KX3App::CharacterStatus status;
    // Filled with values that differ from the defaults, so that the copy for index 64 can be seen
    // to overwrite them. An invalid index does not leave the target alone: it resets it, with
    // level 1 and 0 hp.
    status.level = 99;
    status.hp = 7;
    m_app.getCharacterStatus(3)->hp = 500;
    m_app.copyCharacterStatus(&status, 3);
    EXPECT_EQ(status.hp, 500);
    m_app.copyCharacterStatus(&status, 64);
    EXPECT_EQ(status.level, 1);
    EXPECT_EQ(status.hp, 0);
    const KX3App::CharacterStatus blank;
    // Compares the whole structure, so fields that the two checks above do not name have to be at
    // their defaults too.
    EXPECT_EQ(std::memcmp(&status, &blank, sizeof status), 0);
    EXPECT_EQ(m_app.getCharacterStatus(64), nullptr);
    EXPECT_EQ(m_app.getStatusBonus(64), nullptr);

    m_app.setRewardPurchaseCount(1, 4);
    m_app.setRewardPurchaseCount(255, 9);
    EXPECT_EQ(m_app.getRewardPurchaseCount(1), 4);
    EXPECT_EQ(m_app.getRewardPurchaseCount(255), 9);
    // Ids run from 1 to 255. Outside them the answer is 15, not 0, so a caller that takes 0 for
    // "never bought" does not mistake an invalid id for that.
    EXPECT_EQ(m_app.getRewardPurchaseCount(0), 15);
    EXPECT_EQ(m_app.getRewardPurchaseCount(256), 15);

    // Work 27 holds the option. 1 and 2 add 50 and 100 levels, and any other value tried, negative
    // ones included, adds none.
    const std::pair<std::int32_t, std::int32_t> offsets[] = {{0, 0}, {1, 50}, {2, 100}, {3, 0}, {-1, 0}};
    for (const auto& [option, offset] : offsets) {
        m_app.setWork(27, option);
        EXPECT_EQ(m_app.getLevelOffset(), offset) << option;
    }
}

TEST_F(GameDataAreas, ClearingLocalFlagsReportsOnlyFlags256To767) {
    for (const std::uint16_t flag : {5, 255, 256, 300, 767, 768}) {
        m_app.setFlag(flag);
    }
    // Setting flags reaches the tracker as well, so it is reset between setting and clearing to
    // leave the changes of the clearing alone.
    m_app.getMissionTracker().reset();
    // Clears flags 0 to 767 and stops before 768. Of the six flags set, five are cleared and three
    // of these are reported.
    m_app.clearLocalFlags();
    EXPECT_FALSE(m_app.checkFlag(5)) << "cleared, not reported";
    EXPECT_FALSE(m_app.checkFlag(255));
    EXPECT_FALSE(m_app.checkFlag(256));
    EXPECT_FALSE(m_app.checkFlag(300));
    EXPECT_FALSE(m_app.checkFlag(767));
    EXPECT_TRUE(m_app.checkFlag(768));
    // Flags 256-767 are reported; those that were clear already change nothing.
    const MissionMgr& tracker = m_app.getMissionTracker();
    ASSERT_EQ(tracker.getChangeCount(), 3u);
    // The reports come in rising order of the flags, which lets the loop compare them by position.
    const std::uint32_t cleared[] = {256, 300, 767};
    for (std::uint32_t n = 0; n < tracker.getChangeCount(); ++n) {
        EXPECT_EQ(tracker.getChange(n).kind, 47);
        EXPECT_EQ(tracker.getChange(n).index, cleared[n]);
        EXPECT_EQ(tracker.getChange(n).oldValue, 1);
        EXPECT_EQ(tracker.getChange(n).newValue, 0);
    }
    EXPECT_TRUE(tracker.isMasterDirty());
}

TEST_F(GameDataAreas, WorkChangesAreReportedInSixteenBits) {
    m_app.setWork(13, 0x12345);
    m_app.getMissionTracker().reset();
    m_app.setWork(13, 0);
    ASSERT_EQ(m_app.getMissionTracker().getChangeCount(), 1u);
    const MissionMgr::Change& change = m_app.getMissionTracker().getChange(0);
    EXPECT_EQ(change.kind, 48);
    EXPECT_EQ(change.index, 13u);
    // The work itself holds more than the report does: 0x12345 loses its upper bits and is
    // reported as 0x2345. Two values that differ only above bit 15 look equal in a report.
    EXPECT_EQ(change.oldValue, 0x2345);
    EXPECT_EQ(m_app.getWork(13), 0);
    // Needed because the change above has already marked the tracker dirty, and the next check is
    // about the flag staying clear.
    m_app.getMissionTracker().reset();
    m_app.setWork(13, 0);
    EXPECT_FALSE(m_app.getMissionTracker().isMasterDirty()) << "the same value marks nothing";
    m_app.setWork(512, 1);
    EXPECT_EQ(m_app.getMissionTracker().getChangeCount(), 0u) << "neither the same value nor an invalid work";
}

TEST_F(GameDataAreas, TheMenuCharacterFlagSetFollowsFlag826ThenInfinity) {
    // Bits 4, 5 and 0 are kept per set.
    m_app.set_menu_chr_flag(5, 0x10, 0);
    // The last argument names the set, and -1 in a check means the set in force: 2 while flag 826
    // is on, else 1 while flag 29256 is on, else 0. One bit per set is enough to tell which one
    // answered.
    m_app.set_menu_chr_flag(5, 0x20, 1);
    m_app.set_menu_chr_flag(5, 0x01, 2);
    EXPECT_TRUE(m_app.check_menu_chr_flag(5, 0x10, -1));
    m_app.setFlag(29256);  // Infinity mode
    EXPECT_TRUE(m_app.check_menu_chr_flag(5, 0x20, -1));
    EXPECT_FALSE(m_app.check_menu_chr_flag(5, 0x10, -1));
    m_app.setFlag(826);
    EXPECT_TRUE(m_app.check_menu_chr_flag(5, 0x01, -1)) << "826 wins over Infinity mode";
    EXPECT_FALSE(m_app.check_menu_chr_flag(5, 0x20, -1));
    // With an explicit set the two flags play no part: set 0 still has its 0x10 although set 2 is
    // in force.
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 0), 0x10u);
    // Character ids end at 63. An invalid one gives false even for a mask of all bits, and is
    // reported in the log.
    EXPECT_FALSE(m_app.check_menu_chr_flag(64, 0xFFFFFFFF, 0));
    EXPECT_TRUE(m_sink.contains(1, "check_menu_chr_flag(): chrid(64) is invalid. (max chrid is 63)"));
}

TEST_F(GameDataAreas, SealingTheSystemSaveWritesItsHeaderAndHash) {
    SystemSaveData& data = m_app.getSystemSaveData();
    EXPECT_FALSE(SystemSaveData::hasValidHeader(data.bytes));
    data.setSystemFlag(0, true);
    data.setSystemFlag(255, true);
    data.setSystemFlag(256, true);
    EXPECT_TRUE(m_app.checkSystemFlag(255));
    EXPECT_FALSE(m_app.checkSystemFlag(256));
    m_app.setWork(3, 0x104);
    m_app.sealSystemSaveData();
    // The header is four 32-bit words ahead of the data: the third is the total size, 3488, and
    // the fourth a hash over what follows, 3488 - 16 = 3472 bytes. It is copied out with memcpy
    // because the save is plain bytes.
    std::uint32_t header[4];
    std::memcpy(header, data.bytes, sizeof header);
    EXPECT_EQ(header[0], 1u);
    EXPECT_EQ(header[1], 7u);
    EXPECT_EQ(header[2], 3488u);
    EXPECT_EQ(header[3], nameHash(data.bytes + 16, 3472));
    // The chapter comes from work 3 and has one byte here, so 0x104 is stored as 0x04.
    EXPECT_EQ(data.bytes[16 + 1], 0x04) << "the chapter's low byte";
    EXPECT_EQ(data.bytes[16 + 4], 0x01) << "system flag 0";
    // System flag n is bit n % 8 of data byte 4 + n / 8: flag 255 is the top bit of byte 4 + 31 =
    // 35. There are 256 of them, so flag 256 was not stored.
    EXPECT_EQ(data.bytes[16 + 35], 0x80) << "system flag 255";
    std::uint16_t firstSetting;
    std::memcpy(&firstSetting, data.bytes + 16 + 3352, 2);
    EXPECT_EQ(firstSetting, 7);
    EXPECT_TRUE(SystemSaveData::hasValidHeader(data.bytes));
    // Any changed data byte changes the hash.
    data.bytes[16 + 2000] ^= 1;
    // The hash is worked out at sealing, not on each change, so the data has to be sealed again
    // after an edit for the header to match.
    m_app.sealSystemSaveData();
    std::uint32_t resealed;
    std::memcpy(&resealed, data.bytes + 12, 4);
    EXPECT_NE(resealed, header[3]);
    m_app.clearSystemFlags();
    EXPECT_FALSE(m_app.checkSystemFlag(0));
}

TEST_F(GameDataAreas, MapNamesAndTheMapChangeRequest) {
    m_app.setCurrentMapName("C0100");
    m_app.setNextMapName("abc");
    EXPECT_STREQ(m_app.getNextMapName(), "abc");
    EXPECT_STREQ(m_app.getPreviousMapName(), "") << "three characters keep the previous name";
    // A name longer than three characters moves the current map to the previous one, in lower
    // case. The new name is cut to seven, so the final Z is lost.
    m_app.setNextMapName("T0200XYZ");
    EXPECT_STREQ(m_app.getNextMapName(), "t0200xy");
    EXPECT_STREQ(m_app.getPreviousMapName(), "c0100");

    EXPECT_TRUE(m_app.requestMapChange("r0300", "Gate", 0, true, false));
    EXPECT_TRUE(m_app.isMapChangePending());
    EXPECT_STREQ(m_app.getNextMapName(), "r0300");
    EXPECT_STREQ(m_app.getEntryName(), "Gate");
    EXPECT_STREQ(m_app.getCurrentMapName(), "") << "asked to clear the current name";
    EXPECT_EQ(m_app.getStateFlags() & 0x4u, 0x4u);
    // A second request before the first is taken changes nothing.
    EXPECT_TRUE(m_app.requestMapChange("t9999", nullptr, 0, false, false));
    EXPECT_STREQ(m_app.getNextMapName(), "r0300");
    EXPECT_STREQ(m_app.getEntryName(), "Gate");
    // Until this is called the first request blocks any other. After it a request without an entry
    // name empties the old one instead of keeping "Gate".
    m_app.clearMapChangePending();
    EXPECT_TRUE(m_app.requestMapChange("t9999", nullptr, 0, false, false));
    EXPECT_STREQ(m_app.getEntryName(), "");
}

// How the screen leaves for the next map: kind 2 cuts to black, a change
// that stops the music fades out over 0.3 s, any other goes under the
// loading screen's black; a script's own fade (not kind 1) is left alone.
TEST_F(GameDataAreas, TheMapChangeRequestChoosesHowTheScreenGoes) {
    // The last four fields describe fade channel 0 and the loading screen after the request. A
    // case with heldKind starts a fade of 2 seconds first, so a duration of 2.0 afterwards means
    // that the request left it running.
    struct Case {
        const char* what;
        std::int32_t fadeKind;
        bool stopBgm;
        std::int32_t heldKind;  // -1: channel 0 idle before the request
        std::int16_t state;
        float duration;
        std::int32_t kind;
        std::int32_t loadingMode;
    };
    const Case cases[] = {
        {"kind 2", 2, false, -1, 3, 0.0f, 2, 0},
        {"kind 2 over a held fade", 2, false, 0, 3, 0.0f, 2, 0},
        {"music stops", 0, true, -1, 1, 0.3f, 0, 0},
        {"plain", 0, false, -1, 0, 0.0f, 0, 1},
        {"after a kind-1 fade", 0, false, 1, 1, 2.0f, 1, 1},
        {"a script's fade holds", 0, true, 3, 1, 2.0f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application for each case, because a fade or a pending request left from one case
        // would decide the outcome of the next.
        const auto app = std::make_unique<TestApp>();
        if (c.heldKind >= 0) {
            app->fadeOut(0, c.heldKind, 2.0f, 1.0f);
        }
        EXPECT_TRUE(app->requestMapChange("r0300", nullptr, c.fadeKind, false, c.stopBgm));
        const KX3App::FadeChannels& fades = app->getFadeChannels();
        EXPECT_EQ(fades.state[0], c.state);
        EXPECT_FLOAT_EQ(fades.duration[0], c.duration);
        EXPECT_EQ(fades.kind[0], c.kind);
        // This separates the two cases that keep their fade: after kind 1 the loading screen still
        // takes over, mode 1, while under a script's kind 3 it stays at 0, even though that
        // request also stops the music.
        EXPECT_EQ(app->getNowLoadingRenderer().getMode(), c.loadingMode);
    }
}

TEST_F(GameDataAreas, SetupGameDataRequestsTheFirstMap) {
    struct Case {
        const char* requested;
        const char* first;
    };
    const Case cases[] = {{"", "tlogo"}, {"abc", "tlogo"}, {"t0100", "t0100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        TestApp app;
        app.setNextMapName(c.requested);
        // Flag and work are dirtied first to show that the set-up clears the game data. The
        // requested map name is set before it as well but survives, unless it is as short as "" or
        // "abc", which fall back to "tlogo".
        app.setFlag(100);
        app.setWork(100, 3);
        EXPECT_EQ(app.setupGameData(), 0);
        EXPECT_STREQ(app.getNextMapName(), c.first);
        EXPECT_STREQ(app.getEntryName(), "DefaultEntry");
        EXPECT_FALSE(app.checkFlag(100));
        EXPECT_EQ(app.getWork(100), 0);
        EXPECT_FALSE(app.getMissionTracker().isMasterDirty()) << "the tables load into a reset manager";
        EXPECT_TRUE(app.getEffectMgr().isCreated());
    }
}

// The system script is made by the installed script machine; without one the
// game starts without it and nothing else of the set-up changes.
TEST_F(GameDataAreas, TheSystemScriptComesFromTheInstalledMachine) {
    // One machine for the whole process, as with the field maker: it is saved here and installed
    // again in the last line. The checks in between are EXPECTs, so a failure still gets there.
    ScriptMachine* installed = getScriptMachine();
    ASSERT_NE(installed, nullptr);
    {
        // The inner block destroys this application, with the system script it got, while the
        // machine that made the script is still installed.
        TestApp app;
        EXPECT_EQ(app.setupGameData(), 0);
        EXPECT_NE(app.getSystemScript(), nullptr);
    }
    setScriptMachine(nullptr);
    {
        TestApp app;
        EXPECT_EQ(app.setupGameData(), 0);
        EXPECT_EQ(app.getSystemScript(), nullptr);
        EXPECT_STREQ(app.getNextMapName(), "tlogo");
    }
    setScriptMachine(installed);
}

}  // namespace
