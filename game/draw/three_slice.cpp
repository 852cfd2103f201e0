/*
 * Draws a bar as three touching quads cut from one strip of a texture: a cap, a stretched middle
 * and another cap. The horizontal and vertical functions each turn texel rectangles into UVs, work
 * out the middle's length from what the caps leave, then walk the parts with a running edge so
 * that each starts where the last one ended. The symmetric variants copy the caller's colours into
 * a local and forward with one cap size used at both ends. No state is kept between calls.
 */
#include "game/draw/three_slice.h"

#include <cstring>

#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/sprite_renderer.h"

namespace {

// Holds the colours for the length of one call. A null argument stays a null pointer instead of
// becoming the default array, so the drawer can still tell "no colour given" from white. The
// pointers aim into the object itself: a copied Colours would point at the arrays of the one it
// was copied from, so keep it a plain local.
struct Colours {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    const float* colour = nullptr;
    const float* addColour = nullptr;

    Colours(const float* c, const float* a) {
        if (c != nullptr) {
            std::memcpy(tint, c, sizeof tint);
            colour = tint;
        }
        if (a != nullptr) {
            std::memcpy(add, a, sizeof add);
            addColour = add;
        }
    }
};

}  // namespace

using Zizuz::PRendering::PTexture2D;

void drawThreeSlice(PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX, float srcY,
                    float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                    const float* addColour, float height, float scaleX, std::uint32_t drawFlags) {
    // Callers pass their sheet; one without a texture has no size to take
    // the source from.
    if (texture == nullptr) {
        return;
    }
    // A texture that reports no size counts as 1 texel, which keeps the UV divisions below away
    // from zero.
    const float texelsWide = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float texelsHigh = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    const float h = height > 0.0f ? height : srcHeight;
    // Held at 0 when the caps alone exceed the width. The caps are not shrunk, so the bar then
    // comes out wider than asked: width 80 with two caps of 48 draws 96.
    const float middle = width - leftCapWidth - rightCapWidth > 0.0f ? width - leftCapWidth - rightCapWidth : 0.0f;
    // Texels to UVs: srcY 256 and srcHeight 32 on a sheet 1024 high give 0.25 to 0.28125.
    const float v0 = srcY / texelsHigh;
    const float v1 = (srcY + srcHeight) / texelsHigh;
    struct Part {
        float screenWidth;
        float srcLeft;
        float srcWidth;
    };
    // The source pieces lie side by side from srcX on. Caps use one number for screen and source
    // width, so at scaleX 1 they are drawn texel for pixel; the middle alone has two different
    // widths.
    const Part parts[3] = {{leftCapWidth, srcX, leftCapWidth},
                           {middle, srcX + leftCapWidth, middleSrcWidth},
                           {rightCapWidth, srcX + leftCapWidth + middleSrcWidth, rightCapWidth}};
    float left = x;
    for (const Part& part : parts) {
        // The scale applies to the screen side and leaves the UVs alone. Width 300 with caps of 48
        // has a middle of 204; at scaleX 0.5 the parts are 24, 102 and 24 wide, 150 together.
        const float w = part.screenWidth * scaleX;
        (void)drawTexture(texture, left, y, 0.0f, 0.0f, w, h, part.srcLeft / texelsWide, v0,
                          (part.srcLeft + part.srcWidth) / texelsWide, v1, 0.0f, colour, addColour, drawFlags);
        left += w;
    }
}

void drawThreeSliceSymmetric(PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX,
                             float srcY, float capWidth, float middleSrcWidth, const float* colour,
                             const float* addColour, float height, float scaleX, std::uint32_t drawFlags) {
    // Must be a named local: the pointers passed on refer to its arrays, which have to live until
    // the draw returns.
    const Colours copies(colour, addColour);
    drawThreeSlice(texture, x, y, width, srcHeight, srcX, srcY, capWidth, middleSrcWidth, capWidth, copies.colour,
                   copies.addColour, height, scaleX, drawFlags);
}

void drawThreeSliceVertical(PTexture2D* texture, float x, float y, float height, float srcWidth, float srcX,
                            float srcY, float topCapHeight, float middleSrcHeight, float bottomCapHeight,
                            const float* colour, const float* addColour, float width, PanelQuadDrawer drawer) {
    if (texture == nullptr) {
        return;
    }
    if (drawer == nullptr) {
        drawer = drawTexture;
    }
    const float texelsWide = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float texelsHigh = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    const float w = width > 0.0f ? width : srcWidth;
    const float u0 = srcX / texelsWide;
    const float u1 = (srcX + srcWidth) / texelsWide;
    // Shorter than its caps: the caps touch and there is no middle to draw.
    const float middle = height - topCapHeight - bottomCapHeight;
    struct Part {
        float screenHeight;
        float srcTop;
        float srcHeight;
    };
    const Part parts[3] = {{topCapHeight, srcY, topCapHeight},
                           {middle, srcY + topCapHeight, middleSrcHeight},
                           {bottomCapHeight, srcY + topCapHeight + middleSrcHeight, bottomCapHeight}};
    float top = y;
    for (const Part& part : parts) {
        // A part without height is skipped and does not advance `top`. Otherwise a negative middle
        // would pull the bottom cap up over the top one: height 60 with caps of 40 has a middle of
        // -20, and the caps still go to y and y + 40.
        if (part.screenHeight <= 0.0f) {
            continue;
        }
        (void)drawer(texture, x, top, 0.0f, 0.0f, w, part.screenHeight, u0, part.srcTop / texelsHigh, u1,
                     (part.srcTop + part.srcHeight) / texelsHigh, 0.0f, colour, addColour, 0);
        top += part.screenHeight;
    }
}

void drawThreeSliceVerticalSymmetric(PTexture2D* texture, float x, float y, float height, float srcWidth, float srcX,
                                     float srcY, float capHeight, float middleSrcHeight, const float* colour,
                                     const float* addColour, float width, PanelQuadDrawer drawer) {
    const Colours copies(colour, addColour);
    drawThreeSliceVertical(texture, x, y, height, srcWidth, srcX, srcY, capHeight, middleSrcHeight, capHeight,
                           copies.colour, copies.addColour, width, drawer);
}
