/*
 * Draws labels and menu plates over a picture, one blended pixel at a time. A plate is a rounded
 * box whose inner rectangle goes to drawLetters, which decodes the text, lays it out at falling
 * sizes until it fits, and gathers the glyphs into one coverage mask. Shadow, outline and letters
 * are composed from that mask in this order, each over the last. Every drawLetters call opens and
 * closes its own fonts, so no state passes from one call to the next.
 */
#include "tools/demo/demo_lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/itf/glyph_rasterizer.h"

namespace DemoTool {
namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kSerifFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
// Below this the letters no longer read: a text that needs less is cut.
constexpr std::uint32_t kSmallestSize = 8;

// The two faces of one drawing: the Latin face first, the Japanese one for
// what it lacks.
class Fonts {
public:
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns. The
    // null checks cover an open that stopped partway.
    ~Fonts() {
        for (FT_Face face : {m_latin, m_japanese}) {
            if (face != nullptr) {
                FT_Done_Face(face);
            }
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    // Stops at the first failure and leaves what was opened to the destructor. Call it once per
    // object, since a second call would overwrite the handles without releasing them.
    bool open(LetterFace face) {
        return FT_Init_FreeType(&m_library) == 0 &&
               FT_New_Face(m_library, face == LetterFace::kSerif ? kSerifFile : kSansFile, 0, &m_latin) == 0 &&
               FT_New_Face(m_library, ItfTool::kBaseFontFile, 0, &m_japanese) == 0;
    }
    bool setSize(std::uint32_t size) {
        return FT_Set_Pixel_Sizes(m_latin, 0, size) == 0 && FT_Set_Pixel_Sizes(m_japanese, 0, size) == 0;
    }
    // The face holding the character, or null.
    FT_Face faceOf(char32_t code) const {
        // Glyph index 0 is FreeType's missing glyph, so any other index means the face has the
        // character.
        for (FT_Face face : {m_latin, m_japanese}) {
            if (FT_Get_Char_Index(face, code) != 0) {
                return face;
            }
        }
        return nullptr;
    }
    FT_Face latin() const { return m_latin; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_latin = nullptr;
    FT_Face m_japanese = nullptr;
};

// Code points of the UTF-8 text; false when a byte sequence is not UTF-8
// (it is skipped).
bool decode(const std::string& text, std::vector<char32_t>& out) {
    bool valid = true;
    for (std::size_t n = 0; n < text.size();) {
        const auto lead = static_cast<unsigned char>(text[n]);
        // The lead byte's top bits give the sequence length, 0 for a byte that cannot begin one.
        // Take the bytes E3 81 AF: E3 gives length 3 and keeps its low four bits, 3; adding six
        // bits from each follower makes 0xC1, then 0x306F.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || n + length > text.size()) {
            valid = false;
            ++n;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[n + k]);
            if ((next >> 6) != 2) {
                valid = false;
                // Resumes at the byte that broke the sequence, since it may begin a character of
                // its own; code 0 keeps the partial value out.
                length = k;
                code = 0;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code != 0) {
            out.push_back(code);
        }
        n += length;
    }
    return valid;
}

struct Glyph {
    // Rows copied without padding, width x rows bytes, because the next load overwrites FreeType's
    // glyph slot.
    std::vector<std::uint8_t> coverage;
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::int32_t x = 0;  // from the pen's start
    std::int32_t y = 0;  // from the baseline, down
};

struct Layout {
    std::vector<Glyph> glyphs;
    std::int32_t advance = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    bool complete = true;
};

bool layOut(Fonts& fonts, const std::vector<char32_t>& codes, std::uint32_t size, Layout& layout) {
    // The caller reuses one Layout for every size it tries, so the last attempt's glyphs must go
    // first.
    layout = Layout();
    if (!fonts.setSize(size)) {
        return false;
    }
    const FT_Size_Metrics& metrics = fonts.latin()->size->metrics;
    // FreeType's metrics are in 64ths of a pixel and are rounded up here: 1857 becomes 30. They
    // come from the Latin face alone, so Japanese characters do not change the line height.
    layout.ascent = static_cast<std::int32_t>((metrics.ascender + 63) >> 6);
    layout.descent = static_cast<std::int32_t>((-metrics.descender + 63) >> 6);
    std::int32_t pen = 0;
    for (const char32_t code : codes) {
        FT_Face face = fonts.faceOf(code);
        if (face == nullptr) {
            layout.complete = false;
            continue;
        }
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            layout.complete = false;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.width = static_cast<std::int32_t>(slot->bitmap.width);
        glyph.rows = static_cast<std::int32_t>(slot->bitmap.rows);
        glyph.x = pen + slot->bitmap_left;
        glyph.y = -slot->bitmap_top;
        glyph.coverage.resize(std::size_t(glyph.width) * glyph.rows);
        for (std::int32_t row = 0; row < glyph.rows; ++row) {
            const unsigned char* from = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
            std::copy(from, from + glyph.width, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
        }
        pen += static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
        layout.glyphs.push_back(std::move(glyph));
    }
    layout.advance = pen;
    return true;
}

// Coverage of the rectangle's pixels, row by row.
struct Mask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> values;
    Mask(std::int32_t w, std::int32_t h) : width(w), height(h), values(std::size_t(w) * h, 0) {}
    // Reads outside the mask give 0, which lets widen and compose step over the edges without
    // tests of their own.
    std::uint8_t at(std::int32_t x, std::int32_t y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : values[std::size_t(y) * width + x];
    }
};

// The mask widened by a disc of the radius: the letters' outline.
Mask widen(const Mask& mask, std::int32_t radius) {
    Mask out(mask.width, mask.height);
    for (std::int32_t y = 0; y < mask.height; ++y) {
        for (std::int32_t x = 0; x < mask.width; ++x) {
            std::uint8_t best = 0;
            for (std::int32_t dy = -radius; dy <= radius && best < 255; ++dy) {
                for (std::int32_t dx = -radius; dx <= radius; ++dx) {
                    // The added radius rounds the disc out: at radius 2 the limit is 6, so the
                    // offset (1, 2) with 5 counts, and (2, 2) with 8 does not.
                    if (dx * dx + dy * dy <= radius * radius + radius) {
                        best = std::max(best, mask.at(x + dx, y + dy));
                    }
                }
            }
            out.values[std::size_t(y) * mask.width + x] = best;
        }
    }
    return out;
}

void compose(Picture& picture, const PixelRect& rect, const Mask& mask, std::uint32_t colour, std::int32_t shift) {
    if ((colour >> 24) == 0) {
        return;
    }
    for (std::int32_t y = 0; y < mask.height; ++y) {
        for (std::int32_t x = 0; x < mask.width; ++x) {
            // Reading up and to the left by shift moves the shape down and to the right. What
            // would pass the rectangle's edge is cut off.
            const std::uint8_t coverage = mask.at(x - shift, y - shift);
            if (coverage != 0) {
                blendPixel(picture, rect.left + x, rect.top + y, colour, coverage);
            }
        }
    }
}

}  // namespace

void blendPixel(Picture& picture, std::int32_t x, std::int32_t y, std::uint32_t colour, std::uint32_t coverage) {
    if (x < 0 || y < 0 || x >= static_cast<std::int32_t>(picture.width) ||
        y >= static_cast<std::int32_t>(picture.height)) {
        return;
    }
    const std::uint32_t sourceAlpha = ((colour >> 24) * std::min(coverage, 255u) + 127) / 255;
    if (sourceAlpha == 0) {
        return;
    }
    std::uint8_t* pixel = picture.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const std::uint32_t below = pixel[3];
    // Straight alpha, source over: out = s * sa + d * da * (1 - sa).
    const std::uint32_t belowShare = below * (255 - sourceAlpha);  // in 255ths of 255ths
    // Both shares are on a scale of 255 x 255. White at alpha 128 over opaque black: 32640 + 32385
    // = 65025, and the channel comes to 8323200 / 65025 = 128. Over a clear pixel belowShare is 0
    // and the source colour comes through unchanged.
    const std::uint32_t total = sourceAlpha * 255 + belowShare;
    const std::uint8_t source[3] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                    static_cast<std::uint8_t>(colour)};
    for (int channel = 0; channel < 3; ++channel) {
        const std::uint64_t mixed =
            std::uint64_t{source[channel]} * sourceAlpha * 255 + std::uint64_t{pixel[channel]} * belowShare;
        pixel[channel] = static_cast<std::uint8_t>((mixed + total / 2) / total);
    }
    pixel[3] = static_cast<std::uint8_t>((total + 127) / 255);
}

bool drawLetters(Picture& picture, const PixelRect& rect, const std::string& utf8, const LetterStyle& style,
                 LetterBox* drawn) {
    if (drawn != nullptr) {
        *drawn = LetterBox();
    }
    std::vector<char32_t> codes;
    bool complete = decode(utf8, codes);
    Fonts fonts;
    // The fonts are opened before the empty cases are sorted out, so a missing font is reported
    // even for an empty label.
    if (!fonts.open(style.face)) {
        return false;
    }
    if (rect.width() <= 0 || rect.height() <= 0 || codes.empty()) {
        return complete;
    }
    const std::int32_t ring = (style.outline >> 24) != 0 ? static_cast<std::int32_t>(style.outlineWidth) : 0;
    const std::int32_t room = rect.width() - 2 * style.padding - 2 * ring;
    const std::int32_t tall = rect.height() - 2 * ring;
    std::uint32_t size = std::max(style.size, kSmallestSize);
    Layout layout;
    // Each round lays the text out afresh, because rounded advances do not scale evenly. It ends
    // since size falls by at least one a round and the smallest size is accepted even when the
    // text is still too big.
    for (;;) {
        if (!layOut(fonts, codes, size, layout)) {
            return false;
        }
        const std::int32_t height = layout.ascent + layout.descent;
        if ((layout.advance <= room && height <= tall) || size <= kSmallestSize) {
            break;
        }
        // Down in proportion to what is too wide or too tall, by one at least.
        const double wide = layout.advance > room ? double(std::max(room, 1)) / layout.advance : 1.0;
        const double high = height > tall ? double(std::max(tall, 1)) / height : 1.0;
        // An advance of 530 in a room of 424 takes size 36 to 28.
        const std::uint32_t smaller = static_cast<std::uint32_t>(size * std::min(wide, high));
        size = std::max(kSmallestSize, std::min(smaller, size - 1));
    }
    complete = complete && layout.complete;

    std::int32_t start = style.padding + ring;
    if (style.align == LetterAlign::kCentre) {
        start = (rect.width() - layout.advance) / 2;
    } else if (style.align == LetterAlign::kRight) {
        start = rect.width() - style.padding - ring - layout.advance;
    }
    const std::int32_t baseline = (rect.height() - (layout.ascent + layout.descent)) / 2 + layout.ascent;
    Mask letters(rect.width(), rect.height());
    for (const Glyph& glyph : layout.glyphs) {
        for (std::int32_t row = 0; row < glyph.rows; ++row) {
            const std::int32_t y = baseline + glyph.y + row;
            for (std::int32_t column = 0; column < glyph.width; ++column) {
                const std::int32_t x = start + glyph.x + column;
                if (x < 0 || y < 0 || x >= letters.width || y >= letters.height) {
                    continue;
                }
                std::uint8_t& value = letters.values[std::size_t(y) * letters.width + x];
                // Neighbouring glyph boxes may overlap; the larger coverage wins, so one letter's
                // empty edge does not wipe out another's ink.
                value = std::max(value, glyph.coverage[std::size_t(row) * glyph.width + column]);
            }
        }
    }
    const Mask outline = ring != 0 ? widen(letters, ring) : Mask(0, 0);
    // The shadow follows the outlined shape when there is an outline; otherwise the ring would
    // cover more of it.
    const Mask& body = ring != 0 ? outline : letters;
    compose(picture, rect, body, style.shadow, static_cast<std::int32_t>(style.shadowOffset));
    if (ring != 0) {
        compose(picture, rect, outline, style.outline, 0);
    }
    compose(picture, rect, letters, style.colour, 0);

    if (drawn != nullptr) {
        drawn->size = size;
        // Starts inside out so that the first inked pixel sets all four sides, and with no ink
        // left stays past right. Only the letters count, not the outline or the shadow.
        PixelRect ink{rect.right, rect.bottom, rect.left, rect.top};
        for (std::int32_t y = 0; y < letters.height; ++y) {
            for (std::int32_t x = 0; x < letters.width; ++x) {
                if (letters.at(x, y) != 0) {
                    ink.left = std::min(ink.left, rect.left + x);
                    ink.top = std::min(ink.top, rect.top + y);
                    ink.right = std::max(ink.right, rect.left + x + 1);
                    ink.bottom = std::max(ink.bottom, rect.top + y + 1);
                }
            }
        }
        drawn->ink = ink.left < ink.right ? ink : PixelRect();
    }
    return complete;
}

bool drawPlate(Picture& picture, const PixelRect& rect, const std::string& label, const PlateStyle& style,
               LetterBox* drawn) {
    const float radius = static_cast<float>(style.cornerRadius);
    const float halfWidth = 0.5f * static_cast<float>(rect.width());
    const float halfHeight = 0.5f * static_cast<float>(rect.height());
    const float border = static_cast<float>(style.borderWidth);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            // The distance of the pixel's centre outside the rounded box
            // (negative inside).
            const float px = std::fabs(static_cast<float>(x - rect.left) + 0.5f - halfWidth) - (halfWidth - radius);
            const float py = std::fabs(static_cast<float>(y - rect.top) + 0.5f - halfHeight) - (halfHeight - radius);
            // For the corner pixel of a 448 x 72 plate with radius 6, px and py are both 5.5, so
            // outside is 7.78 - 6 = 1.78 and the pixel is skipped. Halfway down the left edge only
            // px is positive, giving -0.5, which falls in the border.
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) -
                                  radius;
            if (outside >= 0.0f) {
                continue;
            }
            const bool upper = y - rect.top < rect.height() / 2;
            blendPixel(picture, x, y, outside > -border ? style.border : upper ? style.highlight : style.fill);
        }
    }
    // The label keeps off the border, on top of its own padding. The result speaks for the label
    // alone: the plate is already painted when it is false.
    const std::int32_t inset = static_cast<std::int32_t>(style.borderWidth);
    return drawLetters(picture, {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset}, label,
                       style.letters, drawn);
}

}  // namespace DemoTool
