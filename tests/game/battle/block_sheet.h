// The flat-block sheets the battle panels' pixel tests draw from: every
// block of the 1024 x 1024 sheet has one colour, so a drawn texel tells
// which block it came from.
#pragma once

#include <cstdint>
#include <vector>

namespace BlockSheet {

constexpr std::uint32_t kSize = 1024;

// Blocks of 64 x 32 texels, as 0xRRGGBB.
inline std::uint32_t smallBlockColour(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t bx = x / 64;
    const std::uint32_t by = y / 32;
    const std::uint32_t r = 40 + 13 * (bx % 16);
    const std::uint32_t g = 40 + 6 * (by % 32);
    const std::uint32_t b = 90 + 50 * ((bx + by) % 4);
    return (r << 16) | (g << 8) | b;
}

// Blocks of 100 x 40 texels, as 0xRRGGBB.
inline std::uint32_t largeBlockColour(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t bx = x / 100;
    const std::uint32_t by = y / 40;
    const std::uint32_t r = 50 + 20 * (bx % 10);
    const std::uint32_t g = 30 + 9 * (by % 25);
    const std::uint32_t b = 100 + 60 * ((bx + by) % 3);
    return (r << 16) | (g << 8) | b;
}

// The opaque RGBA texels of the sheet whose texel (x, y) has colour(x, y).
template <typename Colour>
std::vector<std::uint8_t> rgba(Colour colour) {
    std::vector<std::uint8_t> texels(kSize * kSize * 4);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* texel = &texels[(y * kSize + x) * 4];
            texel[0] = static_cast<std::uint8_t>(c >> 16);
            texel[1] = static_cast<std::uint8_t>(c >> 8);
            texel[2] = static_cast<std::uint8_t>(c);
            texel[3] = 255;
        }
    }
    return texels;
}

}  // namespace BlockSheet
