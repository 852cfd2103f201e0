// The 26 logical actions: hold counters, release flags and stick-direction
// counters made once a frame from the engine's devices and the action table,
// the queries over them, the two stick vectors, the wheel and vibration.
#include <cmath>

#include "engine/framework/input/input_device.h"
#include "framework/app/action_table.h"
#include "framework/app/game_application.h"
#include "framework/app/input_codes.h"
#include "platform/input/input.h"

namespace {

// Turns keyboard, mouse and pad state into frame counts that the rest of the program queries.
// handleInputs refreshes the devices, snapshots the mouse buttons and the wheel, then has
// updateActions advance the counters. A counter is 0 when up, 1 on the frame of the press and
// higher while held, and testHoldCounter reads held, pressed and repeat out of that one number.
// isActionBindingDown and getStickVector bypass the counters. A pressed query changes the counter
// it reads, so the order of callers matters.
constexpr std::uint32_t kPadIndexCount = 11;
constexpr std::uint32_t kPadButtons = 19;

float clampUnit(float value) { return value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value; }

float lengthOf(float x, float y) { return std::sqrt(x * x + y * y); }

void normalise(float& x, float& y) {
    const float length = lengthOf(x, y);
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
}

// Counters past the cap fold back into the repeat cycle.
std::uint32_t foldSetValue(std::uint32_t value) {
    // The 30 and 4 are the defaults that resetInputState gives the repeat delay and interval. 3600
    // passes unchanged, while 3601 becomes 30 + 3571 % 4 = 33.
    return value > FGameApplication::kHoldLimit ? 30 + (value - 30) % 4 : value;
}

}  // namespace

void FGameApplication::resetInputState() {
    m_repeatDelay = 30;
    m_repeatInterval = 4;
    for (std::uint32_t a = 0; a < kActionCount; ++a) {
        m_holdCounters[a] = 0;
        m_released[a] = 0;
    }
    for (std::uint32_t& counter : m_stickCounters) {
        counter = 0;
    }
    m_vibrationTime = 0.0f;
    m_wheelDelta = 0;
    m_wheelCooldown = 0;
}

int FGameApplication::handleInputs(float timeStep) {
    if (Zizuz::PFramework::updateInputDevices() != Zizuz::ZE_RESULT_NO_ERROR) {
        return 9;
    }
    inputMapper->update();
    Zizuz::PFramework::PInputDevice* pad = Zizuz::PFramework::findInputDevice(Zizuz::PFramework::PInputDevice::kPad, 0);
    if (pad != m_firstPad) {
        // A pad plugged in or pulled out may want other bindings.
        m_firstPad = pad;
        loadOskvarFile();
    }
    // The mouse and wheel snapshots must be taken before updateActions, because isKeyCodeDown
    // reads them when an action is bound to a mouse code.
    m_mouseButtons[0] = inputMapper->m_left;
    m_mouseButtons[1] = inputMapper->m_right;
    m_mouseButtons[2] = inputMapper->m_middle;

    m_wheelDelta = 0;
    if (inputMapper->m_mouse != nullptr) {
        const auto wheel = static_cast<std::int32_t>(inputMapper->m_mouse->getAxis(3));
        const std::int32_t notches = (wheel < 0 ? -wheel : wheel) / 120;
        // Wheel movement passes only when the cooldown is 0 and then blocks the following frames:
        // a value of 120 is one notch and sets 5 - 1 = 4, while 600 or more sets 0 and blocks
        // nothing.
        if (m_wheelCooldown == 0) {
            m_wheelDelta = wheel;
            if (wheel != 0) {
                m_wheelCooldown = 5 - notches > 0 ? 5 - notches : 0;
            }
        } else {
            // Each blocked frame takes off one plus the notches turned in it, so 4 lasts four
            // still frames but only two frames with one notch each.
            const std::int32_t left = m_wheelCooldown - notches - 1;
            m_wheelCooldown = left > 0 ? left : 0;
        }
    }

    updateActions();

    // Testing for a running time first means that the motors are stopped once, on the frame the
    // time runs out, and left alone afterwards.
    if (m_vibrationTime > 0.0f) {
        m_vibrationTime -= timeStep;
        if (m_vibrationTime < 0.0f) {
            m_vibrationTime = 0.0f;
        }
        if (m_vibrationTime == 0.0f && inputMapper->m_pads[0] != nullptr) {
            inputMapper->m_pads[0]->setVibration(0, 0);
        }
    }
    return 0;
}

// Scans the pads in index order and stops at the first pass that finds a strong enough direction
// or a bound input, so each counter advances at most once a frame. Keys do not depend on the pad,
// so a held bound key ends the scan at index 0.
void FGameApplication::updateActions() {
    const FActionBinding* table = actionTable();
    bool seen[kActionCount] = {};
    for (std::uint8_t& flag : m_released) {
        flag = 0;
    }
    auto keysDown = [&](std::uint32_t action) {
        for (std::int32_t code : table[action].m_keyCodes) {
            if (code != 0 && isKeyCodeDown(code)) {
                return true;
            }
        }
        return false;
    };
    bool found = false;
    for (std::uint32_t p = 0; !found; ++p) {
        if (p >= kPadIndexCount) {
            for (std::uint32_t& counter : m_stickCounters) {
                counter = 0;
            }
            break;
        }
        float x = 0.0f;
        float y = 0.0f;
        // Of two opposite keys the later test wins: 17 over 19 gives x = 1, and 18 over 16 gives y
        // = -1.
        if (keysDown(19)) {
            x = -1.0f;
        }
        if (keysDown(17)) {
            x = 1.0f;
        }
        if (keysDown(16)) {
            y = 1.0f;
        }
        if (keysDown(18)) {
            y = -1.0f;
        }
        // Kind 3 skips only the analog stick; pad buttons are still read in the action loop below.
        const bool keyboardOnly = m_settings.m_inputDeviceKind == 3;
        if (x != 0.0f || y != 0.0f) {
            normalise(x, y);
        }
        if (!keyboardOnly) {
            float sx = clampUnit(getStickAxis(0, p));
            float sy = clampUnit(-getStickAxis(1, p));
            if (lengthOf(sx, sy) > 1.0f) {
                normalise(sx, sy);
            }
            if (sx != 0.0f || sy != 0.0f) {
                x = sx;
                y = sy;
            }
        }
        if (lengthOf(x, y) > 0.5f) {
            std::uint32_t& up = m_stickCounters[0];
            std::uint32_t& right = m_stickCounters[1];
            std::uint32_t& down = m_stickCounters[2];
            std::uint32_t& left = m_stickCounters[3];
            auto bump = [](std::uint32_t counter) { return counter + 1 < kHoldLimit ? counter + 1 : kHoldLimit; };
            // Only the stronger axis survives, so at most one direction counts at a time; a tie
            // goes to the vertical one. The 0.5 test is then made again on that axis: (0.4, 0.4)
            // has length 0.57 and gets here, yet clears all four counters.
            if (std::fabs(x) > std::fabs(y)) {
                y = 0.0f;
                up = 0;
            } else {
                x = 0.0f;
                up = y > 0.5f ? bump(up) : 0;
            }
            down = y < -0.5f ? bump(down) : 0;
            right = x > 0.5f ? bump(right) : 0;
            left = x < -0.5f ? bump(left) : 0;
            found = true;
        }
        for (std::uint32_t a = 0; a < kActionCount; ++a) {
            const std::int32_t padCode = table[a].m_padCode;
            const bool padDown = padCode != 0 && isPadButtonDown(static_cast<std::uint32_t>(padCode), p);
            if (keysDown(a) || padDown) {
                std::uint32_t counter = m_holdCounters[a] + 1;
                if (counter > kHoldLimit) {
                    // Past the limit the counter drops back into the repeat range instead of
                    // growing without end, so repeats go on: with 30 and 4, 3601 becomes 30 + 3572
                    // % 4 = 30, which fires a repeat.
                    counter = m_repeatDelay + (counter + 1 - m_repeatDelay) % m_repeatInterval;
                }
                m_holdCounters[a] = counter;
                seen[a] = true;
                found = true;
            }
        }
    }
    for (std::uint32_t a = 0; a < kActionCount; ++a) {
        // An action that no pass saw is up: if it was still counting, this is its release frame,
        // and the flag lasts until the next call clears it.
        if (!seen[a]) {
            if (m_holdCounters[a] != 0) {
                m_released[a] = 1;
            }
            m_holdCounters[a] = 0;
        }
    }
}

// The counter comes in by reference because mode 1 uses up the press: it turns 1 into 2, so a
// second pressed query in the same frame answers false. Mode 2 fires at 1 and then at 30, 34, 38
// with the default timing. The interval must not be 0, as it divides.
bool FGameApplication::testHoldCounter(std::uint32_t& counter, std::uint32_t mode) const {
    switch (mode) {
        case 0:
            return counter > 0;
        case 1:
            if (counter == 1) {
                counter = 2;
                return true;
            }
            return false;
        case 2:
            return counter == 1 ||
                   (counter >= m_repeatDelay && (counter - m_repeatDelay) % m_repeatInterval == 0);
        default:
            return false;
    }
}

bool FGameApplication::isPadAction(std::uint32_t action, std::uint32_t mode, bool withStick) {
    if (action >= kActionCount) {
        return false;
    }
    // The action's own counter is asked first and the stick only if that fails, so one pressed
    // query uses up at most one of the two.
    if (testHoldCounter(m_holdCounters[action], mode)) {
        return true;
    }
    if (withStick && action >= 12 && action <= 15) {
        // Actions 12-15 are up, right, down, left, as the stick counters.
        return testHoldCounter(m_stickCounters[action - 12], mode);
    }
    return false;
}

bool FGameApplication::isActionReleased(std::uint32_t action) const {
    return action < kActionCount && m_released[action] != 0;
}

std::uint32_t FGameApplication::getActionHoldFrames(std::uint32_t action) const {
    return action < kActionCount ? m_holdCounters[action] : 0;
}

void FGameApplication::setActionHoldFrames(std::uint32_t action, std::uint32_t value) {
    if (action >= kActionCount) {
        return;
    }
    value = foldSetValue(value);
    // Forcing a held action to 0 counts as a release until the next update; if its key is still
    // down then, the counter restarts at 1 and reads as a new press.
    if (value == 0 && m_holdCounters[action] != 0) {
        m_released[action] = 1;
    }
    m_holdCounters[action] = value;
}

std::uint32_t FGameApplication::getStickDirectionFrames(std::uint32_t action) const {
    return action >= 12 && action <= 15 ? m_stickCounters[action - 12] : 0;
}

void FGameApplication::restartHoldCounts() {
    for (std::uint32_t& counter : m_holdCounters) {
        if (counter > 1) {
            counter = 2;
        }
    }
    for (std::uint32_t& counter : m_stickCounters) {
        if (counter > 1) {
            counter = 2;
        }
    }
}

void FGameApplication::latchInput() {
    for (std::uint32_t& counter : m_holdCounters) {
        // Unlike restartHoldCounts this also turns a fresh 1 into 2; staying nonzero keeps the
        // action held, so its release is still reported.
        counter = counter != 0 ? 2 : 0;
    }
    for (std::uint32_t& counter : m_stickCounters) {
        counter = counter != 0 ? 2 : 0;
    }
}

bool FGameApplication::isKeyCodeDown(std::int32_t code) const {
    if (code >= 30 && code <= 239) {
        return isKeyDown(static_cast<std::uint32_t>(code), 0);
    }
    // Mouse codes answer only while the mouse camera setting is on. The range check leaves
    // Mouse_WheelToward as the sole code that can reach the default case.
    if (code >= FInput::Mouse_Left && code <= FInput::Mouse_WheelToward && m_settings.m_mouseCamera) {
        switch (code) {
            case FInput::Mouse_Left: return m_mouseButtons[0] != 0;
            case FInput::Mouse_Right: return m_mouseButtons[1] != 0;
            case FInput::Mouse_Middle: return m_mouseButtons[2] != 0;
            case FInput::Mouse_Extra1: return Platform::isMouseButtonHeld(3);
            case FInput::Mouse_Extra2: return Platform::isMouseButtonHeld(4);
            case FInput::Mouse_WheelAway: return m_wheelDelta > 0;
            default: return m_wheelDelta < 0;
        }
    }
    return false;
}

bool FGameApplication::isActionBindingDown(std::uint32_t action, std::uint32_t pad) const {
    if (action >= kActionCount) {
        return false;
    }
    const FActionBinding& binding = actionTable()[action];
    for (std::int32_t code : binding.m_keyCodes) {
        if (code != 0 && isKeyCodeDown(code)) {
            return true;
        }
    }
    // Valid pad codes are 11 to 29; testing for less than 11 first keeps the subtraction from
    // going negative before the cast. An unusable pad index still lets the keys above answer.
    if (pad >= kPadIndexCount || binding.m_padCode < 11 ||
        static_cast<std::uint32_t>(binding.m_padCode - 11) >= kPadButtons) {
        return false;
    }
    return isPadButtonDown(static_cast<std::uint32_t>(binding.m_padCode), pad);
}

Zizuz::Math::Vector3& FGameApplication::getStickVector(Zizuz::Math::Vector3& out, std::uint32_t stick, bool useDpad,
                                                       std::uint32_t pad, bool* fromStick) const {
    // The caller that does not ask where the vector came from passes null.
    bool ignored = false;
    if (fromStick == nullptr) {
        fromStick = &ignored;
    }
    *fromStick = false;
    const FActionBinding* table = actionTable();
    auto keysDown = [&](std::uint32_t action) {
        for (std::int32_t code : table[action].m_keyCodes) {
            if (code != 0 && isKeyCodeDown(code)) {
                return true;
            }
        }
        return false;
    };
    // Actions for left, right, up, down of the move and the camera stick.
    static constexpr std::uint32_t kKeys[2][4] = {{19, 17, 16, 18}, {23, 21, 20, 22}};
    // Mouse movement outranks every other source for the camera stick and is not limited to unit
    // length: a delta of 24 gives 2.0. fromStick stays false for it.
    if (stick == 1 && m_settings.m_mouseCamera && (inputMapper->m_deltaX != 0 || inputMapper->m_deltaY != 0)) {
        out = Zizuz::Math::Vector3(static_cast<float>(inputMapper->m_deltaX) / 12.0f,
                                   -static_cast<float>(inputMapper->m_deltaY) / 12.0f, 0.0f);
        return out;
    }
    const std::uint32_t* keys = kKeys[stick == 1 ? 1 : 0];
    float kx = 0.0f;
    float ky = 0.0f;
    if (keysDown(keys[0])) {
        kx = -1.0f;
    }
    if (keysDown(keys[1])) {
        kx = 1.0f;
    }
    if (keysDown(keys[2])) {
        ky = 1.0f;
    }
    if (keysDown(keys[3])) {
        ky = -1.0f;
    }
    if (kx != 0.0f || ky != 0.0f) {
        normalise(kx, ky);
    }
    // Kind 3 takes the keys alone and returns here before any stick axis is read, even when the
    // vector is zero.
    if (m_settings.m_inputDeviceKind == 3) {
        out = Zizuz::Math::Vector3(kx, ky, 0.0f);
        return out;
    }
    if (stick == 0 && useDpad) {
        float dx = 0.0f;
        float dy = 0.0f;
        if (isActionBindingDown(15, 0)) {
            dx = -1.0f;
        }
        if (isActionBindingDown(13, 0)) {
            dx = 1.0f;
        }
        if (isActionBindingDown(12, 0)) {
            dy = 1.0f;
        }
        if (isActionBindingDown(14, 0)) {
            dy = -1.0f;
        }
        if (dx != 0.0f || dy != 0.0f) {
            normalise(dx, dy);
            out = Zizuz::Math::Vector3(dx, dy, 0.0f);
            return out;
        }
    }
    const std::uint32_t axis = stick == 1 ? 2 : 0;
    float sx = clampUnit(getStickAxis(axis, pad));
    float sy = clampUnit(-getStickAxis(axis + 1, pad));
    if (lengthOf(sx, sy) > 1.0f) {
        normalise(sx, sy);
    }
    if (sx != 0.0f || sy != 0.0f) {
        *fromStick = true;
        out = Zizuz::Math::Vector3(sx, sy, 0.0f);
        return out;
    }
    out = Zizuz::Math::Vector3(kx, ky, 0.0f);
    return out;
}

void FGameApplication::getMouseDelta(std::int32_t* x, std::int32_t* y) const {
    *x = inputMapper->m_deltaX;
    *y = inputMapper->m_deltaY;
}

// The countdown runs in handleInputs. A time of 0 starts none, so handleInputs will not stop the
// strengths given with it.
void FGameApplication::setPadVibration(std::uint8_t left, std::uint8_t right, float seconds) {
    if (inputMapper->m_pads[0] != nullptr) {
        inputMapper->m_pads[0]->setVibration(left, right);
    }
    m_vibrationTime = seconds;
}
