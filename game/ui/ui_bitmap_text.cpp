// Glyph strips drawn cell by cell.
#include "game/ui/ui_bitmap_text.h"

#include <cstring>

#include "game/ui/ui_draw.h"

const BitmapGlyphSpacing* BitmapSpacingTable::find(std::int32_t glyph) const {
    // The loop bounds itself by size(), not count: the ownership bit left in would make a short
    // table look over two billion entries long.
    for (std::uint32_t n = 0; n < size(); ++n) {
        if (entries[n].glyph == glyph) {
            return &entries[n];
        }
    }
    return nullptr;
}

std::int32_t bitmapGlyphIndex(char character) {
    switch (character) {
        case ' ':
            return -1;
        case '/':
            return 10;
        case '%':
            return 11;
        case '+':
            return 12;
        case '-':
            return 13;
        case '(':
            return 14;
        case ')':
            return 15;
        case ':':
            return 16;
        case '*':
            return 17;
        case '=':
            return 18;
        case 'P':
            return 19;
        case '.':
        case 'C':
            return 20;
        case '~':
            return 21;
        default:
            // '7' is code 55, so 55 - 48 gives cell 7. The cast to unsigned char keeps bytes above
            // 127 positive where char is signed.
            return static_cast<std::int32_t>(static_cast<unsigned char>(character)) - '0';
    }
}

std::int32_t countDecimalDigits(std::int32_t value) {
    // Wide, so that the most negative value has a magnitude.
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    // Starting at 1 makes 0 count as one digit. 1234 is divided three times (123, 12, 1) and gives
    // 4.
    std::int32_t digits = 1;
    while (magnitude >= 10 && digits < 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

void drawBitmapText(float x, float y, const char* text, float stripU, float stripV, float cellWidth, float cellHeight,
                    float advance, std::uint16_t align, Zizuz::PRendering::PTexture2D* texture, const float* colour,
                    const float* specular, std::uint16_t outline, float height, const BitmapSpacingTable* spacing) {
    if (texture == nullptr || text == nullptr) {
        return;
    }
    const float textureWidth = UIDraw::textureWidth(texture);
    const float textureHeight = UIDraw::textureHeight(texture);
    float s = 1.0f;
    float w = cellWidth;
    float h = cellHeight;
    // One factor scales width, height, advance and spacing alike: cells of 16 x 20 with an advance
    // of 14 drawn at height 30 get s = 1.5, so 24 x 30 with an advance of 21. The texture
    // coordinates below keep using the unscaled cell.
    if (height > 0.0f) {
        s = height / cellHeight;
        w = s * cellWidth;
        h = height;
    }
    const float a = advance * s;
    // The outline is black but takes the text's alpha, so both fade together; without a colour it
    // is opaque.
    const float shadow[4] = {0.0f, 0.0f, 0.0f, colour != nullptr ? colour[3] : 1.0f};
    const std::size_t length = std::strlen(text);
    float total = static_cast<float>(length) * a;
    // The width matters only to the aligned modes, so left-aligned text skips this pass. Spaces
    // get no correction here or in the drawing loop.
    if (spacing != nullptr && align != 0 && length != 0) {
        for (std::size_t n = 0; n < length; ++n) {
            if (text[n] == ' ') {
                continue;
            }
            if (const BitmapGlyphSpacing* entry = spacing->find(bitmapGlyphIndex(text[n]))) {
                total += entry->after * s;
                // The first glyph's leading space is left out here and again when drawing. The two
                // loops must agree, or centred and right-aligned text shifts.
                if (n != 0) {
                    total += entry->before * s;
                }
            }
        }
    }
    float start = 0.0f;
    if (align == 1 || align == 3) {
        start = -total / 2.0f;
    } else if (align == 2) {
        start = -total;
    }
    // Each cell is centred on its advance step, so a cell wider than the step overhangs equally on
    // both sides. With x = 100, a width of 16 and an advance of 14, left-aligned text starts at
    // 99.
    float pen = x + start - (w - a) / 2.0f;
    float top = y;
    float bottom = y + h;
    if (align == 3) {
        top -= h / 2.0f;
        bottom -= h / 2.0f;
    }
    for (std::size_t n = 0; n < length; ++n) {
        if (text[n] == ' ') {
            pen += a;
            continue;
        }
        const std::int32_t k = bitmapGlyphIndex(text[n]);
        float extra = 0.0f;
        if (spacing != nullptr) {
            // The space before moves this glyph itself, while the space after is held in extra
            // until the glyph is drawn and then pushes the next one.
            if (const BitmapGlyphSpacing* entry = spacing->find(k)) {
                if (n != 0) {
                    pen += entry->before * s;
                }
                extra = entry->after * s;
            }
        }
        // With a strip starting at texel 352 and cells 16 wide, glyph 3 covers texels 400 to 416;
        // dividing by the sheet size turns them into texture coordinates.
        const float u0 = (k * cellWidth + stripU) / textureWidth;
        const float u1 = (k * cellWidth + stripU + cellWidth) / textureWidth;
        const float v0 = stripV / textureHeight;
        const float v1 = (stripV + cellHeight) / textureHeight;
        // The shadow copies go down before the glyph so that it covers them. Mode 2 costs five
        // rectangles per character, mode 1 two.
        if (outline == 1) {
            UIDraw::textureRect(texture, pen + 1.0f, top + 1.0f, pen + w + 1.0f, bottom + 1.0f, u0, v0, u1, v1, 0.0f,
                                shadow, specular, nullptr, 0);
        } else if (outline == 2) {
            const float shifts[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
            for (const auto& d : shifts) {
                UIDraw::textureRect(texture, pen + d[0], top + d[1], pen + w + d[0], bottom + d[1], u0, v0, u1, v1,
                                    0.0f, shadow, specular, nullptr, 0);
            }
        }
        UIDraw::textureRect(texture, pen, top, pen + w, bottom, u0, v0, u1, v1, 0.0f, colour, specular, nullptr, 0);
        pen += a + extra;
    }
}

void drawBitmapTextSimple(float x, float y, const char* text, float stripU, float stripV, float cellWidth,
                          float cellHeight, float advance, std::uint16_t align, Zizuz::PRendering::PTexture2D* texture,
                          const float* colour, const float* specular) {
    // Outline 0, height 0 and no spacing table mean plain glyphs at their native size and an even
    // advance.
    drawBitmapText(x, y, text, stripU, stripV, cellWidth, cellHeight, advance, align, texture, colour, specular, 0,
                   0.0f, nullptr);
}
