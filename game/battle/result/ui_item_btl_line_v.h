// The result panels' vertical bar: a strip of a texture cut into a top cap,
// a middle and a bottom cap (cap, middle, cap from the top of the strip),
// of which only the middle stretches to the bar's height.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_BtlLineV : public UIItem {
public:
    // Sizes the bar at once and stores the strip: texel columns texelLeft to
    // texelLeft + texelWidth from row texelTop, caps capHeight high (texels
    // and pixels alike) around a middle of middleHeight texels. A null
    // texture takes the system UI sheet.
    void setData(float width, float height, float texelLeft, float texelTop, float texelWidth, std::int16_t cap,
                 std::int16_t middle, Zizuz::PRendering::PTexture2D* image);
    // Three quads at the world position; nothing while the bar's own hidden
    // flag is set (its parents' are the caller's business).
    void render() override;

    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float stripLeft = 0.0f;
    float stripRight = 0.0f;
    float stripTop = 0.0f;
    std::int16_t capHeight = 0;
    std::int16_t middleHeight = 0;
};
