/*
 * Draws a framed box as nine quads sent straight to drawTextureRect, reading the sheet's size from
 * the texture itself. The screen edges and texture edges are worked out once, and the loops then
 * pair neighbouring edges row by row. The symmetric form only repeats its corner sizes for the
 * right and bottom and hands over to the general one. Neither has default colours, so both colour
 * arrays must be real.
 */
#include "game/ui/ui_panel_drawing.h"

#include <algorithm>

#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/sprite_renderer.h"

void drawNineSliceEx(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                     float srcY, float leftW, float topH, float midW, float midH, float rightW, float bottomH,
                     const float colour[4], const float addColour[4]) {
    // A sheet with a zero side is refused too, because both sides are divisors below.
    if (texture == nullptr || texture->m_width == 0 || texture->m_height == 0) {
        return;
    }
    const float columns[4] = {x, x + leftW, x + leftW + std::max(0.0f, width - leftW - rightW),
                              x + leftW + std::max(0.0f, width - leftW - rightW) + rightW};
    const float rows[4] = {y, y + topH, y + topH + std::max(0.0f, height - topH - bottomH),
                           y + topH + std::max(0.0f, height - topH - bottomH) + bottomH};
    const float w = static_cast<float>(texture->m_width);
    const float h = static_cast<float>(texture->m_height);
    const float us[4] = {srcX / w, (srcX + leftW) / w, (srcX + leftW + midW) / w, (srcX + leftW + midW + rightW) / w};
    const float vs[4] = {srcY / h, (srcY + topH) / h, (srcY + topH + midH) / h, (srcY + topH + midH + bottomH) / h};
    float c[4] = {colour[0], colour[1], colour[2], colour[3]};
    float a[4] = {addColour[0], addColour[1], addColour[2], addColour[3]};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            (void)drawTextureRect(texture, columns[column], rows[row], columns[column + 1], rows[row + 1], us[column],
                                  vs[row], us[column + 1], vs[row + 1], 0.0f, c, a, nullptr, 0);
        }
    }
}

void drawNineSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                   float srcY, float cornerW, float cornerH, float midW, float midH, const float colour[4],
                   const float addColour[4]) {
    // The colours are read here before the texture is tested, so they must be valid arrays even
    // when the texture is null.
    const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
    const float a[4] = {addColour[0], addColour[1], addColour[2], addColour[3]};
    drawNineSliceEx(texture, x, y, width, height, srcX, srcY, cornerW, cornerH, midW, midH, cornerW, cornerH, c, a);
}
