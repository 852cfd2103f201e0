// One row of a notebook or help-menu entry list and one text line of a
// notebook page: what the list builder makes, the list draws and the page
// set-up turns into a page.
#pragma once

#include <cstdint>

class UIItem_Sprite;
class UIItem_Text;

// The keys of an entry as the list reads them: twenty 16-bit words at the
// byte places the row kinds keep them (0 the row id, 2 the item or topic,
// 8 the recipe, 10 the note index, 32 the book index).
struct NoteListRow {
    static constexpr std::uint32_t kWords = 20;
    std::uint16_t words[kWords] = {};
    // The 16-bit value at a byte offset (even, within the row).
    std::uint16_t at(std::uint32_t byte) const { return byte / 2 < kWords ? words[byte / 2] : 0xFFFF; }
    void put(std::uint32_t byte, std::uint16_t value) {
        if (byte / 2 < kWords) {
            words[byte / 2] = value;
        }
    }
};

struct NoteEntry {
    // Listed but not found yet: a placeholder label, no page.
    static constexpr std::uint16_t kUndiscovered = 0x1;
    static constexpr std::uint16_t kHeader = 0x2;
    static constexpr std::uint16_t kNoGroup = 0xFFFF;

    UIItem_Sprite* plate = nullptr;
    UIItem_Text* label = nullptr;
    std::uint16_t flags = 0;
    std::int16_t kind = 0;
    // The entry's keys (a copy the entry owns once listed).
    const NoteListRow* row = nullptr;
    // Second-level rows: the key of the group they belong to.
    std::uint16_t group = kNoGroup;
    // The table row or record the entry stands for (its type by kind), null
    // for the rows built from keys alone.
    const void* data = nullptr;
    NoteListRow keys;
};

struct NoteLine {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t colour = 0;
    float scale = 1.0f;
    // Owned by the line.
    char* text = nullptr;
    // Rewritten every frame by the page's update: the fade at the edges.
    float alpha = 1.0f;
    std::int32_t spare = 0;
};

// One picture placement of a book page, relative to the page origin, and
// its source rectangle in the picture's texels.
struct BookPicture {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t srcX = 0;
    std::int16_t srcY = 0;
    std::int16_t srcWidth = 0;
    std::int16_t srcHeight = 0;
};
