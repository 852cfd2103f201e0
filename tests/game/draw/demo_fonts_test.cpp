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

}  // namespace
