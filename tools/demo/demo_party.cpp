/*
 * Paints the party menu's two sheets as flat-coloured rectangles, packs them as textures into one
 * package and supplies the look point line, script and text rows that go with them. A sheet passes
 * from a list of cells through the painter to a picture, then to a texture cluster in the package.
 * A cell's place in its list decides both its colour and what it covers, so reordering a list
 * changes the picture. Nothing is kept between calls: results are returned or appended to the
 * caller's file list or table.
 */
#include "tools/demo/demo_party.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/demo/demo_assets.h"
#include "tools/common/problem.h"

namespace DemoTool {

namespace {

// In texels, with right and bottom exclusive: {0, 640, 48, 688} covers columns 0 to 47, so
// neighbours can share an edge value without overlapping.
struct Cell {
    std::uint32_t left, top, right, bottom;
};

// The menu sheet's cells in painting order: the team plates first (the
// value panels of the cards' column meet plates 3 and 4 and win).
std::vector<Cell> menuSheetCells() {
    std::vector<Cell> cells;
    // Five plates a row, 80 x 128 each: n = 13 gives column 3, row 2, so its corner is (240, 256).
    for (std::uint32_t n = 0; n < 14; ++n) {
        cells.push_back({n % 5 * 80, n / 5 * 128, n % 5 * 80 + 80, n / 5 * 128 + 128});
    }
    // Kinds 4 and 5 reach rows 128 to 191 and so cover parts of plates 8 and 9 too.
    for (std::uint32_t kind = 0; kind < 6; ++kind) {
        cells.push_back({288, 32 * kind, 416, 32 * kind + 32});
    }
    const Cell pieces[] = {
        {0, 720, 144, 864},    {144, 720, 288, 864},  {288, 576, 432, 720},  {288, 720, 432, 864},
        {288, 864, 432, 1008}, {160, 864, 192, 896},  {192, 864, 224, 896},  {224, 864, 272, 896},
        {0, 640, 48, 688},     {48, 640, 96, 688},    {96, 640, 192, 688},   {128, 896, 176, 944},
        {176, 896, 288, 968},  {32, 688, 64, 720},    {64, 688, 96, 720},    {192, 968, 288, 1008},
        {720, 952, 856, 992},  {592, 952, 720, 1024}, {0, 992, 64, 1024},    {64, 992, 128, 1024},
    };
    // These take numbers 20 to 39; a cell inserted earlier shifts the colour of those after it.
    cells.insert(cells.end(), std::begin(pieces), std::end(pieces));
    return cells;
}

// A colour of its own for cell n: hues around the wheel, opaque.
std::uint32_t cellColour(std::uint32_t n) {
    // Each channel stays within 64 to 255, so it fits its byte and no cell is near black. As 97
    // and 192 share no factor, red repeats only after 192 numbers. Cell 1 gives 161, 201, 235,
    // that is 0xFFA1C9EB.
    const std::uint32_t r = 64 + (n * 97) % 192;
    const std::uint32_t g = 64 + (n * 57 + 80) % 192;
    const std::uint32_t b = 64 + (n * 131 + 40) % 192;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Later cells overwrite earlier ones, parts beyond the sheet are clipped, and texels outside the
// cells stay clear. `first` offsets the colour numbers.
Picture paint(const std::vector<Cell>& cells, std::uint32_t first) {
    Picture picture(kPartySheetSize, kPartySheetSize);
    picture.fill(0x00000000u);
    for (std::uint32_t n = 0; n < cells.size(); ++n) {
        const Cell& cell = cells[n];
        for (std::uint32_t y = cell.top; y < cell.bottom && y < kPartySheetSize; ++y) {
            for (std::uint32_t x = cell.left; x < cell.right && x < kPartySheetSize; ++x) {
                picture.set(x, y, cellColour(first + n));
            }
        }
    }
    return picture;
}

}  // namespace

Picture partyMenuPicture(const std::string& name) {
    if (name == "I_PTMENU0") {
        return paint(menuSheetCells(), 0);
    }
    if (name == "I_PTMENU1") {
        // Numbering from 100 keeps these colours apart from the first sheet's 0 to 39.
        return paint({{128, 544, 320, 704}, {320, 544, 608, 624}}, 100);
    }
    return Picture(0, 0);
}

bool buildDemoPartyMenu(std::vector<DemoFile>& files, std::string* problem) {
    DemoPackage package;
    for (const char* asset : {"I_PTMENU0", "I_PTMENU1"}) {
        Bytes cluster = textureCluster(partyMenuPicture(asset));
        if (cluster.empty()) {
            return ZizuzTools::fail(problem, std::string("the texture ") + asset);
        }
        package.add(asset, std::string(asset) + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
    }
    // Reached only once both textures are packed, so a failure leaves `files` as it was.
    files.push_back({std::string(kDemoAssetFolder) + "I_PTMENU.pkg", package.write()});
    return true;
}

// Positions are written to one decimal, so a finer coordinate would be rounded here.
std::string partyLookPoint() {
    char line[160];
    std::snprintf(line, sizeof line, "    LookPoint name=\"%s\" flag=0x1 pos=%.1f,%.1f,%.1f radius=0.6\n",
                  kDemoPartyLookPoint, static_cast<double>(kDemoPartyPosition[0]),
                  static_cast<double>(kDemoPartyPosition[1]), static_cast<double>(kDemoPartyPosition[2]));
    return line;
}

// The label is the look point's own name, taken from the same constant so that the two stay equal.
std::string partySource() {
    return std::string(kDemoPartyLookPoint) +
           ":\n  team 15 0 0 1 255 255 255 255 255 255\n  team 15 7 2 255 255 255 255 255 255 255\n"
           "  set_work 41 [ 2 ]\n  set_work 48 [ 1 ]\n  party_select_menu 0 1 2\n  party_select_menu 1\n  return\n";
}

// Appends without looking for ids already present, so a second call on the same table would
// duplicate the rows. The %d marks are stored unformatted.
void addPartyMenuTexts(TblTool::Table& table) {
    const auto add = [&](std::int32_t id, const std::string& text) {
        table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", text}}));
    };
    // The key help: 1122, 1123 and 1128 name the confirm button's icon.
    add(1122, "#%dI Pick up");
    add(1123, "#%dI Place");
    add(1124, "Rows");
    add(1125, "Info");
    add(1126, "Status");
    add(1127, "Finish");
    add(1128, "#%dI Choose");
    for (std::int32_t id = 1129; id <= 1132; ++id) {
        add(id, "Page " + std::to_string(id - 1128));
    }
    add(1133, "Main story party");
    add(1134, "Dungeon party");
    add(1136, "Sort");
    add(1137, "Switch");
    add(1138, "Changes left: %d");
    add(1139, "End the changes?");
    add(1140, "End the formation?");
    add(1141, "Sort the reserve");
    const char* sorts[] = {"By order", "By level", "By HP", "By STR", "By DEF", "By ATS", "By ADF", "By SPD",
                           "By MOV"};
    // Ids 1142 to 1150 in the order of `sorts`; the bound must match the array's length.
    for (std::int32_t n = 0; n < 9; ++n) {
        add(1142 + n, sorts[n]);
    }
    add(1157, "Fill every slot of the party first.");
    add(1158, "This character must be chosen.");
    add(1159, "This character cannot be chosen.");
    add(1160, "Choose the full number first.");
    add(1286, "Confirm");
    add(1287, "Keep editing");
    add(1288, "Undo the changes");
    add(1289, "Confirm the changes");
    add(1290, "Back");
    add(1291, "Leave without changes");
    add(1293, "Dungeon formation");
    add(1294, "Dungeon formation (all)");
    add(1303, "Choose %d: %d of %d chosen");
}

}  // namespace DemoTool
