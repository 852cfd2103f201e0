// The input family on SDL2.
// Implements: one keyboard and one mouse whose state comes from the events
// the window pump reads (so focus, keys, buttons, motion and wheel follow
// pumped events, pushed ones included), and every SDL joystick as a
// controller; those SDL maps as game controllers are the XInput pads, given
// user indices 0-3 in the order they are first enumerated, kept across
// replugging by instance GUID.
// In a play session every answer is recorded, or given by the recording in
// place of SDL (platform/input/input_session.h).
// Does not implement: exclusive cooperation, more than one keyboard or mouse,
// force feedback beyond the two rumble motors.
#include "platform/input/input.h"
#include "platform/input/input_session.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/linux/sdl_event_hook.h"

namespace Platform {

bool operator==(const InputGuid& a, const InputGuid& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof(a.data4)) == 0;
}

struct InputDevice {
    std::uint32_t kind = 0;
    bool acquired = false;
    // Set by createDevice() and cleared by releaseDevice(); acquiring or reading a device that is
    // not live fails.
    bool live = false;
};

namespace {

constexpr std::uint32_t kPadCapacity = 4;

// The pad behind one user index. The instance and assigned outlast an unplugged controller, which
// is what gives it its old index back; the controller is null while it is away.
struct PadSlot {
    InputGuid instance;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID joystickId = -1;
    // The state last given out. It is kept while the controller is away, so packet numbers go on
    // from there after a replug.
    PadState last;
    bool assigned = false;
};

bool s_started = false;
// The keyboard and the mouse are static objects. Handles point to them, so creating one twice
// gives the same handle and releasing frees no memory.
InputDevice s_keyboard{kDeviceTypeKeyboard};
InputDevice s_mouse{kDeviceTypeMouse};
bool s_focus = false;
// Indexed by scan code, not by SDL scancode: 0x80 while the key is down, 0 otherwise.
std::uint8_t s_keys[256] = {};
// Filled from kScanCodes by initializeInput(). 0 marks a key without a scan code, which onEvent()
// ignores.
std::uint8_t s_sdlToScanCode[SDL_NUM_SCANCODES] = {};
// The motion and wheel sums grow with each event until getMouseState() hands them out and clears
// them.
std::int32_t s_motionX = 0;
std::int32_t s_motionY = 0;
std::int32_t s_wheel = 0;
std::uint8_t s_buttons[8] = {};
PadSlot s_pads[kPadCapacity];
// Slots are taken from index 0 up. Unplugging does not lower the count; starting or ending the
// input layer sets it back to 0.
std::uint32_t s_padsAssigned = 0;

// The keyboard's and the mouse's instance GUIDs, fixed for the run.
const InputGuid kKeyboardGuid = {0x4B455942u, 0x4F41, 0x5244, {0x4B, 0x4F, 0x52, 0x56, 0x41, 0x4E, 0x45, 0x31}};
const InputGuid kMouseGuid = {0x4D4F5553u, 0x4500, 0x0000, {0x4B, 0x4F, 0x52, 0x56, 0x41, 0x4E, 0x45, 0x32}};

// SDL scancodes and the scan codes they stand for.
struct ScanCodePair {
    SDL_Scancode sdl;
    std::uint8_t code;
};
constexpr ScanCodePair kScanCodes[] = {
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_GRAVE, 0x29},
};
// Adding or dropping a row needs this count changed with it.
static_assert(sizeof(kScanCodes) / sizeof(kScanCodes[0]) == 96, "the 96 keys");

// Turns pumped events into the static state that the read functions copy from. It runs from
// initializeInput() to terminateInput(), as long as it is registered with the event hook.
void onEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Scancode sdl = event.key.keysym.scancode;
        // The bounds keep the scancode inside the table before it is used as an index.
        if (sdl > SDL_SCANCODE_UNKNOWN && sdl < SDL_NUM_SCANCODES && s_sdlToScanCode[sdl] != 0) {
            // A held key sends further key-down events, which set 0x80 again and change nothing.
            s_keys[s_sdlToScanCode[sdl]] = event.type == SDL_KEYDOWN ? 0x80 : 0x00;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        s_motionX += event.motion.xrel;
        s_motionY += event.motion.yrel;
        break;
    case SDL_MOUSEWHEEL:
        // One wheel step counts 120, so two steps up add 240. A flipped wheel reports the opposite
        // sign, so its -2 adds 240 as well.
        s_wheel += (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y) * 120;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL numbers left, middle, right; the state lists left, right, middle.
        const std::uint8_t sdl = event.button.button;
        const int index = sdl == SDL_BUTTON_LEFT ? 0 : sdl == SDL_BUTTON_RIGHT ? 1 : sdl == SDL_BUTTON_MIDDLE ? 2 : sdl + 0;
        if (index >= 0 && index < 8) {
            s_buttons[index] = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0x00;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            s_focus = true;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            s_focus = false;
            // Keys released while away are never reported.
            std::memset(s_keys, 0, sizeof(s_keys));
            std::memset(s_buttons, 0, sizeof(s_buttons));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // In this event "which" is the joystick's instance ID, not a device index, so it is
        // compared with the ID stored on opening. The slot stays assigned. A pad that comes back
        // is reopened by assignPad() at the next enumeration, not by an event.
        for (PadSlot& pad : s_pads) {
            if (pad.controller != nullptr && pad.joystickId == event.cdevice.which) {
                SDL_GameControllerClose(pad.controller);
                pad.controller = nullptr;
                pad.joystickId = -1;
            }
        }
        break;
    default:
        break;
    }
}

InputGuid productGuidOf(int index) {
    InputGuid guid;
    // The product ID fills the high half and the vendor ID the low half: 0x1234 and 0x5678 give
    // 0x12345678. isSdlXInputDevice() compares this number alone.
    guid.data1 = (static_cast<std::uint32_t>(SDL_JoystickGetDeviceProduct(index)) << 16) |
                 static_cast<std::uint32_t>(SDL_JoystickGetDeviceVendor(index));
    std::memcpy(guid.data4, "PIDVID\0\0", 8);
    return guid;
}

// The SDL GUID's bytes with the ordinal among attached joysticks that share it.
InputGuid instanceGuidOf(int index) {
    const SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(index);
    std::uint32_t ordinal = 0;
    // Pads of one model can share an SDL GUID. Counting the equal ones at lower indices gives the
    // first 0, the second 1, and so on.
    for (int other = 0; other < index; ++other) {
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(other);
        if (std::memcmp(guid.data, sdl.data, sizeof(sdl.data)) == 0) {
            ++ordinal;
        }
    }
    InputGuid guid;
    std::memcpy(&guid.data1, sdl.data, 4);
    std::memcpy(&guid.data2, sdl.data + 4, 2);
    std::memcpy(&guid.data3, sdl.data + 6, 2);
    std::memcpy(guid.data4, sdl.data + 8, 8);
    // The ordinal 0 leaves the SDL bytes as they are; the ordinal 1 flips the lowest bit of the
    // last byte. Two equal pads attached together thus get different GUIDs and, in assignPad(),
    // different slots.
    guid.data4[7] = static_cast<std::uint8_t>(guid.data4[7] ^ ordinal);
    return guid;
}

// A pad slot for the instance: its slot when known (reopened after a
// replug), a new one while fewer than four are assigned.
void assignPad(int index, const InputGuid& instance) {
    for (PadSlot& pad : s_pads) {
        // The assigned flag is checked too, so the GUID of an unused slot cannot match.
        if (pad.assigned && pad.instance == instance) {
            // A pad that is already open is left alone: opening it again would add a reference in
            // SDL, while removal and shutdown close the controller once.
            if (pad.controller == nullptr) {
                pad.controller = SDL_GameControllerOpen(index);
                // After a failed open the controller stays null, and the next enumeration tries
                // again.
                pad.joystickId = pad.controller != nullptr ? SDL_JoystickGetDeviceInstanceID(index) : -1;
            }
            return;
        }
    }
    // A fifth pad is still passed to the enumeration's callback, but gets no user index.
    if (s_padsAssigned == kPadCapacity) {
        return;
    }
    // The slot is taken even if opening fails below, so the index stays with this instance.
    PadSlot& pad = s_pads[s_padsAssigned++];
    pad.assigned = true;
    pad.instance = instance;
    pad.controller = SDL_GameControllerOpen(index);
    pad.joystickId = pad.controller != nullptr ? SDL_JoystickGetDeviceInstanceID(index) : -1;
}

std::int16_t flipAxis(std::int16_t value) {
    // The negative of -32768 is 32768, one more than 16 bits can hold, so it becomes 32767.
    return value == -32768 ? static_cast<std::int16_t>(32767) : static_cast<std::int16_t>(-value);
}

std::uint8_t triggerLevel(std::int16_t value) {
    // Scales 0 to 32767 down to 0 to 255, with negative values as 0. The product is formed first,
    // in 32 bits, since dividing first would give 0 for all but the top value: 16384 gives 127,
    // 32767 gives 255.
    return value <= 0 ? 0 : static_cast<std::uint8_t>(static_cast<std::int32_t>(value) * 255 / 32767);
}

}  // namespace

bool initializeInput() {
    if (s_started) {
        return true;
    }
    // Lets SDL pass on controller input while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure s_started stays false, so the functions that check it refuse, and a later call
    // may try again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        return false;
    }
    std::memset(s_sdlToScanCode, 0, sizeof(s_sdlToScanCode));
    for (const ScanCodePair& pair : kScanCodes) {
        s_sdlToScanCode[pair.sdl] = pair.code;
    }
    std::memset(s_keys, 0, sizeof(s_keys));
    std::memset(s_buttons, 0, sizeof(s_buttons));
    s_motionX = s_motionY = s_wheel = 0;
    // A window that already has the focus sends no new focus event, so the present state is asked
    // for.
    s_focus = SDL_GetKeyboardFocus() != nullptr;
    for (PadSlot& pad : s_pads) {
        pad = PadSlot();
    }
    s_padsAssigned = 0;
    // Registered after the table and the state are set up, so the first event finds them ready.
    addSdlEventListener(&onEvent);
    s_started = true;
    return true;
}

void terminateInput() {
    if (!s_started) {
        return;
    }
    // The listener goes first, so no event reaches slots being cleared. The controllers are closed
    // before their subsystem is quit, as SDL needs it for closing them.
    removeSdlEventListener(&onEvent);
    for (PadSlot& pad : s_pads) {
        if (pad.controller != nullptr) {
            SDL_GameControllerClose(pad.controller);
        }
        pad = PadSlot();
    }
    s_padsAssigned = 0;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    s_started = false;
}

namespace {
bool enumerateSdlDevices(DeviceCallback callback, void* user);
}  // namespace

bool enumerateDevices(DeviceCallback callback, void* user) {
    // Refused calls return before the session is asked, in recording and replay alike, so they
    // take no call number and the numbering agrees.
    if (!s_started || callback == nullptr) {
        return false;
    }
    if (InputSession::replaying()) {
        return InputSession::replayEnumeration(callback, user);
    }
    if (InputSession::recording()) {
        InputSession::EnumerationRecorder recorder;
        InputSession::beginEnumeration(recorder, callback, user);
        // The recorder stands between SDL's devices and the caller's callback. It can live on the
        // stack because all callbacks come before this call returns.
        const bool result = enumerateSdlDevices(&InputSession::recordEnumeratedDevice, &recorder);
        InputSession::endEnumeration(recorder, result);
        return result;
    }
    return enumerateSdlDevices(callback, user);
}

namespace {
// Gives the keyboard, the mouse and then the joysticks in SDL's order. A callback that returns
// false ends the enumeration, which still counts as a success.
bool enumerateSdlDevices(DeviceCallback callback, void* user) {
    InputDeviceInstance keyboard;
    keyboard.size = sizeof(InputDeviceInstance);
    keyboard.instanceGuid = kKeyboardGuid;
    keyboard.productGuid = kKeyboardGuid;
    keyboard.deviceType = kDeviceTypeKeyboard;
    std::strcpy(keyboard.instanceName, "Keyboard");
    std::strcpy(keyboard.productName, "Keyboard");
    if (!callback(keyboard, user)) {
        return true;
    }
    // Copied for its size field; the GUIDs, the type and the names are replaced.
    InputDeviceInstance mouse = keyboard;
    mouse.instanceGuid = kMouseGuid;
    mouse.productGuid = kMouseGuid;
    mouse.deviceType = kDeviceTypeMouse;
    std::strcpy(mouse.instanceName, "Mouse");
    std::strcpy(mouse.productName, "Mouse");
    if (!callback(mouse, user)) {
        return true;
    }
    // Brings SDL's joystick list up to date, so pads plugged in since the last event pump are
    // counted.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        InputDeviceInstance controller;
        controller.size = sizeof(InputDeviceInstance);
        controller.instanceGuid = instanceGuidOf(index);
        controller.productGuid = productGuidOf(index);
        const bool mapped = SDL_IsGameController(index) == SDL_TRUE;
        controller.deviceType = mapped ? kDeviceTypeGamepad : kDeviceTypeJoystick;
        const char* name = SDL_JoystickNameForIndex(index);
        // SDL may know no name and return null, which becomes an empty name.
        std::strncpy(controller.instanceName, name != nullptr ? name : "", sizeof(controller.instanceName) - 1);
        std::strncpy(controller.productName, name != nullptr ? name : "", sizeof(controller.productName) - 1);
        // Done before the callback, so a pad has its user index by the time the caller hears of
        // it. Joysticks after the one the callback stops at are not reached and get no slot this
        // time.
        if (mapped) {
            assignPad(index, controller.instanceGuid);
        }
        if (!callback(controller, user)) {
            break;
        }
    }
    return true;
}

bool isSdlXInputDevice(const InputGuid& productGuid) {
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Looks at the joysticks attached now, so an unplugged product is not found. A joystick
        // SDL has no controller mapping for does not count, even with equal IDs.
        if (SDL_IsGameController(index) == SDL_TRUE && productGuidOf(index).data1 == productGuid.data1) {
            return true;
        }
    }
    return false;
}
}  // namespace

bool isXInputDevice(const InputGuid& productGuid) {
    if (!s_started) {
        return false;
    }
    // The replay gives the next recorded answer without looking at productGuid.
    if (InputSession::replaying()) {
        return InputSession::replayXInput();
    }
    const bool answer = isSdlXInputDevice(productGuid);
    if (InputSession::recording()) {
        InputSession::recordXInput(answer);
    }
    return answer;
}

InputDeviceHandle createDevice(const InputGuid& instanceGuid) {
    if (!s_started) {
        return nullptr;
    }
    // Any GUID but the two fixed ones gives null, those of controllers included: pads have no
    // handle and are read by user index through getPadState().
    InputDevice* device = instanceGuid == kKeyboardGuid ? &s_keyboard : instanceGuid == kMouseGuid ? &s_mouse : nullptr;
    if (device != nullptr) {
        device->live = true;
    }
    return device;
}

void releaseDevice(InputDeviceHandle device) {
    if (device != nullptr) {
        device->live = false;
        device->acquired = false;
    }
}

bool acquireDevice(InputDeviceHandle device) {
    if (device == nullptr || !device->live) {
        return false;
    }
    // Acquiring depends on focus alone. In a replay the recorded answer takes its place, so the
    // window's real focus does not matter.
    bool focus = s_focus;
    if (InputSession::replaying()) {
        focus = InputSession::replayAcquire(device->kind);
    } else if (InputSession::recording()) {
        InputSession::recordAcquire(device->kind, focus);
    }
    if (!focus) {
        return false;
    }
    device->acquired = true;
    return true;
}

void unacquireDevice(InputDeviceHandle device) {
    if (device != nullptr) {
        device->acquired = false;
    }
}

bool getKeyboardState(InputDeviceHandle device, std::uint8_t* state256) {
    // A wrong or released device fails before the session is asked, so such a call takes no number
    // in a recording or a replay.
    if (device != &s_keyboard || !device->live || state256 == nullptr) {
        if (device != nullptr) {
            device->acquired = false;
        }
        return false;
    }
    bool answer = s_focus;
    if (InputSession::replaying()) {
        answer = InputSession::replayKeyboard(state256);
    } else {
        // Without focus the caller's buffer is not written, and recordKeyboard() does not read it
        // in that case.
        if (answer) {
            std::memcpy(state256, s_keys, sizeof(s_keys));
        }
        if (InputSession::recording()) {
            InputSession::recordKeyboard(answer, state256);
        }
    }
    if (!answer) {
        device->acquired = false;
    }
    return answer;
}

bool getMouseState(InputDeviceHandle device, MouseState& state) {
    if (device != &s_mouse || !device->live) {
        return false;
    }
    if (InputSession::replaying()) {
        return InputSession::replayMouse(state);
    }
    state.x = s_motionX;
    state.y = s_motionY;
    state.z = s_wheel;
    std::memcpy(state.buttons, s_buttons, sizeof(state.buttons));
    // Cleared once copied, so motion is handed out a single time: moves of 3 and 4 give x 7, and
    // the next read without a move gives 0. The buttons are a state and stay.
    s_motionX = s_motionY = s_wheel = 0;
    if (InputSession::recording()) {
        InputSession::recordMouse(true, state);
    }
    return true;
}

bool isMouseButtonHeld(std::uint32_t button) {
    // Uses the order onEvent() stores: 0 left, 1 right, 2 middle. An index past the array reads as
    // not held.
    return button < sizeof(s_buttons) && (s_buttons[button] & 0x80) != 0;
}

// SDL reports keys only while the window has focus: without it every key
// reads as released.
bool isKeyHeld(std::uint32_t scanCode) { return scanCode < sizeof(s_keys) && (s_keys[scanCode] & 0x80) != 0; }

namespace {
bool getSdlPadState(std::uint32_t userIndex, PadState& state);
}  // namespace

bool getPadState(std::uint32_t userIndex, PadState& state) {
    // Set first, so a refused or failed read leaves a default state and not the caller's old one.
    state = PadState();
    // The range is checked here because getSdlPadState() uses the index without a check of its
    // own.
    if (!s_started || userIndex >= kPadCapacity) {
        return false;
    }
    if (InputSession::replaying()) {
        return InputSession::replayPad(userIndex, state);
    }
    const bool answer = getSdlPadState(userIndex, state);
    if (InputSession::recording()) {
        InputSession::recordPad(userIndex, answer, state);
    }
    return answer;
}

namespace {
bool getSdlPadState(std::uint32_t userIndex, PadState& state) {
    // Null for a slot not yet assigned, a pad that failed to open and one that was unplugged. A
    // pad plugged in but not yet enumerated has no slot either, so enumerateDevices() has to run
    // first.
    if (s_pads[userIndex].controller == nullptr) {
        return false;
    }
    PadSlot& pad = s_pads[userIndex];
    SDL_GameController* c = pad.controller;
    PadGamepad gamepad;
    static constexpr struct {
        SDL_GameControllerButton sdl;
        std::uint16_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},          {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kPadA},                  {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX},                  {SDL_CONTROLLER_BUTTON_Y, kPadY},
    };
    for (const auto& button : kButtons) {
        if (SDL_GameControllerGetButton(c, button.sdl) != 0) {
            gamepad.buttons = static_cast<std::uint16_t>(gamepad.buttons | button.bit);
        }
    }
    gamepad.leftTrigger = triggerLevel(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    gamepad.rightTrigger = triggerLevel(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    gamepad.thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    // Thumbs are up-positive, SDL's axes down-positive.
    gamepad.thumbLY = flipAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    gamepad.thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    gamepad.thumbRY = flipAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    // The number rises when the controls differ from those last given out, so an equal number
    // means nothing changed. 0 means not read yet: the first read gives 1 even for a pad at rest,
    // further equal reads stay at 1, and a button press gives 2.
    if (std::memcmp(&gamepad, &pad.last.gamepad, sizeof(gamepad)) != 0 || pad.last.packetNumber == 0) {
        pad.last.gamepad = gamepad;
        ++pad.last.packetNumber;
    }
    state = pad.last;
    return true;
}
}  // namespace

bool setPadVibration(std::uint32_t userIndex, std::uint16_t left, std::uint16_t right) {
    if (!s_started || userIndex >= kPadCapacity) {
        return false;
    }
    // A replayed pad has no controller to shake.
    if (InputSession::replaying()) {
        return InputSession::replayPadPresent(userIndex);
    }
    // Fails while the pad is away; a controller that SDL cannot make rumble gives false as well.
    if (s_pads[userIndex].controller == nullptr) {
        return false;
    }
    // Longer than a frame, so a steady level never lapses between updates.
    return SDL_GameControllerRumble(s_pads[userIndex].controller, left, right, 250) == 0;
}

}  // namespace Platform
