// Fonts rasterised into .itf cells with FreeType.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/itf/glyph_rasterizer.h"

namespace {

using ItfTool::Character;
using ItfTool::Glyph;

TEST(ItfRasterizer, GlyphsFitTheCellWithTheirPenMetrics) {
    std::vector<Glyph> glyphs;
    std::string problem;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kSmallFontFile}, {{'A', true}, {'g', true}, {' ', true}}, 32,
                                         glyphs, &problem))
        << problem;
    ASSERT_EQ(glyphs.size(), 3u);
    for (const Glyph& glyph : glyphs) {
        EXPECT_GE(glyph.top, 0) << glyph.code;
        EXPECT_LE(glyph.top + glyph.height, 32) << glyph.code;
        EXPECT_EQ(glyph.coverage.size(), std::size_t(glyph.width) * glyph.height);
        EXPECT_EQ(glyph.flags, ItfTool::kFlagHalfWidth);
        EXPECT_GT(glyph.bearing + glyph.advance, 0) << "the pen moves on " << glyph.code;
    }
    const Glyph& a = glyphs[0];
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_EQ(*std::max_element(a.coverage.begin(), a.coverage.end()), 15);
    // The descender of g reaches below the capital's baseline.
    EXPECT_GT(glyphs[1].top + glyphs[1].height, a.top + a.height);
    // The space: no rows, its box as wide as its advance.
    EXPECT_EQ(glyphs[2].height, 0);
    EXPECT_EQ(glyphs[2].coverage.size(), 0u);
    EXPECT_GT(glyphs[2].width, 4);
    EXPECT_EQ(glyphs[2].bearing, 0);
    EXPECT_EQ(glyphs[2].advance, glyphs[2].width);
}

// A fixed-pitch cell is the larger of the pitch and the bitmap's width: a
// bitmap of the ink alone made wide letters as wide as their ink, touching
// their neighbours. Each bitmap spans its advance, its ink inside where the
// face puts it, the columns around it blank.
TEST(ItfRasterizer, BitmapsSpanTheirAdvance) {
    std::vector<Glyph> glyphs;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, {{'i', true}, {'m', true}, {0x65E5, false}}, 48,
                                         glyphs, nullptr));
    ASSERT_EQ(glyphs.size(), 3u);
    // The base font's half-width letters share one advance, its full-width ones twice that.
    EXPECT_EQ(glyphs[0].advance, glyphs[1].advance);
    EXPECT_NEAR(glyphs[2].advance, 2 * glyphs[0].advance, 1);
    // The brightest coverage of each column.
    const auto columns = [](const Glyph& glyph) {
        std::vector<std::uint8_t> out(std::size_t(glyph.width), 0);
        for (std::size_t n = 0; n < glyph.coverage.size(); ++n) {
            out[n % out.size()] = std::max(out[n % out.size()], glyph.coverage[n]);
        }
        return out;
    };
    for (const Glyph& glyph : glyphs) {
        EXPECT_EQ(glyph.bearing, 0) << glyph.code << ": no ink left of the pen";
        EXPECT_EQ(glyph.width, glyph.advance) << glyph.code;
        const std::vector<std::uint8_t> lit = columns(glyph);
        EXPECT_EQ(*std::max_element(lit.begin(), lit.end()), 15) << glyph.code;
    }
    // The narrow i and the kanji keep blank columns at both sides of their ink.
    for (const Glyph* glyph : {&glyphs[0], &glyphs[2]}) {
        const std::vector<std::uint8_t> lit = columns(*glyph);
        EXPECT_EQ(lit.front(), 0) << glyph->code;
        EXPECT_EQ(lit.back(), 0) << glyph->code;
    }
}

// Half-width characters come from the half-width faces first; full-width
// ones never do, and a half-width character those faces lack falls back to
// the others.
TEST(ItfRasterizer, HalfWidthFacesDrawOnlyHalfWidthCharacters) {
    const std::vector<Character> characters = {{'A', true}, {'B', false}, {0xFF71, true}};
    std::vector<Glyph> glyphs;
    ItfTool::RasterStats stats;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, glyphs, nullptr, &stats,
                                         {ItfTool::kHalfWidthFontFile}));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(stats.perFont, (std::vector<std::uint32_t>{2, 1})) << "B and the katakana from the base font";
    std::vector<Glyph> base;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, base, nullptr));
    ASSERT_EQ(base.size(), 3u);
    EXPECT_NE(glyphs[0].coverage, base[0].coverage) << "A from the half-width face";
    EXPECT_EQ(glyphs[1].coverage, base[1].coverage);
    EXPECT_EQ(glyphs[2].coverage, base[2].coverage);
    // Its letters advance about 25 pixels in the 48-pixel cell, the base font's 19.
    EXPECT_NEAR(glyphs[0].bearing + glyphs[0].advance, 25, 1);
    EXPECT_NEAR(base[0].bearing + base[0].advance, 19, 1);
    EXPECT_LE(glyphs[0].top + glyphs[0].height, 48);
}

// The base font's typographic ascent and descent (860 and 140 of 1000
// units) leave out its descenders: sized by them, p, q, y and g lost their
// rows below the cell's last one, g its tail's hook.
TEST(ItfRasterizer, DescendersOfTheBaseFontStayWholeInTheCell) {
    constexpr std::uint16_t kCell = 48;
    std::vector<Glyph> glyphs;
    std::string problem;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile},
                                         {{'x', true}, {'p', true}, {'q', true}, {'y', true}, {'g', true}}, kCell,
                                         glyphs, &problem))
        << problem;
    ASSERT_EQ(glyphs.size(), 5u);
    const Glyph& x = glyphs[0];
    const std::int32_t baseline = x.top + x.height;
    ASSERT_GT(x.height, 12);
    for (std::size_t n = 1; n < glyphs.size(); ++n) {
        const Glyph& glyph = glyphs[n];
        const std::int32_t bottom = glyph.top + glyph.height;
        EXPECT_LT(bottom, kCell) << char(glyph.code) << " ends above the cell's last row, nothing cut";
        // The font's descenders reach about 0.4 of its x-height below the baseline.
        EXPECT_GE(bottom - baseline, x.height * 3 / 10) << char(glyph.code) << " hangs below the baseline";
    }
    // The hook of g's tail: ink in the left third of its last four rows, where a cut g keeps only its stem
    // at the right.
    const Glyph& g = glyphs[4];
    ASSERT_GT(g.height, 4);
    std::uint8_t hook = 0;
    for (std::int32_t y = g.height - 4; y < g.height; ++y) {
        const std::uint8_t* row = g.coverage.data() + std::size_t(y) * g.width;
        hook = std::max(hook, *std::max_element(row, row + g.width / 3));
    }
    EXPECT_GE(hook, 12) << "the tail's hook";
}

// Each face's own metrics put the half-width face's baseline two rows below
// the base font's (rows 39 and 37 of the 48-pixel cell): mixed text stood on
// two lines, and its '|' and '_' ran past the cell's last row, which was cut.
// H and x stand on the line, from the base font (not half-width) and from
// the half-width face.
TEST(ItfRasterizer, HalfWidthLettersStandOnTheBaseFontsLineAndStayWhole) {
    constexpr std::uint16_t kCell = 48;
    const std::vector<Character> characters = {{'H', false}, {'x', false}, {'H', true}, {'x', true},
                                               {'|', true},  {'_', true},  {'g', true}};
    std::vector<Glyph> glyphs;
    ItfTool::RasterStats stats;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, kCell, glyphs, nullptr, &stats,
                                         {ItfTool::kHalfWidthFontFile}));
    ASSERT_EQ(glyphs.size(), characters.size());
    EXPECT_EQ(stats.perFont, (std::vector<std::uint32_t>{2, 5}));
    const auto bottom = [](const Glyph& glyph) { return glyph.top + glyph.height; };
    const std::int32_t line = bottom(glyphs[0]);
    ASSERT_GT(glyphs[0].height, 20);
    EXPECT_EQ(bottom(glyphs[1]), line) << "the base font's x";
    EXPECT_EQ(bottom(glyphs[2]), line) << "the half-width H";
    EXPECT_EQ(bottom(glyphs[3]), line) << "the half-width x";
    EXPECT_NE(glyphs[0].coverage, glyphs[2].coverage) << "two faces' H";
    for (std::size_t n = 4; n < glyphs.size(); ++n) {
        const Glyph& glyph = glyphs[n];
        EXPECT_LT(bottom(glyph), kCell) << char(glyph.code) << " ends above the cell's last row, nothing cut";
        EXPECT_GE(bottom(glyph) - line, 7) << char(glyph.code) << " hangs below the line";
    }
    // The face keeps its own size where its ink fits: letters about 25 pixels apart.
    EXPECT_NEAR(glyphs[2].bearing + glyphs[2].advance, 25, 1);
}

// Where the ink of what a face draws stands taller than the room above the
// shared line (A with its ring reaches the half-width face's whole ascent,
// two rows more than the base font's), the face draws smaller rather than
// lose the top rows: the ring whole, the same bitmap as the face alone in a
// cell that sizes it so (a 46-pixel cell gives it 39 pixels, which put its
// ascent on row 37).
TEST(ItfRasterizer, AFaceTallerThanTheRoomAboveTheLineDrawsSmaller) {
    const std::vector<Character> characters = {{'H', false}, {0xC5, true}, {'H', true}};
    std::vector<Glyph> mixed;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, mixed, nullptr, nullptr,
                                         {ItfTool::kHalfWidthFontFile}));
    ASSERT_EQ(mixed.size(), 3u);
    std::vector<Glyph> alone;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kHalfWidthFontFile}, {{0xC5, true}, {'H', true}}, 46, alone,
                                         nullptr));
    ASSERT_EQ(alone.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        const Glyph& drawn = mixed[n + 1];
        EXPECT_EQ(drawn.coverage, alone[n].coverage) << drawn.code;
        EXPECT_EQ(drawn.top, alone[n].top) << drawn.code;
        EXPECT_EQ(drawn.advance, alone[n].advance) << drawn.code;
    }
    EXPECT_EQ(mixed[1].top + mixed[1].height, mixed[0].top + mixed[0].height) << "A with its ring on the line";
    EXPECT_EQ(mixed[2].top + mixed[2].height, mixed[0].top + mixed[0].height) << "H on the line";
}

TEST(ItfRasterizer, FirstFontHoldingACharacterWinsAndOthersAreLeftOut) {
    const std::vector<Character> characters = {{'A', true}, {0x3042, false}, {0x10FFFD, false}};
    std::vector<Glyph> glyphs;
    ItfTool::RasterStats stats;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kSmallFontFile, ItfTool::kBaseFontFile}, characters, 24, glyphs,
                                         nullptr, &stats));
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].code, 'A');
    EXPECT_EQ(glyphs[1].code, 0x3042u);
    EXPECT_EQ(stats.perFont, (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(stats.missing, 1u);

    std::vector<Glyph> fromBase;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile, ItfTool::kSmallFontFile}, {{'A', true}}, 24,
                                         fromBase, nullptr, &stats));
    EXPECT_EQ(stats.perFont, (std::vector<std::uint32_t>{1, 0}));
    ASSERT_EQ(fromBase.size(), 1u);
    EXPECT_NE(fromBase[0].coverage, glyphs[0].coverage) << "the two fonts draw A differently";

    std::string problem;
    EXPECT_FALSE(ItfTool::rasterizeGlyphs({"/no/such/font.ttf"}, characters, 24, glyphs, &problem));
    EXPECT_NE(problem.find("/no/such/font.ttf"), std::string::npos);
}

}  // namespace
