// Classifying a byte string as Shift-JIS or UTF-8 and decoding it into the
// current font's glyph numbers. Nothing past a text's terminating zero is
// read: every look-ahead stops at the first zero byte.
#include "game/draw/font_mgr.h"

namespace {

// Continuation bytes have the top bits 10, so 0x80 to 0xBF pass. Zero fails the test, so a
// look-ahead at the terminator counts as no continuation.
bool isContinuation(std::uint8_t c) { return (c & 0xC0) == 0x80; }
bool isSjisLead(std::uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
bool isSjisTrail(std::uint8_t c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// How far a run of UTF-8 sequences (and ASCII, tabs and line feeds) gets
// from p, and how many multi-byte characters it holds.
const std::uint8_t* utf8Trial(const std::uint8_t* p, std::int32_t& characters) {
    // Reset here because the caller compares this count with the one from sjisTrial. ASCII moves
    // the run on but is not counted.
    characters = 0;
    for (;;) {
        const std::uint8_t c = *p;
        std::int32_t extra = -1;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
        }
        if (extra > 0) {
            std::int32_t n = 1;
            // The zero test comes before the next byte is looked at, so a sequence cut off by the
            // terminator leaves p on that terminator.
            while (n <= extra && p[n] != 0 && isContinuation(p[n])) {
                ++n;
            }
            // A byte that is neither zero nor a continuation breaks the sequence. The run then
            // ends at its lead byte, and the broken character is not counted.
            if (n <= extra && p[n] != 0) {
                return p;
            }
            // Cut short by the end of the text: the bytes that remain count.
            ++characters;
            p += n;
            continue;
        }
        if ((c >= 0x20 && c <= 0x7E) || c == 0x09 || c == 0x0A) {
            ++p;
            continue;
        }
        // The terminator also leaves here, so a returned pointer to a zero means that the whole
        // rest of the text reads as UTF-8.
        return p;
    }
}

// Only two-byte pairs carry this run on; ASCII or a half-width kana ends it. The result therefore
// points at the terminator only if the rest of the text is all pairs.
const std::uint8_t* sjisTrial(const std::uint8_t* p, std::int32_t& characters) {
    characters = 0;
    while (isSjisLead(p[0]) && p[1] != 0 && isSjisTrail(p[1])) {
        ++characters;
        p += 2;
    }
    return p;
}

}  // namespace

// Gives 0 for null, empty or unrecognised text, 1 for ASCII, 2 for Shift-JIS and 3 for UTF-8. The
// first telling byte decides; kana and ASCII are merely counted until the end.
std::int32_t detectTextEncoding(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    std::int32_t printable = 0;
    std::int32_t kana = 0;
    for (const auto* p = reinterpret_cast<const std::uint8_t*>(text); *p != 0; ++p) {
        const std::uint8_t c = p[0];
        const std::uint8_t n = p[1];
        if (c >= 0x20 && c <= 0x7E) {
            ++printable;
            continue;
        }
        // Half-width katakana overlap the two-byte UTF-8 leads 0xC0 to 0xDF, so the next byte
        // separates them. This test has to stand before the UTF-8 one below.
        if (c >= 0xA1 && c <= 0xDF && !isContinuation(n)) {
            ++kana;
            continue;
        }
        if ((c & 0xE0) == 0xC0 && isContinuation(n)) {
            return 3;
        }
        // No UTF-8 character starts with 0x81 to 0x9F, so such a byte with a valid trail settles
        // it.
        if (c >= 0x81 && c <= 0x9F && isSjisTrail(n)) {
            return 2;
        }
        if ((c & 0xF8) == 0xF0) {
            return 3;
        }
        // 0xE0 to 0xEF lead both a three-byte UTF-8 character and a Shift-JIS pair, so both
        // readings are tried from here and compared.
        if ((c & 0xF0) == 0xE0) {
            std::int32_t utf8Count = 0;
            std::int32_t sjisCount = 0;
            const std::uint8_t* utf8End = utf8Trial(p, utf8Count);
            const std::uint8_t* sjisEnd = sjisTrial(p, sjisCount);
            if (utf8End == p && sjisEnd == p) {
                continue;
            }
            // Tested before Shift-JIS because both can reach the end: E3 81 82 E3 81 82 is two
            // UTF-8 characters, but also the pairs E381, 82E3 and 8182. UTF-8 wins.
            if (*utf8End == 0) {
                return 3;
            }
            if (*sjisEnd == 0) {
                return 2;
            }
            if (utf8End > sjisEnd) {
                return 3;
            }
            // Here the Shift-JIS run got at least as far, so the character counts decide, and a
            // tie goes to UTF-8.
            if (utf8Count > 0) {
                return utf8Count >= sjisCount ? 3 : 2;
            }
            if (sjisCount > 0) {
                return 2;
            }
            break;
        }
    }
    return kana > 0 ? 2 : printable > 0 ? 1 : 0;
}

// Returns the bytes used, or 0 at the terminator or in a character cut off by it; outCode is not
// written then.
std::int32_t decodeUtf8Char(const std::uint8_t* bytes, std::int32_t* outCode) {
    const std::uint8_t lead = bytes[0];
    if (lead == 0) {
        return 0;
    }
    std::int32_t code = lead;
    std::int32_t extra = 0;
    if (lead < 0x80) {
        extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        extra = 4;
        code = lead & 0x03;
    } else {
        *outCode = FontMgr::kIdeographicSpace;
        return 1;
    }
    // Each further byte adds its low six bits: E3 80 80 goes 0x3, 0xC0, 0x3000. Testing for zero
    // first keeps the read inside the text.
    for (std::int32_t n = 1; n <= extra; ++n) {
        if (bytes[n] == 0) {
            return 0;
        }
        code = code << 6 | (bytes[n] & 0x3F);
    }
    *outCode = code;
    return extra + 1;
}

// Writes up to capacity - 1 glyph numbers and a closing -1, and returns the count without the -1.
// outBytes tells how far the text was read, a skipped byte order mark included.
std::int32_t FontMgr::decodeUtf8(std::int32_t* out, const char* text, std::int32_t capacity,
                                 std::int32_t* outBytes) const {
    const FontSlot* slot = currentSlot();
    if (slot == nullptr || capacity <= 0 || text == nullptr) {
        // Even a refused call leaves an empty list, so a caller that walks to -1 stops at once.
        if (capacity > 0) {
            out[0] = -1;
        }
        if (outBytes != nullptr) {
            *outBytes = 0;
        }
        return 0;
    }
    const auto* start = reinterpret_cast<const std::uint8_t*>(text);
    const std::uint8_t* p = start;
    if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
    }
    std::int32_t written = 0;
    while (written < capacity - 1) {
        std::int32_t code = 0;
        const std::int32_t length = decodeUtf8Char(p, &code);
        if (length == 0) {
            break;
        }
        out[written++] = glyphIn(*slot, code);
        p += length;
    }
    out[written] = -1;
    if (outBytes != nullptr) {
        *outBytes = static_cast<std::int32_t>(p - start);
    }
    return written;
}

// Each character is turned into UTF-8 bytes first, so both decoders share decodeUtf8Char and the
// glyph lookup. Without the conversion table nothing is decoded.
std::int32_t FontMgr::decodeSjis(std::int32_t* out, const char* text, std::int32_t capacity,
                                 std::int32_t* outBytes) const {
    const std::uint8_t* table = sjisTableEntries();
    const FontSlot* slot = currentSlot();
    if (slot == nullptr || capacity <= 0 || text == nullptr || table == nullptr) {
        if (capacity > 0) {
            out[0] = -1;
        }
        if (outBytes != nullptr) {
            *outBytes = 0;
        }
        return 0;
    }
    const std::int32_t tableCount = sjisTableCount();
    const auto* start = reinterpret_cast<const std::uint8_t*>(text);
    const std::uint8_t* p = start;
    std::int32_t written = 0;
    while (written < capacity - 1 && p[0] != 0) {
        const std::uint8_t c = p[0];
        const std::uint8_t n = p[1];
        // Four bytes for the character and a fifth that stays zero, so decodeUtf8Char always meets
        // an end.
        std::uint8_t utf8[5] = {};
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEE);
        if (lead && isSjisTrail(n)) {
            // The rows close the gap between the lead ranges: 0x9F is row 30 and 0xE0 row 31. The
            // columns skip 0x7F, which leaves 188 per row. Example: 82 A0 is row 1, column 95,
            // entry 283.
            const std::int32_t row = c <= 0x9F ? c - 0x81 : c - 0xC1;
            const std::int32_t column = n <= 0x7E ? n - 0x40 : n - 0x41;
            const std::int32_t entry = row * 188 + column;
            if (entry < tableCount) {
                for (std::int32_t b = 0; b < 4; ++b) {
                    utf8[b] = table[entry * 4 + b];
                }
            } else {
                // A pair past the table's end becomes E3 80 80, the ideographic space, so it still
                // takes up a place.
                utf8[0] = 0xE3;
                utf8[1] = 0x80;
                utf8[2] = 0x80;
            }
            p += 2;
        } else {
            // A lead byte without a valid trail ends the text, and p stays on it.
            if (lead) {
                break;
            }
            // Half-width katakana map straight to U+FF61 to U+FF9F: A1 becomes EF BD A1. From 0xC0
            // on the second byte steps to BE and the third starts again at 0x80.
            if (c >= 0xA1 && c <= 0xBF) {
                utf8[0] = 0xEF;
                utf8[1] = 0xBD;
                utf8[2] = c;
            } else if (c >= 0xC0 && c <= 0xDF) {
                utf8[0] = 0xEF;
                utf8[1] = 0xBE;
                utf8[2] = static_cast<std::uint8_t>(c - 0x40);
            } else {
                utf8[0] = c;
            }
            p += 1;
        }
        std::int32_t code = 0;
        if (decodeUtf8Char(utf8, &code) == 0) {
            break;
        }
        out[written++] = glyphIn(*slot, code);
    }
    out[written] = -1;
    if (outBytes != nullptr) {
        *outBytes = static_cast<std::int32_t>(p - start);
    }
    return written;
}
