#include "game/tables/table_id_index.h"

namespace {

// Slots per record at most half full, so probes stay short.
constexpr std::uint32_t kSlotsPerRecord = 2;
constexpr std::uint32_t kFewestSlots = 16;

}  // namespace

void TableIdIndex::clear() {
    m_slots.resize(0);
    m_elements = nullptr;
    m_count = 0;
    m_mask = 0;
    m_shift = 32;
    m_built = false;
}

bool TableIdIndex::reserve(std::uint32_t count) {
    std::uint32_t bits = 4;
    while ((1u << bits) < kFewestSlots || (1u << bits) < std::uint64_t{count} * kSlotsPerRecord) {
        if (bits == 17) {
            return false;  // more records than 16-bit ids can tell apart
        }
        ++bits;
    }
    if (m_slots.resize(1u << bits) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (Slot& slot : m_slots) {
        slot = Slot{kNone, 0};
    }
    m_mask = (1u << bits) - 1;
    m_shift = 32 - bits;
    return true;
}

void TableIdIndex::insert(std::uint16_t key, std::uint32_t record) {
    std::uint32_t slot = hash(key);
    while (m_slots[slot].m_record != kNone) {
        if (m_slots[slot].m_key == key) {
            return;  // an earlier record keeps the id
        }
        slot = (slot + 1) & m_mask;
    }
    m_slots[slot] = Slot{record, key};
}
