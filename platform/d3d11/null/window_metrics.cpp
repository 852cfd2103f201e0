// Window and screen sizes for the render interface: the window family's
// client rectangle of a live window and its primary screen, with settable
// sizes for handles that are no windows of the family (tests) and for runs
// before the window system is started.
#include "platform/d3d11/window_metrics.h"

#include <atomic>

#include "platform/window/window.h"

namespace Platform::Window {
namespace {

std::atomic<int> g_clientWidth{1280};
std::atomic<int> g_clientHeight{720};
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};
// Set sizes win over the window system's screen.
std::atomic<bool> g_screenSet{false};

}  // namespace

bool getClientRect(HWND window, RECT* rect) {
    if (window == nullptr || rect == nullptr) {
        return false;
    }
    Platform::WindowRect client;
    if (Platform::getClientRect(reinterpret_cast<Platform::WindowHandle>(window), client)) {
        rect->left = client.left;
        rect->top = client.top;
        rect->right = client.right;
        rect->bottom = client.bottom;
        return true;
    }
    rect->left = 0;
    rect->top = 0;
    rect->right = g_clientWidth.load();
    rect->bottom = g_clientHeight.load();
    return true;
}

void setClientSize(int width, int height) {
    g_clientWidth.store(width);
    g_clientHeight.store(height);
}

int getScreenWidth() {
    const int screen = g_screenSet.load() ? 0 : Platform::getScreenWidth();
    return screen > 0 ? screen : g_screenWidth.load();
}

int getScreenHeight() {
    const int screen = g_screenSet.load() ? 0 : Platform::getScreenHeight();
    return screen > 0 ? screen : g_screenHeight.load();
}

void setScreenSize(int width, int height) {
    g_screenWidth.store(width);
    g_screenHeight.store(height);
    g_screenSet.store(true);
}

}  // namespace Platform::Window
