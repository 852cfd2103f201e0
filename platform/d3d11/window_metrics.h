// What the render interface asks of the window family: a window's client
// rectangle and the primary screen's size, from platform/window; handles
// that are no windows of it, and a screen asked before the window system
// runs, take settable values, which the tests set.
#pragma once

#include "platform/d3d11/windows_types.h"

namespace Platform::Window {

// The client rectangle of the window (left and top 0); false for a null
// window. A handle that is no live window has the size last set, 1280 x 720
// at first.
bool getClientRect(HWND window, RECT* rect);
void setClientSize(int width, int height);

// The primary screen's width and height: the size set, else the window
// system's screen, else 1920 x 1080.
int getScreenWidth();
int getScreenHeight();
void setScreenSize(int width, int height);

}  // namespace Platform::Window
