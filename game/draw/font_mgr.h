// The game's store of bitmap fonts: .itf font files in slots, the two
// Shift-JIS/UTF-8 code tables shared by every manager, the current font and
// its fixed pitch, and the text run cache through which strings become
// textured quads (text_cache.cpp, text_draw.cpp). One manager lives in the
// application; each takes an instance id from a program-wide map of 255.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

// One loaded font. A slot is loaded exactly when image is not null.
struct FontSlot {
    char name[64] = {};
    std::int32_t useCount = 0;
    std::uint8_t* image = nullptr;
    std::uint32_t imageSize = 0;
    const std::uint8_t* header = nullptr;
    const std::uint8_t* glyphIndex = nullptr;
    // Cell widths in this font's pixels; 0 proportional, a negative half
    // pitch half of the full one.
    std::int32_t fullPitch = 0;
    std::int32_t halfPitch = 0;
    // The glyph numbers of the ASCII codes, found once at loading: most of
    // the texts the game draws are mainly ASCII.
    std::int32_t asciiGlyphs[128] = {};
};

// One entry of the text run cache: a run of at most 31 glyphs rasterised
// into its own texture for one font and pitch.
struct TextRunEntry {
    static constexpr std::uint32_t kGlyphCapacity = 32;
    std::int32_t fullPitch = 0;
    std::int32_t halfPitch = 0;
    std::int32_t font = -1;
    std::uint32_t stamp = 0;
    std::int32_t glyphs[kGlyphCapacity] = {-1};
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A hash of the glyphs, pitches and font, checked before the glyphs.
    std::uint32_t key = 0;
    // 1 + the number of the sprite draw list the run was last drawn in, 0
    // when never drawn: a run drawn in the list still being recorded keeps
    // its texture until that list has gone to the render thread.
    std::uint32_t drawnInList = 0;
};

// A glyph's record as the reader hands it out; bits points at the packed
// 4-bit coverage (w x h values, low nibble first).
struct FontGlyph {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t top = 0;
    std::int16_t bearing = 0;
    std::int16_t advance = 0;
    std::uint16_t flags = 0;
    const std::uint8_t* bits = nullptr;
};
constexpr std::uint16_t kGlyphHalfWidth = 0x1;
constexpr std::uint16_t kGlyphAlignLeft = 0x2;
constexpr std::uint16_t kGlyphAlignRight = 0x4;

// A text-fill pattern the tagged text can select by id: the glyphs drawn
// while it is chosen are multiplied by the texture over the rectangle
// (fractions of the texture, top-down: left, top, right, bottom).
struct FontFillPattern {
    std::int32_t id = 0;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

class FontMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kMaxSlots = 4096;
    static constexpr std::uint32_t kMaxInstances = 255;
    static constexpr std::uint32_t kNameLength = 64;
    static constexpr std::uint32_t kFillPatternCapacity = 16;
    // Texts shorter than this decode into a stack array.
    static constexpr std::uint32_t kStackCodes = 256;
    static constexpr std::int32_t kIdeographicSpace = 0x3000;

    FontMgr() = default;
    ~FontMgr();
    FontMgr(const FontMgr&) = delete;
    FontMgr& operator=(const FontMgr&) = delete;

    // Null paths leave that table alone; 0 slots mean 1. A manager already
    // initialised is terminated first (keeping the tables).
    bool init(const char* sjisToUtf8Path, const char* utf8ToSjisPath, std::int32_t slotCount, std::int32_t runCount,
              std::int32_t cellSize);
    // The slot index, or -1 (missing, unreadable, damaged, taller than the
    // cache cell or no free slot).
    std::int32_t loadFont(const char* path);
    // The previously current index (-1 without a valid one); an index out of
    // range or naming an empty slot leaves no current font.
    std::int32_t selectFont(std::int32_t index);
    void setFixedPitch(std::int32_t fullPercent, std::int32_t halfPercent);
    // The glyph number of a code point in the current font, falling back to
    // U+3000 and then to glyph 0.
    std::int32_t findGlyph(std::int32_t code) const;
    // Width class of the first UTF-8 character: 0 none, 1 half, 2 full.
    std::int32_t readChar(const char* text, std::int32_t* outCode, std::int32_t* outLength) const;
    // Counts every change of any manager's fonts (init, load, select,
    // terminate): a width remembered with the count it was read at holds
    // while the count is the same.
    static std::uint32_t getFontChangeCount();
    bool createTextCache(std::int32_t count, std::int32_t cellSize);
    void releaseTextCache();
    void initRenderer() { m_frameDepth = 0; }
    void beginFrame() { ++m_frameDepth; }
    void endFrame() { --m_frameDepth; }
    // Releases fonts, cache and slots; freeTables frees the shared tables too.
    void terminate(bool freeTables);

    // ---- Decoding (text_decode.cpp): glyph numbers ended by -1 ----
    std::int32_t decodeSjis(std::int32_t* out, const char* text, std::int32_t capacity, std::int32_t* outBytes) const;
    std::int32_t decodeUtf8(std::int32_t* out, const char* text, std::int32_t capacity, std::int32_t* outBytes) const;

    // ---- Measuring and drawing (text_draw.cpp) ----
    std::int32_t measureCodes(const std::int32_t* codes, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                              std::int32_t* outLead, float scale) const;
    std::int32_t measureText(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                             std::int32_t* outLead, float scale) const;
    std::int32_t measureTextSjis(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                 std::int32_t* outLead, float scale) const;
    std::int32_t measureTextUtf8(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                 std::int32_t* outLead, float scale) const;
    std::int32_t drawCodes(const float* matrix, float x, float y, const std::int32_t* codes, std::uint32_t colour,
                           float depth, float alpha, float size, float scale);
    std::int32_t drawText(const float* matrix, float x, float y, const char* text, std::uint32_t colour, float depth,
                          float alpha, float size, float scale);
    std::int32_t drawTextSjis(const float* matrix, float x, float y, const char* text, std::uint32_t colour,
                              float depth, float alpha, float size, float scale);
    std::int32_t drawTextUtf8(const float* matrix, float x, float y, const char* text, std::uint32_t colour,
                              float depth, float alpha, float size, float scale);
    // Draws the glyphs into a cache texture (text_cache.cpp); width + lead.
    std::int32_t rasterizeRun(Zizuz::PRendering::PTexture2D* texture, const std::int32_t* codes,
                              std::int32_t* outWidth, std::int32_t* outHeight, std::int32_t* outLead);
    // Virtual-screen pixel lengths in the 3D sprite camera's units.
    void toScreen(float x, float y, float* outX, float* outY) const;
    void makeTextMatrix(float* out, float width, float height, std::int32_t hAlign, std::int32_t vAlign) const;

    // ---- Text-fill patterns ----
    // False when the list is full; a null rectangle is the whole texture.
    bool addFillPattern(std::int32_t id, Zizuz::PRendering::PTexture2D* texture, const float* uv = nullptr);
    // An id of 0 or less, or one not in the list, clears the choice.
    void selectFillPattern(std::int32_t id);
    const FontFillPattern* getFillPattern() const { return m_fillPattern; }
    // The first pattern of the id, or null.
    const FontFillPattern* findFillPattern(std::int32_t id) const;
    // Empties the list (and the choice).
    void clearFillPatterns();
    std::uint32_t getFillPatternCount() const { return m_fillPatternCount; }

    // ---- Reading ----
    bool isInitialized() const { return m_slots != nullptr; }
    std::int32_t getSlotCount() const { return m_slotCount; }
    const FontSlot* getSlot(std::int32_t index) const;
    std::int32_t getCurrentFont() const { return m_currentFont; }
    // The current slot, or null.
    const FontSlot* currentSlot() const;
    std::uint32_t getInstanceId() const { return m_instanceId; }
    std::int32_t getRunCacheCount() const { return m_runCacheCount; }
    const TextRunEntry* getRunEntry(std::int32_t n) const;
    std::uint32_t getUseClock() const { return m_useClock; }
    std::int32_t getCacheTextureWidth() const { return m_cacheTextureWidth; }
    std::int32_t getCacheTextureHeight() const { return m_cacheTextureHeight; }
    std::int32_t getCellSize() const { return m_cellSize; }
    std::int32_t getFrameDepth() const { return m_frameDepth; }
    Zizuz::PCluster& getCluster() { return m_cluster; }
    // How many runs were rasterised into the cache since init.
    std::uint32_t getRasterizedRuns() const { return m_rasterizedRuns; }

    // The glyph count and font size of a loaded slot.
    static std::uint32_t glyphCountOf(const FontSlot& slot);
    static std::int32_t fontSizeOf(const FontSlot& slot);
    // Glyph n of the slot (n below the count).
    static FontGlyph glyphOf(const FontSlot& slot, std::uint32_t n);

    // The shared Shift-JIS-to-UTF-8 table: its entry count (clamped to what
    // the file holds) and entries of 4 bytes; null without one.
    static std::int32_t sjisTableCount();
    static const std::uint8_t* sjisTableEntries();
    static bool hasUtf8ToSjisTable();

    std::int32_t defaultFont = -1;
    // Positions handed to the 3D text path are already in 3D units.
    bool rawCoords = false;

private:
    // The glyph number of a code in a loaded slot (see findGlyph); glyphIn
    // answers ASCII from the slot's table.
    static std::int32_t searchGlyph(const FontSlot& slot, std::int32_t code);
    static std::int32_t glyphIn(const FontSlot& slot, std::int32_t code);
    // The run's cache entry, rasterised when missing; null without a victim
    // (every entry drawn in the draw list being recorded, or no texture).
    TextRunEntry* findRunEntry(const std::int32_t* glyphs, std::int32_t count);
    // The cell width of a glyph under the slot's fixed pitch.
    static std::int32_t fixedCell(const FontSlot& slot, const FontGlyph& glyph);
    void emptySlot(FontSlot& slot);

    FontSlot* m_slots = nullptr;
    std::int32_t m_slotCount = 0;
    std::int32_t m_currentFont = -1;
    std::uint32_t m_instanceId = 0;
    std::int32_t m_runCacheCount = 0;
    TextRunEntry* m_runCache = nullptr;
    // The entries' keys side by side, for a short scan.
    std::uint32_t* m_runKeys = nullptr;
    std::uint32_t m_useClock = 1;
    std::int32_t m_cacheTextureWidth = 0;
    std::int32_t m_cacheTextureHeight = 0;
    std::int32_t m_requestedRunCount = 0;
    std::int32_t m_cellSize = 0;
    Zizuz::PCluster m_cluster;
    std::int32_t m_frameDepth = 0;
    std::uint32_t m_rasterizedRuns = 0;
    // 1 + the draw list in which a run last found no victim (logged once a list).
    std::uint32_t m_refusedInList = 0;
    // The text images the tagged text selects by key.
    FontFillPattern m_textImages[kFillPatternCapacity];
    std::uint32_t m_fillPatternCount = 0;
    const FontFillPattern* m_fillPattern = nullptr;
};

// Glyph records are read on every glyph of every run drawn: inline.
inline FontGlyph FontMgr::glyphOf(const FontSlot& slot, std::uint32_t n) {
    const std::uint8_t* entry = slot.glyphIndex + std::size_t{n} * 8 + 4;
    const std::uint32_t offset = std::uint32_t{entry[0]} | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16 |
                                 std::uint32_t{entry[3]} << 24;
    const std::uint8_t* record = slot.image + offset;
    const auto field = [record](int at) { return static_cast<std::uint16_t>(record[at] | record[at + 1] << 8); };
    FontGlyph glyph;
    glyph.width = static_cast<std::int16_t>(field(0));
    glyph.height = static_cast<std::int16_t>(field(2));
    glyph.top = static_cast<std::int16_t>(field(4));
    glyph.bearing = static_cast<std::int16_t>(field(6));
    glyph.advance = static_cast<std::int16_t>(field(8));
    glyph.flags = field(10);
    glyph.bits = record + 12;
    return glyph;
}

inline std::int32_t FontMgr::fixedCell(const FontSlot& slot, const FontGlyph& glyph) {
    std::int32_t cell = slot.fullPitch;
    if ((glyph.flags & kGlyphHalfWidth) != 0) {
        cell = slot.halfPitch < 0 ? slot.fullPitch / 2 : slot.halfPitch;
    }
    return cell > glyph.width ? cell : glyph.width;
}

inline std::int32_t FontMgr::glyphIn(const FontSlot& slot, std::int32_t code) {
    return code >= 0 && code < 128 ? slot.asciiGlyphs[code] : searchGlyph(slot, code);
}

// 0 nothing printable, 1 plain ASCII, 2 Shift-JIS, 3 UTF-8.
std::int32_t detectTextEncoding(const char* text);
// Byte length of one UTF-8 sequence (1 to 5), 0 at the end of the text.
std::int32_t decodeUtf8Char(const std::uint8_t* bytes, std::int32_t* outCode);
