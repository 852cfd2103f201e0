#include "tools/demo/demo_panel_sheets.h"

#include <iterator>

#include "game/missions/log/msg_log_art.h"
#include "tools/demo/demo_note_pages.h"
#include "tools/demo/demo_widget_pictures.h"

namespace DemoTool {
namespace {

constexpr PanelPiece kPieces[] = {
    // The mission screen's sheet: tabs, the row plate with its gauge and
    // separators, the row highlight, marks, plates and the panel.
    {kMissionSheet, 0, 0, 375, 80, 0xFF3868A0u},
    {kMissionSheet, 0, 80, 375, 160, 0xFF6848A0u},
    {kMissionSheet, 375, 0, 1485, 165, 0xFF283848u},
    {kMissionSheet, 375, 165, 553, 185, 0xFF202020u},
    {kMissionSheet, 375, 185, 553, 205, 0xFF40C0E0u},
    {kMissionSheet, 375, 205, 1485, 215, 0xFF8090A0u},
    {kMissionSheet, 375, 215, 1485, 224, 0xFFA09080u},
    {kMissionSheet, 376, 224, 1512, 416, 0xFF304860u},
    {kMissionSheet, 183, 240, 244, 302, 0xFF707070u},
    {kMissionSheet, 244, 240, 305, 302, 0xFFE06040u},
    {kMissionSheet, 305, 240, 366, 302, 0xFFF0D040u},
    {kMissionSheet, 0, 302, 66, 335, 0xFF40D070u},
    {kMissionSheet, 0, 335, 350, 423, 0xFF404858u},
    {kMissionSheet, 0, 423, 152, 465, 0xFFD04040u},
    {kMissionSheet, 152, 423, 213, 465, 0xFFC0C0C0u},
    {kMissionSheet, 213, 423, 274, 465, 0xFFC0C0C0u},
    {kMissionSheet, 274, 423, 2010, 451, 0xFF6080A0u},
    {kMissionSheet, 0, 465, 942, 999, 0xFF202C3Cu},
    {kMissionSheet, 942, 465, 1242, 515, 0xFF3868A0u},
    {kMissionSheet, 942, 515, 1242, 565, 0xFF6848A0u},
    {kMissionSheet, 942, 565, 1467, 584, 0xFF8090A0u},
    {kMissionSheet, 942, 584, 1246, 680, 0xFF405060u},
    // "I_WINDOW4": the change values' plate.
    {"I_WINDOW4", 1924, 192, 2048, 228, 0xFF70A0C0u},
    // "I_WINDOW5": the level rings (large disc and ring, small disc and ring).
    {"I_WINDOW5", 832, 0, 928, 96, 0xFF304070u},
    {"I_WINDOW5", 928, 0, 1024, 96, 0xFFE0C040u},
    {"I_WINDOW5", 1024, 0, 1098, 74, 0xFF305070u},
    {"I_WINDOW5", 1099, 0, 1173, 74, 0xFFE0A040u},
    // The status cards' backgrounds, the wide card's frame and the bars.
    {"I_WINDOW5", 560, 272, 832, 416, 0xFF284858u},
    {"I_WINDOW5", 832, 96, 1216, 576, 0xFF383058u},
    {"I_WINDOW5", 832, 832, 1216, 928, 0xFF305838u},
    {"I_WINDOW5", 560, 416, 712, 432, 0xFF202020u},
    {"I_WINDOW5", 560, 432, 712, 448, 0xFF202028u},
    {"I_WINDOW5", 560, 448, 712, 464, 0xFF282020u},
    {"I_WINDOW5", 564, 464, 709, 480, 0xFF40C060u},
    {"I_WINDOW5", 564, 480, 709, 496, 0xFF4080E0u},
    {"I_WINDOW5", 564, 496, 709, 512, 0xFFE0A020u},
    {"I_WINDOW5", 564, 512, 709, 528, 0xFFFF6020u},
    {"I_WINDOW5", 714, 416, 738, 490, 0xFFA0A0A0u},
    {"I_WINDOW5", 740, 416, 836, 446, 0xFFC0C0C0u},
    {"I_WINDOW5", 288, 960, 432, 1024, 0xFFE06060u},
    // The mark of a member the menus flag (character flag 16).
    {"I_WINDOW5", 432, 960, 560, 1024, 0xFF60A0E0u},
    // The table card's icons and change arrows.
    {"I_WINDOW5", 1472, 0, 1518, 288, 0xFF8060C0u},
    {"I_WINDOW5", 1184, 688, 1208, 760, 0xFF60E0A0u},
    // The order info's emblem, the order list's tick.
    {"I_WINDOW5", 672, 192, 728, 272, 0xFFC08040u},
    {"I_WINDOW5", 1184, 640, 1216, 672, 0xFF40E040u},
    // The master-quartz panel: plates, name plates, strips, bar frames and
    // bars, the decoration pieces.
    {"I_WINDOW5", 1568, 48, 1824, 112, 0xFF483828u},
    {"I_WINDOW5", 1824, 48, 2048, 112, 0xFF284838u},
    {"I_WINDOW5", 1568, 0, 1712, 48, 0xFFD0B060u},
    {"I_WINDOW5", 1712, 0, 1856, 48, 0xFF60B0D0u},
    {"I_WINDOW5", 560, 656, 832, 664, 0xFF807060u},
    {"I_WINDOW5", 560, 528, 760, 544, 0xFF303030u},
    {"I_WINDOW5", 560, 544, 760, 560, 0xFF505050u},
    {"I_WINDOW5", 564, 560, 756, 576, 0xFF2080C0u},
    {"I_WINDOW5", 564, 576, 756, 592, 0xFF20C080u},
    {"I_WINDOW5", 564, 592, 756, 608, 0xFFC0C020u},
    {"I_WINDOW5", 560, 672, 752, 720, 0xFF706050u},
    {"I_WINDOW5", 560, 720, 964, 736, 0xFF605070u},
    {"I_WINDOW5", 1184, 720, 1216, 752, 0xFFA08060u},
    // The shard box's cost plate (its title plates share the master-quartz
    // name plate and strip, its rules the option pages' separator rows).
    {"I_WINDOW5", 560, 736, 656, 768, 0xFF302850u},
    // The quartz list's line art: a bar for each of the board's first five
    // lines, the cap at a run's end and the joint to the next row.
    {"I_WINDOW5", 1472, 384, 1568, 416, 0xFF5080C0u},
    {"I_WINDOW5", 1472, 416, 1568, 448, 0xFF50C080u},
    {"I_WINDOW5", 1472, 448, 1568, 480, 0xFFC0A050u},
    {"I_WINDOW5", 1472, 480, 1568, 512, 0xFFC05080u},
    {"I_WINDOW5", 1472, 512, 1568, 544, 0xFF8050C0u},
    {"I_WINDOW5", 1472, 544, 1504, 576, 0xFFD0D0D0u},
    {"I_WINDOW5", 1504, 544, 1536, 576, 0xFF909090u},
    // The quartz list's ornaments.
    {"I_WINDOW5", 560, 928, 832, 960, 0xFF506080u},
    {"I_WINDOW5", 560, 960, 832, 968, 0xFF80A0C0u},
    {"I_WINDOW5", 560, 992, 832, 1000, 0xFFC0A080u},
    // "I_WINDOW7": the table card's cells, its name plate and the compare
    // badges.
    {"I_WINDOW7", 0, 528, 120, 560, 0xFF405060u},
    {"I_WINDOW7", 288, 480, 608, 528, 0xFF384868u},
    {"I_WINDOW7", 864, 0, 1008, 48, 0xFF40A040u},
    {"I_WINDOW7", 864, 48, 1008, 96, 0xFFA0A040u},
    {"I_WINDOW7", 864, 96, 1008, 144, 0xFFA04040u},
    // The shard box's rates plate.
    {"I_WINDOW7", 624, 400, 800, 432, 0xFF406048u},
    // The notebook sheet: row plates by band, the sub-list's header, the
    // cook marks and the name band.
    {kNoteSheet, 720, 0, 1184, 72, 0xFFE0D0A0u},
    {kNoteSheet, 720, 72, 1184, 144, 0xFFD0C090u},
    {kNoteSheet, 720, 144, 1184, 216, 0xFFC0D0E0u},
    {kNoteSheet, 720, 216, 1184, 288, 0xFFB0C0D0u},
    {kNoteSheet, 720, 288, 1184, 360, 0xFFA0B0C0u},
    {kNoteSheet, 720, 360, 1184, 432, 0xFFE0C0C0u},
    {kNoteSheet, 720, 432, 1184, 504, 0xFFC0E0C0u},
    {kNoteSheet, 1426, 192, 1890, 264, 0xFFE0E0A0u},
    {kNoteSheet, 0, 1344, 64, 1408, 0xFF808080u},
    {kNoteSheet, 128, 1344, 192, 1408, 0xFF40A0E0u},
    {kNoteSheet, 192, 1344, 256, 1408, 0xFF40E040u},
    {kNoteSheet, 256, 1344, 320, 1408, 0xFFE0C020u},
    {kNoteSheet, 0, 1408, 480, 1456, 0xFF604830u},
    // The cook window's highlight behind the cook's name.
    {kNoteSheet, 320, 1344, 448, 1408, 0xFF485078u},
    // The raid sheet: backdrop, column and the cards' frame pieces.
    {"raid", 0, 0, 1120, 544, 0xFF202838u},
    {"raid", 0, 544, 128, 944, 0xFF384060u},
    {"raid", 1120, 944, 1408, 992, 0xFFC0C0E0u},
    // "I_WINDOW7": the exchange windows' column headings (tile kinds 1-4;
    // kind 0 is the rates plate above), the medal exchange's tiles 9-11,
    // the total's two plates and the exchange button; the trade panel's
    // headings of kinds 10, 12 and 18.
    {"I_WINDOW7", 624, 432, 800, 464, 0xFF486070u},
    {"I_WINDOW7", 624, 464, 800, 496, 0xFF506878u},
    {"I_WINDOW7", 624, 496, 800, 528, 0xFF587080u},
    {"I_WINDOW7", 624, 528, 800, 560, 0xFF607888u},
    {"I_WINDOW7", 832, 528, 1008, 560, 0xFF705868u},
    {"I_WINDOW7", 832, 560, 1008, 592, 0xFF786070u},
    {"I_WINDOW7", 832, 592, 1008, 624, 0xFF806878u},
    {"I_WINDOW7", 816, 496, 944, 528, 0xFF505030u},
    {"I_WINDOW7", 968, 496, 1024, 528, 0xFF605838u},
    {"I_WINDOW7", 0, 480, 288, 528, 0xFF306050u},
    {"I_WINDOW7", 816, 400, 1024, 432, 0xFF3C5A3Cu},
    {"I_WINDOW7", 816, 432, 1024, 464, 0xFF446244u},
    {"I_WINDOW7", 816, 624, 1024, 656, 0xFF4C6A4Cu},
    // "I_WINDOW5": the digit arrows (up over down), the tactics board's
    // link lines of the two link colours and the tactics partner plate.
    {"I_WINDOW5", 1152, 688, 1184, 712, 0xFFE0E0A0u},
    {"I_WINDOW5", 1152, 712, 1184, 736, 0xFFA0E0E0u},
    {"I_WINDOW5", 772, 0, 810, 24, 0xFF604020u},
    {"I_WINDOW5", 772, 24, 810, 48, 0xFF204060u},
    {"I_WINDOW5", 1216, 824, 1712, 936, 0xFF383848u},
    // "I_LINKMENU": the link screens' bands by level, the plate, the bar's
    // frame and fill, the middle ring, the ability list's frame and row
    // line, the tactics badge's label.
    {kLinkMenuSheet, 0, 0, 674, 96, 0xFF203060u},
    {kLinkMenuSheet, 0, 96, 674, 192, 0xFF204070u},
    {kLinkMenuSheet, 0, 192, 674, 288, 0xFF205080u},
    {kLinkMenuSheet, 0, 288, 674, 384, 0xFF206090u},
    {kLinkMenuSheet, 0, 384, 674, 480, 0xFF2070A0u},
    {kLinkMenuSheet, 0, 480, 674, 576, 0xFF2080B0u},
    {kLinkMenuSheet, 0, 576, 674, 672, 0xFF2090C0u},
    {kLinkMenuSheet, 800, 0, 1024, 48, 0xFF806040u},
    {kLinkMenuSheet, 880, 48, 1024, 64, 0xFF303030u},
    {kLinkMenuSheet, 884, 64, 1024, 80, 0xFF40E080u},
    {kLinkMenuSheet, 0, 752, 416, 1024, 0xFF302050u},
    {kLinkMenuSheet, 512, 768, 1024, 1024, 0xD0283448u},
    {kLinkMenuSheet, 680, 612, 952, 620, 0xFFB0B0C0u},
    {kLinkMenuSheet, 504, 728, 608, 760, 0xFF605030u},
    // The order icons: the group connector and the two marks.
    {"icons", 192, 640, 288, 688, 0xFF8080A0u},
    {"icons", 288, 640, 312, 664, 0xFFE04040u},
    {"icons", 312, 640, 336, 664, 0xFF4040E0u},
};

void block(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
           std::uint32_t fill) {
    for (std::uint32_t y = top; y < bottom && y < picture.height; ++y) {
        for (std::uint32_t x = left; x < right && x < picture.width; ++x) {
            const bool edge = x == left || y == top || x + 1 == right || y + 1 == bottom;
            picture.set(x, y, edge ? kPanelBorder : fill);
        }
    }
}

// Digit cells: glyph g of the strip at (left + g x width, top), coloured as
// the widget library's digits ("0"-"9"), the others grey.
void digitStrip(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                std::uint32_t glyphs) {
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        block(picture, left + g * width, top, left + (g + 1) * width, top + height,
              g < 10 ? digitColour(g) : 0xFFB0B0B0u);
    }
}

void paintNamed(Picture& picture, const std::string& image) {
    for (const PanelPiece& piece : kPieces) {
        if (image == piece.image) {
            block(picture, piece.left, piece.top, piece.right, piece.bottom, piece.fill);
        }
    }
}

}  // namespace

std::uint32_t panelPieceColour(const std::string& image, std::uint32_t left, std::uint32_t top) {
    for (const PanelPiece& piece : kPieces) {
        if (image == piece.image && piece.left == left && piece.top == top) {
            return piece.fill;
        }
    }
    return image == kNoteSheet ? notePagePieceColour(left, top) : 0;
}

Picture linkMenuPicture() {
    Picture picture(kLinkMenuSize, kLinkMenuSize);
    picture.fill(0x00000000u);
    paintNamed(picture, kLinkMenuSheet);
    // The level labels of the rows (levels 1-7) and the badge's digits
    // (levels 0-7), in the widget library's digit colours.
    for (std::uint32_t level = 0; level < 7; ++level) {
        block(picture, 752, 16 * level, 800, 16 * level + 16, digitColour(level + 1));
    }
    digitStrip(picture, 640, 728, 48, 32, 8);
    return picture;
}

void paintPanelPieces(Picture& picture, const std::string& image) {
    paintNamed(picture, image);
    if (image == "I_WINDOW4") {
        // The compact cards' small digits, the large ones and the counter's.
        digitStrip(picture, 0, 884, 16, 20, 22);
        digitStrip(picture, 0, 904, 40, 56, 22);
        digitStrip(picture, 0, 960, 40, 56, 22);
    }
}

Picture missionSheetPicture() {
    Picture picture(kPanelSheetWidth, kPanelSheetHeight);
    picture.fill(0x00000000u);
    paintNamed(picture, kMissionSheet);
    return picture;
}

namespace {

struct LogPiece {
    MsgLogArt::Rect rect;
    std::uint32_t fill;
};
// Bands and boxes dark and mostly opaque, so that the texts over them
// show; icons, marks and decorations bright.
constexpr LogPiece kLogPieces[] = {
    {MsgLogArt::kTopBand, 0xE0203048u},         {MsgLogArt::kBottomBand, 0xE0302038u},
    {MsgLogArt::kTabBar, 0xFF405878u},          {MsgLogArt::kTabLabels[0], 0xFF4070C0u},
    {MsgLogArt::kTabLabels[1], 0xFF40A070u},    {MsgLogArt::kTabMarker, 0x80F0E060u},
    {MsgLogArt::kListBox, 0xC0182838u},         {MsgLogArt::kHighlight, 0xFF305070u},
    {MsgLogArt::kVoiceIcon, 0xFF40C0E0u},       {MsgLogArt::kVoiceIconPlaying, 0xFFE06040u},
    {MsgLogArt::kLineVoiceIcon, 0xFF40C0E0u},   {MsgLogArt::kLineVoiceIconPlaying, 0xFFE06040u},
    {MsgLogArt::kSeparator, 0xFF8090A0u},       {MsgLogArt::kPlate, 0xFF504060u},
    {MsgLogArt::kFaceFrame, 0x00000000u},       {MsgLogArt::kGroupOpen, 0xFFA0C040u},
    {MsgLogArt::kGroupLink, 0xFF80A040u},       {MsgLogArt::kGroupClose, 0xFFC0A040u},
};

}  // namespace

Picture logSheetPicture() {
    Picture picture(MsgLogArt::kLogImageSize, MsgLogArt::kLogImageSize);
    picture.fill(0x00000000u);
    for (const LogPiece& piece : kLogPieces) {
        const MsgLogArt::Rect& r = piece.rect;
        block(picture, r.left, r.top, r.left + r.width, r.top + r.height, piece.fill);
    }
    return picture;
}

std::uint32_t logPieceColour(std::uint32_t left, std::uint32_t top) {
    for (const LogPiece& piece : kLogPieces) {
        if (piece.rect.left == left && piece.rect.top == top) {
            return piece.fill;
        }
    }
    return 0;
}

Picture noteSheetPicture() {
    Picture picture(kPanelSheetWidth, kNoteSheetHeight);
    picture.fill(0x00000000u);
    paintNotePagePieces(picture);
    paintNamed(picture, kNoteSheet);
    return picture;
}

Picture raidSheetPicture() {
    Picture picture(kPanelSheetWidth, kPanelSheetHeight);
    picture.fill(0x00000000u);
    paintNamed(picture, "raid");
    digitStrip(picture, 128, 704, 40, 64, 10);
    return picture;
}

std::uint32_t raidMemberColour(std::uint32_t n) {
    static const std::uint32_t kColours[] = {0xFFC06040u, 0xFF40C060u, 0xFF6040C0u, 0xFFC0C040u};
    return kColours[n % std::size(kColours)];
}

Picture raidMemberPicture(std::uint32_t n) {
    Picture picture(512, 368);
    picture.fill(raidMemberColour(n));
    return picture;
}

Picture orderIconPicture() {
    Picture picture(512, 1024);
    picture.fill(0x00000000u);
    paintNamed(picture, "icons");
    return picture;
}

std::uint32_t faceColour(std::uint32_t id) {
    return 0xFF000000u | ((40u + id * 53u) % 200u + 40u) << 16 | ((90u + id * 31u) % 200u + 40u) << 8 |
           ((140u + id * 17u) % 200u + 40u);
}

Picture facePicture(std::uint32_t id) {
    Picture picture(1024, 512);
    picture.fill(0x00000000u);
    // The cuts the menus draw: 0, 1, the small face of 2-5 and 8.
    block(picture, 0, 0, 160, 160, faceColour(id));
    block(picture, 160, 0, 320, 128, faceColour(id));
    block(picture, 0, 160, 96, 256, faceColour(id));
    block(picture, 408, 80, 512, 152, faceColour(id));
    return picture;
}

}  // namespace DemoTool
