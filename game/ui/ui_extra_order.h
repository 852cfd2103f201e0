// The brave orders the party's characters have registered: the scrolling
// list grouped by character with its cursor, pulsing group highlight and
// scroll bar, and the wide strip showing one order's name, figure and
// description. Both slide in from the right and fade as one.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;
class UIItem_VScrollbar;
struct MagicRow;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Whether the character may issue extra orders: 52 and 53 by two scenario
// flags each, -1 never, any other id by its two menu-character flags
// 0x20000000 and 0x8000000.
bool canIssueExtraOrder(std::int32_t chrId);

// One row of the list: the none entry (character 0xFFFF, no row) or an order
// of a character. A disabled entry is drawn at 40 % brightness; mark 0 is
// the tick, marks 1 and 2 the two small badges.
struct ExtraOrderEntry {
    std::uint16_t charId = 0xFFFF;
    std::uint16_t orderId = 0;
    std::int32_t iconId = 0;
    std::int32_t sortKey = 0;
    std::uint8_t enabled = 1;
    std::uint8_t marks[3] = {};
    const MagicRow* row = nullptr;
};

class UIItem_ExtraOrderList : public UIItem {
public:
    static constexpr std::uint32_t kCapacity = 256;
    static constexpr std::int32_t kVisibleRows = 12;
    static constexpr float kRowHeight = 48.0f;
    static constexpr std::uint16_t kNoneId = 0xFFFF;
    // Results of the input step.
    static constexpr std::int32_t kInactive = -4;
    static constexpr std::int32_t kCancelled = -3;
    static constexpr std::int32_t kMoved = -2;
    static constexpr std::int32_t kNothing = -1;

    UIItem_ExtraOrderList() = default;
    ~UIItem_ExtraOrderList() override;

    static UIItem_ExtraOrderList* create(UIItem* parent);
    void init();
    void setHidden(bool hide, bool immediate);
    void activate();
    void deactivate();
    std::uint8_t isActive() const { return m_inputActive; }
    std::int32_t getCursorIndex() const { return m_cursor; }
    std::int32_t takeResult();
    std::uint32_t count() const { return m_entryCount; }
    ExtraOrderEntry* getEntry(std::int32_t index);
    const ExtraOrderEntry* getEntry(std::int32_t index) const;
    ExtraOrderEntry* getCursorEntry() { return getEntry(m_cursor); }
    void clearTickMarks();
    std::int32_t groupPos(std::int32_t index) const;
    std::int32_t groupSize(std::int32_t index) const;
    void getRowPosition(float out[2], std::int32_t index, bool animated) const;
    float getRowAlpha(std::int32_t index, bool wholeGroup) const;

    // The none entry, then every order of every character that may issue
    // them, in order of sort number and character; the cursor back on the
    // remembered character (on "none" with the scroll kept when it has no
    // orders any more).
    void rebuild();
    void build() { rebuild(); }
    // Page, cursor, confirm (the index) and cancel; kNothing without input.
    std::int32_t handleInput();
    // Scrolls so that the entry's whole group is in view.
    void scrollToShow(std::int32_t index);
    void scrollToCursor(std::int32_t index) { scrollToShow(index); }
    // The index is stored even when it names no entry.
    void setCursor(std::int32_t index);
    void setCursorIndex(std::int32_t index) { setCursor(index); }
    void setMark(std::uint16_t charId, std::uint8_t value);
    void setTickMark(std::uint16_t charId, std::uint8_t value) { setMark(charId, value); }
    void setSkipInput(std::uint8_t value) { m_skipInput = value; }
    void setHighlightMode(std::int32_t mode) { m_highlightMode = mode; }
    void setTexture(Zizuz::PRendering::PTexture2D* texture) { m_texture = texture; }
    void setIconTexture(Zizuz::PRendering::PTexture2D* texture) { setTexture(texture); }
    void setEntry(std::int32_t index, const ExtraOrderEntry& entry);
    // Appends an entry (refused with a log line when full).
    bool appendEntry(const ExtraOrderEntry& entry);
    // Whether the group highlight is drawn in the mode and activity.
    bool highlightAllowed() const;

    bool update(float dt) override;
    void render() override;

    UIItem* m_alphaSource = nullptr;
    UIItem_Frame* m_frame = nullptr;
    UIItem_VScrollbar* m_scrollbar = nullptr;
    // Scrolls jump instead of easing (also while the panel is hidden).
    std::uint8_t m_instantScroll = 0;
    std::uint8_t hidden = 1;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    ExtraOrderEntry m_entries[kCapacity];
    std::uint32_t m_entryCount = 0;
    std::uint16_t m_selectedId = kNoneId;
    std::int32_t m_cursor = 0;
    std::int32_t m_highlightMode = 1;
    std::uint8_t m_inputActive = 0;
    std::uint8_t m_skipInput = 0;
    std::uint8_t m_heldUp = 0;
    std::uint8_t m_heldDown = 0;
    std::int32_t m_result = kInactive;
    LerpedValue<float> m_scroll;

private:
    // One row at (x, y): the first row of a group shows the icon and marks,
    // the later ones the connector; the text squeezed into the width.
    void drawRow(float x, float y, const ExtraOrderEntry& entry, bool first, float textSize, float width,
                 float iconSize, const float* colour);
    void setTop(float top);
};

class UIItem_ExtraOrderInfo : public UIItem {
public:
    UIItem_ExtraOrderInfo() = default;
    ~UIItem_ExtraOrderInfo() override;

    static UIItem_ExtraOrderInfo* create(UIItem* parent);
    void init();
    void setHidden(bool hide, bool immediate);
    // Drops every tag of '#', digits and the letter from the text, in place;
    // a '#' and digits followed by another character stay.
    static void stripSizeTags(char* text, char tagLetter);
    // The order's figure through text 1297 (a format of %d only).
    static void formatFigure(const MagicRow* row, char* out, std::uint32_t size);

    // The order of the magic table id (-1: none) with its character; only
    // a different id (or force) changes what is shown.
    void showOrder(std::int16_t orderId, bool force);
    // The character's registered order of the lowest sort value (the first
    // of equal ones wins); none without orders that have a row.
    void showDefaultOrder(std::int16_t characterId, bool force);
    // The separator's sheet.
    void setTexture(Zizuz::PRendering::PTexture2D* texture) { m_texture = texture; }

    bool update(float dt) override;
    void render() override;

    UIItem* m_alphaSource = nullptr;
    UIItem_Frame* m_frame = nullptr;
    std::uint8_t hidden = 1;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    const MagicRow* m_order = nullptr;
    std::int16_t m_orderId = -1;
    std::int16_t m_orderCharacter = -1;
    std::int32_t spare = -1;

private:
    void drawTitle(const MagicRow* shown, float x, float y, float width, const float* colour);
    void drawHelp(const MagicRow* shown, float x, float y, float width, const float* colour);
    void drawDescription(const MagicRow* shown, float x, float y, float width, const float* colour) {
        drawHelp(shown, x, y, width, colour);
    }
};
