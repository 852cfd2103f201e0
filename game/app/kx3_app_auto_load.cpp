// "-auto_load": the system save and one game save read at start-up through
// the save-data manager's direct reads, each taken only when its header is
// that of its kind.
#include <cstring>

#include "engine/core/memory.h"
#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"

namespace {

constexpr std::uint32_t kAutoLoadBufferSize = 1721056;

// Starts a direct read and waits for the worker; true when it read.
bool readSlot(FSaveDataManager& manager, int slot, void* buffer, std::int32_t size) {
    if (manager.readSlotFile(slot, buffer, size) != 0) {
        return false;
    }
    while (manager.isBusy()) {
        Zizuz::sleep(1);
    }
    return manager.getResult();
}

// NUL-terminated within its bytes, of lower-case letters, digits and '_'.
bool isSafeSavedMapName(const std::uint8_t* bytes, std::uint32_t size) {
    for (std::uint32_t n = 0; n < size; ++n) {
        const std::uint8_t c = bytes[n];
        if (c == 0) {
            return true;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return false;
}

}  // namespace

void KX3App::loadAutoSave() {
    if (m_autoLoadSlot < 0 || m_saveDataManager == nullptr) {
        return;
    }
    auto* buffer = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kAutoLoadBufferSize, 16));
    if (buffer == nullptr) {
        m_autoLoadSlot = -1;
        return;
    }
    // A short file leaves the rest as it was: zero, so no older bytes pass
    // for a header.
    std::memset(buffer, 0, kAutoLoadBufferSize);
    if (readSlot(*m_saveDataManager, static_cast<int>(SystemSaveData::kSlot), buffer, SystemSaveData::kSize) &&
        SystemSaveData::hasValidHeader(buffer)) {
        std::memcpy(m_systemSaveData.bytes, buffer, SystemSaveData::kSize);
    } else {
        frameworkLog(6, "-auto_load:%d：システムセーブデータが古いか壊れています。", m_autoLoadSlot);
    }

    std::memset(buffer, 0, kAutoLoadBufferSize);
    if (!readSlot(*m_saveDataManager, m_autoLoadSlot, buffer, static_cast<std::int32_t>(kSaveImageSize))) {
        m_autoLoadSlot = -1;
    } else if (SaveBytes::getU32(buffer + kSaveImageVersionOffset) == kSaveImageVersion &&
               SaveBytes::getU32(buffer + kSaveImageFormatOffset) == kSaveImageFormatTag &&
               SaveBytes::getU32(buffer + kSaveImageSizeOffset) == kSaveImageSize &&
               // The field map builds paths from the name: only a plain one is taken.
               isSafeSavedMapName(buffer + SaveImage::kMapName.offset, SaveImage::kMapName.size) &&
               m_saveImage != nullptr) {
        std::memcpy(m_saveImage, buffer, kSaveImageSize);
        setNextMapName(reinterpret_cast<const char*>(m_saveImage + SaveImage::kMapName.offset));
    } else {
        frameworkLog(6, "-auto_load:%d：セーブデータが古いか壊れています。", m_autoLoadSlot);
        m_autoLoadSlot = -1;
    }
    Zizuz::PMemoryBase::operator delete(buffer);
}
