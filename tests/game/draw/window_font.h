// The font the window and widget pixel tests draw with: 48 pixels,
// rasterised by tools/itf from the game's system fonts (printable ASCII at
// half width from the half-width font,
// the ideographic space and the given full-width characters), written by
// tools/itf into the test's folder, loaded and selected in the font manager
// with its renderer made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/draw/font_mgr.h"
#include "tests/game/draw/font_test_files.h"
#include "tools/itf/glyph_rasterizer.h"

namespace DrawTest {

// runCount: the text runs the font manager keeps; a frame may draw at most
// that many different texts.
inline void loadWindowFont(FontMgr& fonts, const FontTest::Files& files, std::initializer_list<std::uint32_t> fullWidth,
                           std::int32_t runCount = 8) {
    std::vector<ItfTool::Character> characters;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        characters.push_back({c, true});
    }
    characters.push_back({0x3000u, false});
    for (std::uint32_t c : fullWidth) {
        characters.push_back({c, false});
    }
    std::vector<ItfTool::Glyph> glyphs;
    std::string problem;
    ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, glyphs, &problem, nullptr,
                                         {ItfTool::kHalfWidthFontFile}))
        << problem;
    ASSERT_TRUE(fonts.init(files.sjisTable().c_str(), nullptr, 1, runCount, 0));
    ASSERT_EQ(fonts.loadFont(files.font("windows_48.itf", 48, glyphs).c_str()), 0);
    (void)fonts.selectFont(0);
    fonts.initRenderer();
}

}  // namespace DrawTest
