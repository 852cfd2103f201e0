/*
 * Paints the route screen's sheets, lanes and highlights from plain shapes at fixed pixel cells.
 * Each public function fills a new picture and returns it, so calls can come in any order. Name
 * plates, lanes and highlights take their hue from one table of three colours, indexed modulo 3,
 * which keeps a route's pieces alike and lets higher route numbers wrap round.
 */
#include "tools/demo/demo_route_pictures.h"

#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

// Fully opaque, with the alpha in the top byte; the lane and highlight functions swap that byte
// for a weaker one.
constexpr std::uint32_t kRouteColours[3] = {0xFF3C78D8u, 0xFFD8783Cu, 0xFF3CB878u};

// Makes unsigned loop values signed, since braces around a rectangle's coordinates do not allow
// the narrowing conversion.
std::int32_t at(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// A digit 0-9 (10: the separator) as bars in a 24 x 32 cell.
void paintGlyph(Picture& p, std::int32_t x, std::int32_t y, std::int32_t digit) {
    constexpr std::uint32_t kInk = 0xFFFFFFFFu;
    // The separator has to leave before the lookup below, whose table ends at 9. Nothing checks
    // other values, so callers must stay within 0 to 10.
    if (digit == 10) {
        fillRect(p, {x + 6, y + 14, x + 18, y + 18}, kInk);
        return;
    }
    // Segments: top, upper left, upper right, middle, lower left, lower right, bottom.
    static const std::uint8_t kSegments[10] = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};
    const std::uint8_t s = kSegments[digit];
    // Bit n of the segment byte switches on bars[n], lowest bit first, so the bars have to keep
    // the order named above. The upper and lower side bars meet at y + 16, behind the middle bar,
    // which leaves no gap in a tall stroke.
    const PixelRect bars[7] = {{x + 4, y + 2, x + 20, y + 5},  {x + 4, y + 2, x + 7, y + 16},
                               {x + 17, y + 2, x + 20, y + 16}, {x + 4, y + 15, x + 20, y + 18},
                               {x + 4, y + 16, x + 7, y + 30},  {x + 17, y + 16, x + 20, y + 30},
                               {x + 4, y + 27, x + 20, y + 30}};
    for (std::int32_t n = 0; n < 7; ++n) {
        if ((s >> n) & 1u) {
            fillRect(p, bars[n], kInk);
        }
    }
}

}  // namespace

// Sheet 0 is the 2048 x 2048 picture; any other number gives the 1024 x 2048 one.
Picture routeSheetPicture(std::uint32_t sheet) {
    if (sheet == 0) {
        Picture p(2048, 2048);
        fillRect(p, {8, 4, 24, 1084}, 0xFF101828u);
        paintBands(p, {32, 4, 672, 1084}, 0x60C8A050u, 0x10C8A050u, 8);
        paintBands(p, {672, 4, 928, 1084}, 0x80C8A050u, 0x20C8A050u, 8);
        // The colours of the column before it in reverse order, so this fade runs the other way.
        paintBands(p, {928, 4, 1184, 1084}, 0x20C8A050u, 0x80C8A050u, 8);
        // Node plates by status (0 current, 1 past, 2 held back, 3 ahead).
        const std::uint32_t plates[4] = {0xFF2A4A7Au, 0xFF3A3A3Au, 0xFF5A2A2Au, 0xFF2A3A5Au};
        for (std::uint32_t status = 0; status < 4; ++status) {
            fillRect(p, {1188, at(96 * status) + 6, 1572, at(96 * status) + 90}, plates[status]);
        }
        // The lock and the hidden section's placeholder.
        paintRect(p, {1590, 130, 1646, 184}, 0xFFE8C040u);
        paintRing(p, {1618.0f, 126.0f}, 14.0f, 22.0f, 0xFFE8C040u);
        fillRect(p, {1184, 288, 1568, 384}, 0xFF505060u);
        paintLine(p, {1200.0f, 336.0f}, {1552.0f, 336.0f}, 6.0f, 0xFF9090A0u);
        // The chapter plate, the digit glyphs and the chapter titles.
        fillRect(p, {1184, 400, 1648, 480}, 0xE0203048u);
        for (std::int32_t k = 0; k <= 10; ++k) {
            paintGlyph(p, 1184 + 24 * k, 584, k);
        }
        for (std::int32_t chapter = 0; chapter < 7; ++chapter) {
            const std::int32_t y = 676 + 52 * chapter;
            // Each bar is 24 pixels longer than the last, from 60 to 204, so the seven titles can
            // be told apart without lettering.
            fillRect(p, {1184, y + 8, 1184 + 60 + 24 * chapter, y + 44}, 0xFFE8D8A0u);
        }
        // The bottom panel and the chapter divider.
        fillRect(p, {0, 1088, 1728, 1200}, 0xE0101C30u);
        fillRect(p, {0, 1224, 1760, 1240}, 0xC0C8A050u);
        // Section pictures below 40: 384 x 96 cells from (0, 1280).
        for (std::int32_t n = 0; n < 40; ++n) {
            // Cells fill downwards, eight to a column: picture 13 is in column 1, row 5, at (384,
            // 1760). Five columns reach x = 1920 and eight rows end exactly at the sheet's lower
            // edge, 2048, so there is no room for a ninth row.
            const std::int32_t x = 384 * (n / 8);
            const std::int32_t y = 1280 + 96 * (n % 8);
            const std::uint32_t colour = mixColour(0xFF6080C0u, 0xFFC0A060u, static_cast<std::uint32_t>(n * 6));
            paintEllipse(p, {static_cast<float>(x + 192), static_cast<float>(y + 48)}, 120.0f, 30.0f, colour);
        }
        return p;
    }
    Picture p(1024, 2048);
    fillRect(p, {28, 0, 32, 1840}, 0xFF808080u);
    fillRect(p, {48, 0, 52, 1840}, 0xFFFFFFFFu);
    // The focus frame, the current route's mark and the to-do panels.
    paintRing(p, {312.0f, 56.0f}, 44.0f, 52.0f, 0xFFFFE080u);
    fillRect(p, {112, 112, 512, 176}, 0xFFE8B84Au);
    for (std::int32_t count = 0; count < 8; ++count) {
        // A step of 152 with 4 pixels left free above and below keeps 8 pixels between panels; the
        // last one ends at 1396, well above the name plates.
        const std::int32_t y = 184 + 152 * count;
        paintRect(p, {80, y + 4, 512, y + 148}, 0xC0102030u);
    }
    // Name plates, one variant a row.
    for (std::int32_t variant = 0; variant < 5; ++variant) {
        const std::int32_t y = 1808 + 48 * variant;
        // Variants 3 and 4 wrap round to the colours of routes 0 and 1. The last plate ends at
        // 2044, just inside the sheet.
        fillRect(p, {96, y + 4, 512, y + 44}, kRouteColours[variant % 3]);
    }
    return p;
}

Picture routeLanePicture(std::uint32_t route) {
    Picture p(1024, 2048);
    const std::uint32_t colour = kRouteColours[route % 3];
    // Keeps the hue and replaces the alpha, so 0xFF3C78D8 becomes 0x403C78D8. The tint goes down
    // first, so that the two opaque edge lines lie on top of it.
    paintRect(p, {48, 0, 1024, 2040}, (colour & 0x00FFFFFFu) | 0x40000000u);
    paintLine(p, {60.0f, 0.0f}, {60.0f, 2040.0f}, 4.0f, colour);
    paintLine(p, {1012.0f, 0.0f}, {1012.0f, 2040.0f}, 4.0f, colour);
    return p;
}

Picture routeHighlightPicture(std::uint32_t route) {
    Picture p(512, 2048);
    const std::uint32_t colour = (kRouteColours[route % 3] & 0x00FFFFFFu) | 0x50000000u;
    // Eight bars of 96 rows, one every 256, leave 160 rows unpainted after each; the last bar
    // starts at 1792. Their alpha of 0x50 is a little stronger than the lane's 0x40.
    for (std::int32_t y = 0; y < 2048; y += 256) {
        paintRect(p, {0, y, 476, y + 96}, colour);
    }
    return p;
}

}  // namespace DemoTool
