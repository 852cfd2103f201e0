// The field's per-character link data: entries added, stepped and dropped.
#include "game/battle/link/field_link_data.h"

#include "framework/core/text_helpers.h"

bool FieldLinkData::add(const void* character) {
    // Null gives false. A character already held gives true and keeps its entry, so its held time
    // runs on.
    if (character == nullptr || find(character) != nullptr) {
        return character != nullptr;
    }
    if (m_count == kCapacity) {
        frameworkLog(1, "FieldLinkData: no room for a further character (%u)\n", kCapacity);
        return false;
    }
    m_entries[m_count++] = Entry{character, 0.0f};
    return true;
}

void FieldLinkData::update(float dt) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        m_entries[n].heldTime += dt;
    }
}

void FieldLinkData::forget(const void* character) {
    if (character == nullptr) {
        m_count = 0;
        return;
    }
    // Walking down from the end lets the last entry fill a gap, as that entry has been checked
    // already. The order of entries is not kept, and a pointer from find may then show another
    // character's entry.
    for (std::uint32_t n = m_count; n-- > 0;) {
        if (m_entries[n].character == character) {
            m_entries[n] = m_entries[--m_count];
        }
    }
}

const FieldLinkData::Entry* FieldLinkData::find(const void* character) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_entries[n].character == character) {
            return &m_entries[n];
        }
    }
    return nullptr;
}
