// Keyboard, mouse and pads in the shape the framework expects of DirectInput
// 8 and XInput: an enumeration of attached devices with instance and product
// GUIDs, a 256-byte keyboard state by scan code, a mouse state with relative
// motion and wheel, and pad states and vibration by XInput user index.
#pragma once

#include <cstdint>

namespace Platform {

struct InputGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};
bool operator==(const InputGuid& a, const InputGuid& b);

// Device type codes of the low byte of the device type.
constexpr std::uint32_t kDeviceTypeMouse = 0x12;
constexpr std::uint32_t kDeviceTypeKeyboard = 0x13;
constexpr std::uint32_t kDeviceTypeJoystick = 0x14;
constexpr std::uint32_t kDeviceTypeGamepad = 0x15;
constexpr std::uint32_t kDeviceTypeFirstPerson = 0x18;

struct InputDeviceInstance {
    std::uint32_t size = 0;
    // Stable for one physical controller across unplugging and replugging.
    InputGuid instanceGuid;
    // data1 = product id << 16 | vendor id.
    InputGuid productGuid;
    std::uint32_t deviceType = 0;
    char instanceName[260] = {};
    char productName[260] = {};
};

struct InputDevice;
using InputDeviceHandle = InputDevice*;

// Starts the input layer (the window system must be started, see
// platform/window); false when it cannot start.
bool initializeInput();
void terminateInput();
// Calls the callback for every attached device (keyboard, mouse, each game
// controller); stops early when it answers false. False when not started.
using DeviceCallback = bool (*)(const InputDeviceInstance& instance, void* user);
bool enumerateDevices(DeviceCallback callback, void* user);
// True when the controller of that product is served as an XInput pad (here:
// an attached game controller of that vendor and product that the controller
// layer maps).
bool isXInputDevice(const InputGuid& productGuid);

// Keyboards and mice by instance; null for an unknown instance.
InputDeviceHandle createDevice(const InputGuid& instanceGuid);
void releaseDevice(InputDeviceHandle device);
// Pumped events decide focus: false while the game's window has no focus.
bool acquireDevice(InputDeviceHandle device);
void unacquireDevice(InputDeviceHandle device);

// 256 bytes by scan code, top bit set for a held key; false without focus.
bool getKeyboardState(InputDeviceHandle device, std::uint8_t* state256);

struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    // Top bit set while held: 0 left, 1 right, 2 middle, 3-7 more.
    std::uint8_t buttons[8] = {};
};
// Relative motion summed since the last read; 120 per wheel notch.
bool getMouseState(InputDeviceHandle device, MouseState& state);
// Whether mouse button n (as in MouseState) is held now, without reading the
// device's motion.
bool isMouseButtonHeld(std::uint32_t button);
// Whether the key of the scan code (as in the keyboard state) is held now,
// as the keyboard's events left it, without reading the device.
bool isKeyHeld(std::uint32_t scanCode);

// The pad state with XInput's numbers.
struct PadGamepad {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};
struct PadState {
    std::uint32_t packetNumber = 0;
    PadGamepad gamepad;
};
constexpr std::uint16_t kPadDpadUp = 0x0001;
constexpr std::uint16_t kPadDpadDown = 0x0002;
constexpr std::uint16_t kPadDpadLeft = 0x0004;
constexpr std::uint16_t kPadDpadRight = 0x0008;
constexpr std::uint16_t kPadStart = 0x0010;
constexpr std::uint16_t kPadBack = 0x0020;
constexpr std::uint16_t kPadLeftThumb = 0x0040;
constexpr std::uint16_t kPadRightThumb = 0x0080;
constexpr std::uint16_t kPadLeftShoulder = 0x0100;
constexpr std::uint16_t kPadRightShoulder = 0x0200;
constexpr std::uint16_t kPadA = 0x1000;
constexpr std::uint16_t kPadB = 0x2000;
constexpr std::uint16_t kPadX = 0x4000;
constexpr std::uint16_t kPadY = 0x8000;

// User index 0-3; the packet number changes with the state. False when no
// controller has that index (the state is then zero).
bool getPadState(std::uint32_t userIndex, PadState& state);
// Motor speeds 0-65535; re-sent every update because a rumble lasts a while.
bool setPadVibration(std::uint32_t userIndex, std::uint16_t left, std::uint16_t right);

}  // namespace Platform
