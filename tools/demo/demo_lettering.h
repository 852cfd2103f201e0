// Words on the demo's pictures, drawn at generation time with FreeType in
// the demo's own fonts: the letters and symbols of DejaVu Sans Bold (or
// DejaVu Serif Bold), the Japanese characters they lack from VL Gothic, the
// base font of the game's own .itf fonts. And the plates every menu draws
// from a picture (entries, buttons, tabs), each carrying its label, so that
// a menu reads whether or not the game writes words over it.
//
// Use it for every labelled piece of a picture a menu cuts out:
//
//   Picture sheet(1024, 512);
//   drawPlate(sheet, {0, 0, 448, 72}, "New Game");                 // the default plate
//   PlateStyle gold = kSelectedPlate;                               // a style of its own
//   drawPlate(sheet, {0, 72, 448, 144}, "New Game", gold);
//   LetterStyle small;
//   small.size = 24;
//   drawLetters(sheet, {0, 160, 200, 200}, "はじめから", small);      // words alone, over what is there
//
// The rectangles are in the picture's pixels, right and bottom exclusive.
// Letters are shrunk until they fit inside the rectangle (less its
// padding), centred up and down, aligned across as the style says, and
// composed over the picture's pixels (transparent pixels take the letters'
// colour and alpha). Same text, style and fonts: the same pixels in every
// run. Both return false when a font cannot be opened or a character is in
// none of the fonts (whatever could be drawn is drawn).
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

enum class LetterFace : std::uint8_t { kSans, kSerif };
enum class LetterAlign : std::uint8_t { kLeft, kCentre, kRight };

// Colours are 0xAARRGGBB; an alpha of 0 leaves a part out.
struct LetterStyle {
    std::uint32_t size = 36;  // pixels per em before any shrinking
    std::uint32_t colour = 0xFFFFFFFFu;
    std::uint32_t outline = 0xFF101018u;  // a ring of outlineWidth pixels round every letter
    std::uint32_t outlineWidth = 2;
    std::uint32_t shadow = 0x00000000u;  // the letters again, shadowOffset pixels down and right, under all
    std::uint32_t shadowOffset = 3;
    LetterFace face = LetterFace::kSans;
    LetterAlign align = LetterAlign::kCentre;
    std::int32_t padding = 8;  // kept clear inside the rectangle's left and right edges
};

// What drawLetters drew: the size it drew at and the box its ink covers
// (empty when nothing was drawn).
struct LetterBox {
    std::uint32_t size = 0;
    PixelRect ink;
};

bool drawLetters(Picture& picture, const PixelRect& rect, const std::string& utf8, const LetterStyle& style = {},
                 LetterBox* drawn = nullptr);

// A plate: a fill that is lighter over its top half, a ring of its border
// colour with its corners cut by the radius, and its label on it.
struct PlateStyle {
    std::uint32_t fill = 0xF0243058u;
    std::uint32_t highlight = 0xF03A4A80u;  // the top half's fill
    std::uint32_t border = 0xFF8FA0D8u;
    std::uint32_t borderWidth = 2;
    std::uint32_t cornerRadius = 6;
    LetterStyle letters;
};

// The plate of an entry under the cursor: gold with dark letters.
inline const PlateStyle kSelectedPlate = [] {
    PlateStyle style;
    style.fill = 0xFFC08A20u;
    style.highlight = 0xFFF0C050u;
    style.border = 0xFFFFF0B0u;
    style.letters.colour = 0xFF2A1800u;
    style.letters.outline = 0xC0FFF4D0u;
    return style;
}();

bool drawPlate(Picture& picture, const PixelRect& rect, const std::string& label, const PlateStyle& style = {},
               LetterBox* drawn = nullptr);

// Composes colour over the pixel with the coverage (0-255) scaling its alpha.
void blendPixel(Picture& picture, std::int32_t x, std::int32_t y, std::uint32_t colour, std::uint32_t coverage = 255);

}  // namespace DemoTool
