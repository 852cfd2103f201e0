// The input poller over the first pad and the keyboard state of our windows.
#include "src/tool/Tessaly/input_poller.h"

#include "platform/ui/keyboard.h"
#include "src/tool/Tessaly/key_name_table.h"
#include "src/tool/Tessaly/tool_state.h"

namespace Tessaly {

// Samples the first pad and the keyboard into two alternating snapshots and finds new presses by
// comparing them. joyStateFromPad brings a pad reading into the numbered button layout,
// InputPoller keeps the latest such state, and padButtonMask packs it into bits for the snapshot.
// takeInputSnapshot has to run once before each comparison, because the newly pressed functions
// just look at the two stored snapshots. Without an acquired pad the mask is 0, and the keyboard
// half works regardless.
JoyState joyStateFromPad(const Platform::Ui::PadState& pad) {
    using namespace Platform::Ui;
    JoyState joy;
    joy.x = pad.leftX;
    joy.y = pad.leftY;
    joy.rotationX = pad.rightX;
    joy.rotationY = pad.rightY;
    joy.sliders[0] = pad.leftTrigger;
    joy.sliders[1] = pad.rightTrigger;
    const std::uint16_t b = pad.buttons;
    // Angles are in hundredths of a degree clockwise from up, with all bits set for centred. The
    // first match wins and there are no diagonals: up and right together give 9000.
    joy.pointOfView[0] = (b & kPadDpadLeft) != 0    ? 27000u
                         : (b & kPadDpadDown) != 0  ? 18000u
                         : (b & kPadDpadRight) != 0 ? 9000u
                         : (b & kPadDpadUp) != 0    ? 0u
                                                    : 0xFFFFFFFFu;
    joy.pointOfView[1] = joy.pointOfView[2] = joy.pointOfView[3] = 0;
    // The position in this array is the button number. Triggers count as buttons 6 and 7 as soon
    // as they leave zero.
    const bool pressed[16] = {
        (b & kPadX) != 0,          (b & kPadA) != 0,          (b & kPadB) != 0,         (b & kPadY) != 0,
        (b & kPadLeftShoulder) != 0, (b & kPadRightShoulder) != 0, pad.leftTrigger > 0,     pad.rightTrigger > 0,
        (b & kPadBack) != 0,       (b & kPadStart) != 0,      (b & kPadLeftThumb) != 0, (b & kPadRightThumb) != 0,
        (b & kPadDpadUp) != 0,     (b & kPadDpadRight) != 0,  (b & kPadDpadDown) != 0,  (b & kPadDpadLeft) != 0,
    };
    for (int i = 0; i < 16; ++i) {
        joy.buttons[i] = pressed[i] ? 0x80 : 0;
    }
    return joy;
}

// The earlier pad is closed before anything else, so a null window or a failed open leaves the
// poller unacquired. The window itself is just tested for null.
bool InputPoller::initPadInput(Platform::Ui::Dialog* window) {
    m_acquired = false;
    m_pad.close();
    if (window == nullptr) {
        return false;
    }
    m_acquired = m_pad.open();
    return m_acquired;
}

void InputPoller::pollPad() {
    if (!m_acquired) {
        return;
    }
    Platform::Ui::PadState pad;
    // A pad that cannot be read keeps the state last read.
    if (m_pad.read(pad)) {
        m_joyState = joyStateFromPad(pad);
    }
}

// Bit i stands for button i: kPadX and kPadStart held together give bits 0 and 9, or 0x201.
std::uint32_t InputPoller::padButtonMask() const {
    if (!m_acquired) {
        return 0;
    }
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) {
        if ((m_joyState.buttons[i] & 0x80) != 0) mask |= 1u << i;
    }
    return mask;
}

// Releasing first also clears the stored joystick state, which initPadInput does not do, so
// buttons from the old pad do not linger.
void InputPoller::resetPadInput(Platform::Ui::Dialog* ownerWindow) {
    releaseInputDevices();
    initPadInput(ownerWindow);
}

void InputPoller::releaseInputDevices() {
    m_pad.close();
    m_acquired = false;
    m_joyState = JoyState();
}

void takeInputSnapshot(ToolState& state) {
    // Flipping first makes the writes below land on the older snapshot, while the newer one stays
    // intact as the previous state under index ^ 1.
    state.snapshotIndex ^= 1;
    state.poller.pollPad();
    state.padMasks[state.snapshotIndex] = state.poller.padButtonMask();
    Platform::Ui::readKeyboardState(state.keyboardStates[state.snapshotIndex]);
}

// A previous mask of 0x2 and a current one of 0x6 give button 2; button 1 is merely still held.
// The direction pad, bits 12 to 15, is outside the loop.
int newlyPressedPadButton(const ToolState& state) {
    const std::uint32_t current = state.padMasks[state.snapshotIndex];
    const std::uint32_t previous = state.padMasks[state.snapshotIndex ^ 1];
    for (int button = 0; button < kPadButtonCount; ++button) {
        const std::uint32_t bit = 1u << button;
        if ((current & bit) != 0 && (previous & bit) == 0) return button;
    }
    return -1;
}

int newlyPressedKeyCode(const ToolState& state) {
    const std::uint8_t* current = state.keyboardStates[state.snapshotIndex];
    const std::uint8_t* previous = state.keyboardStates[state.snapshotIndex ^ 1];
    for (int key = 0; key < 256; ++key) {
        if ((current[key] & 0x80) != 0 && (previous[key] & 0x80) == 0) {
            int code = keyCodeForVirtualKey(key);
            // A key without a code does not end the search. Virtual key 0x10 has no entry, for
            // example, so the loop goes on to 0xA0 and returns code 5, "Shift".
            if (code >= 0) return code;
        }
    }
    return -1;
}

}  // namespace Tessaly
