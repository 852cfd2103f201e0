// The first game pad on SDL2's game controller interface.
// Implements: opening the first attached game controller, reading it in the
// system pad layout (sticks up-positive, triggers 0 to 255), plug-in and
// removal notifications for pads attached after the pad system started.
// Does not: read more than one pad, or report devices other than pads.
#include "platform/ui/game_pad.h"
#include "platform/ui/linux/gtk_internal.h"

#include <SDL.h>

namespace Platform::Ui {
namespace {

bool g_started = false;

// Runs its setup once. A failed start leaves the flag false, so the next open() tries again.
bool startPadSystem() {
    if (g_started) {
        return true;
    }
    // Hints must be set before the subsystem starts. The first keeps SDL from catching interrupt
    // and terminate signals; the second lets pads report without an SDL window having the focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    // Pads present at start are not arrivals.
    SDL_PumpEvents();
    // SDL queues an "added" event for every device it finds at start. Left in the queue,
    // nextPadDeviceChange would report them as newly plugged in.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Set before the watch starts, because nextPadDeviceChange reports nothing while the flag is
    // false.
    g_started = true;
    Internal::startDeviceWatch();
    return true;
}

std::int16_t upPositive(Sint16 value) {
    // SDL's vertical axes grow downwards, so the sign is flipped. -32768 is handled apart because
    // 32768 does not fit in 16 bits; full up becomes 32767.
    return static_cast<std::int16_t>(value == -32768 ? 32767 : -value);
}

std::uint8_t triggerByte(Sint16 value) {
    // Scales 0..32767 to 0..255, adding half the divisor to round: 16384 gives 4194303 / 32767 =
    // 128, and 32767 gives 255. Negative values count as released.
    return static_cast<std::uint8_t>(value <= 0 ? 0 : (static_cast<int>(value) * 255 + 16383) / 32767);
}

}  // namespace

GamePad::~GamePad() {
    close();
}

bool GamePad::open() {
    // Releases the pad of an earlier open(), so calling again switches pads without leaking, and a
    // failed call leaves no device.
    close();
    if (!startPadSystem()) {
        return false;
    }
    // Refreshes SDL's device list, so that the count and indices below reflect pads plugged in or
    // removed since the last update.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Joysticks without a controller mapping are passed over, and a pad that fails to open
        // does not end the search.
        if (SDL_IsGameController(index)) {
            m_device = SDL_GameControllerOpen(index);
            if (m_device != nullptr) {
                return true;
            }
        }
    }
    return false;
}

void GamePad::close() {
    if (m_device != nullptr) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_device));
        m_device = nullptr;
    }
}

// Returns false with the state untouched when no pad is open or it was unplugged. The dead device
// stays held until close() or the next open(), so the caller has to open again to find another
// pad.
bool GamePad::read(PadState& state) {
    auto* device = static_cast<SDL_GameController*>(m_device);
    if (device == nullptr) {
        return false;
    }
    SDL_GameControllerUpdate();
    if (!SDL_GameControllerGetAttached(device)) {
        return false;
    }
    static const struct {
        SDL_GameControllerButton button;
        std::uint16_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},            {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kPadA},                    {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX},                    {SDL_CONTROLLER_BUTTON_Y, kPadY},
    };
    // Cleared first because the loop only adds bits; a button released since the last read would
    // otherwise stay set.
    state = PadState{};
    for (const auto& entry : kButtons) {
        if (SDL_GameControllerGetButton(device, entry.button) != 0) {
            state.buttons = static_cast<std::uint16_t>(state.buttons | entry.bit);
        }
    }
    state.leftTrigger = triggerByte(SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = triggerByte(SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.leftX = SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_LEFTX);
    state.leftY = upPositive(SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_LEFTY));
    state.rightX = SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = upPositive(SDL_GameControllerGetAxis(device, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

// Reports one change per call, so callers repeat it until it returns false. Arrival is written
// only when the result is true.
bool nextPadDeviceChange(bool& arrival) {
    if (!g_started) {
        return false;
    }
    SDL_PumpEvents();
    SDL_Event event;
    // Events of other types are taken off SDL's queue and dropped on the way, so nothing else in
    // the program can wait for them there.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_JOYDEVICEADDED || event.type == SDL_JOYDEVICEREMOVED) {
            arrival = event.type == SDL_JOYDEVICEADDED;
            return true;
        }
    }
    return false;
}

// Stays true once the start succeeded, even if no pad was found.
bool padSystemStarted() {
    return g_started;
}

}  // namespace Platform::Ui
