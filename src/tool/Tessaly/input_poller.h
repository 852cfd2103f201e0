// The input poller: the first pad read into a joystick state, and the double-
// buffered snapshots of pad buttons and keyboard from which new presses follow.
#pragma once

#include "platform/ui/game_pad.h"

#include <cstdint>

namespace Platform::Ui {
class Dialog;
}

namespace Tessaly {

struct ToolState;

// The standard joystick layout of the system's pad interface.
struct JoyState {
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t rotationX = 0, rotationY = 0, rotationZ = 0;
    std::int32_t sliders[2] = {};
    std::uint32_t pointOfView[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint8_t buttons[32] = {};  // bit 7 set = pressed
};

// Converts a pad state: buttons 0 to 11 are the assignment file's pad button
// numbers, 12 to 15 the direction pad.
JoyState joyStateFromPad(const Platform::Ui::PadState& pad);

class InputPoller {
public:
    // Prepares the poller for a dialog window, replacing an earlier pad input.
    // True when a pad was acquired. A null window acquires nothing.
    bool initPadInput(Platform::Ui::Dialog* window);
    void pollPad();
    std::uint32_t padButtonMask() const;
    // Releases and re-creates the pad input for the window (the owner window of
    // the tool state, which is never set, so the pad stays released).
    void resetPadInput(Platform::Ui::Dialog* ownerWindow);
    void releaseInputDevices();
    bool acquired() const { return m_acquired; }
    const JoyState& joyState() const { return m_joyState; }

private:
    Platform::Ui::GamePad m_pad;
    JoyState m_joyState;
    bool m_acquired = false;
};

// Flips the snapshot index, polls the pad and stores the pad mask and the
// keyboard state as the new snapshot.
void takeInputSnapshot(ToolState& state);
// The lowest pad button 0 to 11 that went down between the two snapshots, -1 if none.
int newlyPressedPadButton(const ToolState& state);
// The key code of the first key (lowest virtual key) that went down between
// the two snapshots, -1 if none.
int newlyPressedKeyCode(const ToolState& state);

}  // namespace Tessaly
