// What the mini-game manager asks of the application that holds it: the
// mode word it holds at 0 while a game runs, the scenario values of the
// shooter layout, and the inventory, texts and drawing of the fishing
// spot's prompt. The application installs its own at construction.
#pragma once

#include <cstdint>

class MinigameHost {
public:
    virtual ~MinigameHost() = default;
    virtual std::int32_t getModeWord() const = 0;
    virtual void setModeWord(std::int32_t value) = 0;
    virtual bool checkFlag(std::uint16_t flag) const = 0;
    virtual std::int32_t getWork(std::uint32_t work) const = 0;
    virtual std::uint32_t getPartyItemCount(std::uint16_t item) const = 0;
    // The field's player rides (its riding state is not 0).
    virtual bool isPlayerRiding() const = 0;
    // The icon of an item's row; false when the item table has no row.
    virtual bool findItemIcon(std::uint16_t item, std::int32_t* icon) const = 0;
    // A text of the text table, or null.
    virtual const char* findText(std::uint16_t id) const = 0;
    // The measured width of a tagged text at a size.
    virtual float measureTextWidth(const char* text, float size, std::int32_t formatFlags) = 0;
    // White text with a black second colour.
    virtual void drawText(float x, float y, const char* text, float size, float alpha, std::int32_t formatFlags) = 0;
    virtual void drawIcon(std::int32_t icon, float x, float y, float width, float height, float scale) = 0;
};
