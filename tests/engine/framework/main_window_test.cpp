/*
 * Checks the choice of a full-screen mode, the building of the window title and the behaviour of
 * the main window on a real X11 display. The first two are plain functions, tested with tables and
 * strings. The window tests share a fixture whose application owns the display settings; the
 * window context points to those settings, so a test changes them before it calls
 * createMainWindow(). Messages are then sent directly or come through SDL's queue, and the test
 * looks at what the window procedure left in the application and in the global state.
 */
#include "engine/framework/main_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/framework/application.h"
#include "engine/framework/input/input_device.h"
#include "platform/window/linux/sdl_event_hook.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using Zizuz::PFramework::pickFullScreenMode;

// The enumerator is passed as a plain function pointer without a context argument, so the modes it
// reports have to lie at file level.
std::vector<Platform::DisplayMode> s_modes;
bool enumerateTestModes(std::uint32_t index, Platform::DisplayMode& mode) {
    // An index past the end ends the enumeration; with no modes this happens on the first call.
    if (index >= s_modes.size()) {
        return false;
    }
    mode = s_modes[index];
    return true;
}

TEST(MainWindow, FullScreenTakesTheFastest32BitModeOfTheSize) {
    struct Case {
        std::vector<Platform::DisplayMode> modes;
        bool found;
        std::uint32_t refresh;
    };
    // In the first case the 240 Hz mode loses because it has 16 bits, so 144 wins. The second has
    // the same result with the fastest mode first, so the order must not matter. A mode that
    // matches in width but not in height, such as 1920 x 1200, is not accepted.
    const Case cases[] = {
        {{{1920, 1080, 32, 60}, {1920, 1080, 32, 144}, {1920, 1080, 16, 240}}, true, 144},
        {{{1920, 1080, 32, 144}, {1920, 1080, 32, 60}}, true, 144},
        {{{1920, 1080, 32, 60}, {1920, 1080, 32, 60}}, true, 60},
        {{{1920, 1200, 32, 60}, {1280, 720, 32, 60}}, false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        s_modes = c.modes;
        Platform::DisplayMode chosen;
        EXPECT_EQ(pickFullScreenMode(&enumerateTestModes, 1920, 1080, chosen), c.found);
        // The chosen mode is looked at only after a success; without a match its contents are not
        // part of the contract.
        if (c.found) {
            EXPECT_EQ(chosen.refreshRate, c.refresh);
            EXPECT_EQ(chosen.width, 1920u);
        }
    }
}

TEST(MainWindow, TitlesJoinNameSuffixAndPlatform) {
    char title[128];
    Zizuz::PFramework::buildWindowTitle(title, sizeof(title), "Korvane", " (D3D11)");
    EXPECT_STREQ(title, "Korvane (D3D11) (x64)");
    // Without a suffix the platform part is dropped too, so the bare name remains. Without a name
    // the buffer becomes an empty string, even if there is a suffix.
    Zizuz::PFramework::buildWindowTitle(title, sizeof(title), "Korvane", nullptr);
    EXPECT_STREQ(title, "Korvane");
    Zizuz::PFramework::buildWindowTitle(title, sizeof(title), nullptr, " (D3D11)");
    EXPECT_STREQ(title, "");
}

// A real window under the virtual X server.
class MainWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::initializeWindowSystem());
        // The tests depend on how X11 delivers its events, so another SDL video driver stops them
        // here.
        ASSERT_STREQ(Platform::getWindowDriverName(), "x11");
        // The context holds a pointer, so later changes to m_app.displaySettings are seen by the
        // window and its resize results come back to the same place.
        m_context.displaySettings = &m_app.displaySettings;
        m_app.setApplicationName("Korvane");
    }
    void TearDown() override {
        // A test may end before its window exists or after it is gone, so the handle is checked
        // first. The queue is emptied while the window system is still running.
        if (Platform::isWindow(Zizuz::PFramework::getMainWindow())) {
            Platform::destroyWindow(Zizuz::PFramework::getMainWindow());
        }
        Platform::WindowMessage message;
        while (Platform::peekMessage(message, true)) {
        }
        Platform::terminateWindowSystem();
    }
    // Dispatches what arrives until the condition holds or two seconds pass.
    template <class F>
    bool pumpUntil(F&& condition) {
        for (int i = 0; i < 50; ++i) {
            Platform::WindowMessage message;
            while (Platform::peekMessage(message, true)) {
                Platform::dispatchMessage(message);
            }
            // The condition is tested after the queue has been emptied, so it sees the effect of
            // the messages dispatched in this round. A condition that stays false turns the call
            // into a plain wait that keeps dispatching.
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    FrameworkTest::RecordingApplication m_app;
    Zizuz::PFramework::WindowContext m_context;
};

TEST_F(MainWindowOnX11, HiddenWindowIsCreatedWithItsTitleAndClientSize) {
    m_app.displaySettings.hidden = 1;
    ASSERT_EQ(Zizuz::PFramework::createMainWindow(&m_context, " (D3D11)"), Zizuz::ZE_RESULT_NO_ERROR);
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    ASSERT_TRUE(Platform::isWindow(window));
    EXPECT_FALSE(Platform::isWindowVisible(window));
    EXPECT_STREQ(Platform::getWindowTitle(window), "Korvane (D3D11) (x64)");
    Platform::WindowRect client;
    ASSERT_TRUE(Platform::getClientRect(window, client));
    // The test sets no size, so these figures are the defaults of the application's display
    // settings.
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 720);
    // The window carries the address of the context, so the context must live as long as the
    // window.
    EXPECT_EQ(Platform::getWindowUserData(window), &m_context);
}

TEST_F(MainWindowOnX11, MinimiseAsksForNothingAndRestoreAsksForTheClientSize) {
    ASSERT_EQ(Zizuz::PFramework::createMainWindow(&m_context, " (D3D11)"), Zizuz::ZE_RESULT_NO_ERROR);
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    EXPECT_TRUE(Platform::isWindowVisible(window));
    // Creating and showing a window brings size events of its own. They are worked off here, so
    // that the request cleared on the next line does not come back from them.
    pumpUntil([] { return false; });
    m_app.resizePending = 0;
    // A width no real window here would have. It stays 7 until a resize request writes the client
    // size, which shows below that the restore supplied the 1280.
    m_app.displaySettings.width = 7;
    // The minimise message itself asks for no resize.
    Platform::sendMessage(window, Platform::kMessageSize, Platform::kSizeMinimized, 0);
    EXPECT_EQ(m_app.resizePending, 0);
    // Without a window manager the server minimises nothing, so the window
    // system's own events stand for the user's clicks.
    auto windowEvent = [window](SDL_WindowEventID id) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.windowID = SDL_GetWindowID(Platform::getSdlWindow(window));
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Runs through its full wait so that a late request would still be caught by the next check.
    pumpUntil([] { return false; });
    EXPECT_EQ(m_app.resizePending, 0);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(pumpUntil([this] { return m_app.resizePending != 0; }));
    EXPECT_EQ(m_app.displaySettings.width, 1280u);
    EXPECT_EQ(m_app.displaySettings.height, 720u);
}

TEST_F(MainWindowOnX11, FullScreenCoversTheScreen) {
    m_app.displaySettings.fullScreen = 1;
    m_app.displaySettings.width = 1920;
    m_app.displaySettings.height = 1080;
    // A position left over from windowed mode; going full screen has to replace it with the
    // origin.
    Zizuz::PFramework::getWindowPosition() = {100, 50};
    ASSERT_EQ(Zizuz::PFramework::createMainWindow(&m_context, " (D3D11)"), Zizuz::ZE_RESULT_NO_ERROR);
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    EXPECT_EQ(Zizuz::PFramework::getWindowPosition().x, 0);
    // The X server applies the new size in its own time, so the client size is polled instead of
    // being read once.
    ASSERT_TRUE(pumpUntil([window] {
        Platform::WindowRect client;
        return Platform::getClientRect(window, client) && client.right == Platform::getScreenWidth() &&
               client.bottom == Platform::getScreenHeight();
    }));
    EXPECT_EQ(Platform::getScreenWidth(), 1920);
    EXPECT_EQ(Platform::getScreenHeight(), 1080);
}

TEST_F(MainWindowOnX11, DeviceArrivalAndEraseAreHandled) {
    m_app.displaySettings.hidden = 1;
    ASSERT_EQ(Zizuz::PFramework::createMainWindow(&m_context, " (D3D11)"), Zizuz::ZE_RESULT_NO_ERROR);
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    Zizuz::PFramework::getInputDiscoveryState().devicesChanged = 0;
    // A device change with another code is answered with 1 as well but leaves the flag alone; the
    // arrival below raises it.
    EXPECT_EQ(Platform::sendMessage(window, Platform::kMessageDeviceChange, 0x8004, 0), 1);
    EXPECT_EQ(Zizuz::PFramework::getInputDiscoveryState().devicesChanged, 0);
    EXPECT_EQ(Platform::sendMessage(window, Platform::kMessageDeviceChange, Platform::kDeviceArrival, 0), 1);
    EXPECT_EQ(Zizuz::PFramework::getInputDiscoveryState().devicesChanged, 1);
    // A result of 1 says that the erase was dealt with, so no default background is painted.
    EXPECT_EQ(Platform::sendMessage(window, Platform::kMessageEraseBackground, 0, 0), 1);
    // A close while a wait pumps only asks the application to quit.
    m_context.nestedPump = 1;
    // With nestedPump set, the window survives its close message: the code that is still waiting
    // may go on using the handle, and the quit request is acted on later.
    EXPECT_EQ(Platform::sendMessage(window, Platform::kMessageClose, 0, 0), 1);
    EXPECT_EQ(m_app.quitRequested, 1);
    EXPECT_TRUE(Platform::isWindow(window));
}

}  // namespace
