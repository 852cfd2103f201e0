#include "game/missions/mons_data_info_manager.h"

#include <cstring>

void MonsDataInfoManager::clear() {
    std::memset(m_entries, 0, sizeof m_entries);
    m_next = 0;
}

const std::uint8_t* MonsDataInfoManager::findByIndex(std::uint32_t index) const {
    return index < kEntryCount && m_entries[index][0] != 0 ? m_entries[index] : nullptr;
}

void MonsDataInfoManager::setInfo(const std::uint8_t* entry) {
    if (entry == nullptr || m_next >= kEntryCount) {
        return;
    }
    std::memcpy(m_entries[m_next], entry, kEntrySize);
    // The name is read as a C text; a stored one may have lost its end.
    m_entries[m_next][kAnalysisOffset - 1] = 0;
    ++m_next;
}
