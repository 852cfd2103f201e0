// A number of the battle HUD drawn with one sprite per digit cut from a
// digit strip of a battle image (cells 0-9 the digits, 11 the plus sign,
// 12 the minus sign and the dash), used by the AT bar's delay plates and
// the status meters.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Sprite;
class UIScript;
struct BattleUIData;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIBtlNum : public UIItem {
public:
    static constexpr std::uint32_t kMaxDigits = 8;

    // The digits from the layout row's rectangles on the texture (null: the
    // row's image of the UI script); without a row or a texture the number
    // stays empty and draws nothing.
    UIBtlNum(std::uint32_t digitCount, const BattleUIData* row, bool withSign, bool leftAligned,
             Zizuz::PRendering::PTexture2D* texture, const UIScript* ui);
    ~UIBtlNum() override;

    // Shows the value (right-aligned unless left-aligned); zeroFill shows
    // leading zeros, dashes fills every digit with the dash.
    void setValue(std::int32_t shown, bool zeroFill, bool dashes);
    void offsetTo(float x, float y, float duration, std::int32_t curve) override;
    bool update(float dt) override;
    void render() override;

    std::uint32_t digitCount() const { return m_digitCount; }

    UIItem_Sprite* digits[kMaxDigits] = {};
    UIItem_Sprite* sign = nullptr;
    float advance = 0.0f;
    float cellStepU = 0.0f;
    float cellStepV = 0.0f;
    std::int32_t value = 0;
    std::uint8_t leftAligned = 0;
    std::uint8_t verticalStrip = 0;

private:
    void showCell(UIItem_Sprite* sprite, std::uint32_t cell);
    std::uint32_t m_digitCount = 0;
};
