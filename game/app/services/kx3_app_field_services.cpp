// Field and HUD services of the application: whether the field is idle, the
// HUD's permanent and temporary hiding, the system settings applied to the
// field and the sound, and the colour filter's value.
#include <algorithm>
#include <cmath>

#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"
#include "game/tables/sound_tables.h"

namespace {

constexpr std::uint16_t kNoFieldIdleFlag = 801;
constexpr std::uint32_t kHudSettingWord = 19;
constexpr std::int32_t kHudToggleAction = 12;
constexpr std::uint16_t kHudToggleSe = 35006;

}  // namespace

bool KX3App::isFieldIdle() const {
    const FieldScene* field = getFieldMap();
    // The flag blocks the idle state whatever the field is doing, and a missing field is never
    // idle.
    if (checkFlag(kNoFieldIdleFlag) || field == nullptr) {
        return false;
    }
    // With an event script running the field is idle unless a minigame, the shooter layout, an
    // open menu or the active save menu is in the way. With no script the answer is simply whether
    // a battle runs, so a field with neither is not idle.
    if (field->isEventScriptRunning()) {
        if (m_minigameMgr.hasAnyGame() || m_minigameMgr.isShooterLayout()) {
            return false;
        }
        if (field->isMenuOpen(-1) || (field->m_saveMenuExists && field->m_saveMenuActive)) {
            return false;
        }
        return true;
    }
    return field->isBattleRunning();
}

bool KX3App::isFieldIdleInState() const { return (m_hudOff != 0 || m_hudHiddenForNow != 0) && isFieldIdle(); }

bool KX3App::toggleHudByAction() {
    // The tests run left to right, so the action is only asked for once the field is idle and no
    // temporary hiding is in force.
    if (!isFieldIdle() || m_hudHiddenForNow != 0 || !checkAction(kHudToggleAction, 1)) {
        return false;
    }
    playSystemSe(kHudToggleSe);
    // This is the state to change to, not the present one. With m_hudOff at 1 it becomes true and
    // the HUD is shown again; with m_hudOff at 0 it is false and the HUD is hidden.
    const bool shown = (m_hudOff != 0 || m_hudHiddenForNow != 0) ? isFieldIdle() : false;
    setHudHidden(!shown, false);
    return true;
}

void KX3App::setHudHidden(bool hidden, bool temporary) {
    // Temporary hiding touches neither the system save nor m_hudOff. The permanent kind writes
    // both, so applySystemSettings() later reads back the same choice.
    if (temporary) {
        m_hudHiddenForNow = hidden ? 1 : 0;
    } else {
        m_systemSaveData.setSetting(kHudSettingWord, hidden ? 1 : 0);
        m_hudOff = hidden ? 1 : 0;
    }
    if (FieldScene* field = getFieldMap()) {
        field->resetMessageWindows();
    }
    setCountdown(0.0f);
}

int KX3App::applySystemSettings() {
    FieldScene* field = getFieldMap();
    if (field == nullptr) {
        return 0;
    }
    m_hudOff = m_systemSaveData.getSetting(kHudSettingWord) != 0 ? 1 : 0;
    // The word is written back as 0 or 1, whatever non-zero number it held.
    m_systemSaveData.setSetting(kHudSettingWord, m_hudOff);
    field->resetMessageWindows();
    setCountdown(0.0f);
    // A damaged system save may hold any number: the volumes are held to
    // their 0-10 steps.
    const auto volume = [this](std::uint32_t word) {
        // A setting of 7 becomes 0.7, and a stored 200 is cut to 10 and becomes 1.0.
        return static_cast<float>(std::min<std::uint16_t>(m_systemSaveData.getSetting(word), 10)) * 0.1f;
    };
    if (FSoundBase* sound = getSoundManager()) {
        // Setting words 0 to 2 have the same numbers as the sound categories they feed.
        for (std::int32_t category = 0; category < 3; ++category) {
            sound->setCategoryVolume(category, volume(static_cast<std::uint32_t>(category)));
        }
    }
    // The movie volume shares word 0 with sound category 0 and is set even when there is no sound
    // manager.
    m_movieVolume = volume(0);
    field->refreshCameraSettings();
    // Setting 28 may not stay on while 27 is 0.
    if (m_systemSaveData.getSetting(27) == 0) {
        m_systemSaveData.setSetting(28, 0);
    }
    return 0;
}

bool KX3App::playSystemSe(std::uint16_t id) {
    // playSe() answers 0 on success, which is turned into true here.
    return playSe(id, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false) == 0;
}

void KX3App::setColourFilter(std::int32_t imageKind, std::int32_t blendKind, float r, float g, float b,
                             float strength, float duration, std::int32_t curve) {
    const float colour[4] = {r, g, b, strength};
    m_colourFilter.set(imageKind, blendKind, colour, duration, curve);
}

float KX3App::updateColourFilter(float step) { return m_colourFilter.update(step); }

void KX3App::resetColourFilter() { m_colourFilter.reset(); }

void KX3App::clearAutoModeRestore() {
    m_autoModeRestore = 0;
    m_autoModeRestoreTime = 0.0f;
}

float KX3App::appTimeSin(float x) const { return std::sin(static_cast<float>(m_playTime) * x); }
