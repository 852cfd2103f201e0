/*
 * Shows a count as a row of pips beside an icon or, for the special index, beside a frame. The
 * constructor chooses the layout and makes the sprites, and setPips turns the count and its flags
 * into a cell, a colour and an added colour for each pip. While blinking, update swings the alpha
 * of the added colour, and render draws either the pips or a question mark for a negative count.
 * The sprites belong to this object, while the owner window is only read for its position and
 * width.
 */
#include "game/battle/hud/target_info_point.h"

#include <algorithm>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/draw/custom_sprite.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr float kUnknownSize = 32.0f;
constexpr float kUnknownRise = 3.2f;
constexpr float kBlinkTime = 0.5f;
constexpr std::uint32_t kBlackShadow = 0xFF000000u;

}  // namespace

TargetInfoPoint::TargetInfoPoint(std::uint8_t index, const CustomSprite* ownerWindow, const BattleTable* table,
                                 UIScript* ui)
    : special(index == kSpecial ? 1 : 0), owner(ownerWindow), m_ui(ui) {
    using namespace BattleUiRows;
    float pipX = 0.0f;
    float spacing = 0.75f;
    // Only one of icon and frame is ever made, so the other stays null and later code checks both.
    if (special == 0) {
        const BattleUIData* iconRow = find(table, kIconRow);
        icon = makeSprite(iconRow, ui, this, 1.0f);
        if (icon != nullptr) {
            icon->moveTo(0.0f, 0.0f, 0.0f, 0);
            // The index chooses the cell of the icon image, so one table row serves all the
            // ordinary indices.
            showCell(icon, iconRow, ui, index, 0);
        }
        m_pipRow = find(table, kPipRow);
        sizeTo(BattleUiRows::position(iconRow).getX(), height(iconRow), 0.0f, 0);
        pipX = width(iconRow);
    } else {
        const BattleUIData* frameRow = find(table, kFrameRow);
        frame = makeSprite(frameRow, ui, this, 1.0f);
        if (frame != nullptr) {
            frame->moveTo(-4.0f, 0.0f, 0.0f, 0);
        }
        m_pipRow = find(table, kSpecialPipRow);
        sizeTo(width(frameRow), height(frameRow), 0.0f, 0);
        pipX = width(frameRow);
        spacing = 0.9f;
    }
    // The factor below 1 makes neighbouring pips overlap, and the cast drops the fraction so that
    // steps are whole: a width of 25 at 0.75 gives 18.75, used as 18.
    const float step = static_cast<float>(static_cast<std::int32_t>(width(m_pipRow) * spacing));
    pipX += BattleUiRows::position(m_pipRow).getX();
    for (std::uint32_t n = 0; n < kPips; ++n) {
        pips[n] = makeSprite(m_pipRow, ui, this, 1.0f);
        if (pips[n] != nullptr) {
            pips[n]->moveTo(pipX + step * static_cast<float>(n), BattleUiRows::position(m_pipRow).getY(), 0.0f, 0);
        }
    }
    // Comes last because it works through the icon, the pips and m_pipRow. It leaves every pip off
    // and the icon grey.
    setPips(0, false, false, false);
}

TargetInfoPoint::~TargetInfoPoint() {
    delete icon;
    delete frame;
    for (UIItem_Sprite* pip : pips) {
        delete pip;
    }
}

void TargetInfoPoint::setPips(std::int32_t value, bool blink, bool hidden, bool undisclosed) {
    // The value is narrowed to a signed byte before the cap, so callers must stay within -128 to
    // 127. Negative values are kept, as render reads them as a state instead of a number.
    count = std::min<std::int8_t>(static_cast<std::int8_t>(value), static_cast<std::int8_t>(kPips));
    // Hidden and undisclosed both override a blink request. This is set before isBlinking is
    // asked, so the order matters.
    blinkNext = blink && !hidden && !undisclosed ? 1 : 0;
    const bool blinking = isBlinking();
    for (std::uint32_t n = 0; n < kPips; ++n) {
        const auto i = static_cast<std::int32_t>(n);
        // The blinking pip is the one just after the lit ones: with a count of 3, pips 0 to 2 are
        // lit and pip 3 blinks. With a full count no index matches and none is marked.
        const bool blinkingPip = blinking && i == count;
        // The undisclosed cell wins over the count. The blinking pip uses the lit cell and differs
        // by its colours alone.
        m_cells[n] = undisclosed ? kUndisclosed : i < count || blinkingPip ? kOn : kOff;
        UIItem_Sprite* pip = pips[n];
        if (pip == nullptr) {
            continue;
        }
        BattleUiRows::showCell(pip, m_pipRow, m_ui, m_cells[n], 0);
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float add[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (undisclosed) {
            colour[1] = colour[2] = 0.5f;
            add[0] = add[3] = 1.0f;
        } else if (hidden) {
            add[0] = 0.5f;
            add[3] = 1.0f;
        } else if (blinkingPip) {
            colour[1] = 0.5f;
            colour[2] = 0.0f;
            add[0] = 0.3f;
            add[3] = 1.0f;
        }
        // The alpha is set to 1 at once, so a fade meant for the pips has to be applied after this
        // call.
        pip->colorTo(colour[0], colour[1], colour[2], colour[3], 0.0f, 0);
        pip->addColorTo(add[0], add[1], add[2], add[3], 0.0f, 0);
    }
    if (icon != nullptr) {
        // Only a count of exactly 0 dims the icon; negative counts leave it at full brightness.
        const float grey = count != 0 ? 1.0f : 0.5f;
        icon->colorTo(grey, grey, grey, 1.0f, 0.0f, 0);
    }
}

// The fade goes to the sprites and not to this item's own colour, which is why render takes the
// question mark's alpha from a pip.
void TargetInfoPoint::fadeTo(float alpha, float duration, std::int32_t curve) {
    for (UIItem* piece : {static_cast<UIItem*>(icon), static_cast<UIItem*>(frame)}) {
        if (piece != nullptr) {
            piece->fadeTo(alpha, duration, curve);
        }
    }
    for (UIItem_Sprite* pip : pips) {
        if (pip != nullptr) {
            pip->fadeTo(alpha, duration, curve);
        }
    }
}

bool TargetInfoPoint::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* piece : {static_cast<UIItem*>(icon), static_cast<UIItem*>(frame)}) {
        if (piece != nullptr) {
            (void)piece->update(dt);
        }
    }
    const bool blinking = isBlinking();
    for (UIItem_Sprite* pip : pips) {
        if (pip == nullptr) {
            continue;
        }
        const auto& add = pip->getAddColorValue();
        // A new swing starts only when the last has ended. setPips leaves the blinking pip's added
        // alpha at 1, so it first falls to 0 over half a second, then rises again, about one
        // second for a full cycle.
        if (blinking && !add.isRunning()) {
            const float alpha = add.current.getW() > 0.0f ? 0.0f : 1.0f;
            pip->addColorTo(add.current.getX(), add.current.getY(), add.current.getZ(), alpha, kBlinkTime, 0);
        }
        (void)pip->update(dt);
    }
    return true;
}

void TargetInfoPoint::drawUnknown(float x, float y, float alpha) const {
    UIDraw::text(x, y, "?", BattleEfficacy::kUnknownColour, alpha, kUnknownSize, 1.0f, kBlackShadow);
}

void TargetInfoPoint::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (icon != nullptr) {
        icon->render();
    }
    if (special != 0) {
        // This count makes a special point draw nothing at all, so it is tested before the frame
        // is drawn. An ordinary point does not test it.
        if (count == kPipsHidden) {
            return;
        }
        if (frame != nullptr) {
            frame->render();
        }
    }
    // Any other negative count replaces the whole row with one question mark, and the return keeps
    // the pips from being drawn over it.
    if (count < 0) {
        const UIItem_Sprite* first = pips[0];
        const Vector2 at = first != nullptr ? first->getWorldPosition(true, true) : getWorldPosition(true, true);
        const float alpha = first != nullptr ? first->getWorldAlpha(true) : getWorldAlpha(true);
        if (special == 0) {
            drawUnknown(at.getX() + 16.0f, at.getY() - kUnknownRise, alpha);
        } else {
            const Vector2 self = getWorldPosition(true, true);
            // A special point centres on the owner window instead of on its pips: a window at x
            // 100 with width 300 gives 250. Without an owner it uses its own x.
            const float x = owner != nullptr ? owner->m_position[0] + owner->m_width * 0.5f : self.getX();
            drawUnknown(x, self.getY() - kUnknownRise, alpha);
        }
        return;
    }
    for (UIItem_Sprite* pip : pips) {
        if (pip != nullptr) {
            pip->render();
        }
    }
}
