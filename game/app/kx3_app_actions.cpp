// Game actions on the framework's input actions, and the game's pad
// vibration with its suppressors.
#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"

namespace {

// Turns the game's action numbers into framework pad actions and drives pad vibration. checkAction
// first builds a mask for that one call from the field's state, then scans the table for an
// unmasked entry that isPadAction reports, so a field mode can shut actions without touching the
// table. The vibration methods hand strengths of 0 to 255 to setPadVibration and send nothing
// while isVibrationSuppressed holds.
struct ActionEntry {
    std::int16_t game;
    std::uint8_t framework;
};

// Several entries may share a game action; any one of them makes it active.
constexpr ActionEntry kActionMap[17] = {
    {0, 12}, {2, 5},  {11, 4}, {12, 5}, {14, 6}, {14, 7},   {4, 10},  {13, 11},  {3, 1},
    {5, 24}, {6, 8},  {7, 8},  {8, 9},  {9, 10}, {13, 11}, {1000, 2}, {1001, 1},
};

// A strength that is not a number (a script's) gives no vibration.
std::uint8_t strengthOf(float value) {
    // The range tests come before the cast because converting an out-of-range float to an 8-bit
    // integer is undefined. 0.5 scales to 127.5 and gives 127.
    const float scaled = value * 255.0f;
    return !(scaled > 0.0f) ? 0 : scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

}  // namespace

bool KX3App::checkAction(std::int32_t action, std::uint32_t mode) {
    clearMaskedActions();
    // There is no bounds check here, so the array must hold the longest list: seven entries, for
    // action 5 in battle.
    auto mask = [this](std::uint32_t framework) { m_maskedActions[m_maskedActionCount++] = framework; };
    const FieldScene* field = getFieldMap();
    if (field != nullptr && field->isBattleRunning()) {
        for (std::uint32_t masked : {12u, 14u, 15u, 13u, 5u, 4u}) {
            mask(masked);
        }
        if (action == 5) {
            mask(24u);
        }
    } else if (field != nullptr && field->m_modeByte == 2) {
        mask(5u);
        if (field->m_followingModeByte != 0) {
            mask(4u);
        }
    }
    auto masked = [this](std::uint32_t framework) {
        for (std::uint32_t n = 0; n < m_maskedActionCount; ++n) {
            if (m_maskedActions[n] == framework) {
                return true;
            }
        }
        return false;
    };
    bool active = false;
    for (const ActionEntry& entry : kActionMap) {
        // In battle, action 12 maps to framework action 5, which is masked, so the call returns
        // false whatever the pad reports.
        if (entry.game != action || masked(entry.framework)) {
            continue;
        }
        if (isPadAction(entry.framework, mode, false)) {
            active = true;
            break;
        }
    }
    clearMaskedActions();
    return active;
}

bool KX3App::isVibrationSuppressed() const {
    return m_battleFlag != 0 || m_autoMode != 0 || getSystemSetting(21) != 0;
}

void KX3App::vibrate(float left, float right, float seconds) {
    if (!isVibrationSuppressed()) {
        setPadVibration(strengthOf(left), strengthOf(right), seconds > 0.15f ? seconds : 0.15f);
    }
}

void KX3App::vibratePreset(std::int32_t preset) {
    static constexpr std::uint8_t kStrengths[5] = {0, 76, 153, 255, 102};
    if (preset < 0 || preset > 4 || isVibrationSuppressed()) {
        return;
    }
    setPadVibration(kStrengths[preset], kStrengths[preset], 0.15f);
}

void KX3App::stopVibration() {
    if (!isVibrationSuppressed()) {
        setPadVibration(0, 0, 0.15f);
    }
}

void KX3App::stopVibrationAndFlushInput() {
    stopVibration();
    handleInputs(0.0f);
}
