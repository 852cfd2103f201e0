/*
 * Draws character pictures as sprites, plain or over a ring of faint dark copies, and builds the
 * five-column strip mesh cut from a picture sheet. A strip's data runs from buildStrip, which
 * fills the vertices array, to uploadStrip, which sends it to the mesh and then describes the
 * columns as quads for batching. The vertices must be filled before the upload, an order that
 * create and rebuild keep. The outline borrows the sprite's own colour and position, so render
 * saves them first and puts them back.
 */
#include "game/ui/ui_char_image.h"

#include <cmath>

#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"

void UIItem_CampCharImage::render() {
    if (!outlined || sprite == nullptr) {
        UIItem_Sprite::render();
        return;
    }
    // The copies are made by changing the sprite's own fields; without this save the picture
    // itself would be drawn with the last copy's dark colour and shifted place.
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
        // Sixteen steps of 22.5 degrees close the circle: k = 0 shifts the copy by (5, 0) and k =
        // 4 by (0, 5). Each shift starts from the saved position, so the shifts do not add up.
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
    // The picture goes last so that it lies over its copies.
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
    // x2 is left out because the strip's width follows from its caps and middleWidth; x2 counts
    // only for the cursor rectangle below.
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
    // The strip may not get wider than the sheet. Caps of 100 and 200 take 600, so the middle has
    // its full 496; caps of 500 and 300 take 1600, and with 496 more that would pass 2048, so the
    // middle gets 448. The two caps must add up to at most 1024 for the result not to be negative.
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
        // Across, one unit shows one texel; down, the texels from vStart to the sheet's end are
        // stretched over whatever height top and bottom give.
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

namespace {

// The quad of six vertices as buildStrip lays them out (upper left, lower
// left, lower right; upper left, lower right, upper right), white: false
// for any other shape.
bool stripQuadOf(const float* v, SpriteQuadShape& out) {
    constexpr std::uint32_t k = UIItem_SpriteCharaImage::kFloatsPerVertex;
    const float* corner[6] = {v, v + k, v + 2 * k, v + 3 * k, v + 4 * k, v + 5 * k};
    // Exact comparison works because buildStrip copies shared corners from the same pairs of x, y,
    // u and v values.
    const auto same = [&](int a, int b) {
        return corner[a][0] == corner[b][0] && corner[a][1] == corner[b][1] && corner[a][3] == corner[b][3] &&
               corner[a][4] == corner[b][4];
    };
    for (const float* c : corner) {
        if (c[5] != 1.0f || c[6] != 1.0f || c[7] != 1.0f || c[8] != 1.0f) {
            return false;
        }
    }
    const float* upperLeft = corner[0];
    const float* lowerLeft = corner[1];
    const float* lowerRight = corner[2];
    const float* upperRight = corner[5];
    if (!same(0, 3) || !same(2, 4) || upperLeft[0] != lowerLeft[0] || upperLeft[3] != lowerLeft[3] ||
        lowerLeft[1] != lowerRight[1] || lowerLeft[4] != lowerRight[4] || upperRight[0] != lowerRight[0] ||
        upperRight[3] != lowerRight[3] || upperRight[1] != upperLeft[1] || upperRight[4] != upperLeft[4]) {
        return false;
    }
    // The unit quad's first corner is the lower left, as a glyph's.
    out = SpriteQuadShape{lowerLeft[0],  lowerLeft[1], lowerRight[0] - lowerLeft[0], upperLeft[1] - lowerLeft[1],
                          lowerLeft[3],  lowerLeft[4], lowerRight[3] - lowerLeft[3], upperLeft[4] - lowerLeft[4]};
    return true;
}

}  // namespace

void UIItem_SpriteCharaImage::uploadStrip() {
    // A failed mesh upload, or one column of another shape further down, ends the method before
    // setQuadList, so a partly refilled stripQuads is not handed over.
    if (sprite == nullptr || UIDraw::mesh(sprite, vertices, kVertexCount, nullptr, 0, 2) != 0) {
        return;
    }
    for (std::uint32_t q = 0; q < kStripQuads; ++q) {
        if (!stripQuadOf(vertices + q * 6 * kFloatsPerVertex, stripQuads[q])) {
            return;
        }
    }
    sprite->setQuadList(stripQuads, kStripQuads);
}
