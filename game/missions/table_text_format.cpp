/*
 * Composes table texts in a fixed buffer without handing the table's format string to the C
 * library. appendFormat copies the plain runs, lets parseConversion read what follows each percent
 * sign, turns the next typed argument into characters and sends them through appendConverted for
 * padding. Text, numbers and padding all end in appendBytes, which alone enforces the limit and
 * keeps length and terminator in step.
 */
#include "game/missions/table_text_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

void BoundedTextBase::appendBytes(const char* text, std::uint32_t length) {
    // Needs a capacity of at least 1 and a length below it, or the subtraction would wrap. With
    // room for 2 bytes, an "a" followed by a three-byte character is cut to "a": byte 2 and then
    // byte 1 are looked at, and byte 1 starts the sequence.
    const std::uint32_t room = m_capacity - 1 - m_length;
    if (length > room) {
        length = room;
        // Back off to the start of a UTF-8 sequence cut by the limit.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(m_text + m_length, text, length);
    m_length += length;
    m_text[m_length] = '\0';
}

void BoundedTextBase::append(const char* text) {
    if (text != nullptr) {
        appendBytes(text, static_cast<std::uint32_t>(std::strlen(text)));
    }
}

void BoundedTextBase::appendNumber(std::int64_t value) {
    // The longest 64-bit number takes 20 characters with its sign, so the result is never cut.
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    appendBytes(digits, static_cast<std::uint32_t>(length));
}

namespace {

// One conversion as the data may write it: [-0][width][.precision](d|s|f).
struct Conversion {
    char flag = 0;
    // -1 means not written; as a width it is below any length and so gives no padding.
    int width = -1;
    int precision = -1;
    char kind = 0;
    std::uint32_t length = 0;  // bytes after the '%'
};

// Takes two digits at most. A third is left in place and then fails as the conversion's letter, so
// "%123d" is no conversion.
bool readDigits(const char* at, std::uint32_t& used, int& value) {
    value = 0;
    std::uint32_t n = 0;
    while (n < 2 && at[used + n] >= '0' && at[used + n] <= '9') {
        value = value * 10 + (at[used + n] - '0');
        ++n;
    }
    used += n;
    return n > 0;
}

// at points behind the percent sign. "05.1f" gives flag '0', width 5, precision 1 and length 5. On
// false, out may be half filled and must not be used; the caller then copies the characters as
// plain text. A percent sign ending the format fails too, as the terminator is no valid letter.
bool parseConversion(const char* at, Conversion& out) {
    std::uint32_t used = 0;
    if (at[0] == '%') {
        out.kind = '%';
        out.length = 1;
        return true;
    }
    if (at[used] == '-' || at[used] == '0') {
        out.flag = at[used++];
    }
    int value = 0;
    if (readDigits(at, used, value)) {
        out.width = value;
    }
    if (at[used] == '.') {
        ++used;
        // A point without digits means precision 0, as in C.
        out.precision = readDigits(at, used, value) ? value : 0;
    }
    const char kind = at[used];
    if (kind != 'd' && kind != 's' && kind != 'f' && kind != 'c') {
        return false;
    }
    if (kind != 'f' && out.precision >= 0) {
        return false;
    }
    out.kind = kind;
    out.length = used + 1;
    return true;
}

}  // namespace

void BoundedTextBase::appendPadding(char fill, std::uint32_t count) {
    char run[16];
    std::memset(run, fill, sizeof run);
    // Padding of 20 goes out as runs of 16 and 4.
    while (count > 0) {
        const std::uint32_t n = count < sizeof run ? count : static_cast<std::uint32_t>(sizeof run);
        appendBytes(run, n);
        count -= n;
    }
}

void BoundedTextBase::appendConverted(const char* text, std::uint32_t length, char flag, int width) {
    // Width counts bytes, not characters. The padding is worked out before the sign is split off:
    // "-7" with flag '0' and width 5 gets 3 zeros and becomes "-0007".
    const auto pad = width > static_cast<int>(length) ? static_cast<std::uint32_t>(width) - length : 0u;
    if (flag != '-') {
        // Zeros go after a sign.
        if (flag == '0' && length > 0 && text[0] == '-') {
            appendBytes(text, 1);
            ++text;
            --length;
        }
        appendPadding(flag == '0' ? '0' : ' ', pad);
    }
    appendBytes(text, length);
    if (flag == '-') {
        appendPadding(' ', pad);
    }
}

void BoundedTextBase::appendFormat(const char* format, const TableTextArg* args, std::uint32_t count) {
    if (format == nullptr) {
        return;
    }
    std::uint32_t next = 0;
    // plain marks the start of the text not copied yet; a rejected percent sign simply stays in
    // that run.
    const char* plain = format;
    for (const char* at = format; *at != '\0'; ++at) {
        Conversion conversion;
        if (*at != '%' || !parseConversion(at + 1, conversion)) {
            continue;
        }
        appendBytes(plain, static_cast<std::uint32_t>(at - plain));
        if (conversion.kind == '%') {
            appendBytes("%", 1);
        } else if (next < count) {
            const TableTextArg& arg = args[next++];
            char digits[64];
            int length = 0;
            // The argument's type goes before the letter: a text is printed as text even for %d.
            if (arg.isText) {
                appendConverted(arg.text, static_cast<std::uint32_t>(std::strlen(arg.text)), conversion.flag,
                                conversion.width);
            } else if (arg.isReal && !std::isfinite(arg.real)) {
                // Not a number nor infinity: nothing to show.
            } else if (conversion.kind == 'f') {
                const double value = arg.isReal ? arg.real : static_cast<double>(arg.number);
                // 1e30 has 31 digits before the point. snprintf returns the length it wanted,
                // which a large precision can push past the buffer, hence the cut below.
                length = std::snprintf(digits, sizeof digits, "%.*f", conversion.precision >= 0 ? conversion.precision : 6,
                                       value > 1e30 ? 1e30 : value < -1e30 ? -1e30 : value);
            } else if (conversion.kind == 'c') {
                // One byte of the number; a zero byte gives nothing.
                const auto byte = static_cast<char>(arg.isReal ? 0 : arg.number & 0xFF);
                if (byte != '\0') {
                    digits[0] = byte;
                    length = 1;
                }
            } else {
                // Converting a real outside the 64-bit range is undefined, so it is held within
                // 9e18 on both sides first.
                const auto value = arg.isReal ? static_cast<long long>(arg.real > 9e18 ? 9e18 : arg.real < -9e18 ? -9e18 : arg.real)
                                              : static_cast<long long>(arg.number);
                length = std::snprintf(digits, sizeof digits, "%lld", value);
            }
            // A long real is cut to the buffer, never read past it.
            if (length >= static_cast<int>(sizeof digits)) {
                length = static_cast<int>(sizeof digits) - 1;
            }
            if (length > 0) {
                appendConverted(digits, static_cast<std::uint32_t>(length), conversion.flag, conversion.width);
            }
        }
        // Leaves at on the conversion's last character; the loop's own step then moves past it.
        at += conversion.length;
        plain = at + 1;
    }
    append(plain);
}
