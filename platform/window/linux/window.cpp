// The window family on SDL2.
// Implements: hidden, windowed and full-screen windows on x11 (Vulkan-capable
// when a loader is present) or the offscreen/dummy drivers; a posted queue
// fed from SDL events on the thread that started the window system (size,
// minimise and restore become kMessageSize; close and SDL_QUIT, that is
// SIGINT and SIGTERM, become kMessageClose; an added controller is a device
// arrival; focus gained and lost become kMessageActivateApp, the wheel
// kMessageMouseWheel and a pressed Alt kMessageSysKeyDown); replaceable
// window procedures; client rectangles and client sizes, display modes,
// cursor, clipboard and the screen saver.
// Does not implement: child windows of other programs, window classes,
// icons, exclusive display-mode changes for windowed windows.
#include "platform/window/window.h"

#include <SDL.h>
#include <SDL_vulkan.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/window/linux/sdl_event_hook.h"

namespace Platform {

// Keeps a fixed table of SDL windows and turns SDL events into messages in one ring queue.
// Initialization records the calling thread as the one that pumps. Peeking pumps events there,
// shows them to the listeners, queues the translated messages and hands out the oldest;
// dispatching then calls the window's procedure. A handle is the address of a table slot, valid
// while the slot is live, and a later window may take the same slot. The mutex covers the queue
// alone, not the windows, listeners or cursor.
struct NativeWindow {
    SDL_Window* sdl = nullptr;
    std::uint32_t sdlId = 0;
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    std::string title;
    bool live = false;
};

namespace {

constexpr std::uint32_t kWindowCapacity = 8;
constexpr std::uint32_t kQueueCapacity = 512;
constexpr std::uint32_t kListenerCapacity = 4;
constexpr std::uint32_t kRegisteredCapacity = 64;

NativeWindow s_windows[kWindowCapacity];
// Guards s_queue, s_queueHead and s_queueCount. It is not recursive, so no code holding it may
// call pushMessage or a window procedure.
std::mutex s_queueLock;
WindowMessage s_queue[kQueueCapacity];
std::uint32_t s_queueHead = 0;
std::uint32_t s_queueCount = 0;
SdlEventListener s_listeners[kListenerCapacity] = {};
// Atomic because isWindowSystemThread may be asked from other threads; s_pumpThread is written
// before this becomes true.
std::atomic<bool> s_started{false};
SDL_threadID s_pumpThread = 0;
std::string s_registeredNames[kRegisteredCapacity];
std::uint32_t s_registeredCount = 0;
DisplayMode s_pendingMode;
bool s_hasPendingMode = false;
// The cursor as the last motion event placed it, in client coordinates.
WindowHandle s_cursorWindow = nullptr;
std::int32_t s_cursorX = 0;
std::int32_t s_cursorY = 0;

// A full queue refuses the new message and keeps the old ones.
bool pushMessage(const WindowMessage& message) {
    std::lock_guard<std::mutex> lock(s_queueLock);
    if (s_queueCount == kQueueCapacity) {
        return false;
    }
    // The free place follows the newest message and wraps: with head 510 and 3 queued, the index
    // is 513 % 512 = 1.
    s_queue[(s_queueHead + s_queueCount) % kQueueCapacity] = message;
    ++s_queueCount;
    return true;
}

WindowHandle findBySdlId(std::uint32_t id) {
    for (NativeWindow& window : s_windows) {
        if (window.live && window.sdlId == id) {
            return &window;
        }
    }
    return nullptr;
}

// Gives a target to events that carry no window of their own, such as a quit request or a new
// controller.
WindowHandle firstLiveWindow() {
    for (NativeWindow& window : s_windows) {
        if (window.live) {
            return &window;
        }
    }
    return nullptr;
}

// Width goes in the low 16 bits and height in the next 16: 1280 by 720 gives 720 * 65536 + 1280 =
// 47187200. Larger values lose their upper bits.
std::int64_t packSize(std::int32_t width, std::int32_t height) {
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(width) & 0xFFFFu) |
                                     ((static_cast<std::uint32_t>(height) & 0xFFFFu) << 16));
}

// Listeners run first and see each event, including those that produce no message. They run
// without the queue lock, so they may post messages.
void translateEvent(const SDL_Event& event) {
    for (SdlEventListener listener : s_listeners) {
        if (listener != nullptr) {
            listener(event);
        }
    }
    switch (event.type) {
    case SDL_QUIT:
        if (WindowHandle window = firstLiveWindow()) {
            pushMessage({window, kMessageClose, 0, 0});
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (WindowHandle window = firstLiveWindow()) {
            pushMessage({window, kMessageDeviceChange, kDeviceArrival, 0});
        }
        break;
    case SDL_MOUSEWHEEL:
        if (WindowHandle window = findBySdlId(event.wheel.windowID)) {
            // A flipped wheel reports the opposite sign, so it is negated to give one direction
            // convention.
            const std::int32_t notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // The signed delta is kept as 16-bit two's complement and moved to bits 16 to 31, so a
            // backward notch does not spread sign bits over the rest of wParam.
            const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(notches * kWheelDelta));
            pushMessage({window, kMessageMouseWheel, static_cast<std::uint64_t>(delta) << 16, 0});
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) {
            if (WindowHandle window = findBySdlId(event.key.windowID)) {
                pushMessage({window, kMessageSysKeyDown, kVirtualKeyMenu, 0});
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // Null when the motion belongs to no live window; getCursorPosition then fails instead of
        // using the coordinates.
        s_cursorWindow = findBySdlId(event.motion.windowID);
        s_cursorX = event.motion.x;
        s_cursorY = event.motion.y;
        break;
    case SDL_WINDOWEVENT: {
        WindowHandle window = findBySdlId(event.window.windowID);
        if (window == nullptr) {
            break;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pushMessage({window, kMessageSize, kSizeRestored, packSize(event.window.data1, event.window.data2)});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            pushMessage({window, kMessageSize, kSizeMinimized, 0});
            break;
        case SDL_WINDOWEVENT_RESTORED: {
            int width = 0;
            int height = 0;
            // The restore event carries no size, so the window is asked for it.
            SDL_GetWindowSize(window->sdl, &width, &height);
            pushMessage({window, kMessageSize, kSizeRestored, packSize(width, height)});
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            pushMessage({window, kMessageClose, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pushMessage({window, kMessageActivateApp, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pushMessage({window, kMessageActivateApp, 0, 0});
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

// A null listener adds nothing, and with all slots taken a new one is ignored without notice.
void addSdlEventListener(SdlEventListener listener) {
    for (SdlEventListener existing : s_listeners) {
        if (existing == listener) {
            return;
        }
    }
    for (SdlEventListener& slot : s_listeners) {
        if (slot == nullptr) {
            slot = listener;
            return;
        }
    }
}

void removeSdlEventListener(SdlEventListener listener) {
    for (SdlEventListener& slot : s_listeners) {
        if (slot == listener) {
            slot = nullptr;
        }
    }
}

// Reads through the pointer without searching the table, so the argument must be null or a handle
// that createWindow returned.
SDL_Window* getSdlWindow(NativeWindow* window) { return window != nullptr && window->live ? window->sdl : nullptr; }

bool isWindowSystemThread() { return s_started.load() && SDL_ThreadID() == s_pumpThread; }

// SDL wants events read on the thread that started video. Calls from elsewhere do nothing, so
// peekMessage there sees just what is already queued.
void pumpWindowEvents() {
    if (!isWindowSystemThread()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        translateEvent(event);
    }
}

// A repeated call succeeds and keeps the first pumping thread.
bool initializeWindowSystem() {
    if (s_started.load()) {
        return true;
    }
    // Both hints are set before video starts: controllers keep reporting without focus, and a
    // full-screen window stays up when focus is lost.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    bool started = false;
    const char* display = SDL_getenv("DISPLAY");
    // x11 is asked for by name unless SDL_VIDEODRIVER is set, which SDL then follows itself. With
    // neither variable set, no display is tried and the drivers without a screen below are used.
    if (display != nullptr && display[0] != '\0' && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        started = SDL_VideoInit("x11") == 0 || SDL_VideoInit(nullptr) == 0;
    } else if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        started = SDL_VideoInit(nullptr) == 0;
    }
    if (!started) {
        started = SDL_VideoInit("offscreen") == 0 || SDL_VideoInit("dummy") == 0;
    }
    if (!started) {
        return false;
    }
    // Paired with the SDL_QuitSubSystem call in terminateWindowSystem.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    s_pumpThread = SDL_ThreadID();
    s_started.store(true);
    return true;
}

// Windows are destroyed without kMessageDestroy reaching their procedures. Listeners and
// registered message names survive for a later start.
void terminateWindowSystem() {
    if (!s_started.load()) {
        return;
    }
    for (NativeWindow& window : s_windows) {
        if (window.live) {
            SDL_DestroyWindow(window.sdl);
            window = NativeWindow();
        }
    }
    {
        // Dropping the queue keeps messages with old handles from reaching windows created after a
        // restart.
        std::lock_guard<std::mutex> lock(s_queueLock);
        s_queueHead = 0;
        s_queueCount = 0;
    }
    s_hasPendingMode = false;
    s_cursorWindow = nullptr;
    SDL_VideoQuit();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    s_started.store(false);
}

const char* getWindowDriverName() { return s_started.load() ? SDL_GetCurrentVideoDriver() : nullptr; }

WindowHandle createWindow(const WindowCreateInfo& info) {
    if (!s_started.load()) {
        return nullptr;
    }
    NativeWindow* slot = nullptr;
    for (NativeWindow& window : s_windows) {
        if (!window.live) {
            slot = &window;
            break;
        }
    }
    if (slot == nullptr) {
        return nullptr;
    }
    const bool popup = (info.style & kStylePopup) != 0;
    // The window starts hidden, and showWindow makes it visible.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (popup) {
        // A requested display mode needs real full screen; without one the popup covers the
        // desktop at its current mode. The request stays in force for later popups until
        // terminateWindowSystem clears it.
        flags |= SDL_WINDOW_BORDERLESS | (s_hasPendingMode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The order matters: the Vulkan loader is opened only under the x11 driver. If a Vulkan window
    // cannot be created, a plain one is tried next.
    const bool vulkan = driver != nullptr && std::strcmp(driver, "x11") == 0 && SDL_Vulkan_LoadLibrary(nullptr) == 0;
    const int width = info.width > 0 ? info.width : 1;
    const int height = info.height > 0 ? info.height : 1;
    SDL_Window* sdl = SDL_CreateWindow(info.title != nullptr ? info.title : "", info.x, info.y, width, height,
                                       flags | (vulkan ? SDL_WINDOW_VULKAN : 0));
    if (sdl == nullptr && vulkan) {
        sdl = SDL_CreateWindow(info.title != nullptr ? info.title : "", info.x, info.y, width, height, flags);
    }
    if (sdl == nullptr) {
        return nullptr;
    }
    if (popup && s_hasPendingMode) {
        SDL_DisplayMode mode = {};
        mode.w = static_cast<int>(s_pendingMode.width);
        mode.h = static_cast<int>(s_pendingMode.height);
        mode.refresh_rate = static_cast<int>(s_pendingMode.refreshRate);
        mode.format = SDL_PIXELFORMAT_RGB888;
        SDL_SetWindowDisplayMode(sdl, &mode);
    }
    // The slot is complete and live before the procedure gets kMessageCreate, so the procedure can
    // already use the handle. The creation parameter travels in lParam.
    slot->sdl = sdl;
    slot->sdlId = SDL_GetWindowID(sdl);
    slot->procedure = info.procedure;
    slot->userData = nullptr;
    slot->title = info.title != nullptr ? info.title : "";
    slot->live = true;
    if (slot->procedure != nullptr) {
        slot->procedure(slot, kMessageCreate, 0, reinterpret_cast<std::int64_t>(info.creationParameter));
    }
    return slot;
}

void destroyWindow(WindowHandle window) {
    if (!isWindow(window)) {
        return;
    }
    // The procedure runs while the handle still works, so it can reach its user data. It also runs
    // before the queue lock is taken, because it may post messages.
    if (window->procedure != nullptr) {
        window->procedure(window, kMessageDestroy, 0, 0);
    }
    if (s_cursorWindow == window) {
        s_cursorWindow = nullptr;
    }
    SDL_DestroyWindow(window->sdl);
    *window = NativeWindow();
    // Messages still queued for it find no window.
    std::lock_guard<std::mutex> lock(s_queueLock);
    for (std::uint32_t i = 0; i < s_queueCount; ++i) {
        WindowMessage& message = s_queue[(s_queueHead + i) % kQueueCapacity];
        if (message.window == window) {
            // Blanked in place, since taking it out of the middle of the ring would mean moving
            // the others. peekMessage discards it when it reaches the head.
            message.window = nullptr;
            message.message = kMessageNull;
        }
    }
}

// Compares addresses without reading through the argument, so null and foreign pointers simply
// give false.
bool isWindow(WindowHandle window) {
    for (NativeWindow& slot : s_windows) {
        if (&slot == window) {
            return slot.live;
        }
    }
    return false;
}

void showWindow(WindowHandle window) {
    if (isWindow(window)) {
        SDL_ShowWindow(window->sdl);
    }
}

bool isWindowVisible(WindowHandle window) {
    return isWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

void minimizeWindow(WindowHandle window) {
    if (isWindow(window)) {
        SDL_MinimizeWindow(window->sdl);
    }
}

void restoreWindow(WindowHandle window) {
    if (isWindow(window)) {
        SDL_RestoreWindow(window->sdl);
    }
}

bool isWindowMinimized(WindowHandle window) {
    return isWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

const char* getWindowTitle(WindowHandle window) { return isWindow(window) ? SDL_GetWindowTitle(window->sdl) : ""; }

void setWindowUserData(WindowHandle window, void* data) {
    if (isWindow(window)) {
        window->userData = data;
    }
}

void* getWindowUserData(WindowHandle window) { return isWindow(window) ? window->userData : nullptr; }

WindowProcedure getWindowProcedure(WindowHandle window) {
    return isWindow(window) ? window->procedure : nullptr;
}

// Null means either that the handle is not a live window or that no procedure was set before.
WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    if (!isWindow(window)) {
        return nullptr;
    }
    const WindowProcedure previous = window->procedure;
    window->procedure = procedure;
    return previous;
}

bool setClientSize(WindowHandle window, std::int32_t width, std::int32_t height) {
    if (!isWindow(window) || width <= 0 || height <= 0) {
        return false;
    }
    SDL_SetWindowSize(window->sdl, width, height);
    return true;
}

bool setWindowResizable(WindowHandle window, bool resizable) {
    if (!isWindow(window)) {
        return false;
    }
    SDL_SetWindowResizable(window->sdl, resizable ? SDL_TRUE : SDL_FALSE);
    return true;
}

void setScreenSaverEnabled(bool enabled) {
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

bool isScreenSaverEnabled() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

bool setWindowParent(WindowHandle, std::uint64_t) { return false; }

bool peekMessage(WindowMessage& message, bool remove) {
    // Must come before the lock: translating events calls pushMessage, which takes the same mutex.
    pumpWindowEvents();
    std::lock_guard<std::mutex> lock(s_queueLock);
    // Messages of destroyed windows are dropped on the way.
    while (s_queueCount > 0 && s_queue[s_queueHead].message == kMessageNull && s_queue[s_queueHead].window == nullptr) {
        s_queueHead = (s_queueHead + 1) % kQueueCapacity;
        --s_queueCount;
    }
    if (s_queueCount == 0) {
        message = WindowMessage();
        return false;
    }
    message = s_queue[s_queueHead];
    // Without remove the message stays at the head, and the next call returns it again.
    if (remove) {
        s_queueHead = (s_queueHead + 1) % kQueueCapacity;
        --s_queueCount;
    }
    return true;
}

// Runs the procedure on the calling thread. The 0 for a dead window or missing procedure looks the
// same as a procedure's own 0.
std::int64_t dispatchMessage(const WindowMessage& message) {
    if (!isWindow(message.window) || message.window->procedure == nullptr) {
        return 0;
    }
    return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

// Bypasses the queue: the procedure has finished when this returns, ahead of messages posted
// earlier.
std::int64_t sendMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    return dispatchMessage({window, message, wParam, lParam});
}

bool postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    if (!isWindow(window)) {
        return false;
    }
    return pushMessage({window, message, wParam, lParam});
}

// The message has no window, so dispatching it does nothing and the message loop must look for
// kMessageQuit itself. Its non-null message number keeps peekMessage from dropping it as blanked.
void postQuitMessage(int exitCode) { pushMessage({nullptr, kMessageQuit, static_cast<std::uint64_t>(exitCode), 0}); }

// The same name gives the same number for the life of the process, and the third new name gets
// kMessageFirstRegistered + 2. An empty name or a full table gives 0.
std::uint32_t registerWindowMessage(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    for (std::uint32_t i = 0; i < s_registeredCount; ++i) {
        if (s_registeredNames[i] == name) {
            return kMessageFirstRegistered + i;
        }
    }
    if (s_registeredCount == kRegisteredCapacity) {
        return 0;
    }
    s_registeredNames[s_registeredCount] = name;
    return kMessageFirstRegistered + s_registeredCount++;
}

std::int64_t defaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uint64_t, std::int64_t) {
    if (message == kMessageClose) {
        destroyWindow(window);
    }
    return 0;
}

bool getClientRect(WindowHandle window, WindowRect& rect) {
    if (!isWindow(window)) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    rect = {0, 0, width, height};
    return true;
}

bool getWindowRect(WindowHandle window, WindowRect& rect) {
    if (!isWindow(window)) {
        return false;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Where the driver cannot tell the border sizes, the outer rectangle equals the client area.
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    // SDL's position is that of the client area. A client at (100, 130) of 800 by 600 with a top
    // border of 30 and others of 4 gives {96, 100, 904, 734}.
    rect = {x - left, y - top, x + width + right, y + height + bottom};
    return true;
}

bool getHostClientRect(std::uint64_t, WindowRect&) { return false; }

std::int32_t getScreenWidth() {
    SDL_Rect bounds;
    return s_started.load() && SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.w : 0;
}

std::int32_t getScreenHeight() {
    SDL_Rect bounds;
    return s_started.load() && SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.h : 0;
}

// Callers count index up from 0 until false, which also covers an SDL error, since a negative mode
// count is below any index.
bool enumerateDisplayMode(std::uint32_t index, DisplayMode& mode) {
    if (!s_started.load()) {
        return false;
    }
    SDL_DisplayMode sdl;
    if (static_cast<int>(index) >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, static_cast<int>(index), &sdl) != 0) {
        return false;
    }
    mode.width = static_cast<std::uint32_t>(sdl.w);
    mode.height = static_cast<std::uint32_t>(sdl.h);
    // Modes of 24 colour bits are stored in 32-bit pixels.
    const std::uint32_t bits = SDL_BITSPERPIXEL(sdl.format);
    mode.bitsPerPixel = bits == 24 ? 32 : bits;
    mode.refreshRate = static_cast<std::uint32_t>(sdl.refresh_rate);
    return true;
}

bool changeDisplayMode(const DisplayMode& mode) {
    // SDL switches modes for full-screen windows only: the mode is applied to
    // the full-screen window created next.
    s_pendingMode = mode;
    s_hasPendingMode = true;
    return true;
}

// Combines the last pumped motion event with the window's present position: a window at (200, 100)
// and a cursor at (30, 40) give (230, 140). It fails until a motion event has arrived.
bool getCursorPosition(std::int32_t& x, std::int32_t& y) {
    if (!isWindow(s_cursorWindow)) {
        return false;
    }
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(s_cursorWindow->sdl, &windowX, &windowY);
    x = windowX + s_cursorX;
    y = windowY + s_cursorY;
    return true;
}

bool screenToClient(WindowHandle window, std::int32_t& x, std::int32_t& y) {
    if (!isWindow(window)) {
        return false;
    }
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window->sdl, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
    return true;
}

bool setClipboardText(const char* utf8) { return s_started.load() && SDL_SetClipboardText(utf8 != nullptr ? utf8 : "") == 0; }

// On false the buffer is left alone. Longer text is cut to capacity - 1 bytes.
bool getClipboardText(char* buffer, std::uint32_t capacity) {
    if (!s_started.load() || buffer == nullptr || capacity == 0 || SDL_HasClipboardText() != SDL_TRUE) {
        return false;
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return false;
    }
    std::strncpy(buffer, text, capacity - 1);
    buffer[capacity - 1] = '\0';
    // SDL allocated the text, so it goes back through SDL_free.
    SDL_free(text);
    return true;
}

void setTextInputPosition(std::int32_t x, std::int32_t y) {
    if (!s_started.load()) {
        return;
    }
    // A one-pixel area marks the caret, near which an input method can place its candidates.
    SDL_Rect rect{x, y, 1, 1};
    SDL_SetTextInputRect(&rect);
}

// Needs a live window created with Vulkan support. With names null, SDL reports just the number;
// otherwise count holds the array's room on entry and the number written on return.
bool getVulkanInstanceExtensions(std::uint32_t& count, const char** names) {
    WindowHandle window = firstLiveWindow();
    if (window == nullptr || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_VULKAN) == 0) {
        return false;
    }
    unsigned int sdlCount = count;
    const bool ok = SDL_Vulkan_GetInstanceExtensions(window->sdl, &sdlCount, names) == SDL_TRUE;
    count = sdlCount;
    return ok;
}

// The instance must have been created with the extensions that getVulkanInstanceExtensions lists.
// The surface argument points to the VkSurfaceKHR that receives the result.
bool createVulkanSurface(WindowHandle window, void* instance, void* surface) {
    if (!isWindow(window) || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_VULKAN) == 0) {
        return false;
    }
    return SDL_Vulkan_CreateSurface(window->sdl, static_cast<VkInstance>(instance), static_cast<VkSurfaceKHR*>(surface)) ==
           SDL_TRUE;
}

}  // namespace Platform
