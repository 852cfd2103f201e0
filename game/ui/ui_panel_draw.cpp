#include "game/ui/ui_panel_draw.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/ui/ui_draw.h"

using Zizuz::PRendering::PTexture2D;

void drawNineSliceEx(PTexture2D* texture, float x, float y, float width, float height, float srcX, float srcY,
                     float leftW, float topH, float midW, float midH, float rightW, float bottomH, const float* colour,
                     const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    const float xs[4] = {x, x + leftW, x + leftW + std::max(0.0f, width - leftW - rightW),
                         x + leftW + std::max(0.0f, width - leftW - rightW) + rightW};
    const float ys[4] = {y, y + topH, y + topH + std::max(0.0f, height - topH - bottomH),
                         y + topH + std::max(0.0f, height - topH - bottomH) + bottomH};
    const float us[4] = {srcX / texW, (srcX + leftW) / texW, (srcX + leftW + midW) / texW,
                         (srcX + leftW + midW + rightW) / texW};
    const float vs[4] = {srcY / texH, (srcY + topH) / texH, (srcY + topH + midH) / texH,
                         (srcY + topH + midH + bottomH) / texH};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            (void)UIDraw::textureRect(texture, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row],
                                      us[column + 1], vs[row + 1], 0.0f, colour, addColour, nullptr, 0);
        }
    }
}

void drawNineSlice(PTexture2D* texture, float x, float y, float width, float height, float srcX, float srcY,
                   float cornerW, float cornerH, float midW, float midH, const float* colour, const float* addColour) {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    if (colour != nullptr) {
        std::copy(colour, colour + 4, tint);
    }
    if (addColour != nullptr) {
        std::copy(addColour, addColour + 4, add);
    }
    drawNineSliceEx(texture, x, y, width, height, srcX, srcY, cornerW, cornerH, midW, midH, cornerW, cornerH, tint,
                    add);
}

std::int32_t cookMarkCell(std::int32_t recipeId, std::int32_t aptitude) {
    std::uint32_t flags = 0;
    const KX3App* app = getApp();
    if (app != nullptr && recipeId >= 0 && recipeId < 48) {
        flags = app->getRecipeWord(static_cast<std::uint32_t>(recipeId));
    }
    switch (aptitude) {
    case 0: return (flags & 0x100u) != 0 ? 4 : 3;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
    }
}

void drawCookMark(PTexture2D* texture, std::int32_t recipeId, std::int32_t aptitude, float x, float y, float scale,
                  const float* colour, const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    const float left = static_cast<float>(cookMarkCell(recipeId, aptitude)) * 64.0f;
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    const float side = 64.0f * scale;
    (void)UIDraw::textureRect(texture, x, y, x + side, y + side, left / texW, 1344.0f / texH, (left + 64.0f) / texW,
                              1408.0f / texH, 0.0f, colour, addColour, nullptr, 0);
}

float drawFittedText(float x, float y, const char* text, std::uint32_t colour, float alpha, float fontSize,
                     float maxWidth) {
    if (text == nullptr) {
        return 1.0f;
    }
    const float width = UIDraw::textWidth(text, fontSize);
    const float scale = maxWidth > 0.0f && width > maxWidth ? maxWidth / width : 1.0f;
    UIDraw::text(x, y, text, colour, alpha, fontSize, scale);
    return scale;
}

std::uint32_t packColourWord(const float* colour) {
    const auto channel = [](float value) {
        const float clamped = std::clamp(value, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    return 0xFF000000u | (channel(colour[0]) << 16) | (channel(colour[1]) << 8) | channel(colour[2]);
}
