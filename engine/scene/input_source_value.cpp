// The value rules of the input sources, one per source kind.
#include "engine/scene/input_source_value.h"

#include <cmath>

#include "engine/scene/input_semantic.h"
#include "engine/scene/input_source.h"

namespace Zizuz {
namespace PInputs {
namespace {

// Turns one input source into a number. getSourceValue takes the sign from the source's invert
// flag, rawValue picks the rule by the source's type and looks up the matching device state, a
// helper reads the channels, and the scale is multiplied in last. An absent device gives 0 under
// each rule that reads one. The same two channel fields mean different things per rule: a positive
// and a negative button, a single axis, or a gate for mouse movement. Nothing is kept between
// calls and device state is only read.
constexpr std::uint32_t kTriggerL2Channel = 17;
constexpr std::uint32_t kTriggerR2Channel = 18;

// Both bounds are inclusive. The check has to come before the table access: channels are unsigned,
// so one below kFirstKeyChannel would wrap to a huge index when the first channel is subtracted.
bool isKeyChannel(std::uint32_t channel) {
    return channel >= kFirstKeyChannel && channel <= kLastKeyChannel;
}

bool isButtonChannel(std::uint32_t channel) {
    return channel >= kFirstButtonChannel && channel <= kLastButtonChannel;
}

// Two keys act as one digital axis. The second key overwrites the first instead of adding to it,
// so with sign 1 and both held the result is -1, not 0. A channel outside the key range counts as
// not pressed.
float keyValue(const PInputKeyboardState& keyboard, std::uint32_t first, std::uint32_t second, float sign) {
    float value = 0.0f;
    if (isKeyChannel(first) && keyboard.m_keyDown[first - kFirstKeyChannel]) {
        value = sign;
    }
    if (isKeyChannel(second) && keyboard.m_keyDown[second - kFirstKeyChannel]) {
        value = -sign;
    }
    return value;
}

// The triggers read their travel; the other buttons are all or nothing.
float buttonTravel(const PInputPadState& pad, std::uint32_t channel) {
    if (channel == kTriggerL2Channel || channel == kTriggerR2Channel) {
        // The analogue table is indexed by the channel number itself, whereas m_buttonDown is
        // indexed from kFirstButtonChannel, so the L2 trigger reads entry 17 here.
        return pad.m_analogue[channel];
    }
    return 1.0f;
}

// Same precedence as keyValue, with the second channel winning. Travel counts only while the
// button flag is also set: a trigger as second channel, down with a travel of 0.4 and sign 1,
// gives -0.4.
float joypadButtonValue(const PInputPadState& pad, std::uint32_t first, std::uint32_t second, float sign) {
    float value = 0.0f;
    if (isButtonChannel(first) && pad.m_buttonDown[first - kFirstButtonChannel]) {
        value = sign * buttonTravel(pad, first);
    }
    if (isButtonChannel(second) && pad.m_buttonDown[second - kFirstButtonChannel]) {
        value = -sign * buttonTravel(pad, second);
    }
    return value;
}

// A stick reads 0 only while both of its axes lie inside their dead zones.
float stickReading(const PInputPadState& pad, std::uint32_t stick, std::uint32_t axis) {
    const PInputStickAxisState& x = pad.m_sticks[stick][PInputPadState::kAxisX];
    const PInputStickAxisState& y = pad.m_sticks[stick][PInputPadState::kAxisY];
    // With dead zones of 0.2, x at 0.5 and y at 0.1, the y axis still reads 0.1, because x is
    // outside its zone. The tests are strict, so a value equal to its dead zone counts as moved.
    if (std::fabs(x.m_value) < x.m_deadZone && std::fabs(y.m_value) < y.m_deadZone) {
        return 0.0f;
    }
    return pad.m_sticks[stick][axis].m_value;
}

float joypadAxisValue(const PInputPadState& pad, std::uint32_t channel, float sign) {
    switch (channel) {
    case 1:
        return sign * stickReading(pad, 0, PInputPadState::kAxisX);
    case 2:
        // Pushing a stick towards the device's positive Y gives a negative value.
        return -(sign * stickReading(pad, 0, PInputPadState::kAxisY));
    case 4:
        return sign * stickReading(pad, 1, PInputPadState::kAxisX);
    case 5:
        // Same flip as for the first stick: a reading of 0.5 gives -0.5, and 0.5 again when the
        // source is inverted.
        return -(sign * stickReading(pad, 1, PInputPadState::kAxisY));
    default:
        // Channels without a stick case read the analogue table by their own number, with no dead
        // zone applied. The bound keeps larger numbers from indexing past the channel count.
        return channel < kPadAnalogueChannelCount ? sign * pad.m_analogue[channel] : 0.0f;
    }
}

// Channel 0 is no gate; the mouse buttons gate while held.
bool mouseButtonHeld(const PInputMouseState& mouse, std::uint32_t channel) {
    // The left, middle and right buttons take three consecutive channels from the same base as the
    // pad buttons, so a channel number has a meaning only together with the source's type.
    switch (channel) {
    case kFirstButtonChannel:
        return mouse.m_leftDown;
    case kFirstButtonChannel + 1:
        return mouse.m_middleDown;
    case kFirstButtonChannel + 2:
        return mouse.m_rightDown;
    default:
        return false;
    }
}

float mouseDeltaValue(const PInputMouseState& mouse, std::uint32_t gate, std::int32_t delta, float sign) {
    // An empty gate lets movement through at all times. A gate that is not one of the three mouse
    // buttons never counts as held and so blocks the movement.
    if (gate != kChannelEmpty && !mouseButtonHeld(mouse, gate)) {
        return 0.0f;
    }
    // A delta of 40 with sign -1 gives 40 * -1 * 0.05 = -2, before the source's scale.
    return static_cast<float>(delta) * sign * kMouseDeltaFactor;
}

float twoFingerDragValue(const PInputTouchState& touch, std::uint32_t axis, float sign) {
    if (!touch.m_twoFingerActive) {
        return 0.0f;
    }
    const float* first = touch.m_fingerDrag[0];
    const float* second = touch.m_fingerDrag[1];
    float firstLength = std::sqrt(first[0] * first[0] + first[1] * first[1]);
    float secondLength = std::sqrt(second[0] * second[0] + second[1] * second[1]);
    // A finger that does not move has no direction to agree with.
    if (firstLength == 0.0f || secondLength == 0.0f) {
        return 0.0f;
    }
    float cosine = (first[0] * second[0] + first[1] * second[1]) / (firstLength * secondLength);
    // Written as a negated test so that a cosine that is not a number also gives 0. Drags of (1,
    // 0) and (0, 1) have a cosine of 0 and are rejected.
    if (!(cosine > kTwoFingerDragCosine)) {
        return 0.0f;
    }
    // The mean of both fingers: drags of (4, 0) and (2, 0) have a cosine of 1 and give 3 on the X
    // axis.
    return sign * 0.5f * (first[axis] + second[axis]);
}

// Keyboard and pad numbers are checked against their counts before the lookup; for touch, motion
// and tracker devices a null from the getter is what leads to 0. The mouse has no device number,
// so the source's id is ignored there.
float rawValue(const PInputSource& source, const PInputDeviceState& devices, float sign) {
    std::uint32_t id = source.m_id;
    std::uint32_t first = source.m_firstChannel;
    std::uint32_t second = source.m_secondChannel;
    PInputType type = PInputTypeSemantic::typeOf(source.m_typeSemantic);
    switch (type) {
    case PInputType::Key: {
        const PInputKeyboardState* keyboard = id < kKeyboardCount ? devices.getKeyboard(id) : nullptr;
        return keyboard != nullptr ? keyValue(*keyboard, first, second, sign) : 0.0f;
    }
    case PInputType::JoypadButton:
    case PInputType::JoypadAxis: {
        const PInputPadState* pad = id < kPadCount ? devices.getPad(id) : nullptr;
        if (pad == nullptr) {
            return 0.0f;
        }
        return type == PInputType::JoypadButton ? joypadButtonValue(*pad, first, second, sign)
                                                : joypadAxisValue(*pad, first, sign);
    }
    case PInputType::MouseButton: {
        // Held or not: the sign does not apply to mouse buttons.
        const PInputMouseState* mouse = devices.getMouse();
        return mouse != nullptr && mouseButtonHeld(*mouse, first) ? 1.0f : 0.0f;
    }
    case PInputType::MouseDeltaX:
    case PInputType::MouseDeltaY:
    case PInputType::MouseDeltaWheel: {
        const PInputMouseState* mouse = devices.getMouse();
        if (mouse == nullptr) {
            return 0.0f;
        }
        std::int32_t delta = type == PInputType::MouseDeltaX   ? mouse->m_deltaX
                             : type == PInputType::MouseDeltaY ? mouse->m_deltaY
                                                               : mouse->m_deltaWheel;
        // The first channel is the gate here, not a direction, and the second channel is unused.
        return mouseDeltaValue(*mouse, first, delta, sign);
    }
    case PInputType::TouchDragX:
    case PInputType::TouchDragY:
    case PInputType::TouchTwoFingerDragX:
    case PInputType::TouchTwoFingerDragY:
    case PInputType::TouchPinch:
    case PInputType::TouchRotate: {
        const PInputTouchState* touch = devices.getTouchDevice(id);
        if (touch == nullptr) {
            return 0.0f;
        }
        // One-finger drags are silenced during a pinch or a two-finger drag, so the same movement
        // does not feed both kinds of source.
        bool singleDrag = touch->m_touchActive && !touch->m_pinchActive && !touch->m_twoFingerActive;
        switch (type) {
        case PInputType::TouchDragX:
            return singleDrag ? sign * touch->m_dragX : 0.0f;
        case PInputType::TouchDragY:
            return singleDrag ? sign * touch->m_dragY : 0.0f;
        case PInputType::TouchTwoFingerDragX:
            return twoFingerDragValue(*touch, 0, sign);
        case PInputType::TouchTwoFingerDragY:
            return twoFingerDragValue(*touch, 1, sign);
        case PInputType::TouchPinch:
            return touch->m_pinchActive ? sign * touch->m_pinch : 0.0f;
        // Only TouchRotate can get here, since the outer case labels admit just these six types.
        default:
            return touch->m_rotateActive ? sign * touch->m_rotation : 0.0f;
        }
    }
    case PInputType::MotionQuatX:
    case PInputType::MotionQuatY:
    case PInputType::MotionQuatZ:
    case PInputType::MotionQuatW:
    case PInputType::MotionAngularVelocityX:
    case PInputType::MotionAngularVelocityY:
    case PInputType::MotionAngularVelocityZ:
    case PInputType::MotionLinearAccelerationX:
    case PInputType::MotionLinearAccelerationY:
    case PInputType::MotionLinearAccelerationZ: {
        const PInputMotionState* motion = devices.getMotionDevice(id);
        if (motion == nullptr) {
            return 0.0f;
        }
        switch (type) {
        case PInputType::MotionQuatX:
            return sign * motion->m_orientation[0];
        case PInputType::MotionQuatY:
            return sign * motion->m_orientation[1];
        case PInputType::MotionQuatZ:
            return sign * motion->m_orientation[2];
        case PInputType::MotionQuatW:
            return sign * motion->m_orientation[3];
        case PInputType::MotionAngularVelocityX:
            return sign * motion->m_angularVelocity[0];
        case PInputType::MotionAngularVelocityY:
            return sign * motion->m_angularVelocity[1];
        case PInputType::MotionAngularVelocityZ:
            return sign * motion->m_angularVelocity[2];
        case PInputType::MotionLinearAccelerationX:
            return sign * motion->m_linearAcceleration[0];
        case PInputType::MotionLinearAccelerationY:
            return sign * motion->m_linearAcceleration[1];
        // Stands for MotionLinearAccelerationZ. A type added to the outer labels without a case of
        // its own here would read this value too.
        default:
            return sign * motion->m_linearAcceleration[2];
        }
    }
    case PInputType::CameraTrackerX:
    case PInputType::CameraTrackerY:
    case PInputType::CameraTrackerZ: {
        const PInputCameraTrackerState* tracker = devices.getCameraTracker(id);
        if (tracker == nullptr || !tracker->m_valid) {
            return 0.0f;
        }
        // The index is the distance from CameraTrackerX, so the three tracker types must stay
        // consecutive in X, Y, Z order: CameraTrackerY gives 1.
        auto axis = static_cast<std::uint32_t>(type) - static_cast<std::uint32_t>(PInputType::CameraTrackerX);
        return sign * tracker->m_position[axis];
    }
    case PInputType::MotionControllerButton:
    case PInputType::Count:
        break;
    }
    return 0.0f;
}

}  // namespace

float getSourceValue(const PInputSource* source, const PInputDeviceState& devices) {
    if (source == nullptr) {
        return 0.0f;
    }
    // The sign is passed down instead of being multiplied in here because mouse buttons ignore it:
    // inverted with a scale of 2, a held key as first channel gives -2 but a held mouse button
    // gives 2.
    float sign = source->m_invert ? -1.0f : 1.0f;
    return rawValue(*source, devices, sign) * source->m_scale;
}

}  // namespace PInputs
}  // namespace Zizuz
