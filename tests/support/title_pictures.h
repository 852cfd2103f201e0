// The demo's title as a drawn frame shows it, for the tests that look at
// the title on the Vulkan device: the colour the art (or the picture behind
// the menu) has at a screen point, points on flat parts of the art, and
// what an entry's cell shows (its label's letters on its plate). Points are
// in the 1920 x 1080 frame the title is laid out in; the caller's sampler
// reads the drawn picture there.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "tools/demo/demo_title_images.h"

namespace TitlePictures {

using Rgb = std::array<std::uint8_t, 3>;
using Sampler = std::function<Rgb(float x, float y)>;

struct ScreenPoint {
    float x;
    float y;
};

// The colour (0xRRGGBB) of a title image's texel that a screen point of a
// layer drawn 1:1 from the row top down shows: the art stands below the top
// band (row 54), the picture behind the menu from the screen's top.
inline std::uint32_t texelColour(const DemoTool::Picture& picture, float x, float y, float top) {
    const std::uint8_t* p = picture.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y - top));
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}
inline std::uint32_t artColourAt(float x, float y) {
    static const DemoTool::Picture art = DemoTool::titleImagePicture("I_TITLE");
    return texelColour(art, x, y, 54.0f);
}
inline std::uint32_t pictureColourAt(float x, float y) {
    static const DemoTool::Picture picture = DemoTool::titleImagePicture("I_TITLEIMG00");
    return texelColour(picture, x, y, 0.0f);
}

// Points of the press-start layer on flat parts of the art, away from the
// clouds, the logo's edges and the press-start line: the sky's top band
// (the art's top rows, so a flipped art shows), the sky right of the logo,
// the hills beside the press-start line and the meadow above the bottom band.
constexpr ScreenPoint kArtTopPoints[] = {{40.0f, 60.0f}, {960.0f, 60.0f}, {1880.0f, 60.0f}};
constexpr ScreenPoint kArtPoints[] = {{1500.0f, 300.0f}, {500.0f, 826.0f}, {1420.0f, 880.0f}, {1500.0f, 960.0f},
                                      {40.0f, 1018.0f},  {1880.0f, 1018.0f}};
// The press-start line's rectangle on the screen.
constexpr float kPressStartRect[4] = {544.0f, 782.0f, 1376.0f, 846.0f};
// A point of the picture behind the menu on its clock tower's wall, whose
// colour stands from row 480 to 900 (the picture stands a little higher at
// 720p than at 1080p).
constexpr ScreenPoint kPicturePoint = {960.0f, 760.0f};

// Where an entry's cell stands: the lists stand their last entry at
// (296, 880) (the main menu) or (392, 880) (difficulties and the special
// menu), each earlier one 28 left and 66 higher.
inline ScreenPoint entryAt(bool mainList, std::uint32_t index, std::uint32_t count) {
    const float back = static_cast<float>(count - 1 - index);
    return {(mainList ? 296.0f : 392.0f) - 28.0f * back, 880.0f - 66.0f * back};
}

// What a grid of points 4 apart over the cell shows (inside a margin of 6):
// its letters (white on the normal row, dark on the selected one, which the
// cursor's glows may brighten) and its plate (the slate fill, or gold).
struct EntryPixels {
    std::uint32_t letters = 0;
    std::uint32_t plate = 0;
    std::uint32_t points = 0;
};
inline EntryPixels entryPixels(const Sampler& sample, ScreenPoint at, bool selected) {
    EntryPixels pixels;
    const std::uint32_t fill = DemoTool::kTitleCellFill;
    for (float y = at.y + 6.0f; y < at.y + DemoTool::kTitleCellHeight - 6.0f; y += 4.0f) {
        for (float x = at.x + 6.0f; x < at.x + DemoTool::kTitleCellWidth - 6.0f; x += 4.0f) {
            const Rgb p = sample(x, y);
            const int high = std::max({p[0], p[1], p[2]});
            ++pixels.points;
            if (selected) {
                pixels.letters += high < 120 && p[0] >= p[2] ? 1 : 0;
                pixels.plate += p[0] > 170 && p[2] < 110 ? 1 : 0;
                continue;
            }
            pixels.letters += std::min({p[0], p[1], p[2]}) > 200 ? 1 : 0;
            bool nearFill = true;
            for (int n = 0; n < 3; ++n) {
                const int own = static_cast<int>((fill >> (16 - 8 * n)) & 0xFFu);
                nearFill = nearFill && p[static_cast<std::size_t>(n)] >= own - 30 && p[static_cast<std::size_t>(n)] <= own + 30;
            }
            pixels.plate += nearFill ? 1 : 0;
        }
    }
    return pixels;
}

}  // namespace TitlePictures
