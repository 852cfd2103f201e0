// Input devices: one process-wide list of keyboards, mice and pads, polled
// once a frame into buttons and axes, with the bindings clients attach.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/framework/input/input_binding.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

namespace Zizuz {
namespace PFramework {

class PInputDevice : public PSimpleDoubleListElement<PInputDevice>, public PMemoryBase {
public:
    enum DeviceType : std::uint32_t { kMouse = 0, kKeyboard = 1, kPad = 2, kTouch = 3, kMotion = 4, kMotionController = 6 };

    // Appends itself to the device list.
    PInputDevice();
    // Does not unlink: the termination loop unlinks before it deletes.
    virtual ~PInputDevice();
    PInputDevice(const PInputDevice&) = delete;
    PInputDevice& operator=(const PInputDevice&) = delete;

    virtual std::uint32_t getDeviceType() const = 0;
    // 5 for an id outside the device's range, 18 for an attached binding.
    virtual PResult bindInput(PInputBinding* binding, std::uint32_t id);
    virtual std::uint8_t getButton(std::uint32_t id) const = 0;
    virtual float getAxis(std::uint32_t id) const = 0;
    virtual void update() = 0;

    // Removes the binding from this device's list.
    void unbindInput(PInputBinding* binding);

protected:
    virtual bool acceptsId(std::uint32_t id) const = 0;
    virtual const std::uint8_t* buttonSource(std::uint32_t id) const = 0;
    virtual const std::int32_t* axisSource(std::uint32_t id) const = 0;
    // The base step: refreshes every binding.
    void updateBindings();

    PInputBinding m_bindings;
};

class PInputDeviceKeyboard : public PInputDevice {
public:
    explicit PInputDeviceKeyboard(Platform::InputDeviceHandle native);
    ~PInputDeviceKeyboard() override;
    std::uint32_t getDeviceType() const override { return kKeyboard; }
    std::uint8_t getButton(std::uint32_t id) const override;
    float getAxis(std::uint32_t) const override { return 0.0f; }
    void update() override;

    std::uint8_t m_logical[kKeyCount] = {};
    std::uint8_t m_previous[kKeyCount] = {};
    std::uint8_t m_hardware[kKeyCount] = {};
    Platform::InputDeviceHandle m_native = nullptr;

protected:
    // Keys 30 to 125 only: higher ids would read past the key arrays.
    bool acceptsId(std::uint32_t id) const override { return id >= kFirstKeyId && id <= kLastKeyId; }
    const std::uint8_t* buttonSource(std::uint32_t id) const override { return &m_hardware[id - kFirstKeyId]; }
    const std::int32_t* axisSource(std::uint32_t) const override { return nullptr; }
};

// The mouse's native record: whether the cursor is inside the client area.
struct PMouseHolder : public PMemoryBase {
    std::uint8_t m_inside = 0;
    Platform::InputDeviceHandle m_device = nullptr;
};

class PInputDeviceMouse : public PInputDevice {
public:
    explicit PInputDeviceMouse(PMouseHolder* holder);
    ~PInputDeviceMouse() override;
    std::uint32_t getDeviceType() const override { return kMouse; }
    std::uint8_t getButton(std::uint32_t id) const override;
    float getAxis(std::uint32_t id) const override;
    void update() override;

    PInputBinding m_mapperBindings[6];
    std::uint8_t m_cursorMode = 0;
    // Fills a state when the device cannot be read; none in this system.
    bool (*m_stateProvider)(Platform::MouseState& state) = nullptr;
    std::int32_t m_rawX = 0;
    std::int32_t m_rawY = 0;
    std::int32_t m_rawWheel = 0;
    std::uint8_t m_left = 0;
    std::uint8_t m_middle = 0;
    std::uint8_t m_right = 0;
    PMouseHolder* m_holder = nullptr;

protected:
    bool acceptsId(std::uint32_t id) const override { return (id >= 1 && id <= 9) || (id >= 11 && id <= 13); }
    const std::uint8_t* buttonSource(std::uint32_t id) const override;
    const std::int32_t* axisSource(std::uint32_t id) const override;
};

class PInputDevicePad : public PInputDevice {
public:
    PInputDevicePad();
    std::uint32_t getDeviceType() const override { return kPad; }
    std::uint8_t getButton(std::uint32_t id) const override;
    float getAxis(std::uint32_t id) const override;
    void setVibration(std::uint8_t left, std::uint8_t right);
    const Platform::InputDeviceInstance& getDeviceInstance() const { return m_deviceInstance; }

    std::uint8_t m_logical[kPadButtonCount] = {};
    std::uint8_t m_previous[kPadButtonCount] = {};
    PInputBinding* m_stickBindings[4] = {};
    std::uint8_t m_leftMotor = 0;
    std::uint8_t m_rightMotor = 0;
    std::uint8_t m_vibrationChanged = 0;
    std::uint8_t m_connected = 0;
    PInputBinding m_ownStickBindings[4];
    Platform::InputDeviceInstance m_deviceInstance;
    // Axis ids 1, 4, 7, 2, 5, 8, 3, 6, 9, 10 in this storage order.
    std::int32_t m_rawAxes[kPadAxisCount] = {};
    std::uint8_t m_hardware[kPadButtonCount] = {};
    std::uint8_t m_leftTrigger = 0;
    std::uint8_t m_rightTrigger = 0;

    static std::uint32_t axisSlot(std::uint32_t id);

protected:
    bool acceptsId(std::uint32_t id) const override { return id >= 1 && id <= kLastButtonId; }
    const std::uint8_t* buttonSource(std::uint32_t id) const override { return &m_hardware[id - kFirstButtonId]; }
    const std::int32_t* axisSource(std::uint32_t id) const override { return &m_rawAxes[axisSlot(id)]; }
};

class PInputDevicePadXInput : public PInputDevicePad {
public:
    explicit PInputDevicePadXInput(std::uint32_t userIndex) : m_userIndex(userIndex) {}
    void update() override;

    Platform::PadGamepad m_gamepad;
    std::uint32_t m_userIndex = 0;
    Platform::PadState m_previousState;
};

// Motion controllers exist for scripts only: no device of this kind is made
// in this system.
class PInputDeviceMotionController : public PInputDevice, public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PInputDeviceMotionController() = default;
    std::uint32_t getDeviceType() const override { return kMotionController; }
    std::uint8_t getButton(std::uint32_t) const override { return 0; }
    float getAxis(std::uint32_t) const override { return 0.0f; }
    void update() override { updateBindings(); }
    void setVibration(std::uint8_t level) {
        m_vibrationLevel = level;
        m_vibrationChanged = 1;
    }

    std::uint8_t m_vibrationLevel = 0;
    std::uint8_t m_vibrationChanged = 0;

protected:
    bool acceptsId(std::uint32_t) const override { return false; }
    const std::uint8_t* buttonSource(std::uint32_t) const override { return nullptr; }
    const std::int32_t* axisSource(std::uint32_t) const override { return nullptr; }
};

// The device list.
PSimpleDoubleList<PInputDevice>& getInputDeviceList();
// The index-th device of the type, or null.
PInputDevice* findInputDevice(std::uint32_t type, std::uint32_t index);
// Re-enumerates controllers after a device arrival (9 when that fails),
// then updates every device in list order.
PResult updateInputDevices();
// The position among the pads (0-10), or 0xFFFFFFFF.
std::uint32_t getPadIndex(const PInputDevice* device);
// Unlinks and deletes every device, head first.
void deleteInputDevices();

// The process-wide flags and counts of device discovery.
struct PInputDiscoveryState {
    std::uint8_t exclusiveMouse = 0;
    std::uint8_t devicesChanged = 0;
    std::uint32_t padCount = 0;
    Platform::InputGuid* instances = nullptr;
    std::uint32_t instanceCount = 0;
};
PInputDiscoveryState& getInputDiscoveryState();
// Starts the input system and creates the keyboard, the mouse and the pads of
// the attached devices; 9 when the input system cannot start.
PResult createInputDevices();
// Creates a pad for a new game controller (start-up and re-enumeration).
void discoverPad(const Platform::InputDeviceInstance& instance);
// Deletes the devices' discovery list and stops the input system.
void releaseInputSystem();

// The window whose client area the cursor mode reads.
void setInputMainWindow(Platform::WindowHandle window);
Platform::WindowHandle getInputMainWindow();
// The 96 keys' scan codes.
const std::uint8_t* getKeyScanCodes();

// Whether the application plays a command script (keys survive lost focus).
void setCommandScriptLoaded(bool loaded);

}  // namespace PFramework
}  // namespace Zizuz
