// "-auto_load": the system save and one game save read at start-up through
// the save-data manager's direct reads, each taken only when it is whole and
// of its kind.
#include <cstring>

#include "engine/core/memory.h"
#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image.h"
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

bool KX3App::takeAutoLoadedSystemSave(const std::uint8_t* bytes, std::uint32_t size) {
    // The hash is checked too: a damaged block would otherwise become the
    // settings and flags every later system save keeps.
    if (bytes == nullptr || size < SystemSaveData::kSize || !SystemSaveData::hasValidHeader(bytes) ||
        !SystemSaveData::hasMatchingHash(bytes)) {
        return false;
    }
    std::memcpy(m_systemSaveData.bytes, bytes, SystemSaveData::kSize);
    return true;
}

bool KX3App::takeAutoLoadedSaveImage(const std::uint8_t* bytes, std::uint32_t size) {
    // The restore trusts the image, so a damaged one (its hash) stops here as
    // the save menu stops it.
    if (bytes == nullptr || m_saveImage == nullptr || size < kSaveImageSize ||
        SaveBytes::getU32(bytes + kSaveImageVersionOffset) != kSaveImageVersion ||
        checkSaveImage(bytes, size) != SaveImageCheck::Ok) {
        return false;
    }
    return takeCheckedSaveImage(bytes);
}

bool KX3App::takeCheckedSaveImage(const std::uint8_t* payload) {
    // The field map builds paths from the name: only a plain one is taken.
    if (payload == nullptr || m_saveImage == nullptr ||
        !isSafeSavedMapName(payload + SaveImage::kMapName.offset, SaveImage::kMapName.size)) {
        frameworkLog(1, "save image refused: the saved map name is not a plain one\n");
        return false;
    }
    std::memcpy(m_saveImage, payload, kSaveImageSize);
    setNextMapName(reinterpret_cast<const char*>(m_saveImage + SaveImage::kMapName.offset));
    return true;
}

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
    // for a header, and the hash tells a cut save from a whole one.
    std::memset(buffer, 0, kAutoLoadBufferSize);
    if (!readSlot(*m_saveDataManager, static_cast<int>(SystemSaveData::kSlot), buffer, SystemSaveData::kSize) ||
        !takeAutoLoadedSystemSave(buffer, SystemSaveData::kSize)) {
        frameworkLog(6, "-auto_load:%d：システムセーブデータが古いか壊れています。", m_autoLoadSlot);
    }

    std::memset(buffer, 0, kAutoLoadBufferSize);
    if (!readSlot(*m_saveDataManager, m_autoLoadSlot, buffer, static_cast<std::int32_t>(kSaveImageSize))) {
        m_autoLoadSlot = -1;
    } else if (!takeAutoLoadedSaveImage(buffer, kSaveImageSize)) {
        frameworkLog(6, "-auto_load:%d：セーブデータが古いか壊れています。", m_autoLoadSlot);
        m_autoLoadSlot = -1;
    }
    Zizuz::PMemoryBase::operator delete(buffer);
}
