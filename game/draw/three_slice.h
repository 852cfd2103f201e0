// Bars stretched between two fixed end caps, drawn as three quads from one
// row (or one column) of a texture sheet: the first cap, the middle
// stretched to fill the length, the second cap. Source values are texels of
// the texture.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

// The quad drawer the bars go through: drawTexture's signature (pivot, the
// rectangle about it, UVs, angle, colours, flags), so that a caller may
// route the quads through its own recorder.
using PanelQuadDrawer = int (*)(Zizuz::PRendering::PTexture2D* texture, float x, float y, float left, float top,
                                float right, float bottom, float u0, float v0, float u1, float v1, float angle,
                                const float* colour, const float* specular, std::uint32_t flags);

// A height of 0 or less takes the source height; scaleX scales the three
// widths, not the height. A null texture draws nothing.
void drawThreeSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX,
                    float srcY, float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                    const float* addColour, float height, float scaleX, std::uint32_t drawFlags);
// Both caps capWidth wide; the colours are copied first, so temporaries do.
void drawThreeSliceSymmetric(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float srcHeight,
                             float srcX, float srcY, float capWidth, float middleSrcWidth, const float* colour,
                             const float* addColour, float height, float scaleX, std::uint32_t drawFlags);

// A column: top cap, middle stretched to the height left between the caps,
// bottom cap, all `width` wide (0 or less takes the source width), from
// the source columns srcX..srcX + srcWidth; no scale, draw flags 0. A
// height below the two caps draws the caps only; a null texture draws
// nothing. Null `drawer` draws with drawTexture.
void drawThreeSliceVertical(Zizuz::PRendering::PTexture2D* texture, float x, float y, float height, float srcWidth,
                            float srcX, float srcY, float topCapHeight, float middleSrcHeight, float bottomCapHeight,
                            const float* colour, const float* addColour, float width,
                            PanelQuadDrawer drawer = nullptr);
// Both caps capHeight high; the colours are copied first.
void drawThreeSliceVerticalSymmetric(Zizuz::PRendering::PTexture2D* texture, float x, float y, float height,
                                     float srcWidth, float srcX, float srcY, float capHeight, float middleSrcHeight,
                                     const float* colour, const float* addColour, float width,
                                     PanelQuadDrawer drawer = nullptr);
