// Keyboard state and key translation on GTK 3.
// Implements: the 256 key states by Windows virtual-key code, kept from our
// windows' key events, with short taps latched until the next read; the
// translation of key values to virtual keys as a US layout gives them, keypad
// keys following the num-lock state; shift, control and alt in their left,
// right and shared forms.
// Does not: see keys pressed while none of our windows has the focus, or
// translate dead keys and input-method keys.
#include "platform/ui/keyboard.h"
#include "platform/ui/linux/gtk_internal.h"

#include <cstring>

namespace Platform::Ui {
namespace {

struct KeyboardStore {
    std::uint8_t down[256] = {};
    std::uint8_t tapped[256] = {};
};

KeyboardStore& store() {
    static KeyboardStore instance;
    return instance;
}

struct KeyPair {
    unsigned keyValue;
    int virtualKey;
};

// The first entry for a virtual key is the one used to send it.
const KeyPair kKeyTable[] = {
    {GDK_KEY_BackSpace, 0x08}, {GDK_KEY_Tab, 0x09}, {GDK_KEY_ISO_Left_Tab, 0x09}, {GDK_KEY_Return, 0x0D},
    {GDK_KEY_Pause, 0x13}, {GDK_KEY_Caps_Lock, 0x14}, {GDK_KEY_Escape, 0x1B}, {GDK_KEY_space, 0x20},
    {GDK_KEY_Page_Up, 0x21}, {GDK_KEY_Page_Down, 0x22}, {GDK_KEY_End, 0x23}, {GDK_KEY_Home, 0x24},
    {GDK_KEY_Left, 0x25}, {GDK_KEY_Up, 0x26}, {GDK_KEY_Right, 0x27}, {GDK_KEY_Down, 0x28},
    {GDK_KEY_Print, 0x2C}, {GDK_KEY_Insert, 0x2D}, {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_Super_L, 0x5B}, {GDK_KEY_Super_R, 0x5C}, {GDK_KEY_Menu, 0x5D},
    {GDK_KEY_KP_0, 0x60}, {GDK_KEY_KP_1, 0x61}, {GDK_KEY_KP_2, 0x62}, {GDK_KEY_KP_3, 0x63},
    {GDK_KEY_KP_4, 0x64}, {GDK_KEY_KP_5, 0x65}, {GDK_KEY_KP_6, 0x66}, {GDK_KEY_KP_7, 0x67},
    {GDK_KEY_KP_8, 0x68}, {GDK_KEY_KP_9, 0x69}, {GDK_KEY_KP_Multiply, 0x6A}, {GDK_KEY_KP_Add, 0x6B},
    {GDK_KEY_KP_Separator, 0x6C}, {GDK_KEY_KP_Subtract, 0x6D}, {GDK_KEY_KP_Decimal, 0x6E},
    {GDK_KEY_KP_Divide, 0x6F}, {GDK_KEY_KP_Enter, 0x0D},
    // Keypad keys with num-lock off act as the keys printed on them.
    {GDK_KEY_KP_Insert, 0x2D}, {GDK_KEY_KP_End, 0x23}, {GDK_KEY_KP_Down, 0x28}, {GDK_KEY_KP_Page_Down, 0x22},
    {GDK_KEY_KP_Left, 0x25}, {GDK_KEY_KP_Begin, 0x0C}, {GDK_KEY_KP_Right, 0x27}, {GDK_KEY_KP_Home, 0x24},
    {GDK_KEY_KP_Up, 0x26}, {GDK_KEY_KP_Page_Up, 0x21}, {GDK_KEY_KP_Delete, 0x2E},
    {GDK_KEY_Num_Lock, 0x90}, {GDK_KEY_Scroll_Lock, 0x91},
    {GDK_KEY_Shift_L, 0xA0}, {GDK_KEY_Shift_R, 0xA1}, {GDK_KEY_Control_L, 0xA2}, {GDK_KEY_Control_R, 0xA3},
    {GDK_KEY_Alt_L, 0xA4}, {GDK_KEY_Alt_R, 0xA5}, {GDK_KEY_ISO_Level3_Shift, 0xA5},
    {GDK_KEY_semicolon, 0xBA}, {GDK_KEY_equal, 0xBB}, {GDK_KEY_comma, 0xBC}, {GDK_KEY_minus, 0xBD},
    {GDK_KEY_period, 0xBE}, {GDK_KEY_slash, 0xBF}, {GDK_KEY_grave, 0xC0}, {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC}, {GDK_KEY_bracketright, 0xDD}, {GDK_KEY_apostrophe, 0xDE},
};

int virtualKeyFromKeyValue(unsigned keyValue) {
    if (keyValue >= GDK_KEY_a && keyValue <= GDK_KEY_z) return 'A' + static_cast<int>(keyValue - GDK_KEY_a);
    if (keyValue >= GDK_KEY_A && keyValue <= GDK_KEY_Z) return 'A' + static_cast<int>(keyValue - GDK_KEY_A);
    if (keyValue >= GDK_KEY_0 && keyValue <= GDK_KEY_9) return '0' + static_cast<int>(keyValue - GDK_KEY_0);
    if (keyValue >= GDK_KEY_F1 && keyValue <= GDK_KEY_F24) return 0x70 + static_cast<int>(keyValue - GDK_KEY_F1);
    for (const KeyPair& pair : kKeyTable) {
        if (pair.keyValue == keyValue) return pair.virtualKey;
    }
    return 0;
}

bool isKeypadValue(unsigned keyValue) {
    return keyValue >= GDK_KEY_KP_Space && keyValue <= GDK_KEY_KP_9;
}

// Shared forms read as down while either side is.
void updateSharedKey(std::uint8_t* down, int shared, int left, int right) {
    down[shared] = ((down[left] | down[right]) & 0x80) != 0 ? 0x80 : 0;
}

}  // namespace

void readKeyboardState(std::uint8_t state[256]) {
    KeyboardStore& s = store();
    for (int i = 0; i < 256; ++i) {
        state[i] = static_cast<std::uint8_t>((s.down[i] | s.tapped[i]) & 0x80);
    }
    std::memset(s.tapped, 0, sizeof(s.tapped));
}

void noteKeyEvent(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey > 255) {
        return;
    }
    KeyboardStore& s = store();
    if (down) {
        s.down[virtualKey] = 0x80;
        s.tapped[virtualKey] = 0x80;
    } else {
        s.down[virtualKey] = 0;
    }
    updateSharedKey(s.down, kVkShift, kVkLeftShift, kVkRightShift);
    updateSharedKey(s.down, kVkControl, kVkLeftControl, kVkRightControl);
    updateSharedKey(s.down, kVkMenu, kVkLeftMenu, kVkRightMenu);
    if (down) {
        s.tapped[kVkShift] |= s.down[kVkShift];
        s.tapped[kVkControl] |= s.down[kVkControl];
        s.tapped[kVkMenu] |= s.down[kVkMenu];
    }
}

void resetKeyboardState() {
    KeyboardStore& s = store();
    std::memset(s.down, 0, sizeof(s.down));
    std::memset(s.tapped, 0, sizeof(s.tapped));
}

namespace Internal {

int virtualKeyFromEvent(const GdkEventKey* event) {
    if (isKeypadValue(event->keyval)) {
        return virtualKeyFromKeyValue(event->keyval);
    }
    // The unshifted key value of the physical key, so that shift+1 still
    // reads as the "1" key.
    guint base = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (keymap != nullptr &&
        gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0),
                                            event->group, &base, nullptr, nullptr, nullptr) &&
        !isKeypadValue(base)) {
        int key = virtualKeyFromKeyValue(base);
        if (key != 0) return key;
    }
    return virtualKeyFromKeyValue(event->keyval);
}

unsigned keyValueForVirtualKey(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return GDK_KEY_a + static_cast<unsigned>(virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return GDK_KEY_0 + static_cast<unsigned>(virtualKey - '0');
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return GDK_KEY_F1 + static_cast<unsigned>(virtualKey - 0x70);
    for (const KeyPair& pair : kKeyTable) {
        if (pair.virtualKey == virtualKey) return pair.keyValue;
    }
    return 0;
}

}  // namespace Internal
}  // namespace Platform::Ui
