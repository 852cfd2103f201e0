/*
 * Paints the flat regions the camp menu draws from and looks them up by corner. One table of
 * rectangles, built on first use, serves both paintCampPieces and findCampSheetPiece, so a lookup
 * reports the same rectangle and colour that painting uses. campSystemPicture stands apart: it
 * makes two further sheets from scratch without reading the table.
 */
#include "tools/demo/demo_camp_sheets.h"

#include <vector>

#include "tools/demo/demo_paint.h"
#include "tools/demo/demo_widget_pictures.h"

namespace DemoTool {

namespace {

std::vector<CampSheetPiece> campPieces() {
    std::vector<CampSheetPiece> pieces = {
        // The member-group frames' labels (the frames themselves are the
        // sheet's top rows, which the full map's header shares).
        {"I_WINDOW4", 1312, 656, 1568, 704, 0xFF60B0C8u},
        {"I_WINDOW4", 1312, 704, 1568, 752, 0xFFC0C060u},
        {"I_WINDOW4", 1312, 752, 1568, 800, 0xFFC080C0u},
        // The variant plates behind the main page.
        {"I_WINDOW5", 270, 180, 370, 400, 0xC0404858u},
        // The counter lines, the counter icon and the small icon.
        {"I_WINDOW5", 832, 792, 1184, 832, 0xD0283848u},
        {"I_WINDOW5", 928, 744, 992, 784, 0xFFD0A040u},
        {"I_WINDOW5", 888, 744, 920, 776, 0xFF70C0E0u},
        // The help bar, the footer and header strips and the decorations.
        {"I_WINDOW6", 16, 16, 1936, 356, kCampHelpBarFill},
        {"I_WINDOW6", 16, 394, 1936, 584, 0xA0202838u},
        {"I_WINDOW6", 16, 628, 1936, 864, 0xA0202838u},
        {"I_WINDOW6", 8, 880, 808, 1008, 0x60A0B0C8u},
        {"I_WINDOW6", 920, 880, 1984, 1016, 0x60A0B0C8u},
        // The page title bar and the clock.
        {"I_WINDOW7", 848, 944, 2045, 1024, 0xC0304050u},
        {"I_WINDOW7", 1024, 896, 1072, 944, 0xFFE0E0E0u},
    };
    // The bound 8 is also the length of both colour arrays, so the three change together. Entry 7
    // has its icon at y 885 to 985 and its plate at y 896 to 1024.
    for (std::uint32_t k = 0; k < 8; ++k) {
        pieces.push_back({"I_WINDOW5", 145, 185 + 100 * k, 245, 285 + 100 * k, kCampIconColours[k]});
        pieces.push_back({"I_WINDOW5", 0, 128 * k, 145, 128 * k + 128, kCampPlateColours[k]});
    }
    // The page title band's cells, one a page.
    for (std::uint32_t k = 0; k < 9; ++k) {
        // Only the red byte changes from page to page: 0x40 for page 0 up to 0xE0 for page 8. A
        // page 10 would reach 0x108 and spill into the alpha byte.
        pieces.push_back({"I_WINDOW5", 1568, 112 + 48 * k, 1744, 160 + 48 * k, 0xFF000000u | (0x40 + 0x14 * k) << 16 |
                                                                                  0x6040u});
    }
    return pieces;
}

// The list is built once and not changed afterwards, which keeps the pointers findCampSheetPiece
// hands out valid.
const std::vector<CampSheetPiece>& pieces() {
    static const std::vector<CampSheetPiece> kPieces = campPieces();
    return kPieces;
}

}  // namespace

// Only the exact top left corner matches; a point inside a piece finds nothing.
const CampSheetPiece* findCampSheetPiece(const std::string& image, std::uint32_t left, std::uint32_t top) {
    for (const CampSheetPiece& piece : pieces()) {
        if (image == piece.image && piece.left == left && piece.top == top) {
            return &piece;
        }
    }
    return nullptr;
}

void paintCampPieces(Picture& picture, const std::string& image) {
    for (const CampSheetPiece& piece : pieces()) {
        if (image == piece.image) {
            fillRect(picture,
                     {static_cast<std::int32_t>(piece.left), static_cast<std::int32_t>(piece.top),
                      static_cast<std::int32_t>(piece.right), static_cast<std::int32_t>(piece.bottom)},
                     piece.fill);
        }
    }
    if (image == "I_WINDOW4") {
        for (std::uint32_t d = 0; d < 10; ++d) {
            const std::int32_t left = static_cast<std::int32_t>(d * kCampDigitWidth);
            const std::int32_t top = static_cast<std::int32_t>(kCampDigitTop);
            fillRect(picture, {left, top, left + static_cast<std::int32_t>(kCampDigitWidth),
                               top + static_cast<std::int32_t>(kCampDigitHeight)},
                     0x00000000u);
            // The block is inset by 4 at the sides and 2 above and below, so neighbouring digits
            // stay apart. Digit 3 has the cell x 72 to 96 and the block x 76 to 92, y 842 to 870.
            fillRect(picture, {left + 4, top + 2, left + static_cast<std::int32_t>(kCampDigitWidth) - 4,
                               top + static_cast<std::int32_t>(kCampDigitHeight) - 2},
                     digitColour(d));
        }
    }
}

Picture campSystemPicture(const std::string& name) {
    if (name == "I_ICONS2") {
        Picture picture(1024, 512);
        picture.fill(0x00000000u);
        // Icon 475 is cell 75, which is column 15 and row 3, so its corner is (720, 144) and the
        // disc's centre (744, 168).
        const std::uint32_t index = kCampCounterIcon - 400;
        const float left = static_cast<float>(index % 20 * 48);
        const float top = static_cast<float>(index / 20 * 48);
        paintDisc(picture, {left + 24.0f, top + 24.0f}, 20.0f, kCampCounterIconColour);
        for (const CampSlotIcon& slot : kCampEmptySlotIcons) {
            const auto cell = static_cast<std::int32_t>(slot.icon - 400);
            const std::int32_t x = cell % 20 * 48;
            const std::int32_t y = cell / 20 * 48;
            fillRect(picture, {x + 6, y + 6, x + 42, y + 42}, slot.colour);
        }
        return picture;
    }
    if (name == "I_TXLINE") {
        Picture picture(16, 16);
        picture.fill(0x00000000u);
        // Only the top and left edges are drawn: when the picture repeats, the next tile supplies
        // the other two, and the grid lines do not double.
        fillRect(picture, {0, 0, 16, 2}, 0xFFFFFFFFu);
        fillRect(picture, {0, 0, 2, 16}, 0xFFFFFFFFu);
        return picture;
    }
    // The zero size is how a caller can tell that the name is not one of the two sheets made here.
    return Picture(0, 0);
}

}  // namespace DemoTool
