// The UTF-8 walks of the text layout: one character at a time by its lead
// byte, widths from the installed font manager.
#include "game/util/multil_utils.h"

#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/draw/font_mgr.h"

namespace {

const FontMgr* s_fonts = nullptr;

// Log lines are formatted into a buffer of this size.
constexpr std::uint32_t kLogLineSize = 1024;

struct CharStep {
    std::int32_t bytes = 0;
    std::int32_t width = 0;
};

// The widths read from the font, by code point, while its fonts stay as
// they were: texts repeat their characters, and a glyph search costs more
// than the rest of a step.
struct WidthCache {
    static constexpr std::uint32_t kSize = 256;
    struct Entry {
        std::int32_t code = -1;
        std::int32_t width = 0;
    };
    const FontMgr* fonts = nullptr;
    std::uint32_t changes = 0;
    Entry entries[kSize];
};
WidthCache s_widths;

// The code point of the sequence of length bytes at text, -1 when a NUL
// cuts it short (the font reader's own decoding).
std::int32_t decodeSequence(const std::uint8_t* text, std::int32_t length) {
    static constexpr std::uint8_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    std::int32_t code = text[0] & kLeadMask[length];
    for (std::int32_t n = 1; n < length; ++n) {
        if (text[n] == 0) {
            return -1;
        }
        code = code << 6 | (text[n] & 0x3F);
    }
    return code;
}

// The width of the sequence that starts at text (lead 0xC0-0xF7).
std::int32_t glyphWidth(const char* text) {
    if (s_fonts == nullptr) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    const std::int32_t length = bytes[0] < 0xE0 ? 2 : (bytes[0] < 0xF0 ? 3 : 4);
    const std::int32_t code = decodeSequence(bytes, length);
    if (code < 0) {
        return 0;
    }
    if (s_widths.fonts != s_fonts || s_widths.changes != FontMgr::getFontChangeCount()) {
        s_widths = WidthCache();
        s_widths.fonts = s_fonts;
        s_widths.changes = FontMgr::getFontChangeCount();
    }
    WidthCache::Entry& entry = s_widths.entries[static_cast<std::uint32_t>(code) % WidthCache::kSize];
    if (entry.code != code) {
        entry.code = code;
        entry.width = s_fonts->readChar(text, nullptr, nullptr);
    }
    return entry.width;
}

[[gnu::cold]] [[gnu::noinline]] void reportInvalidLead(const char* function, std::uint8_t lead) {
    char message[kLogLineSize];
    std::snprintf(message, sizeof message, "@intl@:---error--- MultilUtils::%s(%s)\n", function,
                  lead < 0xC0 ? "0x80" : "0xf8");
    char line[kLogLineSize];
    if (convertToUtf8(line, sizeof line, message) != 0) {
        return;
    }
    Zizuz::logPrintf(2, "%s", line);
}

// The character that starts at text (not the NUL): how many bytes it takes,
// never passing a NUL, and how wide it is.
inline CharStep stepCharacter(const char* text, const char* function) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) {
        return {1, 1};
    }
    if (lead < 0xC0 || lead >= 0xF8) {
        reportInvalidLead(function, lead);
        return {1, 1};
    }
    const std::int32_t length = lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
    std::int32_t bytes = 1;
    while (bytes < length && text[bytes] != '\0') {
        ++bytes;
    }
    return {bytes, glyphWidth(text)};
}

}  // namespace

void MultilUtils::setFontMgr(const FontMgr* fonts) { s_fonts = fonts; }

const FontMgr* MultilUtils::getFontMgr() { return s_fonts; }

std::int32_t MultilUtils::StrnumUTF8(const char* text) {
    std::int32_t count = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++count) {
        p += stepCharacter(p, "StrnumUTF8").bytes;
    }
    return count;
}

std::int32_t MultilUtils::StrlenUTF8(const char* text) {
    std::int32_t width = 0;
    for (const char* p = text; p != nullptr && *p != '\0';) {
        const CharStep step = stepCharacter(p, "StrlenUTF8");
        p += step.bytes;
        width += step.width;
    }
    return width;
}

const char* MultilUtils::PointerForwardUTF8(const char* text, std::int32_t width) {
    if (text == nullptr || *text == '\0') {
        return text;
    }
    const char* p = text;
    std::int32_t remaining = width;
    for (;;) {
        const CharStep step = stepCharacter(p, "PointerForwardUTF8");
        p += step.bytes;
        remaining -= step.width;
        if (remaining <= 0 || *p == '\0') {
            return p;
        }
    }
}

const char* MultilUtils::PointerBackwardUTF8(const char* text, std::int32_t width, const char* begin) {
    if (begin == nullptr || text == nullptr) {
        return text;
    }
    const char* p = text;
    std::int32_t remaining = width;
    // A begin after the text leaves it where it is.
    while (p > begin) {
        --p;
        const auto byte = static_cast<std::uint8_t>(*p);
        if (byte < 0x80) {
            remaining -= 1;
        } else if (byte >= 0xC0) {
            remaining -= glyphWidth(p);
        }
        if (remaining <= 0) {
            break;
        }
    }
    return p;
}
