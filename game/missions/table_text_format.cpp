#include "game/missions/table_text_format.h"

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

void BoundedTextBase::appendFormat(const char* format, const TableTextArg* args, std::uint32_t count) {
    if (format == nullptr) {
        return;
    }
    std::uint32_t next = 0;
    const char* plain = format;
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%' || (at[1] != 'd' && at[1] != 's' && at[1] != '%')) {
            continue;
        }
        appendBytes(plain, static_cast<std::uint32_t>(at - plain));
        if (at[1] == '%') {
            appendBytes("%", 1);
        } else if (next < count) {
            const TableTextArg& arg = args[next++];
            if (arg.isText) {
                append(arg.text);
            } else {
                appendNumber(arg.number);
            }
        }
        ++at;
        plain = at + 1;
    }
    append(plain);
}
