/*
 * Runs a blink clock on top of the base item's update and, while it is not negative, recolours the
 * sprite every frame.
 */
#include "game/ui/ui_blink_sprite.h"

#include "game/draw/draw_math.h"

void UIItem_BlinkSprite2::setBlink(float time, float red, float green, float blue) {
    blinkTime = time;
    blinkRed = red;
    blinkGreen = green;
    blinkBlue = blue;
}

bool UIItem_BlinkSprite2::update(float dt) {
    // The item's own update only: the image rectangles do not animate.
    if (!UIItem::update(dt)) {
        return false;
    }
    if (blinkTime < 0.0f) {
        return true;
    }
    const float alpha = 2.0f * DrawMath::pulse(blinkTime);
    colorTo(blinkRed, blinkGreen, blinkBlue, alpha, 0.0f, 0);
    // Moving the clock last lets a blink set to 0 show time 0 first.
    blinkTime += dt;
    return true;
}
