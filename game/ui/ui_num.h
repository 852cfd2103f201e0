// The number widget: a text of at most 15 characters drawn from a strip of
// digit cells, built into one 96-vertex mesh only when the text (or the
// dimming) changes, with dimmed leading characters, per-glyph spacing and a
// shadow or outline.
#pragma once

#include <cstdint>

#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_sprite.h"

class UIItem_Num : public UIItem_Sprite {
public:
    static constexpr std::uint32_t kTextCapacity = 16;
    static constexpr std::uint32_t kVertexCount = 96;

    UIItem_Num() = default;
    ~UIItem_Num() override;

    static UIItem_Num* create(UIItem* parent, float glyphU, float glyphV, float glyphWidth, float glyphHeight,
                              float advance, std::int16_t align, float x, float y,
                              Zizuz::PRendering::PTexture2D* texture, float alpha);

    // Formats into at most 15 characters and rebuilds the mesh when the text
    // or the dimming reference changed. Nothing without a sprite texture;
    // without a free temporary buffer the old mesh and text stay.
    void setText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setNumber(std::int32_t number);
    // setText of one number through a constant format, formatting only when
    // the format or the number differs from the last one shown this way (a
    // row of cards rewrites unchanged numbers every frame).
    void setNumberText(const char* format, std::int32_t number);
    void render() override;

    char shownText[kTextCapacity] = {};
    float glyphU = 0.0f, glyphV = 0.0f;
    float glyphWidth = 0.0f, glyphHeight = 0.0f;
    float advance = 0.0f;
    float numScale = 1.0f;
    std::int16_t align = 0;
    std::int16_t outline = 0;
    std::int32_t dimReference = -1;
    std::int32_t builtDimReference = -1;
    std::int32_t value = 0;
    BitmapSpacingTable spacing;

private:
    // True when the shown text is the asked one afterwards.
    bool buildText(const char* text);

    // The constant format and the number last shown through setNumberText
    // (null: the text came another way).
    const char* numberFormat = nullptr;
    std::int32_t numberShown = 0;
    // The mesh's glyphs as quads, for the sprite's screen draws.
    SpriteQuadShape glyphQuads[kTextCapacity] = {};
};
