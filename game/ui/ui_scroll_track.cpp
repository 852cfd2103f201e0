/*
 * Draws a list's scroll bar from two neighbouring columns of the window sheet, the track first and
 * the thumb over it. Each bar is stacked from three pieces, and piece turns their texel positions
 * into the fractions of the sheet that the draw call takes.
 */
#include "game/ui/ui_scroll_track.h"

#include <algorithm>

#include "game/ui/ui_draw.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

void piece(PTexture2D* texture, float x, float y, float height, float u, float v1, float v2, const float* colour,
           const float* add) {
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    (void)UIDraw::textureRect(texture, x, y, x + 24.0f, y + height, u / tw, v1 / th, (u + 24.0f) / tw, v2 / th, 0.0f,
                              colour, add, nullptr, 0);
}

// The three pieces from column u: a cap, the middle stretched, a cap.
void bar(PTexture2D* texture, float x, float y, float middle, float u, const float* colour, const float* add) {
    piece(texture, x, y, 24.0f, u, 392.0f, 416.0f, colour, add);
    piece(texture, x, y + 24.0f, middle, u, 416.0f, 448.0f, colour, add);
    piece(texture, x, y + 24.0f + middle, 24.0f, u, 448.0f, 472.0f, colour, add);
}

}  // namespace

void UIScrollTrack::draw(const UIItem& list, float x, float y, float length, float thumbY, float thumbMiddle) {
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow1);
    const UIItem::Vector4 c = list.getWorldColor(true);
    const UIItem::Vector4 a = list.getWorldAddColor();
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float add[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
    // The track's length includes its two 24-high caps, so a length of 200 leaves a middle of 152.
    // Below 48 the middle stays at 0 and the caps keep their full size.
    bar(sheet, x, y, std::max(0.0f, length - 48.0f), 96.0f, colour, add);
    // thumbMiddle leaves the caps out, so the thumb is 48 taller than this value.
    bar(sheet, x, thumbY, std::max(0.0f, thumbMiddle), 120.0f, colour, add);
}
