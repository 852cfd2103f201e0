// The input mapper: attaches itself to the devices, keeps the frame's mouse
// figures, applies the stick dead zone and evaluates the data-driven input
// actions against the latched device states.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/scene/input_device_state.h"

namespace Zizuz {
namespace PInputs {
class PInputAction;
class PInputMap;
class PInputSource;
}  // namespace PInputs

namespace PFramework {

class PInputDeviceKeyboard;
class PInputDeviceMotionController;
class PInputDeviceMouse;
class PInputDevicePad;
struct PInputBinding;

// Final: the device-state interface has no virtual destructor, so a mapper is
// only ever destroyed as itself.
class PInputMapper final : public PBase, public PInputs::PInputDeviceState {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kPadSlots = 11;
    static constexpr std::uint32_t kKeyboardSlots = 7;
    static constexpr float kStickDeadZone = 0.2f;

    PInputMapper() = default;

    void attachDevices();
    void attachPads();
    void update();
    void detachDevices();
    // Once a frame before the application's update: the logical copies follow
    // the hardware only where it changed.
    void latchChanges();

    PInputs::PInputMap* getInputMap() const;
    // Axis 0 left X, 1 left Y, 2 right X, 3 right Y, with the square dead zone.
    float getStickAxis(std::uint32_t axis, std::uint32_t pad) const;
    float evaluateSource(const PInputs::PInputSource* source) const;
    float evaluateAction(const PInputs::PInputAction* action) const;
    std::uint32_t getMouseX() const { return static_cast<std::uint32_t>(m_mouseX); }
    std::uint32_t getMouseY() const { return static_cast<std::uint32_t>(m_mouseY); }
    const PInputDeviceMotionController* getMotionControllerDevice(std::uint32_t index) const;

    // The device states the input sources read, from the logical states.
    const PInputs::PInputKeyboardState* getKeyboard(std::uint32_t index) const override;
    const PInputs::PInputPadState* getPad(std::uint32_t index) const override;
    const PInputs::PInputMouseState* getMouse() const override;
    const PInputs::PInputTouchState* getTouchDevice(std::uint32_t) const override { return nullptr; }
    const PInputs::PInputMotionState* getMotionDevice(std::uint32_t) const override { return nullptr; }
    const PInputs::PInputCameraTrackerState* getCameraTracker(std::uint32_t index) const override;

    PInputs::PInputMap* m_inputMap = nullptr;
    PInputs::PInputMap* m_fallbackInputMap = nullptr;
    PInputBinding* m_mouseBindings[6] = {};
    PInputDevicePad* m_pads[kPadSlots] = {};
    PInputDeviceKeyboard* m_keyboards[kKeyboardSlots] = {};
    PInputDeviceMouse* m_mouse = nullptr;
    std::uint8_t m_left = 0;
    std::uint8_t m_right = 0;
    std::uint8_t m_middle = 0;
    std::uint8_t m_leftLatched = 0;
    std::uint8_t m_rightLatched = 0;
    std::uint8_t m_middleLatched = 0;
    std::uint8_t m_cursorMode = 0;
    std::uint8_t m_inputActive = 0;
    std::int32_t m_mouseX = 0;
    std::int32_t m_mouseY = 0;
    std::int32_t m_mouseWheel = 0;
    std::int32_t m_deltaX = 0;
    std::int32_t m_deltaY = 0;
    std::int32_t m_wheelDelta = 0;
    std::uint8_t m_attached = 0;
    PInputs::PInputCameraTrackerState m_visionTrackers[2];
    std::uint32_t m_trackerStatus = 23;

private:
    // The states the sources read, refreshed on request.
    mutable PInputs::PInputKeyboardState m_keyboardStates[kKeyboardSlots];
    mutable PInputs::PInputPadState m_padStates[kPadSlots];
    mutable PInputs::PInputMouseState m_mouseState;
};

}  // namespace PFramework
}  // namespace Zizuz
