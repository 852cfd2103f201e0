// The row of character faces at the top of the camp menu screens: the
// characters in groups, each non-empty group under a header bar, scrolling
// sideways in a window of 15 places with the faces near its edges half
// transparent and the headers that scroll out to the left pinned to the
// window's edge for a while. A separate cursor widget marks the current
// character and glows.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class UIItem_WaveSprite;

class UIItem_CharList : public UIItem {
public:
    static constexpr std::int32_t kWindow = 15;
    static constexpr std::int32_t kGroups = 7;
    static constexpr std::uint32_t kCapacity = 64;
    static constexpr float kEntryWidth = 60.0f;
    static constexpr float kScrollTime = 0.1f;
    // Bits of build.
    static constexpr std::uint32_t kSetFirst = 0x1;
    static constexpr std::uint32_t kCompact = 0x2;
    static constexpr std::uint32_t kOwnPulse = 0x4;
    static constexpr std::uint32_t kSpecialEntry = 0x8;
    static constexpr std::uint32_t kPartyTeams = 0x10;
    static constexpr std::uint16_t kSpecialId = static_cast<std::uint16_t>(-8);

    ~UIItem_CharList() override;

    // A row of the list's own; past 15 rows a new one starts transparent.
    // Null when the list is full (logged).
    UIItem* addRow(std::uint16_t id, std::int16_t kind);
    void createArrows(float leftX, float rightX);
    void build(std::uint32_t flags);
    std::uint16_t getSelectedId() const;
    bool next();
    bool previous();
    void release();
    // Lays the entries out for the current top and moves the cursor widget;
    // a changed top (oldIndex not -1) scrolls over 0.1 s.
    void moveEntries(std::int32_t oldIndex);
    // The party selection's arrangement: the entries placed one step apart
    // from the top entry, groups of groupSize1-5 set off by their pitch and
    // gaps (groups 4 and 5 only in team mode); the entry under the cursor
    // raised. previousIndex -1: at once.
    void layoutEntries(std::int32_t previousIndex);
    // Unfocused: the cursor marks fade out and no entry is raised.
    void setFocus(bool unfocused, float duration, std::int32_t curve);
    // The group of an entry kind (0-6), -1 for kind 3.
    static std::int32_t groupOfKind(std::int16_t kind);

    bool update(float dt) override;
    void render() override;

    Zizuz::PArray<UIItem*> entries;
    Zizuz::PArray<std::int16_t> entryGroups;
    Zizuz::PArray<std::uint16_t> entryIds;
    UIItem* cursorWidget = nullptr;
    std::int16_t cursor = 0;
    std::int16_t top = 0;
    std::int32_t groupCounts[kGroups] = {};
    std::int32_t groupWidths[kGroups] = {};
    std::int32_t groupGap = 0;
    float totalWidth = 0.0f;
    std::int32_t labelWidth = 0;
    std::int32_t entryStep = 0;
    std::uint8_t showArrows = 0;
    std::uint8_t cursorPulse = 0;
    UIItem_WaveSprite* leftArrow = nullptr;
    UIItem_WaveSprite* rightArrow = nullptr;
    float scrollTime = 0.0f;
    float pulse = 0.0f;
    // Where the arrows stand (the window's edges when an arrow has no
    // sprite).
    float arrowX[2] = {-62.0f, 0.0f};
    // The top the entries were last laid out for.
    std::int16_t laidTop = 0;
    // The arrangement layoutEntries follows.
    UIItem* cursorEntry = nullptr;
    UIItem* cursorMarks[2] = {};
    std::int32_t groupSize1 = 0, groupSize2 = 0, groupSize3 = 0, groupSize4 = 0, groupSize5 = 0;
    std::int32_t firstWidth = 0, gap1 = 0, gap2 = 0, gap3 = 0, gap4 = 0, groupPitch = 0;
    // Seconds before the next input is taken.
    float inputWait = 0.0f;
    // The window's first entry under the arrangement's name.
    std::int16_t topIndex() const { return top; }

private:
    std::int32_t count() const { return static_cast<std::int32_t>(entries.count()); }
    float entryBaseX(std::int32_t index) const;
    float faceShift(std::int32_t group) const;
    float leftEdge() const;
    float rightEdge() const;
    void drawHeaders(float y, const float* colour, const float* add);
    void drawFaces();
};
