/*
 * Paints placeholder texture sheets as flat coloured rectangles on a clear ground and packs them
 * as texture packages. Each picture function only lists its rectangles and leaves the painting to
 * sheet(); addSheet then turns a picture into a package file. The result, dial and quiz sheets are
 * packed together, the mech battle's by a function of its own, and the coaster and boat pictures
 * are just returned to the caller. sheetColourAt reads a painted pixel back as one colour value.
 */
#include "tools/demo/demo_minigame_sheets.h"

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

// Paints the pieces in list order, so a later one covers an earlier one where they overlap. Each
// piece gives left, top, right, bottom and colour, with right and bottom exclusive: 0, 0, 672, 82
// covers columns 0 to 671 and rows 0 to 81.
Picture sheet(std::uint32_t width, std::uint32_t height, std::initializer_list<SheetPiece> pieces) {
    Picture picture(width, height);
    picture.fill(0x00000000u);
    for (const SheetPiece& p : pieces) {
        // The second test in each loop clips a piece at the picture's edge. A piece whose right or
        // bottom is not beyond its left or top paints nothing.
        for (std::uint32_t y = p.top; y < p.bottom && y < height; ++y) {
            for (std::uint32_t x = p.left; x < p.right && x < width; ++x) {
                picture.set(x, y, p.colour);
            }
        }
    }
    return picture;
}

// The name serves three times: as the package entry, as the stem of its ".tex.clu" file and as the
// stem of the ".pkg" file.
bool addSheet(const std::string& name, const Picture& picture, std::vector<DemoFile>& files, std::string* problem) {
    Bytes cluster = textureCluster(picture);
    // An empty cluster counts as a failure. The check comes before the cluster is moved into the
    // package and before the list is touched.
    if (cluster.empty()) {
        return fail(problem, "the texture " + name);
    }
    DemoPackage package;
    package.add(name, name + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    return true;
}

}  // namespace

// Frames and bars from (0, 0) and (0, 96), the banner at (0, 192), the
// highlight at (0, 256), the separator at (0, 304), the record banner at
// (768, 0) and the labels' fill at (972, 78).
Picture resultSheetPicture() {
    return sheet(1024, 512, {{0, 0, 672, 82, 0xFF1C2A48u},
                             {0, 96, 672, 178, 0xFF2E4470u},
                             {0, 192, 672, 256, 0xFFB08A30u},
                             {0, 256, 672, 304, 0xFF3C8C5Au},
                             {0, 304, 672, 320, 0xFF8090B0u},
                             {768, 0, 1024, 64, 0xFFD04030u},
                             {972, 78, 1008, 114, 0xFFF09020u}});
}

// The three fans, the two faces (the front one a hub cap over clear
// glass), the needle, its overlay and the rings.
Picture dialSheetPicture() {
    // The hub cap is centred in a 448-pixel square that starts at (0, 448): 200 + 24 = 224 and 648
    // + 24 = 672, which is 448 + 224. The rest of that square stays clear. The fans end at u 3 *
    // 448 = 1344, where the 338-pixel rings begin. The overlay has the needle's size, 48 by 240,
    // and half its alpha.
    return sheet(2048, 1024, {{0, 0, 448, 448, 0xFF40A060u},
                              {448, 0, 896, 448, 0xFFC0A040u},
                              {896, 0, 1344, 448, 0xFF804040u},
                              {200, 648, 248, 696, 0xFF303848u},
                              {448, 448, 896, 896, 0xFF505868u},
                              {896, 448, 944, 688, 0xFFE0E0E0u},
                              {944, 448, 992, 688, 0x80FFFFFFu},
                              {1344, 0, 1682, 338, 0xFF60B0F0u},
                              {1344, 338, 1682, 676, 0xFFF0A040u},
                              {1682, 0, 2020, 338, 0xC0FFFFFFu}});
}

// The panel, header, counters, clock bar and fill, answer plate, the menu's
// cursor bar and frame.
Picture quizSheetPicture() {
    // Listed from top to bottom and not in the order named above. The two pieces at v 388 meet at
    // u 220 without a gap.
    return sheet(1024, 1024, {{0, 0, 768, 280, 0xFFF4F0E4u},
                              {0, 294, 570, 346, 0xFF404858u},
                              {86, 352, 549, 367, 0xFF50C060u},
                              {0, 388, 220, 448, 0xFF2060A0u},
                              {220, 388, 474, 448, 0xFFA06020u},
                              {0, 462, 816, 542, 0xFFE8E8F0u},
                              {0, 560, 768, 592, 0xFF3050A0u},
                              {0, 616, 584, 664, 0xFFF0C040u},
                              {8, 712, 24, 728, 0xFF202838u}});
}

Picture coasterSheetPicture() {
    // Order matters here: the piece from v 33 to 65 also covers row 64, the first row of the large
    // piece, and being listed later it wins there for u 408 to 567.
    return sheet(2048, 1024, {{0, 64, 1152, 496, 0xFF3050A0u},   {0, 0, 240, 32, 0xFFF0F0F0u},
                              {568, 0, 968, 32, 0xFFC04040u},    {408, 0, 568, 32, 0xFF40C040u},
                              {408, 33, 568, 65, 0xFF4040C0u},   {0, 496, 240, 554, 0xFFE0C040u},
                              {0, 554, 240, 602, 0xFFA0E040u},   {0, 602, 360, 638, 0xFF40E0C0u},
                              {0, 638, 360, 672, 0xFF40A0E0u},   {0, 674, 360, 722, 0xFFC040E0u},
                              {408, 496, 480, 568, 0xFF505050u}, {408, 568, 480, 640, 0xFFFFE020u},
                              {0, 722, 426, 734, 0xFFE0E0E0u},   {0, 734, 480, 798, 0xFFFFFFFFu}});
}

Picture coasterIconsPicture() {
    // Two pieces, 96 by 64 and 256 by 64 pixels; the rest of the sheet is clear.
    return sheet(1024, 1024, {{0, 384, 96, 448, 0xFFF08030u}, {624, 656, 880, 720, 0xFF30D0F0u}});
}

Picture mechBattleSheetPicture() {
    // Narrower pieces are inset evenly against their wider neighbours: 10 to 406 leaves 10 pixels
    // on either side of a 416-pixel width, and 6 to 122 leaves 6 of 128. The two 232-pixel squares
    // at u 684 and 940 lie 256 apart, the second partly clear.
    return sheet(2048, 512, {{0, 0, 416, 48, 0xFFFF4040u},      {0, 48, 416, 96, 0xFF202830u},
                             {10, 96, 406, 144, 0xFF40E060u},   {0, 144, 416, 192, 0xFFFFC040u},
                             {0, 192, 416, 240, 0xFF202830u},   {10, 240, 406, 288, 0xFF40A0FFu},
                             {0, 296, 128, 328, 0xFF202830u},   {6, 328, 122, 360, 0xFFFF9020u},
                             {0, 360, 128, 392, 0xFFFFFF80u},   {0, 440, 128, 476, 0xFFE0E0E0u},
                             {0, 476, 128, 512, 0xFFC0C0FFu},   {128, 440, 192, 504, 0xFFFF6060u},
                             {288, 288, 404, 308, 0xFF301818u}, {294, 308, 398, 328, 0xFFE04040u},
                             {416, 0, 672, 256, 0xFF5080C0u},   {416, 272, 576, 432, 0xFFFFFFFFu},
                             {416, 432, 576, 496, 0xFF303840u}, {684, 12, 916, 244, 0xFF606870u},
                             {940, 12, 1172, 244, 0x6080C0FFu}, {768, 272, 1024, 336, 0xFFF0F0F0u},
                             {1660, 328, 1692, 392, 0xFF1C2A48u}});
}

// The bar and its marker along the top; under them the two rings, the
// warning panel's corner (its mirror shows on the other side), the frame
// of the second panel, the arrow's left half, the two icons and the score
// panel; the minus digits at v 304 and the plus digits at v 348.
Picture boatSheetPicture() {
    // The second panel's frame is four strips, 8 pixels thick, around a clear middle. They overlap
    // at the corners in the same colour, so their order does not matter. The warning corner is 88
    // pixels square, half of a ring's 176.
    return sheet(2048, 512, {{0, 0, 1184, 128, 0xFF3050A0u},     {1184, 0, 1288, 80, 0xFFF0C040u},
                             {0, 128, 176, 304, 0xFF404040u},    {176, 128, 352, 304, 0xFFE04040u},
                             {352, 128, 440, 216, 0xFF40A060u},  {528, 128, 704, 136, 0xFFFFFFFFu},
                             {528, 296, 704, 304, 0xFFFFFFFFu},  {528, 128, 536, 304, 0xFFFFFFFFu},
                             {696, 128, 704, 304, 0xFFFFFFFFu},  {789, 128, 817, 200, 0xFFFF9020u},
                             {845, 128, 893, 176, 0xFFC040E0u},  {893, 128, 941, 176, 0xFF40E0C0u},
                             {704, 213, 1008, 269, 0xFF202838u}, {0, 304, 616, 348, 0xFFFF6060u},
                             {0, 348, 616, 392, 0xFFF0F0F0u}});
}

// Not part of buildDemoMinigameSheets; a caller that wants this sheet has to ask for it here.
bool addMechBattleSheet(std::vector<DemoFile>& files, std::string* problem) {
    return addSheet("I_MG14_00", mechBattleSheetPicture(), files, problem);
}

// Takes pixel positions, not fractions. A position outside the picture gives 0, the same value as
// a clear pixel, so the result alone does not tell the two apart.
std::uint32_t sheetColourAt(const Picture& picture, std::uint32_t u, std::uint32_t v) {
    if (u >= picture.width || v >= picture.height) {
        return 0;
    }
    // The pixel's bytes are red, green, blue, alpha, and are put together with alpha on top: 0x40,
    // 0xA0, 0x60, 0xFF become 0xFF40A060. The casts come before the shifts because a byte would
    // otherwise widen to a signed int, which a shift by 24 can overflow.
    const std::uint8_t* p = picture.at(u, v);
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// Stops at the first sheet that fails. Sheets added before it stay in the list, so after a false
// result the list may already have grown.
bool buildDemoMinigameSheets(std::vector<DemoFile>& files, std::string* problem) {
    return addSheet("I_MG_RESULT", resultSheetPicture(), files, problem) &&
           addSheet("I_MG13_00", dialSheetPicture(), files, problem) &&
           addSheet("I_MG15_00", quizSheetPicture(), files, problem);
}

}  // namespace DemoTool
