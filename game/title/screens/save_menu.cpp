#include "game/title/screens/save_menu.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/system_save_data.h"
#include "game/field/field_map.h"

namespace {

// A slot entry's title: the first 64 bytes, read bounded.
constexpr std::uint32_t kSlotEntrySize = 720;
constexpr std::uint32_t kSlotTitleSize = 64;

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
    std::uint32_t size = 0;
    if (kind == kLoadSystem) {
        slot = static_cast<std::int32_t>(SystemSaveData::kSlot);
        size = SystemSaveData::kSize;
    } else if (kind == kLoadAnyGame) {
        slot = m_loadSlot;
        size = kSaveImageSize;
    }
    if (slot < 0) {
        finish(false);
        return true;
    }
    m_buffer = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(size));
    if (m_buffer == nullptr) {
        finish(false);
        return true;
    }
    // A short file leaves zeros, which no header check takes.
    std::memset(m_buffer, 0, size);
    if (manager->readSlotFile(slot, m_buffer, static_cast<std::int32_t>(size)) != 0) {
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
    if (success && m_kind == kLoadSystem) {
        success = owner->takeAutoLoadedSystemSave(m_buffer, SystemSaveData::kSize);
        if (!success) {
            frameworkLog(6, "SaveMenu: the system data is old or damaged\n");
        }
    } else if (success && m_kind == kLoadAnyGame) {
        success = owner->takeAutoLoadedSaveImage(m_buffer, kSaveImageSize);
        if (!success) {
            frameworkLog(6, "SaveMenu: the save data of slot %d is old or damaged\n", m_loadSlot);
        }
    }
    finish(success);
}

void SaveMenu::finish(bool success) {
    if (m_buffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_buffer);
        m_buffer = nullptr;
    }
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
    if (m_buffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_buffer);
        m_buffer = nullptr;
    }
    m_active = false;
    m_open = false;
    return 0;
}
