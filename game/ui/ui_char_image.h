// Character pictures in the menus: the camp picture sprite, which can draw
// a soft outline around itself, and the stand-image strip, five quads cut
// from a character's 2048-texel picture sheet.
#pragma once

#include <cstdint>

#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_sprite.h"

class UIItem_CampCharImage : public UIItem_Sprite {
public:
    void render() override;

    std::uint8_t outlined = 0;
};

class UIItem_SpriteCharaImage : public UIItem_CampCharImage {
public:
    static constexpr std::uint32_t kVertexCount = 30;
    static constexpr std::uint32_t kFloatsPerVertex = 9;
    static constexpr float kSheetSize = 2048.0f;

    // The layout: the rectangle (x1, y1)-(x2, y2), then the strip's outer and
    // inner cap widths and its first texel column and row; the last two are
    // kept for the owner. The widget comes back without a sprite when none
    // can be made.
    static UIItem_SpriteCharaImage* create(UIItem* parent, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                           std::int32_t y2, std::int32_t outerCap, std::int32_t innerCap,
                                           std::int32_t uStart, std::int32_t vStart, std::int32_t spareA,
                                           std::int32_t spareB, Zizuz::PRendering::PTexture2D* texture);
    // The middle width of a strip with the caps.
    static std::int32_t middleWidth(std::int32_t outerCap, std::int32_t innerCap);
    // Fills the 30 vertices: columns x .. x + d, + e, + middle, + e, + d
    // from top to bottom, the texels advancing as the columns do from
    // (uStart, vStart) to the sheet's bottom.
    void buildStrip(float x, float top, float bottom, float outerCap, float innerCap, float uStart, float vStart);
    // Uploads the vertices to the sprite's mesh. While they are the five
    // white upright quads buildStrip makes, the sprite's screen draws join
    // the sprite renderer's quad batches (stripQuads holds them).
    void uploadStrip();
    // The strip built again from the parameters and uploaded.
    void rebuild(float x, float top, float bottom, float outerCap, float innerCap, float uStart, float vStart) {
        buildStrip(x, top, bottom, outerCap, innerCap, uStart, vStart);
        uploadStrip();
    }

    float vertices[kVertexCount * kFloatsPerVertex] = {};
    std::int32_t layoutSpare[2] = {};
    static constexpr std::uint32_t kStripQuads = kVertexCount / 6;
    SpriteQuadShape stripQuads[kStripQuads] = {};
};
