// The AT bar's parts as records: the sprites of an icon or a delay
// indicator, whose own values stand still while their owner moves. A part
// runs no update of its own: its owner keeps its own world state of the
// frame (composed once in the frame's update), and the draw works each
// part's world values out of it and hands them, with the part's sprite,
// straight to the renderer. The arithmetic and its order are the widget
// composition's, so the quads are the ones the parts' own updates would
// make. The bar's parts stand on the screen, do not shake and track
// nothing.
#pragma once

#include "game/ui/ui_item.h"

class UIItem_Sprite;

namespace AtPartQuads {

// The part, a child of the item whose world state of the frame is `up` and
// whose own colour channels are `upPlain`, with its own alpha `ownAlpha`
// and colour factor `ownMultiplier` (four floats): its quad written and
// drawn, unless it is hidden with its owner, transparent or has no sprite.
void drawChild(UIItem_Sprite* part, const UIItem::WorldState& up, const Zizuz::Math::Vector4& upPlain,
               float ownAlpha, const float* ownMultiplier);

// A part without a parent, never tinted, standing at (x, y) and drawn
// moved by (dx, dy) (a wave), with its own alpha, offset and scale.
void drawAt(UIItem_Sprite* part, float x, float y, float dx, float dy);

}  // namespace AtPartQuads
