// Drawing helpers of the map-jump screen: cells of its sprite sheets in
// texels and colours from packed ARGB.
#pragma once

#include <cstdint>

struct TextureEntry;
namespace Zizuz::PRendering {
class PTexture2D;
}

namespace MapJumpArt {

// The texture of a loaded entry, null otherwise.
Zizuz::PRendering::PTexture2D* textureOf(const TextureEntry* entry);
// The cell (sx, sy, sw, sh) of the sheet drawn over (x, y, w, h), turned by
// angle degrees about the point (x + px, y + py). Nothing without a texture.
void drawCell(Zizuz::PRendering::PTexture2D* sheet, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
              const float colour[4], float angle = 0.0f, float px = 0.0f, float py = 0.0f);
// A whole picture over (x, y, w, h).
void drawPicture(const TextureEntry* picture, float x, float y, float w, float h, const float colour[4]);
void fillScreen(float r, float g, float b, float a);
void colourOf(std::uint32_t argb, float opacity, float out[4]);

}  // namespace MapJumpArt
