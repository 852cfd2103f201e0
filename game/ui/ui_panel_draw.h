// Boxes and marks the information panels draw straight from a texture
// sheet in their render, without widgets: the nine-slice box, the panel
// scroll bar and the cook's aptitude mark. Source values are texels of the
// sheet; every quad goes through the widgets' drawing entry.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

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
// The application's text at (x, y), squeezed horizontally into maxWidth
// when wider (maxWidth 0: never); the width scale used.
float drawFittedText(float x, float y, const char* text, std::uint32_t colour, float alpha, float fontSize,
                     float maxWidth);
// An opaque RGB colour word from a colour's first three channels.
std::uint32_t packColourWord(const float* colour);
