// What the render interface asks of the window family: a window's client
// rectangle and the primary screen's size. Until the window family is built
// on SDL these come from settable values, which the tests set.
#pragma once

#include "platform/d3d11/windows_types.h"

namespace Platform::Window {

// The client rectangle of the window (left and top 0); false for a null
// window. Every window has the size last set, 1280 x 720 at first.
bool getClientRect(HWND window, RECT* rect);
void setClientSize(int width, int height);

// The primary screen's width and height; 1920 x 1080 at first.
int getScreenWidth();
int getScreenHeight();
void setScreenSize(int width, int height);

}  // namespace Platform::Window
