// UTF-8 decoding, hashing, caseless search and conversion to UTF-16.
#include "engine/serialization/utf8_text.h"

#include <cstddef>

namespace Zizuz {
namespace {

// Decodes UTF-8 one code point at a time and builds hashing, caseless search and UTF-16 conversion
// on that one decoder. The decoder moves the caller's cursor and must not be called at the
// terminator, so the loops test for 0 first. It is lenient: a stray continuation byte comes out as
// its own value, and only the UTF-16 conversion rejects code points it cannot encode.
std::uint32_t continuationCount(std::uint8_t lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// Only ASCII letters are folded, so accented letters still differ by case.
std::uint32_t foldedChar(const char*& cursor) {
    std::uint32_t codePoint = decodeUTF8Char(cursor);
    if (codePoint >= 'a' && codePoint <= 'z') {
        codePoint -= 'a' - 'A';
    }
    return codePoint;
}

}  // namespace

std::uint32_t decodeUTF8Char(const char*& cursor) {
    const std::uint8_t lead = static_cast<std::uint8_t>(*cursor++);
    const std::uint32_t extra = continuationCount(lead);
    if (extra == 0) {
        return lead;
    }
    // The mask keeps the lead's payload, 5 bits for one extra byte down to 1 bit for five. For C3
    // A9, 3 shifted by 6 plus 0x29 gives 0xE9.
    std::uint32_t value = lead & ((1u << (6 - extra)) - 1);
    // The terminator test keeps a sequence cut short from carrying the cursor past the end.
    for (std::uint32_t i = 0; i < extra && *cursor != '\0'; ++i) {
        value = (value << 6) | (static_cast<std::uint8_t>(*cursor++) & 0x3F);
    }
    return value;
}

std::uint32_t hashUTF8Name(const char* text) {
    std::uint32_t hash = 1973;
    if (text == nullptr) {
        return hash;
    }
    while (*text != '\0') {
        // Keeping 5 bits makes 'A' (0x41) and 'a' (0x61) both count as 1, so case does not change
        // the hash. Other characters collide too, so equal hashes do not prove equal names.
        hash = hash * 33 + (decodeUTF8Char(text) & 0x1F);
    }
    return hash;
}

const char* findTextCaseless(const char* text, const char* pattern) {
    if (pattern == nullptr || *pattern == '\0') {
        return text;
    }
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    const char* patternRest = pattern;
    const std::uint32_t first = foldedChar(patternRest);
    for (const char* start = text; *start != '\0';) {
        const char* cursor = start;
        const std::uint32_t here = foldedChar(cursor);
        if (here == first) {
            const char* t = cursor;
            const char* p = patternRest;
            bool equal = true;
            while (*p != '\0') {
                if (*t == '\0' || foldedChar(t) != foldedChar(p)) {
                    equal = false;
                    break;
                }
            }
            if (equal) {
                return start;
            }
        }
        // Moves on by a whole character, so a match cannot start inside a sequence.
        start = cursor;
    }
    return nullptr;
}

std::int32_t utf8ToUtf16(const char* source, char16_t* first, char16_t* last) {
    if (source == nullptr || first == nullptr || last == nullptr || last < first) {
        return 0;
    }
    char16_t* out = first;
    bool stopped = false;
    while (*source != '\0') {
        const std::uint32_t codePoint = decodeUTF8Char(source);
        if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
            stopped = true;
            break;
        }
        const std::ptrdiff_t needed = codePoint > 0xFFFF ? 2 : 1;
        if (last - out < needed) {
            stopped = true;
            break;
        }
        if (codePoint > 0xFFFF) {
            // For U+1F600 the offset is 0xF600, giving the pair D83D DE00.
            const std::uint32_t offset = codePoint - 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (offset >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(codePoint);
        }
    }
    if (out < last) {
        *out++ = u'\0';
    } else {
        // Without room for the terminator the text is not complete either.
        stopped = true;
    }
    // The count includes the terminator: "ab" gives 3 with room for three units, but -2 with room
    // for two.
    const std::int32_t written = static_cast<std::int32_t>(out - first);
    return stopped ? -written : written;
}

}  // namespace Zizuz
