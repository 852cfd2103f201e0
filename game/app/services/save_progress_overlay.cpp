// The save-progress overlay's writes, states and fading.
#include "game/app/services/save_progress_overlay.h"

#include <cmath>
#include <cstring>

#include "framework/app/save_data_manager.h"
#include "framework/app/settings_files.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image.h"
#include "platform/os/thread.h"

namespace {

constexpr std::int32_t kCycleFirstText = 814;
constexpr std::int32_t kCycleLastText = 817;
constexpr std::uint32_t kCycleSteps = 8;
constexpr std::int32_t kSystemRetryText = 862;
constexpr std::int32_t kBackupRetryText = 861;
// The choice dialog while its question is still open.
constexpr std::int32_t kNoAnswer = -1;

}  // namespace

// The copy may be null; beginWrite then refuses game saves, while the system save, which does not
// use the copy, can still be written.
SaveProgressOverlay::SaveProgressOverlay(KX3App& app) : m_app(app), m_imageCopy(createSaveImage()) {}

SaveProgressOverlay::~SaveProgressOverlay() { releaseSaveImage(m_imageCopy); }

// Keeps only the pointer. The destructor does not release it, so the manager must stay alive as
// long as it is used here.
bool SaveProgressOverlay::bindSaveManager(FSaveDataManagerBase* manager) {
    m_manager = manager;
    return true;
}

// Folder, texts and icon are set before writeSlotFile, which starts the write. The system slot
// sends the system data, any other slot a freshly built save image.
bool SaveProgressOverlay::beginWrite(std::int32_t slot) {
    if (m_manager == nullptr) {
        return false;
    }
    m_manager->setFolder(getUserFolderPath());
    if (slot == kSystemSlot) {
        m_app.sealSystemSaveData();
        m_manager->setSlotTitle(getSystemText(786));
        m_manager->setSlotSubtitle(getSystemText(801));
        m_manager->setSlotDetail(getSystemText(802));
        const KX3App::SaveIcon& icon = m_app.getSaveIcon(1);
        m_manager->setIcon(icon.data, icon.size);
        SystemSaveData& system = m_app.getSystemSaveData();
        return m_manager->writeSlotFile(slot, system.bytes, SystemSaveData::kSize) == 0;
    }
    if (m_imageCopy == nullptr) {
        return false;
    }
    m_app.buildSaveImage(0);
    const std::uint8_t* image = m_app.getSaveImage();
    if (image == nullptr) {
        return false;
    }
    // The write takes the copy, so later changes of the game data cannot reach it.
    std::memcpy(m_imageCopy, image, kSaveImageSize);
    // Slot 255 is titled with text 789 and gets icon 4; the auto-save slot 250 gets text 788 and
    // icon 3.
    const bool backup = isBackupSlot(slot);
    snprintf_s(m_title, sizeof m_title, "%s%s", getSystemText(backup ? 789 : 788), m_app.getChapterTitle());
    m_manager->setSlotTitle(m_title);
    m_manager->setSlotSubtitle(m_app.getSaveLocationText());
    m_manager->setSlotDetail(m_app.getSaveSummary(false, true));
    const KX3App::SaveIcon& icon = m_app.getSaveIcon(backup ? 4 : 3);
    m_manager->setIcon(icon.data, icon.size);
    return m_manager->writeSlotFile(slot, m_imageCopy, static_cast<std::int32_t>(kSaveImageSize)) == 0;
}

void SaveProgressOverlay::askRetry(bool system) {
    m_app.showYesNo(getSystemText(system ? kSystemRetryText : kBackupRetryText), false, 3, false, nullptr, nullptr, -1);
}

// Also used for a retry, so a second attempt gets the full display time again. m_slot must already
// be set, because it decides whether the system message is shown.
void SaveProgressOverlay::enterRunning() {
    m_state = kRunning;
    m_displayTime = kDisplayTime;
    m_targetAlpha = 1.0f;
    if (m_slot == kSystemSlot) {
        (void)m_app.showPagedSystemMessage(kCycleFirstText, kCycleLastText, kCycleSteps);
    }
}

// The slot and timers change only once the manager took the write, so a refused start leaves the
// overlay as it was. The cool-down is not tested here but cleared; callers who want to respect it
// ask isCoolingDown first.
bool SaveProgressOverlay::start(std::int32_t slot) {
    if (m_state == kRunning || !beginWrite(slot)) {
        return false;
    }
    m_slot = slot;
    m_succeeded = 0;
    m_coolDown = 0.0f;
    m_framePhase = 0.0f;
    enterRunning();
    return true;
}

// Handles one state per call; a state entered here does its own work on the next call.
void SaveProgressOverlay::runStateSteps(float step) {
    const bool system = m_slot == kSystemSlot;
    switch (m_state) {
        case kIdle:
            m_coolDown = std::fmax(0.0f, m_coolDown - step);
            break;
        case kRunning:
            if (system) {
                m_app.nextSystemMessagePage();
            }
            // The display time already runs during the write: a write of 1 s leaves 1.5 s for
            // kClosing, and one longer than 2.5 s closes on the next step.
            m_displayTime = std::fmax(0.0f, m_displayTime - step);
            if (m_manager == nullptr || m_manager->isBusy()) {
                break;
            }
            m_succeeded = m_manager->getResult() ? 1 : 0;
            if (m_succeeded != 0) {
                m_state = kClosing;
                break;
            }
            if (system) {
                m_app.closeSystemMessage();
            }
            // A failure needs no more display time, so kClosing ends on its first step. Only
            // system and backup saves ask for a retry; a failed auto-save just closes.
            m_displayTime = 0.0f;
            if (system || isBackupSlot(m_slot)) {
                askRetry(system);
                m_state = kAsking;
            } else {
                m_state = kClosing;
            }
            break;
        case kClosing:
            if (system) {
                m_app.nextSystemMessagePage();
            }
            m_displayTime = std::fmax(0.0f, m_displayTime - step);
            if (m_displayTime <= 0.0f) {
                if (system) {
                    m_app.closeSystemMessage();
                }
                m_state = kIdle;
                m_targetAlpha = 0.0f;
                // This counts down only in kIdle, so the 15 s start after the overlay has closed.
                m_coolDown = kCoolDown;
            }
            break;
        case kAsking: {
            const std::int32_t answer = m_app.getChoiceResult(false);
            if (answer == kNoAnswer) {
                break;
            }
            // The retry goes through beginWrite again, so a backup save is built from the game
            // data as it is now, not as it was at the first attempt.
            if (answer == 1) {
                if (beginWrite(m_slot)) {
                    enterRunning();
                } else {
                    // Asked again: the manager took nothing.
                    askRetry(system);
                }
            } else {
                m_state = kClosing;
            }
            break;
        }
    }
}

// The states go first, so a new target alpha takes effect in the same update. The alpha covers 8%
// of the remaining distance per call whatever the step: from 0 towards 1 it goes 0.08, 0.1536 and
// so on.
void SaveProgressOverlay::update(float step) {
    runStateSteps(step);
    m_spinAngle = std::fmod(m_spinAngle + 360.0f * step, 360.0f);
    const float alpha = m_alpha + (m_targetAlpha - m_alpha) * 0.08f;
    m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    m_framePhase = std::fmod(m_framePhase + step, 0.7f);
}

// Blocks the caller and drives the states itself, because update is not called meanwhile. The zero
// step also leaves the full cool-down in place afterwards.
void SaveProgressOverlay::waitUntilIdle() {
    while (m_state != kIdle) {
        // No time passes here and no input comes: a remaining display time
        // counts as used up and an open question as declined.
        if (m_state == kClosing) {
            m_displayTime = 0.0f;
        } else if (m_state == kAsking && m_app.getChoiceResult(false) == kNoAnswer) {
            // Released at once, the question answers 0.
            m_app.closeSystemDialog(true);
        }
        runStateSteps(0.0f);
        // The pause keeps the loop from spinning while the write is busy, and is skipped once the
        // state is idle.
        if (m_state != kIdle) {
            Platform::sleepMilliseconds(1);
        }
    }
}
