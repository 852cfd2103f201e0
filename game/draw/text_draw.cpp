// Measuring glyph arrays and drawing them as cached runs: each run of at
// most 31 glyphs that fits a cache texture is one textured quad, on the
// virtual screen or through a caller's matrix.
#include <cmath>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/font_mgr.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"

namespace {

// Float to int by truncation, kept inside the int range (NaN gives 0).
std::int32_t truncToInt(float value) {
    // NaN is the one value unequal to itself. It has to be caught first, since both range tests
    // below are false for it.
    if (!(value == value)) {
        return 0;
    }
    // Converting a float outside the int range is undefined in C++. 2147483520 is the largest
    // float below 2^31, so the limit itself converts exactly.
    if (value >= 2147483520.0f) {
        return 2147483520;
    }
    if (value <= -2147483520.0f) {
        return -2147483520;
    }
    return static_cast<std::int32_t>(value);
}

// The glyph array of a text: on the stack below 256 bytes, else on the heap.
class CodeBuffer {
public:
    // The text must not be null. Both decoders use at least one byte per glyph, so the byte length
    // plus one for the closing -1 is always enough room.
    explicit CodeBuffer(const char* text) {
        std::size_t length = 0;
        while (text[length] != '\0') {
            ++length;
        }
        if (length < FontMgr::kStackCodes) {
            m_codes = m_stack;
            m_capacity = static_cast<std::int32_t>(FontMgr::kStackCodes);
            return;
        }
        const std::size_t count = length + 1 < 0x7FFFFFFF ? length + 1 : 0x7FFFFFFF;
        m_heap = static_cast<std::int32_t*>(Zizuz::PMemoryBase::operator new(sizeof(std::int32_t) * count));
        m_codes = m_heap;
        // A failed allocation shows as capacity 0. The decoders then write nothing, not even the
        // -1, so the callers test the capacity before they walk the codes.
        m_capacity = m_heap != nullptr ? static_cast<std::int32_t>(count) : 0;
    }
    ~CodeBuffer() {
        if (m_heap != nullptr) {
            Zizuz::PMemoryBase::operator delete(m_heap);
        }
    }
    // A copy would free the same heap block twice, and its m_codes could point into the other
    // object's stack array.
    CodeBuffer(const CodeBuffer&) = delete;
    CodeBuffer& operator=(const CodeBuffer&) = delete;

    std::int32_t* codes() { return m_codes; }
    std::int32_t capacity() const { return m_capacity; }

private:
    // Left uninitialised: the decoder fills it up to the closing -1, and nothing after that is
    // read.
    std::int32_t m_stack[FontMgr::kStackCodes];
    std::int32_t* m_heap = nullptr;
    // Points at m_stack or m_heap. m_heap stays null for a short text, which tells the destructor
    // that there is nothing to free.
    std::int32_t* m_codes = nullptr;
    std::int32_t m_capacity = 0;
};

}  // namespace

// Sums the glyphs up to the -1 in font units and scales once at the end. With no current font or
// null codes it returns 0 and leaves the outputs unwritten.
std::int32_t FontMgr::measureCodes(const std::int32_t* codes, float size, std::int32_t* outWidth,
                                   std::int32_t* outHeight, std::int32_t* outLead, float scale) const {
    const FontSlot* slot = currentSlot();
    if (slot == nullptr || codes == nullptr) {
        return 0;
    }
    const std::uint32_t count = glyphCountOf(*slot);
    std::int32_t width = 0;
    std::int32_t lead = 0;
    for (const std::int32_t* code = codes; *code != -1; ++code) {
        // Numbers the font does not hold add no width, as in drawCodes, so measuring and drawing
        // agree on them.
        if (*code < 0 || static_cast<std::uint32_t>(*code) >= count) {
            continue;
        }
        const FontGlyph glyph = glyphOf(*slot, static_cast<std::uint32_t>(*code));
        // The same three cases stand in drawCodes; change both together. A negative bearing at the
        // start is kept apart as lead. Example: bearing -2, advance 10, then bearing 1, advance 9
        // give lead -2 and width 20.
        if (slot->fullPitch > 0) {
            width += fixedCell(*slot, glyph);
        } else if (width == 0 && glyph.bearing < 0) {
            lead = glyph.bearing;
            width += glyph.advance;
        } else {
            width += glyph.bearing + glyph.advance;
        }
    }
    // Turns font units into the asked size: size 24 with a font of 48 and scale 1 gives 0.5. The
    // scale widens the text but does not enter the height below.
    const float factor = size * scale / static_cast<float>(fontSizeOf(*slot));
    if (outWidth != nullptr) {
        *outWidth = truncToInt(static_cast<float>(width) * factor);
    }
    if (outHeight != nullptr) {
        *outHeight = truncToInt(size);
    }
    if (outLead != nullptr) {
        *outLead = truncToInt(static_cast<float>(lead) * factor);
    }
    // The sum is truncated once, so it can differ from outWidth plus outLead. With lead -1, width
    // 20 and factor 0.5 it is 9, while the outputs are 10 and 0.
    return truncToInt(static_cast<float>(lead) * factor + static_cast<float>(width) * factor);
}

// Only result 2 takes the Shift-JIS path. ASCII and unrecognised text go through the UTF-8
// decoder, which reads ASCII unchanged. A null text leaves the outputs unwritten.
std::int32_t FontMgr::measureText(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                  std::int32_t* outLead, float scale) const {
    if (text == nullptr) {
        return 0;
    }
    return detectTextEncoding(text) == 2 ? measureTextSjis(text, size, outWidth, outHeight, outLead, scale)
                                         : measureTextUtf8(text, size, outWidth, outHeight, outLead, scale);
}

// For callers that already know the encoding. The font is tested before the buffer is built, which
// spares a heap allocation that could give no result.
std::int32_t FontMgr::measureTextSjis(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                      std::int32_t* outLead, float scale) const {
    if (text == nullptr || currentSlot() == nullptr) {
        return 0;
    }
    CodeBuffer buffer(text);
    (void)decodeSjis(buffer.codes(), text, buffer.capacity(), nullptr);
    return buffer.capacity() > 0 ? measureCodes(buffer.codes(), size, outWidth, outHeight, outLead, scale) : 0;
}

std::int32_t FontMgr::measureTextUtf8(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                      std::int32_t* outLead, float scale) const {
    if (text == nullptr || currentSlot() == nullptr) {
        return 0;
    }
    CodeBuffer buffer(text);
    (void)decodeUtf8(buffer.codes(), text, buffer.capacity(), nullptr);
    return buffer.capacity() > 0 ? measureCodes(buffer.codes(), size, outWidth, outHeight, outLead, scale) : 0;
}

namespace {

// Hands the chosen fill pattern to the next draw as its second texture, laid
// over a glyph quad that shows (0, 0)-(u1, v1) of the cache texture; the
// draw flags that multiply it in (0 without a pattern).
std::uint32_t applyFillPattern(const FontFillPattern* pattern, float u1, float v1) {
    // A zero extent would divide by zero below, so such a quad is drawn without the pattern.
    if (pattern == nullptr || pattern->texture == nullptr || u1 <= 0.0f || v1 <= 0.0f) {
        return 0;
    }
    // These parameters are shared state that the next draw picks up, so a call to this function
    // must be followed directly by the draw it is meant for.
    SpritePendingTexture& second = getSpritePendingParameters().second;
    second.texture = pattern->texture;
    // The quad's coordinates are the cache texture's, bottom-up: its top row
    // is v 1 and its bottom row 1 - v1.
    const float su = (pattern->uv[2] - pattern->uv[0]) / u1;
    // Scale and shift map the quad's v range onto the pattern's. With the whole pattern and v1
    // 0.25, sv is 4 and the shift -3, so v 1 gives 1 and v 0.75 gives 0.
    const float sv = (pattern->uv[3] - pattern->uv[1]) / v1;
    second.uvShift[0] = su;
    second.uvShift[1] = sv;
    second.uvShift[2] = pattern->uv[0];
    second.uvShift[3] = 1.0f - pattern->uv[1] - sv;
    return kSpriteFlagMultiTexture;
}

// The 3D technique that multiplies the second texture in.
std::int32_t multiplyTechnique3D() {
    // The search by name runs on the first call only, and the static keeps its result.
    static const std::int32_t technique = [] {
        for (std::int32_t n = GenericTechnique::kFirstMultiTexture3D; n <= GenericTechnique::kLastMultiTexture3D; ++n) {
            if (std::strcmp(kGenericTechniques[n], "PositionNormalTextureColor3DMT_M_x__x__") == 0) {
                return n;
            }
        }
        // Without a technique of that name the text is drawn with the plain one, so the pattern is
        // not multiplied in.
        return GenericTechnique::kPositionNormalTextureColor3D;
    }();
    return technique;
}

}  // namespace

// Returns the distance the pen moved, truncated, not the end position. The unnamed float is the
// depth that the text functions pass on; it has no effect here.
std::int32_t FontMgr::drawCodes(const float* matrix, float x, float y, const std::int32_t* codes,
                                std::uint32_t colour, float, float alpha, float size, float scale) {
    const FontSlot* slot = currentSlot();
    if (slot == nullptr || codes == nullptr || codes[0] == -1) {
        return 0;
    }
    const std::uint32_t count = glyphCountOf(*slot);
    const std::int32_t fontSize = fontSizeOf(*slot);
    // NaN fails both comparisons and passes through, but truncToInt turns it into 0 below, so the
    // text is then fully transparent.
    alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    // Red is bits 16 to 23, then green and blue; the top byte is ignored because alpha comes
    // separately. Alpha is cut to steps of 1/255: 0.5 becomes 127/255.
    const float tint[4] = {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                           static_cast<float>(truncToInt(alpha * 255.0f)) / 255.0f};
    // Keeps half a font size free at the right of the cache texture: a texture 512 wide and a font
    // of 48 give a limit of 488.
    const std::int32_t limit = m_cacheTextureWidth - fontSize / 2;
    const float factor = size * scale / static_cast<float>(fontSize);
    const float startX = x;
    // Through a matrix every run is placed from the first run's place: the
    // matrix holds the text's start, the runs after the first move along it.
    float firstRunX = 0.0f;
    bool firstRun = true;
    const std::int32_t* next = codes;
    while (*next != -1) {
        // Cut the next run: as many glyphs as stay below the limit, at most 31.
        const std::int32_t* run = next;
        std::int32_t runCount = 0;
        std::int32_t runWidth = 0;
        std::int32_t lead = 0;
        while (*next != -1 && runCount < static_cast<std::int32_t>(TextRunEntry::kGlyphCapacity) - 1) {
            std::int32_t add = 0;
            std::int32_t glyphLead = 0;
            if (*next >= 0 && static_cast<std::uint32_t>(*next) < count) {
                const FontGlyph glyph = glyphOf(*slot, static_cast<std::uint32_t>(*next));
                if (slot->fullPitch > 0) {
                    add = fixedCell(*slot, glyph);
                } else if (runWidth == 0 && glyph.bearing < 0) {
                    add = glyph.advance;
                    glyphLead = glyph.bearing;
                } else {
                    add = glyph.bearing + glyph.advance;
                }
            }
            // The first glyph is taken however wide it is; otherwise a glyph beyond the limit
            // would stop the outer loop from ever moving on. A glyph refused here opens the next
            // run.
            if (runCount > 0 && runWidth + add >= limit) {
                break;
            }
            // Stored only after the glyph is accepted, so a refused one cannot shift this run.
            if (glyphLead != 0) {
                lead = glyphLead;
            }
            runWidth += add;
            ++runCount;
            ++next;
        }
        TextRunEntry* entry = findRunEntry(run, runCount);
        // The run is skipped without moving the pen. next already stands behind it, so the loop
        // still ends.
        if (entry == nullptr) {
            continue;
        }
        x += static_cast<float>(lead) * factor;
        // Taken after the lead was added, so the first run drawn through a matrix has offset 0.
        if (firstRun) {
            firstRunX = x;
            firstRun = false;
        }
        // The quad shows one texel column more than the pen moves by at the loop's end, so
        // neighbouring runs overlap by that column.
        const float quadWidth = static_cast<float>(entry->width + 1) * factor;
        float texels = static_cast<float>(entry->width + 1);
        // Example: 101 texels at factor 0.5 would cover 50.5 pixels. The fraction 0.5 takes off
        // one texel, so 50 pixels show 100 texels. The lower bound on the factor keeps the
        // division from blowing up.
        const float fraction = quadWidth - static_cast<float>(truncToInt(quadWidth));
        if (fraction != 0.0f && factor > 0.001f) {
            // trunc(G) pixels show exactly the texels at the factor's rate.
            texels -= fraction / factor;
        }
        const float u1 = texels / static_cast<float>(m_cacheTextureWidth);
        // The rasteriser writes the run top-down from the texture's first
        // row, so the quad shows rows 0 to h of H with row 0 at its top;
        // a rectangle taken from the texture's last row instead would cut
        // the tops of tall letters by H - h rows.
        const float v1 = static_cast<float>(entry->height) / static_cast<float>(m_cacheTextureHeight);
        // When the run cannot be drawn now, the pen still moves on, so the returned width does not
        // depend on whether anything was drawn.
        if (entry->texture != nullptr && entry->texture->isCreated() && m_frameDepth == 1) {
            entry->drawnInList = getSpriteDrawListNumber() + 1;
            if (matrix == nullptr) {
                // Called directly before the draw that uses the pattern. The corners are truncated
                // to match the texel count trimmed above.
                const std::uint32_t flags = applyFillPattern(m_fillPattern, u1, v1);
                (void)drawTextureRect(entry->texture, x, y, x + static_cast<float>(truncToInt(quadWidth)),
                                      y + static_cast<float>(truncToInt(size)), 0.0f, 0.0f, u1, v1, 0.0f, tint, nullptr,
                                      nullptr, flags);
            } else {
                float local[16];
                float placed[16];
                // The trimmed texels times the factor give the same whole width as on the screen
                // path. The alignment values put the run's left edge on the matrix origin. y plays
                // no part on this path.
                makeTextMatrix(local, texels * factor, size, 1, 3);
                float along = 0.0f;
                float unused = 0.0f;
                // Converts the distance from the first run into the units makeTextMatrix uses, so
                // it can be added to the translation.
                toScreen(x - firstRunX, 0.0f, &along, &unused);
                local[12] += along;
                // The offset is already in local here, so later runs follow the caller's rotation
                // and scale instead of sliding along the screen.
                SpriteMatrix::multiply(placed, local, matrix);
                // The call also sets the pending second texture, so it has to run before the draw;
                // its result only picks the technique.
                const bool filled = applyFillPattern(m_fillPattern, u1, v1) != 0;
                (void)drawQuad3D(entry->texture, 0.0f, 0.0f, u1, v1, tint, nullptr, placed,
                                 filled ? multiplyTechnique3D() : GenericTechnique::kPositionNormalTextureColor3D);
            }
        }
        x += static_cast<float>(entry->width) * factor;
    }
    return truncToInt(x - startX);
}

// Chooses the decoder exactly as measureText does, so a text is measured and drawn with the same
// glyphs.
std::int32_t FontMgr::drawText(const float* matrix, float x, float y, const char* text, std::uint32_t colour,
                               float depth, float alpha, float size, float scale) {
    if (text == nullptr) {
        return 0;
    }
    return detectTextEncoding(text) == 2 ? drawTextSjis(matrix, x, y, text, colour, depth, alpha, size, scale)
                                         : drawTextUtf8(matrix, x, y, text, colour, depth, alpha, size, scale);
}

// Decodes into a temporary buffer that is released on return, so drawCodes has to finish with the
// codes before then.
std::int32_t FontMgr::drawTextSjis(const float* matrix, float x, float y, const char* text, std::uint32_t colour,
                                   float depth, float alpha, float size, float scale) {
    if (text == nullptr || currentSlot() == nullptr) {
        return 0;
    }
    CodeBuffer buffer(text);
    (void)decodeSjis(buffer.codes(), text, buffer.capacity(), nullptr);
    return buffer.capacity() > 0 ? drawCodes(matrix, x, y, buffer.codes(), colour, depth, alpha, size, scale) : 0;
}

std::int32_t FontMgr::drawTextUtf8(const float* matrix, float x, float y, const char* text, std::uint32_t colour,
                                   float depth, float alpha, float size, float scale) {
    if (text == nullptr || currentSlot() == nullptr) {
        return 0;
    }
    CodeBuffer buffer(text);
    (void)decodeUtf8(buffer.codes(), text, buffer.capacity(), nullptr);
    return buffer.capacity() > 0 ? drawCodes(matrix, x, y, buffer.codes(), colour, depth, alpha, size, scale) : 0;
}

// With rawCoords the units stay and y changes sign; otherwise both axes are divided by 540, so 270
// becomes 0.5.
void FontMgr::toScreen(float x, float y, float* outX, float* outY) const {
    *outX = rawCoords ? x : x / 540.0f;
    *outY = rawCoords ? -y : y / 540.0f;
}

void FontMgr::makeTextMatrix(float* out, float width, float height, std::int32_t hAlign, std::int32_t vAlign) const {
    const float sx = rawCoords ? width : width / 540.0f;
    const float sy = rawCoords ? -height : height / 540.0f;
    // The shift is a share of the scaled size: width 108 without rawCoords gives sx 0.2, and
    // hAlign 1 moves it by 0.1. Other values than 1 and 2 give no shift.
    const float hx = hAlign == 1 ? 0.5f : hAlign == 2 ? -0.5f : 0.0f;
    // sy is negative with rawCoords, so the same vAlign moves the other way there: height 40 and
    // vAlign 3 give +20.
    const float vy = vAlign == 3 ? -0.5f : vAlign == 4 ? 0.5f : 0.0f;
    // Has to come first: drawCodes passes an uninitialised array, and the translation is written
    // over the scaling matrix afterwards.
    SpriteMatrix::scaling(out, sx, sy, 1.0f);
    out[12] = sx * hx;
    out[13] = sy * vy;
    out[14] = 0.0f;
}
