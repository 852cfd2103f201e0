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

// A test folder that is the working folder while the object lives.
class ScratchRoot {
public:
    explicit ScratchRoot(const std::string& prefix) : m_root(testFolder(prefix)) {
        std::filesystem::create_directories(m_root);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
    }
    ~ScratchRoot() {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    const std::filesystem::path& path() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
};

}  // namespace TestSupport
