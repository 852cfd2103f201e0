// The title's images in the demo: flat colours in the texel rectangles the
// title screen draws from, each rectangle's top rows in a second colour of
// its own so that a flipped or shifted rectangle shows, and transparent
// texels everywhere else.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct DemoTitleImage {
    const char* package;
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
};
constexpr DemoTitleImage kDemoTitleImages[] = {
    {"I_TITLE", "I_TITLE", 2048, 2048},        {"I_TITLE", "I_TITLE_CL", 2048, 2048},
    {"I_TITLE_FRAME", "I_TITLE_FRAME", 2048, 1024}, {"I_TITLEMENU", "I_TITLEMENU", 2048, 2048},
    {"I_TITLEIMG00", "I_TITLEIMG00", 4096, 1024},   {"I_HIGHSPEED", "I_HIGHSPEED", 512, 256},
};

// The colours (0xAARRGGBB) the title's rectangles are filled with.
constexpr std::uint32_t kTitleArtColour = 0xFF2050A0u;
constexpr std::uint32_t kTitlePictureColour = 0xFF206040u;
constexpr std::uint32_t kTitleFrameColour = 0xFFC0A040u;
constexpr std::uint32_t kTitlePressStartColour = 0xFFE0E0E0u;
constexpr std::uint32_t kTitleGlowColour = 0xFF806000u;
constexpr std::uint32_t kTitleSideArtColour = 0xFF602020u;
constexpr std::uint32_t kTitleHeaderColour = 0xFF404060u;
constexpr std::uint32_t kTitleMenuBandColour = 0xFF303030u;
constexpr std::uint32_t kTitleBarColour = 0xFF000040u;
// A cell's normal row: grey with the cell number in blue; its selected
// row orange.
constexpr std::uint32_t titleCellColour(std::uint32_t cell) { return 0xFF505000u | (cell * 16u); }
constexpr std::uint32_t kTitleSelectedCellColour = 0xFFFF8000u;
// The marker over the top rows of every rectangle.
constexpr std::uint32_t kTitleMarkerRows = 8;
constexpr std::uint32_t kTitleMarkerColour = 0xFFFF00FFu;

// The picture of a title image by name (an empty 1 x 1 one for others).
Picture titleImagePicture(const char* name);

}  // namespace DemoTool
