// The framework's window procedure on a real window under the virtual X
// server. Without a window manager nothing takes the focus away or turns the
// wheel, so the window system's own events stand for the user's actions.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/framework/main_window.h"
#include "framework/app/game_application.h"
#include "framework/app/settings_files.h"
#include "framework/sound/sound_base.h"
#include "tests/support/sound_command_reader.h"
#include "platform/window/linux/sdl_event_hook.h"
#include "platform/window/window.h"
#include "tests/framework/app/idle_game.h"

namespace {

// Holds a real window whose messages end in a game object. Events pushed into SDL's queue come out
// of peekMessage as window messages, dispatchMessage passes them to the window procedure, and the
// tests look at the game, the window or the queued sound commands. Nothing happens until a test
// pumps messages, except for sendMessage, which returns the procedure's answer directly.
class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::initializeWindowSystem());
        ASSERT_STREQ(Platform::getWindowDriverName(), "x11");
        m_game.displaySettings.width = 1280;
        m_game.displaySettings.height = 720;
        m_context.displaySettings = &m_game.displaySettings;
        ASSERT_EQ(Zizuz::PFramework::createMainWindow(&m_context, ""), Zizuz::ZE_RESULT_NO_ERROR);
        m_window = Zizuz::PFramework::getMainWindow();
        ASSERT_EQ(m_sound.init(), 0);
        // In place before any message is dispatched, because a change of focus queues volume
        // commands in it.
        m_game.m_soundManager = &m_sound;
        // Switched on first, so that finding it off later proves that setupWindow did it.
        Platform::setScreenSaverEnabled(true);
        m_game.setupWindow();
        // The server's own events of the new window (its focus among them)
        // come first.
        for (int i = 0; i < 30; ++i) {
            // Thirty rounds with a pause of 10 ms, at least 300 ms in all. There is no early exit,
            // since an empty queue doesn't mean that the server has finished sending.
            Platform::WindowMessage message;
            while (Platform::peekMessage(message, true)) {
                Platform::dispatchMessage(message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void TearDown() override {
        // m_sound is declared after m_game and destroyed before it, so the game must not keep the
        // pointer.
        m_game.m_soundManager = nullptr;
        Platform::destroyWindow(m_window);
        Platform::WindowMessage message;
        // Takes out what is left without dispatching it, as the window it was meant for is gone.
        while (Platform::peekMessage(message, true)) {
        }
        Platform::setScreenSaverEnabled(true);
        Platform::terminateWindowSystem();
    }
    // Dispatches what arrives until the condition holds or two seconds pass.
    template <class F>
    bool pumpUntil(F&& condition) {
        for (int i = 0; i < 200; ++i) {
            Platform::WindowMessage message;
            while (Platform::peekMessage(message, true)) {
                Platform::dispatchMessage(message);
            }
            // Tested after the queue is empty, so what has already arrived counts without a pause.
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        // The event names its window by SDL's id, which ties it to the window under test.
        event.window.windowID = SDL_GetWindowID(Platform::getSdlWindow(m_window));
        SDL_PushEvent(&event);
    }
    Platform::WindowRect client() {
        Platform::WindowRect rect;
        EXPECT_TRUE(Platform::getClientRect(m_window, rect));
        return rect;
    }
    // Gives the volume of the newest queued command. -1 stands for no command at all and can't be
    // mistaken for 0, muted, or 1, full.
    float lastMasterVolume() {
        const auto volumes = queuedSoundCommands(m_sound, FSoundBase::kSetMasterVolume);
        return volumes.empty() ? -1.0f : static_cast<float>(volumes.back().values.at(0));
    }

    FrameworkTest::IdleGame m_game;
    Zizuz::PFramework::WindowContext m_context;
    Platform::WindowHandle m_window = nullptr;
    FSoundBase m_sound;
};

TEST_F(WindowProcedure, SetUpPutsTheProcedureInFrontAndSizesTheClientArea) {
    EXPECT_EQ(Platform::getWindowProcedure(m_window), &FGameApplication::windowProc);
    EXPECT_FALSE(Platform::isScreenSaverEnabled()) << "no screen saver while the game runs";
    EXPECT_EQ(client().right, 1280);
    EXPECT_EQ(client().bottom, 720);
    // A second set-up keeps the engine's procedure behind the framework's.
    m_game.setupWindow();
    // If the second set-up had stored the framework's procedure as the one to pass messages to, a
    // message passed on would come back to it without end. The answer 0 shows that it still gets
    // through.
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysCommand, Platform::kSysCommandMinimize, 0), 0);
}

TEST_F(WindowProcedure, TheSizeCommandsGiveTheirClientAreas) {
    struct Case {
        std::uint32_t command;
        std::int32_t width;
        std::int32_t height;
    };
    // Measured against 1920 x 1080, the factors are 1 for 906, 0.5 for 902, 0.7 for 903, 0.75 for
    // 904, 0.95 for 905, 1.5 for 907 and 2 for 908. Each size differs from the one before it, and
    // the first from the 1280 x 720 of SetUp, so the wait can't succeed on an old size.
    const Case cases[] = {{906, 1920, 1080}, {902, 960, 540},   {903, 1344, 756},  {904, 1440, 810},
                          {905, 1824, 1026}, {907, 2880, 1620}, {908, 3840, 2160}};
    for (const Case& c : cases) {
        // The result 0 says only that the command was accepted; the resize happens while messages
        // are pumped.
        ASSERT_EQ(FGameApplication::postSystemCommand(c.command), 0);
        EXPECT_TRUE(pumpUntil([&] { return client().right == c.width && client().bottom == c.height; }))
            << c.command << ": " << client().right << " x " << client().bottom;
    }
    // 909 and 899 lie just outside the commands 900 to 908 used in these tests, and are refused
    // when posted.
    EXPECT_EQ(FGameApplication::postSystemCommand(909), 9);
    EXPECT_EQ(FGameApplication::postSystemCommand(899), 9);
}

TEST_F(WindowProcedure, LosingTheFocusPausesAndMutesAndRegainingItUndoes) {
    ASSERT_TRUE(m_game.isActive());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(pumpUntil([&] { return !m_game.isActive(); }));
    EXPECT_EQ(lastMasterVolume(), 0.0f);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(pumpUntil([&] { return m_game.isActive(); }));
    EXPECT_EQ(lastMasterVolume(), 1.0f);
}

TEST_F(WindowProcedure, TheWheelSetsTheCooldownWithItsSignedDelta) {
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(Platform::getSdlWindow(m_window));
    event.wheel.y = -2;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
    ASSERT_TRUE(pumpUntil([&] { return m_game.m_wheelCooldown != 0; }));
    // Two notches of 120 towards the user give -240. Read as an unsigned 16-bit value the same
    // delta would be 65296.
    EXPECT_EQ(m_game.m_wheelCooldown, -240);
}

TEST_F(WindowProcedure, AltAndTheMenuAndScreenSaverCommandsAreSwallowed) {
    // In these checks 1 means that the framework's procedure kept the message and 0 that it was
    // passed on.
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysKeyDown, Platform::kVirtualKeyMenu, 0), 1);
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysKeyDown, 0x73, 0), 0) << "other keys pass on";
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysCommand, Platform::kSysCommandKeyMenu, 0), 1);
    // The low four bits of a system command belong to the window system, so the procedure has to
    // mask them before comparing; the added 0x2 checks that.
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysCommand, Platform::kSysCommandScreenSave | 0x2, 0),
              1);
    EXPECT_EQ(Platform::sendMessage(m_window, Platform::kMessageSysCommand, Platform::kSysCommandMaximize, 0), 0);
    // A pressed Alt reaches the procedure as the system key.
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(Platform::getSdlWindow(m_window));
    event.key.keysym.sym = SDLK_LALT;
    SDL_PushEvent(&event);
    bool seen = false;
    // pumpUntil hides the messages it dispatches, so this loop repeats its limits and looks at
    // each one first. Once seen is true it stays true.
    for (int i = 0; i < 200 && !seen; ++i) {
        Platform::WindowMessage message;
        while (Platform::peekMessage(message, true)) {
            seen = seen || (message.message == Platform::kMessageSysKeyDown && message.wParam == Platform::kVirtualKeyMenu);
            Platform::dispatchMessage(message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(seen);
}

TEST_F(WindowProcedure, CommandNineHundredOpensTheUserFolderWithTheDesktopHandler) {
    // A stand-in handler first on the path records what it was asked to open.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("open_handler_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The variable is needed only while prepareUserFolder works out the path; getUserFolderPath
    // still answers with it afterwards.
    setenv("KORVANE_USER_ROOT", (folder / "user").c_str(), 1);
    prepareUserFolder(m_game.getSettings());
    unsetenv("KORVANE_USER_ROOT");
    ASSERT_NE(getUserFolderPath()[0], '\0');
    const std::filesystem::path opened = folder / "opened.txt";
    {
        // The inner block closes the stream before the script is run: its text has to be on disk,
        // and Linux refuses to execute a file that is open for writing.
        std::ofstream script(folder / "xdg-open");
        // The script writes to a ".part" file and renames it, so once opened.txt exists it is
        // complete. printf adds no line end, which lets the argument be compared exactly.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '" << opened.string()
               << ".part' '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::string(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    // The old path stays behind the folder, because the script itself needs mv.
    setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    ASSERT_EQ(FGameApplication::postSystemCommand(900), 0);
    const bool done = pumpUntil([&] { return std::filesystem::exists(opened); });
    // Restored before the check, so a failure doesn't leave the changed path to later tests.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(done);
    std::ifstream result(opened);
    std::string argument((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    EXPECT_EQ(argument, getUserFolderPath());
    std::filesystem::remove_all(folder);
}

}  // namespace
