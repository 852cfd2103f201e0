// The save menu's operations: what each kind hands the save-data manager,
// what it makes of the manager's result, and the chains into the system
// save and the system-data load.
#include <cstring>

#include "framework/app/save_data_manager.h"
#include "framework/app/settings_files.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/system_save_data.h"
#include "game/field/field_map.h"
#include "game/title/screens/save_menu.h"

namespace {

constexpr std::int32_t kLabelText = 785;
constexpr std::int32_t kSystemTitleText = 786;
constexpr std::int32_t kSystemPlaceText = 801;
constexpr std::int32_t kSystemDetailText = 802;
constexpr std::int32_t kSaveProgressFirst = 814;
constexpr std::int32_t kSaveProgressLast = 817;
constexpr std::int32_t kLoadProgressFirst = 818;
constexpr std::int32_t kLoadProgressLast = 821;
constexpr std::uint32_t kProgressStep = 8;
constexpr std::int32_t kGameVersionText = 852;
constexpr std::int32_t kSystemVersionText = 853;
constexpr std::int32_t kGameDamagedText = 855;
constexpr std::int32_t kSystemDamagedText = 856;
constexpr std::uint32_t kClearDataFlag = 774;
// The save icons of the application: empty, system, clear data.
constexpr std::uint32_t kEmptyIcon = 0;
constexpr std::uint32_t kSystemIcon = 1;
constexpr std::uint32_t kClearIcon = 2;

struct SlotRange {
    std::int32_t first;
    std::int32_t count;
};

// Ordinary saves go to slots 0 to 249 and clear saves to 285 to 314. kLoadGame lists 0 to 284 and
// so leaves the clear saves out, kLoadAnyGame lists 0 to 314 with them, and deletion lists 0 to
// 319. The system kinds also get the default range but do not use it.
SlotRange slotRange(std::int32_t kind) {
    switch (kind) {
        case SaveMenu::kSaveGame:
            return {0, 250};
        case SaveMenu::kSaveClearGame:
            return {285, 30};
        case SaveMenu::kLoadGame:
            return {0, 285};
        case SaveMenu::kLoadAnyGame:
            return {0, 315};
        default:
            return {0, 320};
    }
}

}  // namespace

// Goes by m_kind, so it must run before chain changes the kind. It leaves m_result alone;
// finishOperation asks the manager for that.
void SaveMenu::onManagerDone(bool result, void* user) {
    auto* menu = static_cast<SaveMenu*>(user);
    // A new game's achievements are reported again.
    if (menu != nullptr && result && (menu->m_kind == kLoadGame || menu->m_kind == kLoadAnyGame)) {
        if (KX3App* owner = menu->app()) {
            owner->clearTrophyRecord();
        }
    }
}

// Raises only a request, whatever the result; the list reloads its pictures in its own update.
void SaveMenu::onManagerResult(bool, void* user) {
    if (auto* menu = static_cast<SaveMenu*>(user)) {
        menu->m_list.requestThumbnailRefresh();
    }
}

// Sets the manager up completely before the start call and moves on to kAppearing only when that
// call returns 0. Except for an unknown kind, a false return leaves m_state as it was, so a failed
// allocation and a refusal can both be tried again.
bool SaveMenu::startOperation() {
    KX3App* owner = app();
    FSaveDataManager* jobs = manager();
    if (owner == nullptr || jobs == nullptr) {
        return false;
    }
    // 1, 2.
    m_result = false;
    // Cleared so that a retried or chained operation does not finish with the check of the one
    // before. m_gameLoaded is not cleared here, because it has to outlast the chain from the game
    // load to the system load.
    m_pendingCheck = SaveSeal::kCheckNone;
    m_check = SaveSeal::CheckResult{};
    jobs->setSaveTitle(getSystemText(kLabelText));
    jobs->setFolder(getUserFolderPath());
    // 3.
    const SlotRange range = slotRange(m_kind);
    int code = 9;
    switch (m_kind) {
        case kSaveGame:
        case kSaveClearGame: {
            // Build, seal and pack must keep this order: the image gets its own seal first, and
            // packImage then copies it into m_buffer, so a later change to the image would not
            // reach the file.
            owner->buildSaveImage(0);
            std::uint8_t* image = owner->getSaveImage();
            if (image == nullptr) {
                return false;
            }
            sealSaveImage(image);
            jobs->setSlotTitle(owner->getChapterTitle());
            jobs->setSlotSubtitle(owner->getSaveLocationText());
            jobs->setSlotDetail(owner->getSaveSummary(false, true));
            // Only an ordinary save uses the captured picture. Without one it falls back to the
            // empty icon, while a clear save takes the clear icon even when a capture exists.
            if (m_kind == kSaveGame && owner->getSaveThumbnail() != nullptr) {
                jobs->setThumbnail(owner->getSaveThumbnail(), owner->getSaveThumbnailSize());
            } else {
                const KX3App::SaveIcon& icon = owner->getSaveIcon(m_kind == kSaveGame ? kEmptyIcon : kClearIcon);
                jobs->setThumbnail(icon.data, icon.size);
            }
            jobs->setSlotBase(range.first);
            jobs->setSlotCount(range.count);
            const std::uint32_t length = packImage(image, kSaveImageSize);
            if (length == 0) {
                return false;
            }
            code = jobs->startSave(m_buffer, static_cast<std::int32_t>(length), &onManagerDone, &onManagerResult, this);
            break;
        }
        case kLoadGame:
        case kLoadAnyGame:
            jobs->setSlotBase(range.first);
            jobs->setSlotCount(range.count);
            // Zero-filled throughout, because a file may be shorter than the buffer while
            // checkImage hands the checker all kBufferSize bytes.
            if (!allocateImageBuffer()) {
                return false;
            }
            code = jobs->startLoad(m_buffer, static_cast<std::int32_t>(SaveSeal::kBufferSize), &onManagerDone,
                                   &onManagerResult, this);
            m_pendingCheck = SaveSeal::kCheckGame;
            break;
        case kSaveSystem: {
            owner->sealSystemSaveData();
            jobs->setSlotTitle(getSystemText(kSystemTitleText));
            jobs->setSlotSubtitle(getSystemText(kSystemPlaceText));
            jobs->setSlotDetail(getSystemText(kSystemDetailText));
            const KX3App::SaveIcon& icon = owner->getSaveIcon(kSystemIcon);
            jobs->setThumbnail(icon.data, icon.size);
            const std::uint32_t length = packImage(owner->getSystemSaveData().bytes, SystemSaveData::kSize);
            if (length == 0) {
                return false;
            }
            // The system data has a fixed slot, so no list range is set and no callbacks are
            // passed; onManagerDone and onManagerResult take no part in it.
            code = jobs->writeSlotFile(static_cast<int>(SystemSaveData::kSlot), m_buffer,
                                       static_cast<std::int32_t>(length));
            break;
        }
        case kLoadSystem:
            if (!allocateImageBuffer()) {
                return false;
            }
            code = jobs->readSlotFile(static_cast<int>(SystemSaveData::kSlot), m_buffer,
                                      static_cast<std::int32_t>(SaveSeal::kBufferSize));
            m_pendingCheck = SaveSeal::kCheckSystem;
            break;
        case kDeleteGame:
            jobs->setSlotBase(range.first);
            jobs->setSlotCount(range.count);
            code = jobs->startDelete(&onManagerDone, &onManagerResult, this);
            break;
        default:
            frameworkLog(1, "SaveMenu: operation kind %d is not one of the menu's\n", m_kind);
            // An unknown kind leaves kOpening, so it is not retried: with m_result false and no
            // wait, resultStep's default case closes the menu.
            m_state = kResult;
            m_timer = 0.0f;
            return false;
    }
    // 4: refused, tried again next update.
    if (code != 0) {
        // The buffer and the pending check belong to a started job; the next try sets both up
        // afresh.
        m_pendingCheck = SaveSeal::kCheckNone;
        freeImageBuffer();
        return false;
    }
    // 5.
    m_state = kAppearing;
    m_timer = kFadeTime;
    // The system kinds let the player choose nothing, so they show paged progress text instead of
    // the list. finishOperation has to take down whichever of the two is up.
    if (m_kind == kSaveSystem) {
        (void)owner->showPagedSystemMessage(kSaveProgressFirst, kSaveProgressLast, kProgressStep);
    } else if (m_kind == kLoadSystem) {
        (void)owner->showPagedSystemMessage(kLoadProgressFirst, kLoadProgressLast, kProgressStep);
    } else {
        m_list.open();
    }
    return true;
}

// The completion and its user pointer stay untouched, so they carry over to the chained kind. If
// the start is refused, the state is still kOpening and the start can be repeated.
void SaveMenu::chain(std::int32_t kind) {
    m_kind = kind;
    m_state = kOpening;
    m_timer = 0.0f;
    (void)startOperation();
}

void SaveMenu::finishOperation() {
    KX3App* owner = app();
    FSaveDataManager* jobs = manager();
    // 1, 2.
    m_result = jobs != nullptr && jobs->getResult();
    // Must come before the buffer is freed below. A rejected image does not clear m_result: true
    // with an unaccepted m_check means read but unusable, which gets a message, while false means
    // that nothing was read.
    if (m_result && m_pendingCheck != SaveSeal::kCheckNone) {
        checkImage(m_pendingCheck);
    }
    // 3.
    m_state = kResult;
    // The timer gets the length of the fade that is started; with neither list nor message on
    // screen there is nothing to wait for.
    if (listShown()) {
        m_list.fadeOut(kFadeTime);
        m_timer = kFadeTime;
    } else if (owner != nullptr && owner->isSystemMessageOpen(false)) {
        owner->closeSystemMessage();
        m_timer = kFadeTime;
    } else {
        m_timer = 0.0f;
    }
    // 4, and the slot picture back to the application's own, which outlives
    // every job (a capture does not).
    freeImageBuffer();
    if (owner != nullptr && jobs != nullptr) {
        const KX3App::SaveIcon& icon = owner->getSaveIcon(kEmptyIcon);
        jobs->setThumbnail(icon.data, icon.size);
    }
}

// A load that was given up or failed closes without a message. An image that was read but refused
// goes to kFinalMessage with a text, and m_gameLoaded is set only after both the image check and
// the DLC check have passed.
void SaveMenu::gameLoadResult() {
    if (!m_result) {
        beginClose();
        return;
    }
    if (m_check.accepted()) {
        if (!checkSavedataDlc()) {
            frameworkLog(1, "SaveMenu::checkSavedataDlc Failure\n");
            m_result = false;
            m_state = kFinalMessage;
            return;
        }
        m_gameLoaded = true;
        KX3App* owner = app();
        // Tests the image that checkImage has just put into the application. A clear save loaded
        // through kLoadAnyGame ends here; other accepted loads go on to the system data.
        if (m_kind == kLoadAnyGame && owner != nullptr && owner->checkSaveImageFlag(kClearDataFlag)) {
            beginClose();
        } else {
            chain(kLoadSystem);
        }
        return;
    }
    m_result = false;
    // The version is judged first: an image with a refused version and a bad checksum shows 852,
    // not 855, though the checksum is still logged.
    showText(m_check.versionAccepted ? kGameDamagedText : kGameVersionText);
    if (!m_check.intact) {
        frameworkLog(1, "Error: SaveData checksum.\n");
    }
    m_state = kFinalMessage;
}

void SaveMenu::systemLoadResult() {
    if (!m_result) {
        // No system data: a loaded game asks whether to go on without it.
        m_state = kAfterSystemLoad;
        return;
    }
    if (m_check.accepted()) {
        // checkImage has only copied the bytes; the settings take effect through this call.
        if (KX3App* owner = app()) {
            (void)owner->applySystemSettings();
        }
        beginClose();
        return;
    }
    m_result = false;
    showText(m_check.versionAccepted ? kSystemDamagedText : kSystemVersionText);
    if (!m_check.intact) {
        frameworkLog(1, "Error: SystemSaveData checksum.\n");
    }
    m_state = kSystemMessage;
}

// Runs once an operation's result is in and decides whether another follows. A failed or cancelled
// game save is not followed by a system save. The default case covers the system save, which ends
// its chain, and deletion; both close whatever m_result says.
void SaveMenu::resultStep() {
    switch (m_kind) {
        case kSaveGame:
        case kSaveClearGame:
            if (m_result) {
                chain(kSaveSystem);
            } else {
                beginClose();
            }
            break;
        case kLoadGame:
        case kLoadAnyGame:
            gameLoadResult();
            break;
        case kLoadSystem:
            systemLoadResult();
            break;
        default:
            beginClose();
            break;
    }
}
