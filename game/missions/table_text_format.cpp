#include "game/missions/table_text_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

void BoundedTextBase::appendBytes(const char* text, std::uint32_t length) {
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
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    appendBytes(digits, static_cast<std::uint32_t>(length));
}

void BoundedTextBase::appendReal(double value, std::uint32_t precision) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        return;
    }
    char digits[48];
    const int length = std::snprintf(digits, sizeof digits, "%.*f", static_cast<int>(precision > 9 ? 9 : precision), value);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof digits) {
        appendBytes(digits, static_cast<std::uint32_t>(length));
    }
}

namespace {

// The conversion at a '%': its letter and, for %f, the precision ("%.2f");
// the length of the whole conversion, 0 when the text there is none.
std::uint32_t readConversion(const char* at, char* letter, std::uint32_t* precision) {
    *precision = 6;
    const char c = at[1];
    if (c == 'd' || c == 's' || c == 'c' || c == 'f' || c == '%') {
        *letter = c;
        return 2;
    }
    if (c == '.' && at[2] >= '0' && at[2] <= '9' && at[3] == 'f') {
        *letter = 'f';
        *precision = static_cast<std::uint32_t>(at[2] - '0');
        return 4;
    }
    return 0;
}

}  // namespace

void BoundedTextBase::appendFormat(const char* format, const TableTextArg* args, std::uint32_t count) {
    if (format == nullptr) {
        return;
    }
    std::uint32_t next = 0;
    const char* plain = format;
    for (const char* at = format; *at != '\0'; ++at) {
        char letter = 0;
        std::uint32_t precision = 0;
        const std::uint32_t length = *at == '%' ? readConversion(at, &letter, &precision) : 0;
        if (length == 0) {
            continue;
        }
        appendBytes(plain, static_cast<std::uint32_t>(at - plain));
        if (letter == '%') {
            appendBytes("%", 1);
        } else if (next < count) {
            const TableTextArg& arg = args[next++];
            if (arg.isText) {
                append(arg.text);
            } else if (letter == 'f' || (arg.kind == TableTextArg::kReal && letter != 'c')) {
                appendReal(arg.real, letter == 'f' ? precision : 0);
            } else if (letter == 'c') {
                const char byte = static_cast<char>(arg.kind == TableTextArg::kReal ? 0 : arg.number & 0xFF);
                if (byte != '\0') {
                    appendBytes(&byte, 1);
                }
            } else {
                appendNumber(arg.number);
            }
        }
        at += length - 1;
        plain = at + 1;
    }
    append(plain);
}
