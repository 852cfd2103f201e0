// The input devices and their bindings.
#include "engine/framework/input/input_device.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Each device's update reads the platform's state into plain button bytes and raw axis integers,
// then refreshes the bindings attached to it. A binding holds a pointer straight into those
// fields, chosen once when it is attached, so a refresh needs no lookup by id. Devices enter one
// shared list as they are constructed, and searches by type and pad positions follow that list's
// order. The script flag and the main window are set from outside and change how the keyboard and
// the mouse update. Edges are measured from one refresh to the next, so a second update in the
// same frame would wipe out a press.
PSimpleDoubleList<PInputDevice> s_devices;
bool s_commandScriptLoaded = false;
Platform::WindowHandle s_mainWindow = nullptr;

// The key table: DirectInput scan codes of the 96 keys.
constexpr std::uint8_t kKeyScanCodes[kKeyCount] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,  // A-P
    0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                                      // Q-Z
    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,                                      // 1-9, 0
    0x01,                                                                                            // Escape
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,                          // F1-F12
    0x1C, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x27, 0x28, 0x33, 0x34, 0x35,              // Return..Slash
    0xCB, 0xCD, 0xC8, 0xD0, 0xC7, 0xCF, 0xC9, 0xD1, 0xD2, 0xD3,                                      // arrows..Delete
    0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52,                                      // Numpad1-9, 0
    0xB5, 0x37, 0x4A, 0x4E, 0x9C, 0x53,                                                              // Divide..Decimal
    0x1D, 0x2A, 0x38, 0x9D, 0x36, 0xB8, 0x29,                                                        // modifiers, Grave
};
static_assert(sizeof(kKeyScanCodes) == kKeyCount, "one scan code per key");

// A binding with a button source takes only the button path and leaves m_value alone; one with no
// source at all reads as raw 0.
void refreshBinding(PInputBinding& binding) {
    if (binding.m_buttonSource != nullptr) {
        const std::uint8_t b = *binding.m_buttonSource;
        // Both edges compare the new byte with m_down from the last refresh, so m_down must be
        // stored last. Down 0 then 1 gives a press, 1 then 1 gives neither edge, 1 then 0 gives a
        // release.
        binding.m_pressed = binding.m_down == 0 && b == 1 ? 1 : 0;
        binding.m_released = binding.m_down == 1 && b == 0 ? 1 : 0;
        binding.m_down = b;
        return;
    }
    const std::int32_t raw = binding.m_axisSource != nullptr ? *binding.m_axisSource : 0;
    // m_integerValue comes from the raw axis alone; scale and bias touch only the float.
    float value = scaleAxis(binding.m_id, raw, &binding.m_integerValue) * binding.m_scale + binding.m_bias;
    const std::uint32_t id = binding.m_id;
    // Sticks get their dead zone when they are read.
    const bool stick = id == 1 || id == 2 || id == 4 || id == 5;
    // The dead zone is compared after scale and bias, so it is in the units of the final value. On
    // id 3, raw 51 gives 0.2; with scale 2 and bias 0 that is 0.4, and a dead zone of 0.5 turns it
    // into 0.
    if (!stick && binding.m_deadZone > (value < 0.0f ? -value : value)) {
        value = 0.0f;
    }
    binding.m_value = value;
}

}  // namespace

// Entry n belongs to input id 30 + n.
const std::uint8_t* getKeyScanCodes() { return kKeyScanCodes; }

// The float is signed, while the integer is shifted to start at 0: for ids 1-6, raw -255, 0 and
// 255 give -1.0, 0.0 and 1.0, and the integers 0, 127 and 255. Nothing is clamped, so a raw value
// beyond the divisor gives a float beyond 1. Other ids give 0 for both.
float scaleAxis(std::uint32_t id, std::int32_t raw, std::int32_t* integerValue) {
    if (id >= 1 && id <= 6) {
        *integerValue = (raw + 255) / 2;
        return static_cast<float>(raw) / 255.0f;
    }
    if (id >= 7 && id <= 10) {
        *integerValue = (raw + 1023) / 2;
        return static_cast<float>(raw) / 1023.0f;
    }
    *integerValue = 0;
    return 0.0f;
}

void setCommandScriptLoaded(bool loaded) { s_commandScriptLoaded = loaded; }

void setInputMainWindow(Platform::WindowHandle window) { s_mainWindow = window; }

Platform::WindowHandle getInputMainWindow() { return s_mainWindow; }

PSimpleDoubleList<PInputDevice>& getInputDeviceList() { return s_devices; }

// m_bindings is the head of a circular list and points to itself when empty, so attaching and
// detaching need no null tests. It is not a client's binding and is never refreshed.
PInputDevice::PInputDevice() {
    m_bindings.m_next = &m_bindings;
    m_bindings.m_previous = &m_bindings;
    s_devices.pushBack(this);
}

// Bindings belong to the clients, so they are detached and not deleted. Clearing m_device lets a
// client attach the binding to another device.
PInputDevice::~PInputDevice() {
    for (PInputBinding* binding = m_bindings.m_next; binding != &m_bindings;) {
        PInputBinding* next = binding->m_next;
        binding->m_next = binding->m_previous = nullptr;
        binding->m_device = nullptr;
        binding = next;
    }
}

// All checks come before the first write, so a refused binding is unchanged. Its value and edge
// fields are not reset: a fresh binding on a button already held reports a press at the next
// update.
PResult PInputDevice::bindInput(PInputBinding* binding, std::uint32_t id) {
    if (binding == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (!acceptsId(id)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (binding->m_device != nullptr) {
        return ZE_RESULT_NAME_EXISTS;
    }
    binding->m_device = this;
    binding->m_id = id;
    const bool button = id >= kFirstButtonId;
    // The id must have passed acceptsId by now, because the keyboard and the pad index their
    // arrays with it unchecked.
    binding->m_buttonSource = button ? buttonSource(id) : nullptr;
    binding->m_axisSource = button ? nullptr : axisSource(id);
    binding->m_previous = m_bindings.m_previous;
    binding->m_next = &m_bindings;
    m_bindings.m_previous->m_next = binding;
    m_bindings.m_previous = binding;
    return ZE_RESULT_NO_ERROR;
}

// A binding that is unattached or belongs to another device is ignored, so a repeated call does
// nothing. The id, scale, bias and last value stay.
void PInputDevice::unbindInput(PInputBinding* binding) {
    if (binding == nullptr || binding->m_device != this) {
        return;
    }
    binding->m_previous->m_next = binding->m_next;
    binding->m_next->m_previous = binding->m_previous;
    binding->m_next = binding->m_previous = nullptr;
    binding->m_device = nullptr;
    binding->m_buttonSource = nullptr;
    binding->m_axisSource = nullptr;
}

void PInputDevice::updateBindings() {
    for (PInputBinding* binding = m_bindings.m_next; binding != &m_bindings; binding = binding->m_next) {
        refreshBinding(*binding);
    }
}

// Takes over the native handle, which the destructor releases.
PInputDeviceKeyboard::PInputDeviceKeyboard(Platform::InputDeviceHandle native) : m_native(native) {}

PInputDeviceKeyboard::~PInputDeviceKeyboard() {
    if (m_native != nullptr) {
        Platform::unacquireDevice(m_native);
        Platform::releaseDevice(m_native);
    }
}

std::uint8_t PInputDeviceKeyboard::getButton(std::uint32_t id) const {
    return acceptsId(id) ? m_hardware[id - kFirstKeyId] : 0;
}

void PInputDeviceKeyboard::update() {
    if (m_native == nullptr) {
        return;
    }
    std::uint8_t state[256];
    // A failed read skips the refresh, so bindings keep their last state until a read succeeds.
    if (Platform::getKeyboardState(m_native, state)) {
        for (std::uint32_t i = 0; i < kKeyCount; ++i) {
            // The high bit of a state byte means the key is down. Escape is id 66, so slot 36,
            // whose scan code 0x01 selects state[1]. A scan code of 0 would count as never down.
            m_hardware[i] = kKeyScanCodes[i] != 0 && (state[kKeyScanCodes[i]] & 0x80) != 0 ? 1 : 0;
        }
        updateBindings();
        return;
    }
    // Scripted keys survive a lost focus.
    if (!s_commandScriptLoaded) {
        std::memset(m_hardware, 0, sizeof(m_hardware));
        std::memset(m_logical, 0, sizeof(m_logical));
        std::memset(m_previous, 0, sizeof(m_previous));
    }
    // Acquiring only prepares a later update; this one does not read again.
    Platform::acquireDevice(m_native);
}

// Takes over the holder, which the destructor deletes together with its device.
PInputDeviceMouse::PInputDeviceMouse(PMouseHolder* holder) : m_holder(holder) {}

PInputDeviceMouse::~PInputDeviceMouse() {
    if (m_holder != nullptr) {
        if (m_holder->m_device != nullptr) {
            Platform::unacquireDevice(m_holder->m_device);
            Platform::releaseDevice(m_holder->m_device);
        }
        delete m_holder;
        m_holder = nullptr;
    }
}

std::uint8_t PInputDeviceMouse::getButton(std::uint32_t id) const {
    switch (id) {
    case 11:
        return m_left;
    case 12:
        return m_middle;
    case 13:
        return m_right;
    default:
        return 0;
    }
}

float PInputDeviceMouse::getAxis(std::uint32_t id) const {
    // The range test must come first, since axisSource maps any number to some field.
    const std::int32_t* raw = id >= 1 && id <= 9 ? axisSource(id) : nullptr;
    std::int32_t integer = 0;
    return raw != nullptr ? scaleAxis(id, *raw, &integer) : 0.0f;
}

const std::uint8_t* PInputDeviceMouse::buttonSource(std::uint32_t id) const {
    // Any id but 11 and 12 yields the right button; bindInput lets only 13 get that far.
    return id == 11 ? &m_left : id == 12 ? &m_middle : &m_right;
}

const std::int32_t* PInputDeviceMouse::axisSource(std::uint32_t id) const {
    // The ids repeat in threes: 1, 4 and 7 share X, 2, 5 and 8 share Y, and 3, 6 and 9 share the
    // wheel.
    switch (id % 3) {
    case 1:
        return &m_rawX;
    case 2:
        return &m_rawY;
    default:
        return &m_rawWheel;
    }
}

void PInputDeviceMouse::update() {
    if (m_holder == nullptr) {
        return;
    }
    Platform::MouseState state;
    if (!Platform::getMouseState(m_holder->m_device, state)) {
        Platform::acquireDevice(m_holder->m_device);
        // Without a provider the update ends here, and fields and bindings keep their last state.
        if (m_stateProvider == nullptr || !m_stateProvider(state)) {
            return;
        }
    }
    const std::uint8_t left = (state.buttons[0] & 0x80) != 0 ? 1 : 0;
    // DirectInput orders the buttons left, right, middle, so index 2 is the middle one.
    const std::uint8_t middle = (state.buttons[2] & 0x80) != 0 ? 1 : 0;
    const std::uint8_t right = (state.buttons[1] & 0x80) != 0 ? 1 : 0;
    if (m_cursorMode == 0) {
        // Multiplying by 255 cancels the division in scaleAxis for ids 1-6: a movement of 3 is
        // stored as 765 and reads as 3.0.
        m_rawX = state.x * 255;
        m_rawY = state.y * 255;
        m_rawWheel = state.z * 255;
        m_left = left;
        m_middle = middle;
        m_right = right;
    } else {
        std::int32_t x = 0;
        std::int32_t y = 0;
        Platform::WindowRect client;
        const Platform::WindowHandle window = getInputMainWindow();
        // The steps run in this order because screenToClient converts x and y in place. If one
        // fails, position and buttons stay as they were, but the bindings are still refreshed.
        if (Platform::getCursorPosition(x, y) && Platform::screenToClient(window, x, y) &&
            Platform::getClientRect(window, client)) {
            m_rawX = x * 255;
            m_rawY = y * 255;
            m_rawWheel = state.z * 255;
            // The right and bottom edges are outside: a client area 800 wide accepts x from 0 to
            // 799.
            const bool inside = x >= 0 && x < client.right && y >= 0 && y < client.bottom;
            // m_inside still holds the previous update's answer here. The first update with the
            // cursor inside only sets it, and the next one takes the buttons as read.
            if (inside && m_holder->m_inside != 0) {
                m_left = left;
                m_middle = middle;
                m_right = right;
            } else {
                // A button can be released but not pressed from outside, or in
                // the update that brings the cursor in.
                m_left = m_left != 0 ? left : 0;
                m_middle = m_middle != 0 ? middle : 0;
                m_right = m_right != 0 ? right : 0;
                m_holder->m_inside = inside ? 1 : 0;
            }
        }
    }
    updateBindings();
}

PInputDevicePad::PInputDevicePad() = default;

std::uint32_t PInputDevicePad::axisSlot(std::uint32_t id) {
    // Indexed by id: 5 gives slot 4 and 10 gives slot 9. Id 0 and ids above 10 fall on slot 0,
    // which is also id 1's, so callers check the range first.
    static constexpr std::uint8_t kSlots[kPadAxisCount + 1] = {0, 0, 3, 6, 1, 4, 7, 2, 5, 8, 9};
    return id <= kPadAxisCount ? kSlots[id] : 0;
}

std::uint8_t PInputDevicePad::getButton(std::uint32_t id) const {
    return id >= kFirstButtonId && id <= kLastButtonId ? m_hardware[id - kFirstButtonId] : 0;
}

float PInputDevicePad::getAxis(std::uint32_t id) const {
    // The trigger levels over their full travel.
    if (id == 17) {
        // Ids 17 and 18 are button ids as well: getButton gives 0 or 1, while this gives the
        // travel, such as 51 / 255 = 0.2. They must be handled before the range test, which would
        // return 0 for them.
        return static_cast<float>(m_leftTrigger) / 255.0f;
    }
    if (id == 18) {
        return static_cast<float>(m_rightTrigger) / 255.0f;
    }
    if (id < kFirstAxisId || id > kLastAxisId) {
        return 0.0f;
    }
    std::int32_t integer = 0;
    return scaleAxis(id, m_rawAxes[axisSlot(id)], &integer);
}

// Only stores the request; the XInput pad's update sends it.
void PInputDevicePad::setVibration(std::uint8_t left, std::uint8_t right) {
    m_leftMotor = left;
    m_rightMotor = right;
    m_vibrationChanged = 1;
}

void PInputDevicePadXInput::update() {
    Platform::PadState state;
    const bool ok = Platform::getPadState(m_userIndex, state);
    // The packet number changes only when the pad's state does, so an unchanged one skips the
    // decoding and leaves the fields as they are.
    if (state.packetNumber != m_previousState.packetNumber) {
        if (ok) {
            if (m_connected == 0) {
                logPrintf(0, "Controller(%d): Controller (%d) has been connected.\n",
                          static_cast<int>(getPadIndex(this)), static_cast<int>(m_userIndex));
                m_connected = 1;
            }
            m_gamepad = state.gamepad;
            // Division by 128 brings the 16-bit stick range to about the 255 that scaleAxis
            // expects: 32767 gives 255 and reads as 1.0, -32768 gives -256 and reads just below
            // -1. Y is negated, so pushing up is negative.
            m_rawAxes[axisSlot(1)] = state.gamepad.thumbLX / 128;
            m_rawAxes[axisSlot(2)] = -(state.gamepad.thumbLY / 128);
            m_rawAxes[axisSlot(4)] = state.gamepad.thumbRX / 128;
            m_rawAxes[axisSlot(5)] = -(state.gamepad.thumbRY / 128);
            m_leftTrigger = state.gamepad.leftTrigger;
            m_rightTrigger = state.gamepad.rightTrigger;
            const std::uint16_t b = state.gamepad.buttons;
            static constexpr std::uint16_t kButtonBits[16] = {
                Platform::kPadX,         Platform::kPadA,          Platform::kPadB,         Platform::kPadY,
                Platform::kPadLeftShoulder, Platform::kPadRightShoulder, 0, 0,
                Platform::kPadBack,      Platform::kPadStart,      Platform::kPadLeftThumb, Platform::kPadRightThumb,
                Platform::kPadDpadUp,    Platform::kPadDpadRight,  Platform::kPadDpadDown,  Platform::kPadDpadLeft,
            };
            // Slot i is button id 11 + i, so kPadA in slot 1 is id 12. Slots 6 and 7 have no bit
            // and are filled from the triggers afterwards; the loop would clear them if it ran
            // later.
            for (std::uint32_t i = 0; i < 16; ++i) {
                m_hardware[i] = kButtonBits[i] != 0 && (b & kButtonBits[i]) != 0 ? 1 : 0;
            }
            // Any travel at all counts as pressed.
            m_hardware[6] = state.gamepad.leftTrigger != 0 ? 1 : 0;
            m_hardware[7] = state.gamepad.rightTrigger != 0 ? 1 : 0;
        } else if (m_connected != 0) {
            logPrintf(0, "Controller(%d): Controller (%d) has been disconnected.\n",
                      static_cast<int>(getPadIndex(this)), static_cast<int>(m_userIndex));
            m_connected = 0;
        }
    }
    // Sent on every update, whether or not the packet changed. A motor is either off or at full
    // speed, so levels 1 and 255 act alike.
    Platform::setPadVibration(m_userIndex, static_cast<std::uint16_t>(m_leftMotor != 0 ? 65535 : 0),
                              static_cast<std::uint16_t>(m_rightMotor != 0 ? 65535 : 0));
    // After a failed read a fresh state is kept, so a returning pad is not compared with the
    // packet seen before it was lost.
    m_previousState = ok ? state : Platform::PadState();
    updateBindings();
}

// The index counts only devices of the given type: in a list of keyboard, mouse, pad, pad, index 1
// of kPad is the fourth device.
PInputDevice* findInputDevice(std::uint32_t type, std::uint32_t index) {
    std::uint32_t seen = 0;
    for (PInputDevice* device = s_devices.first(); device != nullptr; device = s_devices.next(device)) {
        if (device->getDeviceType() == type) {
            if (seen == index) {
                return device;
            }
            ++seen;
        }
    }
    return nullptr;
}

std::uint32_t getPadIndex(const PInputDevice* device) {
    for (std::uint32_t i = 0; i < 11; ++i) {
        PInputDevice* pad = findInputDevice(PInputDevice::kPad, i);
        // Tested before the comparison, so a null device ends as not found instead of matching the
        // end of the list.
        if (pad == nullptr) {
            break;
        }
        if (pad == device) {
            return i;
        }
    }
    return 0xFFFFFFFFu;
}

ZIZUZ_DEFINE_CLASS(PInputDeviceMotionController, PClassDescriptorWithoutDefaultConstructor, PBase,
                   "PInputDeviceMotionController")
void PInputDeviceMotionController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "setVibration", &PInputDeviceMotionController::setVibration);
}

void deleteInputDevices() {
    while (PInputDevice* device = s_devices.first()) {
        // The destructor leaves the device in the list, so without this step first() would return
        // the deleted device again.
        static_cast<PSimpleDoubleListElement<PInputDevice>*>(device)->unlink();
        delete device;
    }
}

}  // namespace PFramework
}  // namespace Zizuz
