/*
 * Feeds single command line arguments to the option parser and checks the three places where
 * results land: the start-up flags, the display settings and the process-wide options. The log is
 * captured as well, since a changed setting is reported while a value equal to the current one is
 * not. Arguments are parsed one after another into the same objects, so later ones act on what
 * earlier ones left.
 */
#include "engine/framework/framework_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/framework/framework_test_support.h"

namespace {

using Zizuz::PFramework::DisplaySettings;
using Zizuz::PFramework::getFrameworkOptions;
using Zizuz::PFramework::parseFrameworkOption;
using Zizuz::PFramework::StartupFlags;

class FrameworkOptions : public ::testing::Test {
protected:
    // The options are shared by the whole process, so they are reset on both sides of a test;
    // otherwise a value parsed here would show up in the next one.
    void SetUp() override { Zizuz::PFramework::resetFrameworkOptions(); }
    void TearDown() override { Zizuz::PFramework::resetFrameworkOptions(); }
    void parse(std::initializer_list<const char*> arguments) {
        for (const char* argument : arguments) {
            parseFrameworkOption(m_flags, argument, m_settings);
        }
    }
    StartupFlags m_flags;
    DisplaySettings m_settings;
    // Captures from the fixture's construction on and puts the previous log callback back when the
    // fixture is destroyed.
    FrameworkTest::LogCapture m_log;
};

TEST_F(FrameworkOptions, ResolutionPresetsIgnoreCaseButOptionNamesDoNot) {
    struct Case {
        const char* argument;
        std::uint32_t width, height, outputMode;
    };
    // The cases that expect 1280 x 720 with mode 2 are the ones that must be ignored: a capital in
    // the option name, or no leading "-" or "/". They show the untouched defaults, which is why
    // each case gets new settings.
    const Case cases[] = {
        {"-resolution=1080P", 1920, 1080, 3}, {"-Resolution=1080p", 1280, 720, 2}, {"/resolution=480i", 720, 480, 0},
        {"-resolution=768p_2", 1366, 768, 15}, {"-resolution=1440p", 2560, 1440, 5}, {"-resolution=2160p", 3840, 2160, 11},
        {"-resolution=664P", 1176, 664, 13},  {"-resolution=1152p", 2048, 1152, 17}, {"resolution=1080p", 1280, 720, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        DisplaySettings settings;
        StartupFlags flags;
        parseFrameworkOption(flags, c.argument, settings);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.outputMode, c.outputMode);
    }
}

TEST_F(FrameworkOptions, ResolutionLogsOnlyWhatChanged) {
    // 720p equals the default size, so nothing changes and nothing is logged.
    parse({"-resolution=720p"});
    EXPECT_TRUE(m_log.lines().empty());
    parse({"-resolution=999p"});
    ASSERT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.lines()[0], "1:The window output resolution is unsupported\n");
    m_log.clear();
    // Width and height are logged separately, and the second option reports its change from the
    // first one's result, 1920 to 720, not from the default. The output mode changes without a
    // line of its own.
    parse({"-resolution=1080p", "-resolution=576p"});
    const std::vector<std::string> expected = {
        "0:The window width has been changed from 1280 to 1920 due to the \"resolution\" command line argument\n",
        "0:The window height has been changed from 720 to 1080 due to the \"resolution\" command line argument\n",
        "0:The window width has been changed from 1920 to 720 due to the \"resolution\" command line argument\n",
        "0:The window height has been changed from 1080 to 576 due to the \"resolution\" command line argument\n",
    };
    EXPECT_EQ(m_log.lines(), expected);
    EXPECT_EQ(m_settings.outputMode, 1u);
}

TEST_F(FrameworkOptions, VsyncAndMsaaLogTheirChanges) {
    // The vsync value reads the other way round: 0 leaves vsync on, 1 turns it off, and the 2
    // further down turns it on again. Both arguments here match the defaults, so the log stays
    // empty.
    parse({"-vsync=0", "-msaa=4"});
    EXPECT_EQ(m_settings.vsync, 1);
    EXPECT_TRUE(m_log.lines().empty());
    parse({"-vsync=1"});
    EXPECT_EQ(m_settings.vsync, 0);
    parse({"-vsync=2", "-msaa=8"});
    EXPECT_EQ(m_settings.vsync, 1);
    EXPECT_EQ(m_settings.sampleCount, 8u);
    const std::vector<std::string> expected = {
        "0:V sync has been toggled due to the \"vsync\" command line argument (now OFF)\n",
        "0:V sync has been toggled due to the \"vsync\" command line argument (now ON)\n",
        "0:The number of MSAA samples has been changed from 4 to 8 due to the \"msaa\" command line argument\n",
    };
    EXPECT_EQ(m_log.lines(), expected);
}

TEST_F(FrameworkOptions, SwitchesValuesAndIgnoredArguments) {
    // The program path, an empty string, a null pointer, an unknown option and a bare word must
    // all pass without effect or log line. "-hiddenWindow" still sets hidden, so that name is not
    // matched whole, unlike "-session".
    parse({"/usr/games/korvane", "", nullptr, "-novr", "/forcevr", "-hiddenWindow", "-script=C:\\run.txt",
           "-log=my-host.txt", "-input=in.txt", "-timestep=0.01666", "-testNum=7", "-checkerBoard=2",
           "-10bitoutput=3", "/host=5", "-unknown=1", "plain"});
    EXPECT_EQ(m_flags.noVr, 1);
    EXPECT_EQ(m_flags.forceVr, 1);
    EXPECT_EQ(m_flags.usageRequested, 0);
    EXPECT_EQ(m_settings.hidden, 1);
    // The setting is a switch: the argument's 3 is stored as 1.
    EXPECT_EQ(m_settings.tenBitOutput, 1);
    const auto& options = getFrameworkOptions();
    EXPECT_STREQ(options.commandFilePath, "C:\\run.txt");
    EXPECT_STREQ(options.logFilePath, "my-host.txt");
    EXPECT_STREQ(options.inputFilePath, "in.txt");
    EXPECT_FLOAT_EQ(options.timestepOption, 0.01666f);
    EXPECT_EQ(options.testNumber, 7);
    EXPECT_STREQ(options.checkerBoardOption, "2");
    // "/host=" sets the handle only; embedding is the start-up's "-host=" scan.
    EXPECT_EQ(options.hostWindow, 5u);
    EXPECT_EQ(options.hosted, 0);
    EXPECT_EQ(m_settings.width, 1280u);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FrameworkOptions, PlaySessionSwitches) {
    // The extra "s" keeps "-sessions" from switching the session on, while the frame number after
    // it is still read.
    parse({"korvane", "-sessions", "-dumpFrame=12"});
    EXPECT_EQ(getFrameworkOptions().playSession, 0) << "the name is matched whole";
    EXPECT_EQ(getFrameworkOptions().dumpFrame, 12);
    parse({"korvane", "-session", "/dumpFrame=x", "-picturesOnlyNot"});
    EXPECT_EQ(getFrameworkOptions().playSession, 1);
    // "x" is not a number and yields 0, which replaces the 12 parsed before.
    EXPECT_EQ(getFrameworkOptions().dumpFrame, 0);
    EXPECT_EQ(getFrameworkOptions().picturesOnly, 0) << "the name is matched whole";
    parse({"korvane", "-picturesOnly"});
    EXPECT_EQ(getFrameworkOptions().picturesOnly, 1);
}

TEST_F(FrameworkOptions, HelpNamesAndTheUsageText) {
    for (const char* help : {"-h", "-help", "/?"}) {
        StartupFlags flags;
        parseFrameworkOption(flags, help, m_settings);
        EXPECT_EQ(flags.usageRequested, 1) << help;
    }
    StartupFlags flags;
    // "-help" must match whole, so a longer name does not ask for the usage text.
    parseFrameworkOption(flags, "-helpme", m_settings);
    EXPECT_EQ(flags.usageRequested, 0);
    // The path mixes both kinds of slash; the name starts after the last one, whichever kind it
    // is. The usage lines are logged at level 2.
    Zizuz::PFramework::logUsage("C:\\games\\bin/korvane");
    const std::vector<std::string> expected = {
        "2:Usage: korvane -resolution=<resolution> -msaa=<msaa> -vsync<vsync> -host=<host> -script=<C:\\script.txt>\n",
        "2:-? -help\n", "2:\n"};
    EXPECT_EQ(m_log.lines(), expected);
    EXPECT_STREQ(Zizuz::PFramework::getProgramName("korvane"), "korvane");
}

}  // namespace
