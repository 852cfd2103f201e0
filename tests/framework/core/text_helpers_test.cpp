/*
 * Runs the text helpers on short literal inputs and compares result codes, buffer contents and
 * logged lines with exact values. Inputs cover bounded formatting, case folding, UTF-8 and wide
 * conversion, wildcards, tokens and number reading. Tests that check log output create their
 * recording sink before the first call. They share no state, and several buffers are too small for
 * their text, to pin how a cut ends.
 */
#include "framework/core/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/engine/core/recording_sink.h"

namespace {

TEST(SnprintfS, FillsExactlyAndReportsTruncation) {
    ZizuzTest::RecordingSink sink;
    char buffer[6];
    EXPECT_EQ(snprintf_s(buffer, sizeof buffer, "%s", "abcde"), 5);
    EXPECT_TRUE(sink.lines().empty());
    // Six characters leave no room for the terminator: the result is -1, not the length needed,
    // but the first five stay, terminated, and the log repeats them.
    EXPECT_EQ(snprintf_s(buffer, sizeof buffer, "%s", "abcdef"), -1);
    EXPECT_STREQ(buffer, "abcde");
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "snprintf_s(): dest buffer was not enough: abcde");
    EXPECT_EQ(sink.levels()[0], 1u);
}

TEST(SnprintfS, BadArguments) {
    ZizuzTest::RecordingSink sink;
    char buffer[4] = "xyz";
    EXPECT_EQ(snprintf_s(nullptr, 4, "a"), -1);
    EXPECT_EQ(snprintf_s(buffer, 0, "a"), -1);
    EXPECT_EQ(snprintf_s(buffer, 4, nullptr), -1);
    // The old "xyz" must be gone, so a caller that ignores -1 reads an empty string, not stale
    // text.
    EXPECT_STREQ(buffer, "");
    // The number after # is the position of the refused argument, and each call logs one line.
    const std::vector<std::string> expected = {"InvalidArg #1\n", "BufferTooSmall #2\n", "InvalidArg #3\n"};
    EXPECT_EQ(sink.lines(), expected);
}

TEST(CaseFolding, OnlyAsciiLettersFoldByteByByte) {
    EXPECT_EQ(_stricmp("Asset_D3D11.XML", "asset_d3d11.xml"), 0);
    EXPECT_NE(_stricmp("a", "b"), 0);
    EXPECT_LT(_stricmp("a", "ab"), 0);
    // Bytes above 0x7F and the letters' neighbours stay as they are.
    EXPECT_NE(_stricmp("\xC3\xA9", "\xC3\x89"), 0);
    // '[' and '{' are 0x20 apart, just like 'A' and 'a', so folding that flips the bit without a
    // range check would make them equal.
    EXPECT_NE(_stricmp("[", "{"), 0);
    char text[16] = "mixed\xC3\xA9@[`{z";
    EXPECT_EQ(_strupr_s(text, sizeof text), 0);
    EXPECT_STREQ(text, "MIXED\xC3\xA9@[`{Z");
    EXPECT_EQ(_strlwr_s(text, sizeof text), 0);
    EXPECT_STREQ(text, "mixed\xC3\xA9@[`{z");
    // With no NUL inside the given size the call fails with 3, and the text must not be left
    // partly folded.
    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(toUpperInPlace(unterminated, 3), 3);
    EXPECT_EQ(unterminated[0], 'a');
    EXPECT_EQ(toLowerInPlace(nullptr, 3), 5);
}

TEST(Converters, ValidateAndCopyUtf8) {
    ZizuzTest::RecordingSink sink;
    char buffer[16];
    EXPECT_EQ(convertToUtf8(buffer, sizeof buffer, "\xE3\x81\x82!"), 0);
    EXPECT_STREQ(buffer, "\xE3\x81\x82!");
    struct Case {
        const char* text;
        int result;
    };
    // The refused rows are a byte UTF-8 never uses, an overlong NUL, a surrogate, a sequence that
    // ends early, and a value above U+10FFFF.
    const Case cases[] = {
        {"\xFF", 6},          {"\xC0\x80", 6},     {"\xED\xA0\x80", 6}, {"\xE3\x81", 6},
        {"\xF4\x90\x80\x80", 6}, {"plain", 0},     {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertToUtf8(buffer, sizeof buffer, c.text), c.result) << c.text;
        EXPECT_EQ(convertUtf8ToAnsi(buffer, sizeof buffer, c.text), c.result) << c.text;
    }
    std::strcpy(buffer, "old");
    EXPECT_EQ(convertToUtf8(buffer, sizeof buffer, nullptr), 5);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(convertToUtf8(nullptr, 4, "a"), 5);
    EXPECT_EQ(convertToUtf8(buffer, 0, "a"), 3);
    // A cut keeps the NUL and never splits a character.
    char small[3];
    // After 'a' and the NUL one byte is left, too few for the three-byte character, so all of it
    // is dropped. Unlike snprintf_s, a cut here still returns 0.
    EXPECT_EQ(convertToUtf8(small, sizeof small, "a\xE3\x81\x82"), 0);
    EXPECT_STREQ(small, "a");
}

TEST(Converters, WideRoundTrip) {
    char16_t wide[8];
    ASSERT_EQ(convertUtf8ToWide(wide, 8, "a\xE3\x81\x82\xF0\x9F\x98\x80"), 0);
    const char16_t expected[] = {u'a', 0x3042, 0xD83D, 0xDE00, 0};
    EXPECT_EQ(std::memcmp(wide, expected, sizeof expected), 0);
    char back[16];
    ASSERT_EQ(convertWideToAnsi(back, sizeof back, wide), 0);
    EXPECT_STREQ(back, "a\xE3\x81\x82\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xD83D, u'x', 0};
    EXPECT_EQ(convertWideToAnsi(back, sizeof back, lone), 6);
    char16_t cut[3];
    // Sizes count char16_t units. "ab" and the NUL take all three, so the surrogate pair is left
    // out whole.
    ASSERT_EQ(convertUtf8ToWide(cut, 3, "ab\xF0\x9F\x98\x80"), 0);
    EXPECT_EQ(cut[2], u'\0');
    EXPECT_EQ(convertUtf8ToWide(cut, 3, "\x80"), 6);
}

TEST(WildcardMatch, Cases) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A slash in the pattern matches no slash in the name: a/b accepts "ab" and refuses "a/b". A
    // star after a backslash is literal. In a*b*c the second star takes "Yb".
    const Case cases[] = {
        {"*.pkg", "a.pkg", true},   {"*.pkg", "a.pkgx", false}, {"a?", "a", false},   {"a?", "ab", true},
        {"ab*", "ab", true},        {"a/b", "ab", true},        {"a/b", "a/b", false}, {"\\*", "*", true},
        {"\\*", "x", false},        {"*", "", true},            {"a*b*c", "aXbYbc", true}, {"A*", "a", false},
        {"", "", true},             {"", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
    EXPECT_FALSE(wildcardMatch(nullptr, "a"));
    EXPECT_FALSE(wildcardMatch("a", nullptr));
}

TEST(NextToken, WalksDelimitedText) {
    char token[8];
    const char* text = ",,abc,de";
    const char* at = nextToken(token, sizeof token, text, ",");
    EXPECT_STREQ(token, "abc");
    ASSERT_NE(at, nullptr);
    // The returned pointer stands on the comma at index 5, not past it; the next call skips it as
    // a leading delimiter.
    EXPECT_EQ(at, text + 5);
    at = nextToken(token, sizeof token, at, ",");
    EXPECT_STREQ(token, "de");
    // Null comes back with the last token as well as with none, so a loop must look at the token
    // before it stops.
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(nextToken(token, sizeof token, ",,,", ","), nullptr);
    EXPECT_STREQ(token, "");
    char tiny[3];
    // A token too long for the buffer is split, and the rest, "cdef", is what the next call would
    // read.
    at = nextToken(tiny, sizeof tiny, "abcdef", ",");
    EXPECT_STREQ(tiny, "ab");
    EXPECT_STREQ(at, "cdef");
}

// The number-list reader takes a lower-case exponent, which the settings
// reader's number ends before.
TEST(NumberReaders, TheNumberListTakesEitherExponent) {
    float values[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(readNumberList(values, 3, "1e2, 2.5E-1,\t-3"), 3u);
    EXPECT_FLOAT_EQ(values[0], 100.0f);
    EXPECT_FLOAT_EQ(values[1], 0.25f);
    EXPECT_FLOAT_EQ(values[2], -3.0f);
    float base[1] = {9.0f};
    parseFloats(base, 1, "1e2");
    EXPECT_FLOAT_EQ(base[0], 1.0f);
    float two[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(readNumberList(two, 3, "0.5 1.5"), 2u) << "the text ends after two";
    EXPECT_FLOAT_EQ(two[1], 1.5f);
    EXPECT_FLOAT_EQ(two[2], 0.0f);
}

TEST(NumberReaders, FloatsAndHex) {
    float values[3] = {9.0f, 9.0f, 9.0f};
    parseFloats(values, 3, "1.5f, 2, -3E2");
    EXPECT_FLOAT_EQ(values[0], 1.5f);
    EXPECT_FLOAT_EQ(values[1], 2.0f);
    EXPECT_FLOAT_EQ(values[2], -300.0f);
    float two[3] = {9.0f, 9.0f, 9.0f};
    // Entries the text doesn't reach keep the caller's value, so defaults set beforehand survive a
    // short list.
    parseFloats(two, 3, "1 2");
    EXPECT_FLOAT_EQ(two[0], 1.0f);
    EXPECT_FLOAT_EQ(two[1], 2.0f);
    EXPECT_FLOAT_EQ(two[2], 9.0f);
    Zizuz::Math::Vector3 v(7.0f, 7.0f, 7.0f);
    parseVector3(v, "\t4,5");
    EXPECT_FLOAT_EQ(v.getX(), 4.0f);
    EXPECT_FLOAT_EQ(v.getY(), 5.0f);
    EXPECT_FLOAT_EQ(v.getZ(), 7.0f);
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // A bad digit or an upper-case 0X gives 0, the same as a real zero. Nine digits keep the low
    // 32 bits, so the leading 1 is lost.
    const Case cases[] = {{"0xFF", 255}, {"0XFF", 0}, {"12g", 0}, {"", 0}, {"0x", 0},
                          {"deadBEEF", 0xDEADBEEF}, {"123456789", 0x23456789}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseHex(c.text), c.value) << c.text;
    }
}

TEST(FrameworkLog, RefusesMalformedFormatText) {
    ZizuzTest::RecordingSink sink;
    frameworkLog(0, "value %d\n", 7);
    // 0xFF is not valid UTF-8, so an error line replaces the message.
    frameworkLog(0, "\xFF%d\n", 7);
    ASSERT_GE(sink.lines().size(), 2u);
    EXPECT_EQ(sink.lines()[0], "value 7\n");
    EXPECT_EQ(sink.lines()[1], "ZE_RESULT_CORRUPT_DATA_SOURCE : #4\n");
}

}  // namespace
