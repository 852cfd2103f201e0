// The number widget's glyph mesh and its outlined draw.
#include "game/ui/ui_num.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// The vertex layout is position x, y, z, texture u, v, then red, green, blue and alpha. buildText
// fills vertices in this order.
constexpr std::uint32_t kFloatsPerVertex = 9;
// Brightness of the leading digits that dimReference marks as padding.
constexpr float kDimmed = 0.6f;

}  // namespace

// The count word also carries an ownership flag. Entries marked as not owned belong to someone
// else and must not be freed here.
UIItem_Num::~UIItem_Num() {
    if ((spacing.count & BitmapSpacingTable::kNotOwned) == 0) {
        delete[] spacing.entries;
    }
    spacing = BitmapSpacingTable{};
}

// The order matters: buildText refuses to work without a texture, so sprite and texture are set
// before the first setText. If no sprite can be made the widget is still returned, but it builds
// no mesh and draws nothing.
UIItem_Num* UIItem_Num::create(UIItem* parentItem, float u, float v, float cellWidth, float cellHeight, float step,
                               std::int16_t alignment, float x, float y, PTexture2D* texture, float alpha) {
    UIItem_Num* item = new UIItem_Num;
    if (item == nullptr) {
        return nullptr;
    }
    item->glyphU = u;
    item->glyphV = v;
    item->glyphWidth = cellWidth;
    item->glyphHeight = cellHeight;
    item->advance = step;
    item->align = alignment;
    if (item->makeSprite()) {
        // The sprite is created at its full vertex count with zeros. Later texts replace the
        // contents and never the size, whatever their length.
        static const float kZeroed[kVertexCount * kFloatsPerVertex] = {};
        (void)item->sprite->createSprite(nullptr, kZeroed, kVertexCount, nullptr, 0, 2, 1);
        item->sprite->m_texture = texture;
    }
    item->moveTo(x, y, 0.0f, 0);
    item->setText("0");
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    item->addFlags(kParentAddColour);
    return item;
}

void UIItem_Num::setNumber(std::int32_t number) {
    value = number;
    setText("%d", number);
}

// Formats into a fixed buffer, so longer text is cut to kTextCapacity - 1 characters.
void UIItem_Num::setText(const char* format, ...) {
    char text[kTextCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // The text no longer comes from setNumberText, so its remembered format is dropped; otherwise
    // a later call with the old format and number would be skipped and leave this text standing.
    numberFormat = nullptr;
    (void)buildText(text);
}

// A cheap path for callers that set the same number again and again: it returns before any
// formatting. The format is compared by address, so it should be a string whose contents do not
// change.
void UIItem_Num::setNumberText(const char* format, std::int32_t number) {
    if (numberFormat == format && numberShown == number && builtDimReference == dimReference) {
        return;
    }
    char text[kTextCapacity];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof(text), format, number);
#pragma GCC diagnostic pop
    const bool shown = buildText(text);
    // After a failed build the format is forgotten, so the next call with the same number tries
    // again.
    numberFormat = shown ? format : nullptr;
    numberShown = number;
}

// Rebuilds the whole glyph mesh from the text. It returns true when the text is on show, also when
// it already was, and false when there is no sprite, texture or buffer; the previous text then
// stays.
bool UIItem_Num::buildText(const char* text) {
    CustomSprite* target = getSprite();
    PTexture2D* texture = target != nullptr ? target->m_texture : nullptr;
    if (texture == nullptr) {
        return false;
    }
    if (std::strcmp(text, shownText) == 0 && builtDimReference == dimReference) {
        return true;
    }
    const std::uint32_t bytes = kVertexCount * kFloatsPerVertex * sizeof(float);
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(bytes);
    if (buffer == nullptr) {
        Zizuz::logPrintf(1, "UIItem_Num::setText: no free temporary buffer; \"%s\" is kept\n", shownText);
        return false;
    }
    // Recorded only once a buffer is in hand, so running out of buffers does not make the new text
    // look already built.
    builtDimReference = dimReference;
    std::snprintf(shownText, sizeof(shownText), "%s", text);
    float* vertices = reinterpret_cast<float*>(buffer);
    // The zeros are needed later: unused vertices get only x and y, and their alpha must be 0.
    std::memset(vertices, 0, bytes);

    const std::int32_t length = static_cast<std::int32_t>(std::strlen(shownText));
    std::int32_t dimmedBefore = 0;
    if (dimReference != -1) {
        char digits[16];
        // Characters beyond the reference's own digit count are dimmed. "0045" with reference 45
        // gives 4 - 2 = 2, so the two zeros are dark. A longer reference gives a negative result
        // and dims nothing.
        dimmedBefore = length - std::snprintf(digits, sizeof(digits), "%d", dimReference);
    }
    const float s = numScale;
    const float qw = s * glyphWidth;
    const float qh = s * glyphHeight;
    float width = static_cast<float>(length) * s * advance;
    // Left-aligned text does not use the width, so the spacing is added only for the other
    // alignments. The first glyph's leading space is left out, just as the placing loop below
    // leaves it out.
    if (spacing.size() != 0 && align != 0) {
        for (std::int32_t n = 0; n < length; ++n) {
            if (const BitmapGlyphSpacing* entry = spacing.find(bitmapGlyphIndex(shownText[n]))) {
                width += s * entry->after;
                if (n != 0) {
                    width += s * entry->before;
                }
            }
        }
    }
    float x = 0.0f;
    // Alignment 1 centres across, 2 ends at the origin, and 3 centres both ways; other values
    // start at the origin.
    if (align == 1 || align == 3) {
        x = -width / 2.0f;
    } else if (align == 2) {
        x = -width;
    }
    const float top = align == 3 ? -qh / 2.0f : 0.0f;
    const float bottom = align == 3 ? qh / 2.0f : qh;
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    // A texture too narrow for ten cells holds digits 0 to 4 above 5 to 9. With cells 32 wide and
    // a texture of 256, glyph 7 is read from column 2 of the second row.
    const bool twoRows = tw < 10.0f * glyphWidth;
    std::uint32_t written = 0;
    std::uint32_t quads = 0;
    bool undimmed = true;
    for (std::int32_t n = 0; n < length; ++n) {
        const std::int32_t glyph = bitmapGlyphIndex(shownText[n]);
        // A character without a glyph still takes one step, which leaves a gap, but makes no
        // vertices and no quad.
        if (glyph == -1) {
            x += s * advance;
            continue;
        }
        float after = 0.0f;
        if (const BitmapGlyphSpacing* entry = spacing.find(glyph)) {
            if (n > 0) {
                x += s * entry->before;
            }
            after = s * entry->after;
        }
        float u = glyph * glyphWidth + glyphU;
        float v = glyphV;
        if (twoRows && glyph >= 5) {
            u = (glyph - 5) * glyphWidth + glyphU;
            v = glyphV + glyphHeight;
        }
        const float b = n < dimmedBefore ? kDimmed : 1.0f;
        const float left = u / tw;
        const float right = (u + glyphWidth) / tw;
        const float vTop = v / th;
        const float vBottom = (v + glyphHeight) / th;
        const float corners[6][4] = {{x, top, left, vTop},          {x, bottom, left, vBottom},
                                     {x + qw, bottom, right, vBottom}, {x, top, left, vTop},
                                     {x + qw, bottom, right, vBottom}, {x + qw, top, right, vTop}};
        for (const auto& c : corners) {
            float* out = &vertices[written++ * kFloatsPerVertex];
            const float vertex[kFloatsPerVertex] = {c[0], c[1], 0.0f, c[2], c[3], b, b, b, 1.0f};
            std::memcpy(out, vertex, sizeof(vertex));
        }
        // The same glyph as a white quad, its first corner the lower left.
        glyphQuads[quads++] = SpriteQuadShape{x, bottom, qw, top - bottom, left, vBottom, right - left, vTop - vBottom};
        // One dimmed glyph is enough to rule out the quad list, whose shapes carry no brightness.
        undimmed = undimmed && b == 1.0f;
        x += s * advance + after;
    }
    // The unused slots hold invisible triangles, so the buffer keeps its size.
    static const float kFiller[3][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (std::uint32_t n = written; n < kVertexCount; ++n) {
        float* out = &vertices[n * kFloatsPerVertex];
        out[0] = kFiller[n % 3][0];
        out[1] = kFiller[n % 3][1];
    }
    // An undimmed number's glyphs are white quads: drawn on the screen they
    // join the sprite renderer's quad batches (an outline's five draws one
    // batch), the mesh kept for every other draw.
    if (UIDraw::mesh(target, vertices, kVertexCount, nullptr, 0, 2) == 0 && undimmed) {
        target->setQuadList(glyphQuads, quads);
    }
    returnSpriteTemporaryBuffer(buffer);
    return true;
}

void UIItem_Num::render() {
    // A hidden number, or one under a hidden parent, draws nothing, as
    // every other widget.
    CustomSprite* s = getSprite();
    if (s == nullptr || isUIItemHidden(this)) {
        return;
    }
    // The world matrix is handed over at each draw, so the sprite follows the widget's current
    // place.
    s->m_camera3D = worldMatrix;
    // The outline is the number itself in black, drawn first so that the real one covers it. Style
    // 1 is a single copy one unit along both axes, style 2 four copies one unit to each side.
    if (outline == 1 || outline == 2) {
        float colour[4];
        float position[3];
        std::memcpy(colour, s->m_colour, sizeof(colour));
        std::memcpy(position, s->m_position, sizeof(position));
        // Only the colour turns black; the alpha is kept, so the outline fades together with the
        // number.
        s->setColor(0.0f, 0.0f, 0.0f, colour[3]);
        const float shifts[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
        if (outline == 1) {
            s->setPosition(position[0] + 1.0f, position[1] + 1.0f, position[2]);
            UIDraw::sprite(s);
        } else {
            for (const auto& d : shifts) {
                s->setPosition(position[0] + d[0], position[1] + d[1], position[2]);
                UIDraw::sprite(s);
            }
        }
        // Colour and position live in the sprite, not in the draw call. Without this the number
        // itself would come out black and shifted, and the shift would add up frame after frame.
        s->setColor(colour[0], colour[1], colour[2], colour[3]);
        s->setPosition(position[0], position[1], position[2]);
    }
    UIDraw::sprite(s);
}
