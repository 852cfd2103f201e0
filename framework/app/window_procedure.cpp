// The framework's hold on the main window: its set-up (no minimise or
// maximise, no screen saver, the client area of the wanted size), the window
// procedure in front of the engine's (activation with the master volume,
// Alt, the wheel, the screen saver and the system commands 900-908) and the
// debug hook that sends those commands.
#include <cstdint>

#include "engine/framework/framework_options.h"
#include "engine/framework/main_window.h"
#include "framework/app/game_application.h"
#include "framework/app/screenshot.h"
#include "framework/app/settings_files.h"
#include "framework/sound/sound_base.h"
#include "platform/os/process.h"
#include "platform/window/window.h"

namespace {

// The engine's procedure, for every message the framework does not finish.
Platform::WindowProcedure s_engineProcedure = nullptr;

// Ties one command number to the client area it sets, in pixels.
struct ClientSize {
    std::uint32_t command;
    std::int32_t width;
    std::int32_t height;
};
constexpr std::uint32_t kOpenUserFolder = 900;
constexpr std::uint32_t kScreenshot = 901;
// All sizes are 16:9, for example 1344 / 756 = 1.78. postSystemCommand has the last number, 908,
// as its upper bound, so a row added past it needs that bound raised too.
constexpr ClientSize kClientSizes[] = {
    {902, 960, 540}, {903, 1344, 756}, {904, 1440, 810}, {905, 1824, 1026},
    {906, 1920, 1080}, {907, 2880, 1620}, {908, 3840, 2160},
};

// s_engineProcedure is null until setupWindow has stored it, and a message can arrive while the
// procedure is being replaced. The platform's default procedure answers in that case.
std::int64_t passOn(Platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    return s_engineProcedure != nullptr ? s_engineProcedure(window, message, wParam, lParam)
                                        : Platform::defaultWindowProcedure(window, message, wParam, lParam);
}

// May return null, so windowProc tests the result before each use. The cast is unchecked and
// relies on the running application being an FGameApplication.
FGameApplication* gameApplication() {
    return static_cast<FGameApplication*>(Zizuz::PFramework::PApplication::getApplication());
}

// A number that matches nothing falls through without effect. This matters because windowProc
// passes every system command through here, including the system's own such as close or move.
void runSystemCommand(Platform::WindowHandle window, std::uint32_t command) {
    if (command == kOpenUserFolder) {
        (void)Platform::openInShell(getUserFolderPath());
        return;
    }
    if (command == kScreenshot) {
        (void)takeScreenshot();
        return;
    }
    for (const ClientSize& size : kClientSizes) {
        if (size.command == command) {
            // Windows have no frame here: the window's size is its client area's.
            (void)Platform::setClientSize(window, size.width, size.height);
            return;
        }
    }
}

}  // namespace

void FGameApplication::setupWindow() {
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    if (window == nullptr) {
        return;
    }
    // Without this test a second call would store windowProc as the engine's procedure, and passOn
    // would then call itself without end.
    if (Platform::getWindowProcedure(window) != &FGameApplication::windowProc) {
        s_engineProcedure = Platform::setWindowProcedure(window, &FGameApplication::windowProc);
    }
    (void)Platform::setWindowResizable(window, false);
    Platform::setScreenSaverEnabled(false);
    (void)Platform::setClientSize(window, static_cast<std::int32_t>(displaySettings.width),
                                  static_cast<std::int32_t>(displaySettings.height));
}

std::int64_t FGameApplication::windowProc(Platform::NativeWindow* window, std::uint32_t message, std::uint64_t wParam,
                                          std::int64_t lParam) {
    FGameApplication* application = gameApplication();
    // A hosted game offers each message to the host handler first. A nonzero answer ends the
    // message there; 0 lets the normal handling go on.
    if (application != nullptr && Zizuz::PFramework::getFrameworkOptions().hosted != 0) {
        const std::intptr_t answer = application->handleHostMessage(window, message, wParam, lParam);
        if (answer != 0) {
            return answer;
        }
    }
    switch (message) {
    case Platform::kMessageActivateApp: {
        const bool active = wParam != 0;
        if (application != nullptr) {
            application->setActive(active);
            if (FSoundBase* sound = application->getSoundManager()) {
                // Silences the game in the background. Coming back sets full volume, not an
                // earlier master value.
                sound->setMasterVolume(active ? 1.0f : 0.0f);
            }
            // A full-screen game gives the screen back while in the background.
            if (application->displaySettings.fullScreen != 0) {
                if (active) {
                    Platform::restoreWindow(window);
                    Platform::showWindow(window);
                } else {
                    Platform::minimizeWindow(window);
                }
            }
        }
        return passOn(window, message, wParam, lParam);
    }
    // Alt pressed alone is swallowed, since the default handling would enter the window's menu
    // mode and hold up the game. Combinations such as Alt+F4 carry the other key in wParam and are
    // passed on.
    case Platform::kMessageSysKeyDown:
        if (wParam == Platform::kVirtualKeyMenu) {
            return 1;
        }
        return passOn(window, message, wParam, lParam);
    case Platform::kMessageSysCommand: {
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before the comparison with its constants. The framework's numbers need those bits: 900
        // (0x384) and 901 (0x385) would both become 0x380, so runSystemCommand gets the unmasked
        // value.
        const std::uint64_t command = wParam & 0xFFF0u;
        runSystemCommand(window, static_cast<std::uint32_t>(wParam));
        // Answering these two here keeps the key menu and the screen saver from starting. Other
        // commands, 900 to 908 included, still go on to the engine.
        if (command == Platform::kSysCommandKeyMenu || command == Platform::kSysCommandScreenSave) {
            return 1;
        }
        return passOn(window, message, wParam, lParam);
    }
    case Platform::kMessageMouseWheel:
        if (application != nullptr) {
            // The wheel delta is the signed high word of wParam: 0xFF88 there becomes -120 through
            // the int16 cast, where a plain shift would give 65416.
            application->setWheelCooldown(static_cast<std::int16_t>((wParam >> 16) & 0xFFFFu));
        }
        return passOn(window, message, wParam, lParam);
    default:
        return passOn(window, message, wParam, lParam);
    }
}

// The command is only queued: windowProc runs it once the window's messages are dispatched. A 0
// therefore means posted, not done, and 9 covers a missing window, a number outside 900 to 908 and
// a failed post.
int FGameApplication::postSystemCommand(std::uint32_t command) {
    Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    if (window == nullptr || command < kOpenUserFolder || command > 908) {
        return 9;
    }
    return Platform::postMessage(window, Platform::kMessageSysCommand, command, 0) ? 0 : 9;
}
