// The text run cache on the null device: cache textures, runs rasterised
// into them (read back from the mapped copy), their reuse and replacement.
#include <gtest/gtest.h>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/font_mgr.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/game/draw/font_test_files.h"

namespace {

using FontTest::glyph;
using FontTest::kHalf;
using Zizuz::PRendering::PTexture2D;

// Rasterises runs of glyph numbers into the cache's textures and checks the texels, the returned
// widths and how often a run is rasterised. Every test starts from load(), since glyph numbers
// come from the selected font. The pixel tests call rasterizeRun on one entry's texture, read it
// back and compare it with expected(), which works out the blend from the glyphs' coverage on its
// own. The reuse tests draw texts instead and judge by getRasterizedRuns and the entries' glyph
// lists, which end in -1. The manager lives between the base fixture's SetUp and TearDown.
class TextCache : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        RenderingModuleFixture::SetUp();
        // Two fonts and three cache entries: the reuse test loads both fonts and makes exactly
        // three different runs, so its counts are not disturbed by replacement. No Shift-JIS table
        // is given, so the texts here stay ASCII and are drawn as UTF-8.
        ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 2, 3, 0));
    }
    void TearDown() override {
        // The manager goes first, while the rendering module its textures were made on is still
        // up.
        m_mgr.terminate(true);
        RenderingModuleFixture::TearDown();
    }
    void load(const std::vector<ItfTool::Glyph>& glyphs) {
        // Expects font number 0, so this must be the first font a test loads and can run only once
        // per manager. A failed assertion returns from load() alone; the test goes on.
        ASSERT_EQ(m_mgr.loadFont(m_files.font("cache_font.itf", 48, glyphs).c_str()), 0);
        (void)m_mgr.selectFont(0);
    }
    // A glyph's number depends on the font, so runs are built from looked-up numbers, and only
    // after load() has selected one.
    std::int32_t glyphNumber(std::uint32_t code) const { return m_mgr.findGlyph(static_cast<std::int32_t>(code)); }
    PTexture2D* texture(std::int32_t entry) const { return m_mgr.getRunEntry(entry)->texture; }

    // The texels of the texture's current copy, rows top first.
    std::vector<std::uint32_t> readBack(PTexture2D* texture) {
        std::vector<std::uint32_t> texels;
        // Held until the function returns, so that mapping, copying and unmapping all happen under
        // one lock.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PTextureMapping mapping{};
        EXPECT_EQ(texture->mapForRead(texture->m_currentBuffer, mapping), Zizuz::ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount == 0 || mapping.m_levels[0] == nullptr) {
            return texels;
        }
        for (std::uint32_t y = 0; y < texture->m_height; ++y) {
            // Rows are addressed by the mapping's pitch, which may be wider than the texels of a
            // row. Only m_width texels are taken from each, so the result is packed and a texel is
            // found at y * width + x.
            const auto* row = reinterpret_cast<const std::uint32_t*>(mapping.m_levels[0] + y * mapping.m_rowPitches[0]);
            texels.insert(texels.end(), row, row + texture->m_width);
        }
        (void)texture->unmapAfterRead(texture->m_currentBuffer);
        return texels;
    }

    // A glyph and the texture column of its bitmap's first texel, which is the pen plus the
    // bearing. The glyph is only pointed to, so the test's glyph vector must outlive it.
    struct Placed {
        const ItfTool::Glyph* glyph;
        std::int32_t left;
    };
    // A cleared texture with the glyphs' coverage put in at their columns,
    // overlaps combined; every texel of a glyph's box is white.
    static std::vector<std::uint32_t> expected(std::uint32_t width, std::uint32_t height, const std::vector<Placed>& placed) {
        // Does no clipping: each glyph's box has to lie wholly inside the texture, or the index
        // below leaves the vector or lands in another row.
        std::vector<std::uint32_t> alpha(std::size_t{width} * height, 0);
        std::vector<bool> boxed(alpha.size(), false);
        for (const Placed& p : placed) {
            for (std::int32_t y = 0; y < p.glyph->height; ++y) {
                for (std::int32_t x = 0; x < p.glyph->width; ++x) {
                    const std::uint32_t v = p.glyph->coverage[static_cast<std::size_t>(y * p.glyph->width + x)];
                    const std::size_t at = static_cast<std::size_t>(p.glyph->top + y) * width + p.left + x;
                    // Coverage runs from 0 to 15 and v | v * 16 spreads it over 0 to 255, so 5
                    // gives 85 on a cleared texel. Where glyphs overlap, the order counts: 1 over
                    // 15 is (255 + 1) | 16, capped at 255, while 15 over 1 is (17 + 15) | 240 =
                    // 240. List the glyphs in the order of the run.
                    alpha[at] = std::min<std::uint32_t>((alpha[at] + v) | (v * 16), 255);
                    boxed[at] = true;
                }
            }
        }
        for (std::size_t n = 0; n < alpha.size(); ++n) {
            // The box flag keeps two kinds of empty texel apart: zero coverage inside a glyph's
            // box is white with alpha 0 (0x00FFFFFF), while a texel no box touches stays 0.
            alpha[n] = boxed[n] ? (alpha[n] << 24 | 0xFFFFFFu) : 0;
        }
        return alpha;
    }

    FontTest::Files m_files;
    FontMgr m_mgr;
};

TEST_F(TextCache, TexturesStartAsACheckerboardOfTheCacheSize) {
    load(FontTest::testGlyphs());
    ASSERT_EQ(m_mgr.getRunCacheCount(), 3);
    PTexture2D* first = texture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isCreated());
    EXPECT_EQ(first->m_width, 1024u);
    EXPECT_EQ(first->m_height, 64u);
    const std::vector<std::uint32_t> texels = readBack(first);
    ASSERT_EQ(texels.size(), 1024u * 64);
    // Squares of 16 texels. Each index is y * 1024 + x: the first square's two opposite corners,
    // its right and lower neighbours in the other colour, then the diagonal one and the last
    // texel, which are back in the first colour (63 / 16 + 1023 / 16 = 3 + 63, an even sum).
    EXPECT_EQ(texels[0], 0xFF00F000u);
    EXPECT_EQ(texels[15 * 1024 + 15], 0xFF00F000u);
    EXPECT_EQ(texels[16], 0xFF008000u);
    EXPECT_EQ(texels[16 * 1024], 0xFF008000u);
    EXPECT_EQ(texels[16 * 1024 + 16], 0xFF00F000u);
    EXPECT_EQ(texels[63 * 1024 + 1023], 0xFF00F000u);
}

TEST_F(TextCache, ARasterisedRunEqualsTheGlyphCoverageByteForByte) {
    load(FontTest::testGlyphs());
    const std::vector<ItfTool::Glyph> glyphs = FontTest::testGlyphs();
    const std::int32_t run[] = {glyphNumber('A'), glyphNumber(0x3042), glyphNumber(0xFF9F), -1};
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Starts at a value the run can't give, so the 0 expected below proves that the lead is
    // written even when there is none.
    std::int32_t lead = 9;
    // A at 0 + 2, pen 24; hiragana at 24 + 4, pen 72; katakana at 72 + 3, pen 95.
    EXPECT_EQ(m_mgr.rasterizeRun(texture(0), run, &width, &height, &lead), 95);
    EXPECT_EQ(width, 95);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(lead, 0);
    const std::vector<std::uint32_t> texels = readBack(texture(0));
    EXPECT_EQ(texels, expected(1024, 64, {{&glyphs[0], 2}, {&glyphs[3], 28}, {&glyphs[6], 75}}));
    // A's coverage is 0 at its column 15 of row 0: white without alpha, beside the cleared texel before it.
    EXPECT_EQ(texels[10 * 1024 + 2 + 15], 0x00FFFFFFu);
    EXPECT_EQ(texels[10 * 1024 + 1], 0u);
}

TEST_F(TextCache, ANegativeFirstBearingIsTheLeadAndOverlapsCombine) {
    std::vector<ItfTool::Glyph> glyphs = {glyph('B', 10, 12, 20, -3, 12, kHalf, 5), glyph('a', 4, 1, 40, 0, 2, kHalf),
                                          glyph('x', 3, 2, 44, 0, 1, kHalf, 14)};
    // One value for all four texels of the 4 x 1 bitmap, so the overlap of the two a's has a known
    // sum. They are 4 wide but advance by 2: columns 12 to 15 and 14 to 17 share 14 and 15.
    glyphs[1].coverage.assign(4, 5);
    load(glyphs);
    const std::int32_t run[] = {glyphNumber('B'), glyphNumber('a'), glyphNumber('a'), glyphNumber('x'), glyphNumber('x'),
                                -1};
    std::int32_t width = 0;
    std::int32_t lead = 0;
    // B at 0 (its -3 bearing is the lead), pen 12; a at 12 and 14; x at 16 and 17.
    EXPECT_EQ(m_mgr.rasterizeRun(texture(1), run, &width, nullptr, &lead), 18 - 3);
    EXPECT_EQ(width, 18);
    EXPECT_EQ(lead, -3);
    const std::vector<std::uint32_t> texels = readBack(texture(1));
    EXPECT_EQ(texels, expected(1024, 64, {{&glyphs[0], 0}, {&glyphs[1], 12}, {&glyphs[1], 14}, {&glyphs[2], 16},
                                          {&glyphs[2], 17}}));
    // Coverage 5 twice: (85 + 5) | 80, not 170; 15 on 15 stops at 255.
    EXPECT_EQ(texels[40 * 1024 + 14] >> 24, 90u);
    EXPECT_EQ(texels[40 * 1024 + 12] >> 24, 85u);
    EXPECT_EQ(texels[44 * 1024 + 17] >> 24, 255u);
}

TEST_F(TextCache, FixedPitchPlacesGlyphsInTheirCellsByTheirAlignment) {
    // Without an alignment flag a glyph is centred, with the odd texel left over on the right: the
    // hiragana is 10 wide in a cell of 37, so it starts at 54 + 27 / 2 = 67.
    const std::vector<ItfTool::Glyph> glyphs = {
        glyph('L', 6, 2, 5, 0, 6, kHalf | ItfTool::kFlagAlignLeft), glyph('R', 6, 2, 5, 0, 6, kHalf | ItfTool::kFlagAlignRight),
        glyph('C', 6, 2, 5, 0, 6, kHalf), glyph(0x3042, 10, 2, 9, 0, 10), glyph('K', 14, 2, 9, 2, 16, kHalf),
        glyph('X', 20, 2, 20, 1, 19, kHalf)};
    load(glyphs);
    m_mgr.setFixedPitch(79, -1);  // cells of 37 and 18
    const std::int32_t run[] = {glyphNumber('L'), glyphNumber('R'), glyphNumber('C'), glyphNumber(0x3042),
                                glyphNumber('K'), glyphNumber('X'), -1};
    std::int32_t width = 0;
    // L left in 0-18, R right in 18-36, C centred in 36-54, hiragana centred in 54-91; K keeps its own
    // metrics (2 + 16 fills its cell); X is wider than a half cell: its width is the cell.
    EXPECT_EQ(m_mgr.rasterizeRun(texture(2), run, &width, nullptr, nullptr), 129);
    EXPECT_EQ(readBack(texture(2)), expected(1024, 64, {{&glyphs[0], 0}, {&glyphs[1], 30}, {&glyphs[2], 42},
                                                        {&glyphs[3], 67}, {&glyphs[4], 93}, {&glyphs[5], 110}}));
}

TEST_F(TextCache, GlyphsOutsideTheTextureAreCutAndTheRunStopsAtItsEdge) {
    // T covers rows 50 to 89 of 64 and U rows -6 to 3, so both are cut. Single texels are checked
    // here because expected() can't place such boxes.
    const std::vector<ItfTool::Glyph> glyphs = {glyph('T', 8, 40, 50, 0, 8, kHalf), glyph('U', 8, 10, -6, 0, 8, kHalf),
                                                glyph('M', 300, 4, 0, 0, 300, kHalf)};
    load(glyphs);
    // The last T would still fit at 916 and make the width 924. The result of 916 shows that the
    // first glyph too wide ends the run instead of being skipped.
    const std::int32_t run[] = {glyphNumber('T'), glyphNumber('U'), glyphNumber('M'), glyphNumber('M'),
                                glyphNumber('M'), glyphNumber('M'), glyphNumber('T'), -1};
    std::int32_t width = 0;
    // Three M end at 916; the fourth would pass 1023 and ends the run.
    EXPECT_EQ(m_mgr.rasterizeRun(texture(0), run, &width, nullptr, nullptr), 916);
    const std::vector<std::uint32_t> texels = readBack(texture(0));
    EXPECT_NE(texels[63 * 1024 + 0], 0u) << "T is cut at the bottom row";
    EXPECT_NE(texels[0 * 1024 + 8], 0u) << "U's rows start at the top";
    EXPECT_EQ(texels[0 * 1024 + 917], 0u);
    // Only -1 ends a run: another negative number is passed over like one past the font, and T
    // still advances by 8.
    const std::int32_t outside[] = {static_cast<std::int32_t>(glyphs.size()) + 4, -7, glyphNumber('T'), -1};
    EXPECT_EQ(m_mgr.rasterizeRun(texture(0), outside, &width, nullptr, nullptr), 8) << "numbers past the font are skipped";
}

TEST_F(TextCache, ARunIsRasterisedOnceUntilThePitchOrFontChanges) {
    load(FontTest::testGlyphs());
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont("other.itf").c_str()), 1);
    // A at 2, pen 24; B at 21, pen 33.
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, "AB", 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 33);
    // Place, colour and size differ, yet the run is reused: it is kept at the font's own size and
    // scaled when drawn, here 33 / 2 = 16.5, cut to 16.
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 10.0f, 0.0f, "AB", 0xFF0000, 0.0f, 0.5f, 24.0f, 1.0f), 16);
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 1u);
    m_mgr.setFixedPitch(79, -1);
    // In cells of 18, A takes its bitmap's 20 and B the cell's 18. Setting the same pitch again
    // below must not make the run stale.
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, "AB", 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 38);
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 2u);
    m_mgr.setFixedPitch(79, -1);
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, "AB", 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 38);
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 2u);
    (void)m_mgr.selectFont(1);
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, "AB", 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 38);
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 3u) << "the same glyphs of another font";
}

TEST_F(TextCache, AFullCacheTakesTheEntryUsedLongestAgo) {
    load(FontTest::testGlyphs());
    // Replaces the three entries with two, so a third text has to push one out.
    ASSERT_TRUE(m_mgr.createTextCache(2, 48));
    const auto draw = [&](const char* text) {
        (void)m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, text, 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f);
    };
    const auto holds = [&](std::int32_t entry, std::uint32_t code) {
        return m_mgr.getRunEntry(entry)->glyphs[0] == glyphNumber(code) && m_mgr.getRunEntry(entry)->glyphs[1] == -1;
    };
    draw("A");
    draw("B");
    // A hit counts as a use too: without this draw A would be the older entry and W would take
    // entry 0.
    draw("A");
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 2u);
    draw("W");
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 3u);
    EXPECT_TRUE(holds(0, 'A'));
    EXPECT_TRUE(holds(1, 'W')) << "B was used longest ago";
    draw("A");
    draw("B");
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 4u);
    EXPECT_TRUE(holds(0, 'A'));
    EXPECT_TRUE(holds(1, 'B'));
    EXPECT_EQ(m_mgr.getRunEntry(1)->stamp, m_mgr.getUseClock());
    EXPECT_EQ(m_mgr.getRunEntry(1)->font, 0);
}

TEST_F(TextCache, LongTextsAreCutIntoRunsBelowTheLimitAndOf31GlyphsAtMost) {
    std::vector<ItfTool::Glyph> glyphs = FontTest::testGlyphs();
    glyphs.push_back(glyph('M', 60, 4, 0, 0, 60, kHalf));
    load(glyphs);
    // Four entries hold all the runs of both texts, two for the M's and two for the A's, so the
    // entries checked below are never replaced.
    ASSERT_TRUE(m_mgr.createTextCache(4, 48));
    // The limit is 1024 - 24: sixteen M (960) fit, a seventeenth reaches it.
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, std::string(40, 'M').c_str(), 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f),
              2400);
    EXPECT_EQ(m_mgr.getRasterizedRuns(), 2u) << "the two runs of sixteen are one entry";
    const auto runLength = [&](std::int32_t entry) {
        std::int32_t n = 0;
        while (m_mgr.getRunEntry(entry)->glyphs[n] != -1) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(runLength(0), 16);
    EXPECT_EQ(runLength(1), 8);
    EXPECT_EQ(m_mgr.getRunEntry(0)->width, 960);
    // 40 A of 24 pixels: 31 in the first run.
    EXPECT_EQ(m_mgr.drawTextUtf8(nullptr, 0.0f, 0.0f, std::string(40, 'A').c_str(), 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f),
              960);
    // Here the glyph count cuts the run, not the width: 31 x 24 = 744 is well below the limit.
    EXPECT_EQ(runLength(2), 31);
    EXPECT_EQ(runLength(3), 9);
    EXPECT_EQ(m_mgr.getRunEntry(2)->width, 31 * 24);
    // A list holding only the terminator draws nothing and advances by 0.
    EXPECT_EQ(m_mgr.drawCodes(nullptr, 0.0f, 0.0f, std::vector<std::int32_t>{-1}.data(), 0, 0.0f, 1.0f, 48.0f, 1.0f), 0);
}

}  // namespace
