// The main window and its window procedure.
#include "engine/framework/main_window.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/framework/application.h"
#include "engine/framework/engine_main.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/session/play_session.h"

namespace Zizuz {
namespace PFramework {

namespace {
MainWindowDescription s_description;
// Set while the create message is handled and again at the end of createMainWindow, then cleared
// when that same window closes. It is null before and after.
Platform::WindowHandle s_mainWindow = nullptr;
// Where the next window is created. Callers may change it through getWindowPosition; a full-screen
// start puts it back to 0,0.
WindowPosition s_windowPosition;
// The number of the host handshake message, known only at run time; 0 means not registered yet.
std::uint32_t s_hostMessage = 0;
char s_title[512];
}  // namespace

MainWindowDescription& getMainWindowDescription() { return s_description; }
Platform::WindowHandle getMainWindow() { return s_mainWindow; }
WindowPosition& getWindowPosition() { return s_windowPosition; }

void buildWindowTitle(char* out, std::uint32_t capacity, const char* applicationName, const char* suffix) {
    // Both parts are needed for the long form: "Game" and " Test" give "Game Test (x64)". Without
    // a suffix the result is "Game", and without a name it is empty. A title longer than the
    // capacity is cut.
    if (applicationName != nullptr && suffix != nullptr) {
        std::snprintf(out, capacity, "%s%s (x64)", applicationName, suffix);
    } else {
        std::snprintf(out, capacity, "%s", applicationName != nullptr ? applicationName : "");
    }
}

bool pickFullScreenMode(DisplayModeEnumerator enumerate, std::uint32_t width, std::uint32_t height,
                        Platform::DisplayMode& chosen) {
    bool found = false;
    Platform::DisplayMode mode;
    // The enumerator ends the loop by returning false, so it must do so for some index.
    for (std::uint32_t index = 0; enumerate(index, mode); ++index) {
        // The strict comparison keeps the first of equal rates: 60, 144, 144 picks the second
        // entry. chosen is read only after a match has filled it, and it stays untouched when
        // nothing matches.
        if (mode.bitsPerPixel == 32 && mode.width == width && mode.height == height &&
            (!found || mode.refreshRate > chosen.refreshRate)) {
            chosen = mode;
            found = true;
        }
        // Each call starts from a default mode, so a field the enumerator leaves alone does not
        // carry over from the previous entry.
        mode = Platform::DisplayMode();
    }
    return found;
}

void setFullScreenDisplayMode(std::uint32_t width, std::uint32_t height) {
    Platform::DisplayMode mode;
    // Without a matching mode the display keeps its current one, and createMainWindow still goes
    // on to make a full-screen window.
    if (pickFullScreenMode(&Platform::enumerateDisplayMode, width, height, mode)) {
        Platform::changeDisplayMode(mode);
    }
}

// The context is stored as the window's user data, so it must outlive the window. The application
// may be null; the title is then empty and no resize is requested.
PResult createMainWindow(WindowContext* context, const char* titleSuffix) {
    PApplication* application = PApplication::getApplication();
    DisplaySettings& settings = *context->displaySettings;
    const bool fullScreen = settings.fullScreen != 0 || settings.fullScreenDesktop != 0;
    if (fullScreen) {
        setFullScreenDisplayMode(settings.width, settings.height);
    }
    FrameworkOptionValues& options = getFrameworkOptions();
    std::int32_t width = static_cast<std::int32_t>(settings.width);
    std::int32_t height = static_cast<std::int32_t>(settings.height);
    if (options.hosted != 0) {
        Platform::WindowRect host;
        // Only whether the host's rectangle can be read matters, not its size. If it cannot,
        // hosting is turned off and the window takes the configured size; otherwise it starts at 1
        // by 1.
        if (!Platform::getHostClientRect(options.hostWindow, host)) {
            options.hosted = 0;
        } else {
            if (application != nullptr) {
                application->requestResize(1, 1);
            }
            width = 1;
            height = 1;
        }
    }
    std::uint32_t style = kWindowStyleWindowed;
    // Comes after the hosted case, so full screen overrides the 1 by 1 size. The screen size is
    // read after the mode change above, so that it can reflect the new mode.
    if (fullScreen) {
        s_windowPosition = WindowPosition();
        width = Platform::getScreenWidth();
        height = Platform::getScreenHeight();
        style = kWindowStyleFullScreen;
    }
    buildWindowTitle(s_title, sizeof(s_title), application != nullptr ? application->applicationName : nullptr,
                     titleSuffix);
    Platform::WindowHandle window = settings.existingWindow;
    // An existing window is adopted as it is: the title, style, position and size worked out above
    // apply only to a new one.
    if (window == nullptr) {
        Platform::WindowCreateInfo info;
        info.title = s_title;
        info.style = style;
        info.x = s_windowPosition.x;
        info.y = s_windowPosition.y;
        info.width = width;
        info.height = height;
        info.procedure = &mainWindowProc;
        // The create message arrives before any user data is set, so the context travels as the
        // creation parameter and mainWindowProc takes it from lParam.
        info.creationParameter = context;
        window = Platform::createWindow(info);
    }
    // A new window was already recorded by its create message; an adopted one is recorded only
    // here.
    s_mainWindow = window;
    Platform::setWindowUserData(window, context);
    // Device arrivals come from the window system's controller events.
    return ZE_RESULT_NO_ERROR;
}

std::int64_t mainWindowProc(Platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                            std::int64_t lParam) {
    if (s_hostMessage == 0) {
        s_hostMessage = Platform::registerWindowMessage("ZIZUZMSG_HOSTHWND");
    }
    if (window == nullptr) {
        return 1;
    }
    // Any other message that arrives before the user data is set finds a null context and gets the
    // default handling.
    WindowContext* context = message == Platform::kMessageCreate
                                 ? reinterpret_cast<WindowContext*>(lParam)
                                 : static_cast<WindowContext*>(Platform::getWindowUserData(window));
    if (context == nullptr) {
        return Platform::defaultWindowProcedure(window, message, wParam, lParam);
    }
    PApplication* application = PApplication::getApplication();
    // The number is not a compile-time constant, so it cannot be a case label and is tested ahead
    // of the switch.
    if (message == s_hostMessage) {
        FrameworkOptionValues& options = getFrameworkOptions();
        options.hostWindow = static_cast<std::uint32_t>(wParam);
        options.hosted = 1;
        if (wParam != 0 && Platform::setWindowParent(window, wParam)) {
            // The answer would go to the host window, which this system cannot reach.
            Platform::registerWindowMessage("ZIZUZMSG_SENDHWND");
        }
        return Platform::defaultWindowProcedure(window, message, wParam, lParam);
    }
    switch (message) {
    case Platform::kMessageCreate:
        s_mainWindow = window;
        // Missing display settings count as visible; only a nonzero hidden flag keeps the window
        // from being shown.
        if (context->displaySettings == nullptr || context->displaySettings->hidden == 0) {
            Platform::showWindow(window);
        }
        return 1;
    case Platform::kMessageDestroy:
        Platform::postQuitMessage(0);
        return 1;
    case Platform::kMessageSize:
        // A minimised window has no useful client area, so the last requested size is kept.
        if (wParam != Platform::kSizeMinimized && application != nullptr) {
            Platform::WindowRect client;
            if (Platform::getClientRect(window, client)) {
                const auto width = static_cast<std::uint32_t>(client.right - client.left);
                const auto height = static_cast<std::uint32_t>(client.bottom - client.top);
                // The size reaches the application only when takeSessionResize returns true.
                if (takeSessionResize(*application, width, height)) {
                    application->requestResize(width, height);
                }
            }
        }
        return 1;
    case Platform::kMessageClose:
        // During a nested pump a close only raises the quit flag. The window, the engine and the
        // application all stay up for the code that is running the pump.
        if (context->nestedPump != 0) {
            if (application != nullptr) {
                application->quitRequested = 1;
            }
            return 1;
        }
        // The order goes from user to provider: the application ends first, then the engine, then
        // the window. A failed terminate is logged but does not stop the rest, so the window still
        // goes away.
        if (application != nullptr && application->terminate() != ZE_RESULT_NO_ERROR) {
            logPrintf(3, "PWindowWin32Base::onClose: An error occurred closing the window on Win32.\n");
        }
        shutdownEngine(context);
        Platform::destroyWindow(window);
        // Another window served by this procedure may close without the main window's handle being
        // lost.
        if (s_mainWindow == window) {
            s_mainWindow = nullptr;
        }
        return 1;
    case Platform::kMessageEraseBackground:
        // A nonzero answer tells the window system that the background is dealt with, so it does
        // not paint over the rendered picture.
        return 1;
    case Platform::kMessageDeviceChange:
        // Without an application the flag is raised directly; the null test must come first
        // because the session call takes a reference.
        if (wParam == Platform::kDeviceArrival && (application == nullptr || takeSessionDeviceArrival(*application))) {
            getInputDiscoveryState().devicesChanged = 1;
        }
        return 1;
    default:
        return Platform::defaultWindowProcedure(window, message, wParam, lParam);
    }
}

}  // namespace PFramework
}  // namespace Zizuz
