// UTF-8 text utilities: a character decoder, the name hash over decoded
// characters, a search that ignores letter case, and conversion to UTF-16.
#pragma once

#include <cstdint>

namespace Zizuz {

// Decodes the character at the cursor and moves the cursor past it. Lead bytes
// give the length (stray continuation bytes stand for themselves); the
// continuation marks are not checked, and a terminating NUL is never taken as
// a continuation byte.
std::uint32_t decodeUTF8Char(const char*& cursor);
// 1973, then h * 33 + (code point & 0x1F) per character; 1973 for null or "".
std::uint32_t hashUTF8Name(const char* text);
// First occurrence of pattern in text, with ASCII letters folded; the text's
// start for an empty pattern; null when there is none.
const char* findTextCaseless(const char* text, const char* pattern);

// Converts NUL-terminated UTF-8 into the UTF-16 buffer [first, last) and
// terminates it when a unit is left. Returns the units written including the
// terminator, negated when the conversion stopped early (a surrogate code
// point, one above 0x10FFFF, or no room); 0 for null pointers or last < first.
std::int32_t utf8ToUtf16(const char* source, char16_t* first, char16_t* last);

}  // namespace Zizuz
