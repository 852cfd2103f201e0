// Numbers drawn from a strip of fixed-size glyph cells painted into a UI
// texture sheet: the cell of a character, the immediate strip draw with its
// alignment, outline and spacing corrections, and the digit count panels
// size their backdrops by.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

// Extra space around one glyph, in texels before scaling.
struct BitmapGlyphSpacing {
    std::int32_t glyph = 0;
    std::int16_t before = 0;
    std::int16_t after = 0;
};

// A game array: the count's top bit marks entries the table does not own.
struct BitmapSpacingTable {
    static constexpr std::uint32_t kNotOwned = 0x80000000u;
    std::uint32_t count = 0;
    BitmapGlyphSpacing* entries = nullptr;

    std::uint32_t size() const { return count & ~kNotOwned; }
    // The first entry of the glyph, or null.
    const BitmapGlyphSpacing* find(std::int32_t glyph) const;
};

// "0"-"9" 0-9, "/" 10, "%" 11, "+" 12, "-" 13, "(" 14, ")" 15, ":" 16,
// "*" 17, "=" 18, "P" 19, "." and "C" 20, "~" 21, a space -1; any other
// character its code minus "0".
std::int32_t bitmapGlyphIndex(char character);
// Decimal digits of |value|: 1 for 0-9 ... 10 above 999,999,999.
std::int32_t countDecimalDigits(std::int32_t value);

// align: 0 left end at x, 1 centred, 2 right end at x, 3 centred both ways;
// outline: 0 none, 1 drop shadow, 2 four-way; height > 0 scales the cells to
// that height. A null texture draws nothing.
void drawBitmapText(float x, float y, const char* text, float stripU, float stripV, float cellWidth, float cellHeight,
                    float advance, std::uint16_t align, Zizuz::PRendering::PTexture2D* texture, const float* colour,
                    const float* specular, std::uint16_t outline, float height, const BitmapSpacingTable* spacing);
void drawBitmapTextSimple(float x, float y, const char* text, float stripU, float stripV, float cellWidth,
                          float cellHeight, float advance, std::uint16_t align, Zizuz::PRendering::PTexture2D* texture,
                          const float* colour, const float* specular);
