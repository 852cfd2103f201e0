// The game program as a player starts it from its game root: hidden under the
// test's X server until a termination signal, through a command file in a
// window on the Vulkan device, and with the help option. Each run has a
// fresh per-user folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmp_reader.h"
#include "tests/startup/window_close.h"
#include "tests/support/png_writer.h"
#include "tests/support/title_pictures.h"
#include "tools/demo/demo_title_images.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// How a run is ended once its first map is entered: a termination signal,
// or the window's close as a player's click on its close box sends it (the
// window manager's delete request; the test's server runs none).
enum class Ending { kTerminate, kCloseWindow };

// Starts the program with the arguments; once it has entered its first map
// (the end of the first map's load, covered by the loading screen's black),
// and the delay has passed, ends it as asked (a negative delay ends nothing);
// collects its output until it ends.
// A device named chooses it (a Vulkan device that cannot be had then fails
// the start-up instead of falling back to the null device).
ProgramRun runKorvane(const std::vector<std::string>& arguments, int terminateAfterMilliseconds,
                      const char* device = nullptr, Ending ending = Ending::kTerminate) {
    char userRoot[] = "/tmp/korvane_program_XXXXXX";
    EXPECT_NE(mkdtemp(userRoot), nullptr);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        setenv("KORVANE_USER_ROOT", userRoot, 1);
        if (device != nullptr) {
            setenv("KORVANE_D3D11_DEVICE", device, 1);
        }
        std::vector<char*> argv{const_cast<char*>(KORVANE_PROGRAM)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(KORVANE_PROGRAM, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    ProgramRun run;
    char buffer[4096];
    bool signalled = terminateAfterMilliseconds < 0;
    // A program that does not end on its window's close is killed after a
    // while (its exit code is then -1), so the test fails instead of hanging.
    std::atomic<bool> ended{false};
    std::thread watchdog;
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(got));
        if (!signalled && run.output.find("FieldMap::initField end(") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(terminateAfterMilliseconds));
            if (ending == Ending::kTerminate) {
                kill(child, SIGTERM);
            } else {
                EXPECT_TRUE(ZizuzTest::closeWindowsTitled("(x64)")) << "the program's window";
                watchdog = std::thread([&ended, child] {
                    for (int n = 0; n < 1200 && !ended; ++n) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    if (!ended) {
                        kill(child, SIGKILL);
                    }
                });
            }
            signalled = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ended = true;
    if (watchdog.joinable()) {
        watchdog.join();
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(userRoot);
    return run;
}

// Whether the lines appear in this order.
::testing::AssertionResult inOrder(const std::string& output, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = output.find(line, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "\"" << line << "\" missing or out of order in:\n" << output;
        }
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

const std::vector<std::string> kStartUpAndShutdown = {
    "CurrentDirectory: [" KORVANE_GAME_ROOT "/]",
    "load asset: I_SYSTEM",
    "load asset: S_SHADER",
    "load asset: I_FILTER",
    "load asset: I_SIMPLE_PARTICLE",
    "load asset: O_S00ETC99",
    "KX3Script::CommonInit()",
    ">> loadSystemEffects ----- start",
    "<< loadSystemEffects ----- end",
    "KX3Script::CommonRelease()",
    "unload asset: I_SYSTEM",
    "unload asset: O_S00ETC99",
};

TEST(KorvaneProgram, HiddenRunsFramesUntilTerminatedAndEndsWithZero) {
    const ProgramRun run = runKorvane({"-hidden"}, 1000);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, kStartUpAndShutdown));
    EXPECT_NE(run.output.find(" frames run"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("korvane: 0 frames run"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("korvane: engine stopped with exit code 0"), std::string::npos) << run.output;
    EXPECT_TRUE(inOrder(run.output, {"FieldMap::LoadMap(data/ops/tlogo.ops)", "FieldMap::initField end(tlogo,DefaultEntry)",
                                     "FieldMap::exitScene()"}));
}

// A player closing the program's window ends the game: the field is left,
// shutdown releases what start-up loaded, the exit code is 0.
TEST(KorvaneProgram, ClosingTheWindowEndsTheGameWithZero) {
    const ProgramRun run = runKorvane({}, 500, nullptr, Ending::kCloseWindow);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, {"FieldMap::initField end(tlogo,DefaultEntry)", "FieldMap::exitScene()"}));
    EXPECT_TRUE(inOrder(run.output, kStartUpAndShutdown));
    EXPECT_NE(run.output.find("korvane: engine stopped with exit code 0"), std::string::npos) << run.output;
}

// A first map named on the command line is the map the start-up requests:
// the field enters the demo's walkable map, reading its neighbour's
// description for the way back.
TEST(KorvaneProgram, HiddenEntersTheMapTheCommandLineNames) {
    const ProgramRun run = runKorvane({"-hidden", "-map:demo01"}, 500);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, {"FieldMap::LoadMap(data/ops/demo01.ops)", "FieldMap::loadNearMapOps(data/ops/tlogo.ops)",
                                     "EntryName:[DefaultEntry]", "FieldMap::initField end(demo01,DefaultEntry)",
                                     "korvane: engine stopped with exit code 0"}));
    EXPECT_EQ(run.output.find("could not"), std::string::npos) << run.output;
}

// The demo replay in a window of the test's X server, on Mesa's software
// Vulkan, from the game root; its picture lands in the game root.
TEST(KorvaneProgram, PlaysTheDemoReplayInAWindowOnVulkanAndQuitsWithZero) {
    // The road's picture checks: the title, the menu, the field, the return
    // from the battle, the walk up to the map's character, her talk, her two
    // choice menus, the opened box and the HUD with the box's notice.
    const char* const pictures[] = {KORVANE_GAME_ROOT "/road_title.bmp",  KORVANE_GAME_ROOT "/road_menu.bmp",
                                    KORVANE_GAME_ROOT "/road_field.bmp",  KORVANE_GAME_ROOT "/road_return.bmp",
                                    KORVANE_GAME_ROOT "/road_walked.bmp", KORVANE_GAME_ROOT "/road_talk.bmp",
                                    KORVANE_GAME_ROOT "/road_ways.bmp",   KORVANE_GAME_ROOT "/road_rest.bmp",
                                    KORVANE_GAME_ROOT "/road_box.bmp",    KORVANE_GAME_ROOT "/road_hud.bmp"};
    for (const char* picture : pictures) {
        std::filesystem::remove(picture);
    }
    // At 720p, as CI plays the road everywhere (its pictures are judged by
    // the in-process replay), the window showing the frames the pictures show.
    const ProgramRun run =
        runKorvane({"-vsync=1", "-resolution=720p", "-picturesOnly", "-script=" KORVANE_SOURCE_DIR "/tests/data/demo/replay.txt"},
                   -1, "vulkan");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, kStartUpAndShutdown));
    EXPECT_EQ(run.output.find("korvane: 0 frames run"), std::string::npos) << run.output;
    EXPECT_TRUE(inOrder(run.output, {" frames run", "korvane: engine stopped with exit code 0"}));
    for (const char* picture : pictures) {
        EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
        std::filesystem::remove(picture);
    }
}

// A presented frame the program wrote into its game root, kept as a PNG in
// the build folder to look at.
ZizuzTest::Bitmap presentedFrame(const std::string& name) {
    ZizuzTest::Bitmap picture;
    const std::string path = KORVANE_GAME_ROOT "/" + name + ".bmp";
    EXPECT_TRUE(picture.read(path)) << path;
    std::filesystem::remove(path);
    if (picture.width != 0) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string png = std::string(folder != nullptr ? folder : KORVANE_GAME_ROOT) + "/" + name + ".png";
        EXPECT_TRUE(ZizuzTest::writeRgbPng(png, picture.rgbRows().data(), picture.width, picture.height)) << png;
    }
    return picture;
}

using ZizuzTest::nearColour;
using ZizuzTest::pixelAt;

// The title as a player meets it, in a window of the test's X server on
// Mesa's software Vulkan: start-up through the logo into the press-start
// layer, then the start press into the main menu (tests/data/demo/title.txt).
// The title's main menu: New Game, Load, Special, Prologue, Options, Quit.
constexpr std::uint32_t kMainEntries = 6;

TEST(KorvaneProgram, StartsThroughTheLogoIntoThePressStartLayerAndTheMainMenu) {
    for (const char* name : {"title_press_start", "title_main_menu"}) {
        std::filesystem::remove(std::string(KORVANE_GAME_ROOT "/") + name + ".bmp");
    }
    const ProgramRun run = runKorvane(
        {"-vsync=1", "-picturesOnly", "-script=" KORVANE_SOURCE_DIR "/tests/data/demo/title.txt"}, -1, "vulkan");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, {"FieldMap::initField end(tlogo,DefaultEntry)", "playMovie(kx3_logo)",
                                     "FieldMap::initField end(title00,DefaultEntry)",
                                     "PApplication::screenshot: title_press_start.bmp",
                                     "PApplication::screenshot: title_main_menu.bmp",
                                     "korvane: engine stopped with exit code 0"}));

    const ZizuzTest::Bitmap start = presentedFrame("title_press_start");
    ASSERT_NE(start.width, 0u);
    // The black bands over the top and bottom 54 rows, the art between them
    // with its marked top rows first (not flipped).
    for (float x : {40.0f, 960.0f, 1880.0f}) {
        EXPECT_TRUE(nearColour(pixelAt(start, x, 20.0f), 0x000000u)) << "top band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(start, x, 50.0f), 0x000000u)) << "top band's last rows at " << x;
        EXPECT_TRUE(nearColour(pixelAt(start, x, 1060.0f), 0x000000u)) << "bottom band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(start, x, 1030.0f), 0x000000u)) << "bottom band's first rows at " << x;
    }
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtTopPoints) {
        EXPECT_TRUE(nearColour(pixelAt(start, at.x, at.y), DemoTool::kTitleSkyTopColour)) << "the sky's top at " << at.x;
    }
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtPoints) {
        EXPECT_TRUE(nearColour(pixelAt(start, at.x, at.y), TitlePictures::artColourAt(at.x, at.y)))
            << "the art at " << at.x << ", " << at.y;
    }
    // The press-start letters lit inside their rectangle (544, 782)-(1376,
    // 846).
    std::uint32_t lit = 0;
    for (float x = 544.0f; x < 1376.0f; x += 4.0f) {
        const std::array<std::uint8_t, 3> p = pixelAt(start, x, 814.0f);
        lit += std::min({p[0], p[1], p[2]}) > 140 ? 1 : 0;
    }
    EXPECT_GT(lit, 20u) << "the press-start letters";

    const ZizuzTest::Bitmap menu = presentedFrame("title_main_menu");
    ASSERT_NE(menu.width, 0u);
    EXPECT_TRUE(nearColour(pixelAt(menu, 960.0f, 20.0f), 0x000000u)) << "top band";
    EXPECT_TRUE(nearColour(pixelAt(menu, 960.0f, 1060.0f), 0x000000u)) << "bottom band";
    // Every entry's label on its plate, entry 0 (at (156, 550)) in its
    // cell's selected row, the entries below in their normal rows.
    for (std::uint32_t n = 0; n < kMainEntries; ++n) {
        const TitlePictures::EntryPixels pixels = TitlePictures::entryPixels(
            [&menu](float x, float y) { return pixelAt(menu, x, y); },
            TitlePictures::entryAt(true, n, kMainEntries), n == 0);
        EXPECT_GT(pixels.letters, pixels.points / 40) << "entry " << n << "'s letters";
        EXPECT_GT(pixels.plate, pixels.points / 3) << "entry " << n << "'s plate";
    }
    // The cursor beside the selected entry only.
    EXPECT_TRUE(nearColour(pixelAt(menu, 110.0f, 590.0f), 0xE8C050u, 40)) << "the cursor";
    EXPECT_FALSE(nearColour(pixelAt(menu, 110.0f, 656.0f), 0xE8C050u, 40)) << "no cursor at entry 1";
    // The title picture behind the menu, the press-start layer gone.
    const TitlePictures::ScreenPoint& sky = TitlePictures::kPicturePoint;
    EXPECT_TRUE(nearColour(pixelAt(menu, sky.x, sky.y), TitlePictures::pictureColourAt(sky.x, sky.y)))
        << "the title picture";
}

TEST(KorvaneProgram, HelpPrintsTheUsageAndEndsWithZero) {
    const ProgramRun run = runKorvane({"-help"}, -1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Usage: korvane -resolution=<resolution>"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("load asset"), std::string::npos) << "no start-up";
}

}  // namespace
