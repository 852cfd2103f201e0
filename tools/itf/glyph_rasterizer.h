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
// cellSize pixels; all draw on the first face's baseline, where its ascent
// ends, so mixed text sits on one line, and a face whose ink would leave
// the cell about that baseline is made as much smaller as it needs (rows
// outside the cell would be cut). A glyph's bitmap spans its advance. Half-width characters
// are drawn by the first of halfWidthFontFiles holding them, else from
// fontFiles; stats count fontFiles, then halfWidthFontFiles. False with the
// problem when a font cannot be opened.
bool rasterizeGlyphs(const std::vector<std::string>& fontFiles, const std::vector<Character>& characters,
                     std::uint16_t cellSize, std::vector<Glyph>& out, std::string* problem,
                     RasterStats* stats = nullptr, const std::vector<std::string>& halfWidthFontFiles = {});

// The system font files the game's fonts are made of.
constexpr const char* kBaseFontFile = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* kSmallFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The half-width letters beside the base font: its advance of 0.6 of the
// size against an extent of 1.16 puts 25 pixels of advance in a 48-pixel
// cell, about the interface's half-width pitches of 18 and 26 (the base
// font's own half-width advance, 0.5 against 1.27, gives 19).
constexpr const char* kHalfWidthFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

}  // namespace ItfTool
