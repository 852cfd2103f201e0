/*
 * Turns a list of glyphs into the bytes of an .itf file and back. Writing sorts the glyphs by
 * code, drops repeated codes, lays the index out as a search tree and appends one record per entry
 * with its coverage packed two pixels to a byte. Reading checks each count, offset and size
 * against the file's length before it uses them, and hands the glyphs back in index order rather
 * than sorted. Both directions rest on the same size constants and little-endian helpers, so a
 * change to the layout has to be made on both sides.
 */
#include "tools/itf/itf_writer.h"

#include <algorithm>

#include "tools/common/problem.h"

namespace ItfTool {

using ZizuzTools::fail;

namespace {

constexpr std::size_t kHeaderBytes = 64;
// A code point and the offset of its record from the start of the file, 32 bits each.
constexpr std::size_t kIndexEntryBytes = 8;
// Six 16-bit fields: width, height, top, bearing, advance and flags. The coverage follows at once.
constexpr std::size_t kRecordBytes = 12;

// Low byte first, so 0x0146 is stored as 46 01. The bytes must exist already: the put helpers
// overwrite and do not grow the buffer.
void put16(Bytes& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (std::size_t n = 0; n < 4; ++n) {
        out[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}
std::uint16_t get16(const Bytes& in, std::size_t at) { return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8); }
// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80 or
// more would be shifted into the sign. The caller checks that four bytes are there.
std::uint32_t get32(const Bytes& in, std::size_t at) {
    return std::uint32_t{in[at]} | std::uint32_t{in[at + 1]} << 8 | std::uint32_t{in[at + 2]} << 16 |
           std::uint32_t{in[at + 3]} << 24;
}

// Fills the tree positions from the sorted entries in order (in-order walk).
void fillTree(std::vector<std::uint32_t>& order, std::uint32_t k, std::uint32_t& next) {
    // A position past the last entry is an absent child. This ends the recursion and also covers
    // an empty list.
    if (k > order.size()) {
        return;
    }
    fillTree(order, 2 * k, next);
    // The left subtree has taken all smaller entries by now, so next is the entry that belongs at
    // this node.
    order[k - 1] = next++;
    fillTree(order, 2 * k + 1, next);
}

}  // namespace

// For n = 6 the walk visits positions 4, 2, 5, 1, 6, 3 and gives the order 3, 1, 5, 0, 2, 4: the
// root holds sorted entry 3, its children entries 1 and 5.
std::vector<std::uint32_t> eytzingerOrder(std::uint32_t n) {
    std::vector<std::uint32_t> order(n);
    std::uint32_t next = 0;
    fillTree(order, 1, next);
    return order;
}

Bytes writeItf(std::uint16_t fontSize, const std::vector<Glyph>& glyphs, std::uint16_t formatWord) {
    std::vector<const Glyph*> sorted;
    sorted.reserve(glyphs.size());
    for (const Glyph& glyph : glyphs) {
        sorted.push_back(&glyph);
    }
    // The sort must be stable: unique keeps the first of equal neighbours, and only a stable sort
    // leaves that the one given first. Pointers are sorted so that no coverage is copied.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Glyph* a, const Glyph* b) { return a->code < b->code; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Glyph* a, const Glyph* b) { return a->code == b->code; }),
                 sorted.end());
    const auto count = static_cast<std::uint32_t>(sorted.size());
    const std::vector<std::uint32_t> order = eytzingerOrder(count);

    // The whole index is set aside first, so record offsets are final as soon as they are known
    // and each entry can be filled in while its record is appended.
    Bytes out(kHeaderBytes + kIndexEntryBytes * count, 0);
    put16(out, 0, formatWord);
    put16(out, 2, fontSize);
    put32(out, 8, count);
    for (std::uint32_t k = 0; k < count; ++k) {
        const Glyph& glyph = *sorted[order[k]];
        const std::size_t record = out.size();
        const std::size_t pixels = std::size_t{static_cast<std::uint16_t>(glyph.width)} *
                                   static_cast<std::uint16_t>(glyph.height);
        // An odd pixel count rounds up: 5 x 3 pixels take 8 bytes. The zero fill matters, because
        // the nibbles are merged in with |= and coverage shorter than the bitmap leaves the rest
        // blank.
        out.resize(record + kRecordBytes + (pixels + 1) / 2, 0);
        put32(out, kHeaderBytes + kIndexEntryBytes * k, glyph.code);
        put32(out, kHeaderBytes + kIndexEntryBytes * k + 4, static_cast<std::uint32_t>(record));
        put16(out, record, static_cast<std::uint16_t>(glyph.width));
        put16(out, record + 2, static_cast<std::uint16_t>(glyph.height));
        put16(out, record + 4, static_cast<std::uint16_t>(glyph.top));
        put16(out, record + 6, static_cast<std::uint16_t>(glyph.bearing));
        put16(out, record + 8, static_cast<std::uint16_t>(glyph.advance));
        put16(out, record + 10, glyph.flags);
        for (std::size_t p = 0; p < pixels && p < glyph.coverage.size(); ++p) {
            const std::uint8_t v = glyph.coverage[p] > 15 ? 15 : glyph.coverage[p];
            // Even pixels go into the low nibble, odd ones into the high: values 3 and 10 make the
            // byte 0xA3.
            out[record + kRecordBytes + p / 2] |= static_cast<std::uint8_t>((p & 1) != 0 ? v << 4 : v);
        }
    }
    return out;
}

bool readItf(const Bytes& file, Font& out, std::string* problem) {
    // Starts from an empty font. After a failure out keeps the header values and the glyphs read
    // before the fault, so the result counts only when true is returned.
    out = Font();
    if (file.size() < kHeaderBytes) {
        return fail(problem, "shorter than the header");
    }
    out.formatWord = get16(file, 0);
    out.fontSize = get16(file, 2);
    // Held in 64 bits so that the bounds test cannot wrap: 0x20000000 entries of 8 bytes would
    // come to 0 in 32 bits. The record offsets below are widened for the same reason.
    const std::uint64_t count = get32(file, 8);
    if (kHeaderBytes + count * kIndexEntryBytes > file.size()) {
        return fail(problem, "the index runs past the end");
    }
    for (std::uint64_t k = 0; k < count; ++k) {
        Glyph glyph;
        glyph.code = get32(file, kHeaderBytes + kIndexEntryBytes * k);
        const std::uint64_t record = get32(file, kHeaderBytes + kIndexEntryBytes * k + 4);
        if (record + kRecordBytes > file.size()) {
            return fail(problem, "glyph " + std::to_string(k) + "'s record runs past the end");
        }
        glyph.width = static_cast<std::int16_t>(get16(file, record));
        glyph.height = static_cast<std::int16_t>(get16(file, record + 2));
        glyph.top = static_cast<std::int16_t>(get16(file, record + 4));
        glyph.bearing = static_cast<std::int16_t>(get16(file, record + 6));
        glyph.advance = static_cast<std::int16_t>(get16(file, record + 8));
        glyph.flags = get16(file, record + 10);
        if (glyph.width < 0 || glyph.height < 0) {
            return fail(problem, "glyph " + std::to_string(k) + " has a negative size");
        }
        const std::uint64_t pixels = std::uint64_t{static_cast<std::uint16_t>(glyph.width)} *
                                     static_cast<std::uint16_t>(glyph.height);
        // Tested before the resize, so a record cannot ask for more pixels than the file has
        // nibbles for.
        if (record + kRecordBytes + (pixels + 1) / 2 > file.size()) {
            return fail(problem, "glyph " + std::to_string(k) + "'s coverage runs past the end");
        }
        glyph.coverage.resize(pixels);
        for (std::uint64_t p = 0; p < pixels; ++p) {
            const std::uint8_t byte = file[record + kRecordBytes + p / 2];
            glyph.coverage[p] = (p & 1) != 0 ? byte >> 4 : byte & 0xF;
        }
        out.glyphs.push_back(std::move(glyph));
    }
    return true;
}

Glyph patternGlyph(std::uint32_t code, std::int16_t width, std::int16_t height, std::int16_t top, std::int16_t bearing,
                   std::int16_t advance, std::uint16_t flags, std::uint32_t seed) {
    Glyph g;
    g.code = code;
    g.width = width;
    g.height = height;
    g.top = top;
    g.bearing = bearing;
    g.advance = advance;
    g.flags = flags;
    // The sum is unsigned, and a wrap at 2^32 does not disturb the remainder by 16. With width 4
    // and seed 14 the first row is 14, 15, 0, 1 and the second 0, 1, 2, 3. A width or height of
    // zero or less gives no coverage.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            g.coverage.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(x + 2 * y) + seed) % 16));
        }
    }
    return g;
}

}  // namespace ItfTool
