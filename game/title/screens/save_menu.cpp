#include "game/title/screens/save_menu.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/system_save_data.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/title/screens/save_dlc_check.h"

namespace {

// A slot entry's title: the first 64 bytes, read bounded.
constexpr std::uint32_t kSlotEntrySize = 720;
constexpr std::uint32_t kSlotTitleSize = 64;
constexpr std::int32_t kDlcMissingText = 858;
constexpr std::int32_t kManyDlcMissingText = 1572;
constexpr std::uint32_t kDlcTextCapacity = 256;

}  // namespace

SaveMenu::SaveMenu(FieldMap* field) : m_field(field) {}

SaveMenu::~SaveMenu() { (void)close(); }

KX3App* SaveMenu::app() const { return m_field != nullptr ? m_field->getApp() : nullptr; }

bool SaveMenu::open(std::int32_t kind, Completion completion, void* user) {
    KX3App* owner = app();
    FSaveDataManager* manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    if (m_active || manager == nullptr || manager->isBusy()) {
        return false;
    }
    m_kind = kind;
    m_completion = completion;
    m_user = user;
    m_active = true;
    m_open = true;
    if (m_field != nullptr) {
        m_field->m_saveMenuExists = true;
        m_field->m_saveMenuActive = true;
    }
    std::int32_t slot = -1;
    if (kind == kLoadSystem) {
        slot = static_cast<std::int32_t>(SystemSaveData::kSlot);
    } else if (kind == kLoadAnyGame) {
        slot = m_loadSlot;
    }
    m_check = SaveSeal::CheckResult{};
    // A short file leaves zeros behind it, which no digest or CRC matches.
    if (slot < 0 || !allocateImageBuffer()) {
        finish(false);
        return true;
    }
    if (manager->readSlotFile(slot, m_buffer, static_cast<std::int32_t>(SaveSeal::kBufferSize)) != 0) {
        finish(false);
        return true;
    }
    m_reading = true;
    return true;
}

void SaveMenu::update(float dt) {
    FieldScreenBase::update(dt);
    if (!m_active || !m_reading) {
        return;
    }
    KX3App* owner = app();
    FSaveDataManager* manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    // The frame waits for the read: when the worker finishes must not decide
    // the frame the menu closes on (a replay steps the same frames again).
    while (manager != nullptr && manager->isBusy()) {
        Zizuz::sleep(1);
    }
    m_reading = false;
    bool success = manager != nullptr && manager->getResult();
    if (success) {
        checkImage(m_kind == kLoadSystem ? SaveSeal::kCheckSystem : SaveSeal::kCheckGame);
        success = m_check.accepted();
        if (!m_check.intact) {
            frameworkLog(1, m_kind == kLoadSystem ? "Error: SystemSaveData checksum.\n" : "Error: SaveData checksum.\n");
        } else if (!m_check.versionAccepted) {
            frameworkLog(1, m_kind == kLoadSystem ? "Error: SystemSaveData version.\n" : "Error: SaveData version.\n");
        }
        // The image is the game's now, but a game that lacks a DLC it names
        // is not restored from it.
        if (success && m_kind == kLoadAnyGame && !checkSavedataDlc()) {
            frameworkLog(1, "SaveMenu::checkSavedataDlc Failure\n");
            success = false;
        }
    }
    finish(success);
}

void SaveMenu::finish(bool success) {
    freeImageBuffer();
    m_active = false;
    m_open = false;
    if (m_field != nullptr) {
        m_field->m_saveMenuActive = false;
    }
    char title[kSlotTitleSize + 1] = {};
    KX3App* owner = app();
    FSaveDataManager* manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    if (success && m_kind == kLoadAnyGame && manager != nullptr && manager->getSlotTable() != nullptr &&
        m_loadSlot >= 0 && m_loadSlot < manager->getSlotTableCount()) {
        std::memcpy(title, manager->getSlotTable() + static_cast<std::size_t>(m_loadSlot) * kSlotEntrySize,
                    kSlotTitleSize);
    }
    const Completion completion = m_completion;
    m_completion = nullptr;
    if (completion != nullptr) {
        completion(m_user, success, title);
    }
}

int SaveMenu::reloadSlotTable() {
    KX3App* owner = app();
    FSaveDataManager* manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    return manager != nullptr ? manager->reloadSlotFile() : 9;
}

int SaveMenu::close() {
    KX3App* owner = app();
    FSaveDataManager* manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    // The worker writes into the buffer: it goes only once the read is over.
    while (m_reading && manager != nullptr && manager->isBusy()) {
        Zizuz::sleep(1);
    }
    m_reading = false;
    freeImageBuffer();
    m_active = false;
    m_open = false;
    return 0;
}

bool SaveMenu::checkSavedataDlc() {
    KX3App* owner = app();
    if (owner == nullptr || owner->getSaveImage() == nullptr) {
        return false;
    }
    SaveDlcCheck result;
    if (checkSaveImageDlc(owner->getSaveImage(), owner->getTables().dlc, result)) {
        return true;
    }
    const char* format = getSystemText(result.problems > 1 ? kManyDlcMissingText : kDlcMissingText);
    BoundedText<kDlcTextCapacity> text;
    text.appendf(format != nullptr ? format : "%d", static_cast<std::int64_t>(result.firstMissing));
    (void)owner->showSystemMessage(text.c_str());
    return false;
}

bool SaveMenu::allocateImageBuffer() {
    freeImageBuffer();
    m_buffer = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(SaveSeal::kBufferSize));
    if (m_buffer == nullptr) {
        frameworkLog(1, "SaveMenu: no memory for the image buffer\n");
        return false;
    }
    std::memset(m_buffer, 0, SaveSeal::kBufferSize);
    return true;
}

void SaveMenu::freeImageBuffer() {
    if (m_buffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_buffer);
        m_buffer = nullptr;
    }
}

std::uint32_t SaveMenu::packImage(const std::uint8_t* payload, std::uint32_t length) {
    if (payload == nullptr || length > SaveSeal::kBufferSize - SaveSeal::kHeaderSize) {
        frameworkLog(1, "SaveMenu: a payload of %u bytes does not fit the image buffer\n", length);
        freeImageBuffer();
        return 0;
    }
    if (!allocateImageBuffer()) {
        return 0;
    }
    return SaveSeal::sealInto(m_buffer, payload, length);
}

void SaveMenu::checkImage(std::int32_t kind) {
    KX3App* owner = app();
    const std::uint8_t* payload = nullptr;
    if (m_buffer == nullptr ||
        !SaveSeal::checkImageBytes(m_buffer, SaveSeal::kBufferSize, kind, m_check, &payload) ||
        !m_check.accepted() || owner == nullptr) {
        return;
    }
    if (kind == SaveSeal::kCheckSystem) {
        std::memcpy(owner->getSystemSaveData().bytes, payload, SystemSaveData::kSize);
    } else if (!owner->takeCheckedSaveImage(payload)) {
        // A map name the field cannot build a path from: damaged.
        m_check.intact = false;
    }
}
