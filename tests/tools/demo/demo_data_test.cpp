// The generated folder read back on its own: the command's bytes from run to
// run, the bitmaps and the logo, the packages and their indexes, the tables
// through the game's table classes and the system script's functions.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/file_system.h"
#include "framework/core/packed_file.h"
#include "engine/core/memory_base.h"
#include "framework/core/file.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_readers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/plant_file.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/tables/character_tables.h"
#include "game/tables/chara_viewer_table.h"
#include "game/tables/help_attach_tables.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/tables/fish_data_table.h"
#include "game/missions/item_row.h"
#include "game/missions/map_jump_table.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/shop_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/sound_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "platform/os/file_system.h"
#include "tools/demo/demo_notebook.h"
#include "tools/demo/demo_camp_items.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/demo/demo_map_jump.h"
#include "platform/os/process.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/tools/demo/demo_data_copy.h"
#include "tests/tools/demo/demo_data_once.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_trials.h"
#include "tools/demo/demo_minigame_hosts.h"
#include "tools/demo/demo_muster.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_camp.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_boat.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_infinity.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_mech_arena.h"
#include "tools/demo/demo_stage_shooter.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_party.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_treasure_box.h"
#include "tools/demo/demo_widget_pictures.h"
#include "tools/demo/demo_walls.h"

namespace {

using DemoTool::Bytes;

// Reads a folder tree into memory as relative path to bytes, so two trees written to different
// places can be compared by name. The iterator throws when root does not exist, which GoogleTest
// reports as a failure of the calling test. A file that can't be read fails the test but still
// gets an entry, so the file count stays true to the disk.
std::map<std::string, Bytes> readTree(const std::filesystem::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Directories are passed over, so an empty folder leaves no trace in the map. A caller
        // that cares about folders has to look for them itself, as the first test does with
        // kDemoFolders.
        if (entry.is_regular_file()) {
            Bytes bytes;
            EXPECT_TRUE(PkgTool::readFileBytes(entry.path().string(), bytes)) << entry.path();
            // The key is relative to root and uses forward slashes, so the same file under
            // "first/data" and "second/data" has the same key, for example "fonts/font_48.itf".
            // The library's listed paths take the same form once their leading "data/" is cut off.
            files[std::filesystem::relative(entry.path(), root).generic_string()] = bytes;
        }
    }
    return files;
}

// Reads a little-endian 32-bit number, lowest byte first: the bytes 36 00 00 00 in hex give 54.
// The range is not checked, so the caller must know that at + 4 bytes fit; the bitmap test asserts
// the size of the header before its first call.
std::uint32_t u32At(const Bytes& bytes, std::size_t at) {
    // The top byte is widened to an unsigned type before it moves up by 24. As a plain promoted
    // int, a byte of 0x80 or more would be shifted into the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// GoogleTest makes a new fixture object for each test, so each one starts from its own folder with
// freshly written demo data and may add files or switch directories without touching another
// test's data. The DemoWindowImage and DemoBox tests are plain TESTs because they work on pictures
// and bytes in memory and need no folder.
class DemoData : public ::testing::Test {
protected:
    // Runs once, before the first SetUp of the suite, and so ahead of the first build of the data
    // in this process that SetUp may ask for.
    static void SetUpTestSuite() { DemoTool::startDemoAssetWriting(); }
    void SetUp() override {
        std::string problem;
        // A fatal failure in SetUp keeps the test body from running, so the bodies can take the
        // written files for granted. The options stay at their defaults here, while the first test
        // has to ask for the fonts explicitly to match what the command writes.
        ASSERT_TRUE(DemoTest::writeDemoData(m_folder.path().string(), &problem)) << problem;
    }
    // Takes a path as the library lists it, starting with "data/", and puts the test's folder in
    // front. The result is a new string: path(...).c_str() is valid until the end of the full
    // expression it stands in, so a pointer needed for longer has to come from a string kept in a
    // variable.
    std::string path(const std::string& relative) const { return (m_folder.path() / relative).string(); }
    Bytes file(const std::string& relative) const {
        Bytes bytes;
        // The expectation is non-fatal because a fatal one can't be used in a function that
        // returns a value. After a failed read the caller still gets a Bytes object, possibly
        // empty, so a test that indexes into it has to assert the size first.
        EXPECT_TRUE(PkgTool::readFileBytes(path(relative), bytes)) << relative;
        return bytes;
    }

    FrameworkTest::ScratchFolder m_folder;
};

// Two runs of the command write the same bytes: the run the build's tests
// share (tests/tools/demo/demo_data_copy.h, made by whichever test first asks
// for it) and one of this test's own. The command writes exactly the files the
// library lists.
TEST_F(DemoData, TheCommandWritesTheSameBytesEveryRun) {
    // Both runs go into subfolders of the fixture's folder. SetUp has already filled the "data"
    // folder beside them, and keeping the runs apart stops those files from hiding one that the
    // command failed to write.
    const std::filesystem::path first = m_folder.path() / "first";
    const std::filesystem::path second = m_folder.path() / "second";
    ASSERT_TRUE(DemoTest::DemoDataCopy(KORVANE_DEMO_COMMAND).writeData(first.string()));
    // The command is run directly here, past the sharing that DemoDataCopy does; with two calls to
    // writeData the second could be a copy of the same run, and the comparison would prove
    // nothing. The quotes keep a folder with spaces in one argument, and the text is kept in a
    // variable so that a failure shows what was run.
    const std::string command = std::string(KORVANE_DEMO_COMMAND) + " '" + second.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::map<std::string, Bytes> a = readTree(first / "data");
    const std::map<std::string, Bytes> b = readTree(second / "data");
    // Equal counts together with the loop below prove that both runs wrote the same set of names.
    // The loop looks up the first run's names in the second; a file that the second run alone
    // wrote would show up only as a difference in size.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        // This has to be fatal, as b.at(name) on the next line throws for a missing name.
        ASSERT_EQ(b.count(name), 1u) << name;
        // Comparing inside EXPECT_TRUE keeps the message to the file's name; EXPECT_EQ would print
        // from the contents of both files.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
    }

    // The command's roots have the fonts.
    DemoTool::DemoOptions commandOptions;
    commandOptions.fonts = true;
    std::vector<DemoTool::DemoFile> files;
    ASSERT_TRUE(DemoTool::buildDemoData(files, nullptr, commandOptions));
    // These names are spelled out instead of taken from the library. The comparison with the
    // library's list further down would still pass if the command and the library both stopped
    // producing a font.
    for (const char* font : {"fonts/font_48.itf", "fonts_tc/font_48.itf", "fonts_ko/font_48.itf", "fonts/sjisutf8.dat"}) {
        EXPECT_EQ(a.count(font), 1u) << font;
    }
    // A set, so that a path listed twice counts once, as it is one file on disk. Every listed name
    // is looked up in the command's output, and the equal sizes afterwards then rule out an extra
    // file.
    std::set<std::string> expected;
    for (const DemoTool::DemoFile& f : files) {
        // Cuts the five characters of "data/" without looking at them, so "data/fonts/font_48.itf"
        // becomes "fonts/font_48.itf". The library's paths must keep that prefix, or the names no
        // longer match those that readTree made.
        const std::string relative = f.path.substr(std::string("data/").size());
        expected.insert(relative);
        EXPECT_EQ(a.count(relative), 1u) << f.path << " is listed but not written";
    }
    EXPECT_EQ(expected.size(), a.size()) << "the command writes no file the library does not list";
    // readTree records files alone, so the folders, which may be empty, need this check of their
    // own. They are given relative to the root and not to "data". Looking in first as well shows
    // that the recursive copy carries them over.
    for (const char* folder : DemoTool::kDemoFolders) {
        EXPECT_TRUE(std::filesystem::is_directory(second / folder)) << folder;
        EXPECT_TRUE(std::filesystem::is_directory(first / folder)) << folder;
    }
}

TEST_F(DemoData, SaveIconsAreSmall24BitBitmapsAndTheLogoAPng) {
    // The index n picks both the file and the picture it is compared with, so the order of
    // kDemoSaveIcons has to agree with what saveIconPicture draws for 0, 1 and so on.
    for (std::uint32_t n = 0; n < std::size(DemoTool::kDemoSaveIcons); ++n) {
        SCOPED_TRACE(DemoTool::kDemoSaveIcons[n]);
        const Bytes bmp = file(std::string(DemoTool::kDemoSystemFolder) + DemoTool::kDemoSaveIcons[n]);
        // 54 bytes are the two bitmap headers, 14 and 40 bytes long. The checks below index into
        // them up to byte 28, so a shorter file has to stop the test here.
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(u32At(bmp, 2), bmp.size());
        EXPECT_EQ(u32At(bmp, 10), 54u);
        EXPECT_EQ(u32At(bmp, 18), DemoTool::kSaveIconWidth);
        EXPECT_EQ(u32At(bmp, 22), DemoTool::kSaveIconHeight);
        EXPECT_EQ(bmp[28], 24);
        // A bitmap row is padded to a multiple of four bytes. Adding 3 and clearing the low two
        // bits rounds up: a width of 10 takes 30 bytes of colour and a stride of 32. The expected
        // file size and the address of every pixel compared below depend on this value.
        const std::uint32_t stride = (DemoTool::kSaveIconWidth * 3 + 3) & ~3u;
        ASSERT_EQ(bmp.size(), 54u + stride * DemoTool::kSaveIconHeight);
        // Rows run bottom-up in blue, green, red: compare a pixel of the band
        // and one of the frame's bottom row with the picture.
        const DemoTool::Picture picture = DemoTool::saveIconPicture(n);
        for (const auto& [x, y] : {std::pair<std::uint32_t, std::uint32_t>{80, 45}, {10, 89}}) {
            // Row y of the picture lies at height - 1 - y in the file. With the frame's bottom row
            // at y = 89, that row comes first after the header, while row 45 lies 44 rows further
            // on. The 54 skips the headers, and x * 3 steps over the pixels of the row.
            const std::uint8_t* stored = bmp.data() + 54 + (DemoTool::kSaveIconHeight - 1 - y) * stride + x * 3;
            const std::uint8_t* drawn = picture.at(x, y);
            // The picture holds red, green, blue and the file holds blue, green, red, so the outer
            // two channels are compared crosswise.
            EXPECT_EQ(stored[0], drawn[2]) << x << "," << y;
            EXPECT_EQ(stored[1], drawn[1]) << x << "," << y;
            EXPECT_EQ(stored[2], drawn[0]) << x << "," << y;
        }
    }
    // The two icons have to look different. The loop alone would pass if saveIconPicture drew the
    // same picture for every index.
    EXPECT_FALSE(file("data/system/win32/saveicon.bmp") == file("data/system/win32/backupicon.bmp"));

    const Bytes png = file("data/system/win32/savelogo.png");
    // The structure must start out zeroed with its version set, or libpng refuses to begin
    // reading. The begin call then fills in the width and height from the image's header.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0) << image.message;
    // The format must be chosen before PNG_IMAGE_SIZE is used, as the macro works out the buffer
    // size from the format as well as from the width and height. RGBA also makes the decoded bytes
    // comparable with the picture's own.
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    // The row stride of 0 asks for rows packed without gaps, which is what allows one comparison
    // of the whole buffer with logo.rgba. No background colour is given, as none is needed while
    // the alpha channel is kept.
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
    const DemoTool::Picture logo = DemoTool::saveLogoPicture();
    EXPECT_EQ(image.width, logo.width);
    EXPECT_EQ(image.height, logo.height);
    EXPECT_TRUE(pixels == logo.rgba);
}

// A window stretches the middle squares of its frame cell (A at (0, 0), B
// at (0, 144), C at (144, 144), each 3 x 3 squares of 48 texels): only the
// cell's outer ring may hold the border, or the window shows a line at
// every square's edge.
TEST(DemoWindowImage, AFrameCellIsRingedOnlyAtItsOuterEdge) {
    const DemoTool::Picture window = DemoTool::windowImagePicture("I_WINDOW1");
    ASSERT_EQ(window.width, 1024u);
    // One corner texel and one from the middle of the cell at (0, 0) serve as references for all
    // three cells, so the test also requires the cells to share their two colours.
    const std::uint8_t* border = window.at(0, 0);
    const std::uint8_t* fill = window.at(72, 72);
    // If ring and fill were the same colour, the comparison below could not tell a stray line from
    // the fill and would pass whatever was drawn.
    ASSERT_NE(std::memcmp(border, fill, 4), 0) << "the ring stands apart from the fill";
    for (const auto& [left, top] : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {0, 144}, {144, 144}}) {
        // Mismatches are counted and reported once for a cell. A cell has 144 x 144 = 20736
        // texels, and an expectation for each would bury the useful part of the message.
        std::uint32_t wrong = 0;
        for (std::uint32_t y = 0; y < 144; ++y) {
            for (std::uint32_t x = 0; x < 144; ++x) {
                // True for the outermost texel on each side: 4 * 143 = 572 texels of a cell. A
                // line at an inner square's edge, such as x = 47 or x = 48, is not on the ring, so
                // it is compared with the fill and counted as wrong.
                const bool ring = x == 0 || y == 0 || x == 143 || y == 143;
                wrong += std::memcmp(window.at(left + x, top + y), ring ? border : fill, 4) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u) << "the cell at " << left << "," << top;
    }
}

// What the bubbles and button menus cut from the window images straddles
// the 144-texel cells: each such piece holds one fill inside one ring, or
// the bubble showed seams and the buttons a grid (a bubble's body is open
// only where a tail grows out of it). Clear: the bubble's ornament, drawn
// over the bubble's corner (else it showed as a rectangle of its own), the
// rows above and below each button, which a button menu draws 96 high 90
// apart (else each overlapped the next), and of the 24 rows a bubble keeps
// above and below its body for a tail, the rows the bubbles' name plate
// wraps into (it is drawn 64 rows from row 976, its last 16 wrapped to the
// image's first: else they showed the bubble's corner under the plate) and
// each room's outer row, which filtering at the room's edge reaches. The
// party chatter's pieces lie apart from all of these (it cut across the
// bubbles and buttons), each in clear texels that a fractional edge
// filters in.
TEST(DemoWindowImage, BubblesAndButtonsAreWholePieces) {
    // A rectangle of texels in one window image. The right and bottom values lie just outside it,
    // so the bubble from 384 to 624 is 240 texels wide and two pieces may share an edge value
    // without overlapping. The same type serves for the pieces that must be drawn and for the
    // areas that must be clear.
    struct Cut {
        const char* image;
        const char* what;
        std::uint32_t left, top, right, bottom;
        // Set for the bubbles, whose top and bottom edges may be broken where a tail joins. The
        // other pieces must have an unbroken ring.
        bool tails = false;
    };
    // A bubble's rectangle is its body without the 24 rows kept for tails on either side: rows 24
    // to 168 come from a bubble that takes up rows 0 to 192. The name plate ends at 1023 and not
    // at 1024 because the image's last row belongs to the clear areas listed further down.
    const Cut cuts[] = {
        {"I_WINDOW1", "bubble", 384, 24, 624, 168, true},
        {"I_WINDOW3", "button", 0, 710, 768, 794},
        {"I_WINDOW3", "current button", 0, 806, 768, 890},
        {"I_WINDOW3", "bubble style 10, lowest", 0, 24, 384, 168, true},
        {"I_WINDOW3", "bubble style 11, middle", 384, 216, 768, 402, true},
        {"I_WINDOW3", "bubble style 12, tallest", 768, 450, 1152, 678, true},
        {"I_WINDOW3", "window style 1, tallest", 1152, 426, 1536, 702},
        {"I_WINDOW3", "window style 2", 1536, 0, 1792, 256},
        {"I_WINDOW3", "the bubbles' name plate", 0, 976, 144, 1023},
        {"I_WINDOW3", "the chatter frame's lower band", 776, 712, 1224, 856},
        {"I_WINDOW3", "the chatter frame's upper band", 776, 864, 1224, 1008},
        {"I_WINDOW3", "the chatter text band", 1240, 712, 1576, 820},
        {"I_WINDOW3", "the chatter voice mark", 1240, 836, 1304, 900},
    };
    // No piece reaches into another.
    for (const Cut& a : cuts) {
        // Every pair is tried, in both orders. A piece is told apart from itself by its address,
        // and the image names are compared as text because equal literals need not share one
        // address.
        for (const Cut& b : cuts) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. The button ends at row 794 and the current button starts at row 806, so that
            // pair passes on the vertical test although both span columns 0 to 768.
            const bool apart = std::string(a.image) != b.image || &a == &b || a.right <= b.left ||
                               b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.what << " overlaps " << b.what;
        }
    }
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const DemoTool::Picture window = DemoTool::windowImagePicture(cut.image);
        // The size is asserted before the loops read texels up to right - 1 and bottom - 1.
        ASSERT_GE(window.width, cut.right);
        ASSERT_GE(window.height, cut.bottom);
        // Here the reference colours are taken anew for each piece, from its top left corner and
        // its middle, so pieces may differ in colour from one another. The corner serves for the
        // border because the side columns belong to the ring even where a tail opens the edge. For
        // the first bubble the middle is texel (504, 96).
        const std::uint8_t* border = window.at(cut.left, cut.top);
        const std::uint8_t* fill = window.at((cut.left + cut.right) / 2, (cut.top + cut.bottom) / 2);
        ASSERT_NE(std::memcmp(border, fill, 4), 0) << "the ring stands apart from the fill";
        std::uint32_t wrong = 0;
        for (std::uint32_t y = cut.top; y < cut.bottom; ++y) {
            for (std::uint32_t x = cut.left; x < cut.right; ++x) {
                // Open along the top and bottom where a tail's fill stands
                // beyond.
                const bool beyondTop = y == cut.top && y > 0 && std::memcmp(window.at(x, y - 1), fill, 4) == 0;
                // The neighbouring row is read only if the image has one. At the image's last row
                // there is nothing below, and at row 0, where the piece "window style 2" begins,
                // the unsigned y - 1 would wrap round to a huge number.
                const bool beyondBottom = y + 1 == cut.bottom && y + 1 < window.height &&
                                          std::memcmp(window.at(x, y + 1), fill, 4) == 0;
                // An opening counts only for a piece that may have tails. For the others, fill
                // found beyond the edge changes nothing, and the border is still required there.
                const bool tail = cut.tails && (beyondTop || beyondBottom);
                // The side columns are ring at every height, corners included. A texel of the top
                // or bottom row with a tail beyond it is expected to hold the fill, so a border
                // line drawn between a bubble and its tail counts as wrong.
                const bool ring = x == cut.left || x + 1 == cut.right ||
                                  ((y == cut.top || y + 1 == cut.bottom) && !tail);
                wrong += std::memcmp(window.at(x, y), ring ? border : fill, 4) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
    // Only opacity matters for these. The button rows show how the numbers fit: a cell of 96 rows
    // from 704 holds 6 clear rows, 84 drawn ones from 710 to 794, and 6 clear ones up to 800, and
    // the next cell repeats this with 806 to 890. Drawn 90 apart, two cells overlap by 6 rows,
    // which are clear in both.
    const Cut clear[] = {
        {"I_WINDOW1", "the bubble's ornament", 624, 0, 768, 48},
        {"I_WINDOW3", "above the button", 0, 704, 768, 710},
        {"I_WINDOW3", "between the buttons", 0, 794, 768, 806},
        {"I_WINDOW3", "below the current button", 0, 890, 768, 896},
        {"I_WINDOW1", "the bubble's top row", 384, 0, 624, 1},
        {"I_WINDOW1", "the bubble's last row", 384, 191, 624, 192},
        {"I_WINDOW3", "above the lowest bubble of style 10, where the plate wraps", 0, 0, 144, 16},
        {"I_WINDOW3", "the top row above the tallest bubble of style 12", 768, 426, 1152, 427},
        {"I_WINDOW3", "between the lowest bubble of style 11 and the room above the next", 384, 191, 768, 192},
        {"I_WINDOW3", "the last row, where the room above the lowest bubbles wraps", 0, 1023, 1152, 1024},
        {"I_WINDOW3", "round the chatter's lower band", 768, 704, 1240, 712},
        {"I_WINDOW3", "between the chatter frame's bands", 768, 856, 1240, 864},
        {"I_WINDOW3", "below the chatter frame", 768, 1008, 1600, 1024},
        {"I_WINDOW3", "left of the chatter frame", 768, 704, 776, 1024},
        {"I_WINDOW3", "between the chatter frame and its band", 1224, 704, 1240, 1024},
        {"I_WINDOW3", "between the chatter band and the voice mark", 1240, 820, 1600, 836},
        {"I_WINDOW3", "right of the chatter band", 1576, 704, 1600, 836},
        {"I_WINDOW3", "right of the voice mark", 1304, 836, 1600, 900},
        {"I_WINDOW3", "below the voice mark", 1240, 900, 1600, 1008},
    };
    for (const Cut& cut : clear) {
        const DemoTool::Picture window = DemoTool::windowImagePicture(cut.image);
        std::uint32_t shown = 0;
        for (std::uint32_t y = cut.top; y < cut.bottom; ++y) {
            for (std::uint32_t x = cut.left; x < cut.right; ++x) {
                // The fourth byte of a texel is its alpha. The colour under a fully transparent
                // texel is not looked at. There is no size check in this loop, so an area added to
                // the list has to lie inside its image.
                shown += window.at(x, y)[3] != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(shown, 0u) << cut.what;
    }
}

// Each bubble holds its two tail images, side by side where the frame
// cuts them (from the bubble's left: 136 and 192, 56 wide, in "I_WINDOW3";
// 72 and 120, 48 wide, in "I_WINDOW1"), above its body and below it: a
// tail grows out of the body (the row next to the body is filled across
// its middle) to a single texel at its tip, the first leaning left, the
// second right; nothing else stands in a bubble's rooms.
TEST(DemoWindowImage, BubblesHoldTheirTailsAboveAndBelowTheBody) {
    // One bubble with its tail rooms included: the body runs from top + 24 to bottom - 24. The
    // fields first, second and tailWidth count from the bubble's left edge, not from the image's.
    struct Bubble {
        const char* image;
        std::uint32_t left, top, bottom;
        std::uint32_t width, first, second, tailWidth;
    };
    // The rows agree with the pieces of the test before: the bubble of rows 192 to 426 has its
    // body at 216 to 402, as style 11 has there, and the one of rows 426 to 702 has it at 450 to
    // 678, as style 12. Whoever moves a bubble has to change both tables. Two of these bubbles, at
    // (0, 426) and (768, 0), are checked here alone.
    const Bubble bubbles[] = {
        {"I_WINDOW1", 384, 0, 192, 240, 72, 120, 48},   {"I_WINDOW3", 0, 0, 192, 384, 136, 192, 56},
        {"I_WINDOW3", 384, 192, 426, 384, 136, 192, 56}, {"I_WINDOW3", 768, 426, 702, 384, 136, 192, 56},
        {"I_WINDOW3", 0, 426, 702, 384, 136, 192, 56},   {"I_WINDOW3", 768, 0, 192, 384, 136, 192, 56},
    };
    for (const Bubble& b : bubbles) {
        SCOPED_TRACE(std::string(b.image) + " at " + std::to_string(b.left) + "," + std::to_string(b.top));
        const DemoTool::Picture window = DemoTool::windowImagePicture(b.image);
        const std::uint8_t* fill = window.at(b.left + b.width / 2, (b.top + b.bottom) / 2);
        // Both rooms go through the same checks, with rows numbered outwards from the body. For a
        // bubble of rows 192 to 426, rowAt(0) to rowAt(23) runs from 215 up to 192 above the body
        // and from 402 down to 425 below it, so a larger n is farther away in either case.
        for (const bool above : {true, false}) {
            // The room's rows from next to the body outwards.
            const auto rowAt = [&](std::uint32_t n) { return above ? b.top + 23 - n : b.bottom - 24 + n; };
            std::uint32_t outside = 0;
            for (std::uint32_t n = 0; n < 24; ++n) {
                for (std::uint32_t x = b.left; x < b.left + b.width; ++x) {
                    // The columns belonging to either tail image, with the right end excluded.
                    // With tails at 136 and 192, both 56 wide, these are 136 to 248 from the
                    // bubble's left, without a gap between the two. The rest of the room must be
                    // transparent.
                    const bool inTail = (x >= b.left + b.first && x < b.left + b.first + b.tailWidth) ||
                                        (x >= b.left + b.second && x < b.left + b.second + b.tailWidth);
                    outside += !inTail && window.at(x, rowAt(n))[3] != 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(outside, 0u) << (above ? "above" : "below") << " the body";
            for (const std::uint32_t column : {b.first, b.second}) {
                SCOPED_TRACE(std::string(above ? "above, " : "below, ") + std::to_string(column));
                const std::uint32_t from = b.left + column;
                const std::uint32_t middle = from + b.tailWidth / 2;
                // The row next to the body is sampled at the tail's middle column, where it must
                // hold the same fill as the body. A tail that floated free of the body or began
                // with a border line would fail here.
                EXPECT_EQ(std::memcmp(window.at(middle, rowAt(0)), fill, 4), 0) << "grows out of the body";
                // The farthest row with any texel of it holds one, its tip.
                std::uint32_t tipRow = 0;
                std::uint32_t tipCount = 0;
                std::uint32_t tipX = 0;
                // Walks outwards and overwrites the results at each row that has something in it,
                // so after the loop they describe the farthest such row. A tail that is missing
                // altogether leaves both numbers at 0 and fails the two expectations below.
                for (std::uint32_t n = 0; n < 24; ++n) {
                    std::uint32_t count = 0;
                    for (std::uint32_t x = from; x < from + b.tailWidth; ++x) {
                        if (window.at(x, rowAt(n))[3] != 0) {
                            ++count;
                            // Takes the first opaque texel of a row. The expectations below ask
                            // for exactly one in the last row, and then this is the tip itself.
                            tipX = count == 1 ? x : tipX;
                        }
                    }
                    if (count != 0) {
                        tipRow = n;
                        tipCount = count;
                    }
                }
                EXPECT_EQ(tipRow, 22u) << "reaching to a row short of the room's outer row";
                EXPECT_EQ(tipCount, 1u);
                // Compares two yes-or-no answers: the tip must lie left of the middle for the
                // first tail and not left of it for the second. Two tails that lean the same way
                // therefore fail for one of them.
                EXPECT_EQ(tipX < middle, column == b.first) << "leaning to its side";
            }
        }
    }
}

TEST_F(DemoData, EachPackageHoldsItsClustersAndAnIndexTheReaderAccepts) {
    // The cluster names each package has to hold, gathered by package name. Several images may
    // name the same package and then end up in one set. The names are built from the same lists
    // the library writes from, so a new image or effect is covered without a change here.
    std::map<std::string, std::set<std::string>> expected;
    for (const DemoTool::DemoImage& image : DemoTool::kDemoImages) {
        expected[image.package].insert(std::string(image.name) + ".tex.clu");
    }
    for (const char* effect : DemoTool::kDemoShaderEffects) {
        expected["S_SHADER"].insert(std::string(effect) + ".fx.clu");
    }
    // These two-part entries are written out by hand: for the crate, the box and the door the
    // scene's file name is the package's name in lower case. The walls below give their file name
    // in a field of its own.
    expected["O_S00ETC99"].insert("o_s00etc99.scene.clu");
    expected[DemoTool::kDemoBoxAsset].insert("o_s00box01.scene.clu");
    expected[DemoTool::kDemoDoorAsset].insert("o_s00door01.scene.clu");
    for (const DemoTool::DemoWallAsset* wall : DemoTool::kDemoWallAssets) {
        expected[wall->asset].insert(std::string(wall->file) + ".scene.clu");
    }
    std::vector<const char*> names(std::begin(DemoTool::kDemoPackages), std::end(DemoTool::kDemoPackages));
    names.push_back(DemoTool::kDemoBoxAsset);
    names.push_back(DemoTool::kDemoDoorAsset);
    for (const DemoTool::DemoWallAsset* wall : DemoTool::kDemoWallAssets) {
        names.push_back(wall->asset);
    }
    // The file system is set up and taken down once per package, which leaves no earlier archive
    // mounted. All of them hold an entry called "asset_D3D11.xml", and a look-up by that name has
    // to reach the archive being tested.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // One archive mounted at a time, as each has its own index entry.
        ASSERT_EQ(initFileSystem(), 0);
        const std::string archive = path(std::string(DemoTool::kDemoAssetFolder) + name + ".pkg");
        FPackedFile* package = mountPackedFile(archive.c_str(), 0, false, false);
        ASSERT_NE(package, nullptr);
        // A copy, so that adding the index does not alter the map. For a package with no clusters
        // listed, the map gives an empty set and the index alone is checked.
        std::set<std::string> entries = expected[name];
        entries.insert("asset_D3D11.xml");
        for (const std::string& entry : entries) {
            const FPackedFileEntry* found = package->findEntry(entry.c_str());
            ASSERT_NE(found, nullptr) << entry;
            std::uint8_t* data = nullptr;
            // findEntry above shows that the archive lists the name; this read shows that its
            // contents can be got out by name alone, as the game gets them. The buffer handed back
            // through data belongs to the caller and is released with the engine's own operator
            // delete, not with the standard one.
            const std::uint32_t size = readWholeFile(entry.c_str(), &data, 0, 0);
            EXPECT_GT(size, 0u) << entry << " unpacks through the file layer";
            Zizuz::PMemoryBase::operator delete(data);
        }
        termFileSystem();
    }
}

TEST_F(DemoData, TheTablesReadBackThroughTheGameTables) {
    // The game's tables and the file checks below use paths that start at "data/", so the test's
    // folder has to become the working directory before the file system starts. The directory is
    // shared by the whole process, which is why the old one is remembered and put back at the end.
    char previous[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(previous, sizeof previous));
    ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    ASSERT_EQ(initFileSystem(), 0);
    {
        // The tables live in a block of their own, so that their destructors have run by the time
        // termFileSystem is called after it.
        TextTable text;
        for (std::int32_t id = 786; id <= 862; ++id) {
            // Ids 786 to 817 and 861 to 862 are written; 818 to 860 is a gap that the save menu's
            // texts may partly fill. Those are looked up first, so an id in the gap is checked
            // against the save menu's text if it has one and otherwise must be missing: 840
            // without such a text has to give null or an empty string.
            const bool written = id <= 817 || id >= 861;
            const char* found = text.find(id);
            const DemoTool::DemoTitleText* saveMenuText = nullptr;
            for (const DemoTool::DemoTitleText& t : DemoTool::kDemoSaveMenuTexts) {
                saveMenuText = t.id == id ? &t : saveMenuText;
            }
            if (saveMenuText != nullptr) {
                ASSERT_NE(found, nullptr) << id;
                EXPECT_STREQ(found, saveMenuText->text) << id << ": the save menu's";
            } else if (written) {
                ASSERT_NE(found, nullptr) << id;
                EXPECT_EQ(std::string(found), DemoTool::demoText(id)) << id;
                EXPECT_FALSE(DemoTool::demoText(id).empty()) << id;
            } else {
                EXPECT_TRUE(found == nullptr || *found == '\0') << id << " is not written";
            }
        }
        PlaceTable place;
        ASSERT_NE(place.findByMap(DemoTool::kDemoFirstMap), nullptr);
        EXPECT_EQ(place.findByMap(DemoTool::kDemoFirstMap)->placeId, DemoTool::kDemoFirstPlaceId);
        // The dungeon's: a place for each half's floors and each landing,
        // place 900 for the rest, and the floor name's spelled number.
        for (const char* map : {"d8000", "d8001", "i1000", "i1100", "d8010", "d8011", "i8100", "d8081"}) {
            EXPECT_NE(place.findByMap(map), nullptr) << map;
        }
        ASSERT_NE(place.find(DemoTool::kDemoUnnamedPlaceId), nullptr);
        // The place name ends in a space because the spelled number is put after it, and the exact
        // comparison protects that space. The numbers are the ten texts from 1247 on; 1255 is at
        // distance 8 and reads "eight".
        EXPECT_STREQ(place.findByMap("i2100")->name.text(), "Depths 2-2, floor ");
        for (std::int32_t id = 1247; id <= 1256; ++id) {
            EXPECT_NE(text.find(id), nullptr) << id;
        }
        EXPECT_STREQ(text.find(1255), "eight");
        // The command phase's texts, the escape's formats each with one number.
        for (const DemoTool::DemoBattleText& t : DemoTool::kDemoCommandTexts) {
            ASSERT_NE(text.find(t.id), nullptr) << t.id;
            EXPECT_STREQ(text.find(t.id), t.text) << t.id;
        }
        // These texts go through a formatting call, so losing the placeholder would silently drop
        // the number. Elsewhere in this test the opposite is checked: a text shown as it is must
        // not contain a percent sign.
        for (const std::int32_t id : {987, 990, 991}) {
            EXPECT_NE(std::string(text.find(id)).find("%d"), std::string::npos) << id;
        }
        EXPECT_STREQ(text.find(1101), ".");
        // The quartz list's slot-level view: its level text takes the level
        // as a number; the others name a state of the slot.
        ASSERT_NE(text.find(403), nullptr);
        PieceText level;
        // Formats the text the way a screen would, which checks the wording and the placeholder
        // together: with 3 the result has to be "Level 3".
        level.appendf(text.find(403), 3);
        EXPECT_EQ(std::string(level.c_str()), "Level 3");
        for (const std::int32_t id : {189, 402, 405, 406, 407, 409}) {
            ASSERT_NE(text.find(id), nullptr) << id;
            EXPECT_EQ(std::strchr(text.find(id), '%'), nullptr) << id << " is shown as it is";
        }
        NameTable name;
        ASSERT_NE(name.find(0), nullptr);
        EXPECT_STREQ(name.findName(0), "Tovin");
        CharDataTable chr;
        ASSERT_NE(chr.find(1), nullptr);
        EXPECT_EQ(chr.find(1)->expRate, 1.0f);
        EXPECT_STREQ(chr.find(1)->longName.text(), "Merel Voss");
        StatusTable status;
        ASSERT_NE(status.find(0), nullptr);
        EXPECT_STREQ(status.find(0)->name.text(), "tovin");
        ReverbPresetTable reverb;
        ASSERT_NE(reverb.find(0), nullptr) << "the usable preset";
        for (std::uint32_t n = 0; n < 13; ++n) {
            EXPECT_EQ(reverb.find(0)->params[n], DemoTool::kDemoReverbParams[n]) << n;
        }
        ItemTable items;
        // The 18 is the fixed part: box item 1, bait 1, rods 2, rod part 1, fish 3, board covers
        // 2, master quartz 1, battle items 4, giant-robot parts 2 and the medal 1. The other
        // groups are counted from their own lists, so adding to one of those needs no change here,
        // while a new single item raises the 18.
        EXPECT_EQ(items.items.count(), 18u + DemoTool::kDemoCardCount + std::size(DemoTool::kDemoViewerItems) +
                                           std::size(DemoTool::kDemoEquipItems) +
                                           std::size(DemoTool::kDemoShardelItems) + std::size(DemoTool::kDemoShopItems) +
                                           DemoTool::kDemoTrialCount)
            << "the treasure box's item, the bait, the two rods, the rod part, three fish, the cards, the two "
               "board covers, the leader's master quartz, the four battle items, the two giant-robot parts, "
               "the viewer's dressing items, the camp menu's equipment, the Shardel a pack gives, the reward "
               "medal, the pedlar's goods and the trial keys";
        // The trial rows, one of each kind, each with its key in the item table.
        SCraftLvTable trials;
        ASSERT_EQ(trials.boxes.count(), DemoTool::kDemoTrialCount);
        for (const SCraftLvTable::SCraftLvBoxData& trial : trials.boxes) {
            EXPECT_NE(items.find(trial.itemId), nullptr) << trial.name.text();
        }
        // The equipment: Tovin's two swords on one upgrade chain that ends,
        // the pieces anyone wears, Merel's gown; each with its priorities
        // and stats.
        for (const DemoTool::DemoEquipItem* equip : DemoTool::kDemoEquipItems) {
            // In an equipment row the fields with quartz in their names carry other things:
            // quartzKind holds the id of the next piece of the upgrade chain, and quartzValues
            // holds the four priorities.
            const ItemData* row = items.find(equip->id);
            ASSERT_NE(row, nullptr) << equip->id;
            EXPECT_EQ(row->action.category, equip->category) << equip->id;
            EXPECT_EQ(row->action.ownerId, equip->owner) << equip->id;
            EXPECT_EQ(row->quartzKind, equip->upgrade) << equip->id << ": the next of its chain";
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(row->quartzValues[n], equip->priorities[n]) << equip->id;
                EXPECT_EQ(row->stats[n], equip->stats[n]) << equip->id;
            }
        }
        // Compares the two row pointers, so the first sword's upgrade id must lead to the very row
        // of the second. The 9999 below stands in the place of a next id and ends the chain; the
        // trades use the same number for an empty slot.
        EXPECT_EQ(items.find(DemoTool::kDemoFirstSword.upgrade), items.find(DemoTool::kDemoSecondSword.id));
        EXPECT_EQ(DemoTool::kDemoSecondSword.upgrade, 9999);
        // The pages' texts that take names take them as strings only.
        for (const std::int32_t id : {151, 152}) {
            ASSERT_NE(text.find(id), nullptr) << id;
            EXPECT_STREQ(text.find(id), DemoTool::campStageText(id).c_str()) << id;
            PieceText message;
            // A second pass through the formatter, after the exact comparison, shows that the
            // placeholder takes a string. The question below takes two, the member's name and then
            // the piece of equipment.
            message.appendf(text.find(id), "Ring Cleave");
            EXPECT_NE(std::string(message.c_str()).find("Ring Cleave"), std::string::npos) << id;
        }
        PieceText question;
        question.appendf(text.find(353), "Merel", "Dusk Gown");
        EXPECT_NE(std::string(question.c_str()).find("Merel"), std::string::npos);
        EXPECT_NE(std::string(question.c_str()).find("Dusk Gown"), std::string::npos);
        for (const std::int32_t id : {150, 191, 192, 199, 220, 229, 354, 355, 356, 357, 374}) {
            ASSERT_NE(text.find(id), nullptr) << id;
            EXPECT_EQ(std::strchr(text.find(id), '%'), nullptr) << id << " is shown as it is";
        }
        // The battle's heals and cure carry their effects.
        const ItemData* salve = items.find(DemoTool::kDemoBattleSalve.id);
        ASSERT_NE(salve, nullptr);
        EXPECT_EQ(salve->action.effects[0].type, 100);
        EXPECT_EQ(salve->action.effects[0].values[0], DemoTool::kDemoSalveHeal);
        const ItemData* potion = items.find(DemoTool::kDemoPotion.id);
        ASSERT_NE(potion, nullptr);
        EXPECT_EQ(potion->action.effects[0].type, 100);
        EXPECT_EQ(potion->action.effects[1].type, 101);
        const ItemData* antidote = items.find(DemoTool::kDemoAntidote.id);
        ASSERT_NE(antidote, nullptr);
        EXPECT_EQ(antidote->action.effects[0].type, 50);
        // The viewer's table: Cass first with her three actions, both fields
        // as stages, and the costume's own figure for her.
        CharaViewer::DataTable viewer;
        ASSERT_EQ(viewer.charaParams.count(), 3u);
        const CharaViewer::DataTable::CharaParam* cass = viewer.findChara(DemoTool::kDemoViewerGuide);
        ASSERT_NE(cass, nullptr);
        ASSERT_EQ(cass->actions.count(), 3u);
        EXPECT_NE(cass->actions[1]->vrWarning, 0) << "the swing asks first in VR";
        ASSERT_NE(viewer.findMap(DemoTool::kDemoSecondFieldMap), nullptr);
        ASSERT_NE(viewer.findMap(DemoTool::kDemoFieldMap), nullptr);
        AttachEquipTable attach;
        // Both costume look-ups pass 5 as the last argument, while the props further down pass
        // 255. In the row found, textB names the model, and for the gown a package of the same
        // name must exist in the asset folder, or the row would lead to nothing.
        const AttachEquipTable::AttachTableData* coat =
            attach.find(DemoTool::kDemoViewerGuide, nullptr, DemoTool::kDemoViewerItems[0].id, 5);
        ASSERT_NE(coat, nullptr);
        EXPECT_STREQ(coat->textB.c_str(), DemoTool::kDemoViewerCostumeModel);
        // Merel's gown puts her in a figure of her build in violet.
        const AttachEquipTable::AttachTableData* gown =
            attach.find(DemoTool::kDemoCostume.owner, nullptr, DemoTool::kDemoCostume.id, 5);
        ASSERT_NE(gown, nullptr);
        EXPECT_STREQ(gown->textB.c_str(), DemoTool::kDemoCostumeModel);
        EXPECT_TRUE(std::filesystem::exists(path(std::string(DemoTool::kDemoAssetFolder) + DemoTool::kDemoCostumeModel + ".pkg")));
        // Each attachment's prop, for any of the three attachment slots, at
        // a node of her figure, in a package of its own.
        for (const DemoTool::DemoViewerProp& prop : DemoTool::kDemoViewerProps) {
            const AttachEquipTable::AttachTableData* worn = attach.find(DemoTool::kDemoViewerGuide, nullptr, prop.item, 255);
            ASSERT_NE(worn, nullptr) << prop.item;
            EXPECT_EQ(worn->slotKind, 67u) << prop.item;
            EXPECT_STREQ(worn->textB.c_str(), prop.model);
            EXPECT_STREQ(worn->textC.c_str(), prop.node);
            EXPECT_TRUE(std::filesystem::exists(path(std::string(DemoTool::kDemoAssetFolder) + prop.model + ".pkg")))
                << prop.model;
        }
        // The cap and the crown both sit on the head: they share an element
        // and so clash; the satchel shares none.
        const ItemData* cap = items.find(DemoTool::kDemoViewerItems[1].id);
        const ItemData* crown = items.find(DemoTool::kDemoViewerItems[2].id);
        const ItemData* satchel = items.find(DemoTool::kDemoViewerItems[3].id);
        ASSERT_TRUE(cap != nullptr && crown != nullptr && satchel != nullptr);
        // Two items clash when their element masks have a bit in common, which a bitwise AND shows
        // as a value other than zero.
        EXPECT_NE(ItemRow::elementBits(*cap) & ItemRow::elementBits(*crown), 0);
        EXPECT_EQ(ItemRow::elementBits(*cap) & ItemRow::elementBits(*satchel), 0);
        EXPECT_STREQ(name.find(DemoTool::kDemoViewerGuide)->m_model.c_str(), DemoTool::kDemoViewerGuideModel);
        for (const DemoTool::DemoBattleItem& battleItem : {DemoTool::kDemoEscapeItem, DemoTool::kDemoBattleSalve,
                                                            DemoTool::kDemoPotion, DemoTool::kDemoAntidote}) {
            ASSERT_NE(items.find(battleItem.id), nullptr) << battleItem.id;
            EXPECT_NE(items.find(battleItem.id)->action.flags & 0x10u, 0u) << "usable in battle";
        }
        ASSERT_NE(items.find(DemoTool::kDemoLeaderQuartz), nullptr);
        EXPECT_EQ(items.find(DemoTool::kDemoLeaderQuartz)->action.category, 201);
        // Its effects at every level: STR up (51) and the delay (22).
        MasterQuartzTable quartz;
        const MasterQuartzRecord* row = quartz.find(DemoTool::kDemoLeaderQuartz);
        ASSERT_NE(row, nullptr);
        // The first and last of the quartz's levels stand for those between. Index 14 holds level
        // 15, as the check after the loop confirms, so the index is one less than the level.
        for (const MasterQuartzLevel& level : {row->levels[0], row->levels[14]}) {
            EXPECT_EQ(level.effects[0].type, 51);
            EXPECT_FLOAT_EQ(level.effects[0].values[1], 10.0f);
            EXPECT_EQ(level.effects[1].type, 22);
            EXPECT_FLOAT_EQ(level.effects[1].values[0], 2.0f);
        }
        EXPECT_EQ(row->levels[14].level, 15);
        ASSERT_NE(quartz.findChrLv(15), nullptr);
        // The party's craft and arts.
        MagicTable magic;
        for (const DemoTool::DemoPartyAction& action : DemoTool::kDemoPartyActions) {
            // The last argument is 0xFFFF here, where the muster test passes a member's id to find
            // that member's own craft. This look-up is therefore not tied to one member.
            const MagicRow* found = magic.find(action.id, 0, 0xFFFF);
            ASSERT_NE(found, nullptr) << action.id;
            EXPECT_EQ(found->action.targetKind(), action.targetKind);
            EXPECT_EQ(found->action.areaSize(), action.area);
            EXPECT_EQ(found->action.effects[1].type, action.effectKind[1]);
            EXPECT_EQ(found->action.effects[1].values[1], action.effectValues[1][1]);
            EXPECT_EQ(found->action.effects[0].type, action.effectKind[0]);
            EXPECT_EQ(found->action.element, action.element) << "Frost Lance is of the monsters' weak element";
        }
        // The party's boards wear the first cover; each member has two lines.
        for (const std::uint16_t cover : DemoTool::kDemoCoverItems) {
            ASSERT_NE(items.find(cover), nullptr) << cover;
            EXPECT_EQ(items.find(cover)->action.category, 198) << cover;
        }
        EXPECT_EQ(CharDataTable::defaultCover(*chr.find(1)), DemoTool::kDemoCoverItems[0]);
        EXPECT_GT(CharDataTable::portraitDistance(*chr.find(1)), 0.0f);
        LumicoreLineTable boards;
        ASSERT_NE(boards.findBase(2), nullptr);
        EXPECT_EQ(boards.findBase(2)->lineCount, 2);
        ASSERT_NE(boards.findLine(2, 1), nullptr);
        EXPECT_EQ(boards.findLine(2, 1)->slots[0], 8);
        // A slot's next level costs shards of its own element, doubled (slot
        // 2 is of element 1); opened slots add no EP, so a new game's
        // members keep the EP of their status rows, and each upgrade adds 10.
        SlotTable slots;
        // Cleared first, so that the entries the call leaves alone compare as 0. The cost of
        // element 1 is expected in the first of the eight places, and comparing vectors instead of
        // arrays makes a mismatch print both lists.
        std::uint16_t costs[8] = {};
        ASSERT_NE(slots.getSlotCost(2, 2, costs, 2, -1, boards), nullptr);
        EXPECT_EQ(std::vector<std::uint16_t>(costs, costs + 8),
                  (std::vector<std::uint16_t>{80, 0, 0, 0, 0, 0, 0, 0}));
        for (std::int16_t level = 1; level <= 4; ++level) {
            const SlotTable::SlotEpData* ep = slots.findEp(2, level);
            ASSERT_NE(ep, nullptr) << level;
            EXPECT_EQ(ep->values[2], 0) << "no base EP";
            // Level 1 gives 0, level 2 gives 10, and level 4 gives 10 * 3 = 30. The look-up of
            // level 5 after the loop has to find nothing, which makes level 4 the last step.
            EXPECT_EQ(ep->values[3], 10 * (level - 1)) << level;
        }
        EXPECT_EQ(slots.findEp(2, 5), nullptr);
        QuartzCostTable quartzCosts;
        ASSERT_NE(quartzCosts.find(DemoTool::kDemoLeaderQuartz), nullptr);
        EXPECT_EQ(quartzCosts.find(DemoTool::kDemoLeaderQuartz)->values[1], 60);
        const ItemData* boxItem = items.find(DemoTool::kDemoBoxItem.id);
        EXPECT_TRUE(boxItem != nullptr && std::strcmp(boxItem->action.name.text(), DemoTool::kDemoBoxItem.name) == 0);
        const ItemData* bait = items.find(DemoTool::kDemoBaitItem.id);
        ASSERT_NE(bait, nullptr);
        EXPECT_EQ(bait->action.icon, DemoTool::kDemoBaitIcon);
        // The fishing spot: its texts, its point row, the two rods, every rod
        // part, the leader's voices and his fisher row; the notebook's three
        // registered fish, the special one among them.
        for (const DemoTool::DemoTitleText& line : DemoTool::kDemoFishingTexts) {
            EXPECT_STREQ(text.find(line.id), line.text);
        }
        FishPointDataTable points;
        ASSERT_NE(points.find(DemoTool::kDemoFishingSpot), nullptr);
        FishDataTable fishing;
        EXPECT_NE(fishing.findChr(DemoTool::kDemoLeader), nullptr);
        EXPECT_NE(fishing.getText(23), nullptr);
        EXPECT_EQ(fishing.rods.count(), 2u);
        EXPECT_EQ(fishing.rodParts.count(), 12u);
        EXPECT_EQ(fishing.voices.count(), 8u);
        NoteFishTable notebook;
        EXPECT_EQ(notebook.countListedFish(), 3u);
        ASSERT_NE(notebook.find(30), nullptr);
        EXPECT_EQ(notebook.find(30)->shorts[1], 12) << "the special fish's kind";
        EXPECT_NE(items.find(DemoTool::kDemoRodItem.id), nullptr);
        EXPECT_NE(items.find(DemoTool::kDemoRodPart.id), nullptr);
        // What the fishing game loads by name: each fish's name row gives its
        // model and ani script, the sounds and the leader's voices their
        // rows and files, both tutorial pages their button guides, the four
        // effects their files.
        for (const std::uint16_t id : {0, 1, 30}) {
            const NoteFishTable::FishData* fish = notebook.find(id);
            ASSERT_NE(fish, nullptr) << id;
            const NameTableData* row = name.find(fish->value1);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_STREQ(row->m_model.text(), fish->name.text()) << id;
            EXPECT_TRUE(Platform::fileExists(
                (std::string(DemoTool::kDemoAniScriptFolder) + row->m_animationScript.text() + ".dat").c_str()))
                << id;
        }
        // The constructor's argument chooses the table: 0 for the sound effects and 1, a little
        // further down, for the voices. The same id looked up in the wrong one would give another
        // row or none.
        SeTable ses(0);
        for (const std::uint16_t id : DemoTool::kDemoFishingSes) {
            const SeTableData* se = ses.find(id);
            ASSERT_NE(se, nullptr) << id;
            EXPECT_TRUE(Platform::fileExists(se->getPath())) << id;
        }
        SeTable voices(1);
        for (const FishDataTable::FishVoice& voice : fishing.voices) {
            const SeTableData* row = voices.find(voice.voices[0]);
            ASSERT_NE(row, nullptr) << voice.voices[0];
            EXPECT_TRUE(Platform::fileExists(row->getPath())) << voice.voices[0];
        }
        ButtonIconPosition guides;
        for (const char* page : DemoTool::kDemoFishingTutorials) {
            ASSERT_NE(guides.findGroup(page), nullptr) << page;
            EXPECT_EQ(guides.findGroup(page)->count, 2) << page;
        }
        for (const char* effect : DemoTool::kDemoFishingEffects) {
            EXPECT_TRUE(Platform::fileExists((std::string("data/effects/minigame/") + effect + ".eff").c_str())) << effect;
        }
        // The card game: cards 0-47 and the blank with every kind, element,
        // skill and passive, the texts its screens name, the opponent's
        // rows, and a card item per card.
        Mg08DataTable cards;
        // Each of these collects one bit for every value met, so the demo's cards can be checked
        // for covering a whole range in a single comparison. The loop also ties a card's role to
        // its id, so the order of the cards can't change freely.
        std::uint32_t kinds = 0;
        std::uint32_t elements = 0;
        std::uint32_t skills = 0;
        std::uint32_t passives = 0;
        std::uint32_t spells = 0;
        for (std::int16_t id = 0; id < DemoTool::kDemoCardCount; ++id) {
            const Mg08CardData* card = cards.findCard(id);
            ASSERT_NE(card, nullptr) << id;
            kinds |= 1u << card->kind;
            elements |= 1u << card->element;
            // Skill, passive and spell use 0 for "none", so that value is left out of the mask.
            // For kinds and elements 0 is a real value and is recorded as bit 0.
            skills |= card->skillKind != 0 ? 1u << card->skillKind : 0u;
            passives |= card->passiveKind != 0 ? 1u << card->passiveKind : 0u;
            spells |= card->spellKind != 0 ? 1u << card->spellKind : 0u;
            EXPECT_EQ(card->isLeader(), id >= 34) << id;
            EXPECT_EQ(card->isSpell(), (id >= 25 && id <= 33) || id == 18 || id == 19) << id;
            if (card->isLeader()) {
                EXPECT_GT(card->startMana, 0) << id;
            }
            // The item of card n has the id kDemoCardItemFirst + n and carries n in its kind byte,
            // so the card items must stay one unbroken run in card order.
            const ItemData* item = items.find(DemoTool::kDemoCardItemFirst + id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(ItemRow::kindByte(*item), id);
        }
        EXPECT_NE(cards.findCard(99), nullptr);
        // 7 has bits 0 to 2 set, and 0x3F has bits 0 to 5. The masks below start at bit 1: 2 to
        // the 27th less 2 gives bits 1 to 26, and for the spells 0x7E covers 1 to 6 and 0x1F000
        // covers 12 to 16. Equality also fails for a value beyond the range.
        EXPECT_EQ(kinds, 7u);
        EXPECT_EQ(elements, 0x3Fu);
        EXPECT_EQ(skills, 0x7FFFFFEu) << "skills 1-26";
        EXPECT_EQ(passives, 0x7FFFFEu) << "passives 1-22";
        EXPECT_EQ(spells, 0x1F07Eu) << "spells 1-6 and 12-16";
        // The rows whose amounts the spells read hold those spells.
        const struct {
            std::int16_t row, spell;
        } rows[] = {{25, 3}, {26, 4}, {27, 5}, {28, 6}, {29, 12}, {30, 13}, {33, 16}};
        // This ties a spell to a fixed card, which the mask can't do: it shows only that some card
        // has each spell. Spells 1, 2, 14 and 15 are not in the list, so their cards may be chosen
        // more freely.
        for (const auto& r : rows) {
            EXPECT_EQ(cards.findCard(r.row)->spellKind, r.spell) << r.row;
        }
        EXPECT_EQ(cards.findCard(23)->element, 3) << "card 23's element aura";
        for (const auto& range : {std::pair<int, int>{20, 33}, {80, 101}, {120, 188}}) {
            for (int id = range.first; id <= range.second; ++id) {
                EXPECT_NE(cards.findText(id), nullptr) << id;
            }
        }
        ASSERT_EQ(cards.presetDecks.count(), 1u);
        // The title's opponent rows: every listed character has a name row
        // and a deck; the texts of the title and the edit screen are the
        // demo's own words, not placeholders.
        NameTable names;
        std::size_t listed = 0;
        for (const Mg08ChrListData& row : cards.chrList) {
            SCOPED_TRACE(row.chrId);
            EXPECT_NE(names.find(row.chrId), nullptr);
            // The rows below are reached by position, 1 for the marked opponent and 2 for the
            // hidden one, so a new row belongs after them. The count of three covers the rows
            // whose show flag is the demo's list flag, not the whole table.
            listed += row.showFlag == DemoTool::kDemoCardListFlag ? 1 : 0;
        }
        ASSERT_EQ(cards.chrList.count(), std::size(DemoTool::kDemoCardOpponentRows));
        EXPECT_EQ(listed, 3u);
        EXPECT_EQ(cards.chrList[1].markFlag, DemoTool::kDemoCardMarkFlag) << "Ardin is marked";
        EXPECT_EQ(cards.chrList[2].nameFlag, DemoTool::kDemoCardClearFlag) << "Cass shows as ???";
        EXPECT_STREQ(cards.findText(188), "???");
        for (int id = 180; id <= 187; ++id) {
            ASSERT_NE(cards.findText(id), nullptr) << id;
            EXPECT_EQ(std::string(cards.findText(id)).find("Card text"), std::string::npos) << id;
        }
        EXPECT_EQ(cards.findCard(DemoTool::kDemoCardOpponentLeader)->hp, DemoTool::kDemoCardOpponentLeaderHp)
            << "a short match against Sefa";
        Mg08GameTable match;
        for (const DemoTool::DemoCardOpponentRow& row : DemoTool::kDemoCardOpponentRows) {
            EXPECT_NE(match.findEnemy(row.chrId, 0), nullptr) << row.chrId;
        }
        const Mg08EnemyAiData* enemy = match.findEnemy(DemoTool::kDemoCardOpponent, 0);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->leaderCardId, DemoTool::kDemoCardOpponentLeader);
        // The deck is a list of 20 card ids, and each has to lead to a row of the card table.
        for (std::uint32_t n = 0; n < 20; ++n) {
            EXPECT_NE(cards.findCard(enemy->deckCard(n)), nullptr) << n;
        }
        EXPECT_NE(match.findTitle(DemoTool::kDemoCardOpponent), nullptr);
        for (int situation = 0; situation <= 17; ++situation) {
            EXPECT_NE(match.findMessage(DemoTool::kDemoCardOpponent, situation), nullptr) << situation;
        }
        ItemHelpTable help;
        // The table is constructed although the demo writes no file for it, and it must come up
        // empty instead of stopping the program.
        EXPECT_EQ(help.rowCount(), 0u) << "a table the demo leaves out stays empty";
        // Fast travel: a flat region of both field maps (one row arriving at
        // its entry point), a two-level region with a group whose own record
        // lays an overlay, and pins of kinds 0, 21 and 23.
        MapJumpTable jumps;
        ASSERT_NE(jumps.findDestination(2), nullptr);
        EXPECT_STREQ(jumps.findDestination(2)->map, DemoTool::kDemoFieldMap);
        // The x value doubles as a marker here: kEntryArrival says that the player arrives at an
        // entry point and not at a stored position.
        EXPECT_EQ(jumps.findDestination(2)->x, MapJumpTable::kEntryArrival);
        EXPECT_STREQ(jumps.findDestination(3)->map, DemoTool::kDemoSecondFieldMap);
        EXPECT_EQ(jumps.findRegion(1)->detailMap, 0);
        EXPECT_TRUE(jumps.hasOverviewPosition(1));
        EXPECT_EQ(jumps.findRegion(2)->detailMap, 1);
        ASSERT_NE(jumps.findRegionByGroup(2), nullptr);
        // The record found by group 2 has the id 20, while the group's header names region 2. The
        // two numbers are easily mixed up: one identifies the group's own record, the other the
        // region named with it.
        EXPECT_EQ(jumps.findRegionByGroup(2)->id, 20);
        EXPECT_EQ(jumps.findGroupHeader(2)->region, 2);
        Zizuz::PArray<const MapJumpData*> episode;
        jumps.collectEpisode(DemoTool::kDemoJumpEpisode, episode);
        EXPECT_EQ(episode.count(), 4u) << "the first opening unlocks every destination";
        NaviIconTable pins;
        ASSERT_EQ(pins.icons.count(), 3u);
        EXPECT_EQ(pins.icons[1].kind, 21);
        EXPECT_EQ(pins.icons[2].stateFlagB, DemoTool::kDemoJumpBadgeFlag);
    }
    // Must come after the block above and before the directory is restored, the reverse of the
    // order in which the test set things up.
    termFileSystem();
    ASSERT_TRUE(Platform::setCurrentDirectory(previous));
}

// The party battle the muster post sends, as the battle reads it: every
// calculation constant at its own serial (none falls back to row 0's), each
// craft owned by its one learner (a craft of no owner can never be learnt),
// the battle items aimed at another member within a reach (at reach 0 no
// route reaches a member who stands apart), and the wolf's row with the
// walk, aim, break rate and size of a monster that reaches the party.
TEST_F(DemoData, TheMusterPostsBattleReadsBackThroughTheGameTables) {
    char previous[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(previous, sizeof previous));
    ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    ASSERT_EQ(initFileSystem(), 0);
    {
        MagicTable magic;
        ASSERT_EQ(magic.btCalcRows.count(), std::size(DemoTool::kDemoBtCalc));
        // Goes through the serials one by one, so a missing row shows up at its own number as soon
        // as its value differs from row 0's.
        for (std::int32_t serial = 0; serial < static_cast<std::int32_t>(std::size(DemoTool::kDemoBtCalc)); ++serial) {
            EXPECT_EQ(magic.getBtCalc(serial), DemoTool::kDemoBtCalc[serial]) << serial;
        }
        // Written as plain numbers on purpose to hold two positions fast. The loop compares the
        // file with the list it was written from and would not notice two entries of that list
        // changing places.
        EXPECT_EQ(magic.getBtCalc(1), 25) << "the critical bonus";
        EXPECT_EQ(magic.getBtCalc(42), 50) << "the STR change's cap";
        for (const DemoTool::DemoMusterLesson& lesson : DemoTool::kDemoMusterLessons) {
            const MagicRow* row = magic.find(lesson.action);
            ASSERT_NE(row, nullptr) << lesson.action;
            // A craft must belong to the member who learns it and be of category 30 or 23. An art
            // must be of categories 20 to 22, and its owner is not checked, since the lesson's
            // member is not its only possible user.
            if (!lesson.arts) {
                EXPECT_EQ(row->action.ownerId, lesson.member) << lesson.action;
                EXPECT_TRUE(row->action.category == 30 || row->action.category == 23) << lesson.action;
            } else {
                EXPECT_TRUE(row->action.category >= 20 && row->action.category <= 22) << lesson.action;
            }
        }
        // Tovin's page crafts are his, of their kinds.
        for (const DemoTool::DemoCampCraft& craft : DemoTool::kDemoCampCrafts) {
            const MagicRow* row = magic.find(craft.id, 0, DemoTool::kDemoPlayer.id);
            ASSERT_NE(row, nullptr) << craft.id;
            EXPECT_EQ(row->action.ownerId, DemoTool::kDemoPlayer.id) << craft.id;
            EXPECT_EQ(row->action.category, craft.category) << craft.id;
        }
        const MagicRow* keen = magic.find(DemoTool::kDemoCriticalCraftId);
        ASSERT_NE(keen, nullptr);
        ASSERT_NE(keen->action.findEffect(206), nullptr);
        EXPECT_EQ(keen->action.findEffect(206)->param1(), 100);
        ItemTable items;
        for (const DemoTool::DemoBattleItem& item : {DemoTool::kDemoBattleSalve, DemoTool::kDemoPotion,
                                                     DemoTool::kDemoAntidote}) {
            const ItemData* row = items.find(item.id);
            ASSERT_NE(row, nullptr) << item.id;
            // The three values work together: the item is aimed at a member, reaches some
            // distance, and has an area of 0, so it affects its target and not those around it.
            EXPECT_EQ(row->action.targetKind(), 10) << item.id;
            EXPECT_GT(row->action.reach(), 0.0f) << item.id;
            EXPECT_EQ(row->action.areaSize(), 0.0f) << item.id;
        }
        StatusTable status;
        for (const DemoTool::DemoFighter& member : DemoTool::kDemoParty) {
            // Battle rows are found by the fighter's name and not by a number, so a name changed
            // in one of the two tables fails here. words[1] holds the movement, which the wolf's
            // check below reads from the same place.
            const StatusData* row = status.findByName(member.name);
            ASSERT_NE(row, nullptr) << member.name;
            EXPECT_EQ(row->words[1], member.mov) << member.name;
            EXPECT_EQ(row->conditionRates[0], 100) << member.name << ": poison takes hold";
        }
        const StatusData* wolf = status.findByName(DemoTool::kDemoMusterMonsterRow);
        ASSERT_NE(wolf, nullptr);
        EXPECT_GT(wolf->words[1], 4) << "it walks further than the party";
        EXPECT_GT(wolf->byte1, 0) << "its guard can break";
        EXPECT_GT(wolf->paramFloat(StatusData::kWidthFactor), 0.0f) << "a body the player walks into";
        NameTable names;
        for (const DemoTool::DemoCharacter* member : {&DemoTool::kDemoScout, &DemoTool::kDemoSmith}) {
            ASSERT_NE(names.findBaseEntry(member->id), nullptr) << member->id;
            EXPECT_STREQ(names.findBaseEntry(member->id)->m_model.c_str(), member->model);
        }
    }
    termFileSystem();
    ASSERT_TRUE(Platform::setCurrentDirectory(previous));
}

// What the link, tactics, shop and cooking panels read: the leader's link
// abilities of every level, the trades with an empty middle slot and by
// product, the recipe's reaction of each kind and the cooks' lines, the
// panels' texts, and the link sheet's pieces.
TEST_F(DemoData, ThePanelsTablesAndTheLinkSheetReadBack) {
    char previous[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(previous, sizeof previous));
    ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    ASSERT_EQ(initFileSystem(), 0);
    {
        LinkAbilityTable links;
        // The list of names counts from 0 and the levels from 1, hence level - 1. The text takes
        // two steps, from leader and level to an ability id and from there to its name. Level 8,
        // one past the last, has to find nothing.
        for (std::int32_t level = 1; level <= 7; ++level) {
            const LinkAbilityTable::Ability* ability = links.findAbility(DemoTool::kDemoLeader, level);
            ASSERT_NE(ability, nullptr) << level;
            const LinkAbilityTable::AbilityText* text = links.findText(ability->abilityId);
            ASSERT_NE(text, nullptr) << level;
            EXPECT_STREQ(text->name.text(), DemoTool::kDemoLinkAbilities[level - 1]);
        }
        EXPECT_EQ(links.findAbility(DemoTool::kDemoLeader, 8), nullptr);
        TradeTable trades;
        const TradeTable::TradeData* gap = trades.find(3);
        ASSERT_NE(gap, nullptr);
        // The gap is in the middle on purpose: the third slot is filled, so a reader that stopped
        // at the first empty slot would miss a material.
        EXPECT_EQ(gap->materials[1].itemId, 9999) << "the middle slot empty";
        EXPECT_EQ(gap->materials[2].itemId, DemoTool::kDemoBoxItem.id);
        const TradeTable::TradeData* byProduct = trades.findByProduct(DemoTool::kDemoRodPart.id);
        ASSERT_NE(byProduct, nullptr);
        EXPECT_EQ(byProduct->returns[0].itemId, DemoTool::kDemoBaitItem.id);
        EXPECT_EQ(byProduct->returns[1].itemId, DemoTool::kDemoBoxItem.id);
        // The pedlar's: the iron sword of the bronze one and scrap iron, and
        // scrap iron broken down into two pebbles.
        const TradeTable::TradeData* sword = trades.find(DemoTool::kDemoShopSwordTrade);
        ASSERT_NE(sword, nullptr);
        EXPECT_EQ(sword->productId, DemoTool::kDemoShopIronSword.id);
        EXPECT_EQ(sword->materials[0].itemId, DemoTool::kDemoShopSword.id);
        EXPECT_EQ(sword->materials[1].itemId, DemoTool::kDemoShopScrap.id);
        EXPECT_EQ(sword->materials[2].itemId, 9999);
        EXPECT_EQ(sword->returns[0].itemId, 9999) << "nothing to break it down into";
        const TradeTable::TradeData* scrap = trades.findByProduct(DemoTool::kDemoShopScrap.id);
        ASSERT_NE(scrap, nullptr);
        EXPECT_EQ(scrap->returns[0].itemId, DemoTool::kDemoShopPebble.id);
        EXPECT_EQ(scrap->returns[0].count, DemoTool::kDemoShopScrapYield);
        EXPECT_EQ(scrap->materials[0].itemId, 9999);
        NoteCookTable cook;
        ASSERT_GE(cook.recipes.count(), 1u);
        // Six entries are read into a set that must equal six different values, so each reaction
        // occurs exactly once among them. Which cook has which reaction is left open.
        std::set<int> reactions;
        for (std::uint32_t id = 0; id < 6; ++id) {
            reactions.insert(cook.recipes[0].values48[id]);
        }
        EXPECT_EQ(reactions, (std::set<int>{0, 1, 2, 3, 4, 5}));
        ASSERT_EQ(cook.coolVoices.count(), 4u);
        EXPECT_EQ(cook.coolVoices[3].charId, DemoTool::kDemoLeader);
        EXPECT_EQ(cook.coolVoices[3].values[7], DemoTool::kDemoStageFlag) << "the flagged line";
        TextTable text;
        for (const std::int32_t id : {155, 432, 439, 445, 446, 447, 549, 551, 552, 553, 554, 555, 556, 558}) {
            EXPECT_NE(text.find(id), nullptr) << id;
        }
    }
    termFileSystem();
    ASSERT_TRUE(Platform::setCurrentDirectory(previous));
    // From here on nothing is read from the folder: the sheet is drawn in memory, so the working
    // directory may already be restored.
    const DemoTool::Picture sheet = DemoTool::systemImagePicture(DemoTool::kLinkMenuSheet);
    ASSERT_EQ(sheet.width, DemoTool::kLinkMenuSize);
    // Packs a texel as alpha, red, green, blue from the top byte down, the form the expected
    // colours have. The bytes are widened before shifting, so a full alpha of 255 can't run into a
    // sign bit.
    const auto argb = [&sheet](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = sheet.at(x, y);
        return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    };
    // Each sample lies well inside its piece. The level bands are 96 rows high, so 96 * 6 + 40 is
    // row 616, in the seventh band, which begins at 576. The badge digits are 48 columns wide from
    // 640 on, so digit 3 covers 784 to 832 and is sampled at 804.
    EXPECT_EQ(argb(900, 20), DemoTool::panelPieceColour(DemoTool::kLinkMenuSheet, 800, 0)) << "the plate";
    EXPECT_EQ(argb(300, 96 * 6 + 40), DemoTool::panelPieceColour(DemoTool::kLinkMenuSheet, 0, 576))
        << "the top level's band";
    EXPECT_EQ(argb(640 + 48 * 3 + 20, 744), DemoTool::digitColour(3)) << "the badge's digit 3";
}

// The title's, the field's and the battle's music and the box's sound:
// found through the game's tables (the field's by its map number), read by
// the sound readers as the loops and the rate the mix takes, a whole number
// of tone periods.
TEST_F(DemoData, TheMusicAndTheBoxSoundReadBackThroughTheTablesAndTheSoundReaders) {
    char previous[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(previous, sizeof previous));
    ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    // Failures in this test are recorded without leaving it, and the null rows are skipped by
    // hand, so the lines at the end that close the file system and restore the working directory
    // are still reached.
    EXPECT_EQ(initFileSystem(), 0);
    {
        MapBgmTable mapBgm;
        EXPECT_EQ(mapBgm.getBgm(KX3App::getMapNumber(DemoTool::kDemoFieldMap)), DemoTool::kDemoFieldBgm.id);
        // A BGM id of 0 means that no music is set for the map.
        EXPECT_EQ(mapBgm.getBgm(KX3App::getMapNumber(DemoTool::kDemoTitleMap)), 0u) << "the title plays its own";
        BgmTable bgm;
        for (const DemoTool::DemoSound& music :
             {DemoTool::kDemoTitleBgm, DemoTool::kDemoFieldBgm, DemoTool::kDemoBattleBgm}) {
            const BgmTableData* row = bgm.find(music.id);
            if (row == nullptr) {
                ADD_FAILURE() << "no BGM row for " << music.file;
                continue;
            }
            EXPECT_EQ(std::string(row->getPath()), DemoTool::demoBgmPath(music));
            FSoundData data;
            EXPECT_EQ(loadOPUS(&data, row->getPath(), true), 0) << music.file;
            EXPECT_EQ(data.getChannels(), 2u);
            EXPECT_EQ(data.getSampleRate(), 48000u);
            EXPECT_EQ(data.getLoopStart(), 0u);
            EXPECT_EQ(data.getLoopEnd(), music.frames);
            // The tone has to complete whole periods between loop start and loop end, or the jump
            // back would be heard as a click. A 440 Hz tone over 96000 frames makes 880 periods
            // and passes, while 441 Hz over 24000 frames makes 220.5 and fails.
            const double periods = music.hertz * music.frames / 48000.0;
            EXPECT_EQ(periods, std::floor(periods)) << "the loop point cuts a period";
        }
        SeTable se(0);
        const SeTableData* box = se.find(DemoTool::kDemoBoxSe.id);
        EXPECT_NE(box, nullptr);
        if (box != nullptr) {
            FSoundData data;
            EXPECT_EQ(loadWAV(&data, box->getPath(), true), 0) << box->getPath();
            EXPECT_EQ(data.getChannels(), 1u);
            EXPECT_EQ(data.getTotalFrames(), DemoTool::kDemoBoxSe.frames);
        }
    }
    termFileSystem();
    ASSERT_TRUE(Platform::setCurrentDirectory(previous));
}

TEST_F(DemoData, TheSystemScriptHasTheFunctionsNativeCodeCalls) {
    // The scripts are opened through path(), which names them in full, so this test leaves the
    // working directory alone.
    ASSERT_EQ(initFileSystem(), 0);
    {
        ScriptScn script;
        script.reset();
        ASSERT_NE(Script::Load(&script, path(DemoTool::kDemoSystemScript).c_str(), 3, true), nullptr);
        for (const char* function : DemoTool::kDemoSystemFunctions) {
            EXPECT_NE(script.findFunction(function), nullptr) << function;
        }
        EXPECT_NE(script.findFunction("startGame"), nullptr);
        EXPECT_NE(script.findFunction("LP_tbox"), nullptr);
        for (const char* hook : {"FC_MapJumpState", "FC_MapJumpState2", "FC_MapJumpCheck", "FC_MapJumpPreJump"}) {
            EXPECT_NE(script.findFunction(hook), nullptr) << hook;
        }
        // Shows that an unknown name gives null. Without this, the checks above would also pass if
        // the look-up returned something for any name.
        EXPECT_EQ(script.findFunction("FC_Missing"), nullptr);
        script.unload();
        // The party's ani scripts hold the camp stage's hooks; the puzzle
        // host, no member, does not.
        for (const DemoTool::DemoCharacter* who : DemoTool::kDemoCharacters) {
            ScriptScn ani;
            ani.reset();
            const std::string file = std::string(DemoTool::kDemoAniScriptFolder) + who->model + ".dat";
            ASSERT_NE(Script::Load(&ani, path(file).c_str(), 3, true), nullptr) << file;
            for (const char* hook : DemoTool::campStageAniFunctionNames()) {
                // Checked in both directions: a character with camp stage hooks must have each
                // function, and one without them must have none.
                EXPECT_EQ(ani.findFunction(hook) != nullptr, DemoTool::hasCampStageHooks(*who)) << who->model << " " << hook;
            }
            EXPECT_NE(ani.findFunction("AniBtlChangeStyle"), nullptr) << who->model;
            ani.unload();
        }
    }
    termFileSystem();
}

// The maps read through the field's own reader; their scripts hold every
// entry hook; the field's three tables hold the demo's rows.
TEST_F(DemoData, TheMapsTheirScriptsAndTheFieldTablesReadBackThroughTheField) {
    // What a map's description must contain. The counts are exact, so adding an entry, an object
    // or a colour set to one of the demo's maps means raising its number in the table below.
    struct Expected {
        const char* map;
        std::uint32_t entries;
        std::uint32_t objects;
        std::uint32_t colorSets;
        std::int32_t defaultPlaceId;
    };
    const Expected expected[] = {{"tlogo", 2, 1, 1, DemoTool::kDemoFirstPlaceId},
                                 {DemoTool::kDemoFieldMap, 7, 20, 2, DemoTool::kDemoFieldPlaceId},
                                 {DemoTool::kDemoSecondFieldMap, 3, 9, 1, DemoTool::kDemoSecondFieldPlaceId}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.map);
        FieldMap field(0, nullptr);
        ASSERT_TRUE(field.readDescription(path(std::string(DemoTool::kDemoMapFolder) + e.map + ".ops").c_str(), nullptr, 0,
                                          false));
        EXPECT_EQ(field.getDocumentVersion(), 1);
        ASSERT_EQ(field.getEntryBoxes().count(), e.entries);
        EXPECT_STREQ(field.getEntryBoxes()[0]->name, "DefaultEntry");
        EXPECT_EQ(field.getEntryBoxes()[0]->placeId, e.defaultPlaceId);
        EXPECT_EQ(field.getMapObjectList().count(), e.objects);
        EXPECT_EQ(field.getEnvironment().colorSets.count(), e.colorSets);
    }
    FieldMap field(0, nullptr);
    // The field map is read a second time for its details. The objects, entries and look points
    // are checked by position, so something new inserted before them moves the later indices and
    // fails the lines below, even if the map itself is fine.
    ASSERT_TRUE(field.readDescription(path(std::string(DemoTool::kDemoMapFolder) + DemoTool::kDemoFieldMap + ".ops").c_str(),
                                      nullptr, 0, false));
    EXPECT_TRUE(field.getMapObjectList()[0]->isMainModel());
    EXPECT_TRUE(field.getMapObjectList()[0]->isAssetRequested());
    EXPECT_FALSE(field.getMapObjectList()[1]->isAssetRequested()) << "the night lamp waits for the night";
    const EntryBox* start = field.getEntryBoxes()[1];
    // The stored camera direction counts only together with this flag, so both are checked.
    EXPECT_NE(start->flags & EntryBox::kFaceCameraDir, 0u);
    EXPECT_FLOAT_EQ(start->cameraDir, 90.0f);
    const EntryBox* back = field.getEntryBoxes()[2];
    EXPECT_STREQ(back->next, "tlogo");
    EXPECT_STREQ(back->entry, "EN_from_demo01");
    ASSERT_EQ(field.getLightGroups().count(), 1u);
    ASSERT_EQ(field.getLookPoints().count(), 16u)
        << "the muster post, the way to the lake, the notice, the party post and the stage kiosk among them";
    EXPECT_STREQ(field.getLookPoints()[13]->name, DemoTool::kDemoNoticeLookPoint) << "the notice before the post";
    EXPECT_STREQ(field.getLookPoints()[14]->name, DemoTool::kDemoPartyLookPoint) << "the party post";
    EXPECT_STREQ(field.getLookPoints()[15]->name, DemoTool::kDemoShooterKioskLookPoint) << "the stage kiosk last";
    EXPECT_EQ(field.getLookPoints()[1]->type, 4) << "the treasure box's";
    EXPECT_EQ(field.getLookPoints()[2]->type, 6) << "the crate's";
    EXPECT_EQ(field.getLookPoints()[3]->type, 7) << "the save point's";
    EXPECT_STREQ(field.getLookPoints()[3]->name, "LP_save");
    EXPECT_EQ(field.getLookPoints()[4]->type, 7) << "the fishing spot's";
    EXPECT_STREQ(field.getLookPoints()[5]->name, DemoTool::kDemoCampLookPoint);
    EXPECT_EQ(field.getLookPoints()[5]->type, 7) << "the camp site's";
    EXPECT_STREQ(field.getLookPoints()[6]->name, DemoTool::kDemoSupplyLookPoint) << "the supply chest's";
    EXPECT_STREQ(field.getLookPoints()[7]->name, DemoTool::kDemoDungeonLookPoint) << "the way to the dungeon's";
    EXPECT_STREQ(field.getLookPoints()[8]->name, DemoTool::kDemoGameCornerLookPoint) << "the game corner's bell";
    EXPECT_STREQ(field.getLookPoints()[9]->name, DemoTool::kDemoCoasterLookPoint) << "the way to the coaster";
    EXPECT_STREQ(field.getLookPoints()[10]->name, DemoTool::kDemoMechKioskLookPoint) << "the mech arena's kiosk";
    EXPECT_STREQ(field.getLookPoints()[11]->name, DemoTool::kDemoMusterLookPoint) << "the muster post";
    EXPECT_STREQ(field.getLookPoints()[12]->name, DemoTool::kDemoLakeLookPoint) << "the way to the lake, last";
    EXPECT_STREQ(field.getEntryBoxes()[6]->name, DemoTool::kDemoMechReturn) << "the arrival from the arena, last";
    // Compares with the whole mask and not with zero, because both bits have to be set; either one
    // alone would pass a check for "not zero".
    EXPECT_EQ(field.getMapObjectList()[4]->getFlags() & 0x11u, 0x11u) << "the door";
    EXPECT_STREQ(field.getEntryBoxes()[3]->name, "TRAP_Poison01");
    EXPECT_EQ(field.getEntryBoxes()[3]->kind, EntryBox::kOneShot);
    {
        std::ifstream in(path(std::string(DemoTool::kDemoPlantFolder) + DemoTool::kDemoFieldMap + ".plt"), std::ios::binary);
        // The plant reader takes an image in memory, so the file is read in one go and in binary
        // mode. The extra parentheses round the first argument keep the line from being parsed as
        // a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Zizuz::PArray<PlantRecord> plants;
        ASSERT_EQ(PlantFile::readImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plants), 0);
        ASSERT_EQ(plants.count(), 2u);
        EXPECT_EQ(plants[0].header.transformCount, 3u);
        EXPECT_EQ(plants[1].header.flags, 0x10000u);
        // The transforms are held outside the array's own storage and have to be given back by
        // hand after the last use of the records.
        PlantFile::freeTransforms(plants);
    }

    ASSERT_EQ(initFileSystem(), 0);
    for (const DemoTool::DemoMap& map : DemoTool::kDemoMaps) {
        ScriptScn script;
        script.reset();
        ASSERT_NE(Script::Load(&script, path(std::string(DemoTool::kDemoMapScriptFolder) + map.name + ".dat").c_str(), 2,
                               true),
                  nullptr)
            << map.name;
        for (const DemoTool::DemoHookDigit& hook : DemoTool::kDemoHookDigits) {
            EXPECT_NE(script.findFunction(hook.hook), nullptr) << map.name << " " << hook.hook;
        }
        // The battle's command tutorials stand in the walkable map's script only.
        const bool walkable = std::string(map.name) == DemoTool::kDemoFieldMap;
        for (const DemoTool::DemoTutorial& tutorial : DemoTool::kDemoCommandTutorials) {
            // Compares presence with walkable, so a tutorial function is required in the one
            // script and forbidden in the others.
            EXPECT_EQ(script.findFunction(tutorial.name) != nullptr, walkable) << map.name << " " << tutorial.name;
        }
        script.unload();
    }
    for (const char* file : DemoTool::kDemoFieldSystemScripts) {
        ScriptScn script;
        script.reset();
        EXPECT_NE(Script::Load(&script, path(file).c_str(), 8, true), nullptr) << file;
        script.unload();
    }
    termFileSystem();

    char previous[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(previous, sizeof previous));
    ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    // Started a second time because the tables need the test's folder as the working directory,
    // while the script checks above named their files in full.
    ASSERT_EQ(initFileSystem(), 0);
    {
        EventTable events;
        ASSERT_EQ(events.events.count(), 1u);
        EXPECT_STREQ(events.events[0].map, DemoTool::kDemoFieldMap);
        EXPECT_NE(events.findEventByName(DemoTool::kDemoEventFunction), nullptr);
        EXPECT_EQ(events.groups.count(), 1u);
        FaceTable faces;
        EXPECT_NE(faces.findFace(-1), nullptr) << "the fallback face";
        ASSERT_NE(faces.findCutin(0), nullptr);
        EXPECT_EQ(faces.findCutin(0)->details[0].kindB, 1);
        MarkerTable markers;
        ASSERT_EQ(markers.markers.count(), 1u);
        EXPECT_STREQ(markers.markers[0].mapName, DemoTool::kDemoFieldMap);
        PlaceTable place;
        ASSERT_NE(place.findByMap(DemoTool::kDemoFieldMap), nullptr);
        EXPECT_EQ(place.findByMap(DemoTool::kDemoFieldMap)->placeId, DemoTool::kDemoFieldPlaceId);
    }
    termFileSystem();
    ASSERT_TRUE(Platform::setCurrentDirectory(previous));
}

// The box's triangles wind counter-clockwise seen from outside, each along
// its face's normal, and together cover all six faces of the cube.
TEST(DemoBox, EveryTriangleFacesOutwardsAndTheFacesCloseTheBox) {
    const Bytes vertexBytes = DemoTool::boxVertexBytes();
    const Bytes indexBytes = DemoTool::boxIndexBytes();
    // The sizes are settled first, since the copies below read from both buffers by computed
    // offsets. An index takes two bytes.
    ASSERT_EQ(vertexBytes.size(), DemoTool::kBoxVertexCount * DemoTool::kBoxVertexStride);
    ASSERT_EQ(indexBytes.size(), DemoTool::kBoxIndexCount * 2);
    // Copies count floats from one vertex, starting offset bytes into it: the position at 0, the
    // normal at 12 and the texture coordinates at 24. memcpy is used because a byte buffer may not
    // be read through a float pointer.
    const auto vertex = [&](std::uint16_t index, std::uint32_t offset, float* out, std::uint32_t count) {
        std::memcpy(out, vertexBytes.data() + index * DemoTool::kBoxVertexStride + offset, count * 4);
    };
    // The faces met so far as an axis and a sign, so that the two triangles of one face count
    // once. Three axes with two signs make the six expected at the end.
    std::set<std::pair<int, int>> faces;
    for (std::uint32_t t = 0; t < DemoTool::kBoxIndexCount / 3; ++t) {
        std::uint16_t corner[3];
        std::memcpy(corner, indexBytes.data() + t * 6, 6);
        float p[3][3];
        float normal[3];
        for (int k = 0; k < 3; ++k) {
            // Fatal, as the index is used to reach into the vertex buffer on the next line.
            ASSERT_LT(corner[k], DemoTool::kBoxVertexCount);
            vertex(corner[k], 0, p[k], 3);
            for (float c : p[k]) {
                EXPECT_EQ(std::abs(c), DemoTool::kBoxHalfSize);
            }
        }
        vertex(corner[0], 12, normal, 3);
        const float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and the dot product is positive if the normal points there too. On
        // the front face, edges (2, 0, 0) and (2, 2, 0) give (0, 0, 4), which agrees with the
        // normal (0, 0, 1). Swapping two corners turns it into (0, 0, -4) and fails.
        EXPECT_GT(cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2], 0.0f) << "triangle " << t;
        for (int axis = 0; axis < 3; ++axis) {
            if (normal[axis] != 0.0f) {
                faces.insert({axis, normal[axis] > 0 ? 1 : -1});
                for (int k = 0; k < 3; ++k) {
                    // All three corners must share the coordinate of the face. As each coordinate
                    // was found to be plus or minus the half size, this also requires the normal's
                    // component to be exactly 1 or -1.
                    EXPECT_EQ(p[k][axis], normal[axis] * DemoTool::kBoxHalfSize) << "triangle " << t << " lies on its face";
                }
            }
        }
        float st[2];
        vertex(corner[0], 24, st, 2);
        EXPECT_TRUE(st[0] >= 0.0f && st[0] <= 1.0f && st[1] >= 0.0f && st[1] <= 1.0f);
    }
    EXPECT_EQ(faces.size(), 6u);
}

}  // namespace
