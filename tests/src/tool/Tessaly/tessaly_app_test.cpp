/*
 * Starts the whole application object against a private user folder and checks what it leaves
 * behind. A start works out the file paths, creates the folder, runs the main dialog and ends with
 * it, handing its outcome back through a status argument. The script answers whichever window
 * appears, dialog or message box. The folder root is taken from an environment variable, so the
 * tests set it and clean it up around each run.
 */
#include "src/tool/Tessaly/tessaly_app.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/driver.h"
#include "src/tool/Tessaly/tool_state.h"
#include "tests/platform/ui/modal_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include "tests/test_folder.h"

namespace {

namespace Driver = Platform::Ui::Driver;
using TestSupport::ModalScript;

class TessalyAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::Ui::initialize());
        // Tests run in parallel processes: each has a root of its own.
        m_root = TestSupport::testFolder("tessaly_app");
        std::filesystem::remove_all(m_root);
        ::setenv("KORVANE_USER_ROOT", m_root.c_str(), 1);
        // Replaces the reading of the real machine, so the start does not depend on the host.
        // Video memory of -1 means unknown and passes the check.
        m_environment.systemFacts = [] {
            Tessaly::SystemFacts facts;
            facts.videoMemoryMiB = -1;
            return facts;
        };
    }
    void TearDown() override {
        ::unsetenv("KORVANE_USER_ROOT");
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::path m_root;
    Tessaly::ToolEnvironment m_environment;
};

TEST_F(TessalyAppTest, FirstStartCreatesThePerUserFolderAndEndsWithTheDialog) {
    const std::filesystem::path folder = m_root / "data" / "Marlok" / "Quenvale_no_Torvik";
    Tessaly::ToolState* during = nullptr;
    std::string settingPath, assignPath;
    ModalScript script([&](Platform::Ui::Dialog* dialog, Platform::Ui::MessageBoxView*) {
        ASSERT_NE(dialog, nullptr);
        during = Tessaly::toolState();
        // The paths are copied while the dialog is open because the state is gone when
        // initInstance returns. The pointer itself is only compared with null afterwards.
        settingPath = during->settingPath;
        assignPath = during->assignPath;
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        Driver::click(*dialog, 3);
    });
    Tessaly::CTessalyApp app;
    int status = -1;
    // False is returned even for a good start, since the dialog has already ended and there is
    // nothing left to run. Success is told by the status of 0.
    EXPECT_FALSE(app.initInstance(m_environment, status));
    EXPECT_EQ(status, 0);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(settingPath, (folder / "setting.bin").string());
    EXPECT_EQ(assignPath, (folder / "oskvar.bin").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "setting.bin"));
    EXPECT_EQ(Tessaly::toolState(), nullptr) << "the state outlived the dialog";
}

TEST_F(TessalyAppTest, APathTooLongIsRefusedWithABoxAndNothingIsWritten) {
    // The folder alone fits, the file paths would not.
    std::filesystem::path longRoot = m_root / std::string(200, 'r');
    ::setenv("KORVANE_USER_ROOT", longRoot.c_str(), 1);
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    std::string text;
    std::uint32_t flags = 0;
    int dialogs = 0;
    ModalScript script([&](Platform::Ui::Dialog* dialog, Platform::Ui::MessageBoxView* box) {
        // A dialog that opens in spite of the bad path is counted and closed, so the test fails on
        // the count instead of blocking in the modal loop.
        if (dialog != nullptr) {
            ++dialogs;
            Driver::click(*dialog, 2);
            return;
        }
        text = box->text();
        flags = box->flags();
        box->answer(Platform::kAnswerOk);
    });
    Tessaly::CTessalyApp app;
    // Begins at 0, so the expected 1 must have been set by the failed start.
    int status = 0;
    app.initInstance(m_environment, status);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(flags, Platform::kMessageBoxOk | Platform::kMessageBoxIconError);
    // Finding the text at position 0 tests for a beginning; the Korean wording follows from
    // LC_ALL.
    EXPECT_EQ(text.rfind("설정 폴더를 찾을 수 없거나", 0), 0u) << text;
    EXPECT_NE(text.find("Marlok/Quenvale_no_Torvik"), std::string::npos) << "the whole path is named";
    // The length has to be checked before any folder is created, as even the root must not exist.
    EXPECT_FALSE(std::filesystem::exists(longRoot)) << "something was written";
    EXPECT_EQ(Tessaly::toolState(), nullptr);
}

TEST_F(TessalyAppTest, UserFilePathsRefuseWhatDoesNotFit) {
    std::string folder, setting, assign;
    ASSERT_TRUE(Tessaly::userFilePaths(folder, setting, assign));
    EXPECT_EQ(setting, folder + "/setting.bin");
    ::setenv("KORVANE_USER_ROOT", (m_root / std::string(240, 'x')).c_str(), 1);
    EXPECT_FALSE(Tessaly::userFilePaths(folder, setting, assign));
    // The strings still held the paths of the successful call, so a refusal must empty all three
    // and leave no stale path to be used.
    EXPECT_TRUE(folder.empty() && setting.empty() && assign.empty());
    ::unsetenv("KORVANE_USER_ROOT");
    const char* home = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after the environment
    // is changed.
    std::string savedHome = home != nullptr ? home : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "relative-home", 1);
    // A relative home falls back to the password database, which has one.
    EXPECT_TRUE(Tessaly::userFilePaths(folder, setting, assign));
    // Puts the home folder back for whatever runs later in the same process.
    if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
