// A temporary folder of the running test alone: test processes of several
// checkouts and of parallel CTest runs share the system's temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace TestSupport {

inline std::filesystem::path testFolder(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (prefix + "_" + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(::getpid()));
}

}  // namespace TestSupport
