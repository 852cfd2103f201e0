// The filter a shown message passes on its way into the log: control bytes
// kept, dropped or replaced, display tags kept or dropped, one page buffer
// per 0x02.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/msg_log.h"

namespace {

// The operand a character insertion names for the endless dungeon's last
// drawn character.
constexpr std::uint16_t kDrawnCharacterOperand = 9998;
constexpr std::uint32_t kInsertSize = 384;
constexpr std::uint32_t kBracketLimit = 100;

bool isKeptTag(unsigned char c) { return std::strchr("CcIiSsZGQU", c) != nullptr; }
bool isDroppedTag(unsigned char c) { return std::strchr("VPTWwKkFXxYy", c) != nullptr; }
bool isArgumentTag(unsigned char c) { return std::strchr("BEHMe", c) != nullptr; }
bool endsTag(unsigned char c) { return c != 0 && (isKeptTag(c) || isDroppedTag(c) || isArgumentTag(c) || c == 'R'); }

// A page being built: bytes that no longer fit (one byte is kept for the
// page end and one for the terminator) are skipped, a unit at a time so
// that no character is cut.
class PageBuffer {
public:
    static constexpr std::uint32_t kLimit = MsgLog::kPageSize - 2;
    void start(std::int32_t colour) {
        std::memset(m_bytes, 0, sizeof m_bytes);
        m_length = 0;
        if (colour != 0) {
            char tag[16];
            std::snprintf(tag, sizeof tag, "#%03dc", std::min(colour, 999));
            put(tag, std::strlen(tag));
        }
    }
    void put(const char* bytes, std::size_t count) {
        if (m_length + count > kLimit) {
            return;
        }
        std::memcpy(m_bytes + m_length, bytes, count);
        m_length += static_cast<std::uint32_t>(count);
    }
    void put(unsigned char c) { put(reinterpret_cast<const char*>(&c), 1); }
    // The page end always fits.
    void end() {
        m_bytes[m_length++] = 0x02;
        m_bytes[m_length] = 0;
    }
    const char* bytes() const { return m_bytes; }
    std::uint32_t length() const { return m_length; }

private:
    char m_bytes[MsgLog::kPageSize] = {};
    std::uint32_t m_length = 0;
};

// Reads the text byte by byte, never past its end (a NUL or the size).
class TextReader {
public:
    TextReader(const char* text, std::size_t size) : m_text(text), m_size(text != nullptr ? size : 0) {}
    bool atEnd() const { return m_pos >= m_size || m_text[m_pos] == 0; }
    unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(m_text[m_pos]); }
    unsigned char next() { return atEnd() ? 0 : static_cast<unsigned char>(m_text[m_pos++]); }
    // An operand of n bytes (little-endian); false when the text ends first.
    bool operand(std::uint32_t n, std::uint32_t& value) {
        if (m_pos + n > m_size) {
            m_pos = m_size;
            return false;
        }
        value = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_text[m_pos + k])) << (8 * k);
        }
        m_pos += n;
        return true;
    }

private:
    const char* m_text;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The argument of a tag that is dropped with it: "_" and one character, a
// bracketed run (nested, at most 100 characters), or one character.
void skipTagArgument(TextReader& reader) {
    if (reader.peek() == '_') {
        reader.next();
        reader.next();
        return;
    }
    if (reader.peek() != '[') {
        reader.next();
        return;
    }
    std::uint32_t depth = 0;
    for (std::uint32_t n = 0; n < kBracketLimit && !reader.atEnd(); ++n) {
        const unsigned char c = reader.next();
        if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return;
        }
    }
}

// A display tag after its "#": kept whole or dropped. A tag cut off by the
// end of the text is dropped.
void copyTag(TextReader& reader, PageBuffer& page) {
    char tag[MsgLog::kTagSize];
    std::uint32_t length = 0;
    tag[length++] = '#';
    while (!reader.atEnd() && !endsTag(reader.peek())) {
        const unsigned char c = reader.next();
        if (length < sizeof tag - 1) {
            tag[length++] = static_cast<char>(c);
        }
    }
    if (reader.atEnd()) {
        return;
    }
    const unsigned char letter = reader.next();
    if (length < sizeof tag) {
        tag[length++] = static_cast<char>(letter);
    }
    if (isKeptTag(letter)) {
        page.put(tag, length);
    } else if (letter == 'R') {
        // The ruby's text up to and including its closing "#".
        while (!reader.atEnd()) {
            const unsigned char c = reader.next();
            if (length < sizeof tag) {
                tag[length++] = static_cast<char>(c);
            }
            if (c == '#') {
                break;
            }
        }
        page.put(tag, length);
    } else if (isArgumentTag(letter)) {
        skipTagArgument(reader);
    }
}

std::uint32_t utf8Trail(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 3;
    }
    return 0;
}

}  // namespace

void MsgLog::addMessage(const char* name, const char* text, std::int32_t colour, std::size_t textSize) {
    KX3App* app = getApp();
    if (app != nullptr && app->checkFlag(kNoLogFlag)) {
        return;
    }
    commitPending();
    const bool inEvent = app != nullptr && app->isInEvent();
    const FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    std::uint32_t pageIndex = 0;
    std::uint32_t voice = 0;
    PageBuffer page;
    page.start(colour);
    TextReader reader(text, textSize);
    while (!reader.atEnd()) {
        const unsigned char c = reader.next();
        switch (c) {
        case 0x01:
        case 0x07:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0F:
        case 0x13:
        case 0x14:
        case 0x15:
        case 0x18:
            page.put(c);
            break;
        case 0x02:
            page.end();
            storePage(page.bytes(), page.length(), voice, name, inEvent && pageIndex > 0);
            ++pageIndex;
            voice = 0;
            page.start(colour);
            break;
        case 0x03:
        case 0x06:
        case 0x08:
        case 0x16:
        case 0x1A:
            break;
        case 0x10:
        case 0x19: {
            std::uint32_t value = 0;
            if (!reader.operand(2, value)) {
                break;
            }
            if (value == kDrawnCharacterOperand && field != nullptr) {
                value = field->getLastDrawnCharacter();
            }
            const char unit[3] = {static_cast<char>(c), static_cast<char>(value & 0xFF),
                                  static_cast<char>((value >> 8) & 0xFF)};
            page.put(unit, sizeof unit);
            break;
        }
        case 0x11:
        case 0x12: {
            std::uint32_t value = 0;
            if (reader.operand(4, value)) {
                voice = value;
            }
            break;
        }
        case 0x17: {
            std::uint32_t value = 0;
            if (!reader.operand(2, value) || app == nullptr) {
                break;
            }
            char inserted[kInsertSize] = {};
            app->getContextText(static_cast<std::int32_t>(value), inserted, kInsertSize);
            inserted[kInsertSize - 1] = 0;
            page.put(inserted, std::strlen(inserted));
            break;
        }
        case '\\': {
            char unit[2] = {static_cast<char>(c), 0};
            if (reader.atEnd()) {
                page.put(unit, 1);
                break;
            }
            unit[1] = static_cast<char>(reader.next());
            page.put(unit, 2);
            break;
        }
        case '#':
            copyTag(reader, page);
            break;
        default: {
            char unit[4] = {static_cast<char>(c)};
            std::uint32_t length = 1;
            for (std::uint32_t k = utf8Trail(c); k > 0 && !reader.atEnd(); --k) {
                unit[length++] = static_cast<char>(reader.next());
            }
            page.put(unit, length);
            break;
        }
        }
    }
}
