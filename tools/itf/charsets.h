// Character lists and the two Shift-JIS/UTF-8 code tables, taken from the C
// library's converters (iconv) so that no mapping is typed by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/itf/itf_writer.h"

namespace ItfTool {

struct Character {
    std::uint32_t code = 0;
    // One byte in its character set (ASCII, half-width katakana).
    bool halfWidth = false;
};

// Appends every printable character a multi-byte character set holds ("CP932",
// "BIG5", "EUC-KR"), in the order of its byte codes, each code point once;
// false with the problem when the converter is missing.
bool charsetCharacters(const std::string& charset, std::vector<Character>& out, std::string* problem);
// The union of several sets in order (a code point keeps its first entry).
bool charactersOfCharsets(const std::vector<std::string>& charsets, std::vector<Character>& out, std::string* problem);

// The UTF-8 bytes of one byte string of the charset, empty when it has none.
std::string toUtf8(const std::string& charset, const std::string& bytes);

// "fonts/sjisutf8.dat": an entry count of 46 x 188, then per double-byte
// Shift-JIS code (lead rows 0x81-0x9F, 0xE0-0xEE; trail columns 0x40-0x7E,
// 0x80-0xFC) its UTF-8 bytes zero-padded to 4; a code without a character
// holds U+3000.
constexpr std::uint32_t kSjisRows = 46;
constexpr std::uint32_t kSjisColumns = 188;
bool sjisToUtf8Table(Bytes& out, std::string* problem);
// "fonts/utf8sjis.dat": a count, then per character of the code page
// {u32 code point, u16 Shift-JIS code (lead byte high), u16 0}, sorted by
// code point.
bool utf8ToSjisTable(Bytes& out, std::string* problem);

}  // namespace ItfTool
