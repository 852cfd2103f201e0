// Counting and stepping through UTF-8 texts by characters and by display
// width, in half-width units: an ASCII character is 1, any other character
// the width the current font gives its glyph (1 half, 2 full, the U+3000
// glyph's for a character the font lacks, 0 without a font or for a
// sequence cut short by the end). A byte that cannot start a character
// counts as one character of width 1 and is reported in the log. No walk
// ever passes the terminating NUL.
#pragma once

#include <cstdint>

class FontMgr;

struct MultilUtils {
    // The font manager whose current font gives the widths; the application
    // installs its own, null leaves every non-ASCII character 0 wide.
    static void setFontMgr(const FontMgr* fonts);
    static const FontMgr* getFontMgr();

    // The number of characters; a null text has none.
    static std::int32_t StrnumUTF8(const char* text);
    // The sum of the widths of the characters; a null text is 0 wide.
    static std::int32_t StrlenUTF8(const char* text);
    // Past as many characters as it takes to use up width units (at least
    // one character), or at the NUL.
    static const char* PointerForwardUTF8(const char* text, std::int32_t width);
    // width units back from text, no further back than begin; a null begin
    // gives text back.
    static const char* PointerBackwardUTF8(const char* text, std::int32_t width, const char* begin);
};
