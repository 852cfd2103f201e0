// The key name table, the action labels and the built-in assignments.
#include "src/tool/Tessaly/key_name_table.h"

namespace Tessaly {

// Defines the key codes that assignments are stored in: a code is simply an index into this table,
// so "A" is 10, and moving an entry would change the meaning of assignments already saved.
// Capturing goes from virtual key to code through keyCodeForVirtualKey, and showing goes from code
// to text through keyDisplayName. Mouse input uses codes 240 to 246, beyond the table, with names
// of its own.
const KeyName kKeyNameTable[kKeyboardCodeCount] = {
    {"", -1},
    {"↑", 0x26}, {"↓", 0x28}, {"←", 0x25}, {"→", 0x27}, {"Shift", 0xA0}, {"Control", 0xA2},
    {"Enter", 0x0D}, {"Space", 0x20}, {"Escape", 0x1B},
    {"A", 0x41}, {"B", 0x42}, {"C", 0x43}, {"D", 0x44}, {"L", 0x4C}, {"R", 0x52}, {"X", 0x58}, {"Z", 0x5A},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"Numpad 0", 0x60}, {"Numpad 1", 0x61}, {"Numpad 2", 0x62}, {"Numpad 3", 0x63}, {"Numpad 4", 0x64},
    {"Numpad 5", 0x65}, {"Numpad 6", 0x66}, {"Numpad 7", 0x67}, {"Numpad 8", 0x68}, {"Numpad 9", 0x69},
    {"S", 0x53}, {":", -1}, {"／", 0xBF}, {".", 0xBE}, {"＼", -1},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
    {"1", 0x31}, {"2", 0x32}, {"3", 0x33}, {"4", 0x34}, {"5", 0x35}, {"6", 0x36}, {"7", 0x37}, {"8", 0x38},
    {"9", 0x39}, {"0", 0x30}, {"-", 0xBD}, {"=", -1}, {"\\", -1}, {"BackSpace", 0x08},
    {"Q", 0x51}, {"W", 0x57}, {"E", 0x45}, {"T", 0x54}, {"Y", 0x59}, {"U", 0x55}, {"I", 0x49}, {"O", 0x4F},
    {"P", 0x50}, {"@", -1}, {"[", -1},
    {"F", 0x46}, {"G", 0x47}, {"H", 0x48}, {"J", 0x4A}, {"K", 0x4B}, {";", 0xBB}, {"]", -1}, {"V", 0x56},
    {"N", 0x4E}, {"M", 0x4D}, {",", 0xBC},
    {"Insert", 0x2D}, {"Home", 0x24}, {"PageUp", 0x21}, {"Delete", 0x2E}, {"End", 0x23}, {"PageDown", 0x22},
    {"Numpad /", 0x6F}, {"Numpad *", 0x6A}, {"Numpad -", 0x6D}, {"Numpad +", 0x6B}, {"Numpad Enter", -1},
    {"Numpad .", 0x6E}, {"Tab", 0x09},
    {"=", 0x3D}, {"'", 0x27}, {"Alt", 0xA4}, {"R Control", 0xA3}, {"R Shift", 0xA1}, {"R Alt", 0xA5}, {"`", 0x60},
};

namespace {

// Index 0 belongs to code 240, so the order has to follow the codes that the capture dialog sends
// for buttons and wheel.
const char* const kMouseNames[] = {"Mouse Left",    "Mouse Right",   "Mouse Middle",   "Mouse Button4",
                                   "Mouse Button5", "Mouse WheelUp", "Mouse WheelDown"};

}  // namespace

// Both values for an unassigned slot come out blank: 0 through the table's empty first name, 255
// through the last return.
const char* keyDisplayName(int value) {
    if (value >= 0 && value < kKeyboardCodeCount) {
        return kKeyNameTable[value].name;
    }
    if (value >= 240 && value <= 246) {
        return kMouseNames[value - 240];
    }
    return "";
}

// Callers pass 0 to 255, so entries marked -1 are not matched, and code 0 is therefore not
// returned for a key press.
int keyCodeForVirtualKey(int virtualKey) {
    for (int code = 0; code < kKeyboardCodeCount; ++code) {
        if (kKeyNameTable[code].virtualKey == virtualKey) {
            return code;
        }
    }
    return -1;
}

// Action 1, for instance, has 241 (Mouse Right) in the first column and 9 (Escape) in the second.
// Apart from 0, no code occurs twice, in keeping with the capture dialog's rule of one slot per
// key.
const std::uint8_t kDefaultKeyColumns[kKeyColumnCount][kActionCount] = {
    {93, 241, 240, 61, 17, 5, 15, 70, 59, 8, 62, 71, 1, 4, 2, 3, 60, 13, 34, 10, 65, 14, 74, 73, 85, 84},
    {0, 9, 7, 0, 243, 244, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Seen from the pad dialog, button n shows item n + 1 by default, and item 13 is left unused.
const std::uint8_t kDefaultPadMap[kPadSlotCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kNoPadButton, kNoPadButton};

// The label strings do not form one run: action 11 gives 204, action 12 jumps to 207, and 205 and
// 206 go to the last two actions. String 206 is also item 0 of the pad lists.
int actionLabelString(int action) {
    if (action >= 0 && action < 12) return 193 + action;
    if (action >= 12 && action < 24) return 207 + (action - 12);
    if (action == 24) return 205;
    if (action == 25) return 206;
    return -1;
}

}  // namespace Tessaly
