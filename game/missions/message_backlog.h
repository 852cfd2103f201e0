// The field's message backlog: a ring of 1,600 entries of 500 bytes (an i32,
// a 96-byte name, a 384-byte message, the i32 index of a linked entry with
// 1,600 for none, a u64 and an i32), newest written at the head.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class MessageBacklog : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kEntryCount = 1600;
    static constexpr std::uint32_t kEntrySize = 500;
    static constexpr std::uint32_t kNameOffset = 4;
    static constexpr std::uint32_t kNameSize = 96;
    static constexpr std::uint32_t kTextOffset = 100;
    static constexpr std::uint32_t kTextSize = 384;
    static constexpr std::uint32_t kLinkOffset = 484;
    static constexpr std::int32_t kNoLink = 1600;

    MessageBacklog() { clear(); }

    void clear();
    // The entry at index 0-1,599 once written, else null.
    const std::uint8_t* findEntry(std::uint32_t index) const;
    // Writes the entry at the head (its texts terminated) and moves the head on.
    void restoreEntry(const std::uint8_t* entry);
    // A line the speech bubbles said: its speaker's name, the text and the
    // name's colour code (kept in the entry's first value), cut to the
    // entry's fields; unlinked.
    void add(const char* name, const char* text, std::int32_t colourCode);
    // The backlog window: open while the player reads it back, and then
    // busy for the message waits.
    bool isBusy() const { return m_open != 0; }
    std::uint8_t m_open = 0;
    // The next index written.
    std::uint32_t getHead() const { return m_head; }
    std::uint32_t getCount() const { return m_count; }

private:
    std::uint8_t m_entries[kEntryCount][kEntrySize];
    std::uint32_t m_head = 0;
    std::uint32_t m_count = 0;
};
