#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(Process, CurrentProgramPathNamesThisTest) {
    std::string path;
    ASSERT_TRUE(Platform::currentProgramPath(path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_os_tests");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(Process, StartsAProgramWithoutWaiting) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "process_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "stand_in";
    const std::filesystem::path marker = folder / "started";
    {
        std::ofstream script(program);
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
    const std::filesystem::path plain = std::filesystem::path(::testing::TempDir()) / "process_test_plain";
    std::ofstream(plain) << "data";
    ::chmod(plain.c_str(), 0644);
    EXPECT_FALSE(Platform::startProgram(plain.c_str()));
    std::filesystem::remove(plain);
}

}  // namespace
