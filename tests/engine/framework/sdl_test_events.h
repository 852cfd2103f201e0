// Input that tests hand to SDL as a player's devices would: pushed key,
// focus and mouse events, and virtual controllers.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace FrameworkTest {

inline bool pushSdlEvent(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&event) == 1;
}

inline bool pushSdlKey(SDL_Scancode code, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return pushSdlEvent(event);
}

inline bool pushSdlFocus(bool gained) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return pushSdlEvent(event);
}

inline bool pushSdlMouseButton(std::uint8_t button, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return pushSdlEvent(event);
}

// A virtual joystick of the type with the controller's 6 axes and 15
// buttons (1 and 1 for other types); its device index, or -1.
inline int attachVirtualJoystick(std::uint16_t vendor, std::uint16_t product, SDL_JoystickType type,
                                 const char* name = nullptr, int (*rumble)(void*, Uint16, Uint16) = nullptr) {
    const bool controller = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = controller ? 6 : 1;
    desc.nbuttons = controller ? 15 : 1;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    desc.Rumble = rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace FrameworkTest
