// Text on the Vulkan device: a UTF-8 line and a Shift-JIS line in a font
// rasterised by tools/itf from a system font, drawn through the font
// manager's run cache, the sprite renderer and the generic shader, judged by
// their pixels and a golden image.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/draw/font_mgr.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tools/itf/glyph_rasterizer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// The UTF-8 line, and the Shift-JIS one: kanji, hiragana, katakana and
// half-width katakana.
const char kUtf8Line[] = "Quenvale 48: ok? \xE6\x97\xA5\xE6\x9C\xAC";
const char kSjisLine[] = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3";

class TextVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    TextVulkan() : SpriteVulkanFixture(DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<ItfTool::Character> characters;
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
            characters.push_back({c, true});
        }
        for (std::uint32_t c : {0x65E5u, 0x672Cu, 0x8A9Eu, 0x306Eu, 0x30C6u, 0x30ADu, 0x30B9u, 0x30C8u, 0x3000u}) {
            characters.push_back({c, false});
        }
        for (std::uint32_t c : {0xFF71u, 0xFF72u, 0xFF73u}) {
            characters.push_back({c, true});
        }
        std::string problem;
        ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, m_glyphs, &problem)) << problem;
        ASSERT_TRUE(m_fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 8, 0));
        ASSERT_EQ(m_fonts.loadFont(m_files.font("vulkan_48.itf", 48, m_glyphs).c_str()), 0);
        (void)m_fonts.selectFont(0);
        m_fonts.initRenderer();
    }
    void TearDown() override {
        run();
        m_fonts.terminate(true);
        SpriteVulkanFixture::TearDown();
    }
    // Whether a row band of the image holds bright text pixels between x0 and x1 (virtual pixels).
    std::uint32_t brightPixels(const Image& image, float x0, float y0, float x1, float y1) const {
        std::uint32_t count = 0;
        for (float y = y0; y < y1; y += 4.0f) {
            for (float x = x0; x < x1; x += 4.0f) {
                const std::uint8_t* p = pixelAt(image, x, y);
                count += p[0] > 160 && p[1] > 160 ? 1 : 0;
            }
        }
        return count;
    }

    FontTest::Files m_files;
    FontMgr m_fonts;
    std::vector<ItfTool::Glyph> m_glyphs;
};

TEST_F(TextVulkan, AUtf8AndAShiftJisLineFromAGeneratedFont) {
    const float size = 96.0f;
    std::int32_t utf8Width = 0;
    std::int32_t sjisWidth = 0;
    std::int32_t longWidth = 0;
    const Image image = drawFrame([&] {
        m_fonts.beginFrame();
        utf8Width = m_fonts.drawText(nullptr, 80.0f, 120.0f, kUtf8Line, 0xFFFFFF, 0.0f, 1.0f, size, 1.0f);
        m_fonts.setFixedPitch(79, -1);
        sjisWidth = m_fonts.drawText(nullptr, 80.0f, 420.0f, kSjisLine, 0xFFFF40, 0.0f, 1.0f, size, 1.0f);
        m_fonts.setFixedPitch(0, -1);
        // Forty letters at 40 pixels: two runs of the cache side by side.
        longWidth = m_fonts.drawText(nullptr, 80.0f, 760.0f, std::string(40, 'W').c_str(), 0xFFFFFF, 0.0f, 0.75f,
                                     40.0f, 1.0f);
        m_fonts.endFrame();
    });
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(detectTextEncoding(kSjisLine), 2);
    EXPECT_EQ(utf8Width, m_fonts.measureText(kUtf8Line, size, nullptr, nullptr, nullptr, 1.0f));
    EXPECT_GT(utf8Width, 700);
    // The Shift-JIS line: eight full-width cells of 37 x 2 pixels, a half cell
    // for the space and the three half-width kana.
    EXPECT_GE(sjisWidth, 8 * 74 + 4 * 36);
    EXPECT_GT(brightPixels(image, 80.0f, 120.0f, 80.0f + utf8Width, 216.0f), 40u);
    EXPECT_GT(brightPixels(image, 80.0f, 420.0f, 80.0f + sjisWidth, 516.0f), 40u);
    // Nothing past either line's end, nor between the lines.
    EXPECT_EQ(brightPixels(image, 100.0f + utf8Width, 120.0f, 1900.0f, 216.0f), 0u);
    EXPECT_EQ(brightPixels(image, 100.0f + sjisWidth, 420.0f, 1900.0f, 516.0f), 0u);
    EXPECT_EQ(brightPixels(image, 0.0f, 240.0f, 1920.0f, 400.0f), 0u);
    // The yellow line keeps its blue low.
    bool yellow = false;
    for (float x = 80.0f; x < 80.0f + sjisWidth && !yellow; x += 2.0f) {
        for (float y = 420.0f; y < 516.0f && !yellow; y += 2.0f) {
            const std::uint8_t* p = pixelAt(image, x, y);
            yellow = p[0] > 200 && p[1] > 200 && p[2] < 120;
        }
    }
    EXPECT_TRUE(yellow);
    // The long line's two runs join: text all along it.
    EXPECT_GT(longWidth, 400);
    for (float x = 80.0f; x + 60.0f < 80.0f + static_cast<float>(longWidth); x += 60.0f) {
        EXPECT_GT(brightPixels(image, x, 760.0f, x + 60.0f, 800.0f), 0u) << "at " << x;
    }
    EXPECT_EQ(m_fonts.getRasterizedRuns(), 4u) << "one run each, two for the long line";
    expectMatchesGolden("text_lines", image);
}

TEST_F(TextVulkan, TextOutsideTheFrameBracketIsMeasuredButNotDrawn) {
    const Image blank = drawFrame([] {});
    std::int32_t width = 0;
    const Image outside = drawFrame([&] {
        width = m_fonts.drawText(nullptr, 80.0f, 120.0f, kUtf8Line, 0xFFFFFF, 0.0f, 1.0f, 96.0f, 1.0f);
        m_fonts.beginFrame();
        m_fonts.beginFrame();
        (void)m_fonts.drawText(nullptr, 80.0f, 420.0f, kUtf8Line, 0xFFFFFF, 0.0f, 1.0f, 96.0f, 1.0f);
        m_fonts.endFrame();
        m_fonts.endFrame();
    });
    ASSERT_FALSE(blank.empty());
    EXPECT_GT(width, 700);
    EXPECT_EQ(outside, blank) << "neither outside the bracket nor inside two";
}

// Tall letters show whole, and one that hangs below the line: each one's
// bright rows start where the rasteriser put its top in the cell and span
// its height, at the size's scale (the cell's 48 rows of the cache's 64,
// from the first one).
TEST_F(TextVulkan, TallLettersShowFromTheirTopRow) {
    const float size = 192.0f;
    const float scale = size / 48.0f;
    const float top = 40.0f;
    const char letters[] = {'l', 'T', 'd', 'g'};
    const Image image = drawFrame([&] {
        m_fonts.beginFrame();
        float x = 100.0f;
        for (char letter : letters) {
            const char text[2] = {letter, '\0'};
            (void)m_fonts.drawText(nullptr, x, top, text, 0xFFFFFF, 0.0f, 1.0f, size, 1.0f);
            x += 440.0f;
        }
        m_fonts.endFrame();
    });
    ASSERT_FALSE(image.empty());
    float x = 100.0f;
    for (char letter : letters) {
        const ItfTool::Glyph* glyph = nullptr;
        for (const ItfTool::Glyph& candidate : m_glyphs) {
            glyph = candidate.code == static_cast<std::uint32_t>(letter) ? &candidate : glyph;
        }
        ASSERT_NE(glyph, nullptr) << letter;
        ASSERT_GT(glyph->height, 20) << letter << " spans most of the cell";
        // The first and last rows, sampled every 4 pixels, with a lit pixel.
        float first = -1.0f;
        float last = -1.0f;
        for (float y = 0.0f; y < 1080.0f; y += 4.0f) {
            bool lit = false;
            for (float px = x; px < x + 300.0f && !lit; px += 4.0f) {
                const std::uint8_t* p = pixelAt(image, px, y);
                lit = p[0] > 100 && p[1] > 100;
            }
            if (lit) {
                first = first < 0.0f ? y : first;
                last = y;
            }
        }
        ASSERT_GE(first, 0.0f) << letter << " is drawn";
        EXPECT_NEAR(first, top + glyph->top * scale, 8.0f) << letter << ": its top row where the cell has it";
        EXPECT_NEAR(last + 4.0f - first, glyph->height * scale, 12.0f) << letter << ": its whole height";
        x += 440.0f;
    }
}

// More different texts in one frame than the cache has entries: the frame
// never waits on a texture it still draws from. Those that find no entry
// are left out, and show the next frame, when the entries are free again.
TEST_F(TextVulkan, TextsBeyondTheCacheInOneFrameAreLeftOutWithoutWaiting) {
    constexpr int kTexts = 12;  // the cache has 8 entries
    const auto textOf = [](int n) { return "Row " + std::string(1, static_cast<char>('A' + n)); };
    const auto placeOf = [](int n) { return std::pair<float, float>(80.0f + 900.0f * (n % 2), 40.0f + 80.0f * (n / 2)); };
    std::int32_t widths[kTexts] = {};
    const auto drawTexts = [&](int from) {
        m_fonts.beginFrame();
        for (int n = from; n < kTexts; ++n) {
            const auto [x, y] = placeOf(n);
            widths[n] = m_fonts.drawText(nullptr, x, y, textOf(n).c_str(), 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f);
        }
        m_fonts.endFrame();
    };
    const Image crowded = drawFrame([&] { drawTexts(0); });
    ASSERT_FALSE(crowded.empty());
    for (int n = 0; n < kTexts; ++n) {
        const auto [x, y] = placeOf(n);
        if (n < 8) {
            EXPECT_GT(widths[n], 60) << n;
            EXPECT_GT(brightPixels(crowded, x, y, x + static_cast<float>(widths[n]), y + 48.0f), 10u) << "text " << n;
        } else {
            EXPECT_EQ(widths[n], 0) << "text " << n << " has no entry: neither drawn nor advanced over";
            EXPECT_EQ(brightPixels(crowded, x, y, x + 400.0f, y + 48.0f), 0u) << "text " << n;
        }
    }
    // The next frame the four left out find the entries of the last one.
    const Image next = drawFrame([&] { drawTexts(8); });
    ASSERT_FALSE(next.empty());
    for (int n = 8; n < kTexts; ++n) {
        const auto [x, y] = placeOf(n);
        EXPECT_GT(widths[n], 60) << n;
        EXPECT_GT(brightPixels(next, x, y, x + static_cast<float>(widths[n]), y + 48.0f), 10u) << "text " << n;
    }
}

}  // namespace
