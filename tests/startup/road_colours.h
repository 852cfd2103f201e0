// The demo's flat colours as the road's pictures show them, lit: which of
// a colour's channels stand out (those at 0.6 of its strongest or more)
// must stand well above the others in the pixel, whatever the light's
// strength; and the share of a picture's region in a colour.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "tests/support/bmp_reader.h"

namespace RoadColours {

using Rgb = std::array<std::uint8_t, 3>;

// The region's corners in the 1920 x 1080 frame.
struct Region {
    float left, top, right, bottom;
};
constexpr Region kWholeFrame = {0.0f, 0.0f, 1920.0f, 1080.0f};

inline bool looksLike(const Rgb& pixel, const float colour[3]) {
    const float strongest = std::max({colour[0], colour[1], colour[2]});
    int high = 255;
    int low = 0;
    for (int n = 0; n < 3; ++n) {
        if (colour[n] >= 0.6f * strongest) {
            high = std::min(high, int{pixel[n]});
        } else {
            low = std::max(low, int{pixel[n]});
        }
    }
    return high > 120 && high >= low + 60;
}

// The share of a grid of points 8 apart over the region in the colour.
inline double shareOf(const ZizuzTest::Bitmap& picture, const float colour[3], const Region& region = kWholeFrame) {
    int points = 0;
    int hits = 0;
    for (float y = region.top; y < region.bottom; y += 8.0f) {
        for (float x = region.left; x < region.right; x += 8.0f) {
            hits += looksLike(ZizuzTest::pixelAt(picture, x, y), colour) ? 1 : 0;
            ++points;
        }
    }
    return points != 0 ? static_cast<double>(hits) / points : 0.0;
}

}  // namespace RoadColours
