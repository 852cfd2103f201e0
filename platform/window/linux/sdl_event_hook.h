// Inside the Linux platform layer: the other SDL-based families (input) see
// every event the window pump reads, on the pumping thread.
#pragma once

#include <SDL.h>

namespace Platform {

using SdlEventListener = void (*)(const SDL_Event& event);
// Up to four listeners; adding one twice keeps one.
void addSdlEventListener(SdlEventListener listener);
void removeSdlEventListener(SdlEventListener listener);
// The SDL window behind a handle, or null.
SDL_Window* getSdlWindow(struct NativeWindow* window);
// True on the thread that started the window system.
bool isWindowSystemThread();
// Reads pending events now (window-system thread only).
void pumpWindowEvents();

}  // namespace Platform
