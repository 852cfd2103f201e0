// The notebook's left-hand column: a main list of note entries and, for the
// entries that group others, a second level of twelve rows sliding in
// beside it; both cursors, what confirm and cancel mean for the entry under
// the cursor, and which entry a section opens on.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Sprite;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

// A note table row as the list reads it: its first twenty 16-bit words.
struct NoteListRow {
    static constexpr std::uint32_t kWords = 20;
    std::uint16_t words[kWords] = {};
    // The 16-bit value at a byte offset (even, within the row).
    std::uint16_t at(std::uint32_t byte) const { return byte / 2 < kWords ? words[byte / 2] : 0xFFFF; }
};

class UIItem_NoteItemList : public UIItem {
public:
    static constexpr std::uint32_t kCapacity = 256;
    static constexpr std::int16_t kSubRows = 12;
    static constexpr float kMainPitch = 56.0f;
    static constexpr float kSubPitch = 50.0f;
    static constexpr float kTransitionTime = 0.2f;
    static constexpr std::uint16_t kNoId = 0xFFFF;

    struct Entry {
        UIItem_Sprite* plate = nullptr;
        UIItem_Text* label = nullptr;
        std::int16_t kind = 0;
        const NoteListRow* row = nullptr;
        // Second-level rows: the entry id of the main entry they belong to.
        std::uint16_t group = kNoId;
    };

    UIItem_NoteItemList() = default;
    ~UIItem_NoteItemList() override;

    void init(Zizuz::PRendering::PTexture2D* sheet);
    // Appends a row to the main list (0) or the second list (1); refused
    // with a log line when the list is full.
    bool addRow(std::int32_t list, const char* text, std::int16_t kind, const NoteListRow* row, bool dim,
                std::uint16_t group = kNoId);
    void clearLists();
    void clear();

    static std::uint16_t getEntryItemId(const Entry* entry);
    // The row's first word; 0xFFFF without a row.
    static std::uint16_t getRowId(const Entry* entry);
    // The width scale of a label of so many characters, and whether it is
    // cut to 24 characters and text 521.
    static float squeezeFor(std::uint32_t characters);
    Entry* getCurrentListEntry();
    bool isUnreadEntry();
    Entry* findEntryToSelect(std::int32_t section);
    std::int32_t decide();
    std::int32_t cancel();
    bool cursorDown();
    bool cursorUp();
    bool cursorLeft();
    bool cursorRight();
    // Fills the second level with the second entries of the group; their
    // number.
    std::uint32_t openSub(std::uint16_t id);
    void refreshMain(std::int16_t top);
    void refreshSub(std::int16_t top);
    void markSeen(std::int32_t markMode);
    bool busy() const { return transition != 0 || transitionTime > 0.0f; }
    Vector2 getCursorPosition() const override;

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    Entry mainEntries[kCapacity];
    std::uint32_t mainCount = 0;
    Entry secondEntries[kCapacity];
    std::uint32_t secondCount = 0;
    UIItem_Sprite* subItems[kCapacity] = {};
    Entry* subEntries[kCapacity] = {};
    std::uint32_t subCount = 0;
    UIItem mainAnchor;
    UIItem subAnchor;
    std::int16_t mode = 0;
    std::int16_t level = 0;
    std::int16_t transition = 0;
    float transitionTime = 0.0f;
    std::int16_t mainRow = 0;
    std::int16_t marker = -1;
    std::int16_t mainTop = 0;
    std::int16_t mainVisible = 8;
    std::int16_t subMarker = -1;
    std::int16_t subTop = 0;
    std::int16_t subRow = 0;

private:
    // Direction moves over n entries of v visible rows.
    static void moveDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh);
    static void moveUp(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh);
    static void pageUp(std::int16_t& row, std::int16_t& top, std::int32_t v);
    static void pageDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v);
    template <typename Move>
    bool move(Move moveFn);
    void startTransition(std::int16_t kind);
    float mainRowY(std::int32_t index) const;
};
