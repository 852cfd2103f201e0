// Bounded formatting, code-page conversions, case folding, wildcard matching,
// tokens and number readers.
#include "framework/core/text_helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"

namespace {

// Works on character buffers the caller owns: formats into them, converts between UTF-8 and
// UTF-16, folds ASCII case, matches wildcards, splits tokens and reads decimal and hex numbers.
// The converters share one argument check, and UTF-8 input is validated as a whole before anything
// is written, so the steps after it can decode without error paths. They answer 0, 3, 5 or 6, and
// text that is merely too long is cut at a character boundary and still answers 0, whereas
// snprintf_s answers -1 for a cut. The float readers share one scanner and differ only in the
// character test they pass to it. No state is kept between calls.
constexpr std::uint32_t kLogLineCapacity = 1024;

// Only the 26 ASCII letters change; bytes of multi-byte UTF-8 sequences fall outside the range and
// pass through, so folding cannot break a sequence.
char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the well-formed UTF-8 sequence at text, 0 when malformed (stray
// continuation bytes, overlong forms, surrogates, values above 0x10FFFF).
std::uint32_t utf8SequenceLength(const unsigned char* text, std::uint32_t* codePoint) {
    const unsigned char lead = text[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    std::uint32_t length = 0;
    std::uint32_t value = 0;
    // The smallest value that needs this many bytes. A smaller decoded value is an overlong form:
    // C0 80 decodes to 0, below 0x80, and is refused.
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC. A NUL is
    // not a continuation byte, so a sequence cut off by the end of the text stops here without
    // reading past the terminator.
    for (std::uint32_t index = 1; index < length; ++index) {
        if ((text[index] & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (text[index] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *codePoint = value;
    return length;
}


// Copies a NUL-terminated text, cut so that the buffer still ends with a NUL.
// A cut never splits a UTF-8 sequence.
void copyCut(char* buffer, std::uint32_t capacity, const char* text) {
    std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
    if (length >= capacity) {
        length = capacity - 1;
        // If the first byte left out is a continuation byte, its character began earlier, so step
        // back to the lead byte and drop that too. With capacity 3, the bytes 61 C3 A9 start at
        // length 2, step back to 1, and only 61 is copied. Capacity must be at least 1.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// The order matters: the buffer and its capacity are proven usable before a null text lets the
// callback write a terminator. The callback exists because the terminator is one byte or one
// char16_t depending on the converter. Capacity counts elements, not bytes.
int checkConverterArguments(const void* buffer, std::uint32_t capacity, const void* text, void (*empty)(void*)) {
    if (buffer == nullptr) {
        Zizuz::logPrintf(3, "ZE_RESULT_INVALID_ARGUMENT : #1\n");
        return 5;
    }
    if (capacity == 0) {
        Zizuz::logPrintf(3, "ZE_RESULT_ARGUMENT_OUT_OF_RANGE : #2\n");
        return 3;
    }
    if (text == nullptr) {
        empty(const_cast<void*>(buffer));
        Zizuz::logPrintf(3, "ZE_RESULT_INVALID_ARGUMENT : #3\n");
        return 5;
    }
    return 0;
}

void emptyNarrow(void* buffer) { static_cast<char*>(buffer)[0] = '\0'; }
void emptyWide(void* buffer) { static_cast<char16_t*>(buffer)[0] = u'\0'; }

int convertUtf8Copy(char* buffer, std::uint32_t capacity, const char* text) {
    const int check = checkConverterArguments(buffer, capacity, text, emptyNarrow);
    if (check != 0) {
        return check;
    }
    // Validation comes before the copy, so malformed text leaves the buffer untouched. It also
    // covers the part that a short buffer would cut off.
    if (!isWellFormedUtf8(text)) {
        Zizuz::logPrintf(3, "ZE_RESULT_CORRUPT_DATA_SOURCE : #4\n");
        return 6;
    }
    copyCut(buffer, capacity, text);
    return 0;
}

int changeCase(char* text, std::uint32_t capacity, char (*fold)(char)) {
    if (text == nullptr) {
        return 5;
    }
    // Finding the terminator within capacity first keeps the folding loop inside the buffer.
    // Without one, or with capacity 0, the result is 3 and no character has been changed.
    const void* end = std::memchr(text, '\0', capacity);
    if (end == nullptr) {
        return 3;
    }
    for (char* cursor = text; *cursor != '\0'; ++cursor) {
        *cursor = fold(*cursor);
    }
    return 0;
}

// Matches byte by byte and case-sensitively, and the whole name must be used up. Each recursion
// consumes one star, so the depth is bounded by the stars in the pattern.
bool matchFrom(const char* pattern, const char* name) {
    while (*pattern != '\0') {
        const char p = *pattern;
        if (p == '*') {
            // Shortest run first: try the rest here, then swallow one more character.
            for (;;) {
                // For "a*c" against "abc", the rest "c" fails at "bc", the star swallows 'b', and
                // "c" then matches. Once the name is used up and the rest still fails, no longer
                // run can help.
                if (matchFrom(pattern + 1, name)) {
                    return true;
                }
                if (*name == '\0') {
                    return false;
                }
                ++name;
            }
        }
        // Stands for exactly one byte, so a two-byte UTF-8 character needs two of them.
        if (p == '?') {
            if (*name == '\0') {
                return false;
            }
            ++pattern;
            ++name;
            continue;
        }
        // Either slash makes the next pattern character literal, so an escaped star matches only a
        // star. The comparison below therefore reads the pattern again instead of using p. A slash
        // that ends the pattern matches only the end of the name.
        if (p == '/' || p == '\\') {
            ++pattern;
            if (*pattern == '\0') {
                return *name == '\0';
            }
        }
        if (*pattern != *name) {
            return false;
        }
        ++pattern;
        ++name;
    }
    return *name == '\0';
}

// Accepting 'f' lets "1.5f" be consumed as one number; atof stops at the suffix and gives 1.5.
bool isNumberCharacter(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'f';
}

}  // namespace

// Walks whole sequences up to the NUL, so every lead byte is checked in its place. Empty text is
// well formed; null is not accepted.
bool isWellFormedUtf8(const char* text) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    while (*cursor != 0) {
        std::uint32_t codePoint = 0;
        const std::uint32_t length = utf8SequenceLength(cursor, &codePoint);
        if (length == 0) {
            return false;
        }
        cursor += length;
    }
    return true;
}

// Returns the length written without the NUL, or -1 on any failure, including a cut.
int snprintf_s(char* buffer, std::uint32_t capacity, const char* format, ...) {
    if (buffer == nullptr) {
        Zizuz::logPrintf(3, "InvalidArg #1\n");
        return -1;
    }
    if (capacity == 0) {
        Zizuz::logPrintf(3, "BufferTooSmall #2\n");
        return -1;
    }
    if (format == nullptr) {
        buffer[0] = '\0';
        Zizuz::logPrintf(3, "InvalidArg #3\n");
        return -1;
    }
    va_list arguments;
    va_start(arguments, format);
    const int wanted = std::vsnprintf(buffer, capacity, format, arguments);
    va_end(arguments);
    // This test must come before the cast below, which would turn a negative result into a huge
    // length.
    if (wanted < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf reports the length it wanted, without the NUL, so equality is already a cut:
    // "abcd" into capacity 4 leaves "abc". The shortened, terminated text stays in the buffer
    // although the result is -1.
    if (static_cast<std::uint32_t>(wanted) >= capacity) {
        Zizuz::logPrintf(1, "snprintf_s(): dest buffer was not enough: %s", buffer);
        return -1;
    }
    return wanted;
}

int _stricmp(const char* a, const char* b) { return Zizuz::compareFoldingAsciiCase(a, b); }

int _strupr_s(char* text, std::uint32_t capacity) { return changeCase(text, capacity, foldUpper); }
int _strlwr_s(char* text, std::uint32_t capacity) { return changeCase(text, capacity, foldLower); }
int toUpperInPlace(char* text, std::uint32_t capacity) { return _strupr_s(text, capacity); }
int toLowerInPlace(char* text, std::uint32_t capacity) { return _strlwr_s(text, capacity); }

// No code page is translated: the input must already be UTF-8 and is validated and copied, exactly
// as in convertUtf8ToAnsi.
int convertToUtf8(char* buffer, std::uint32_t capacity, const char* ansiText) {
    return convertUtf8Copy(buffer, capacity, ansiText);
}

int convertUtf8ToAnsi(char* buffer, std::uint32_t capacity, const char* utf8Text) {
    return convertUtf8Copy(buffer, capacity, utf8Text);
}

// Writes UTF-8, one to four bytes per character. Surrogates are checked during the loop, so text
// after a cut is not examined.
int convertWideToAnsi(char* buffer, std::uint32_t capacity, const char16_t* wideText) {
    const int check = checkConverterArguments(buffer, capacity, wideText, emptyNarrow);
    if (check != 0) {
        return check;
    }
    std::uint32_t out = 0;
    for (const char16_t* cursor = wideText; *cursor != u'\0'; ++cursor) {
        std::uint32_t codePoint = *cursor;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // Reading one unit ahead is within the text, since at worst it is the terminator,
            // which fails the low-surrogate test.
            const std::uint32_t low = cursor[1];
            if (low < 0xDC00 || low > 0xDFFF) {
                Zizuz::logPrintf(3, "ZE_RESULT_CORRUPT_DATA_SOURCE : #4\n");
                return 6;
            }
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra increment steps over the low half.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            ++cursor;
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            Zizuz::logPrintf(3, "ZE_RESULT_CORRUPT_DATA_SOURCE : #4\n");
            return 6;
        }
        char encoded[4];
        std::uint32_t length = 0;
        if (codePoint < 0x80) {
            encoded[length++] = static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            encoded[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
            encoded[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            encoded[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
            encoded[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            encoded[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            encoded[length++] = static_cast<char>(0xF0 | (codePoint >> 18));
            encoded[length++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            encoded[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            encoded[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        // A character that does not fit whole is cut with everything after it.
        if (out + length >= capacity) {
            break;
        }
        std::memcpy(buffer + out, encoded, length);
        out += length;
    }
    buffer[out] = '\0';
    return 0;
}

int convertUtf8ToWide(char16_t* buffer, std::uint32_t capacity, const char* utf8Text) {
    const int check = checkConverterArguments(buffer, capacity, utf8Text, emptyWide);
    if (check != 0) {
        return check;
    }
    // The loop below relies on this check: a malformed sequence has length 0 and would never
    // advance the cursor.
    if (!isWellFormedUtf8(utf8Text)) {
        Zizuz::logPrintf(3, "ZE_RESULT_CORRUPT_DATA_SOURCE : #4\n");
        return 6;
    }
    std::uint32_t out = 0;
    const auto* cursor = reinterpret_cast<const unsigned char*>(utf8Text);
    while (*cursor != 0) {
        std::uint32_t codePoint = 0;
        cursor += utf8SequenceLength(cursor, &codePoint);
        // Characters above 0xFFFF need a surrogate pair. Both units are counted before either is
        // written, so a cut cannot leave half a pair, and one slot remains for the terminator.
        const std::uint32_t units = codePoint >= 0x10000 ? 2 : 1;
        if (out + units >= capacity) {
            break;
        }
        if (units == 2) {
            buffer[out++] = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            buffer[out++] = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            buffer[out++] = static_cast<char16_t>(codePoint);
        }
    }
    buffer[out] = u'\0';
    return 0;
}

bool wildcardMatch(const char* pattern, const char* name) {
    if (pattern == nullptr || name == nullptr) {
        return false;
    }
    return matchFrom(pattern, name);
}

// Copies one token and returns where the next call should continue, or null when the text is used
// up. The last token comes together with null, so callers must look at the buffer before stopping:
// "a b" gives "a" with " b", then "b" with null. An empty buffer means no token was found.
const char* nextToken(char* buffer, std::uint32_t capacity, const char* text, const char* delimiters) {
    if (buffer == nullptr || capacity == 0) {
        return nullptr;
    }
    buffer[0] = '\0';
    if (text == nullptr) {
        return nullptr;
    }
    while (*text != '\0' && std::strchr(delimiters, *text) != nullptr) {
        ++text;
    }
    if (*text == '\0') {
        return nullptr;
    }
    std::uint32_t length = 0;
    // The NUL test must come first because strchr also finds the terminator. A token longer than
    // the buffer is split: "abcdef" with capacity 4 gives "abc", and the next call gives "def".
    while (*text != '\0' && std::strchr(delimiters, *text) == nullptr && length + 1 < capacity) {
        buffer[length++] = *text++;
    }
    buffer[length] = '\0';
    return *text == '\0' ? nullptr : text;
}

namespace {

// The settings reader's numbers end in 'f'; the number-list reader's take an
// exponent in either case.
bool isListNumberCharacter(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e';
}

// Up to count numbers, spaces and tabs skipped before each, one separator
// character after each; the number of values read.
std::uint32_t readNumbers(float* values, std::uint32_t count, const char* text, bool (*isNumber)(char)) {
    if (values == nullptr || text == nullptr) {
        return 0;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        while (*text == ' ' || *text == '\t') {
            ++text;
        }
        char kept[32];
        std::uint32_t keptLength = 0;
        std::uint32_t examined = 0;
        // At most 31 characters are kept, but further ones are still consumed, up to 1000, so the
        // tail of a long number is not taken for the next value.
        while (examined < 1000 && isNumber(*text)) {
            if (keptLength < 31) {
                kept[keptLength++] = *text;
            }
            ++text;
            ++examined;
        }
        kept[keptLength] = '\0';
        // A field without number characters reads as 0, so "1,,3" gives 1, 0, 3.
        values[index] = static_cast<float>(std::atof(kept));
        if (*text == '\0') {
            return index + 1;
        }
        ++text;
    }
    return count;
}

}  // namespace

void parseFloats(float* values, std::uint32_t count, const char* text) {
    (void)readNumbers(values, count, text, &isNumberCharacter);
}

std::uint32_t readNumberList(float* values, std::uint32_t count, const char* text) {
    return readNumbers(values, count, text, &isListNumberCharacter);
}

// The array starts with the current components because the reader leaves those it does not reach
// untouched: "5" changes only x, and null text changes nothing. The 3D and 4D versions work the
// same way.
void parseVector2(Zizuz::Math::Vector2& out, const char* text) {
    float values[2] = {out.getX(), out.getY()};
    parseFloats(values, 2, text);
    out = Zizuz::Math::Vector2(values[0], values[1]);
}

void parseVector3(Zizuz::Math::Vector3& out, const char* text) {
    float values[3] = {out.getX(), out.getY(), out.getZ()};
    parseFloats(values, 3, text);
    out = Zizuz::Math::Vector3(values[0], values[1], values[2]);
}

void parseVector4(Zizuz::Math::Vector4& out, const char* text) {
    float values[4] = {out.getX(), out.getY(), out.getZ(), out.getW()};
    parseFloats(values, 4, text);
    out = Zizuz::Math::Vector4(values[0], values[1], values[2], values[3]);
}

// Accepts an optional lowercase "0x" prefix and digits in either case: "0x1F" gives 1 * 16 + 15 =
// 31. Any other character makes the whole result 0, which callers cannot tell from a real zero.
// Beyond eight digits only the low 32 bits remain.
std::uint32_t parseHex(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    if (text[0] == '0' && text[1] == 'x') {
        text += 2;
    }
    std::uint32_t value = 0;
    for (; *text != '\0'; ++text) {
        const char c = *text;
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return 0;
        }
        value = value * 16 + digit;
    }
    return value;
}

void frameworkLog(std::uint32_t level, const char* format, ...) {
    char converted[kLogLineCapacity];
    // A null or malformed format ends the call here, before the argument list is started. A long
    // format is cut to the buffer before it is expanded.
    if (convertToUtf8(converted, sizeof converted, format) != 0) {
        return;
    }
    char line[kLogLineCapacity];
    va_list arguments;
    va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(line, sizeof line, converted, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    // The finished line goes through "%s" so that percent signs brought in by the arguments are
    // not read as format directives again.
    Zizuz::logPrintf(level, "%s", line);
}

void logSeparator() {
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
}
