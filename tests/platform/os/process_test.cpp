#include "platform/os/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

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
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            Platform::fatalExit(7);
        },
        testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("exit handler ran")));
}

}  // namespace
