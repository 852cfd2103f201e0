// Character lists and code tables from the C library's converters.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/itf/charsets.h"

namespace {

using ItfTool::Character;

// Looks at the character lists and the two Shift-JIS conversion tables built from the C library's
// converters. The list test searches for a few known characters, checks their width flag and makes
// sure no code appears twice. The table tests decode the raw bytes themselves: one computes a
// cell's place from a lead and a trail byte, the other walks the records in order. Both layouts
// are thus spelled out here a second time, and a change of format has to be made on both sides.
const Character* find(const std::vector<Character>& list, std::uint32_t code) {
    const auto it = std::find_if(list.begin(), list.end(), [code](const Character& c) { return c.code == code; });
    return it != list.end() ? &*it : nullptr;
}

TEST(ItfCharsets, ListsHoldEachSetsCharactersOnceWithTheirWidth) {
    struct Case {
        const char* charset;
        std::uint32_t fullWidth;
        std::size_t atLeast;
    };
    // Hiragana A, the first unified ideograph, the first Hangul syllable.
    const Case cases[] = {{"CP932", 0x3042, 7000}, {"BIG5", 0x4E00, 13000}, {"EUC-KR", 0xAC00, 8000}};
    for (const Case& c : cases) {
        std::vector<Character> list;
        std::string problem;
        ASSERT_TRUE(ItfTool::charsetCharacters(c.charset, list, &problem)) << problem;
        EXPECT_GE(list.size(), c.atLeast) << c.charset;
        // Asserted, not expected, because the next line dereferences the result.
        ASSERT_NE(find(list, 'A'), nullptr) << c.charset;
        EXPECT_TRUE(find(list, 'A')->halfWidth);
        ASSERT_NE(find(list, c.fullWidth), nullptr) << c.charset;
        EXPECT_FALSE(find(list, c.fullWidth)->halfWidth);
        EXPECT_EQ(find(list, 0x0A), nullptr) << "controls are left out of " << c.charset;
        std::vector<std::uint32_t> codes;
        for (const Character& character : list) {
            codes.push_back(character.code);
        }
        // Sorting brings equal codes next to each other, where adjacent_find can see them.
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << c.charset;
    }
    std::vector<Character> japanese;
    ASSERT_TRUE(ItfTool::charsetCharacters("CP932", japanese, nullptr));
    ASSERT_NE(find(japanese, 0xFF71), nullptr);
    EXPECT_TRUE(find(japanese, 0xFF71)->halfWidth) << "half-width katakana are one byte";

    std::vector<Character> both;
    // Each of the two characters looked up next belongs to just one of these sets, so both sets
    // must have reached the merged list.
    ASSERT_TRUE(ItfTool::charactersOfCharsets({"EUC-KR", "CP932"}, both, nullptr));
    EXPECT_NE(find(both, 0xAC00), nullptr);
    EXPECT_NE(find(both, 0xFF71), nullptr);
    std::string problem;
    EXPECT_FALSE(ItfTool::charsetCharacters("NO-SUCH-SET", both, &problem));
    EXPECT_FALSE(problem.empty());
}

TEST(ItfCharsets, ShiftJisTableIndexesRowsAndColumnsOfDoubleByteCodes) {
    ItfTool::Bytes table;
    std::string problem;
    ASSERT_TRUE(ItfTool::sjisToUtf8Table(table, &problem)) << problem;
    // Four header bytes, then four bytes for each of 46 rows by 188 columns: 31 rows for leads
    // 0x81 to 0x9F and 15 for 0xE0 to 0xEE.
    ASSERT_EQ(table.size(), 4u + 8648 * 4);
    EXPECT_EQ(table[0] | table[1] << 8, 8648);
    const auto entry = [&](std::uint32_t lead, std::uint32_t trail) {
        // Leads 0xA0 to 0xDF have no rows, so 0xE0 gives row 31, right after 0x9F with row 30.
        // Trail 0x7F is skipped in the same way: 0x80 gives column 63 after 0x7E with 62. For
        // 0x82A0 that means row 1, column 95, cell 283 and byte offset 4 + 283 * 4 = 1136.
        const std::uint32_t row = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
        const std::uint32_t column = trail <= 0x7E ? trail - 0x40 : trail - 0x41;
        const std::uint8_t* p = table.data() + 4 + (row * 188 + column) * 4;
        // A cell is four bytes wide and a shorter UTF-8 sequence is filled up with zeros.
        return std::vector<std::uint8_t>(p, p + 4);
    };
    EXPECT_EQ(entry(0x81, 0x40), (std::vector<std::uint8_t>{0xE3, 0x80, 0x80, 0}));  // ideographic space
    EXPECT_EQ(entry(0x82, 0xA0), (std::vector<std::uint8_t>{0xE3, 0x81, 0x82, 0}));  // hiragana A
    EXPECT_EQ(entry(0x82, 0x60), (std::vector<std::uint8_t>{0xEF, 0xBC, 0xA1, 0}));  // full-width A
    EXPECT_EQ(entry(0x88, 0x9F), (std::vector<std::uint8_t>{0xE4, 0xBA, 0x9C, 0}));  // the first level-1 kanji
    // Row 45 and column 187 make cell 8647, the highest index of the table.
    EXPECT_EQ(entry(0xEE, 0xFC), (std::vector<std::uint8_t>{0xEF, 0xBC, 0x82, 0}));  // the last cell of row 45
    // Empty cells hold the ideographic space, the same bytes as the real entry for 0x8140.
    EXPECT_EQ(entry(0x85, 0x40), (std::vector<std::uint8_t>{0xE3, 0x80, 0x80, 0})) << "an empty cell";
}

TEST(ItfCharsets, Utf8ToShiftJisTableIsSortedByCodePoint) {
    ItfTool::Bytes table;
    ASSERT_TRUE(ItfTool::utf8ToSjisTable(table, nullptr));
    ASSERT_GE(table.size(), 4u);
    const std::uint32_t count = table[0] | table[1] << 8 | table[2] << 16;
    ASSERT_EQ(table.size(), 4u + count * 8);
    std::uint32_t previous = 0;
    std::uint16_t hiraganaA = 0;
    std::uint16_t letterA = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* p = table.data() + 4 + k * 8;
        const std::uint32_t code = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        // Strictly greater rules out duplicates as well as disorder, and a code of 0 too, since
        // previous starts there.
        EXPECT_GT(code, previous);
        previous = code;
        // The code is stored low byte first: hiragana A has the bytes A0 82 and reads as 0x82A0,
        // while a single-byte character leaves the high byte zero.
        const auto sjis = static_cast<std::uint16_t>(p[4] | p[5] << 8);
        // Both variables keep their value on other records and stay 0 if the character does not
        // turn up, which fails the checks after the loop.
        hiraganaA = code == 0x3042 ? sjis : hiraganaA;
        letterA = code == 'A' ? sjis : letterA;
    }
    EXPECT_EQ(hiraganaA, 0x82A0);
    EXPECT_EQ(letterA, 'A');
}

}  // namespace
