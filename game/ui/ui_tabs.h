// The tab manager: a row of tab sprites over a background bar, with an
// emblem, two bobbing arrows showing the buttons that step the tabs, and a
// marker over the current tab. List widgets embed one; camp and shop
// screens make their own.
#pragma once

#include <cstdint>

#include "game/ui/ui_sprite.h"

class UIItem_Line;
class UIItem_WaveSprite;

class UI_TabMgr : public UIItem {
public:
    class UIItem_Tab : public UIItem_Sprite {
    public:
        std::int32_t tabValue = 0;
    };

    static constexpr std::uint32_t kEmblem = 0;
    static constexpr std::uint32_t kBackBar = 1;
    static constexpr std::uint32_t kLeftArrow = 2;
    static constexpr std::uint32_t kRightArrow = 3;
    // How far the current tab stands above the others.
    static constexpr float kRaise = -14.0f;

    UI_TabMgr() = default;
    ~UI_TabMgr() override;

    void init(UIItem* parent);
    // A tab over the rectangle showing the texel rectangle (a null texture:
    // the system UI image). False, nothing added, when it cannot be made.
    bool addTab(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                Zizuz::PRendering::PTexture2D* texture, float x, float y, std::int32_t tabValue);
    // Lays the tabs out at the kind's pitch with bar, emblem and arrows, and
    // centres the row in the parent.
    void layoutTabs(std::int16_t kind, float leftMargin, float rightMargin);
    void relayout();
    // -1, -1: beside the first and last tab.
    void placeArrows(float leftX, float rightX);
    void setCurrent(std::int32_t index);
    // Eases the current tab down and the next one (by amount, wrapping) up.
    void stepTab(std::int16_t amount);
    void release();

    bool update(float dt) override;
    void render() override;
    void renderTabs();

    std::uint32_t getTabCount() const { return tabCount; }
    UIItem_Tab* getTab(std::uint32_t n) const { return n < tabCount ? tabList[n] : nullptr; }
    std::uint32_t getVisibleCount() const { return visibleCount; }
    UIItem* getVisible(std::uint32_t n) const { return n < visibleCount ? tabItems[n] : nullptr; }

    Zizuz::PRendering::PTexture2D* cursorTexture = nullptr;
    float cursorWidth = 128.0f, cursorHeight = 72.0f;
    float cursorSrcX = 1216.0f, cursorSrcY = 648.0f;
    std::int16_t tabKind = 0;
    std::uint32_t current = 0;
    std::uint8_t glowCurrent = 0;
    std::uint8_t withEmblem = 1;
    UIItem* decorations[4] = {};
    UIItem_Tab** tabList = nullptr;
    std::uint32_t tabCount = 0;
    float leftMargin = 0.0f, rightMargin = 0.0f;
    float spacing = 106.0f;
    UIItem** tabItems = nullptr;
    std::uint32_t visibleCount = 0;
    // The tabs the last layout shows, under the layout's name.
    UIItem* const* visibleTabs() const { return tabItems; }

private:
    void makeArrows();
};
