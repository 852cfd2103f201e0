// What the notebook remembers between openings: the page last shown and,
// for each of its seven pages, the entry, cursor and scroll of its lists.
#pragma once

#include <cstdint>

struct NoteMemory {
    static constexpr std::uint32_t kPages = 7;
    static constexpr std::int32_t kNoEntry = 0xFFFF;
    struct Page {
        std::int32_t entryId = kNoEntry;
        std::int16_t cursorRow = 0;
        std::int16_t scrollTop = 0;
        std::int16_t subCursor = 0;
        std::int16_t subTop = 0;
    };
    std::int16_t lastPage = -1;
    Page pages[kPages];

    // The remembered entry of a page; kNoEntry beyond the pages.
    std::int32_t entryOf(std::int32_t page) const {
        return page >= 0 && static_cast<std::uint32_t>(page) < kPages ? pages[page].entryId : kNoEntry;
    }
};
