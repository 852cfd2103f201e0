/*
 * Checks where per-user files go as the environment changes, and that values written there can be
 * read back. The folder calls depend on environment variables, so the fixture saves the four
 * concerned before each test and restores them afterwards. Paths come back through a string
 * argument, with the return value telling success.
 */
#include "platform/os/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include "tests/test_folder.h"

namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"KORVANE_USER_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again. The text is copied because later setenv calls may
            // invalidate the pointer.
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        m_root = TestSupport::testFolder("user_folders");
        // Leftovers of a broken-off run could make a read find a value before one is written.
        std::filesystem::remove_all(m_root);
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(m_root);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::filesystem::path m_root;
};

TEST_F(UserFoldersTest, FoldersFollowTheUserRootThenXdgThenHome) {
    std::string path;
    ::setenv("KORVANE_USER_ROOT", "/tmp/root", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // The user root wins even though XDG_DATA_HOME is set as well.
    ASSERT_TRUE(Platform::savedGamesFolder(path));
    EXPECT_EQ(path, "/tmp/root/data");
    ASSERT_TRUE(Platform::applicationDataFolder(path));
    EXPECT_EQ(path, "/tmp/root/config");

    ::unsetenv("KORVANE_USER_ROOT");
    ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    ASSERT_TRUE(Platform::savedGamesFolder(path));
    EXPECT_EQ(path, "/xdg/data");
    ASSERT_TRUE(Platform::applicationDataFolder(path));
    EXPECT_EQ(path, "/xdg/config");

    // A relative XDG value is not valid and the default under the home applies.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/player", 1);
    ASSERT_TRUE(Platform::savedGamesFolder(path));
    EXPECT_EQ(path, "/home/player/.local/share");
    ASSERT_TRUE(Platform::applicationDataFolder(path));
    EXPECT_EQ(path, "/home/player/.config");
}

TEST_F(UserFoldersTest, SavedGamesPathJoinsPartsAndRefusesEscapes) {
    ::setenv("KORVANE_USER_ROOT", "/r", 1);
    std::string path;
    // Backslashes and forward slashes both separate parts, and the result uses forward slashes.
    ASSERT_TRUE(Platform::savedGamesPath("Marlok\\Quenvale_no_Torvik\\setting.bin", path));
    EXPECT_EQ(path, "/r/data/Marlok/Quenvale_no_Torvik/setting.bin");
    ASSERT_TRUE(Platform::savedGamesPath("Marlok/Quenvale_no_Torvik", path));
    EXPECT_EQ(path, "/r/data/Marlok/Quenvale_no_Torvik");
    // In the third entry a and b have two backslashes between them at run time, so there is an
    // empty part in the middle, just as a/ has one at its end.
    for (const char* bad : {"", "a\\..\\b", "a\\\\b", ".", "a/"}) {
        EXPECT_FALSE(Platform::savedGamesPath(bad, path)) << bad;
    }
}

TEST_F(UserFoldersTest, UserValuesRoundTripThroughFiles) {
    ::setenv("KORVANE_USER_ROOT", m_root.c_str(), 1);
    std::string value;
    EXPECT_FALSE(Platform::readUserValue("Software\\Marlok\\korvane", "WindowPosition", value));
    ASSERT_TRUE(Platform::writeUserValue("Software\\Marlok\\korvane", "WindowPosition", "10 20"));
    ASSERT_TRUE(Platform::readUserValue("Software\\Marlok\\korvane", "WindowPosition", value));
    EXPECT_EQ(value, "10 20");
    // The leading Software part is dropped: the key's other parts become folders and the value's
    // name becomes the file.
    EXPECT_TRUE(std::filesystem::exists(m_root / "config" / "Marlok" / "korvane" / "WindowPosition"));
    ASSERT_TRUE(Platform::writeUserValue("Software\\Marlok\\korvane", "WindowPosition", "-5 7"));
    ASSERT_TRUE(Platform::readUserValue("Software\\Marlok\\korvane", "WindowPosition", value));
    EXPECT_EQ(value, "-5 7");
    // No WindowPosition.new may be left beside the value once it has been replaced.
    EXPECT_FALSE(std::filesystem::exists(m_root / "config" / "Marlok" / "korvane" / "WindowPosition.new"));
    EXPECT_FALSE(Platform::writeUserValue("Software\\..\\x", "v", "1"));
}

}  // namespace
