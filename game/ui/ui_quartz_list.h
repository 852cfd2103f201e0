// A character's quartz slots on the equipment board as a camp-menu list:
// the upper box holds the two cores, the lower one the seven slots, each
// box with its header ornament; rows name the quartz and its level.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;
class UIItem_Sprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_QuartzList : public UIItem {
public:
    static constexpr std::int16_t kLastCell = 8;
    static constexpr float kRowPitch = 48.0f;

    UIItem_QuartzList() = default;
    ~UIItem_QuartzList() override;

    // Both sheets are needed; a null one is logged and the boxes are built
    // anyway.
    static UIItem_QuartzList* create(UIItem* parent, Zizuz::PRendering::PTexture2D* sheetA,
                                     Zizuz::PRendering::PTexture2D* sheetB);
    void releaseChildren();

    // Mode 1 (detail view): the cores cannot be selected.
    std::int16_t firstCell() const { return mode == 1 ? 2 : 0; }
    void cursorDown();
    void cursorUp();
    void cursorLeft();
    void cursorRight();
    Vector2 getCursorPosition() const override;
    // The character whose board is listed; its slots line by line unless -1.
    void setChr(std::int16_t chr);
    // The line art of the board's runs, each row's text by the view, the
    // slot-level icons and the cursor's highlight.
    void drawRows();
    // The slot-level view's footer: EP now and after the next level.
    void drawLevelFooter();

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheetA = nullptr;
    Zizuz::PRendering::PTexture2D* sheetB = nullptr;
    UIItem_Frame* upperFrame = nullptr;
    UIItem_Frame* lowerFrame = nullptr;
    UIItem_Sprite* upperOrnament = nullptr;
    UIItem_Sprite* lowerOrnament = nullptr;
    // The character whose board is listed (-1 none).
    std::int16_t charId = -1;
    std::int16_t boardId = 0;
    std::int16_t mode = 0;
    std::int16_t cursor = 0;
    std::int16_t rowHeight = 36;
    // The listed slots (0xFFFF an empty row), their elements and lines.
    std::uint16_t boardSlots[9] = {0, 1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::int16_t slotTypes[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int16_t slotLines[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
