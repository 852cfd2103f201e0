#include "tools/demo/demo_note_pages.h"

#include <vector>

#include "tools/demo/demo_panel_sheets.h"

namespace DemoTool {

namespace {

struct NotePagePiece {
    std::uint32_t left, top, right, bottom;
    std::uint32_t fill;
};

// The title plates, 416 x 48 from x 304, one colour a row band.
std::vector<NotePagePiece> notePagePieces() {
    std::vector<NotePagePiece> pieces = {
        // The section frame (nine-slice, 24-texel corners) and the ruled line.
        {0, 1152, 144, 1296, 0xFFE8E0D0u},
        {0, 1136, 192, 1152, 0xFF9890A0u},
        // Scroll-bar track and thumb columns.
        {192, 1152, 240, 1296, 0xFF707888u},
        {240, 1150, 288, 1296, 0xFFB0B8C8u},
        // Chapter stamps, the completion stamp and the grade stamps.
        {352, 1024, 400, 1072, 0xFFD04040u},
        {400, 1024, 448, 1072, 0xFF40D040u},
        {448, 1024, 496, 1072, 0xFF4040D0u},
        {496, 1024, 544, 1072, 0xFFD0D040u},
        {352, 1072, 400, 1120, 0xFFE08020u},
        {400, 1072, 448, 1120, 0xFF20A0E0u},
        {448, 1072, 496, 1120, 0xFFA020E0u},
        {496, 1072, 544, 1120, 0xFF20E0A0u},
        // Page arrows and scroll arrows.
        {544, 1024, 600, 1080, 0xFFC06080u},
        {600, 1024, 656, 1080, 0xFF80C060u},
        {544, 1080, 600, 1136, 0xFF6080C0u},
        {600, 1080, 656, 1136, 0xFFC0A060u},
        // Grade images 0-4.
        {0, 1456, 88, 1480, 0xFFF0F0F0u},
        {88, 1456, 176, 1480, 0xFFD0D0F0u},
        {176, 1456, 264, 1480, 0xFFB0B0F0u},
        {264, 1456, 352, 1480, 0xFF9090F0u},
        {352, 1456, 440, 1480, 0xFF7070F0u},
        // The card summary's picture strip and the battle record's divider.
        {0, 1488, 976, 1792, 0xFF506070u},
        {0, 1792, 440, 1822, 0xFF807060u},
        // Book page counter plate, the fishing slots, rank plate and mark.
        {448, 1912, 544, 1952, 0xFFA0A0A0u},
        {544, 1920, 640, 1952, 0xFFF0C000u},
        {640, 1920, 896, 1968, 0xFF80A0A0u},
        {640, 1968, 880, 2048, 0xFF608080u},
    };
    // Header strips, 976 x 80 from x 1072.
    const std::uint32_t strips[] = {1408, 1488, 1568, 1728, 1808, 1888, 1968};
    for (std::uint32_t n = 0; n < sizeof strips / sizeof strips[0]; ++n) {
        pieces.push_back({1072, strips[n], 2048, strips[n] + 80, 0xFF000000u | ((0x30 + 0x18 * n) << 16) | 0x6040u});
    }
    // Title plates: rows of 48 from v 0 to 1008 (the ailments' plate is
    // narrow, 336 wide, at v 384).
    for (std::uint32_t v = 0; v < 1008; v += 48) {
        const std::uint32_t shade = 0x40 + (v / 48) * 6;
        pieces.push_back({304, v, v == 384 ? 640u : 720u, v + 48, 0xFF000000u | (shade << 16) | (shade << 8) | 0x30u});
    }
    return pieces;
}

void notePageBlock(Picture& picture, const NotePagePiece& piece) {
    for (std::uint32_t y = piece.top; y < piece.bottom && y < picture.height; ++y) {
        for (std::uint32_t x = piece.left; x < piece.right && x < picture.width; ++x) {
            const bool edge = x == piece.left || y == piece.top || x + 1 == piece.right || y + 1 == piece.bottom;
            picture.set(x, y, edge ? kPanelBorder : piece.fill);
        }
    }
}

}  // namespace

void paintNotePagePieces(Picture& picture) {
    for (const NotePagePiece& piece : notePagePieces()) {
        notePageBlock(picture, piece);
    }
}

std::uint32_t notePagePieceColour(std::uint32_t left, std::uint32_t top) {
    for (const NotePagePiece& piece : notePagePieces()) {
        if (piece.left == left && piece.top == top) {
            return piece.fill;
        }
    }
    return 0;
}

}  // namespace DemoTool
