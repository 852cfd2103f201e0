// The game program as a player starts it: hidden under the test's X server
// until a termination signal, and with the help option.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Starts the program with one argument; once it reports that it runs, and
// the delay has passed, sends SIGTERM (a negative delay sends none); collects
// its output until it ends.
ProgramRun runKorvane(const char* argument, int terminateAfterMilliseconds) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        execl(KORVANE_PROGRAM, KORVANE_PROGRAM, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    ProgramRun run;
    char buffer[4096];
    bool signalled = terminateAfterMilliseconds < 0;
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(got));
        if (!signalled && run.output.find("korvane: running") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(terminateAfterMilliseconds));
            kill(child, SIGTERM);
            signalled = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(KorvaneProgram, HiddenRunsFramesUntilTerminatedAndEndsWithZero) {
    const ProgramRun run = runKorvane("-hidden", 1000);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frames run"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("korvane: 0 frames run"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("korvane: engine stopped with exit code 0"), std::string::npos) << run.output;
}

TEST(KorvaneProgram, HelpPrintsTheUsageAndEndsWithZero) {
    const ProgramRun run = runKorvane("-help", -1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Usage: korvane -resolution=<resolution>"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frames run"), std::string::npos);
}

}  // namespace
