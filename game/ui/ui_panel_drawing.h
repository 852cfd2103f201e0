// Framed boxes drawn at once from a texture sheet, as panels and menus draw
// them in their render operations: the corners keep their texel sizes and
// the middle column and row stretch.
#pragma once

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// The source block at (srcX, srcY) has columns leftW, midW, rightW and rows
// topH, midH, bottomH texels; nothing is drawn without a texture.
void drawNineSliceEx(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                     float srcY, float leftW, float topH, float midW, float midH, float rightW, float bottomH,
                     const float colour[4], const float addColour[4]);
// The right column and bottom row as wide as the corners.
void drawNineSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height, float srcX,
                   float srcY, float cornerW, float cornerH, float midW, float midH, const float colour[4],
                   const float addColour[4]);
