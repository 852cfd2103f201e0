// Boxes and marks the information panels draw straight from a texture
// sheet in their render, without widgets: the nine-slice box, the panel
// scroll bar and the cook's aptitude mark. Source values are texels of the
// sheet; every quad goes through the widgets' drawing entry.
#pragma once

#include <cstdint>

class UIItem;

namespace Zizuz::PRendering {
class PTexture2D;
}

// A quad w x h at (x, y) from the texels (u, v)-(u + uw, v + vh) of the
// texture; nothing for a null texture.
void drawTexelQuad(Zizuz::PRendering::PTexture2D* texture, float x, float y, float w, float h, float u, float v,
                   float uw, float vh, const float* colour, const float* addColour);
// Additive blending for the quads that follow, or normal alpha blending
// again, on the renderer the sprites draw through.
void setPanelAdditiveBlend(bool additive);
// The item's world colour and additive colour.
void getWorldColours(const UIItem& item, float colour[4], float addColour[4]);
// Advances a glow phase that runs 0 to 2 seconds and wraps, and the glow
// it gives: low at 0, high at 1 s, low again at 2 s (a cosine-eased
// triangle).
void advancePulse(float& pulse, float seconds);
float pulseValue(float pulse, float low, float high);

// Nine quads: the corners keep their texel sizes, the middle column and row
// stretch (a middle of 0 texels stretches one texel line). A box narrower
// than its corners draws them overlapping. A null texture draws nothing.
void drawNineSliceEx(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                     float srcY, float leftW, float topH, float midW, float midH, float rightW, float bottomH,
                     const float* colour, const float* addColour);
// Right and bottom as wide as left and top.
void drawNineSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                   float srcY, float cornerW, float cornerH, float midW, float midH, const float* colour,
                   const float* addColour);
// The cell of the cook mark sheet (row 1344, 64 texels a cell) for a
// recipe and an aptitude: aptitude 0 is 4 once the recipe's flag 0x100 is
// set, else 3; 2 is 3; 3 is 2; anything else 0. Recipes outside 0-47 read
// no flags.
std::int32_t cookMarkCell(std::int32_t recipeId, std::int32_t aptitude);
// The mark 64 x scale square at (x, y).
void drawCookMark(Zizuz::PRendering::PTexture2D* texture, std::int32_t recipeId, std::int32_t aptitude, float x,
                  float y, float scale, const float* colour, const float* addColour);
// A quad on the screen rectangle from the source's texels; the texture size
// comes from the source record, not from the texture. A null texture draws
// nothing.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};
struct UISourceRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float textureWidth = 1.0f;
    float textureHeight = 1.0f;
};
void drawImageRect(Zizuz::PRendering::PTexture2D* texture, const UIRect& dest, const UISourceRect& source,
                   const float* colour, const float* addColour);
// A vertical scroll bar 48 wide at (x, y), length units long: the track and
// a thumb for the visible share of the entries at the position, each a top
// cap, a stretched middle and a bottom cap from the sheet's 48-texel
// columns at 192 and 240. A thumb shorter than its caps overlaps them, and
// the last position still ends it on the track's end.
void drawPanelScrollBar(Zizuz::PRendering::PTexture2D* texture, float x, float y, float length, float position,
                        float visibleCount, float totalCount, const float* colour, const float* addColour);
// The stretched part of the thumb (may be negative) and its top.
float panelScrollThumbLength(float length, float visibleCount, float totalCount);
float panelScrollThumbTop(float y, float length, float position, float visibleCount, float totalCount);
// The grade cells of the quest report: the "SchoolGrade" row with the id
// gives its cell width, height and offset; 0 without such a row.
float getGradeCellWidth(std::uint16_t id);
float getGradeCellHeight(std::uint16_t id);
float getGradeCellOffset(std::uint16_t id);
// The application's text at (x, y), squeezed horizontally into maxWidth
// when wider (maxWidth 0: never); the width scale used.
float drawFittedText(float x, float y, const char* text, std::uint32_t colour, float alpha, float fontSize,
                     float maxWidth);
// The bobbing up and down arrows of a digit being edited, from
// "I_WINDOW5", at (x, y), through the widgets' drawing entry.
void drawPanelScrollArrows(float x, float y, const float* colour, const float* addColour);
// An opaque RGB colour word from a colour's first three channels.
std::uint32_t packColourWord(const float* colour);
