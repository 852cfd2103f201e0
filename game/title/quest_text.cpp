/*
 * Cuts a text into lines in one pass over its bytes. The splitter gathers whole characters in a
 * fixed buffer; a break or the closing 0 byte hands the buffer on as a line and empties it.
 */
#include "game/title/quest_text.h"

namespace {

// The bytes a character takes from its lead byte; never past the text's end.
std::uint32_t questCharLength(const std::uint8_t* p, bool utf8) {
    std::uint32_t n = 1;
    if (utf8) {
        n = p[0] >= 0xF0 && p[0] <= 0xF7 ? 4 : (p[0] >= 0xE0 && p[0] <= 0xEF ? 3 : (p[0] >= 0xC0 && p[0] <= 0xDF ? 2 : 1));
    } else if ((p[0] >= 0x80 && p[0] <= 0x9F) || p[0] >= 0xE0) {
        n = 2;
    }
    // A character cut off by the 0 byte is shortened, as 0xE3 0x81 0 gives 2, so the caller lands
    // on the 0 and stops.
    for (std::uint32_t k = 1; k < n; ++k) {
        if (p[k] == 0) {
            return k;
        }
    }
    return n;
}

void pushQuestLine(Zizuz::PArray<TableString>& lines, const char* line) {
    TableString copy;
    if (copy.assign(line) == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)lines.pushBack(copy);
    }
}

}  // namespace

void splitQuestText(const char* text, bool utf8, Zizuz::PArray<TableString>& lines) {
    (void)lines.reset();
    if (text == nullptr) {
        return;
    }
    char line[kQuestLineBytes + 1];
    std::uint32_t used = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    while (true) {
        const std::uint8_t c = *p;
        // Tested only at a character's start, so a Shift-JIS second byte 0x5C before an n is no
        // break.
        const bool escapedBreak = c == '\\' && p[1] == 'n';
        if (c == 0 || c == 1 || c == 10 || escapedBreak) {
            line[used] = '\0';
            // Empty lines are kept: an empty text gives one, a null text none.
            pushQuestLine(lines, line);
            used = 0;
            if (c == 0) {
                return;
            }
            p += escapedBreak ? 2 : 1;
            continue;
        }
        if (c < 32) {
            ++p;
            continue;
        }
        const std::uint32_t n = questCharLength(p, utf8);
        // A character that would not fit is left out of the full line.
        if (used + n <= kQuestLineBytes) {
            for (std::uint32_t k = 0; k < n; ++k) {
                line[used++] = static_cast<char>(p[k]);
            }
        }
        p += n;
    }
}
