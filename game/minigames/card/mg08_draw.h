// The card game's immediate drawing: a texel rectangle of an atlas drawn as
// a quad on the 1920 x 1080 virtual screen (by its top-left corner or about
// its centre), and the panel texts, each handed to the widgets' draw
// recorder before the application draws it.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace Mg08Draw {

using Texture = Zizuz::PRendering::PTexture2D;

// Texels, (left, top)-(right, bottom).
struct Rect {
    float left, top, right, bottom;
};

inline Rect cell(float u, float v, float w, float h) { return {u, v, u + w, v + h}; }

// Nothing for a null texture. Colours are vectors; a null add is none.
void centred(Texture* texture, const Rect& r, float x, float y, float halfWidth, float halfHeight,
             const float* colour, const float* add, float angle = 0.0f);
void at(Texture* texture, const Rect& r, float x, float y, float width, float height, const float* colour,
        const float* add);

// KX3App::drawTextInWindow at scale 1: a tagged text in colour vectors.
void textInWindow(float x, float y, const char* text, const float* colour, const float* shadow, float alpha,
                  float size);
// KX3App::drawText at scale 1 with the option.
void text(float x, float y, const char* text, std::uint32_t colour, float option, float alpha, float size,
          std::uint32_t shadow);
// KX3App::drawTextAt at whole-number coordinates, option 0, scale 1.
void textAt(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float alpha, float size,
            std::uint32_t shadow);
// KX3App::drawPlainText, option 0, scale 1, no outline.
void plainText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float alpha, float size,
               std::uint32_t shadow);
// KX3App::drawTaggedTextAt at whole-number coordinates in a colour vector
// with a black shadow, scale 1.
void taggedTextAt(std::int32_t x, std::int32_t y, const char* text, const float* colour, float size);
// KX3App::getPlainTextWidth, 0 without an application or a text.
float plainTextWidth(const char* text, float size);

}  // namespace Mg08Draw
