// The camp menu's own widget classes: the main-menu entry icons and plates.
#pragma once

#include "game/ui/ui_sprite.h"

class UIItem_CampButton : public UIItem_Sprite {
public:
    static UIItem_CampButton* create(UIItem* parent, float width, float height, float u0, float v0, float u1, float v1,
                                     Zizuz::PRendering::PTexture2D* texture);
};
