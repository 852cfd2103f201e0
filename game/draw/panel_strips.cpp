/*
 * Draws small panel pieces at once as textured quads. Source rectangles are given in texels and
 * divided by the texture's size to get texture coordinates, then each quad goes to the caller's
 * drawer, or to drawTexture when none is given. Nothing is kept between calls, and the drawer's
 * result is ignored.
 */
#include "game/draw/panel_strips.h"

#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// A size of 0 becomes 1, here and in texelsHigh, so the divisions by it stay finite.
float texelsWide(const PTexture2D* texture) {
    return texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
}

float texelsHigh(const PTexture2D* texture) {
    return texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
}

}  // namespace

// Source and destination widths are independent, so a piece can be stretched: widths 10, 50, 10
// from x = 100 start at 100, 110 and 160.
void drawSegmentRow(PTexture2D* texture, float x, float y, float height, float srcY, float srcHeight,
                    std::uint8_t count, const float* srcX, const float* srcWidth, const float* destWidth,
                    const float* colour, const float* addColour, PanelQuadDrawer drawer) {
    if (texture == nullptr || count == 0 || srcX == nullptr || srcWidth == nullptr || destWidth == nullptr) {
        return;
    }
    if (drawer == nullptr) {
        drawer = drawTexture;
    }
    const float tw = texelsWide(texture);
    const float th = texelsHigh(texture);
    const float v0 = srcY / th;
    const float v1 = (srcY + srcHeight) / th;
    for (std::uint8_t i = 0; i < count; ++i) {
        (void)drawer(texture, x, y, 0.0f, 0.0f, destWidth[i], height, srcX[i] / tw, v0, (srcX[i] + srcWidth[i]) / tw,
                     v1, 0.0f, colour, addColour, 0);
        x += destWidth[i];
    }
}

// The arrows move apart by the same amount: at p = 0.5 they stand at y - 3 and y + 27.
void drawScrollArrows(double playTime, PTexture2D* texture, float x, float y, const float* colour,
                      const float* addColour, PanelQuadDrawer drawer) {
    if (texture == nullptr) {
        return;
    }
    if (drawer == nullptr) {
        drawer = drawTexture;
    }
    // pulse has a period of 2 s; the arrows bob once a second.
    const float p = DrawMath::pulse(static_cast<float>(playTime * 2.0));
    const float tw = texelsWide(texture);
    const float th = texelsHigh(texture);
    (void)drawer(texture, x, y - 6.0f * p, 0.0f, 0.0f, 32.0f, 24.0f, 1152.0f / tw, 688.0f / th, 1184.0f / tw,
                 712.0f / th, 0.0f, colour, addColour, 0);
    (void)drawer(texture, x, y + 24.0f + 6.0f * p, 0.0f, 0.0f, 32.0f, 24.0f, 1152.0f / tw, 712.0f / th,
                 1184.0f / tw, 736.0f / th, 0.0f, colour, addColour, 0);
}
