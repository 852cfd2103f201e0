// Lengths, searches and copies of tagged texts that step over payloads.
#include "game/app/tagged_text_bytes.h"

#include <cstring>

std::uint32_t taggedPayloadSize(std::uint8_t code) {
    switch (code) {
    case 0x10:
    case 0x17:
    case 0x19:
        return 2;
    case 0x11:
    case 0x12:
        return 4;
    default:
        return 0;
    }
}

std::size_t taggedTextLength(const char* text, std::size_t textSize) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::size_t n = 0;
    while (n < textSize && bytes[n] != 0) {
        const std::uint32_t payload = taggedPayloadSize(bytes[n]);
        // The code and its payload take payload + 1 bytes. With textSize 5 and 0x10 at 3, two
        // bytes are left and 2 <= 2 ends the text at 3; with textSize 6 the walk steps to 6.
        if (payload != 0 && textSize - n <= payload) {
            return n;
        }
        n += 1 + payload;
    }
    return n < textSize ? n : textSize;
}

const char* findInTaggedText(const char* text, const char* pattern, std::size_t textSize) {
    const std::size_t length = taggedTextLength(text, textSize);
    const std::size_t patternLength = std::strlen(pattern);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::size_t at = 0;
    while (at < length) {
        // A stretch of plain bytes up to the next control code.
        std::size_t end = at;
        // A byte below 0x20 ends the stretch whether or not it has a payload, so a pattern holding
        // one is never found.
        while (end < length && bytes[end] >= 0x20) {
            ++end;
        }
        for (std::size_t p = at; patternLength != 0 && p + patternLength <= end; ++p) {
            if (std::memcmp(text + p, pattern, patternLength) == 0) {
                return text + p;
            }
        }
        if (end >= length) {
            break;
        }
        // A 0x11 at 3 puts the next stretch at 8; the length walk has already ensured that the
        // payload lies inside the text.
        at = end + 1 + taggedPayloadSize(bytes[end]);
    }
    return nullptr;
}

bool copyTaggedText(char* buffer, std::size_t bufferSize, const char* text, std::size_t textSize) {
    if (bufferSize == 0) {
        return false;
    }
    const std::size_t length = taggedTextLength(text, textSize);
    // The terminator needs one byte more: 7 text bytes take a buffer of 8.
    if (length + 1 > bufferSize) {
        buffer[0] = '\0';
        return false;
    }
    // memmove allows the text to overlap the buffer.
    std::memmove(buffer, text, length);
    buffer[length] = '\0';
    return true;
}
