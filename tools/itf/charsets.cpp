/*
 * Lists the characters of double-byte character sets and builds two code tables, with iconv
 * supplying the mappings. charsetCharacters decodes the codes in a set's byte ranges to UTF-32 and
 * appends new code points to the caller's list, which is how several sets merge into one.
 * utf8ToSjisTable starts from such a list and converts each code point back, while sjisToUtf8Table
 * walks its own grid of lead and trail bytes. Both tables are written byte by byte in
 * little-endian order, whatever the host's order.
 */
#include "tools/itf/charsets.h"

#include <iconv.h>

#include <algorithm>
#include <set>

#include "tools/common/problem.h"

namespace ItfTool {

using ZizuzTools::fail;

namespace {

// One converter from a charset; closed with the object.
class Converter {
public:
    // iconv_open takes the target before the source. A failed open leaves the handle at -1, so
    // callers check valid() before they convert.
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(m_handle);
        }
    }
    // A copy would hold the same handle and close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or an empty result when any byte does not.
    std::string convert(const std::string& input) {
        (void)iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        // iconv wants a pointer to non-const input, hence the copy. The call above returns the
        // handle to its initial state, so a failed conversion leaves nothing behind for the next
        // one.
        std::string in = input;
        // Sized for single characters; a longer result makes iconv fail for lack of room and comes
        // back empty.
        char output[32];
        char* inPointer = in.data();
        std::size_t inLeft = in.size();
        char* outPointer = output;
        std::size_t outLeft = sizeof output;
        if (iconv(m_handle, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
            return std::string();
        }
        // A null input makes iconv write out what a stateful encoding still needs, such as the
        // return to its initial shift state.
        if (iconv(m_handle, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::string();
        }
        // The length comes from the pointers because UTF-32 output contains zero bytes.
        return std::string(output, static_cast<std::size_t>(outPointer - output));
    }

private:
    iconv_t m_handle;
};

// The lead and trail byte ranges a set's double-byte codes are drawn from.
struct DoubleByteRanges {
    std::uint32_t leadFirst;
    std::uint32_t leadLast;
    std::uint32_t trailFirst;
    std::uint32_t trailLast;
    // Single bytes 0xA1-0xDF are characters (half-width katakana).
    bool kana;
};

// The ranges are plain rectangles and also cover unassigned codes; those drop out later because
// they do not convert. Names must match exactly.
bool rangesOf(const std::string& charset, DoubleByteRanges& out) {
    if (charset == "CP932") {
        out = {0x81, 0xFC, 0x40, 0xFC, true};
    } else if (charset == "BIG5") {
        out = {0x81, 0xFE, 0x40, 0xFE, false};
    } else if (charset == "EUC-KR") {
        out = {0xA1, 0xFE, 0xA1, 0xFE, false};
    } else {
        return false;
    }
    return true;
}

std::uint32_t codePointOf(const std::string& utf32) {
    // Anything but one character gives 0. In CP932 the pair 0xB1 0x41 is a katakana byte followed
    // by 'A', so it yields 8 bytes and is refused here.
    if (utf32.size() != 4) {
        return 0;
    }
    std::uint32_t code = 0;
    for (std::size_t n = 0; n < 4; ++n) {
        // Lowest byte first, to match UTF-32LE: 42 30 00 00 becomes 0x3042.
        code |= std::uint32_t{static_cast<std::uint8_t>(utf32[n])} << (8 * n);
    }
    return code;
}

}  // namespace

std::string toUtf8(const std::string& charset, const std::string& bytes) {
    Converter converter("UTF-8", charset.c_str());
    return converter.valid() ? converter.convert(bytes) : std::string();
}

bool charsetCharacters(const std::string& charset, std::vector<Character>& out, std::string* problem) {
    DoubleByteRanges ranges{};
    if (!rangesOf(charset, ranges)) {
        return fail(problem, "no byte ranges for the character set " + charset);
    }
    Converter converter("UTF-32LE", charset.c_str());
    if (!converter.valid()) {
        return fail(problem, "the C library cannot convert from " + charset);
    }
    // Seeded with the caller's list, so a second set adds just the code points the earlier ones
    // lacked.
    std::set<std::uint32_t> seen;
    for (const Character& known : out) {
        seen.insert(known.code);
    }
    const auto take = [&](const std::string& bytes, bool halfWidth) {
        // A failed conversion arrives as 0 and is dropped by the test for control codes.
        const std::uint32_t code = codePointOf(converter.convert(bytes));
        // Controls and the private use area draw nothing of their own.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xE000 && code <= 0xF8FF)) {
            return;
        }
        if (seen.insert(code).second) {
            out.push_back(Character{code, halfWidth});
        }
    };
    // Single bytes go before the pairs, so within one set a code point reachable both ways is kept
    // as half width.
    for (std::uint32_t c = 0x20; c < 0x7F; ++c) {
        take(std::string(1, static_cast<char>(c)), true);
    }
    for (std::uint32_t c = 0xA1; ranges.kana && c <= 0xDF; ++c) {
        take(std::string(1, static_cast<char>(c)), true);
    }
    for (std::uint32_t lead = ranges.leadFirst; lead <= ranges.leadLast; ++lead) {
        for (std::uint32_t trail = ranges.trailFirst; trail <= ranges.trailLast; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            take(std::string(pair, 2), false);
        }
    }
    return true;
}

// On failure, out keeps the characters of the sets that were already done.
bool charactersOfCharsets(const std::vector<std::string>& charsets, std::vector<Character>& out, std::string* problem) {
    for (const std::string& charset : charsets) {
        if (!charsetCharacters(charset, out, problem)) {
            return false;
        }
    }
    return true;
}

bool sjisToUtf8Table(Bytes& out, std::string* problem) {
    Converter converter("UTF-8", "CP932");
    if (!converter.valid()) {
        return fail(problem, "the C library cannot convert from CP932");
    }
    const std::uint32_t count = kSjisRows * kSjisColumns;
    // The zero fill supplies the padding of entries shorter than 4 bytes. 46 x 188 is 8648
    // entries, so the table takes 34596 bytes.
    out.assign(4 + std::size_t{count} * 4, 0);
    for (std::size_t n = 0; n < 4; ++n) {
        out[n] = static_cast<std::uint8_t>(count >> (8 * n));
    }
    for (std::uint32_t row = 0; row < kSjisRows; ++row) {
        // Skips 0xA0-0xDF, which are not lead bytes: row 30 gives 0x9F and row 31 gives 0xE0.
        const std::uint32_t lead = row < 31 ? 0x81 + row : 0xC1 + row;
        for (std::uint32_t column = 0; column < kSjisColumns; ++column) {
            // Skips 0x7F: column 62 gives 0x7E, column 63 gives 0x80 and column 187 gives 0xFC.
            const std::uint32_t trail = column < 63 ? 0x40 + column : 0x41 + column;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8 = converter.convert(std::string(pair, 2));
            // An entry has room for 4 bytes; a longer result would run into the next one.
            if (utf8.empty() || utf8.size() > 4) {
                // The explicit length is needed because the literal starts with a zero byte.
                utf8 = toUtf8("UTF-32LE", std::string("\x00\x30\x00\x00", 4));
            }
            std::uint8_t* entry = out.data() + 4 + (std::size_t{row} * kSjisColumns + column) * 4;
            std::copy(utf8.begin(), utf8.end(), entry);
        }
    }
    return true;
}

bool utf8ToSjisTable(Bytes& out, std::string* problem) {
    std::vector<Character> characters;
    if (!charsetCharacters("CP932", characters, problem)) {
        return false;
    }
    Converter back("CP932", "UTF-32LE");
    if (!back.valid()) {
        return fail(problem, "the C library cannot convert to CP932");
    }
    std::vector<std::pair<std::uint32_t, std::uint16_t>> pairs;
    for (const Character& character : characters) {
        std::string utf32(4, '\0');
        for (std::size_t n = 0; n < 4; ++n) {
            utf32[n] = static_cast<char>(character.code >> (8 * n));
        }
        // Where several Shift-JIS codes share a character, the one iconv chooses is stored. A
        // character that does not convert back gives no bytes and gets no entry.
        const std::string bytes = back.convert(utf32);
        if (bytes.size() == 1) {
            pairs.emplace_back(character.code, static_cast<std::uint8_t>(bytes[0]));
        } else if (bytes.size() == 2) {
            // Lead byte high: U+3042 converts to 0x82 0xA0 and is stored as 0x82A0.
            pairs.emplace_back(character.code, static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                                                          static_cast<std::uint8_t>(bytes[1])));
        }
    }
    // Orders by code point, the first member; code points are unique here, so the second does not
    // decide.
    std::sort(pairs.begin(), pairs.end());
    out.assign(4 + pairs.size() * 8, 0);
    const auto count = static_cast<std::uint32_t>(pairs.size());
    for (std::size_t n = 0; n < 4; ++n) {
        out[n] = static_cast<std::uint8_t>(count >> (8 * n));
    }
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        std::uint8_t* entry = out.data() + 4 + k * 8;
        for (std::size_t n = 0; n < 4; ++n) {
            entry[n] = static_cast<std::uint8_t>(pairs[k].first >> (8 * n));
        }
        // Bytes 6 and 7 keep the zeros from assign.
        entry[4] = static_cast<std::uint8_t>(pairs[k].second);
        entry[5] = static_cast<std::uint8_t>(pairs[k].second >> 8);
    }
    return true;
}

}  // namespace ItfTool
