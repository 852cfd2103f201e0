// The input mapper.
#include "engine/framework/input/input_mapper.h"

#include <cmath>

#include "engine/framework/input/input_device.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_source_value.h"

namespace Zizuz {
namespace PFramework {

namespace {
// Connects the mapper to the mouse, pads and keyboards and turns their bindings into per-frame
// figures and state snapshots. attachDevices fills the pointers the other methods test for null,
// update reads the bound values, and detachDevices undoes the bindings. latchChanges maintains the
// logical key and button states which getKeyboard and getPad copy out for the input sources. The
// ids here follow the binding order used by update: X, Y, wheel, left, middle, right.
constexpr std::uint32_t kMouseBindingIds[6] = {1, 2, 3, 11, 12, 13};
// Indexed by stick axis, 0 to 3, in the order getStickAxis expects; id 3 is not among them.
constexpr std::uint32_t kStickBindingIds[4] = {1, 2, 4, 5};
}  // namespace

void PInputMapper::attachDevices() {
    m_mouse = static_cast<PInputDeviceMouse*>(findInputDevice(PInputDevice::kMouse, 0));
    for (std::uint32_t i = 0; i < 6; ++i) {
        // The bindings are stored inside the mouse object, so these pointers are valid only as
        // long as the mouse exists.
        m_mouseBindings[i] = m_mouse != nullptr ? &m_mouse->m_mapperBindings[i] : nullptr;
    }
    if (m_mouse != nullptr) {
        m_mouse->m_cursorMode = m_cursorMode;
        for (std::uint32_t i = 0; i < 6; ++i) {
            m_mouse->bindInput(m_mouseBindings[i], kMouseBindingIds[i]);
        }
    }
    attachPads();
    for (std::uint32_t i = 0; i < kKeyboardSlots; ++i) {
        // An absent keyboard is stored as null and the loop goes on, so each slot matches the
        // device index even when there are gaps.
        m_keyboards[i] = static_cast<PInputDeviceKeyboard*>(findInputDevice(PInputDevice::kKeyboard, i));
    }
    m_attached = 1;
}

// Runs from attachDevices and again at the start of each update, which is how a pad discovered
// later gets its bindings.
void PInputMapper::attachPads() {
    for (std::uint32_t i = 0; i < kPadSlots; ++i) {
        auto* pad = static_cast<PInputDevicePad*>(findInputDevice(PInputDevice::kPad, i));
        if (pad == nullptr) {
            break;
        }
        // A slot that is already filled keeps its pad and is not bound a second time. It is looked
        // up afresh only after detachDevices has emptied it.
        if (m_pads[i] != nullptr) {
            continue;
        }
        m_pads[i] = pad;
        for (std::uint32_t axis = 0; axis < 4; ++axis) {
            PInputBinding* binding = &pad->m_ownStickBindings[axis];
            pad->m_stickBindings[axis] = binding;
            pad->bindInput(binding, kStickBindingIds[axis]);
            binding->m_deadZone = kStickDeadZone;
        }
    }
}

// Must run while the devices still exist, because unbinding calls into them and the bindings are
// stored inside them.
void PInputMapper::detachDevices() {
    for (PInputBinding*& binding : m_mouseBindings) {
        // A binding without a device has nothing to unbind; only the pointer is dropped.
        if (binding != nullptr && binding->m_device != nullptr) {
            binding->m_device->unbindInput(binding);
        }
        binding = nullptr;
    }
    for (PInputDevicePad*& pad : m_pads) {
        if (pad != nullptr) {
            for (PInputBinding*& binding : pad->m_stickBindings) {
                if (binding != nullptr) {
                    pad->unbindInput(binding);
                    binding = nullptr;
                }
            }
        }
        pad = nullptr;
    }
    for (PInputDeviceKeyboard*& keyboard : m_keyboards) {
        keyboard = nullptr;
    }
    m_mouse = nullptr;
    m_attached = 0;
}

// The logical state takes the hardware value only on an edge. If a recorded event sets a key's
// m_logical to 1 while the real key stays up, hardware and previous are both 0 and the 1 remains.
// Pressing and releasing the real key then brings it back to 0.
void PInputMapper::latchChanges() {
    for (PInputDeviceKeyboard* keyboard : m_keyboards) {
        if (keyboard == nullptr) {
            continue;
        }
        for (std::uint32_t i = 0; i < kKeyCount; ++i) {
            const std::uint8_t h = keyboard->getButton(kFirstKeyId + i);
            if (h != keyboard->m_previous[i]) {
                keyboard->m_logical[i] = h;
            }
            keyboard->m_previous[i] = h;
        }
    }
    for (PInputDevicePad* pad : m_pads) {
        if (pad == nullptr) {
            continue;
        }
        for (std::uint32_t i = 0; i < kPadButtonCount; ++i) {
            const std::uint8_t h = pad->getButton(kFirstButtonId + i);
            if (h != pad->m_previous[i]) {
                pad->m_logical[i] = h;
            }
            pad->m_previous[i] = h;
        }
    }
}

void PInputMapper::update() {
    attachPads();
    m_inputActive = 0;
    if (PInputBinding* x = m_mouseBindings[0]) {
        // The conversion truncates towards zero, so a value of 0.7 counts as no movement.
        const std::int32_t value = static_cast<std::int32_t>(x->m_value);
        // In cursor mode the binding delivers a position, otherwise a movement. From m_mouseX 100,
        // a position of 130 gives delta 30, while a movement of 5 gives delta 5 and m_mouseX 105.
        // The delta and the activity test need the old m_mouseX, so it is overwritten last.
        if (m_cursorMode != 0) {
            m_deltaX = value - m_mouseX;
            m_inputActive |= m_mouseX != value ? 1 : 0;
            m_mouseX = value;
        } else {
            m_deltaX = value;
            m_mouseX += value;
            m_inputActive |= value != 0 ? 1 : 0;
        }
    }
    if (PInputBinding* y = m_mouseBindings[1]) {
        const std::int32_t value = static_cast<std::int32_t>(y->m_value);
        // Same two modes as for X, with m_mouseY compared before it is replaced.
        if (m_cursorMode != 0) {
            m_deltaY = value - m_mouseY;
            m_inputActive |= m_mouseY != value ? 1 : 0;
            m_mouseY = value;
        } else {
            m_deltaY = value;
            m_mouseY += value;
            m_inputActive |= value != 0 ? 1 : 0;
        }
    }
    if (PInputBinding* wheel = m_mouseBindings[2]) {
        const std::int32_t value = static_cast<std::int32_t>(wheel->m_value);
        // m_mouseWheel accumulates over frames, m_wheelDelta holds this frame alone. Neither the
        // wheel nor the mouse buttons set m_inputActive.
        m_mouseWheel += value;
        m_wheelDelta = value;
    }
    m_left = m_mouseBindings[3] != nullptr && m_mouseBindings[3]->m_down != 0 ? 1 : 0;
    m_middle = m_mouseBindings[4] != nullptr && m_mouseBindings[4]->m_down != 0 ? 1 : 0;
    m_right = m_mouseBindings[5] != nullptr && m_mouseBindings[5]->m_down != 0 ? 1 : 0;
    // The latched flags collect presses over several frames; update never clears them.
    m_leftLatched |= m_left;
    m_middleLatched |= m_middle;
    m_rightLatched |= m_right;
    for (std::uint32_t axis = 0; axis < 4; ++axis) {
        // Activity is taken from pad 0 only, after the dead zone, so a slightly off-centre stick
        // does not count.
        if (getStickAxis(axis, 0) != 0.0f) {
            m_inputActive = 1;
        }
    }
    // Of the pad buttons only logical entries 4 and 5 of pad 0 count as activity.
    if (m_pads[0] != nullptr && (m_pads[0]->m_logical[4] != 0 || m_pads[0]->m_logical[5] != 0)) {
        m_inputActive = 1;
    }
}

// The result is null when neither map is set, so callers have to test it.
PInputs::PInputMap* PInputMapper::getInputMap() const { return m_inputMap != nullptr ? m_inputMap : m_fallbackInputMap; }

float PInputMapper::getStickAxis(std::uint32_t axis, std::uint32_t pad) const {
    if (axis > 3 || pad >= kPadSlots || m_pads[pad] == nullptr) {
        return 0.0f;
    }
    const PInputBinding* a = m_pads[pad]->m_stickBindings[axis];
    // The exclusive or with 1 finds the other axis of the same stick: 0 pairs with 1, and 2 with
    // 3.
    const PInputBinding* b = m_pads[pad]->m_stickBindings[axis ^ 1u];
    if (a == nullptr || b == nullptr) {
        return 0.0f;
    }
    // Both axes must be inside the zone to read as zero. With a zone of 0.2, X 0.1 and Y 0.15 give
    // 0, but X 0.1 and Y 0.5 give 0.1 for X. A value of exactly 0.2 is outside, and values are
    // returned without rescaling.
    if (std::fabs(b->m_value) < b->m_deadZone && std::fabs(a->m_value) < a->m_deadZone) {
        return 0.0f;
    }
    return a->m_value;
}

float PInputMapper::evaluateSource(const PInputs::PInputSource* source) const {
    return source != nullptr ? PInputs::getSourceValue(source, *this) : 0.0f;
}

float PInputMapper::evaluateAction(const PInputs::PInputAction* action) const {
    return action != nullptr ? action->getValue(*this) : 0.0f;
}

// Looked up on each call; attachDevices keeps no pointer to motion controllers.
const PInputDeviceMotionController* PInputMapper::getMotionControllerDevice(std::uint32_t index) const {
    return static_cast<const PInputDeviceMotionController*>(findInputDevice(PInputDevice::kMotionController, index));
}

const PInputs::PInputKeyboardState* PInputMapper::getKeyboard(std::uint32_t index) const {
    if (index >= kKeyboardSlots || m_keyboards[index] == nullptr) {
        return nullptr;
    }
    // The snapshot is a mutable member, so a const call can refill it. The returned pointer refers
    // to that one buffer per slot, and the next call for the same index overwrites its contents.
    PInputs::PInputKeyboardState& state = m_keyboardStates[index];
    for (std::uint32_t i = 0; i < kKeyCount; ++i) {
        state.m_keyDown[i] = m_keyboards[index]->m_logical[i] != 0;
    }
    return &state;
}

const PInputs::PInputPadState* PInputMapper::getPad(std::uint32_t index) const {
    if (index >= kPadSlots || m_pads[index] == nullptr) {
        return nullptr;
    }
    const PInputDevicePad& pad = *m_pads[index];
    PInputs::PInputPadState& state = m_padStates[index];
    for (std::uint32_t stick = 0; stick < 2; ++stick) {
        for (std::uint32_t axis = 0; axis < 2; ++axis) {
            // Stick 1, axis 0 reads binding 2, the right X. The raw value is passed with its dead
            // zone, which is not applied here as it is in getStickAxis.
            const PInputBinding* binding = pad.m_stickBindings[stick * 2 + axis];
            state.m_sticks[stick][axis].m_value = binding != nullptr ? binding->m_value : 0.0f;
            state.m_sticks[stick][axis].m_deadZone = binding != nullptr ? binding->m_deadZone : 0.0f;
        }
    }
    for (std::uint32_t i = 0; i < kPadButtonCount; ++i) {
        state.m_buttonDown[i] = pad.m_logical[i] != 0;
    }
    for (std::uint32_t channel = 0; channel < PInputs::kPadAnalogueChannelCount; ++channel) {
        // Analogue channels are read from the device at the time of the call, whereas the buttons
        // above come from the latched copies.
        state.m_analogue[channel] = pad.getAxis(channel);
    }
    return &state;
}

// Returns a state even when no mouse is attached. The figures are those of the last update, with
// the current button flags rather than the latched ones.
const PInputs::PInputMouseState* PInputMapper::getMouse() const {
    m_mouseState.m_leftDown = m_left != 0;
    m_mouseState.m_middleDown = m_middle != 0;
    m_mouseState.m_rightDown = m_right != 0;
    m_mouseState.m_deltaX = m_deltaX;
    m_mouseState.m_deltaY = m_deltaY;
    m_mouseState.m_deltaWheel = m_wheelDelta;
    return &m_mouseState;
}

const PInputs::PInputCameraTrackerState* PInputMapper::getCameraTracker(std::uint32_t index) const {
    // Points into the mapper itself, so it is valid for the mapper's lifetime; an index of 2 or
    // more gives null.
    return index < 2 ? &m_visionTrackers[index] : nullptr;
}

}  // namespace PFramework
}  // namespace Zizuz
