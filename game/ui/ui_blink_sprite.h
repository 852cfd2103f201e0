// A two-image sprite that blinks: while its blink clock runs, its colour is
// the blink colour at an alpha pulsing between 0 and 1 once every 2 seconds
// (its source rectangles stay as set).
#pragma once

#include "game/ui/ui_sprite.h"

class UIItem_BlinkSprite2 : public UIItem_Sprite2 {
public:
    UIItem_BlinkSprite2() = default;
    ~UIItem_BlinkSprite2() override = default;

    // Starts the blink from its first frame; a negative time stops it.
    void setBlink(float time, float red, float green, float blue);
    bool update(float dt) override;

    // Seconds into the blink; negative: not blinking.
    float blinkTime = -1.0f;
    float blinkRed = 1.0f;
    float blinkGreen = 1.0f;
    float blinkBlue = 1.0f;
};
