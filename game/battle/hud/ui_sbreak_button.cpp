/*
 * Draws the S-craft button from four layered sprites according to two fields set from outside,
 * mode and covered. The constructor places the button and hangs the other sprites under the base,
 * update runs the fill and the pulse, and render picks the layers to show.
 */
#include "game/battle/hud/ui_sbreak_button.h"

#include <initializer_list>

#include "game/battle/battle_ui_rows.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_sprite.h"

UISBreakButton::UISBreakButton(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* baseRow = find(table, kBaseRow);
    // The button stands at the base row's place; its sprites lie inside it.
    base = makeSprite(baseRow, ui, this, 1.0f);
    if (base != nullptr) {
        // The button itself moves to the row's place below, so the base goes to its origin;
        // otherwise the offset would count twice.
        base->moveTo(0.0f, 0.0f, 0.0f, 0);
        const auto& r = baseRow->layout;
        setCursorRect(r[kLeft], r[kTop], r[kRight], r[kBottom]);
    }
    moveTo(BattleUiRows::position(baseRow).getX(), BattleUiRows::position(baseRow).getY(), 0.0f, 0);
    UIItem* parent = base != nullptr ? static_cast<UIItem*>(base) : this;
    fill = makeSprite(find(table, kFillRow), ui, parent, 1.0f);
    glow = makeSprite(find(table, kGlowRow), ui, parent, 1.0f);
    cover = makeSprite(find(table, kCoverRow), ui, parent, 1.0f);
}

UISBreakButton::~UISBreakButton() {
    // The base goes last because the other three were made with it as their parent.
    delete cover;
    delete glow;
    delete fill;
    delete base;
}

bool UISBreakButton::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* item : {static_cast<UIItem*>(base), static_cast<UIItem*>(fill), static_cast<UIItem*>(glow),
                         static_cast<UIItem*>(cover)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    // The fill shows its full height with full CP, else nothing of it.
    if (fill != nullptr) {
        const float height = mode == kFull ? 1.0f : 0.0f;
        // Scaled only when the height differs, so the scale is not set anew every frame.
        if (fill->getScaleValue().current.getY() != height) {
            fill->scaleTo(1.0f, height, 0.0f, 0);
        }
    }
    if (mode >= kUsable && glow != nullptr && !glow->getColorValue().isRunning()) {
        const float alpha = glow->getColorValue().current.getW();
        // Each finished leg starts the opposite one: at 0.5 the glow fades to 0.25, and at 0.25,
        // which is not above the low mark, it rises to 0.5 again.
        glow->fadeTo(alpha > kGlowLow ? kGlowLow : kGlowHigh, kGlowLeg, 0);
    }
    return true;
}

void UISBreakButton::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (base != nullptr) {
        base->render();
    }
    if (mode > kNotUsable) {
        if (fill != nullptr && mode == kFull) {
            fill->render();
        }
        if (glow != nullptr) {
            // Additive blending is a shared drawing state, so it is switched off again before the
            // cover and later items are drawn.
            setPanelAdditiveBlend(true);
            glow->render();
            setPanelAdditiveBlend(false);
        }
    }
    if (covered != 0 && cover != nullptr) {
        cover->render();
    }
}
