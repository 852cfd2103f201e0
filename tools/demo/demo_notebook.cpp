/*
 * Makes the data behind the notebook, help and pause screens: two table builders, the notice's
 * look point and script function, and flat-coloured pictures. Tables, script text and system
 * pictures are returned for the caller to place, while buildDemoNotebook appends finished files
 * itself: the book script, one package of icons and a package for each cover. The notice hangs
 * together by name, since the look point's name is the function's label and the book's name is
 * both the reader's argument and the file's name. Most pictures come from one helper that paints
 * rectangles on a ground colour.
 */
#include "tools/demo/demo_notebook.h"

#include <cstdio>
#include <utility>

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_tables.h"
#include "tools/script/book_script_writer.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

// A rectangle in texels whose right and bottom edges are exclusive: {24, 24, 780, 920} covers 756
// x 896. The colour is packed with alpha in the top byte.
struct Piece {
    std::uint32_t left;
    std::uint32_t top;
    std::uint32_t right;
    std::uint32_t bottom;
    std::uint32_t colour;
};

// A picture of one colour with the pieces painted over it in order.
Picture pieces(std::uint32_t width, std::uint32_t height, std::uint32_t ground, std::initializer_list<Piece> list) {
    Picture picture(width, height);
    // The ground fills the picture first, so an empty list gives a plain square, which is how the
    // tab icons are made. Pieces reaching past the right or bottom edge are cut off there.
    picture.fill(ground);
    for (const Piece& piece : list) {
        for (std::uint32_t y = piece.top; y < piece.bottom && y < height; ++y) {
            for (std::uint32_t x = piece.left; x < piece.right && x < width; ++x) {
                picture.set(x, y, piece.colour);
            }
        }
    }
    return picture;
}

// One decimal is enough for the notice's position, where -7.2f gives "-7.2"; a finer coordinate
// would be rounded in the map's text.
std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// The covers: the notebook's two pages of each protagonist's colour.
Picture coverPicture(std::uint32_t colour) {
    // Both pages are 756 wide, with 24 texels of the ground showing around them and between them
    // (780 to 804).
    return pieces(1584, 944, 0xFF403020u, {{24, 24, 780, 920, colour}, {804, 24, 1560, 920, colour}});
}

// One package of several pictures.
bool addPackage(std::vector<DemoFile>& files, const std::string& name,
                const std::vector<std::pair<std::string, Picture>>& pictures, std::string* problem) {
    DemoPackage package;
    for (const auto& [asset, picture] : pictures) {
        // An empty cluster means the texture could not be made, and the problem then names that
        // asset.
        Bytes cluster = textureCluster(picture);
        if (cluster.empty()) {
            return ZizuzTools::fail(problem, "the texture " + asset);
        }
        package.add(asset, asset + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
    }
    // Reached only once every picture has been added, so a failure leaves no partial package in
    // files.
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    return true;
}

}  // namespace

// The topic rows carry the chapter row's id, 1, which puts them in its group. Their value1 counts
// up from 3: "Walking" has 3 and "Camp" has 4.
TblTool::Table noteHelpTable() {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow("QSChapter", {{"id", N{1}}, {"name", S(kDemoHelpGroup)}, {"value", N{1}}}));
    for (std::uint32_t n = 0; n < std::size(kDemoHelpTopics); ++n) {
        table.rows.push_back(
            TblTool::schemaRow("QSHelp", {{"id", N{1}}, {"value1", N{3 + n}}, {"text", S(kDemoHelpTopics[n])}}));
    }
    return table;
}

// The item id is taken from the treasure box's item, so the synopsis stays tied to the box if that
// item changes. The book row shares id 1 with its chapter row.
TblTool::Table noteSynopsisTable() {
    TblTool::Table table;
    table.rows.push_back(
        TblTool::schemaRow("QSChapter", {{"id", N{1}}, {"name", S(kDemoSynopsisGroup)}, {"value", N{1}}}));
    table.rows.push_back(TblTool::schemaRow(
        "QSBook", {{"id", N{1}}, {"itemId", N{kDemoBoxItem.id}}, {"title", S(kDemoSynopsisTitle)}, {"value2", N{1}}}));
    return table;
}

std::string noticeLookPoint() {
    const float* at = kDemoNoticePosition;
    return std::string("    LookPoint name=\"") + kDemoNoticeLookPoint + "\" flag=0x1 pos=" + decimal(at[0]) + "," +
           decimal(at[1]) + "," + decimal(at[2]) + " radius=1.0\n";
}

// The first note_book command opens the book under its title and the second waits for the reader;
// without it the function would return while the book is still open.
std::string noticeSource() {
    return std::string(kDemoNoticeLookPoint) + ":\n  note_book 0 \"" + kDemoNoticeBook + "\" \"" + kDemoNoticeTitle +
           "\" 1 0\n  note_book 1\n  return\n";
}

// These names have to match those notebookSystemPicture draws. That function does not reject an
// unknown name but returns the "I_WHEEL2" picture for it, so ask here first.
bool isNotebookSystemImage(const std::string& name) {
    return name == "I_NOTETEX2" || name == "I_NOTETEX3" || name == "I_TXRHOMBUS" || name == "I_WHEEL2";
}

Picture notebookSystemPicture(const std::string& name) {
    if (name == "I_NOTETEX2") {
        // The help menu's page base.
        return pieces(1584, 944, 0xFF504030u, {{24, 24, 780, 920, 0xFFE8E0C8u}, {804, 24, 1560, 920, 0xFFE0D8C0u}});
    }
    if (name == "I_NOTETEX3") {
        // The reader's book: a parchment with a darker binding.
        return pieces(1536, 958, 0xFF6A4A2Au, {{32, 32, 752, 926, 0xFFF0E6C8u}, {784, 32, 1504, 926, 0xFFEDE2C2u}});
    }
    if (name == "I_TXRHOMBUS") {
        // The pause's drifting pattern: two tones in a checker of 32.
        Picture picture(128, 128);
        for (std::uint32_t y = 0; y < 128; ++y) {
            for (std::uint32_t x = 0; x < 128; ++x) {
                // Texel (0, 0) gives an even sum and the fainter white, (32, 0) an odd one and the
                // stronger. The pattern repeats every 64 texels, so the 128-texel picture can be
                // tiled without a seam.
                picture.set(x, y, ((x / 32 + y / 32) % 2) != 0 ? 0x60FFFFFFu : 0x20FFFFFFu);
            }
        }
        return picture;
    }
    // "I_WHEEL2": the pause's cut-outs, four quarters of their own colour.
    return pieces(256, 256, 0x00000000u,
                  {{0, 0, 128, 128, 0xFFC08040u},
                   {128, 0, 256, 128, 0xFF40A0C0u},
                   {0, 128, 128, 256, 0xFF80C060u},
                   {128, 128, 256, 256, 0xFFC060A0u}});
}

// Appends in a fixed order and stops at the first failure; files appended before that stay in the
// list.
bool buildDemoNotebook(std::vector<DemoFile>& files, std::string* problem) {
    std::vector<ScriptTool::BookPage> pages;
    for (std::int32_t n = 0; n < kDemoNoticePages; ++n) {
        // Pages are numbered from 1. The texts hold a backslash followed by an n, not a real line
        // break, and are handed on as they are.
        pages.push_back({n + 1, 0, {}, kDemoNoticeTexts[n], true});
    }
    Bytes book = ScriptTool::bookScript(kDemoNoticeBook, kDemoNoticePages, 1, pages);
    if (book.empty()) {
        return ZizuzTools::fail(problem, std::string("the book ") + kDemoNoticeBook);
    }
    // The file is named after the book that noticeSource opens, here
    // "data/scripts/book/dat/bk_notice.dat".
    files.push_back({std::string(kDemoBookFolder) + kDemoNoticeBook + ".dat", std::move(book)});
    // The tab icons, each a 48-texel square of its own colour.
    const std::pair<const char*, std::uint32_t> icons[] = {
        {"I_NOTE_IC_BTL", 0xFFC04040u},  {"I_NOTE_IC_MAIN", 0xFF4060C0u},   {"I_NOTE_IC_RECIPE", 0xFFC0A040u},
        {"I_NOTE_IC_FISH", 0xFF40A0C0u}, {"I_NOTE_IC_FRIEND", 0xFFC060A0u}, {"I_NOTE_IC_CARD", 0xFF60A060u}};
    std::vector<std::pair<std::string, Picture>> iconPictures;
    for (const auto& [name, colour] : icons) {
        // All six icons go into one package, unlike the covers below, which get a package each
        // under their own names.
        iconPictures.emplace_back(name, pieces(48, 48, colour, {}));
    }
    if (!addPackage(files, "I_NOTE_ICONS", iconPictures, problem)) {
        return false;
    }
    const std::pair<const char*, std::uint32_t> covers[] = {{"I_NOTE_NOTE0_TALVO", 0xFFD8E0F0u},
                                                            {"I_NOTE_NOTE0_BRANN", 0xFFE0F0D8u},
                                                            {"I_NOTE_NOTE0_CADOC", 0xFFF0D8E0u}};
    for (const auto& [name, colour] : covers) {
        if (!addPicturePackage(name, coverPicture(colour), files, problem)) {
            return false;
        }
    }
    return true;
}

}  // namespace DemoTool
