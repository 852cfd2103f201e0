#include "game/draw/three_slice.h"

#include <cstring>

#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;

void drawThreeSlice(PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX, float srcY,
                    float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                    const float* addColour, float height, float scaleX, std::uint32_t drawFlags) {
    // Callers pass their sheet; one without a texture has no size to take
    // the source from.
    if (texture == nullptr) {
        return;
    }
    const float texelsWide = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float texelsHigh = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    const float h = height > 0.0f ? height : srcHeight;
    const float middle = width - leftCapWidth - rightCapWidth > 0.0f ? width - leftCapWidth - rightCapWidth : 0.0f;
    const float v0 = srcY / texelsHigh;
    const float v1 = (srcY + srcHeight) / texelsHigh;
    struct Part {
        float screenWidth;
        float srcLeft;
        float srcWidth;
    };
    const Part parts[3] = {{leftCapWidth, srcX, leftCapWidth},
                           {middle, srcX + leftCapWidth, middleSrcWidth},
                           {rightCapWidth, srcX + leftCapWidth + middleSrcWidth, rightCapWidth}};
    float left = x;
    for (const Part& part : parts) {
        const float w = part.screenWidth * scaleX;
        (void)drawTexture(texture, left, y, 0.0f, 0.0f, w, h, part.srcLeft / texelsWide, v0,
                          (part.srcLeft + part.srcWidth) / texelsWide, v1, 0.0f, colour, addColour, drawFlags);
        left += w;
    }
}

void drawThreeSliceSymmetric(PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX,
                             float srcY, float capWidth, float middleSrcWidth, const float* colour,
                             const float* addColour, float height, float scaleX, std::uint32_t drawFlags) {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    if (colour != nullptr) {
        std::memcpy(tint, colour, sizeof tint);
    }
    if (addColour != nullptr) {
        std::memcpy(add, addColour, sizeof add);
    }
    drawThreeSlice(texture, x, y, width, srcHeight, srcX, srcY, capWidth, middleSrcWidth, capWidth,
                   colour != nullptr ? tint : nullptr, addColour != nullptr ? add : nullptr, height, scaleX, drawFlags);
}
