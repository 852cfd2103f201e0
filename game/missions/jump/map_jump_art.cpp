/*
 * Converts screen rectangles, texel cells and packed colours into sprite-renderer calls, keeping
 * no state between them.
 */
#include "game/missions/jump/map_jump_art.h"

#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"

namespace MapJumpArt {

namespace {

constexpr float kDegrees = 0.017453292f;

}  // namespace

Zizuz::PRendering::PTexture2D* textureOf(const TextureEntry* entry) {
    return entry != nullptr ? entry->texture : nullptr;
}

// The pivot goes in as the position and the corners relative to it, so the turn is about the pivot
// and an angle of 0 leaves the rectangle at (x, y).
void drawCell(Zizuz::PRendering::PTexture2D* texture, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
              const float colour[4], float angle, float px, float py) {
    if (texture == nullptr) {
        return;
    }
    // A size of zero becomes 1 so the divisions below stay defined. In a sheet 1024 wide, a cell
    // at 256 that is 128 wide spans 0.25 to 0.375.
    const float tw = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float th = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    (void)drawTexture(texture, x + px, y + py, -px, -py, w - px, h - py, sx / tw, sy / th, (sx + sw) / tw,
                      (sy + sh) / th, angle * kDegrees, colour, nullptr, 0);
}

void drawPicture(const TextureEntry* picture, float x, float y, float w, float h, const float colour[4]) {
    Zizuz::PRendering::PTexture2D* texture = textureOf(picture);
    if (texture == nullptr) {
        return;
    }
    (void)drawTexture(texture, x, y, 0.0f, 0.0f, w, h, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, 0);
}

void fillScreen(float r, float g, float b, float a) {
    const float colour[4] = {r, g, b, a};
    (void)fillRect(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, colour);
}

void colourOf(std::uint32_t argb, float opacity, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFFu) / 255.0f;
    // Opacity scales alpha alone: 0x80FFFFFF at opacity 0.5 gives 128 / 255 * 0.5, about 0.25.
    out[3] = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f * opacity;
}

}  // namespace MapJumpArt
