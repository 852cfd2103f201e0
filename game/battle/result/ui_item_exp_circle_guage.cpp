/*
 * Draws a ring, a gauge over it and a level number on top. setFill feeds the gauge, while the
 * level is a plain field that render formats each time, so the two are set separately. The item
 * owns both children, and its methods allow for either being null.
 */
#include "game/battle/result/ui_item_exp_circle_guage.h"

#include <cstdio>

#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

UIItem_ExpCircleGuage::UIItem_ExpCircleGuage(UIItem* parentItem) {
    setParent(parentItem);
    Zizuz::PRendering::PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow4);
    // Ring and gauge are neighbouring 96 by 96 cells of one sheet, laid on the same square from
    // -48 to 48, so they cover each other exactly around the item's origin.
    ring = UIItem_Sprite2::create(this, -48, -48, 48, 48, 832, 0, 928, 96, 0, 0, sheet, 1.0f);
    const float at[2] = {0.0f, 0.0f};
    gauge = UIItem_CircleGauge::create(this, -48, -48, 48, 48, 928, 0, 1024, 96, at, sheet, 1.0f);
    setFill(0.0f, 1.0f);
}

UIItem_ExpCircleGuage::~UIItem_ExpCircleGuage() {
    delete gauge;
    delete ring;
}

void UIItem_ExpCircleGuage::setFill(float value, float maximum) {
    if (gauge == nullptr) {
        return;
    }
    // A maximum of 0 or less zeroes the value as well, which leaves an empty gauge whatever value
    // was passed.
    gauge->maxValue = maximum > 0.0f ? maximum : 0.0f;
    gauge->value.set(maximum > 0.0f ? value : 0.0f, 0.0f, 0);
}

bool UIItem_ExpCircleGuage::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (ring != nullptr) {
        (void)ring->update(dt);
    }
    if (gauge != nullptr) {
        (void)gauge->update(dt);
    }
    return true;
}

void UIItem_ExpCircleGuage::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (ring != nullptr) {
        ring->render();
    }
    if (gauge != nullptr) {
        gauge->render();
    }
    // A 16-bit level has at most five digits, so 65535 and its terminator fit.
    char text[8];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(level));
    // The number follows the gauge's position, or the item's own when there is no gauge.
    const UIItem* anchor = gauge != nullptr ? static_cast<const UIItem*>(gauge) : this;
    const Vector2 at = anchor->getWorldPosition(true, true);
    const Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    drawBitmapText(at.getX(), at.getY(), text, 0.0f, 904.0f, 40.0f, 56.0f, 24.0f, 3,
                   UIServices::systemTexture(UIServices::kImageWindow4), colour, nullptr, 0,
                   56.0f * getWorldScale().getX(), nullptr);
}
