// The text run cache: one texture per entry, taken back from the entry used
// longest ago, and the rasteriser that expands a run's 4-bit glyph coverage
// into white texels of that alpha.
#include <cstring>
#include <new>

#include "engine/core/memory.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "framework/core/text_helpers.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;
using Zizuz::PRendering::PTextureMapping;

namespace {

constexpr std::uint32_t kCheckerA = 0xFF00F000u;
constexpr std::uint32_t kCheckerB = 0xFF008000u;
constexpr std::int32_t kCheckerSquare = 16;

// The texture's next copy mapped for writing; false (nothing held) when it
// cannot be mapped.
bool mapForWriting(PTexture2D& texture, PTextureMapping& mapping, std::uint32_t& copy) {
    mapping = PTextureMapping{};
    if (PTexture2D::mapNextBuffer(texture, mapping, &copy) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // A mapping without a first level is undone here, because callers return on false without
    // unmapping.
    if (mapping.m_levelCount == 0 || mapping.m_levels[0] == nullptr) {
        (void)texture.unmapCopy(copy);
        return false;
    }
    return true;
}

void fillChecker(PTexture2D& texture) {
    PTextureMapping mapping;
    std::uint32_t copy = 0;
    if (!mapForWriting(texture, mapping, copy)) {
        return;
    }
    for (std::uint32_t y = 0; y < texture.m_height; ++y) {
        // Rows are stepped by the mapping's pitch, which can be larger than four bytes times the
        // width.
        auto* row = reinterpret_cast<std::uint32_t*>(mapping.m_levels[0] + std::size_t{y} * mapping.m_rowPitches[0]);
        for (std::uint32_t x = 0; x < texture.m_width; ++x) {
            // The parity of the two square numbers picks the colour: texel (16, 0) gives 1 + 0,
            // odd, so kCheckerB; texel (16, 16) gives 2, so kCheckerA.
            row[x] = ((x / kCheckerSquare + y / kCheckerSquare) & 1) == 0 ? kCheckerA : kCheckerB;
        }
    }
    (void)texture.unmapCopy(copy);
}

}  // namespace

// Replaces any earlier cache. The texture height is the cell size rounded up to a power of two, at
// most 1024, and the width is 16 or 8 times that, at most 4096: a cell of 40 gives 1024 x 64, one
// of 100 gives 1024 x 128. True means the entry arrays exist; single entries may still lack a
// texture.
bool FontMgr::createTextCache(std::int32_t count, std::int32_t cellSize) {
    releaseTextCache();
    std::int32_t height = 1;
    while (height < cellSize && height < 1024) {
        height <<= 1;
    }
    std::int32_t width = height <= 64 ? height * 16 : height * 8;
    width = width > 4096 ? 4096 : width;
    m_cacheTextureHeight = height;
    m_cacheTextureWidth = width;
    if (count <= 0) {
        return false;
    }
    void* memory = Zizuz::PMemoryBase::operator new(sizeof(TextRunEntry) * static_cast<std::size_t>(count));
    if (memory == nullptr) {
        return false;
    }
    m_runKeys = static_cast<std::uint32_t*>(Zizuz::PMemoryBase::operator new(sizeof(std::uint32_t) * static_cast<std::size_t>(count)));
    if (m_runKeys == nullptr) {
        // Entries and keys exist together or not at all, since releaseTextCache() frees the keys
        // only when there are entries.
        Zizuz::PMemoryBase::operator delete(memory);
        return false;
    }
    m_runCache = static_cast<TextRunEntry*>(memory);
    m_runCacheCount = count;
    Zizuz::PRendering::PTextureFormatBase* format = Zizuz::PRendering::findBuiltInTextureFormat("ARGB8");
    for (std::int32_t n = 0; n < count; ++n) {
        TextRunEntry* entry = ::new (static_cast<void*>(&m_runCache[n])) TextRunEntry();
        // m_runKeys mirrors the entries' keys under the same index, so a lookup scans a compact
        // array; whoever changes an entry's key must change both.
        m_runKeys[n] = entry->key;
        void* slot = m_cluster.create(1, PTexture2D::getStaticClassDescriptor(), 0);
        if (slot == nullptr) {
            // The entry stays in the array without a texture, and findRunEntry() passes over it
            // when it looks for one to reuse.
            continue;
        }
        auto* texture = static_cast<PTexture2D*>(static_cast<Zizuz::PBase*>(slot));
        if (texture->setDimensions(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), format, 0) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            (void)m_cluster.deleteObject(static_cast<Zizuz::PBase*>(texture));
            continue;
        }
        // One level, written by the CPU.
        texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
        (void)texture->updateMipCount();
        // Stored only once the texture has its size, so an entry never points to one that was
        // deleted above.
        entry->texture = texture;
        fillChecker(*texture);
    }
    return true;
}

// Also works without a cache: the count is then 0 and the pointer null. Each texture gives up its
// resources before the cluster deletes the object, and the members are reset so that a second call
// does nothing.
void FontMgr::releaseTextCache() {
    for (std::int32_t n = 0; n < m_runCacheCount; ++n) {
        if (PTexture2D* texture = m_runCache[n].texture) {
            texture->releaseResources();
            (void)m_cluster.deleteObject(static_cast<Zizuz::PBase*>(texture));
        }
    }
    if (m_runCache != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_runCache);
        Zizuz::PMemoryBase::operator delete(m_runKeys);
    }
    m_runCache = nullptr;
    m_runKeys = nullptr;
    m_runCacheCount = 0;
}

namespace {

// FNV-1a, a word at a time, over the run's glyph numbers, the pitches and the font.
std::uint32_t runKey(const std::int32_t* glyphs, std::int32_t count, std::int32_t fullPitch, std::int32_t halfPitch,
                     std::int32_t font) {
    // The order of the glyphs counts, as each value is mixed into the product of those before it.
    // Equal keys do not prove equal runs, so findRunEntry() still compares the contents.
    std::uint32_t key = 2166136261u;
    const auto mix = [&key](std::int32_t value) { key = (key ^ static_cast<std::uint32_t>(value)) * 16777619u; };
    for (std::int32_t n = 0; n < count; ++n) {
        mix(glyphs[n]);
    }
    mix(fullPitch);
    mix(halfPitch);
    mix(font);
    return key;
}

}  // namespace

// Returns the entry holding this run in the current font, rasterising it into the least recently
// used entry if none does. Null means no current font or no entry that may be overwritten. The
// count must stay below kGlyphCapacity, because a -1 is stored behind the last glyph.
TextRunEntry* FontMgr::findRunEntry(const std::int32_t* glyphs, std::int32_t count) {
    const FontSlot* slot = currentSlot();
    if (slot == nullptr) {
        return nullptr;
    }
    // The clock goes on at 1 after wrapping, so no entry is stamped 0 here.
    if (++m_useClock == 0) {
        m_useClock = 1;
    }
    // Most runs of a frame were drawn the frame before: the keys find them
    // without comparing glyphs entry by entry.
    const std::uint32_t key = runKey(glyphs, count, slot->fullPitch, slot->halfPitch, m_currentFont);
    for (std::int32_t n = 0; n < m_runCacheCount; ++n) {
        if (m_runKeys[n] != key) {
            continue;
        }
        TextRunEntry& entry = m_runCache[n];
        // The pitches are compared as well as the font, since they change the glyph positions in
        // the texture. The -1 at the count makes sure that the cached run ends here too and is not
        // merely a longer one with the same beginning.
        if (entry.font == m_currentFont && entry.fullPitch == slot->fullPitch &&
            entry.halfPitch == slot->halfPitch &&
            std::memcmp(entry.glyphs, glyphs, sizeof(std::int32_t) * static_cast<std::size_t>(count)) == 0 &&
            entry.glyphs[count] == -1) {
            entry.stamp = m_useClock;
            return &entry;
        }
    }
    TextRunEntry* victim = nullptr;
    std::uint32_t oldest = 0;
    // Writing a texture that the list being recorded draws from would wait
    // for the render thread to draw that list, which it only gets when this
    // frame is done: such an entry is no victim.
    const std::uint32_t recording = getSpriteDrawListNumber() + 1;
    for (std::int32_t n = 0; n < m_runCacheCount; ++n) {
        TextRunEntry& entry = m_runCache[n];
        // An entry without a texture could never be drawn.
        const std::uint32_t age = m_useClock - entry.stamp;
        // The age is an unsigned difference and so survives a wrap of the clock: clock 5 and stamp
        // 0xFFFFFFFE give 7. Among equally old entries the first one wins.
        if (entry.texture != nullptr && age > oldest && entry.drawnInList != recording) {
            oldest = age;
            victim = &entry;
        }
    }
    if (victim == nullptr) {
        // Remembering the list number limits the message to one per draw list, however many runs
        // are refused.
        if (m_refusedInList != recording && m_runCacheCount > 0) {
            m_refusedInList = recording;
            frameworkLog(1, "FontMgr: all %d text cache entries are drawn in this frame; further texts are left out\n",
                         m_runCacheCount);
        }
        return nullptr;
    }
    // rasterizeRun() reads up to a -1, which the caller's array need not have, so the run is
    // copied and terminated first.
    std::int32_t run[TextRunEntry::kGlyphCapacity];
    std::memcpy(run, glyphs, sizeof(std::int32_t) * static_cast<std::size_t>(count));
    run[count] = -1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t lead = 0;
    (void)rasterizeRun(victim->texture, run, &width, &height, &lead);
    ++m_rasterizedRuns;
    std::memcpy(victim->glyphs, run, sizeof run);
    victim->width = width;
    victim->height = height;
    victim->stamp = m_useClock;
    victim->fullPitch = slot->fullPitch;
    victim->halfPitch = slot->halfPitch;
    victim->font = m_currentFont;
    victim->key = key;
    // The key array has to follow the entry, or the next lookup would miss this run and still
    // match the old one's key.
    m_runKeys[victim - m_runCache] = key;
    return victim;
}

// Draws the codes up to -1 from left to right into a cleared texture, each glyph starting from the
// pen the last one left. The outputs may be null. Without a font, texture or mapping it returns 0
// and still sets them, the height to the font size if there is a font.
std::int32_t FontMgr::rasterizeRun(PTexture2D* texture, const std::int32_t* codes, std::int32_t* outWidth,
                                   std::int32_t* outHeight, std::int32_t* outLead) {
    const FontSlot* slot = currentSlot();
    std::int32_t width = 0;
    std::int32_t lead = 0;
    PTextureMapping mapping;
    std::uint32_t copy = 0;
    if (slot == nullptr || texture == nullptr || !mapForWriting(*texture, mapping, copy)) {
        if (outWidth != nullptr) {
            *outWidth = 0;
        }
        if (outHeight != nullptr) {
            *outHeight = slot != nullptr ? fontSizeOf(*slot) : 0;
        }
        if (outLead != nullptr) {
            *outLead = 0;
        }
        return 0;
    }
    const auto textureWidth = static_cast<std::int32_t>(texture->m_width);
    const auto textureHeight = static_cast<std::int32_t>(texture->m_height);
    std::uint8_t* base = mapping.m_levels[0];
    const std::uint32_t pitch = mapping.m_rowPitches[0];
    // The glyph loop adds to the alpha already in a texel, so anything left from an earlier run
    // would show through.
    for (std::int32_t y = 0; y < textureHeight; ++y) {
        std::memset(base + std::size_t{static_cast<std::uint32_t>(y)} * pitch, 0, std::size_t{4} * textureWidth);
    }
    const std::uint32_t count = glyphCountOf(*slot);
    const bool fixed = slot->fullPitch > 0;
    std::int32_t pen = 0;
    for (const std::int32_t* code = codes; codes != nullptr && *code != -1; ++code) {
        // An unknown glyph number is skipped without moving the pen, so it leaves no gap.
        if (*code < 0 || static_cast<std::uint32_t>(*code) >= count) {
            continue;
        }
        const FontGlyph glyph = glyphOf(*slot, static_cast<std::uint32_t>(*code));
        std::int32_t bearing = glyph.bearing;
        std::int32_t advance = glyph.advance;
        if (fixed) {
            const std::int32_t cell = fixedCell(*slot, glyph);
            // A glyph whose own bearing and advance already fill the cell keeps them. Otherwise
            // each branch below makes the two add up to the cell, so the pen moves by one cell
            // whatever the alignment.
            if (cell != bearing + advance) {
                if ((glyph.flags & kGlyphAlignLeft) != 0) {
                    bearing = 0;
                    advance = cell;
                } else if ((glyph.flags & kGlyphAlignRight) != 0) {
                    // For a cell of 20 and a glyph 8 wide the bearing becomes 12 and the advance
                    // 8, which puts the glyph against the right edge.
                    bearing = cell - glyph.width;
                    advance = glyph.width;
                } else {
                    // The same glyph centred gets a bearing of 6 and an advance of 14.
                    bearing = (cell - glyph.width) >> 1;
                    advance = cell - bearing;
                }
            }
        }
        // The run ends at the first glyph that does not fit, rather than showing part of it. In a
        // texture 1024 wide a right edge of 1023 still fits and 1024 does not.
        if (glyph.width + bearing + pen > textureWidth - 1) {
            break;
        }
        std::int32_t left = pen + bearing;
        // A glyph reaching left of the texture is moved to column 0 and its bearing kept as the
        // lead. A first glyph with bearing -2 and advance 10 leaves the pen at 10, and the run
        // returns 10 - 2 = 8.
        if (left < 0) {
            left = 0;
            lead = bearing;
        }
        left = left > textureWidth ? textureWidth : left;
        const std::int32_t top = glyph.top < 0 ? 0 : glyph.top > textureHeight ? textureHeight : glyph.top;
        const std::int32_t bottom = top + glyph.height < textureHeight ? top + glyph.height : textureHeight;
        const std::int32_t columns = left + glyph.width < textureWidth ? glyph.width : textureWidth - left;
        for (std::int32_t y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t{static_cast<std::uint32_t>(y)} * pitch) + left;
            // Coverage is packed two texels a byte, low half first, with no padding between rows:
            // in a glyph 5 wide, row 1 starts at index 5, the high half of byte 2. Starting each
            // row from the full width keeps clipped columns from shifting the next row.
            std::uint32_t index = static_cast<std::uint32_t>(y - top) * static_cast<std::uint32_t>(glyph.width);
            for (std::int32_t x = 0; x < columns; ++x, ++index) {
                // Every texel of the glyph's box turns white, so that filtering at
                // the edges of the coverage blends towards white, not black.
                const std::uint32_t v = (glyph.bits[index >> 1] >> ((index & 1) * 4)) & 0xF;
                // On an empty texel coverage 15 gives 15 | 240 = 255 and coverage 8 gives 8 | 128
                // = 136, while 0 keeps the alpha there. Where glyphs overlap the sum can pass 255,
                // and without the limit it would lose its top bit in the shift.
                std::uint32_t alpha = ((row[x] >> 24) + v) | (v * 16);
                alpha = alpha > 255 ? 255 : alpha;
                row[x] = alpha << 24 | 0xFFFFFFu;
            }
        }
        // Counts from the clamped left edge, so a glyph moved to column 0 pushes the following
        // ones along with it.
        pen = left + advance;
    }
    width = pen < textureWidth ? pen : textureWidth;
    (void)texture->unmapCopy(copy);
    if (outWidth != nullptr) {
        *outWidth = width;
    }
    if (outHeight != nullptr) {
        *outHeight = fontSizeOf(*slot);
    }
    if (outLead != nullptr) {
        *outLead = lead;
    }
    return width + lead;
}
