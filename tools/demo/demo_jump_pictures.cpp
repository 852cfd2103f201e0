/*
 * Paints the fast-travel screen's pictures out of flat rectangles, pins and per-pixel gradients.
 * The sheet and its colour lookup read one table of pieces, so changing a cell there changes both
 * together. The list at the end runs the painters and pairs each result with its asset name; they
 * share no mutable state, so a picture depends only on constants and the number passed in.
 */
#include "tools/demo/demo_jump_pictures.h"

namespace DemoTool {

namespace {

// Left and top are sheet pixels and also the key jumpSheetColour searches by, so two pieces must
// not begin at the same corner.
struct JumpSheetPiece {
    std::uint32_t left;
    std::uint32_t top;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t colour;
};

// The cells the screen reads: help strips, the title plate and icon, the
// marks, the pointer, the emblem, the tab cells and highlight, the pin
// cells of kinds 0-9 (both rows) and 20-23, the badges.
constexpr JumpSheetPiece kJumpPieces[] = {
    {0, 0, 480, 64, 0xFF2A6F97u},     {0, 64, 480, 64, 0xFF386641u},    {0, 128, 480, 64, 0xFF6A4C93u},
    {32, 240, 80, 32, 0xFF8D5524u},   {0, 240, 32, 32, 0xFFE9C46Au},    {304, 224, 48, 48, 0xFFE63946u},
    {352, 224, 48, 48, 0xFF457B9Du},  {400, 272, 48, 48, 0xFFF4A261u},  {304, 272, 48, 48, 0xFF2A9D8Fu},
    {352, 272, 48, 48, 0xFFB5838Du},  {224, 224, 80, 96, 0xFFFF006Eu},  {752, 288, 240, 152, 0xFF3A86FFu},
    {480, 0, 272, 72, 0xFFFFFFFFu},   {480, 72, 272, 72, 0xFF8338ECu},  {752, 72, 272, 72, 0xFFFB5607u},
    {480, 144, 272, 72, 0xFF06D6A0u}, {752, 144, 272, 72, 0xFFEF476Fu}, {864, 448, 96, 96, 0xFFFFD166u},
    {864, 544, 96, 96, 0xFF118AB2u},  {480, 448, 384, 96, 0xFF073B4Cu},
};

void fillJumpRect(Picture& p, std::uint32_t left, std::uint32_t top, std::uint32_t w, std::uint32_t h,
              std::uint32_t colour) {
    for (std::uint32_t y = top; y < top + h && y < p.height; ++y) {
        for (std::uint32_t x = left; x < left + w && x < p.width; ++x) {
            p.set(x, y, colour);
        }
    }
}

// A pin: a disc on a stem whose point is 48 from the left and 64 from the top.
void drawJumpPin(Picture& p, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    // Nothing is clipped here, unlike in fillJumpRect, so the caller must place the whole 96 x 96
    // cell inside the picture.
    for (std::uint32_t y = 0; y < 96; ++y) {
        for (std::uint32_t x = 0; x < 96; ++x) {
            const int dx = static_cast<int>(x) - 48;
            const int dy = static_cast<int>(y) - 30;
            const bool disc = dx * dx + dy * dy <= 22 * 22;
            const bool stem = y >= 30 && y <= 64 && dx * dx <= 16;
            if (disc || stem) {
                p.set(left + x, top + y, colour);
            }
        }
    }
}

}  // namespace

Picture jumpSheetPicture() {
    Picture p(1024, 1024);
    p.fill(0x00000000u);
    for (const JumpSheetPiece& piece : kJumpPieces) {
        fillJumpRect(p, piece.left, piece.top, piece.width, piece.height, piece.colour);
    }
    // Ten kinds a row, two stacked pins each: kind 12 lands at x 192, y 832, its second pin at y
    // 928.
    for (std::uint32_t kind = 0; kind < 20; ++kind) {
        const std::uint32_t x = 96 * (kind % 10);
        const std::uint32_t y = 640 + 192 * (kind / 10);
        const std::uint32_t colour = 0xFF000000u | ((kind * 53u + 90u) % 256u) << 16 | ((kind * 97u + 40u) % 256u) << 8 |
                                     ((kind * 31u + 160u) % 256u);
        drawJumpPin(p, x, y, colour);
        // The mask drops the top bit of each colour channel: kind 0's blue goes from 160 to 32
        // while its red stays 90.
        drawJumpPin(p, x, y + 96, colour & 0xFF7F7F7Fu);
    }
    // The upper pins stand on the 384 x 96 band from the table, so the pieces have to be painted
    // before them. Each step takes 0x30 off every channel, ending at 0x6F for kind 23 without
    // borrowing from a neighbour.
    for (std::uint32_t kind = 20; kind < 24; ++kind) {
        drawJumpPin(p, 480 + 96 * (kind - 20), 448, 0xFFFFFFFFu - (kind - 20) * 0x00303030u);
        drawJumpPin(p, 480 + 96 * (kind - 20), 544, 0xFFA0A0A0u);
    }
    return p;
}

// Only exact corners match. Every piece is opaque, so 0 can only mean that no piece begins there,
// as at the pin cells from y 640 down.
std::uint32_t jumpSheetColour(std::uint32_t left, std::uint32_t top) {
    for (const JumpSheetPiece& piece : kJumpPieces) {
        if (piece.left == left && piece.top == top) {
            return piece.colour;
        }
    }
    return 0;
}

Picture jumpMarkerPicture() {
    Picture p(960, 384);
    p.fill(0x00000000u);
    for (std::uint32_t n = 0; n < 10; ++n) {
        // Each marker sits centred in a 192 pixel cell: n = 7 begins at (432, 240).
        fillJumpRect(p, (n % 5) * 192 + 48, (n / 5) * 192 + 48, 96, 96, 0xC0FFFFFFu - n * 0x00101010u);
    }
    return p;
}

Picture jumpRegionPicture(std::uint32_t number) {
    Picture p(256, 256);
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            // Sea with an island whose shape the number moves.
            const int dx = static_cast<int>(x) - 96 - static_cast<int>(number % 3) * 16;
            const int dy = static_cast<int>(y) - 70;
            const bool land = dx * dx / 2 + dy * dy < 2600;
            // At most 63, so no channel passes 255 and spills into the next one.
            const std::uint32_t shade = (x + y) / 8;
            p.set(x, y, land ? 0xFF000000u | (120 + shade) << 16 | (150 + shade / 2) << 8 | 80u
                             : 0xFF000000u | 20u << 16 | (60 + shade) << 8 | (110 + shade));
        }
    }
    if (number >= 20) {
        // An overlay: a frame around the group's part of the map, clear inside.
        p.fill(0x00000000u);
        // The bars share an outer box from (70, 60) to (150, 106); the sides run its full 46 rows
        // and so overlap the corners.
        fillJumpRect(p, 70, 60, 80, 6, 0xFFFFE066u);
        fillJumpRect(p, 70, 100, 80, 6, 0xFFFFE066u);
        fillJumpRect(p, 70, 60, 6, 46, 0xFFFFE066u);
        fillJumpRect(p, 144, 60, 6, 46, 0xFFFFE066u);
    }
    return p;
}

Picture jumpPreviewPicture(std::uint32_t number) {
    Picture p(128, 128);
    p.fill(number == 1 ? 0xFF6B9080u : 0xFF8E7DBEu);
    fillJumpRect(p, 16, 72, 96, 40, number == 1 ? 0xFF3D5A45u : 0xFF4A3F6Bu);
    return p;
}

Picture jumpOverviewPicture() {
    Picture p(512, 320);
    for (std::uint32_t y = 0; y < 320; ++y) {
        for (std::uint32_t x = 0; x < 512; ++x) {
            const bool grid = x % 64 == 0 || y % 64 == 0;
            p.set(x, y, grid ? 0xFFE0E0E0u : 0xFF000000u | (40 + x / 4) << 16 | (80 + y / 4) << 8 | 120u);
        }
    }
    return p;
}

std::vector<std::pair<std::string, Picture>> jumpPictures() {
    std::vector<std::pair<std::string, Picture>> pictures;
    pictures.emplace_back("I_JMP000", jumpSheetPicture());
    pictures.emplace_back("I_JMP000B", jumpMarkerPicture());
    pictures.emplace_back("I_JMP001", jumpRegionPicture(1));
    pictures.emplace_back("I_JMP002", jumpRegionPicture(2));
    pictures.emplace_back("I_JMP020", jumpRegionPicture(20));
    pictures.emplace_back("I_JMPS001", jumpPreviewPicture(1));
    pictures.emplace_back("I_JMPS002", jumpPreviewPicture(2));
    pictures.emplace_back("I_JMP100", jumpOverviewPicture());
    return pictures;
}

}  // namespace DemoTool
