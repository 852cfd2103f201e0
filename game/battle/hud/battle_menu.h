// The battle menu (craft, arts, item and brave-order lists) as the command
// phase fills, opens and reads it: its entries with their names, cost texts,
// icons and states, its tabs and title, the help line, the cursor and the
// frame's input result. Its frame, rows and scrolling pictures come with
// the battle command menu.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class BattleMenu : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kNameLength = 127;
    static constexpr std::uint32_t kCostLength = 31;
    static constexpr std::uint32_t kHelpLength = 383;
    static constexpr std::uint32_t kTitleLength = 127;
    static constexpr std::uint32_t kTabs = 4;
    // Entry states: usable, greyed, flagged by the item-flag list.
    static constexpr std::int32_t kUsable = 0;
    static constexpr std::int32_t kGreyed = 3;
    static constexpr std::int32_t kFlagged = 19;
    // Input results besides an entry's index.
    static constexpr std::int32_t kNothing = -1;
    static constexpr std::int32_t kCancelled = -2;
    static constexpr std::int32_t kPointerReset = -10;

    struct Entry {
        char name[kNameLength + 1] = {};
        char cost[kCostLength + 1] = {};
        std::int32_t index = 0;
        std::uint8_t mark = 0;
        std::int32_t icon = -1;
        std::int32_t state = kUsable;
        std::int32_t colorState = 0;
    };
    struct Tab {
        std::int32_t id = 0;
        char label[32] = {};
    };

    explicit BattleMenu(std::int32_t kind) : kind(kind) {}
    // Every entry and tab gone, the cursor at the top, closed.
    void clear();
    void setStyle(std::int32_t value) { style = value; }
    // Name and cost are cut at their lengths.
    void addBattleMenuItem(const char* name, const char* cost, std::int32_t index, bool mark, std::int32_t icon,
                           std::int32_t state, std::int32_t colorState);
    void addTab(std::int32_t id, const char* label);
    void open(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows, std::int32_t listKind,
              const char* title);
    void close() { isOpen = 0; }
    void hide() { hidden = 1; }
    // The frame's input for the list: Up and Down move the cursor (wrapping),
    // confirm takes the entry under it (a greyed one is refused), cancel
    // gives -2; -1 when nothing was chosen. The cursor-moved flag tells
    // whether this frame moved it.
    std::int32_t input(std::int32_t listKind, std::uint32_t listCount);
    // The entry under the cursor, or null.
    const Entry* highlighted() const;
    void setHelpText(const char* text);
    const char* getHelpText() const { return helpText; }
    std::uint32_t entryCount() const { return entries.count(); }
    const Entry& entry(std::uint32_t n) const { return entries[n]; }
    // The efficacy table of the elements against the living enemies: 100
    // for every element until the battle's information windows fill it.
    void resetEfficacy();
    std::int32_t efficacyOf(std::uint32_t element) const { return element < 8 ? efficacy[element] : 100; }

    std::int32_t kind = 0;
    std::uint8_t isOpen = 0;
    std::uint8_t hidden = 0;
    std::uint8_t cursorMoved = 0;
    std::int32_t cursor = 0;
    std::int32_t pointerIndex = -1;
    std::int32_t listKind = 0;
    std::int32_t style = 0;
    std::int32_t layout[4] = {};
    char title[kTitleLength + 1] = {};
    char helpText[kHelpLength + 1] = {};
    Tab tabs[kTabs];
    std::uint32_t tabCount = 0;
    std::int32_t efficacy[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    Zizuz::PArray<Entry> entries;
};
