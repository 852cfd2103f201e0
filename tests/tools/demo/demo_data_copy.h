// The demo command's data for a test that starts from it more than once (a
// case per damaged file): the command runs once, and each fresh start copies
// what it wrote. Under the sanitizers the command takes seconds, a copy a few
// milliseconds, and its bytes do not depend on the folder they are written to.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace DemoTest {

class DemoDataCopy {
public:
    // command: the demo program; kept: an empty folder of the test's own
    // where the written data waits between starts.
    DemoDataCopy(std::string command, std::filesystem::path kept)
        : m_command(std::move(command)), m_kept(std::move(kept)) {}

    // root's "data" folder as the command writes it with the arguments
    // (each word quoted as the shell takes it), whatever an earlier start
    // left there.
    ::testing::AssertionResult writeData(const std::string& root, const std::string& arguments = "") {
        if (!m_written || arguments != m_arguments) {
            std::error_code error;
            std::filesystem::remove_all(m_kept, error);
            const std::string command =
                "\"" + m_command + "\" \"" + m_kept.string() + "/\"" + arguments + " >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                m_written = false;
                return ::testing::AssertionFailure() << command << " failed";
            }
            m_written = true;
            m_arguments = arguments;
        }
        const std::filesystem::path data = std::filesystem::path(root) / "data";
        std::error_code error;
        std::filesystem::remove_all(data, error);
        std::filesystem::create_directories(root, error);
        std::filesystem::copy(m_kept / "data", data, std::filesystem::copy_options::recursive, error);
        if (error) {
            return ::testing::AssertionFailure() << "copying the demo data into " << root << ": " << error.message();
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::string m_command;
    std::filesystem::path m_kept;
    std::string m_arguments;
    bool m_written = false;
};

}  // namespace DemoTest
