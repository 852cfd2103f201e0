// The engine's key codes (30-125) and the framework's mouse codes (240-246)
// and pad codes (11 + button) as the action table stores them.
#pragma once

#include <cstdint>

namespace FInput {

// Numbers keys, mouse inputs and pad buttons in one shared range of integers, so a single code
// tells which device to ask. 0 means no binding, and the scans over the action table skip it. Each
// run counts up from an explicit start, so inserting a name inside a run moves the names after it,
// up to the next explicit value.
enum KeyCode : std::int32_t {
    Key_None = 0,
    Key_A = 30, Key_B, Key_C, Key_D, Key_E, Key_F, Key_G, Key_H, Key_I, Key_J, Key_K, Key_L, Key_M,
    Key_N, Key_O, Key_P, Key_Q, Key_R, Key_S, Key_T, Key_U, Key_V, Key_W, Key_X, Key_Y, Key_Z,
    Key_1 = 56, Key_2, Key_3, Key_4, Key_5, Key_6, Key_7, Key_8, Key_9, Key_0,
    Key_Escape = 66,
    Key_F1 = 67, Key_F2, Key_F3, Key_F4, Key_F5, Key_F6, Key_F7, Key_F8, Key_F9, Key_F10, Key_F11, Key_F12,
    Key_Enter = 79, Key_Backspace, Key_Tab, Key_Space, Key_Minus, Key_Equals, Key_LeftBracket, Key_RightBracket,
    Key_Backslash, Key_Semicolon, Key_Apostrophe, Key_Comma, Key_Period, Key_Slash,
    Key_Left = 93, Key_Right, Key_Up, Key_Down, Key_Home, Key_End, Key_PageUp, Key_PageDown, Key_Insert, Key_Delete,
    Key_Numpad_1 = 103, Key_Numpad_2, Key_Numpad_3, Key_Numpad_4, Key_Numpad_5, Key_Numpad_6, Key_Numpad_7,
    Key_Numpad_8, Key_Numpad_9, Key_Numpad_0,
    Key_Numpad_Slash = 113, Key_Numpad_Asterisk, Key_Numpad_Minus, Key_Numpad_Plus, Key_Numpad_Enter,
    Key_Numpad_Period,
    Key_Left_Control = 119, Key_Left_Shift, Key_Left_Alt, Key_Right_Control, Key_Right_Shift, Key_Right_Alt,
    Key_AccentGrave = 125,
};
static_assert(Key_Z == 55 && Key_0 == 65 && Key_F12 == 78 && Key_Slash == 92 && Key_Delete == 102 &&
                  Key_Numpad_0 == 112 && Key_Numpad_Period == 118 && Key_Right_Alt == 124,
              "the engine's key numbering");

// isKeyCodeDown uses the first and last of these as its range, and its default case relies on
// Mouse_WheelToward being last.
enum MouseCode : std::int32_t {
    Mouse_Left = 240,
    Mouse_Right = 241,
    Mouse_Middle = 242,
    Mouse_Extra1 = 243,
    Mouse_Extra2 = 244,
    Mouse_WheelAway = 245,
    Mouse_WheelToward = 246,
};

// Buttons 0 to 18 give 11 to 29; button 19 would give 30, which is Key_A.
constexpr std::int32_t padCode(std::int32_t button) { return 11 + button; }

}  // namespace FInput
