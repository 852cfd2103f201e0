// The short list of recently used ids: 12 signed 16-bit entries, -1 free.
#pragma once

#include <cstdint>

class RecentIdList {
public:
    static constexpr std::uint32_t kCapacity = 12;
    static constexpr std::int16_t kFree = -1;

    RecentIdList() { clear(); }

    // The id's index: where it already is, else the first free entry it now
    // takes; -1 for id -1 or when the list is full.
    int add(std::int16_t id);
    // The id's index, -1 when absent or for id -1.
    int find(std::int16_t id) const;
    // Frees every entry holding the id.
    void remove(std::int16_t id);
    void clear();
    std::int16_t at(std::uint32_t index) const { return index < kCapacity ? m_ids[index] : kFree; }

private:
    std::int16_t m_ids[kCapacity];
};
