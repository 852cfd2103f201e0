#include "engine/serialization/utf8_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct DecodeCase {
    const char* bytes;
    std::uint32_t codePoint;
    std::ptrdiff_t advance;
};

TEST(DecodeUTF8Char, DecodesAndAdvances) {
    const DecodeCase cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\x80", 0x80, 1},                   // a stray continuation byte stands for itself
        {"\xE3\x81", 0xC1, 2},               // cut short by the end: the NUL is not consumed
        {"\xE3\x81\x82", 0x3042, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC3\x41", (0x3 << 6) | 0x01, 2},  // continuation marks are not checked
    };
    for (const DecodeCase& c : cases) {
        const char* cursor = c.bytes;
        EXPECT_EQ(Zizuz::decodeUTF8Char(cursor), c.codePoint) << c.bytes;
        EXPECT_EQ(cursor - c.bytes, c.advance) << c.bytes;
    }
}

TEST(HashUTF8Name, MatchesTypeNameHashForAscii) {
    EXPECT_EQ(Zizuz::hashUTF8Name(nullptr), 1973u);
    EXPECT_EQ(Zizuz::hashUTF8Name(""), 1973u);
    EXPECT_EQ(Zizuz::hashUTF8Name("A"), 65110u);
    EXPECT_EQ(Zizuz::hashUTF8Name("a"), 65110u);
    std::uint32_t expected = 1973;
    for (const char* c = "PScript"; *c != '\0'; ++c) {
        expected = expected * 33 + (static_cast<std::uint8_t>(*c) & 0x1F);
    }
    EXPECT_EQ(Zizuz::hashUTF8Name("PScript"), expected);
    // Decoded characters enter the hash, not their bytes.
    EXPECT_EQ(Zizuz::hashUTF8Name("\xC3\xA9"), 1973u * 33 + (0xE9 & 0x1F));
}

TEST(FindTextCaseless, FindsFirstOccurrenceFoldingAsciiLetters) {
    const char* text = "Rock.DAE#Base";
    EXPECT_EQ(Zizuz::findTextCaseless(text, "dae#b"), text + 5);
    EXPECT_EQ(Zizuz::findTextCaseless(text, ""), text);
    EXPECT_EQ(Zizuz::findTextCaseless("", "a"), nullptr);
    EXPECT_EQ(Zizuz::findTextCaseless("abc", "abcd"), nullptr);
    const char* lower = "xabc";
    EXPECT_EQ(Zizuz::findTextCaseless(lower, "ABC"), lower + 1);
    const char* repeated = "aaab";
    EXPECT_EQ(Zizuz::findTextCaseless(repeated, "AAB"), repeated + 1);
    // Latin-1 letters are compared exactly.
    EXPECT_EQ(Zizuz::findTextCaseless("x\xC3\x89y", "\xC3\xA9"), nullptr);
    const char* latin = "x\xC3\x89y";
    EXPECT_EQ(Zizuz::findTextCaseless(latin, "\xC3\x89Y"), latin + 1);
}

TEST(Utf8ToUtf16, ConvertsAndTerminates) {
    char16_t buffer[16];
    EXPECT_EQ(Zizuz::utf8ToUtf16("ab\xC3\xA9", buffer, buffer + 16), 4);
    EXPECT_EQ(std::u16string(buffer), u"ab\u00E9");
    EXPECT_EQ(Zizuz::utf8ToUtf16("\xF0\x9F\x98\x80", buffer, buffer + 16), 3);
    EXPECT_EQ(buffer[0], 0xD83D);
    EXPECT_EQ(buffer[1], 0xDE00);
    EXPECT_EQ(buffer[2], 0);
}

TEST(Utf8ToUtf16, StopsEarlyWithNegatedCount) {
    char16_t buffer[8];
    // A surrogate code point (ED A0 80 = U+D800) stops and terminates there.
    EXPECT_EQ(Zizuz::utf8ToUtf16("ab\xED\xA0\x80z", buffer, buffer + 8), -3);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    // Above 0x10FFFF (F4 90 80 80 = U+110000).
    EXPECT_EQ(Zizuz::utf8ToUtf16("a\xF4\x90\x80\x80", buffer, buffer + 8), -2);
    // A pair that does not fit.
    EXPECT_EQ(Zizuz::utf8ToUtf16("a\xF0\x9F\x98\x80", buffer, buffer + 2), -2);
    EXPECT_EQ(buffer[0], u'a');
    EXPECT_EQ(buffer[1], 0);
    // No room for the terminator.
    EXPECT_EQ(Zizuz::utf8ToUtf16("abc", buffer, buffer + 3), -3);
    // A lead byte cut short by the end: the terminator is not consumed.
    EXPECT_EQ(Zizuz::utf8ToUtf16("\xE3\x81", buffer, buffer + 8), 2);
    EXPECT_EQ(buffer[0], 0xC1);
    EXPECT_EQ(buffer[1], 0);
}

TEST(Utf8ToUtf16, RefusesNullOrReversedBuffer) {
    char16_t buffer[4];
    EXPECT_EQ(Zizuz::utf8ToUtf16(nullptr, buffer, buffer + 4), 0);
    EXPECT_EQ(Zizuz::utf8ToUtf16("a", nullptr, buffer + 4), 0);
    EXPECT_EQ(Zizuz::utf8ToUtf16("a", buffer + 4, buffer), 0);
    // An empty buffer holds nothing, not even the terminator.
    EXPECT_EQ(Zizuz::utf8ToUtf16("a", buffer, buffer), 0);
}

}  // namespace
