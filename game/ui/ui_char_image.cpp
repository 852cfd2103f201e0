#include "game/ui/ui_char_image.h"

#include <cmath>

#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"

void UIItem_CampCharImage::render() {
    if (!outlined || sprite == nullptr) {
        UIItem_Sprite::render();
        return;
    }
    float colour[4];
    float specular[4];
    float position[3];
    for (int k = 0; k < 4; ++k) {
        colour[k] = sprite->m_colour[k];
        specular[k] = sprite->m_specular[k];
    }
    for (int k = 0; k < 3; ++k) {
        position[k] = sprite->m_position[k];
    }
    // Sixteen dark copies around the picture, 5 units out.
    for (int k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * 22.5f * 3.14159265f / 180.0f;
        sprite->m_colour[0] = sprite->m_colour[1] = sprite->m_colour[2] = 0.0f;
        sprite->m_colour[3] = 0.2f;
        for (float& value : sprite->m_specular) {
            value = 1.0f;
        }
        sprite->m_position[0] = position[0] + 5.0f * std::cos(angle);
        sprite->m_position[1] = position[1] + 5.0f * std::sin(angle);
        UIItem_Sprite::render();
    }
    for (int k = 0; k < 4; ++k) {
        sprite->m_colour[k] = colour[k];
        sprite->m_specular[k] = specular[k];
    }
    for (int k = 0; k < 3; ++k) {
        sprite->m_position[k] = position[k];
    }
    UIItem_Sprite::render();
}

UIItem_SpriteCharaImage* UIItem_SpriteCharaImage::create(UIItem* parentItem, std::int32_t x1, std::int32_t y1,
                                                         std::int32_t x2, std::int32_t y2, std::int32_t outerCap,
                                                         std::int32_t innerCap, std::int32_t uStart,
                                                         std::int32_t vStart, std::int32_t spareA,
                                                         std::int32_t spareB, Zizuz::PRendering::PTexture2D* texture) {
    UIItem_SpriteCharaImage* item = new UIItem_SpriteCharaImage;
    if (item == nullptr) {
        return nullptr;
    }
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    item->layoutSpare[0] = spareA;
    item->layoutSpare[1] = spareB;
    item->buildStrip(f(x1), f(y1), f(y2), f(outerCap), f(innerCap), f(uStart), f(vStart));
    if (item->makeSprite()) {
        item->sprite->m_texture = texture;
        item->uploadStrip();
    }
    item->setCursorRect(f(x1), f(y1), f(x2), f(y2));
    item->setParent(parentItem);
    return item;
}

std::int32_t UIItem_SpriteCharaImage::middleWidth(std::int32_t outerCap, std::int32_t innerCap) {
    const std::int32_t sheet = static_cast<std::int32_t>(kSheetSize);
    return 2 * outerCap + 2 * innerCap + 496 <= sheet ? 496 : sheet - 2 * outerCap - 2 * innerCap;
}

void UIItem_SpriteCharaImage::buildStrip(float x, float top, float bottom, float outerCap, float innerCap,
                                         float uStart, float vStart) {
    const float middle = static_cast<float>(
        middleWidth(static_cast<std::int32_t>(outerCap), static_cast<std::int32_t>(innerCap)));
    const float widths[5] = {outerCap, innerCap, middle, innerCap, outerCap};
    const float v0 = vStart / kSheetSize;
    float left = 0.0f;
    float* out = vertices;
    for (float width : widths) {
        const float xs[2] = {x + left, x + left + width};
        const float us[2] = {(uStart + left) / kSheetSize, (uStart + left + width) / kSheetSize};
        const float ys[2] = {top, bottom};
        const float vs[2] = {v0, 1.0f};
        const int corners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (const auto& corner : corners) {
            const float vertex[kFloatsPerVertex] = {xs[corner[0]], ys[corner[1]], 0.0f, us[corner[0]], vs[corner[1]],
                                                    1.0f, 1.0f, 1.0f, 1.0f};
            for (float value : vertex) {
                *out++ = value;
            }
        }
        left += width;
    }
}

void UIItem_SpriteCharaImage::uploadStrip() {
    if (sprite != nullptr) {
        (void)UIDraw::mesh(sprite, vertices, kVertexCount, nullptr, 0, 2);
    }
}
