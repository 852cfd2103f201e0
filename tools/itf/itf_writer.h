// The .itf bitmap font file of our own writer: a 64-byte header (format
// word, font size, glyph count at 8), the glyph index stored breadth-first
// as a search tree (entry k's children are 2k and 2k + 1, counting from 1),
// then the glyph records with their 4-bit coverage packed low nibble first
// and running on across row ends. All numbers little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ItfTool {

using Bytes = std::vector<std::uint8_t>;

// Any value above 256 marks a font file.
constexpr std::uint16_t kFormatWord = 0x0146;
constexpr std::uint16_t kFlagHalfWidth = 0x1;
constexpr std::uint16_t kFlagAlignLeft = 0x2;
constexpr std::uint16_t kFlagAlignRight = 0x4;

struct Glyph {
    std::uint32_t code = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    // Pixels down from the cell's top.
    std::int16_t top = 0;
    std::int16_t bearing = 0;
    // Measured from the bitmap's left edge: the pen moves by bearing + advance.
    std::int16_t advance = 0;
    std::uint16_t flags = 0;
    // width x height values 0-15, rows top first.
    std::vector<std::uint8_t> coverage;
};

// A glyph of made-up coverage for fixtures: value (x + 2y + seed) mod 16.
Glyph patternGlyph(std::uint32_t code, std::int16_t width, std::int16_t height, std::int16_t top, std::int16_t bearing,
                   std::int16_t advance, std::uint16_t flags, std::uint32_t seed);

// The file of the glyphs, sorted by code point (a code given twice keeps
// its first glyph). Coverage values above 15 are cut to 15.
Bytes writeItf(std::uint16_t fontSize, const std::vector<Glyph>& glyphs, std::uint16_t formatWord = kFormatWord);

// The tree order of n sorted entries: position k (from 0) of the index
// holds sorted entry order[k].
std::vector<std::uint32_t> eytzingerOrder(std::uint32_t n);

struct Font {
    std::uint16_t formatWord = 0;
    std::uint16_t fontSize = 0;
    // In index order (the glyph numbers the reader hands out).
    std::vector<Glyph> glyphs;
};
// Reads a file back; false with the problem when a count, offset or size
// runs past the end.
bool readItf(const Bytes& file, Font& out, std::string* problem);

}  // namespace ItfTool
