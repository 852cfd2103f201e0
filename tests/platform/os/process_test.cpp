/*
 * Runs the process calls against the real system: the path and processor queries, an immediate
 * exit, and starting programs with and without waiting. Small shell scripts written into test
 * folders serve as the programs, and they report back through files that the tests read
 * afterwards. The exit case runs in a child process so that the test program survives it.
 */
#include "platform/os/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>
#include "tests/test_folder.h"

namespace {

TEST(Process, ExecutablePathNamesThisProgramAndIsCutToTheBuffer) {
    char path[4096];
    const std::uint32_t length = Platform::getExecutablePath(path, sizeof(path));
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(path), length);
    EXPECT_EQ(path[0], '/');
    const std::string whole(path);
    EXPECT_EQ(whole.substr(whole.rfind('/') + 1), "platform_os_tests");

    char small[8];
    // Eight bytes hold seven characters and the terminator, so the returned length is that of the
    // cut text, not of the whole path.
    EXPECT_EQ(Platform::getExecutablePath(small, sizeof(small)), 7u);
    EXPECT_EQ(std::string(small), whole.substr(0, 7));
    EXPECT_EQ(Platform::getExecutablePath(small, 0), 0u);
}

TEST(Process, ProcessorCountIsWithinTheOnlineCount) {
    const std::uint32_t count = Platform::getProcessorCount();
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, static_cast<std::uint32_t>(::sysconf(_SC_NPROCESSORS_CONF)));
}

TEST(ProcessDeathTest, FatalExitEndsWithTheCodeAtOnce) {
    // The threadsafe style runs the test program afresh for the child instead of only forking.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The handler would write to stderr, where the matcher looks, so the absence of its text shows
    // that exit handlers were skipped.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            Platform::fatalExit(7);
        },
        testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("exit handler ran")));
}

TEST(Process, StartsAProgramWithoutWaiting) {
    const std::filesystem::path folder = TestSupport::testFolder("process");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "stand_in";
    const std::filesystem::path marker = folder / "started";
    {
        // The inner scope closes the file before it is started; Linux refuses to execute a file
        // still open for writing.
        std::ofstream script(program);
        // Writing to a .tmp file and renaming it means that the marker exists only once its
        // content is complete, so the polling below can't lead to reading half of it.
        script << "#!/bin/sh\necho \"$#\" > '" << marker.string() << ".tmp'\nmv '" << marker.string() << ".tmp' '"
               << marker.string() << "'\n";
    }
    ::chmod(program.c_str(), 0755);
    ASSERT_TRUE(Platform::startProgram(program.c_str()));
    for (int i = 0; i < 400 && !std::filesystem::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(std::filesystem::exists(marker));
    std::ifstream in(marker);
    int arguments = -1;
    in >> arguments;
    EXPECT_EQ(arguments, 0);
    std::filesystem::remove_all(folder);
}

TEST(Process, MissingOrNonExecutableProgramIsRefused) {
    EXPECT_FALSE(Platform::startProgram("/nonexistent/korvane"));
    EXPECT_FALSE(Platform::startProgram(""));
    const std::filesystem::path plain = TestSupport::testFolder("process_plain");
    std::ofstream(plain) << "data";
    ::chmod(plain.c_str(), 0644);
    EXPECT_FALSE(Platform::startProgram(plain.c_str()));
    std::filesystem::remove(plain);
}

// The program runs in its folder with its arguments, and the caller's
// working folder stays where it was the whole time.
TEST(Process, RunProgramAndWaitInAFolder) {
    const std::filesystem::path folder = TestSupport::testFolder("process_wait");
    const std::filesystem::path work = folder / "work";
    std::filesystem::create_directories(work);
    const std::filesystem::path program = folder / "tool";
    {
        std::ofstream script(program);
        // The 0.2 second sleep keeps the program running while the watcher looks, after 100 ms.
        script << "#!/bin/sh\nsleep 0.2\npwd > out.txt\necho \"$#:$1:$2\" >> out.txt\nexit 3\n";
    }
    ::chmod(program.c_str(), 0755);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::path during;
    std::thread watcher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        during = std::filesystem::current_path();
    });
    const char* arguments[] = {"first word", "/PAUSE_ON", nullptr};
    EXPECT_EQ(Platform::runProgramAndWait(program.c_str(), arguments, work.c_str()), 3);
    // The join must come before during is read, since the watcher writes it.
    watcher.join();
    EXPECT_EQ(during, before);
    EXPECT_EQ(std::filesystem::current_path(), before);
    std::ifstream in(work / "out.txt");
    std::string where;
    std::string line;
    std::getline(in, where);
    std::getline(in, line);
    EXPECT_EQ(std::filesystem::path(where), std::filesystem::canonical(work));
    EXPECT_EQ(line, "2:first word:/PAUSE_ON");

    EXPECT_EQ(Platform::runProgramAndWait((folder / "missing").c_str(), arguments, work.c_str()), -1);
    // A missing working folder gives -1, just as a missing program does; a program's own exit
    // code, 3 above, comes back unchanged.
    EXPECT_EQ(Platform::runProgramAndWait(program.c_str(), nullptr, (folder / "no_folder").c_str()), -1);
    std::filesystem::remove_all(folder);
}

}  // namespace
