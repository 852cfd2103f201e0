// The .itf writer: the tree order of the index, the packing of coverage
// nibbles across row ends, and reading files back (damaged ones refused).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/test_folder.h"
#include "tools/itf/itf_writer.h"

namespace {

using ItfTool::Bytes;
using ItfTool::Glyph;

// Top and bearing are fixed and the advance is w + 1, so later checks know the exact bytes: a
// width of 3 gives an advance of 4. Callers pass w * h coverage values from 0 to 15, row by row,
// and none for a glyph without size.
Glyph glyphOf(std::uint32_t code, std::int16_t w, std::int16_t h, std::vector<std::uint8_t> coverage) {
    Glyph glyph;
    glyph.code = code;
    glyph.width = w;
    glyph.height = h;
    glyph.top = 2;
    glyph.bearing = -1;
    glyph.advance = static_cast<std::int16_t>(w + 1);
    glyph.coverage = std::move(coverage);
    return glyph;
}

// Reads little-endian. The top byte is cast before its shift because a byte of 0x80 or more,
// promoted to int, would run into the sign bit. Nothing checks the range, so at + 3 must lie
// inside the file.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(ItfWriter, IndexIsABreadthFirstSearchTree) {
    // Slot k of the result, counted from 1, holds the sorted position stored there, and its
    // children are slots 2k and 2k + 1. With 7 entries the root is position 3, and slots 2 and 3
    // hold positions 1 and 5.
    EXPECT_EQ(ItfTool::eytzingerOrder(7), (std::vector<std::uint32_t>{3, 1, 5, 0, 2, 4, 6}));
    // Of these sizes only 1 fills its tree; the others leave the last level partly empty, where a
    // wrong split of the sorted codes would show.
    for (std::uint32_t n : {1u, 2u, 10u, 100u, 1000u}) {
        std::vector<Glyph> glyphs;
        for (std::uint32_t c = 0; c < n; ++c) {
            glyphs.push_back(glyphOf(0x100 + c * 3, 0, 0, {}));
        }
        const Bytes file = ItfTool::writeItf(24, glyphs);
        ASSERT_EQ(u32(file, 8), n);
        // Every entry is larger than its left subtree's and smaller than its right's.
        for (std::uint32_t k = 1; k <= n; ++k) {
            // An index entry takes 8 bytes, the code and then the record's offset, and the index
            // starts at byte 64. Entry k counts from 1, so the root is at 64 and its children at
            // 72 and 80.
            const std::uint32_t code = u32(file, 64 + 8 * (k - 1));
            if (2 * k <= n) {
                EXPECT_LT(u32(file, 64 + 8 * (2 * k - 1)), code) << n << " entries, entry " << k;
            }
            if (2 * k + 1 <= n) {
                EXPECT_GT(u32(file, 64 + 8 * (2 * k)), code) << n << " entries, entry " << k;
            }
        }
    }
}

TEST(ItfWriter, PacksNibblesLowFirstAcrossRowEnds) {
    // 3 x 3 values 1..9: nine nibbles in five bytes, rows not padded.
    const Bytes file = ItfTool::writeItf(16, {glyphOf('A', 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})});
    // Header 64, one index entry 8, record fields 12 and coverage 5 make 89 bytes.
    ASSERT_EQ(file.size(), 64u + 8 + 12 + 5);
    EXPECT_EQ(file[0] | file[1] << 8, ItfTool::kFormatWord);
    EXPECT_EQ(file[2] | file[3] << 8, 16);
    EXPECT_EQ(u32(file, 64), 'A');
    const std::uint32_t record = u32(file, 68);
    EXPECT_EQ(record, 72u);
    // Each field is a little-endian 16-bit value: width 3, height 3, top 2, bearing -1 as FF FF,
    // advance 4, then two zero bytes. In the coverage, 0x43 joins the last value of the first row,
    // 3, to the first of the second, 4. The ninth value has its byte to itself, with a zero high
    // nibble.
    const std::uint8_t expected[] = {3, 0, 3, 0, 2, 0, 0xFF, 0xFF, 4, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0x09};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), file.begin() + record));
}

TEST(ItfWriter, ReadsBackWhatItWroteAndKeepsTheFirstGlyphOfACode) {
    // The code 0x3042 comes twice with different sizes, so the coverage read back tells which
    // glyph was kept.
    std::vector<Glyph> glyphs = {glyphOf(0x3042, 2, 2, {15, 0, 7, 1}), glyphOf('B', 1, 3, {4, 5, 6}),
                                 glyphOf(0x3042, 1, 1, {9}), glyphOf('A', 0, 0, {})};
    glyphs[1].flags = ItfTool::kFlagHalfWidth | ItfTool::kFlagAlignRight;
    ItfTool::Font font;
    std::string problem;
    ASSERT_TRUE(ItfTool::readItf(ItfTool::writeItf(20, glyphs), font, &problem)) << problem;
    EXPECT_EQ(font.fontSize, 20);
    ASSERT_EQ(font.glyphs.size(), 3u);
    // Three sorted entries: the middle one is the root.
    EXPECT_EQ(font.glyphs[0].code, 'B');
    EXPECT_EQ(font.glyphs[1].code, 'A');
    EXPECT_EQ(font.glyphs[2].code, 0x3042u);
    EXPECT_EQ(font.glyphs[2].coverage, (std::vector<std::uint8_t>{15, 0, 7, 1}));
    EXPECT_EQ(font.glyphs[0].coverage, (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_EQ(font.glyphs[0].flags, ItfTool::kFlagHalfWidth | ItfTool::kFlagAlignRight);
    EXPECT_EQ(font.glyphs[0].bearing, -1);
    EXPECT_EQ(font.glyphs[0].top, 2);
}

TEST(ItfWriter, ReaderRefusesCountsAndOffsetsPastTheEnd) {
    const Bytes good = ItfTool::writeItf(16, {glyphOf('A', 4, 4, std::vector<std::uint8_t>(16, 3))});
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut;
    };
    // The good file has 92 bytes. A count of 9 would need an index up to byte 136, the offset 72
    // becomes 0x1048, and 0x80 in the high byte of the width makes it negative. The two cut cases
    // write byte 0 with the value it already has, so the missing bytes are their sole damage; the
    // last one leaves 40 bytes, less than a header.
    const Case cases[] = {
        {"count beyond the index", 8, 9, 0},
        {"offset beyond the file", 69, 0x10, 0},
        {"negative width", 73, 0x80, 0},
        {"coverage cut short", 0, ItfTool::kFormatWord & 0xFF, 1},
        {"header cut short", 0, ItfTool::kFormatWord & 0xFF, good.size() - 40},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        damaged[c.at] = c.value;
        damaged.resize(damaged.size() - c.cut);
        ItfTool::Font font;
        std::string problem;
        EXPECT_FALSE(ItfTool::readItf(damaged, font, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
    }
}

TEST(ItfTool, CommandWritesTablesAndAFontItDumps) {
    const std::filesystem::path folder = TestSupport::testFolder("itf");
    std::filesystem::create_directories(folder);
    const std::string tool = KORVANE_ITF_TOOL;
    ASSERT_EQ(std::system((tool + " tables " + folder.string()).c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "sjisutf8.dat"), 4u + 46 * 188 * 4);
    EXPECT_GT(std::filesystem::file_size(folder / "utf8sjis.dat"), 4u);
    const std::string font = (folder / "small.itf").string();
    // Needs the DejaVu Sans font installed at this path; without it the command fails and the test
    // stops here.
    ASSERT_EQ(std::system((tool + " font " + font + " 20 CP932 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf > " +
                           (folder / "font.txt").string())
                              .c_str()),
              0);
    ASSERT_EQ(std::system((tool + " dump " + font + " > " + (folder / "dump.txt").string()).c_str()), 0);
    std::ifstream dump(folder / "dump.txt");
    std::string first;
    std::getline(dump, first);
    // Finding the text at position 0 means the line starts with it; what follows the size is left
    // open.
    EXPECT_EQ(first.rfind("format 326, size 20, ", 0), 0u) << first;
    // A conversion table is not a font file, so dumping it has to end with a failing exit code.
    EXPECT_NE(std::system((tool + " dump " + (folder / "sjisutf8.dat").string() + " 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
