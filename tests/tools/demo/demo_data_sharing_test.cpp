// The demo data shared by a build's test processes: a stand-in command that
// counts its runs shows the data made once for every caller of a shared
// folder (side by side or one after another), made again when the command
// is built again, a damaged form kept by the process alone, nothing kept of
// a run that failed, and a process without the shared folder making its own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/framework/core/archive_fixture.h"
#include "tests/support/shared_test_folder.h"
#include "tests/tools/demo/demo_data_copy.h"

namespace {

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// KORVANE_TEST_SHARED_DIR set to a folder of the test's own (or unset),
// and back to what it was after the test.
class SharedRoot {
public:
    explicit SharedRoot(const std::string* root) {
        if (const char* had = std::getenv("KORVANE_TEST_SHARED_DIR"); had != nullptr) {
            m_had = true;
            m_previous = had;
        }
        if (root != nullptr) {
            setenv("KORVANE_TEST_SHARED_DIR", root->c_str(), 1);
        } else {
            unsetenv("KORVANE_TEST_SHARED_DIR");
        }
    }
    ~SharedRoot() {
        if (m_had) {
            setenv("KORVANE_TEST_SHARED_DIR", m_previous.c_str(), 1);
        } else {
            unsetenv("KORVANE_TEST_SHARED_DIR");
        }
    }

private:
    bool m_had = false;
    std::string m_previous;
};

class DemoDataSharing : public ::testing::Test {
protected:
    // The stand-in for the demo command: notes each run in runs.txt, takes
    // a while (so that callers side by side overlap) and writes DIR/data
    // with its arguments and the version it was written as; "fail" as its
    // first argument fails after writing half.
    void writeCommand(const std::string& version) {
        std::ofstream(m_command) << "#!/bin/sh\n"
                                    "echo run >> \"" << m_runs.string() << "\"\n"
                                    "sleep 0.3\n"
                                    "mkdir -p \"$1/data/maps\"\n"
                                    "echo \"$2 $3\" > \"$1/data/arguments.txt\"\n"
                                    "[ \"$2\" = fail ] && exit 3\n"
                                    "echo " << version << " > \"$1/data/maps/version.txt\"\n";
        std::filesystem::permissions(m_command, std::filesystem::perms::owner_all);
        // Another build of the command: its time moves on as a build's would.
        std::filesystem::last_write_time(m_command,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(m_builds++));
    }
    int runs() const {
        const std::string text = textOf(m_runs);
        int count = 0;
        for (std::size_t at = text.find("run"); at != std::string::npos; at = text.find("run", at + 1)) {
            ++count;
        }
        return count;
    }
    std::string root(const std::string& name) const { return m_scratch.file(name) + "/"; }

    FrameworkTest::ScratchFolder m_scratch;
    std::string m_shared = m_scratch.file("shared");
    std::filesystem::path m_command = m_scratch.file("demo-command.sh");
    std::filesystem::path m_runs = m_scratch.file("runs.txt");
    int m_builds = 0;
};

TEST_F(DemoDataSharing, CallersSideBySideAndAfterOneAnotherShareOneRunOfTheCommand) {
    SharedRoot shared(&m_shared);
    writeCommand("v1");
    ::testing::AssertionResult first = ::testing::AssertionFailure();
    ::testing::AssertionResult second = ::testing::AssertionFailure();
    {
        std::thread a([&] { first = DemoTest::DemoDataCopy(m_command.string()).writeData(root("a")); });
        std::thread b([&] { second = DemoTest::DemoDataCopy(m_command.string()).writeData(root("b")); });
        a.join();
        b.join();
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("c")));
    EXPECT_EQ(runs(), 1);
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(textOf(root(name) + "data/maps/version.txt"), "v1\n") << name;
    }

    // Whatever a root's data held goes; another root's copy is its own.
    std::ofstream(root("a") + "data/maps/version.txt") << "edited";
    std::ofstream(root("a") + "data/left.txt") << "left";
    EXPECT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("a")));
    EXPECT_EQ(textOf(root("a") + "data/maps/version.txt"), "v1\n");
    EXPECT_FALSE(std::filesystem::exists(root("a") + "data/left.txt"));
    EXPECT_EQ(textOf(root("b") + "data/maps/version.txt"), "v1\n");
    EXPECT_EQ(runs(), 1);
}

TEST_F(DemoDataSharing, TheCommandBuiltAgainOrADamageRunItAgain) {
    SharedRoot shared(&m_shared);
    writeCommand("v1");
    ASSERT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("a")));
    ASSERT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("a"), " --damage cut"));
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(textOf(root("a") + "data/arguments.txt"), "--damage cut\n");
    // A damaged form is the process's own (each serves one test): it runs
    // once a process and leaves nothing in the shared folder.
    ASSERT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("b"), " --damage cut"));
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(textOf(root("b") + "data/arguments.txt"), "--damage cut\n");

    writeCommand("v2");
    ASSERT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("b")));
    EXPECT_EQ(runs(), 3);
    EXPECT_EQ(textOf(root("b") + "data/maps/version.txt"), "v2\n");
    EXPECT_EQ(textOf(root("b") + "data/arguments.txt"), " \n");
    // The slot keeps one folder, the new build's.
    std::size_t folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_shared)) {
        folders += entry.is_directory() ? 1 : 0;
    }
    EXPECT_EQ(folders, 1u) << "one folder for the undamaged data";
}

TEST_F(DemoDataSharing, AFailedRunKeepsNothingAndTheNextCallerRunsTheCommandAgain) {
    SharedRoot shared(&m_shared);
    writeCommand("v1");
    const auto failing = [&](const std::filesystem::path& folder) {
        return std::system(("\"" + m_command.string() + "\" \"" + folder.string() + "/\" fail").c_str()) == 0;
    };
    const auto used = [](const std::filesystem::path&) { return true; };
    EXPECT_EQ(ZizuzTest::useSharedTestFolder("failing", "v1", failing, used), ZizuzTest::SharedFolderUse::kFailed);
    for (const auto& entry : std::filesystem::directory_iterator(m_shared)) {
        EXPECT_EQ(entry.path().extension(), ".lock") << "a half-written folder was kept: " << entry.path();
    }
    EXPECT_EQ(ZizuzTest::useSharedTestFolder("failing", "v1", failing, used), ZizuzTest::SharedFolderUse::kFailed);
    EXPECT_EQ(runs(), 2);
    // The command's own failure reaches the test, and no data is copied.
    EXPECT_FALSE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("a"), " fail"));
    EXPECT_FALSE(std::filesystem::exists(root("a") + "data"));
}

TEST_F(DemoDataSharing, WithoutASharedFolderAProcessRunsTheCommandOnceForItself) {
    SharedRoot shared(nullptr);
    writeCommand("v1");
    EXPECT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("a")));
    EXPECT_TRUE(DemoTest::DemoDataCopy(m_command.string()).writeData(root("b")));
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(textOf(root("b") + "data/maps/version.txt"), "v1\n");
    EXPECT_FALSE(std::filesystem::exists(m_shared));
    EXPECT_EQ(ZizuzTest::useSharedTestFolder(
                  "slot", "identity", [](const std::filesystem::path&) { return true; },
                  [](const std::filesystem::path&) { return true; }),
              ZizuzTest::SharedFolderUse::kNoSharedRoot);
}

}  // namespace
