// The font manager's slots, code tables, instance ids, glyph lookup and
// pitches. A font image is checked whole when it is loaded, so that every
// later read of its index and glyph records stays inside the file.
#include "game/draw/font_mgr.h"

#include <cstring>

#include "engine/core/memory.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"

namespace {

// Layout of a font image: the header, then index entries of a code (4 bytes) and a record offset
// (4 bytes, counted from the start of the image), then glyph records followed by their coverage.
// FontMgr::glyphOf in the header writes the 8, 4 and 12 out as plain numbers, so a change here
// must be made there too.
constexpr std::uint32_t kHeaderBytes = 64;
constexpr std::uint32_t kIndexEntryBytes = 8;
constexpr std::uint32_t kGlyphRecordBytes = 12;

// Program-wide: the instance ids taken, and the two code tables.
std::uint32_t s_instanceMap[8] = {};
// Shared by all managers: a table loaded by one init replaces the one every other manager reads.
std::uint8_t* s_sjisToUtf8 = nullptr;
std::uint32_t s_sjisToUtf8Size = 0;
std::uint8_t* s_utf8ToSjis = nullptr;
std::uint32_t s_utf8ToSjisSize = 0;
// Bumped on every change of a manager's fonts.
std::uint32_t s_fontChanges = 0;

// Built byte by byte as little-endian, so p needs no alignment; record offsets come from the file
// and may be odd. Each byte is widened before its shift, which keeps a top byte of 0x80 or more
// out of a sign bit.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int16_t readI16(const std::uint8_t* p) { return static_cast<std::int16_t>(readU16(p)); }

void freeBuffer(std::uint8_t*& buffer, std::uint32_t& size) {
    if (buffer != nullptr) {
        Zizuz::PMemoryBase::operator delete(buffer);
    }
    buffer = nullptr;
    size = 0;
}

// A table that cannot be opened is silently absent; one that opens replaces
// the table held before.
void loadTable(const char* path, std::uint8_t*& buffer, std::uint32_t& size) {
    if (path == nullptr) {
        return;
    }
    std::uint8_t* read = nullptr;
    // The new file is read completely before the old table is freed, so a failed read leaves the
    // held table in use.
    const std::uint32_t got = readWholeFile(path, &read, 0, 0);
    if (got == 0) {
        return;
    }
    freeBuffer(buffer, size);
    buffer = read;
    size = got;
}

// The smallest power of two not below the value: 24 gives 32, 32 stays 32, and 1 or less gives 1.
// The cap at 2^30 keeps the shift from overflowing.
std::int32_t nextPowerOfTwo(std::int32_t value) {
    std::int32_t power = 1;
    while (power < value && power < (1 << 30)) {
        power <<= 1;
    }
    return power;
}

// Why an image cannot be used, or null: the header and index must lie in
// the file, and every glyph record with its coverage too.
const char* checkFontImage(const std::uint8_t* image, std::uint32_t size) {
    if (size < kHeaderBytes) {
        return "shorter than its header";
    }
    if (readU16(image + 2) == 0) {
        return "a font size of 0";
    }
    // The sums are done in 64 bits because the count and offsets come from the file. A count of
    // 0x20000000 times 8 would wrap to 0 in 32 bits and pass the test.
    const std::uint64_t count = readU32(image + 8);
    if (kHeaderBytes + count * kIndexEntryBytes > size) {
        return "a glyph index past the end";
    }
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::uint64_t offset = readU32(image + kHeaderBytes + n * kIndexEntryBytes + 4);
        if (offset + kGlyphRecordBytes > size) {
            return "a glyph record past the end";
        }
        const std::int32_t w = readI16(image + offset);
        const std::int32_t h = readI16(image + offset + 2);
        if (w < 0 || h < 0) {
            return "a glyph of negative size";
        }
        // Two 4-bit values share a byte and an odd total rounds up: a 5 x 5 glyph has 25 values
        // and takes 13 bytes.
        const std::uint64_t bits = (std::uint64_t{static_cast<std::uint32_t>(w)} * static_cast<std::uint32_t>(h) + 1) / 2;
        if (offset + kGlyphRecordBytes + bits > size) {
            return "glyph coverage past the end";
        }
    }
    return nullptr;
}

}  // namespace

// The code tables are kept, since another manager may still be using them.
FontMgr::~FontMgr() { terminate(false); }

std::uint32_t FontMgr::getFontChangeCount() { return s_fontChanges; }

bool FontMgr::init(const char* sjisToUtf8Path, const char* utf8ToSjisPath, std::int32_t slotCount,
                   std::int32_t runCount, std::int32_t cellSize) {
    // A second init would lose the first one's slots and id.
    if (m_slots != nullptr || m_instanceId != 0 || m_runCache != nullptr) {
        terminate(false);
    }
    releaseTextCache();
    m_requestedRunCount = runCount;
    m_cellSize = cellSize > 0 ? nextPowerOfTwo(cellSize) : cellSize;
    m_useClock = 1;

    // Takes the lowest free id, one bit each in the map: id 37 is bit 5 of word 1. The search
    // starts at 1 because 0 means that the manager holds no id.
    std::uint32_t id = 1;
    while (id <= kMaxInstances && (s_instanceMap[id >> 5] & (1u << (id & 31))) != 0) {
        ++id;
    }
    if (id > kMaxInstances) {
        frameworkLog(2, "Instance count over!!\n");
        m_instanceId = 0;
        return false;
    }
    s_instanceMap[id >> 5] |= 1u << (id & 31);
    m_instanceId = id;

    m_currentFont = -1;
    ++s_fontChanges;
    m_slotCount = slotCount < 1 ? 1 : slotCount > kMaxSlots ? kMaxSlots : slotCount;
    void* memory = Zizuz::PMemoryBase::operator new(sizeof(FontSlot) * static_cast<std::size_t>(m_slotCount));
    if (memory == nullptr) {
        m_slotCount = 0;
        return false;
    }
    // The slots are built in place in raw memory, and terminate frees that memory without running
    // destructors. FontSlot must therefore stay free of members that need one.
    m_slots = static_cast<FontSlot*>(memory);
    for (std::int32_t n = 0; n < m_slotCount; ++n) {
        ::new (static_cast<void*>(&m_slots[n])) FontSlot();
    }
    // A table that fails to load does not fail init; hasUtf8ToSjisTable and sjisTableCount tell
    // whether one is there.
    loadTable(sjisToUtf8Path, s_sjisToUtf8, s_sjisToUtf8Size);
    loadTable(utf8ToSjisPath, s_utf8ToSjis, s_utf8ToSjisSize);
    return true;
}

std::int32_t FontMgr::loadFont(const char* path) {
    if (m_slots == nullptr || path == nullptr) {
        return -1;
    }
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    // The slot name is the file name without its folder, cut at the first dot: "font/Main.v2.itf"
    // becomes "Main".
    char name[kNameLength + 1] = {};
    for (std::uint32_t n = 0; n < kNameLength && base[n] != '\0' && base[n] != '.'; ++n) {
        name[n] = base[n];
    }
    // A font already loaded is matched by that name alone, ignoring case, so files of the same
    // name in two folders share one slot. The file is not opened again, and the slot keeps its
    // pitches.
    for (std::int32_t n = 0; n < m_slotCount; ++n) {
        FontSlot& slot = m_slots[n];
        if (slot.image != nullptr && _stricmp(slot.name, name) == 0) {
            ++slot.useCount;
            return n;
        }
    }
    // The free slot is only chosen here and is filled after the image has passed its checks, so a
    // refused file leaves the slots as they were.
    std::int32_t index = 0;
    while (index < m_slotCount && m_slots[index].image != nullptr) {
        ++index;
    }
    if (index == m_slotCount) {
        return -1;
    }
    std::uint8_t* image = nullptr;
    const std::uint32_t size = readWholeFile(path, &image, 0, 0);
    if (size == 0) {
        return -1;
    }
    if (size < 2 || readU16(image) <= 256) {
        Zizuz::PMemoryBase::operator delete(image);
        return -1;
    }
    if (const char* problem = checkFontImage(image, size)) {
        frameworkLog(1, "FontMgr::loadFont: \"%s\" is refused: %s\n", path, problem);
        Zizuz::PMemoryBase::operator delete(image);
        return -1;
    }
    FontSlot& slot = m_slots[index];
    std::memcpy(slot.name, name, sizeof slot.name);
    slot.name[kNameLength - 1] = '\0';
    slot.useCount = 1;
    slot.image = image;
    ++s_fontChanges;
    slot.imageSize = size;
    slot.header = image;
    slot.glyphIndex = image + kHeaderBytes;
    slot.fullPitch = 0;
    slot.halfPitch = 0;
    // searchGlyph reads the slot's header and index, so both must be set before this loop. Codes
    // the font lacks get the fallback glyph's number.
    for (std::int32_t code = 0; code < 128; ++code) {
        slot.asciiGlyphs[code] = searchGlyph(slot, code);
    }

    const std::int32_t fontSize = fontSizeOf(slot);
    // The first font loaded brings the run cache into being. If init was given no cell size, that
    // font's size becomes the cell size, so a first font of 24 asks for cells of 24. Once the
    // cache exists it is not rebuilt for a later font: one taller than the cell is refused.
    if (m_runCache == nullptr) {
        if (m_cellSize <= 0) {
            m_cellSize = fontSize;
        }
        if (m_cellSize < 4) {
            m_cellSize = 4;
        }
        if (fontSize <= m_cellSize && createTextCache(m_requestedRunCount, m_cellSize)) {
            return index;
        }
    } else if (fontSize <= m_cellSize) {
        return index;
    }
    // The slot already owns the image here, so emptySlot frees it; a separate delete would free it
    // twice.
    emptySlot(slot);
    return -1;
}

std::int32_t FontMgr::selectFont(std::int32_t index) {
    ++s_fontChanges;
    // Read before the change, so a caller can switch fonts for a while and hand the returned index
    // back to restore the old one.
    const std::int32_t previous = currentSlot() != nullptr ? m_currentFont : -1;
    m_currentFont = index >= 0 && index < m_slotCount && m_slots[index].image != nullptr ? index : -1;
    return previous;
}

// Pitches are percentages of each font's own size: 50 on a font of 24 gives 12. Only slots loaded
// now are touched; a font loaded afterwards starts with both pitches at 0.
void FontMgr::setFixedPitch(std::int32_t fullPercent, std::int32_t halfPercent) {
    for (std::int32_t n = 0; n < m_slotCount; ++n) {
        FontSlot& slot = m_slots[n];
        if (slot.image == nullptr) {
            continue;
        }
        const std::int32_t size = fontSizeOf(slot);
        slot.fullPitch = (fullPercent < 0 ? 0 : fullPercent * size) / 100;
        // A small percentage can round down to 0, which would mean proportional: 1 percent of 24
        // is 0, so it is raised to 1.
        if (fullPercent > 0 && slot.fullPitch < 1) {
            slot.fullPitch = 1;
        }
        // A negative value is stored as it is, because fixedCell reads it as half of the full
        // pitch.
        slot.halfPitch = halfPercent < 0 ? halfPercent : halfPercent * size / 100;
    }
}

std::int32_t FontMgr::findGlyph(std::int32_t code) const {
    const FontSlot* slot = currentSlot();
    if (slot == nullptr) {
        return 0;
    }
    return glyphIn(*slot, code);
}

// The index is a binary search tree laid out as an array, not a sorted list: entry k, counted from
// 1, has its smaller codes under 2k and its larger ones under 2k + 1. With 7 entries, a code at
// entry 5 is reached through 1, 2 and 5 and returns glyph 4. The file must keep this order or
// lookups miss.
std::int32_t FontMgr::searchGlyph(const FontSlot& font, std::int32_t code) {
    const FontSlot* slot = &font;
    const std::uint32_t count = glyphCountOf(*slot);
    for (std::int32_t wanted : {code, kIdeographicSpace}) {
        // 64 bits wide, so that doubling k near a very large count cannot wrap and keep the loop
        // running.
        std::uint64_t k = 1;
        while (k <= count) {
            const auto entry = static_cast<std::int32_t>(readU32(slot->glyphIndex + (k - 1) * kIndexEntryBytes));
            if (entry == wanted) {
                return static_cast<std::int32_t>(k - 1);
            }
            k = wanted < entry ? 2 * k : 2 * k + 1;
        }
        // The second pass would repeat the same failed search.
        if (code == kIdeographicSpace) {
            break;
        }
    }
    return 0;
}

std::int32_t FontMgr::readChar(const char* text, std::int32_t* outCode, std::int32_t* outLength) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t code = -1;
    std::int32_t length = 0;
    // Unlike the decoders, a stray continuation or an overlong lead is no character.
    if (bytes != nullptr && (bytes[0] & 0xC0) != 0x80 && bytes[0] < 0xFC) {
        length = decodeUtf8Char(bytes, &code);
        code = length != 0 ? code : -1;
    }
    // Code and length are written before the font is looked at, so a caller can step through text
    // even when no font is selected and the result is 0.
    if (outCode != nullptr) {
        *outCode = code;
    }
    if (outLength != nullptr) {
        *outLength = length;
    }
    const FontSlot* slot = currentSlot();
    if (code < 0 || slot == nullptr) {
        return 0;
    }
    const std::int32_t glyph = findGlyph(code);
    // findGlyph answers 0 even for a font without glyphs, so the number must be checked before its
    // record is read. For a character the font lacks, the width class is that of the fallback
    // glyph.
    if (static_cast<std::uint32_t>(glyph) >= glyphCountOf(*slot)) {
        return 0;
    }
    return (glyphOf(*slot, static_cast<std::uint32_t>(glyph)).flags & kGlyphHalfWidth) != 0 ? 1 : 2;
}

void FontMgr::emptySlot(FontSlot& slot) {
    ++s_fontChanges;
    if (slot.image != nullptr) {
        Zizuz::PMemoryBase::operator delete(slot.image);
    }
    // header and glyphIndex point into the freed image, so the whole slot is reset, not just the
    // image pointer.
    slot = FontSlot();
}

void FontMgr::terminate(bool freeTables) {
    ++s_fontChanges;
    for (std::int32_t n = 0; n < m_slotCount && m_slots != nullptr; ++n) {
        if (m_slots[n].image == nullptr) {
            continue;
        }
        if (m_currentFont == n) {
            m_currentFont = -1;
        }
        // Cached runs name their font by slot index, so those made with this font are unmarked
        // before the slot is emptied.
        for (std::int32_t e = 0; e < m_runCacheCount; ++e) {
            if (m_runCache[e].font == n) {
                m_runCache[e].font = -1;
                m_runCache[e].glyphs[0] = -1;
            }
        }
        emptySlot(m_slots[n]);
    }
    releaseTextCache();
    if (m_slots != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_slots);
        m_slots = nullptr;
    }
    m_slotCount = 0;
    m_currentFont = -1;
    // Gives the id back to the shared map for another manager to take. Zeroing it makes a second
    // terminate skip this step, which could otherwise clear a bit that is by then someone else's.
    if (m_instanceId != 0) {
        s_instanceMap[m_instanceId >> 5] &= ~(1u << (m_instanceId & 31));
        m_instanceId = 0;
    }
    clearFillPatterns();
    if (freeTables) {
        freeBuffer(s_sjisToUtf8, s_sjisToUtf8Size);
        freeBuffer(s_utf8ToSjis, s_utf8ToSjisSize);
    }
}

bool FontMgr::addFillPattern(std::int32_t id, Zizuz::PRendering::PTexture2D* texture, const float* uv) {
    if (m_fillPatternCount >= kFillPatternCapacity) {
        frameworkLog(1, "FontMgr::addFillPattern: the list of %u patterns is full\n", kFillPatternCapacity);
        return false;
    }
    // The list is a fixed array, so the pointer held in m_fillPattern stays valid as patterns are
    // added. An id added twice takes two places, but lookups keep finding the earlier one.
    FontFillPattern& pattern = m_textImages[m_fillPatternCount++];
    pattern = FontFillPattern{id, texture};
    if (uv != nullptr) {
        for (int n = 0; n < 4; ++n) {
            pattern.uv[n] = uv[n];
        }
    }
    return true;
}

const FontFillPattern* FontMgr::findFillPattern(std::int32_t id) const {
    for (std::uint32_t n = 0; n < m_fillPatternCount; ++n) {
        if (m_textImages[n].id == id) {
            return &m_textImages[n];
        }
    }
    return nullptr;
}

// Textures are only forgotten here, not released; they remain the business of whoever added them.
// The choice is dropped too, as it points into this list.
void FontMgr::clearFillPatterns() {
    for (std::uint32_t n = 0; n < m_fillPatternCount; ++n) {
        m_textImages[n] = FontFillPattern{};
    }
    m_fillPatternCount = 0;
    m_fillPattern = nullptr;
}

void FontMgr::selectFillPattern(std::int32_t id) {
    m_fillPattern = id > 0 ? findFillPattern(id) : nullptr;
}

// May return an empty slot; currentSlot is the one that also demands a loaded image.
const FontSlot* FontMgr::getSlot(std::int32_t index) const {
    return m_slots != nullptr && index >= 0 && index < m_slotCount ? &m_slots[index] : nullptr;
}

const FontSlot* FontMgr::currentSlot() const {
    const FontSlot* slot = getSlot(m_currentFont);
    return slot != nullptr && slot->image != nullptr ? slot : nullptr;
}

const TextRunEntry* FontMgr::getRunEntry(std::int32_t n) const {
    return n >= 0 && n < m_runCacheCount ? &m_runCache[n] : nullptr;
}

// For loaded slots only: header is null in an empty one. The same holds for fontSizeOf.
std::uint32_t FontMgr::glyphCountOf(const FontSlot& slot) { return readU32(slot.header + 8); }

std::int32_t FontMgr::fontSizeOf(const FontSlot& slot) { return readU16(slot.header + 2); }

std::int32_t FontMgr::sjisTableCount() {
    if (s_sjisToUtf8 == nullptr || s_sjisToUtf8Size < 4) {
        return 0;
    }
    // The count the file claims, but never more entries than it holds.
    const auto claimed = static_cast<std::int32_t>(readU32(s_sjisToUtf8));
    // The file is a 4-byte count followed by 4-byte entries: 44 bytes hold 10 entries, so a claim
    // of 50 is cut to 10 and a negative claim gives 0.
    const auto held = static_cast<std::int32_t>((s_sjisToUtf8Size - 4) / 4);
    return claimed < 0 ? 0 : claimed < held ? claimed : held;
}

// Skips the count. A pointer that is not null does not promise any entries, so reads must be
// bounded by sjisTableCount.
const std::uint8_t* FontMgr::sjisTableEntries() { return s_sjisToUtf8 != nullptr ? s_sjisToUtf8 + 4 : nullptr; }

bool FontMgr::hasUtf8ToSjisTable() { return s_utf8ToSjis != nullptr; }
