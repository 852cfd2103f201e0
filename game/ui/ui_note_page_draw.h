// What every notebook page draws the same way: offsets from the panel's
// origin, the panel's colour and add-colour, the sheet's header strips,
// section frames, title plates and ruled lines, texts in the page styles,
// pictures with their load fade and the font pitch around the texts.
#pragma once

#include <cstdint>

class UIItem;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace NotePage {

constexpr std::uint32_t kDarkText = 0xFF404040u;
constexpr std::uint32_t kGreyText = 0xFF5E5E5Eu;
constexpr std::uint32_t kLabelBlue = 0xFF8198BBu;

struct Canvas {
    // The panel's world position: every offset is from here.
    float x = 0.0f;
    float y = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    float alpha = 1.0f;
    Zizuz::PRendering::PTexture2D* sheet = nullptr;

    Canvas(const UIItem& panel, Zizuz::PRendering::PTexture2D* sheet);

    // A region (left, top)-(right, bottom) of the sheet, w x h at (dx, dy).
    void region(float dx, float dy, float w, float h, float left, float top, float right, float bottom) const;
    void region(float dx, float dy, float w, float h, float left, float top, float right, float bottom,
                const float* tint, const float* addTint) const;
    // The 976 x 80 header strip whose sheet rows start at v.
    void headerStrip(float v, float dy) const;
    // A section frame w x h at (dx, dy).
    void frame(float dx, float dy, float w, float h) const;
    void frame(float dx, float dy, float w, float h, const float* tint) const;
    // A title plate (416 wide, 336 when narrow) whose sheet rows start at v.
    void titlePlate(float dx, float dy, float v, bool narrow = false) const;
    // A ruled line w wide at (dx, dy).
    void ruled(float dx, float dy, float w) const;
    void ruled(float dx, float dy, float w, const float* tint) const;
    // A text at (dx, dy) in the colour word at the alpha.
    void text(float dx, float dy, const char* text, std::uint32_t colour, float textAlpha, float size,
              float widthScale = 1.0f, std::uint32_t shadow = 0) const;
    // The same text ending at x endX.
    void textRight(float endX, float dy, const char* text, std::uint32_t colour, float textAlpha, float size) const;
    // A label in the label style and a value in the value style.
    void label(float dx, float dy, const char* text, float size = 28.0f) const;
    void value(float dx, float dy, const char* text, float size = 36.0f) const;
    // A picture's (l, t)-(r, b) texels at w x h at (dx, dy) in the colour,
    // its alpha times the picture's load fade; nothing without a texture.
    void picture(const TextureEntry* image, float dx, float dy, float w, float h, float l, float t, float r,
                 float b, const float* tint, const float* addTint) const;
    // The icon (the application's icon drawer) w x h at (dx, dy).
    void icon(std::int32_t id, float dx, float dy, float w, float h, const float* tint) const;
    // The notebook's bitmap digits from the sheet, centred at (dx, dy).
    void digits(float dx, float dy, const char* text) const;
};

// The font's fixed pitch for the texts that follow.
void setPitch(std::int32_t full, std::int32_t half);
// A text-table text or "" when missing.
const char* tableText(std::int32_t id);
// Whether a text-table text exists.
bool hasText(std::int32_t id);
// A text's measured width at the size (0 without an application).
float measure(const char* text, float size);
// min(1, room / width) (1 when the width is under 1).
float squeezeTo(const char* text, float size, float room);
// A colour (r, g, b) in 0-255 as an opaque colour word.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace NotePage

// The recipe-record bits (13, 12, 14) and the fish-counter bits (9, 8, 10)
// that mean "found" for the protagonists of a member mask (bits 0-2).
std::uint32_t noteRecipeLearnedBits(std::uint32_t memberMask);
std::uint32_t noteFishCaughtBits(std::uint32_t memberMask);
