// An entry of the title's menus: an atlas cell with its selected row below
// it, a bar and two glows that open when the entry is selected, and the
// entry's label drawn beside the cell while its anchor is visible.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Sprite;
class UIItem_Sprite2;
namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_TitleItem : public UIItem {
public:
    static constexpr float kCellWidth = 448.0f;
    static constexpr float kCellHeight = 72.0f;

    UIItem_TitleItem() = default;
    ~UIItem_TitleItem() override;

    // The texel origin of an atlas cell.
    static Vector2 cellOrigin(std::int32_t cell);
    void build(Zizuz::PRendering::PTexture2D* atlas, std::int32_t cell, const char* label);
    void setSelected(bool on);
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* atlas = nullptr;
    UIItem_Sprite* bar = nullptr;
    UIItem_Sprite* glow1 = nullptr;
    UIItem_Sprite* glow2 = nullptr;
    UIItem_Sprite2* cell = nullptr;
    char* label = nullptr;
    UIItem* anchor = nullptr;
    std::int32_t cellIndex = 0;
    bool selected = false;
};
