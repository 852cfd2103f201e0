// What the camp menu's frame and main page draw from: the regions of the
// system sheets "I_WINDOW4" (the member-group frames' labels, the
// counters' digits), "I_WINDOW5" (the main-menu icons and plates, the page
// title band's cells, the counter lines and icons), "I_WINDOW6" (the help
// bar, the header and footer strips, the decoration strips) and
// "I_WINDOW7" (the page title bar, the clock). Each region is a flat colour
// of its own, so a picture of the menu shows where each piece landed.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct CampSheetPiece {
    const char* image;
    std::uint32_t left, top, right, bottom;
    std::uint32_t fill;
};
// The main-menu entries' icons (entry k at y 185 + 100k, 100 x 100) and
// plates (entry k at y 128k, 145 x 128) of "I_WINDOW5", one colour each.
constexpr std::uint32_t kCampIconColours[8] = {0xFFE05050u, 0xFF50A0E0u, 0xFF60C060u, 0xFFE0B040u,
                                               0xFFB060D0u, 0xFF40C0B0u, 0xFFE08040u, 0xFF8090A0u};
constexpr std::uint32_t kCampPlateColours[8] = {0xFFF0A0A0u, 0xFFA0D0F0u, 0xFFA8E0A8u, 0xFFF0D8A0u,
                                                0xFFD8B0E8u, 0xFFA0E0D8u, 0xFFF0C0A0u, 0xFFC8D0D8u};
// The counters' digit cells of "I_WINDOW4": glyph g at (24g, 840), 24 x 32.
constexpr std::uint32_t kCampDigitTop = 840;
constexpr std::uint32_t kCampDigitWidth = 24;
constexpr std::uint32_t kCampDigitHeight = 32;
// The help bar of "I_WINDOW6" (16, 16)-(1936, 356).
constexpr std::uint32_t kCampHelpBarFill = 0xC0182030u;

// The counter item's icon (475) on the second icon sheet "I_ICONS2" (ids
// 400 and up, 20 cells of 48 a row): a gold coin.
constexpr std::uint16_t kCampCounterIcon = 475;
constexpr std::uint32_t kCampCounterIconColour = 0xFFE0B040u;
// The equipment and costume pages' empty-slot icons on the same sheet: a
// flat square of its own colour each (weapon, armour, shoes, accessory,
// costume, attachment, colour).
struct CampSlotIcon {
    std::uint16_t icon;
    std::uint32_t colour;
};
constexpr CampSlotIcon kCampEmptySlotIcons[] = {{400, 0xFF8C96A8u}, {460, 0xFF9C7A52u}, {461, 0xFF6A8C5Au},
                                                {462, 0xFFB07AB8u}, {463, 0xFF7A6AC8u}, {464, 0xFF5AA0A0u},
                                                {466, 0xFFC8A05Au}};

// The camp menu's other system images: "I_ICONS2" (clear but for the
// counter's and the empty slots' icons) and "I_TXLINE" (the stage floor's grid line, repeated
// over the floor); an empty picture for any other name. The link page's
// sheet "I_LINKMENU" is the link panels' (demo_panel_sheets.h).
Picture campSystemPicture(const std::string& name);

// The piece of the image whose rectangle starts at (left, top); null when none.
const CampSheetPiece* findCampSheetPiece(const std::string& image, std::uint32_t left, std::uint32_t top);
// Paints the camp menu's pieces of a system sheet over its picture.
void paintCampPieces(Picture& picture, const std::string& image);

}  // namespace DemoTool
