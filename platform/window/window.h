// The main window and its message queue in the Win32 model the framework
// expects: a window procedure per window, a queue that is peeked with or
// without removal and dispatched, posted close and quit messages, client
// rectangles, display modes, the cursor and the clipboard; activation, the
// wheel, Alt and system commands arrive as their Win32 messages.
#pragma once

#include <cstdint>

namespace Platform {

struct NativeWindow;
using WindowHandle = NativeWindow*;

// Message numbers and parameters with their Win32 values.
enum WindowMessageId : std::uint32_t {
    kMessageNull = 0x0000,
    kMessageCreate = 0x0001,
    kMessageDestroy = 0x0002,
    kMessageSize = 0x0005,
    kMessageClose = 0x0010,
    kMessageQuit = 0x0012,
    kMessageEraseBackground = 0x0014,
    // wParam 1 when the program's window becomes the active one, 0 when
    // another program's does.
    kMessageActivateApp = 0x001C,
    // wParam the virtual key.
    kMessageSysKeyDown = 0x0104,
    // wParam the command (low four bits reserved by the system).
    kMessageSysCommand = 0x0112,
    // The signed wheel delta (120 per notch) in the high word of wParam.
    kMessageMouseWheel = 0x020A,
    kMessageDeviceChange = 0x0219,
    // Registered messages are numbered from here on.
    kMessageFirstRegistered = 0xC000,
};
constexpr std::uint64_t kSizeRestored = 0;
constexpr std::uint64_t kSizeMinimized = 1;
constexpr std::uint64_t kDeviceArrival = 0x8000;
constexpr std::uint64_t kVirtualKeyMenu = 0x12;
constexpr std::uint64_t kSysCommandMinimize = 0xF020;
constexpr std::uint64_t kSysCommandMaximize = 0xF030;
constexpr std::uint64_t kSysCommandKeyMenu = 0xF100;
constexpr std::uint64_t kSysCommandScreenSave = 0xF140;
constexpr std::int32_t kWheelDelta = 120;

// Window styles with their Win32 values; only the popup bit changes what a
// window is here (a popup covers the screen without decoration).
constexpr std::uint32_t kStylePopup = 0x80000000u;
constexpr std::uint32_t kStyleOverlappedWindow = 0x00CF0000u;

struct WindowMessage {
    WindowHandle window = nullptr;
    std::uint32_t message = kMessageNull;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

using WindowProcedure = std::int64_t (*)(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                        std::int64_t lParam);

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t refreshRate = 0;
};

struct WindowCreateInfo {
    const char* title = "";
    std::uint32_t style = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The outer size; without decoration here it is also the client size.
    std::int32_t width = 0;
    std::int32_t height = 0;
    WindowProcedure procedure = nullptr;
    // Handed to the procedure's kMessageCreate as lParam.
    void* creationParameter = nullptr;
};

// Starts the video layer on the calling thread, which becomes the only
// thread whose pumps read events: a real display when one is reachable,
// else the offscreen driver. False when no driver starts.
bool initializeWindowSystem();
void terminateWindowSystem();
// The driver in use ("x11", "offscreen", ...), or null before start-up.
const char* getWindowDriverName();

// Creates the window (hidden); the procedure receives kMessageCreate before
// this returns. Null on failure.
WindowHandle createWindow(const WindowCreateInfo& info);
// Sends kMessageDestroy, then destroys the window.
void destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);
void showWindow(WindowHandle window);
bool isWindowVisible(WindowHandle window);
void minimizeWindow(WindowHandle window);
void restoreWindow(WindowHandle window);
bool isWindowMinimized(WindowHandle window);
const char* getWindowTitle(WindowHandle window);
void setWindowUserData(WindowHandle window, void* data);
void* getWindowUserData(WindowHandle window);
// The procedure the window's messages go to, and its replacement (which
// answers the previous one, for the new procedure to pass messages on).
WindowProcedure getWindowProcedure(WindowHandle window);
WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure);
// Sizes the client area without moving the window; windows have no frame
// here, so this is also the window's size. False for no window.
bool setClientSize(WindowHandle window, std::int32_t width, std::int32_t height);
// Whether the window can be minimised or maximised by the user.
bool setWindowResizable(WindowHandle window, bool resizable);
// The desktop's screen saver while this program runs.
void setScreenSaverEnabled(bool enabled);
bool isScreenSaverEnabled();
// Child windows cannot be made here: false.
bool setWindowParent(WindowHandle window, std::uint64_t parent);

// Gets the next message; events of the system are turned into messages
// first (on the window-system thread only). False when the queue is empty.
bool peekMessage(WindowMessage& message, bool remove);
// Calls the window's procedure; 0 for a message without a live window.
std::int64_t dispatchMessage(const WindowMessage& message);
// Calls the procedure at once.
std::int64_t sendMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
bool postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
void postQuitMessage(int exitCode);
// The same number for the same name for the whole run.
std::uint32_t registerWindowMessage(const char* name);
// The default procedure: closing destroys the window.
std::int64_t defaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                    std::int64_t lParam);

bool getClientRect(WindowHandle window, WindowRect& rect);
bool getWindowRect(WindowHandle window, WindowRect& rect);
// Client rectangles of host windows (Win32 handles) cannot be read here.
bool getHostClientRect(std::uint64_t host, WindowRect& rect);
// The primary screen in pixels.
std::int32_t getScreenWidth();
std::int32_t getScreenHeight();
// The primary display's modes from index 0; false past the last one.
bool enumerateDisplayMode(std::uint32_t index, DisplayMode& mode);
// Switches the primary display for the rest of the run.
bool changeDisplayMode(const DisplayMode& mode);

// The cursor in screen coordinates, and converted to a window's client area.
bool getCursorPosition(std::int32_t& x, std::int32_t& y);
bool screenToClient(WindowHandle window, std::int32_t& x, std::int32_t& y);

bool setClipboardText(const char* utf8);
// The clipboard's text copied into the buffer (cut to fit); false when empty.
bool getClipboardText(char* buffer, std::uint32_t capacity);
// Where the input method shows its composition, in the focused window's
// client coordinates.
void setTextInputPosition(std::int32_t x, std::int32_t y);

// The Vulkan surface of a window: the instance extensions the window system
// needs, and the surface made for an instance (VkInstance, VkSurfaceKHR*).
bool getVulkanInstanceExtensions(std::uint32_t& count, const char** names);
bool createVulkanSurface(WindowHandle window, void* instance, void* surface);

}  // namespace Platform
