// The demo command's data for tests that start from it afresh (each test of
// a suite, a case per damaged file): the command runs once a build for the
// undamaged data (in the folder the build's test processes share,
// tests/support/shared_test_folder.h; once a process when run without one)
// and once a process for each damage, and each fresh start copies what it
// wrote. Under the sanitizers the
// command takes seconds, a copy a few milliseconds, and its bytes depend
// neither on the folder they are written to nor on the run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "tests/support/shared_test_folder.h"

namespace DemoTest {

class DemoDataCopy {
public:
    // command: the demo program.
    explicit DemoDataCopy(std::string command) : m_command(std::move(command)) {}

    // root's "data" folder as the command writes it with the arguments
    // (each word quoted as the shell takes it), whatever an earlier start
    // left there.
    ::testing::AssertionResult writeData(const std::string& root, const std::string& arguments = "") {
        std::string problem;
        // A damaged form serves the one test of its damage: it stays the
        // process's own instead of filling the build folder.
        const std::string shared = arguments.empty() ? ZizuzTest::fileIdentity(m_command) : std::string();
        switch (ZizuzTest::useSharedTestFolder(
            "demo command\n" + m_command + "\n" + arguments, shared,
            [&](const std::filesystem::path& folder) { return runCommand(folder, arguments, problem); },
            [&](const std::filesystem::path& folder) { return copyData(folder, root, problem); })) {
        case ZizuzTest::SharedFolderUse::kUsed:
            return ::testing::AssertionSuccess();
        case ZizuzTest::SharedFolderUse::kFailed:
            return ::testing::AssertionFailure() << problem;
        case ZizuzTest::SharedFolderUse::kNoSharedRoot:
            break;
        }
        Written& written = writtenData();
        const std::string key = m_command + '\n' + arguments;
        auto found = written.kept.find(key);
        if (found == written.kept.end()) {
            const std::filesystem::path kept = written.folder / std::to_string(written.kept.size());
            std::error_code error;
            std::filesystem::remove_all(kept, error);
            if (!runCommand(kept, arguments, problem)) {
                return ::testing::AssertionFailure() << problem;
            }
            found = written.kept.emplace(key, kept).first;
        }
        if (!copyData(found->second, root, problem)) {
            return ::testing::AssertionFailure() << problem;
        }
        return ::testing::AssertionSuccess();
    }

private:
    // The command writing folder/data.
    bool runCommand(const std::filesystem::path& folder, const std::string& arguments, std::string& problem) const {
        const std::string command = "\"" + m_command + "\" \"" + folder.string() + "/\"" + arguments + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            problem = command + " failed";
            return false;
        }
        return true;
    }

    // from/data as root/data, whatever root/data held.
    static bool copyData(const std::filesystem::path& from, const std::string& root, std::string& problem) {
        const std::filesystem::path data = std::filesystem::path(root) / "data";
        std::error_code error;
        std::filesystem::remove_all(data, error);
        std::filesystem::create_directories(root, error);
        std::filesystem::copy(from / "data", data, std::filesystem::copy_options::recursive, error);
        if (error) {
            problem = "copying the demo data into " + root + ": " + error.message();
            return false;
        }
        return true;
    }

    // What the command wrote in this process, by command and arguments, in a
    // folder of the process's own that goes when the process ends.
    struct Written {
        std::filesystem::path folder =
            std::filesystem::path(::testing::TempDir()) / ("korvane_demo_data_" + std::to_string(::getpid()));
        std::map<std::string, std::filesystem::path> kept;
        ~Written() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static Written& writtenData() {
        static Written written;
        return written;
    }

    std::string m_command;
};

}  // namespace DemoTest
