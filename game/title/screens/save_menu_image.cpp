// The save menu's image buffer: sealing what is written, checking what was
// read and taking it into the application, and the DLC check of a loaded game.
#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/system_save_data.h"
#include "game/missions/table_text_format.h"
#include "game/title/screens/save_dlc_check.h"
#include "game/title/screens/save_menu.h"

namespace {

constexpr std::int32_t kDlcMissingText = 858;
constexpr std::int32_t kManyDlcMissingText = 1572;
constexpr std::uint32_t kDlcTextCapacity = 256;

}  // namespace

// Reads the application's image, not m_buffer: gameLoadResult calls this after checkImage has
// handed the payload over and finishOperation has freed the buffer. With no application or no
// image it returns false and shows no text.
bool SaveMenu::checkSavedataDlc() {
    KX3App* owner = app();
    if (owner == nullptr || owner->getSaveImage() == nullptr) {
        return false;
    }
    SaveDlcCheck result;
    if (checkSaveImageDlc(owner->getSaveImage(), owner->getTables().dlc, result)) {
        return true;
    }
    // One problem picks text 858, two or more pick 1572; both are given just the first missing
    // number.
    const char* format = getSystemText(result.problems > 1 ? kManyDlcMissingText : kDlcMissingText);
    BoundedText<kDlcTextCapacity> text;
    text.appendf(format != nullptr ? format : "%d", static_cast<std::int64_t>(result.firstMissing));
    (void)owner->showSystemMessage(text.c_str());
    return false;
}

bool SaveMenu::allocateImageBuffer(std::uint32_t zeroFrom) {
    freeImageBuffer();
    m_buffer = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(SaveSeal::kBufferSize));
    if (m_buffer == nullptr) {
        frameworkLog(1, "SaveMenu: no memory for the image buffer\n");
        return false;
    }
    // packImage passes the end of the sealed bytes, so just the tail is cleared; a start at
    // kBufferSize leaves nothing to clear.
    if (zeroFrom < SaveSeal::kBufferSize) {
        std::memset(m_buffer + zeroFrom, 0, SaveSeal::kBufferSize - zeroFrom);
    }
    return true;
}

void SaveMenu::freeImageBuffer() {
    if (m_buffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_buffer);
        m_buffer = nullptr;
    }
}

std::uint32_t SaveMenu::packImage(const std::uint8_t* payload, std::uint32_t length) {
    // The header is subtracted from the constant so that a huge length cannot wrap a sum past the
    // test. The payload must not lie in m_buffer, which is freed before the seal copies it.
    if (payload == nullptr || length > SaveSeal::kBufferSize - SaveSeal::kHeaderSize) {
        frameworkLog(1, "SaveMenu: a payload of %u bytes does not fit the image buffer\n", length);
        freeImageBuffer();
        return 0;
    }
    // The seal writes every byte before the tail.
    if (!allocateImageBuffer(length + SaveSeal::kHeaderSize)) {
        return 0;
    }
    return SaveSeal::sealInto(m_buffer, payload, length);
}

void SaveMenu::checkImage(std::int32_t kind) {
    KX3App* owner = app();
    const std::uint8_t* payload = nullptr;
    // The order of the tests matters: checkImageBytes fills m_check before accepted() is read. A
    // refused image leaves the application's data as it was and the reason in m_check.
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
