/*
 * Checks how the window position is read from and written to a per-user text value of the form "x
 * y". Each test gets its own storage folder through an environment variable and starts with the
 * position 3, 4, so a coordinate that reading did not touch can be recognised. The position itself
 * is state shared by the whole process, which is why it is reset around each test.
 */
#include "framework/app/window_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine_string.h"
#include "engine/framework/main_window.h"
#include "platform/os/user_folders.h"
#include "tests/framework/app/idle_game.h"

namespace {

// The last part repeats the application name set in SetUp. The two have to match, or
// readWindowPosition looks under another key than the one the tests write.
constexpr const char* kKey = "Software\\Marlok\\korvane_position_test";

// The per-user values in a folder of the test's own.
class WindowPosition : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(::testing::TempDir()) / ("window_position_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        setenv("KORVANE_USER_ROOT", m_root.c_str(), 1);
        ASSERT_EQ(Zizuz::PString::assign(m_game.getSettings().m_applicationName, "korvane_position_test"),
                  Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PFramework::getWindowPosition() = {3, 4};
    }
    void TearDown() override {
        Zizuz::PFramework::getWindowPosition() = {};
        unsetenv("KORVANE_USER_ROOT");
        std::filesystem::remove_all(m_root);
    }
    // Stores the text, puts the marker position 3, 4 back and then reads, so no case sees the
    // result of the one before it.
    Zizuz::PFramework::WindowPosition read(const std::string& text) {
        EXPECT_TRUE(Platform::writeUserValue(kKey, "WindowPosition", text.c_str()));
        Zizuz::PFramework::getWindowPosition() = {3, 4};
        readWindowPosition(m_game);
        return Zizuz::PFramework::getWindowPosition();
    }

    std::filesystem::path m_root;
    FrameworkTest::IdleGame m_game;
};

TEST_F(WindowPosition, TheTextSetsWhatItReaches) {
    struct Case {
        std::string text;
        std::int32_t x;
        std::int32_t y;
    };
    // "100" sets x and leaves y at its marker 4. 4294967396 is 2^32 + 100: cut to 32 bits it would
    // give 100, so the expected 3 shows it is refused, and the 5 behind it is not taken for y
    // either.
    const Case cases[] = {
        {"100 200", 100, 200}, {"100", 100, 4}, {"-20 -30", -20, -30}, {"abc", 3, 4}, {"", 3, 4}, {"7 x", 7, 4},
        {" \n+5\t6", 5, 6},
        // The int range whole, and no number past it: those end the text.
        {"-2147483648 2147483647", INT32_MIN, INT32_MAX}, {"4294967396 5", 3, 4}, {"12 99999999999", 12, 4},
        {"-2147483649 1", 3, 4},
    };
    for (const Case& c : cases) {
        const Zizuz::PFramework::WindowPosition position = read(c.text);
        EXPECT_EQ(position.x, c.x) << '"' << c.text << '"';
        EXPECT_EQ(position.y, c.y) << '"' << c.text << '"';
    }
}

TEST_F(WindowPosition, AValueOfTheBuffersSizeOrMoreIsReadWithinIt) {
    // 1,024 characters and more: only the first 1,023 are read, so the text
    // ends inside the buffer (the address checker sees any read past it).
    for (const std::size_t length : {std::size_t{1023}, std::size_t{1024}, std::size_t{5000}}) {
        std::string text = "12 34";
        // Padding with spaces keeps both numbers at the front, so cutting the text cannot change
        // the result.
        text.resize(length, ' ');
        const Zizuz::PFramework::WindowPosition position = read(text);
        EXPECT_EQ(position.x, 12) << length;
        EXPECT_EQ(position.y, 34) << length;
    }
}

TEST_F(WindowPosition, WithoutAValueTheDefaultStaysAndAWriteStoresThePosition) {
    readWindowPosition(m_game);
    EXPECT_EQ(Zizuz::PFramework::getWindowPosition().x, 3);
    EXPECT_EQ(Zizuz::PFramework::getWindowPosition().y, 4);
    Zizuz::PFramework::getWindowPosition() = {-8, 90};
    ASSERT_EQ(writeWindowPosition(m_game), 0);
    std::string stored;
    ASSERT_TRUE(Platform::readUserValue(kKey, "WindowPosition", stored));
    // The stored form is the same two numbers and a space that reading accepts.
    EXPECT_EQ(stored, "-8 90");
}

}  // namespace
