// The quest board's detail text split into lines: the two characters
// backslash and "n" end a line, and so do the bytes 1 and 10; a 0 byte ends
// the last line. Other bytes below 32 are dropped; multi-byte characters are
// kept whole (UTF-8 lead bytes when the text is UTF-8, else Shift-JIS lead
// bytes), so a line never ends inside one. Each line holds at most 511 bytes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/tables/table_string.h"

constexpr std::uint32_t kQuestLineBytes = 511;

// Replaces the lines (the old ones freed first).
void splitQuestText(const char* text, bool utf8, Zizuz::PArray<TableString>& lines);
