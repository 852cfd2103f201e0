/*
 * Keeps a fixed ring of byte entries, overwriting the oldest once it is full. New lines are packed
 * into a zeroed entry by add and stored through restoreEntry, which alone advances the head and
 * count that findEntry relies on.
 */
#include "game/missions/message_backlog.h"

#include <cstring>

void MessageBacklog::clear() {
    std::memset(m_entries, 0, sizeof m_entries);
    m_head = 0;
    m_count = 0;
}

const std::uint8_t* MessageBacklog::findEntry(std::uint32_t index) const {
    if (index >= kEntryCount) {
        return nullptr;
    }
    // Written entries lie behind the head, wrapping once the ring is full.
    const std::uint32_t age = (m_head + kEntryCount - 1 - index) % kEntryCount;
    // With head 3 and count 3, index 2 has age 0 and is returned, while index 3 has age 1599 and
    // gives null.
    return age < m_count ? m_entries[index] : nullptr;
}

void MessageBacklog::restoreEntry(const std::uint8_t* entry) {
    if (entry == nullptr) {
        return;
    }
    std::uint8_t* slot = m_entries[m_head];
    std::memcpy(slot, entry, kEntrySize);
    slot[kNameOffset + kNameSize - 1] = 0;
    slot[kTextOffset + kTextSize - 1] = 0;
    m_head = (m_head + 1) % kEntryCount;
    if (m_count < kEntryCount) {
        ++m_count;
    }
}

void MessageBacklog::add(const char* name, const char* text, std::int32_t colourCode) {
    std::uint8_t entry[kEntrySize] = {};
    std::memcpy(entry, &colourCode, sizeof colourCode);
    if (name != nullptr) {
        std::strncpy(reinterpret_cast<char*>(entry + kNameOffset), name, kNameSize - 1);
    }
    if (text != nullptr) {
        // Copies one byte less than the field, so the zeroed last byte ends a cut text.
        std::strncpy(reinterpret_cast<char*>(entry + kTextOffset), text, kTextSize - 1);
    }
    std::memcpy(entry + kLinkOffset, &kNoLink, sizeof kNoLink);
    restoreEntry(entry);
}
