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

    struct Entry {
        std::uint16_t charId = kNoneId;
        std::uint16_t orderId = 0;
        std::uint32_t iconId = 0;
        std::uint32_t sortKey = 0;
        std::int32_t spare = 0;
        std::uint8_t enabled = 1;
        std::uint8_t marks[3] = {};
        const MagicRow* row = nullptr;
    };

    UIItem_ExtraOrderList() = default;
    ~UIItem_ExtraOrderList() override;

    static UIItem_ExtraOrderList* create(UIItem* parent);
    void init();
    void setHidden(bool hide, bool immediate);
    void activate();
    void deactivate();
    std::uint8_t isActive() const { return active; }
    std::int32_t getCursorIndex() const { return cursor; }
    std::int32_t takeResult();
    std::uint32_t count() const { return entryCount; }
    Entry* getEntry(std::int32_t index);
    const Entry* getEntry(std::int32_t index) const;
    Entry* getCursorEntry() { return getEntry(cursor); }
    void clearTickMarks();
    std::int32_t getGroupPosition(std::int32_t index) const;
    std::int32_t getGroupSize(std::int32_t index) const;
    void getRowPosition(float out[2], std::int32_t index, bool animated) const;
    float getRowAlpha(std::int32_t index, bool wholeGroup) const;

    // The none entry, then every order of every available character, in
    // order of sort key and character; the cursor back on the remembered
    // character.
    void build();
    // Page, cursor, confirm (the index) and cancel; kNothing without input.
    std::int32_t handleInput();
    void scrollToCursor(std::int32_t index);
    void setCursorIndex(std::int32_t index);
    void setTickMark(std::uint16_t charId, std::uint8_t value);
    void setSkipInput(std::uint8_t value) { skipInput = value; }
    void setHighlightMode(std::int32_t mode) { highlightMode = mode; }
    void setIconTexture(Zizuz::PRendering::PTexture2D* texture) { iconTexture = texture; }
    void setEntry(std::int32_t index, const Entry& entry);
    // Appends an entry (refused with a log line when full).
    bool appendEntry(const Entry& entry);
    // Whether the group highlight is drawn in the mode and activity.
    bool highlightAllowed() const;

    bool update(float dt) override;
    void render() override;

    UIItem* root = nullptr;
    UIItem_Frame* frame = nullptr;
    UIItem_VScrollbar* scrollBar = nullptr;
    std::uint8_t hidden = 1;
    Zizuz::PRendering::PTexture2D* iconTexture = nullptr;
    Entry entries[kCapacity];
    std::uint32_t entryCount = 0;
    std::int16_t selectedId = static_cast<std::int16_t>(kNoneId);
    std::int32_t cursor = 0;
    std::int32_t highlightMode = 1;
    std::uint8_t active = 0;
    std::uint8_t skipInput = 0;
    std::uint8_t upHeld = 0;
    std::uint8_t downHeld = 0;
    std::int32_t result = kInactive;
    LerpedValue<float> scroll;

private:
    void drawRow(float x, float y, const Entry& entry, bool firstOfGroup, float fontSize, float rowWidth,
                 float rowHeight, const float* colour);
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

    bool update(float dt) override;
    void render() override;

    UIItem* root = nullptr;
    UIItem_Frame* frame = nullptr;
    std::uint8_t hidden = 1;
    Zizuz::PRendering::PTexture2D* lineTexture = nullptr;
    const MagicRow* row = nullptr;
    std::int16_t m_orderId = -1;
    std::int16_t m_orderCharacter = -1;
    std::int32_t spare = -1;

private:
    void drawTitle(const MagicRow* shown, float x, float y, float width, const float* colour);
    void drawDescription(const MagicRow* shown, float x, float y, float width, const float* colour);
};
