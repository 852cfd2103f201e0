// The device states that input sources are evaluated against: keyboards,
// pads, the mouse, touch and motion devices and camera trackers, as the
// application's input devices gather them each frame.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PInputs {

constexpr std::uint32_t kKeyboardCount = 7;
constexpr std::uint32_t kKeyStateCount = 96;
constexpr std::uint32_t kPadCount = 11;
constexpr std::uint32_t kPadButtonCount = 19;
// Analogue values are kept per channel number, below the first key channel.
constexpr std::uint32_t kPadAnalogueChannelCount = 30;

struct PInputKeyboardState {
    // Indexed by key channel - 30.
    bool m_keyDown[kKeyStateCount] = {};
};

struct PInputStickAxisState {
    float m_value = 0.0f;
    float m_deadZone = 0.0f;
};

struct PInputPadState {
    static constexpr std::uint32_t kAxisX = 0;
    static constexpr std::uint32_t kAxisY = 1;

    // The first and second stick, X and Y axis each.
    PInputStickAxisState m_sticks[2][2] = {};
    // Indexed by button channel - 11.
    bool m_buttonDown[kPadButtonCount] = {};
    // By channel number: the axes beyond the first two sticks, the gyro and
    // the analogue triggers (channels 17 and 18).
    float m_analogue[kPadAnalogueChannelCount] = {};
};

struct PInputMouseState {
    bool m_leftDown = false;
    bool m_middleDown = false;
    bool m_rightDown = false;
    // Movement counts of the frame.
    std::int32_t m_deltaX = 0;
    std::int32_t m_deltaY = 0;
    std::int32_t m_deltaWheel = 0;
};

struct PInputTouchState {
    bool m_touchActive = false;
    bool m_pinchActive = false;
    bool m_twoFingerActive = false;
    bool m_rotateActive = false;
    float m_dragX = 0.0f;
    float m_dragY = 0.0f;
    // The drag of each of the two fingers of a two-finger gesture, X then Y.
    float m_fingerDrag[2][2] = {};
    float m_pinch = 0.0f;
    float m_rotation = 0.0f;
};

struct PInputMotionState {
    // x, y, z, w.
    float m_orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_angularVelocity[3] = {};
    float m_linearAcceleration[3] = {};
};

struct PInputCameraTrackerState {
    bool m_valid = false;
    float m_position[3] = {};
};

// Answers the state of a device by kind and number; null for a device that
// is not present. The application's devices implement it.
class PInputDeviceState {
public:
    virtual const PInputKeyboardState* getKeyboard(std::uint32_t index) const = 0;
    virtual const PInputPadState* getPad(std::uint32_t index) const = 0;
    virtual const PInputMouseState* getMouse() const = 0;
    virtual const PInputTouchState* getTouchDevice(std::uint32_t index) const = 0;
    virtual const PInputMotionState* getMotionDevice(std::uint32_t index) const = 0;
    virtual const PInputCameraTrackerState* getCameraTracker(std::uint32_t index) const = 0;

protected:
    ~PInputDeviceState() = default;
};

}  // namespace PInputs
}  // namespace Zizuz
