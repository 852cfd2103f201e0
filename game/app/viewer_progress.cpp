/*
 * Works on the four-byte character records in place, so a mark changes the save data at once,
 * while the header's hash is not renewed here.
 */
#include "game/app/viewer_progress.h"

void ViewerProgress::markCharaSeen(std::uint32_t index) {
    if (std::uint8_t* record = m_data.viewerCharaRecord(index); record != nullptr) {
        // Keeps the unlock bits 0-3 and sets the upper four to 1: 0x09 becomes 0x19, which is 25
        // and passes the seen test from 16 upwards.
        record[0] = static_cast<std::uint8_t>((record[0] & 0x0F) | 0x10);
    }
}

bool ViewerProgress::actionBit(std::uint32_t index, std::uint32_t action, std::uint32_t which) const {
    const std::uint8_t* record = m_data.viewerCharaRecord(index);
    if (record == nullptr || action >= kActions) {
        return false;
    }
    const std::uint32_t n = 2 * action + which;
    return (record[1 + n / 8] & (1u << (n % 8))) != 0;
}

void ViewerProgress::markActionSeen(std::uint32_t index, std::uint32_t action) {
    std::uint8_t* record = m_data.viewerCharaRecord(index);
    if (record == nullptr || action >= kActions) {
        return;
    }
    // The seen bit follows the unlocked bit of the same action: action 11 gives n = 23, bit 7 of
    // byte 3, the record's last bit.
    const std::uint32_t n = 2 * action + 1;
    record[1 + n / 8] = static_cast<std::uint8_t>(record[1 + n / 8] | (1u << (n % 8)));
}

const char* ViewerProgress::shownName(const CharaViewer::DataTable::CharaParam& row, std::uint32_t index) const {
    if (row.altNameFlag != 0 && index < kCharaRecords && isAltNameUnlocked(index)) {
        return row.altName.text();
    }
    return row.name.text();
}
