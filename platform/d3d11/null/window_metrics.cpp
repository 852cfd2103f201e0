// Window and screen sizes of the stand-in window family.
#include "platform/d3d11/window_metrics.h"

#include <atomic>

namespace Platform::Window {
namespace {

std::atomic<int> g_clientWidth{1280};
std::atomic<int> g_clientHeight{720};
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};

}  // namespace

bool getClientRect(HWND window, RECT* rect) {
    if (window == nullptr || rect == nullptr) {
        return false;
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
    return g_screenWidth.load();
}

int getScreenHeight() {
    return g_screenHeight.load();
}

void setScreenSize(int width, int height) {
    g_screenWidth.store(width);
    g_screenHeight.store(height);
}

}  // namespace Platform::Window
