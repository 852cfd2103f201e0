/*
 * Draws an integer as a row of sprites that share one texture strip of glyph cells. The
 * constructor measures a cell and lays out the optional sign and the digits; setting a value
 * shifts each sprite's texture window to the right cell and shows or hides it. Each update hands
 * the number's colours to the glyphs before advancing them, and rendering draws sign and digits
 * unless the whole has faded.
 */
#include "game/battle/hud/ui_btl_num.h"

#include <algorithm>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/draw/custom_sprite.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

namespace {

// Cells 0 to 9 are the digits, and the minus cell also serves as the dash.
constexpr std::uint32_t kPlusCell = 11;
constexpr std::uint32_t kMinusCell = 12;
constexpr std::uint32_t kInheritMask = 0xC4000u;

// Anything below 10, negatives included, counts as one digit; 10 gives 2 and 12345 gives 5.
std::uint32_t decimalDigits(std::int32_t n) {
    std::uint32_t count = 1;
    for (std::int64_t v = n; v >= 10; v /= 10) {
        ++count;
    }
    return count;
}

}  // namespace

UIBtlNum::UIBtlNum(std::uint32_t digitCount, const BattleUIData* row, bool withSign, bool left,
                   Zizuz::PRendering::PTexture2D* texture, const UIScript* ui)
    : leftAligned(left ? 1 : 0) {
    // A texture passed in replaces the row's own image. With no row or no texture the constructor
    // stops before making any sprite.
    if (texture == nullptr) {
        texture = BattleUiRows::image(row, ui);
    }
    if (row == nullptr || texture == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    m_digitCount = std::min(digitCount, kMaxDigits);
    const float cellW = static_cast<float>(row->layout[kSourceRight] - row->layout[kSourceLeft]);
    const float cellH = static_cast<float>(row->layout[kSourceBottom] - row->layout[kSourceTop]);
    // The row's x position serves as extra spacing here: a cell 32 wide with -4 puts the digits 28
    // apart.
    advance = cellW + static_cast<float>(row->layout[kPosX]);
    // A cell's share of the texture: 32 texels on a width of 512 give a step of 0.0625.
    cellStepU = cellW / UIDraw::textureWidth(texture);
    cellStepV = cellH / UIDraw::textureHeight(texture);
    const auto make = [&](float x) {
        UIItem_Sprite* sprite = UIItem_Sprite::create(
            this, row->layout[kLeft], row->layout[kTop], row->layout[kRight], row->layout[kBottom],
            row->layout[kSourceLeft], row->layout[kSourceTop], row->layout[kSourceRight], row->layout[kSourceBottom],
            x, 0.0f, texture, 1.0f);
        if (sprite != nullptr) {
            // The mask is cleared on each glyph; update() passes the colours down by hand instead.
            sprite->clearFlags(kInheritMask);
        }
        return sprite;
    };
    // The sign takes the first place and moves the digits on by one: at a spacing of 28, three
    // digits stand at 28, 56 and 84, and the total width is 112.
    const float shift = withSign ? advance : 0.0f;
    if (withSign) {
        sign = make(0.0f);
    }
    for (std::uint32_t n = 0; n < m_digitCount; ++n) {
        digits[n] = make(shift + static_cast<float>(n) * advance);
    }
    sizeTo(static_cast<float>(m_digitCount + (withSign ? 1 : 0)) * advance, height(row), 0.0f, 0);
}

UIBtlNum::~UIBtlNum() {
    for (UIItem_Sprite* digit : digits) {
        delete digit;
    }
    delete sign;
}

// Every sprite is made on the same first cell, so a cell is picked by offset alone: cell 7 at a
// step of 0.0625 lies 0.4375 along the strip, down it when verticalStrip is set.
void UIBtlNum::showCell(UIItem_Sprite* sprite, std::uint32_t cell) {
    if (sprite == nullptr || sprite->sprite == nullptr) {
        return;
    }
    const float c = static_cast<float>(cell);
    if (verticalStrip != 0) {
        sprite->sprite->setUV(1.0f, 1.0f, 0.0f, c * cellStepV);
    } else {
        sprite->sprite->setUV(1.0f, 1.0f, c * cellStepU, 0.0f);
    }
}

void UIBtlNum::setValue(std::int32_t shown, bool zeroFill, bool dashes) {
    value = shown;
    const std::uint32_t count = decimalDigits(shown);
    // Dashes fill every cell, however short the number is.
    const std::uint32_t used = dashes ? m_digitCount : std::min(count, m_digitCount);
    for (std::uint32_t n = 0; n < m_digitCount; ++n) {
        if (digits[n] == nullptr) {
            continue;
        }
        // First pass: each digit goes back to a shown zero or to hidden, so nothing of a longer
        // earlier value remains when the second pass writes the used cells.
        if (zeroFill) {
            showCell(digits[n], 0);
            digits[n]->show();
        } else {
            digits[n]->hide();
        }
    }
    // Right alignment leaves the spare cells in front: 57 in four cells starts at cell 2,
    // left-aligned at cell 0.
    const std::uint32_t first = leftAligned != 0 ? 0 : m_digitCount - used;
    if (sign != nullptr) {
        // Zero takes the plus sign.
        showCell(sign, shown < 0 ? kMinusCell : kPlusCell);
    }
    std::int64_t rest = shown;
    for (std::uint32_t j = 0; j < used; ++j) {
        UIItem_Sprite* digit = digits[first + j];
        const std::uint32_t power = used - 1 - j;
        if (digit == nullptr || power > 8) {
            continue;
        }
        // Peels digits off from the highest place. For 57 the place is 10, giving 5 and leaving 7;
        // then the place is 1, giving 7.
        std::int64_t place = 1;
        for (std::uint32_t p = 0; p < power; ++p) {
            place *= 10;
        }
        const std::int64_t d = rest / place;
        rest -= d * place;
        // The clamp keeps the choice among the ten digit cells, so it cannot run on into the sign
        // cells.
        showCell(digit, dashes ? kMinusCell : static_cast<std::uint32_t>(std::clamp<std::int64_t>(d, 0, 9)));
        digit->show();
    }
}

// The number's own offset is repeated on every glyph, so sign and digits shift together over the
// same duration and curve.
void UIBtlNum::offsetTo(float x, float y, float duration, std::int32_t curve) {
    UIItem::offsetTo(x, y, duration, curve);
    for (UIItem_Sprite* digit : digits) {
        if (digit != nullptr) {
            digit->offsetTo(x, y, duration, curve);
        }
    }
    if (sign != nullptr) {
        sign->offsetTo(x, y, duration, curve);
    }
}

bool UIBtlNum::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Taken after the number's own update, so the glyphs get this step's colours and not the last
    // one's.
    const Vector4 colour = getWorldColor(true);
    const Vector4 add = getWorldAddColor();
    const auto step = [&](UIItem_Sprite* sprite) {
        if (sprite != nullptr) {
            BattleWidgets::holdColour(sprite, colour);
            BattleWidgets::holdAddColour(sprite, add);
            (void)sprite->update(dt);
        }
    };
    step(sign);
    for (UIItem_Sprite* digit : digits) {
        step(digit);
    }
    return true;
}

void UIBtlNum::render() {
    if (!(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (sign != nullptr) {
        sign->render();
    }
    for (UIItem_Sprite* digit : digits) {
        if (digit != nullptr) {
            digit->render();
        }
    }
}
