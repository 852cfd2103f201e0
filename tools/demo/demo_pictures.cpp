#include "tools/demo/demo_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tools/demo/demo_camp_sheets.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/demo_hud.h"
#include "tools/demo/demo_minimap_pictures.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_notebook.h"

namespace DemoTool {
namespace {

constexpr std::uint32_t kSaveIconColours[] = {0xFF404040u, 0xFF2060A0u, 0xFFC0A020u, 0xFF20A060u, 0xFFA03030u};

// Alpha of a round spot of the picture's size: 255 at the centre, 0 from
// the inscribed circle outwards, falling linearly in the squared distance.
std::uint8_t spotAlpha(std::uint32_t x, std::uint32_t y, std::uint32_t size) {
    const std::int32_t centre = static_cast<std::int32_t>(size);  // in half pixels
    const std::int32_t dx = static_cast<std::int32_t>(2 * x + 1) - centre;
    const std::int32_t dy = static_cast<std::int32_t>(2 * y + 1) - centre;
    const std::int32_t reach = centre * centre;
    const std::int32_t distance = dx * dx + dy * dy;
    return distance >= reach ? 0 : static_cast<std::uint8_t>(255 - distance * 255 / reach);
}

Picture spot(std::uint32_t size, std::uint32_t rgb) {
    Picture picture(size, size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            picture.set(x, y, (std::uint32_t{spotAlpha(x, y, size)} << 24) | rgb);
        }
    }
    return picture;
}

Picture solid(std::uint32_t size, std::uint32_t colour) {
    Picture picture(size, size);
    picture.fill(colour);
    return picture;
}

Picture checker(std::uint32_t size, std::uint32_t cell, std::uint32_t a, std::uint32_t b) {
    Picture picture(size, size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            picture.set(x, y, ((x / cell + y / cell) & 1) == 0 ? a : b);
        }
    }
    return picture;
}

// The 4 x 4 ordered-dither thresholds as grey levels.
Picture ditherMatrix() {
    static const std::uint8_t kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Picture picture(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            const std::uint32_t level = kOrder[y][x] * 16u + 8u;
            picture.set(x, y, 0xFF000000u | level << 16 | level << 8 | level);
        }
    }
    return picture;
}

struct WindowImageLook {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t fill;
    std::uint32_t border;
};

constexpr std::uint32_t kWindow1Fill = 0xD0283460u;
constexpr std::uint32_t kWindow3Fill = 0xD0302418u;
constexpr WindowImageLook kWindowImages[] = {
    {"I_WINDOW1", 1024, 1024, kWindow1Fill, 0xFF7080B8u}, {"I_WINDOW2", 2048, 1024, 0xD0403020u, 0xFFA08860u},
    {"I_WINDOW3", 2048, 1024, kWindow3Fill, kWindow3Border}, {"I_WINDOW4", 2048, 1024, 0xD0204030u, 0xFF60A078u},
    {"I_WINDOW5", 2048, 1024, 0xD0302040u, 0xFF9070A8u},  {"I_WINDOW6", 2048, 1024, 0xD0402828u, 0xFFA87070u},
    {"I_WINDOW7", 2048, 1024, 0xD0283840u, 0xFF7098A8u},  {"I_WINDOW8", 256, 256, 0xD0383820u, 0xFFA0A068u},
    // The event band's strip in the headset view, taller than the screen's.
    {"I_WINDOW8B", 2048, 512, 0xD0204858u, 0xFF6890A0u},
};

// Pieces of the window images that are not frame cells, each in its own
// colour and, unless said otherwise, ringed by the image's border at its
// outer edge only: what a window stretches or collapses of a piece then
// shows one outline, where the 144-texel cells behind it would put a seam
// at every cell's edge. Of "I_WINDOW1": the cursor bar, the button menus'
// arrow, the scroll bar's track and thumb, the name plate and the bubble's
// ornament, left clear as the demo draws none (the bubble, 240 x 192, is
// painted with its tails as those of "I_WINDOW3" are, below). Of "I_WINDOW3": the buttons, each
// 96 texels high with 6 clear rows above and below, as a button menu
// draws them 96 high 90 apart (drawn whole, each overlapped the next, and
// their blending showed a darker band); the current one opaque and near
// black, so that with the glow the button menu adds over it (0.4 to 0.6)
// it is a mid grey behind white text whatever stands behind the menu; the
// bubble frame of window style 2, the list menus' style-2 cursor strip and
// the bubbles' name plate (the bubbles themselves are below); the party
// chatter's window in a clear room of its own right of the buttons, each
// piece 8 texels or more from the next and from the room's edge, so that
// filtering at a fractional edge meets only clear texels: the frame's band
// behind (filled) and in front (its ring only), 448 x 144, the text band,
// 336 x 108, and the voice mark, 64 x 64.
struct WindowImagePiece {
    const char* image;
    std::uint32_t left, top, right, bottom;
    std::uint32_t fill;
    bool ringed = true;
};
constexpr WindowImagePiece kWindowPieces[] = {
    {"I_WINDOW1", 0, 288, 144, 336, 0xE06878C8u},
    {"I_WINDOW1", 0, 384, 96, 448, 0xFFE8C050u},
    {"I_WINDOW1", 96, 384, 120, 480, 0xFF404C78u},
    {"I_WINDOW1", 120, 384, 144, 480, 0xFFA0B0E0u},
    {"I_WINDOW1", 624, 48, 768, 96, 0xF0485898u},
    {"I_WINDOW1", 624, 0, 768, 48, 0x00000000u, false},
    {"I_WINDOW3", 0, 704, 768, 896, 0x00000000u, false},
    {"I_WINDOW3", 0, 710, 768, 794, kWindow3Fill},
    {"I_WINDOW3", 0, 806, 768, 890, 0xFF100C08u},
    {"I_WINDOW3", 1536, 0, 1792, 256, kWindow3Fill},
    {"I_WINDOW3", 1536, 256, 1792, 288, 0xE0B09070u},
    {"I_WINDOW3", 0, 976, 144, 1023, 0xF0604830u},
    {"I_WINDOW3", 0, 1023, 1152, 1024, 0x00000000u, false},
    {"I_WINDOW3", 768, 704, 1600, 1024, 0x00000000u, false},
    {"I_WINDOW3", 776, 712, 1224, 856, kChatterFrameFill},
    {"I_WINDOW3", 776, 864, 1224, 1008, 0x00000000u},
    {"I_WINDOW3", 1240, 712, 1576, 820, kChatterBandFill},
    {"I_WINDOW3", 1240, 836, 1304, 900, kChatterMarkFill},
    // Of "I_WINDOW5": the section header's line and the separators, the
    // seven header titles, the slider's bar, its frame (a ring over the
    // fill), fill, knob and default mark.
    {"I_WINDOW5", 560, 656, 832, 672, 0xFF8898B8u, false},
    {"I_WINDOW5", 560, 672, 832, 704, 0xC0384868u, false},
    {"I_WINDOW5", 560, 768, 768, 800, 0xFFC06048u},
    {"I_WINDOW5", 560, 800, 768, 832, 0xFF48A060u},
    {"I_WINDOW5", 560, 832, 768, 864, 0xFF4870C0u},
    {"I_WINDOW5", 560, 864, 768, 896, 0xFFB0A040u},
    {"I_WINDOW5", 560, 896, 768, 928, 0xFF9050B0u},
    {"I_WINDOW5", 288, 32, 496, 64, 0xFF40A0A8u},
    {"I_WINDOW5", 288, 64, 496, 96, 0xFFA87048u},
    {"I_WINDOW5", 832, 928, 1216, 952, 0xFF182028u, false},
    {"I_WINDOW5", 832, 952, 1216, 976, 0x00000000u},
    // (The fill's last 8 rows are the order info's title line, below.)
    {"I_WINDOW5", 839, 976, 1209, 992, 0xFF38B8E8u, false},
    {"I_WINDOW5", 1184, 808, 1200, 828, 0xFFF8F8F8u, false},
    {"I_WINDOW5", 1200, 808, 1216, 828, 0xFFF0B030u, false},
    // Of "I_WINDOW7": the money box's labels, the panels' headings and
    // column tiles, the exchange button and the total's line.
    {"I_WINDOW7", 864, 144, 1008, 400, 0xFF304C70u},
    {"I_WINDOW7", 816, 400, 1024, 688, 0xFF5A3C70u},
    {"I_WINDOW7", 624, 400, 800, 752, 0xFF3C6050u},
    {"I_WINDOW7", 0, 480, 288, 528, 0xFF705030u},
    {"I_WINDOW7", 0, 400, 288, 448, 0xC0405878u, false},
};
// The bubbles of "I_WINDOW3", 384 texels wide side by side (styles 10, 11,
// 12 and window style 1), each at its three heights, one below the other.
// A bubble of styles 10 to 12 starts 24 rows above its window, room for a
// tail: its body begins at the window's top, the rows above it clear, and
// ends 24 rows above the next bubble's room, room for a tail below, whose
// last row is clear, so that filtering at the top of the next room meets
// nothing. (The bubbles' name plate is drawn 64 rows from row 976: past the
// image's last row, kept clear, the texture wraps into the first bubble's
// room, so the plate shows 47 rows and nothing under them.)
constexpr std::uint32_t kBubbleColumns = 4;
constexpr std::uint32_t kBubbleRows[] = {0, 192, 426, 702};
constexpr std::uint32_t kBubbleRoom = 24;
// The two tail images of a bubble, side by side in its middle columns: the
// frame shows one of them above or below the body where the tail points
// and collapses the others. From the bubble's left: 136 and 192, 56 wide,
// in "I_WINDOW3"; 72 and 120, 48 wide, in "I_WINDOW1"'s bubble.
struct BubbleTails {
    std::uint32_t first, second, width;
};
constexpr BubbleTails kWindow3Tails = {136, 192, 56};
constexpr BubbleTails kWindow1Tails = {72, 120, 48};
// A tail's base stands this far in from its image's sides, so that what
// the frame stretches beside it and the filtering at its columns' edges
// meet the plain body edge (and the name plate's rows that wrap into the
// first bubble's room stay clear).
constexpr std::uint32_t kTailInset = 8;

void paintPiece(Picture& picture, const WindowImagePiece& piece, std::uint32_t border) {
    for (std::uint32_t y = piece.top; y < piece.bottom && y < picture.height; ++y) {
        for (std::uint32_t x = piece.left; x < piece.right && x < picture.width; ++x) {
            const bool edge =
                piece.ringed && (x == piece.left || x + 1 == piece.right || y == piece.top || y + 1 == piece.bottom);
            picture.set(x, y, edge ? border : piece.fill);
        }
    }
}

// A tail from the body's ring row `base` out to `length` rows above (up) or
// below it, narrowing from the base [left, right) to one texel at `apex`,
// in the fill, ringed along its sides and tip; the body's ring is opened
// along the base so the tail grows out of the body.
void paintTail(Picture& picture, std::uint32_t left, std::uint32_t right, std::uint32_t apex, std::uint32_t base,
               bool up, std::uint32_t length, std::uint32_t fill, std::uint32_t border) {
    for (std::uint32_t step = 1; step <= length; ++step) {
        const std::uint32_t y = up ? base - step : base + step;
        const std::uint32_t from = left + (apex - left) * step / length;
        const std::uint32_t to = right - (right - 1 - apex) * step / length;
        for (std::uint32_t x = from; x < to; ++x) {
            picture.set(x, y, step == length || x == from || x + 1 == to ? border : fill);
            // Open under the first row's fill.
            if (step == 1 && x != from && x + 1 != to) {
                picture.set(x, base, fill);
            }
        }
    }
}

// A bubble over [left, right) x [top, bottom): clear, its body ringed from
// 24 rows below the top to 24 rows above the bottom, and its two tail
// images above and below the body, the first leaning left, the second
// right, each reaching to a row short of the piece's edge.
void paintBubble(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                 const BubbleTails& tails, std::uint32_t fill, std::uint32_t border) {
    paintPiece(picture, {"", left, top, right, bottom, 0x00000000u, false}, border);
    const std::uint32_t bodyTop = top + kBubbleRoom;
    const std::uint32_t bodyBottom = bottom - kBubbleRoom;
    paintPiece(picture, {"", left, bodyTop, right, bodyBottom, fill}, border);
    for (const std::uint32_t column : {tails.first, tails.second}) {
        const std::uint32_t from = left + column + kTailInset;
        const std::uint32_t to = left + column + tails.width - kTailInset;
        const std::uint32_t apex = column == tails.first ? from + (to - from) / 4 : to - 1 - (to - from) / 4;
        paintTail(picture, from, to, apex, bodyTop, true, kBubbleRoom - 1, fill, border);
        paintTail(picture, from, to, apex, bodyBottom - 1, false, kBubbleRoom - 1, fill, border);
    }
}

}  // namespace

Picture windowImagePicture(const std::string& name) {
    for (const WindowImageLook& look : kWindowImages) {
        if (name != look.name) {
            continue;
        }
        Picture picture(look.width, look.height);
        for (std::uint32_t y = 0; y < look.height; ++y) {
            for (std::uint32_t x = 0; x < look.width; ++x) {
                const bool edge = x % 144 == 0 || x % 144 == 143 || y % 144 == 0 || y % 144 == 143;
                picture.set(x, y, edge ? look.border : look.fill);
            }
        }
        // The field HUD's pieces first: where the sheet's own meet them,
        // those win (the HUD reads them as the demo draws them).
        paintHudPieces(picture, name);
        if (name == "I_WINDOW3") {
            for (std::uint32_t column = 0; column < kBubbleColumns; ++column) {
                for (std::uint32_t row = 0; row + 1 < std::size(kBubbleRows); ++row) {
                    const std::uint32_t left = 384 * column;
                    const std::uint32_t top = kBubbleRows[row];
                    const std::uint32_t bottom = kBubbleRows[row + 1];
                    if (column + 1 == kBubbleColumns) {
                        paintPiece(picture, {look.name, left, top, left + 384, bottom, look.fill}, look.border);
                        continue;
                    }
                    paintBubble(picture, left, top, left + 384, bottom, kWindow3Tails, look.fill, look.border);
                }
            }
        }
        for (const WindowImagePiece& piece : kWindowPieces) {
            if (name == piece.image) {
                paintPiece(picture, piece, look.border);
            }
        }
        paintPanelPieces(picture, name);
        paintCampPieces(picture, name);
        if (name == "I_WINDOW1") {
            paintBubble(picture, 384, 0, 624, 192, kWindow1Tails, look.fill, look.border);
        }
        return picture;
    }
    return Picture(0, 0);
}

Picture saveIconPicture(std::uint32_t n) {
    Picture picture(kSaveIconWidth, kSaveIconHeight);
    const std::uint32_t colour = kSaveIconColours[n % 5];
    for (std::uint32_t y = 0; y < kSaveIconHeight; ++y) {
        for (std::uint32_t x = 0; x < kSaveIconWidth; ++x) {
            const bool frame = x < 4 || y < 4 || x >= kSaveIconWidth - 4 || y >= kSaveIconHeight - 4;
            const bool band = y >= 30 && y < 60;
            picture.set(x, y, frame ? 0xFFD0D0D0u : band ? colour : 0xFF101018u);
        }
    }
    return picture;
}

Picture saveLogoPicture() { return spot(32, 0xF0F0F0u); }

Picture screenAdjustPicture() {
    Picture picture(kScreenAdjustWidth, kScreenAdjustHeight);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const bool grid = x % 120 < 4 || y % 120 < 4;
            const std::uint32_t grey = x * 255 / picture.width;
            picture.set(x, y, grid ? 0xFFFFFFFFu : 0xFF000000u | grey << 16 | grey << 8 | grey);
        }
    }
    return picture;
}

// The menus' turning ring ("I_WHEEL", 512 texels, its centre the middle):
// a pale band of eight segments, every other one fainter, so that its turn
// shows.
Picture wheelPicture() {
    constexpr std::int32_t kSize = 512;
    constexpr std::int32_t kInner = 180;
    constexpr std::int32_t kOuter = 236;
    Picture picture(kSize, kSize);
    picture.fill(0x00000000u);
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            const std::int32_t dx = 2 * x + 1 - kSize;
            const std::int32_t dy = 2 * y + 1 - kSize;
            const std::int32_t r2 = dx * dx + dy * dy;
            if (r2 < 4 * kInner * kInner || r2 > 4 * kOuter * kOuter) {
                continue;
            }
            // The segment: the quadrant, then which side of its diagonal.
            const std::int32_t quadrant = (dx >= 0 ? 0 : 2) + ((dx >= 0) == (dy >= 0) ? 0 : 1);
            const std::int32_t half = std::abs(dx) > std::abs(dy) ? 0 : 1;
            const bool bright = ((quadrant * 2 + half) & 1) == 0;
            picture.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                        bright ? 0xA0D8ECF4u : 0x48D8ECF4u);
        }
    }
    return picture;
}

Picture systemImagePicture(const std::string& name) {
    if (name == "I_WHEEL") {
        return wheelPicture();
    }
    if (isNotebookSystemImage(name)) {
        return notebookSystemPicture(name);
    }
    // 32 texels: the menus' portraits and name plates cut 32-texel cells
    // of it, which stand for the whole image.
    if (name == "I_WHITE") {
        return solid(32, 0xFFFFFFFFu);
    }
    if (name == "I_FAILCHECK") {
        return checker(8, 2, 0xFFFF00FFu, 0xFF000000u);
    }
    if (name == "I_BLACK") {
        return solid(4, 0xFF000000u);
    }
    if (name == "I_DITHER_MATRIX") {
        return ditherMatrix();
    }
    if (name == "I_FLT_001") {
        return spot(16, 0xFFFFFFu);
    }
    if (name == "I_FLT_BLACK_A0") {
        return solid(4, 0x00000000u);
    }
    if (name == "I_FLT_BLACK_A1") {
        return solid(4, 0xFF000000u);
    }
    if (name == "I_SIMPLE_PARTICLE" || name == "I_EF_SPARK") {
        return spot(16, 0xFFFFFFu);
    }
    // The blob shadow under characters: a dark round spot.
    if (name == "I_R_SHADOW") {
        return spot(32, 0x000000u);
    }
    // The talk window and its name plate are cut from the first window
    // image, the button menus' buttons from the third; the options screen's
    // slider and headers and the battle HUD's common marks from the fifth,
    // the shop's labels from the seventh.
    if (name == "I_WINDOW1") {
        // With the minimap's pieces.
        Picture window = windowImagePicture(name);
        paintMinimapPieces(window, false);
        return window;
    }
    if (name == "I_WINDOW2" || name == "I_WINDOW3" || name == "I_WINDOW4" || name == "I_WINDOW5" ||
        name == "I_WINDOW6" || name == "I_WINDOW7") {
        return windowImagePicture(name);
    }
    if (name == kLinkMenuSheet) {
        return linkMenuPicture();
    }
    if (name == "I_ICONS2" || name == "I_TXLINE") {
        return campSystemPicture(name);
    }
    // The message log window's pieces.
    if (name == "I_LOG") {
        return logSheetPicture();
    }
    // The display adjustment's guide: a grey ramp under a white grid.
    if (name == "I_SCRADJ") {
        return screenAdjustPicture();
    }
    // The windows' page-wait marker and the item icons of the texts.
    if (name == "I_ICONS") {
        return minimapIconSheetPicture();
    }
    // The coaster title's list cursor: the list menus' bar cell, in a
    // colour of its own.
    if (name == "I_SELECT") {
        Picture picture(256, 384);
        picture.fill(0x00000000u);
        paintPiece(picture, {"I_SELECT", 0, 288, 144, 336, 0xFF38C8A0u}, 0xFF186850u);
        return picture;
    }
    // The prompts' buttons.
    if (name == "I_STEAMKEY") {
        return buttonSheetPicture();
    }
    return Picture(0, 0);
}

Picture boxTexturePicture() {
    constexpr std::int32_t size = kBoxTextureSize;
    Picture picture(size, size);
    picture.fill(kBoxColourB);
    fillRect(picture, {3, 3, size - 3, size - 3}, kBoxColourA);
    for (const std::int32_t seam : {11, 20}) {
        fillRect(picture, {3, seam, size - 3, seam + 1}, mixColour(kBoxColourA, kBoxColourB, 160));
    }
    // The brace from the lower left corner to the upper right one, its
    // edges dark, drawn texel by texel so that the texels beside the
    // corners' points keep one colour.
    for (std::int32_t y = 3; y < size - 3; ++y) {
        for (std::int32_t x = 3; x < size - 3; ++x) {
            const std::int32_t off = std::abs(x + y - (size - 1));
            if (off <= 3) {
                picture.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), kBoxBraceColour);
            } else if (off == 4) {
                picture.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), kBoxColourB);
            }
        }
    }
    return picture;
}

Picture doorTexturePicture() {
    Picture picture(64, 128);
    picture.fill(kDoorFrameColour);
    fillRect(picture, {3, 3, 61, 125}, kDoorColour);
    return picture;
}

Picture wallTexturePicture() {
    Picture picture(256, 32);
    picture.fill(kWallJointColour);
    Scatter scatter(31);
    // Two courses of blocks, the second's joints between the first's.
    for (std::int32_t course = 0; course < 2; ++course) {
        const std::int32_t top = course * 16;
        for (std::int32_t left = course * -16; left < 256; left += 32) {
            // Each block a little lighter or darker than the next.
            const std::uint32_t turn = scatter.next();
            const std::uint32_t block = mixColour(kWallColour, turn % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u, turn / 2 % 24);
            fillRect(picture, {std::max(left + 1, 0), top + 1, std::min(left + 31, 256), top + 15}, block);
        }
    }
    return picture;
}

}  // namespace DemoTool
