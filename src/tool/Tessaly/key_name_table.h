// The key codes of the assignment file with their display names and the
// virtual keys that capture them, the action list and the built-in defaults.
#pragma once

#include <cstdint>

namespace Tessaly {

constexpr int kActionCount = 26;
constexpr int kKeyColumnCount = 3;
constexpr int kPadSlotCount = 14;
constexpr int kPadButtonCount = 12;
constexpr int kKeyboardCodeCount = 101;  // codes 0 to 100
constexpr std::uint8_t kNoPadButton = 255;
constexpr std::uint8_t kClearedKey = 255;

struct KeyName {
    const char* name;
    int virtualKey;  // -1: no virtual key captures the code
};

// Codes 0 to 100.
extern const KeyName kKeyNameTable[kKeyboardCodeCount];

// The display name of a key value: the table's name for 0 to 100, the mouse
// names for 240 to 246, an empty text otherwise.
const char* keyDisplayName(int value);
// The first keyboard code (0 to 100) that the virtual key captures, -1 if none.
int keyCodeForVirtualKey(int virtualKey);

// Built-in key columns: [column][action].
extern const std::uint8_t kDefaultKeyColumns[kKeyColumnCount][kActionCount];
// Built-in pad map: slot s holds button s for s below 12, slots 12 and 13 none.
extern const std::uint8_t kDefaultPadMap[kPadSlotCount];

// The string id of an action's label.
int actionLabelString(int action);

}  // namespace Tessaly
