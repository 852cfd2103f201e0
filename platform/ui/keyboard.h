// The keyboard as the dialogs see it: key states by Windows virtual-key code,
// kept from the key events of the program's own windows.
#pragma once

#include <cstdint>

namespace Platform::Ui {

// Virtual-key codes the layer itself refers to.
enum VirtualKey : int {
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,
    kVkEscape = 0x1B,
    kVkLeftShift = 0xA0,
    kVkRightShift = 0xA1,
    kVkLeftControl = 0xA2,
    kVkRightControl = 0xA3,
    kVkLeftMenu = 0xA4,
    kVkRightMenu = 0xA5,
};

// Fills 256 bytes, one per virtual key, bit 7 set when the key is down. A key
// that went down and up again since the previous call also reads as down, so
// a short tap between two reads is not lost.
void readKeyboardState(std::uint8_t state[256]);

// Records a key going down or up (the windows' key events call this).
void noteKeyEvent(int virtualKey, bool down);
// Forgets every key state (tests).
void resetKeyboardState();

}  // namespace Platform::Ui
