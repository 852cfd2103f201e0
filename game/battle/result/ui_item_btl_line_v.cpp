/*
 * Keeps a texture strip and draws it as a vertical three-slice bar. setData must run before render
 * has anything to show, since the texture is null until then.
 */
#include "game/battle/result/ui_item_btl_line_v.h"

#include "game/draw/three_slice.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

void UIItem_BtlLineV::setData(float width, float height, float texelLeft, float texelTop, float texelWidth,
                              std::int16_t cap, std::int16_t middle, Zizuz::PRendering::PTexture2D* image) {
    // The duration of 0 makes the size current at once. render reads it back through getSize, so a
    // later sizeTo stretches the bar without another setData.
    sizeTo(width, height, 0.0f, 0);
    stripLeft = texelLeft;
    stripRight = texelLeft + texelWidth;
    stripTop = texelTop;
    capHeight = cap;
    middleHeight = middle;
    texture = image != nullptr ? image : UIServices::systemTexture(UIServices::kImageWindow4);
}

void UIItem_BtlLineV::render() {
    if ((getFlags() & kHidden) != 0 || texture == nullptr) {
        return;
    }
    const WorldState& world = getWorldState();
    const Vector2 at = world.positionWithOffset();
    const Vector2 extent = getSize();
    const float colour[4] = {world.color.getX(), world.color.getY(), world.color.getZ(), world.color.getW()};
    const float add[4] = {world.addColor.getX(), world.addColor.getY(), world.addColor.getZ(),
                          world.addColor.getW()};
    // With caps of 8 a bar 48 high leaves 32 for the stretched middle.
    drawThreeSliceVerticalSymmetric(texture, at.getX(), at.getY(), extent.getY(), stripRight - stripLeft, stripLeft,
                                    stripTop, static_cast<float>(capHeight), static_cast<float>(middleHeight),
                                    colour, add, extent.getX(), UIDraw::texture);
}
