// The enemy-info store: 768 entries of 48 bytes (a name and, at byte 32, the
// analysis word), found by index. The battle notebook fills it; until then
// only the save and its restore do.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class MonsDataInfoManager : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kEntryCount = 768;
    static constexpr std::uint32_t kEntrySize = 48;
    static constexpr std::uint32_t kAnalysisOffset = 32;

    MonsDataInfoManager() { clear(); }

    // Every name empty and every analysis word zero; the next setInfo fills entry 0.
    void clear();
    // The entry at the index when it has a name, else null.
    const std::uint8_t* findByIndex(std::uint32_t index) const;
    // Stores the entry into the next slot in order (the restore hands all
    // 768 in index order); nothing once every slot was filled.
    void setInfo(const std::uint8_t* entry);

private:
    std::uint8_t m_entries[kEntryCount][kEntrySize];
    std::uint32_t m_next = 0;
};
