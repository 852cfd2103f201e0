// Device states that tests inject: every device slot is absent until a test
// fills it, as a frame of the application's devices would.
#pragma once

#include <cstdint>

#include "engine/scene/input_device_state.h"

namespace ZizuzTest {

// Keeps an array of states and an array of presence flags for each device kind inside the object.
// The non-const accessors mark a slot present and hand out its state for writing; the overrides
// read the same slots, so a value written earlier stays until a test overwrites it.
class InjectedInputDevices : public Zizuz::PInputs::PInputDeviceState {
public:
    static constexpr std::uint32_t kSlots = 12;

    Zizuz::PInputs::PInputKeyboardState& keyboard(std::uint32_t index) { return fill(m_keyboards, index); }
    Zizuz::PInputs::PInputPadState& pad(std::uint32_t index) { return fill(m_pads, index); }
    Zizuz::PInputs::PInputMouseState& mouse() { return fill(m_mouse, 0); }
    Zizuz::PInputs::PInputTouchState& touch(std::uint32_t index) { return fill(m_touches, index); }
    Zizuz::PInputs::PInputMotionState& motion(std::uint32_t index) { return fill(m_motions, index); }
    Zizuz::PInputs::PInputCameraTrackerState& tracker(std::uint32_t index) { return fill(m_trackers, index); }

    // Keys and buttons by channel, the way sources name them.
    void pressKey(std::uint32_t channel, bool down = true, std::uint32_t keyboardIndex = 0) {
        // The key array starts at channel 30, so channel 82 lands in entry 52. The channel must be
        // at least 30, since the subtraction is unsigned. Passing down as false still makes the
        // keyboard present, with that key up.
        keyboard(keyboardIndex).m_keyDown[channel - 30] = down;
    }
    void pressButton(std::uint32_t channel, bool down = true, std::uint32_t padIndex = 0) {
        // Button channels start at 11, so channel 12 is entry 1.
        pad(padIndex).m_buttonDown[channel - 11] = down;
    }

    const Zizuz::PInputs::PInputKeyboardState* getKeyboard(std::uint32_t index) const override {
        return find(m_keyboards, index);
    }
    const Zizuz::PInputs::PInputPadState* getPad(std::uint32_t index) const override { return find(m_pads, index); }
    const Zizuz::PInputs::PInputMouseState* getMouse() const override { return find(m_mouse, 0); }
    const Zizuz::PInputs::PInputTouchState* getTouchDevice(std::uint32_t index) const override {
        return find(m_touches, index);
    }
    const Zizuz::PInputs::PInputMotionState* getMotionDevice(std::uint32_t index) const override {
        return find(m_motions, index);
    }
    const Zizuz::PInputs::PInputCameraTrackerState* getCameraTracker(std::uint32_t index) const override {
        return find(m_trackers, index);
    }

private:
    template <class State>
    struct Slots {
        State m_states[kSlots];
        bool m_present[kSlots] = {};
    };

    template <class State>
    static State& fill(Slots<State>& slots, std::uint32_t index) {
        // Sets the flag without touching the state, so a second call keeps what the first one
        // wrote. The index must be below kSlots.
        slots.m_present[index] = true;
        return slots.m_states[index];
    }
    template <class State>
    static const State* find(const Slots<State>& slots, std::uint32_t index) {
        // The range test comes first so that an index of 12 or more gives null without reading the
        // flags.
        return index < kSlots && slots.m_present[index] ? &slots.m_states[index] : nullptr;
    }

    Slots<Zizuz::PInputs::PInputKeyboardState> m_keyboards;
    Slots<Zizuz::PInputs::PInputPadState> m_pads;
    Slots<Zizuz::PInputs::PInputMouseState> m_mouse;
    Slots<Zizuz::PInputs::PInputTouchState> m_touches;
    Slots<Zizuz::PInputs::PInputMotionState> m_motions;
    Slots<Zizuz::PInputs::PInputCameraTrackerState> m_trackers;
};

}  // namespace ZizuzTest
