// A whole .itf font made from system font files: every character of the
// character sets, drawn by the first font file holding it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/itf/glyph_rasterizer.h"
#include "tools/itf/itf_writer.h"

namespace ItfTool {

struct FontRecipe {
    std::uint16_t size = 48;
    std::vector<std::string> charsets;
    std::vector<std::string> fontFiles;
    // Tried first for the half-width characters.
    std::vector<std::string> halfWidthFontFiles;
};

// The font file's bytes; false with the problem when a set is unknown or a
// font file cannot be opened.
bool buildFont(const FontRecipe& recipe, Bytes& out, std::string* problem, RasterStats* stats = nullptr);

// The game's three fonts below its data folder: "fonts/font_48.itf" of the
// Japanese sets, "fonts_tc" and "fonts_ko" adding the traditional Chinese
// and the Korean characters from the CJK font; the letters of all three from
// the half-width font.
struct GameFont {
    const char* path;  // below the data folder
    FontRecipe recipe;
};
std::vector<GameFont> gameFonts();

}  // namespace ItfTool
