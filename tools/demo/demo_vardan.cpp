#include "tools/demo/demo_vardan.h"

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_icons.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

struct VardanText {
    std::int32_t id;
    const char* text;
};
constexpr VardanText kVardanTexts[] = {
    {141, "Remove"},        {1161, "Swap  "},           {1162, "Choose  "},       {1163, "Arts  "},
    {1164, "Done"},         {1165, "Keep this crew?"},  {1166, "This pilot stays in the front three."},
    {1304, "Partner  "},
};

struct VardanSheetPiece {
    std::uint32_t left, top, width, height, colour;
};
// The cells the party menu, its panels and the equipment screen read.
constexpr VardanSheetPiece kVardanPieces[] = {
    {0, 0, 288, 356, 0xFF23395Bu},      // main card back / equipment card back
    {288, 0, 288, 356, 0xFF3D2C4Fu},    // reserve card back
    {576, 0, 288, 72, 0xFF2B5F5Au},     // partner and pool slot
    {576, 72, 112, 36, 0xFF8EA8C3u},    // heading plate
    {576, 108, 256, 192, 0xFFCBD5E1u},  // heading and pool labels
    {832, 108, 128, 32, 0xFF406E8Eu},   // slot label
    {960, 0, 64, 64, 0xFFF2C14Eu},      // front-slot mark
    {576, 160, 256, 72, 0xFF1B2A41u},   // pool plate
    {1024, 0, 404, 598, 0xCC101820u},   // arts backdrop
    {0, 356, 536, 88, 0xFF30475Eu},     // equipment slot plate
    {536, 356, 536, 88, 0x66FFFFFFu},   // its highlight
    {832, 444, 160, 48, 0xFF8EA8C3u},   // equipment slot labels
    {1072, 356, 184, 152, 0xFFE76F51u}, // equipment badge
    {1072, 508, 480, 64, 0xFF264653u},  // equipment title
    {0, 592, 304, 182, 0xEE1D3557u},    // partner panel back
    {0, 776, 192, 224, 0xEE14213Du},    // arts panel frame
    {0, 1000, 624, 16, 0xFF8EA8C3u},    // separators
    {0, 1040, 1920, 100, 0xCC000000u},  // button-guide bar
    {0, 1216, 1920, 318, 0xCC0B132Bu},  // equipment bottom bar
};
// The frames' nine-slice cells (64 x 64, 24-texel borders): the cursor's and
// the pool's, an outline of 6 texels around a clear middle.
constexpr VardanSheetPiece kVardanFrames[] = {{1440, 0, 64, 64, 0xFFFFD166u}, {1504, 0, 64, 64, 0xFF8EA8C3u}};

}  // namespace

const char* demoPilotCardName(std::uint16_t pilot) {
    switch (pilot) {
        case 0: return "Tovin Arlen";
        case 1: return "Merel Voss";
        default: return "";
    }
}

void addVardanTexts(TblTool::Table& texts) {
    for (const VardanText& text : kVardanTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{text.id}}, {"text", S(text.text)}}));
    }
}

void addVardanItems(TblTool::Table& items) {
    for (const DemoVardanPart& part : kDemoVardanParts) {
        items.rows.push_back(TblTool::schemaRow("item", {{"id", N{part.id}},
                                                         {"stackMax", N{9}},
                                                         {"category", N{197}},
                                                         {"icon", N{kDemoItemIcon}},
                                                         {"name", S(part.name)},
                                                         {"help", S("A part for the giant robots.")}}));
    }
}

std::string robotConsoleSource() {
    // The crew as the demo's rows name it: the first pilot with the third
    // party member as partner, the second alone.
    std::string source = std::string(kDemoRobotConsole) + ":\n";
    for (const DemoCrewRow& crew : kDemoCrew) {
        source += "  party_cmd 22 " + std::to_string(crew.partner) + " " + std::to_string(crew.pilot) + "\n";
    }
    for (const DemoVardanPart& part : kDemoVardanParts) {
        source += "  item 0 " + std::to_string(part.id) + " 1\n";
    }
    source += "  extra_menu 20 1 0\n  extra_menu 21\n  extra_menu 10\n  extra_menu 11\n  return\n";
    return source;
}

Picture vardanMenuPicture() {
    Picture picture(2048, 1536);
    picture.fill(0x00000000u);
    for (const VardanSheetPiece& piece : kVardanPieces) {
        for (std::uint32_t y = piece.top; y < piece.top + piece.height && y < picture.height; ++y) {
            for (std::uint32_t x = piece.left; x < piece.left + piece.width && x < picture.width; ++x) {
                // A lighter rim of 3 texels shows each piece's edge.
                const bool rim = x - piece.left < 3 || y - piece.top < 3 || piece.left + piece.width - x <= 3 ||
                                 piece.top + piece.height - y <= 3;
                picture.set(x, y, rim ? (piece.colour | 0x00303030u) : piece.colour);
            }
        }
    }
    for (const VardanSheetPiece& frame : kVardanFrames) {
        for (std::uint32_t y = 0; y < frame.height; ++y) {
            for (std::uint32_t x = 0; x < frame.width; ++x) {
                const bool edge = x < 6 || y < 6 || x >= frame.width - 6 || y >= frame.height - 6;
                picture.set(frame.left + x, frame.top + y, edge ? frame.colour : 0x00000000u);
            }
        }
    }
    return picture;
}

}  // namespace DemoTool
