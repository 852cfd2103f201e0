// The fonts and code tables the build writes into the game root: each
// language's font loads beside the tables and holds the characters of its
// code pages, not the U+3000 fallback.
#include <gtest/gtest.h>

#include <string>

#include "game/draw/font_mgr.h"

namespace {

std::string rootPath(const char* name) { return std::string(KORVANE_GAME_ROOT) + "/data/" + name; }

TEST(DemoFonts, EachLanguagesFontHoldsItsCharacters) {
    const struct {
        const char* font;
        const char* text;  // UTF-8 characters the font must hold
    } cases[] = {
        {"fonts/font_48.itf", "Aa0?\xE3\x81\x82\xE6\x97\xA5\xE3\x82\xAB\xEF\xBD\xB1"},   // ASCII, kana, kanji, half-width kana
        {"fonts_tc/font_48.itf", "A\xE3\x81\x82\xE5\x80\x91\xE9\xAB\x94"},             // traditional Chinese
        {"fonts_ko/font_48.itf", "A\xE3\x81\x82\xED\x95\x9C\xEA\xB8\x80"},             // Hangul
    };
    for (const auto& c : cases) {
        FontMgr fonts;
        ASSERT_TRUE(fonts.init(rootPath("fonts/sjisutf8.dat").c_str(), rootPath("fonts/utf8sjis.dat").c_str(), 0, 1, 0));
        EXPECT_EQ(FontMgr::sjisTableCount(), 46 * 188);
        EXPECT_TRUE(FontMgr::hasUtf8ToSjisTable());
        ASSERT_EQ(fonts.loadFont(rootPath(c.font).c_str()), 0) << c.font;
        (void)fonts.selectFont(0);
        EXPECT_EQ(FontMgr::fontSizeOf(*fonts.getSlot(0)), 48);
        const std::int32_t fallback = fonts.findGlyph(0x3000);
        std::int32_t codes[32];
        const std::int32_t count = fonts.decodeUtf8(codes, c.text, 32, nullptr);
        ASSERT_GT(count, 0);
        for (std::int32_t n = 0; n < count; ++n) {
            EXPECT_NE(codes[n], fallback) << c.font << " character " << n;
        }
        // Shift-JIS hiragana a through the code table.
        std::int32_t sjis[4];
        ASSERT_EQ(fonts.decodeSjis(sjis, "\x82\xA0", 4, nullptr), 1);
        EXPECT_EQ(sjis[0], fonts.findGlyph(0x3042));
        EXPECT_EQ(fonts.readChar("\xEF\xBD\xB1", nullptr, nullptr), 1) << "half-width katakana";
        EXPECT_EQ(fonts.readChar("\xE3\x81\x82", nullptr, nullptr), 2);
        fonts.terminate(true);
    }
}

// The interface draws in fixed pitch: 37-pixel full-width cells, and
// half-width ones of 18 (messages) or 26 (menus), each at least as wide as
// the glyph's bitmap. Letters keep their face's advance of 25 in both, so
// a menu's word reads as a message's, only a pixel a letter looser, and the
// kanji sit at the base font's full-width advance.
TEST(DemoFonts, HalfWidthLettersKeepTheirAdvanceInEitherPitch) {
    FontMgr fonts;
    ASSERT_TRUE(fonts.init(rootPath("fonts/sjisutf8.dat").c_str(), nullptr, 0, 1, 0));
    ASSERT_EQ(fonts.loadFont(rootPath("fonts/font_48.itf").c_str()), 0);
    (void)fonts.selectFont(0);
    const struct {
        std::int32_t full;
        std::int32_t half;
        const char* text;
        std::int32_t width;
    } cases[] = {
        {79, -1, "Skills", 6 * 25}, {79, 56, "Skills", 6 * 26}, {79, -1, "m i", 3 * 25},
        {79, 56, "\xE6\x97\xA5\xE6\x9C\xAC", 2 * 37},  // kanji
        {79, -1, "\xEF\xBD\xB1\xEF\xBD\xB2", 2 * 19},  // half-width katakana from the base font
    };
    for (const auto& c : cases) {
        fonts.setFixedPitch(c.full, c.half);
        EXPECT_EQ(fonts.measureText(c.text, 48.0f, nullptr, nullptr, nullptr, 1.0f), c.width)
            << c.text << " at (" << c.full << ", " << c.half << ")";
    }
    fonts.terminate(true);
}

}  // namespace
