// The main window: its creation (size, style, title, full-screen mode), the
// description the render interface is created from, and the window
// procedure (create, destroy, size, close, device arrival, the host
// handshake).
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/window/window.h"

namespace Zizuz {
namespace PFramework {

struct DisplaySettings;

struct MainWindowDescription {
    Platform::WindowHandle window = nullptr;
    std::uint32_t sampleCount = 1;
    std::uint8_t fullScreen = 0;
    std::uint8_t vsync = 1;
};
MainWindowDescription& getMainWindowDescription();

// The record on engineMain's stack for the whole run; the window's user data.
struct WindowContext {
    DisplaySettings* displaySettings = nullptr;
    std::uint8_t nestedPump = 0;
};

Platform::WindowHandle getMainWindow();
struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
WindowPosition& getWindowPosition();

constexpr std::uint32_t kWindowStyleFullScreen = 0x86000008u;
constexpr std::uint32_t kWindowStyleWindowed = 0x060A0000u;

PResult createMainWindow(WindowContext* context, const char* titleSuffix);
// The title of a window: name + suffix + " (x64)", or the name alone.
void buildWindowTitle(char* out, std::uint32_t capacity, const char* applicationName, const char* suffix);

// Picks the mode of that size at 32 bits with the highest refresh rate (the
// first of equal rates); false when none matches.
using DisplayModeEnumerator = bool (*)(std::uint32_t index, Platform::DisplayMode& mode);
bool pickFullScreenMode(DisplayModeEnumerator enumerate, std::uint32_t width, std::uint32_t height,
                        Platform::DisplayMode& chosen);
void setFullScreenDisplayMode(std::uint32_t width, std::uint32_t height);

std::int64_t mainWindowProc(Platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                            std::int64_t lParam);

}  // namespace PFramework
}  // namespace Zizuz
