// The title's images in the demo, painted in the texel rectangles the title
// screen draws from: the title art (a landscape under the game's name), its
// clouds and frame, the menu atlas whose entry cells carry their labels in
// both their rows (the normal one and the one under the cursor), the
// "press start" line and its glow, the picture behind the menu (the town at
// dusk) and the high-speed indicator. Everything outside the rectangles is
// clear. Large areas are flat colours (bands, hills, plates), so the
// pictures pack small and a test can find a colour where it must be by
// reading the picture at the texel a screen point shows.
#pragma once

#include <cstdint>
#include <string>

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

// The game's name as its logo writes it, the line under it and the line
// the press-start layer pulses.
constexpr const char* kDemoGameName = "Quenvale";
constexpr const char* kDemoGameNameLine = "no Torvik";
constexpr const char* kDemoPressStart = "PRESS START";

// The art's rectangle of "I_TITLE" (drawn 1:1 at (0, 54) of the 1920 x 1080
// screen) and where its logo stands in it.
constexpr std::uint32_t kTitleArtWidth = 1920;
constexpr std::uint32_t kTitleArtHeight = 972;
constexpr std::int32_t kTitleLogoTop = 120;
constexpr std::int32_t kTitleLogoBottom = 330;
constexpr std::int32_t kTitleLogoLineBottom = 410;
// The logo's gold, the sky's top band and the meadow along the art's
// bottom.
constexpr std::uint32_t kTitleLogoColour = 0xFFF4CC5Au;
constexpr std::uint32_t kTitleSkyTopColour = 0xFF1B2D5Cu;
constexpr std::uint32_t kTitleMeadowColour = 0xFF3E7A34u;

// The menu atlas "I_TITLEMENU": cells of 448 x 72 texels, the normal row
// above the selected row, at the places the title's entries read them.
constexpr std::uint32_t kTitleCellWidth = 448;
constexpr std::uint32_t kTitleCellHeight = 72;
constexpr std::uint32_t kTitleCellCount = 15;
// The top left texel of a cell's normal row.
std::uint32_t titleCellX(std::uint32_t cell);
std::uint32_t titleCellY(std::uint32_t cell);
// Each cell's label: the text the title shows for the entry it draws
// (cell 12 has none).
struct DemoTitleCell {
    std::uint32_t cell;
    std::int32_t text;  // the t_text id
};
constexpr DemoTitleCell kDemoTitleCells[] = {
    {0, 899}, {1, 900}, {2, 901}, {3, 902}, {4, 903}, {14, 1588},         // the main menu
    {5, 904}, {6, 905}, {7, 906}, {8, 907}, {9, 908}, {13, 909},          // the difficulties
    {10, 911}, {11, 912},                                                  // the special menu
};
// The cells' plates: slate with white letters, the selected row gold with
// dark letters.
constexpr std::uint32_t kTitleCellFill = 0xF0203050u;
constexpr std::uint32_t kTitleCellLetters = 0xFFFFFFFFu;
constexpr std::uint32_t kTitleSelectedFill = 0xFFC08A20u;
constexpr std::uint32_t kTitleSelectedLetters = 0xFF2A1800u;
// The press-start line (1216, 160)-(2048, 224): white letters.
constexpr std::uint32_t kTitlePressStartColour = 0xFFFFFFFFu;

// The picture of a title image by name (an empty 1 x 1 one for others).
Picture titleImagePicture(const char* name);

}  // namespace DemoTool
