// Bars stretched between two fixed end caps, drawn as three quads from one
// row of a texture sheet: the left cap, the middle stretched to fill the
// width, the right cap. Source values are texels of the texture.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

// A height of 0 or less takes the source height; scaleX scales the three
// widths, not the height. A null texture draws nothing.
void drawThreeSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX,
                    float srcY, float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                    const float* addColour, float height, float scaleX, std::uint32_t drawFlags);
// Both caps capWidth wide; the colours are copied first, so temporaries do.
void drawThreeSliceSymmetric(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float srcHeight,
                             float srcX, float srcY, float capWidth, float middleSrcWidth, const float* colour,
                             const float* addColour, float height, float scaleX, std::uint32_t drawFlags);
