// The AT bar's parts as records: the sprites of an icon or a delay
// indicator, whose own values stand still while their owner moves. A part
// runs no update of its own: its owner keeps its own world state of the
// frame (composed once in the frame's update) and a record of each part's
// own values, and the draw works each part's world values out of the two
// and hands them, with the part's sprite, straight to the renderer. The
// arithmetic and its order are the widget composition's, so the quads are
// the ones the parts' own updates would make. The bar's parts stand on the
// screen, do not shake and track nothing.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class CustomSprite;
class UIItem_Sprite;

namespace AtPartQuads {

// A part's own values, taken when its owner has made it (and again by
// whoever changes one of them).
struct Part {
    CustomSprite* sprite = nullptr;
    const float* worldMatrix = nullptr;
    std::uint32_t flags = 0;
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float degrees = 0.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float screenX = 0.0f, screenY = 0.0f;
    Zizuz::Math::Vector4 add = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    bool drawn = false;
};

// The record of the part (none drawn for a null part or one without a
// sprite).
Part capture(const UIItem_Sprite* part);

// The part, a child of the item whose world state of the frame is `up`,
// whose own colour channels are `upPlain` and which is hidden in its tree
// or not, with its own alpha `ownAlpha` and colour factor `ownMultiplier`
// (four floats): its quad written and drawn, unless it is hidden,
// transparent or has no sprite.
void drawChild(const Part& part, const UIItem::WorldState& up, const Zizuz::Math::Vector4& upPlain, bool upHidden,
               float ownAlpha, const float* ownMultiplier);

// A part without a parent, never tinted, standing at (x, y) and drawn
// moved by (dx, dy) (a wave), with its own alpha, offset and scale.
void drawAt(UIItem_Sprite* part, float x, float y, float dx, float dy);

}  // namespace AtPartQuads
