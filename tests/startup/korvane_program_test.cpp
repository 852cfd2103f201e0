// The game program as a player starts it from its game root: hidden under the
// test's X server until a termination signal, through a command file in a
// window on the Vulkan device, and with the help option. Each run has a
// fresh per-user folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Starts the program with the arguments; once it reports its first frame,
// and the delay has passed, sends SIGTERM (a negative delay sends none);
// collects its output until it ends.
// A device named chooses it (a Vulkan device that cannot be had then fails
// the start-up instead of falling back to the null device).
ProgramRun runKorvane(const std::vector<std::string>& arguments, int terminateAfterMilliseconds,
                      const char* device = nullptr) {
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
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(got));
        if (!signalled && run.output.find("<< loadSystemEffects ----- end") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(terminateAfterMilliseconds));
            kill(child, SIGTERM);
            signalled = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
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
    std::filesystem::remove(KORVANE_GAME_ROOT "/replay_frame.bmp");
    const ProgramRun run =
        runKorvane({"-vsync=1", "-script=" KORVANE_SOURCE_DIR "/tests/data/demo/replay.txt"}, -1, "vulkan");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, kStartUpAndShutdown));
    EXPECT_EQ(run.output.find("korvane: 0 frames run"), std::string::npos) << run.output;
    EXPECT_TRUE(inOrder(run.output, {" frames run", "korvane: engine stopped with exit code 0"}));
    EXPECT_TRUE(std::filesystem::exists(KORVANE_GAME_ROOT "/replay_frame.bmp"));
    std::filesystem::remove(KORVANE_GAME_ROOT "/replay_frame.bmp");
}

TEST(KorvaneProgram, HelpPrintsTheUsageAndEndsWithZero) {
    const ProgramRun run = runKorvane({"-help"}, -1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Usage: korvane -resolution=<resolution>"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("load asset"), std::string::npos) << "no start-up";
}

}  // namespace
