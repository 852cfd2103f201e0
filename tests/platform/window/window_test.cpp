// The window family under a virtual X server, and its offscreen fallback.
#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/linux/sdl_event_hook.h"

namespace {

// Message numbers in the order they reached recordingProcedure. It is global because the procedure
// is a plain function with no test object at hand.
std::vector<std::uint32_t> s_received;

// Records each message and then acts as a small program would: close destroys the window, destroy
// posts the quit, and the rest takes the default path. One close therefore leads to the quit that
// runUntilQuit waits for.
std::int64_t recordingProcedure(Platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                std::int64_t lParam) {
    s_received.push_back(message);
    if (message == Platform::kMessageClose) {
        Platform::destroyWindow(window);
        return 1;
    }
    if (message == Platform::kMessageDestroy) {
        Platform::postQuitMessage(0);
        return 1;
    }
    return Platform::defaultWindowProcedure(window, message, wParam, lParam);
}

class WindowSystem : public ::testing::Test {
protected:
    void SetUp() override {
        s_received.clear();
        // If this fails, the test body is not run, but TearDown still is.
        ASSERT_TRUE(Platform::initializeWindowSystem());
    }
    void TearDown() override { Platform::terminateWindowSystem(); }
    // Makes a 400 x 300 window that reports to recordingProcedure. Messages of the creation itself
    // land in s_received, so a test that cares only about later ones clears the list after this
    // call.
    Platform::WindowHandle create(const char* title, bool popup = false) {
        Platform::WindowCreateInfo info;
        info.title = title;
        info.width = 400;
        info.height = 300;
        info.style = popup ? Platform::kStylePopup : 0;
        info.procedure = &recordingProcedure;
        info.creationParameter = &m_parameter;
        return Platform::createWindow(info);
    }
    // Dispatches until a quit is seen or a second passes; true on quit.
    bool runUntilQuit() {
        for (int i = 0; i < 100; ++i) {
            Platform::WindowMessage message;
            // The queue is emptied before each sleep, so a message posted while another is
            // dispatched is handled in the same round. 100 rounds of 10 ms make up the second.
            while (Platform::peekMessage(message, true)) {
                // Quit ends the loop and is not dispatched, so it does not show up in s_received.
                if (message.message == Platform::kMessageQuit) {
                    return true;
                }
                Platform::dispatchMessage(message);
            }
            SDL_Delay(10);
        }
        return false;
    }
    int m_parameter = 0;
};

TEST_F(WindowSystem, ARealX11WindowWithItsCreateMessage) {
    EXPECT_STREQ(Platform::getWindowDriverName(), "x11");
    Platform::WindowHandle window = create("Korvane (D3D11) (x64)");
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(s_received.empty());
    // Nothing has been pumped yet, so the create message must have reached the procedure during
    // createWindow.
    EXPECT_EQ(s_received[0], Platform::kMessageCreate);
    EXPECT_STREQ(Platform::getWindowTitle(window), "Korvane (D3D11) (x64)");
    EXPECT_FALSE(Platform::isWindowVisible(window));
    Platform::showWindow(window);
    EXPECT_TRUE(Platform::isWindowVisible(window));
    Platform::WindowRect client;
    ASSERT_TRUE(Platform::getClientRect(window, client));
    // The requested 400 x 300 is the size of the client area, not of a frame around it.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    Platform::destroyWindow(window);
    // isWindow has to cope with the handle of a window that no longer exists and answer false.
    EXPECT_FALSE(Platform::isWindow(window));
}

TEST_F(WindowSystem, PeekWithAndWithoutRemovalAndPostedClose) {
    Platform::WindowHandle window = create("queue");
    ASSERT_NE(window, nullptr);
    Platform::WindowMessage message;
    // Removes what creation queued, so that the next message seen is the posted close.
    while (Platform::peekMessage(message, true)) {
    }
    ASSERT_TRUE(Platform::postMessage(window, Platform::kMessageClose, 0, 0));
    ASSERT_TRUE(Platform::peekMessage(message, false));
    EXPECT_EQ(message.message, Platform::kMessageClose);
    // Peeking without removal must give the same message again, and must leave it for runUntilQuit
    // to dispatch.
    ASSERT_TRUE(Platform::peekMessage(message, false));
    EXPECT_EQ(message.message, Platform::kMessageClose);
    s_received.clear();
    EXPECT_TRUE(runUntilQuit());
    EXPECT_EQ(s_received, (std::vector<std::uint32_t>{Platform::kMessageClose, Platform::kMessageDestroy}));
    // The window is gone by now, so posting to it is refused and nothing is left in the queue.
    EXPECT_FALSE(Platform::postMessage(window, Platform::kMessageClose, 0, 0));
    EXPECT_FALSE(Platform::peekMessage(message, false));
}

TEST_F(WindowSystem, TerminationSignalsBecomeACloseOfTheWindow) {
    Platform::WindowHandle window = create("signals");
    ASSERT_NE(window, nullptr);
    s_received.clear();
    // By default SIGTERM ends the process, so the test gets past this line only if the window
    // system handles the signal. The close is then expected once messages are pumped.
    std::raise(SIGTERM);
    EXPECT_TRUE(runUntilQuit());
    ASSERT_FALSE(s_received.empty());
    EXPECT_EQ(s_received[0], Platform::kMessageClose);
}

TEST_F(WindowSystem, MinimiseAndRestoreBecomeSizeMessages) {
    Platform::WindowHandle window = create("sizes");
    Platform::showWindow(window);
    std::vector<std::pair<std::uint64_t, std::int64_t>> sizes;
    // Takes messages off the queue without dispatching them and keeps the parameters of the size
    // messages. The argument is the time to wait: 200 gives 20 rounds of 10 ms.
    auto pump = [&](int milliseconds) {
        for (int i = 0; i < milliseconds / 10; ++i) {
            Platform::WindowMessage message;
            while (Platform::peekMessage(message, true)) {
                if (message.message == Platform::kMessageSize) {
                    sizes.emplace_back(message.wParam, message.lParam);
                }
            }
            SDL_Delay(10);
        }
    };
    pump(200);
    // Showing the window may bring size messages of its own, which must not be taken for the
    // answer to the minimise event.
    sizes.clear();
    // Without a window manager the server minimises nothing, so the window
    // system's own events stand for the user's clicks.
    auto windowEvent = [window](SDL_WindowEventID id) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        // SDL names the window of an event by its id, so the event must carry the id of the window
        // under test.
        event.window.windowID = SDL_GetWindowID(Platform::getSdlWindow(window));
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pump(100);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().first, Platform::kSizeMinimized);
    sizes.clear();
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    pump(100);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().first, Platform::kSizeRestored);
    // The new size is packed with the width in the low 16 bits and the height above it: 400 + 300
    // * 65536 = 19661200.
    EXPECT_EQ(sizes.back().second, 400 | (300 << 16));
    Platform::destroyWindow(window);
}

TEST_F(WindowSystem, ScreenModesClipboardAndRegisteredMessages) {
    EXPECT_EQ(Platform::getScreenWidth(), 1920);
    EXPECT_EQ(Platform::getScreenHeight(), 1080);
    Platform::DisplayMode mode;
    ASSERT_TRUE(Platform::enumerateDisplayMode(0, mode));
    EXPECT_EQ(mode.bitsPerPixel, 32u);
    const std::uint32_t host = Platform::registerWindowMessage("ZIZUZMSG_HOSTHWND");
    EXPECT_GE(host, Platform::kMessageFirstRegistered);
    // A name keeps its number when it is registered again, and another name gets another number.
    EXPECT_EQ(Platform::registerWindowMessage("ZIZUZMSG_HOSTHWND"), host);
    EXPECT_NE(Platform::registerWindowMessage("ZIZUZMSG_SENDHWND"), host);
    Platform::WindowHandle window = create("clipboard");
    // The ä is two bytes in UTF-8, so the text covers more than plain ASCII. It takes 8 bytes and
    // a terminator, well within the 32 of the buffer.
    ASSERT_TRUE(Platform::setClipboardText("Säve 12"));
    char text[32];
    ASSERT_TRUE(Platform::getClipboardText(text, sizeof(text)));
    EXPECT_STREQ(text, "Säve 12");
    Platform::WindowRect rect;
    // There is no host window behind the value 5, and both calls must report that.
    EXPECT_FALSE(Platform::getHostClientRect(5, rect));
    EXPECT_FALSE(Platform::setWindowParent(window, 5));
    Platform::destroyWindow(window);
}

TEST_F(WindowSystem, VulkanWindowsOfferTheirSurfaceExtensions) {
    Platform::WindowHandle window = create("vulkan");
    ASSERT_NE(window, nullptr);
    std::uint32_t count = 0;
    // The call with a null array asks only for the count, and the second call fills an array of
    // that size. Failure of the first is taken to mean that Vulkan is absent, which skips the
    // test.
    if (!Platform::getVulkanInstanceExtensions(count, nullptr)) {
        GTEST_SKIP() << "no Vulkan loader";
    }
    std::vector<const char*> names(count);
    ASSERT_TRUE(Platform::getVulkanInstanceExtensions(count, names.data()));
    bool surface = false;
    for (const char* name : names) {
        // Compared as std::string, since == on two char pointers would compare addresses and not
        // text.
        surface |= std::string(name) == "VK_KHR_surface";
    }
    EXPECT_TRUE(surface);
    Platform::destroyWindow(window);
}

// The statement runs in a child process, so removing DISPLAY does not affect the other tests. The
// child reports through its exit code, which is 0 only if the offscreen driver was chosen and a
// window could be made.
TEST(WindowSystemWithoutDisplay, TheOffscreenDriverRuns) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            const bool started = Platform::initializeWindowSystem();
            Platform::WindowCreateInfo info;
            info.width = 64;
            info.height = 32;
            info.procedure = &Platform::defaultWindowProcedure;
            Platform::WindowHandle window = started ? Platform::createWindow(info) : nullptr;
            const bool offscreen = started && std::string(Platform::getWindowDriverName()) == "offscreen";
            std::_Exit(offscreen && window != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindowSystemThreads, OnlyTheStartingThreadPumps) {
    ASSERT_TRUE(Platform::initializeWindowSystem());
    // Starts as true, so the test passes only if the other thread ran and stored false. The join
    // makes it correct to read the variable afterwards without a lock.
    bool pumped = true;
    std::thread other([&pumped] { pumped = Platform::isWindowSystemThread(); });
    other.join();
    EXPECT_FALSE(pumped);
    Platform::terminateWindowSystem();
}

}  // namespace
