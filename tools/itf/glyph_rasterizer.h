// Glyphs of an ordered list of font files rasterised with FreeType into the
// cells of an .itf font: the first font holding a character draws it, and
// characters no font holds are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/itf/charsets.h"
#include "tools/itf/itf_writer.h"

namespace ItfTool {

struct RasterStats {
    // Characters drawn by each font, in list order, and those none held.
    std::vector<std::uint32_t> perFont;
    std::uint32_t missing = 0;
};

// Each face is sized so that its ascent and descent fill the cell of
// cellSize pixels, its baseline where its ascent ends; rows outside the
// cell are cut. False with the problem when a font cannot be opened.
bool rasterizeGlyphs(const std::vector<std::string>& fontFiles, const std::vector<Character>& characters,
                     std::uint16_t cellSize, std::vector<Glyph>& out, std::string* problem,
                     RasterStats* stats = nullptr);

// The system font files the game's fonts are made of.
constexpr const char* kBaseFontFile = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* kSmallFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace ItfTool
