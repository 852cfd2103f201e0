// The recent-id list.
#include "game/app/services/recent_ids.h"

int RecentIdList::add(std::int16_t id) {
    if (id == kFree) {
        return -1;
    }
    // Looking first keeps each id to one entry, and lets an id already present be answered even
    // when the list is full.
    const int present = find(id);
    if (present >= 0) {
        return present;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (m_ids[n] == kFree) {
            m_ids[n] = id;
            return static_cast<int>(n);
        }
    }
    return -1;
}

int RecentIdList::find(std::int16_t id) const {
    if (id == kFree) {
        return -1;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (m_ids[n] == id) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

void RecentIdList::remove(std::int16_t id) {
    if (id == kFree) {
        return;
    }
    // Entries are freed in place and not moved up, so the other ids keep their indices; the next
    // new id takes the lowest free one.
    for (auto& entry : m_ids) {
        if (entry == id) {
            entry = kFree;
        }
    }
}

void RecentIdList::clear() {
    for (auto& entry : m_ids) {
        entry = kFree;
    }
}
