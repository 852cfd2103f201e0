// Classifying texts and decoding them into glyph numbers: the encoding and
// decoder edge cases in one table.
#include <gtest/gtest.h>

#include "game/draw/font_mgr.h"
#include "tests/game/draw/font_test_files.h"

namespace {

class TextDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // A table of 100 entries: row 1 (hiragana) lies beyond it.
        ItfTool::Bytes full;
        ASSERT_TRUE(ItfTool::sjisToUtf8Table(full, nullptr));
        ItfTool::Bytes shortTable(full.begin(), full.begin() + 4 + 300 * 4);
        shortTable[0] = 100;
        shortTable[1] = 0;
        m_shortTable = m_files.write("short.dat", shortTable);
        ASSERT_TRUE(m_mgr.init(m_files.sjisTable().c_str(), nullptr, 1, 2, 0));
        ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
        (void)m_mgr.selectFont(0);
    }
    void TearDown() override { m_mgr.terminate(true); }

    FontTest::Files m_files;
    FontMgr m_mgr;
    std::string m_shortTable;
};

TEST(TextEncoding, DetectsAsciiShiftJisAndUtf8) {
    const struct {
        const char* text;
        std::int32_t encoding;
    } cases[] = {
        {"", 0},
        {"\x01\x02", 0},
        {"abc", 1},
        {"caf\xC3\xA9", 3},
        {"\x82\xA0", 2},
        {"\xB1", 2},                       // half-width katakana alone
        {"ab\xB1\xB2", 2},
        {"\xE3\x81\x82", 3},               // one UTF-8 character up to the end
        {"\xE3\x81\x82\x82\xA0", 2},       // Shift-JIS pairs up to the end
        {"\xE3\x81\x82\x01", 3},           // UTF-8 gets further
        {"\xE3\x81\x82\xE0\x40\x01", 2},   // Shift-JIS further, with more characters
        {"\xE0\x40\xE0\x40\xE0\x40\x01", 2},
        {"\xF0\x9F\x98\x80", 3},
        {"\xEF\x01" "a", 1},                  // neither trial advances: go on
        {"a\xE3\x81", 3},                  // cut short by the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detectTextEncoding(c.text), c.encoding) << testing::PrintToString(std::string(c.text));
    }
    EXPECT_EQ(detectTextEncoding(nullptr), 0);
}

TEST_F(TextDecode, DecodersTurnBytesIntoGlyphsOfTheirCodePoints) {
    enum Decoder { kUtf8, kSjis };
    const struct {
        Decoder decoder;
        const char* text;
        std::vector<std::int32_t> codes;  // code points; the glyph numbers are looked up
        std::int32_t bytes;
    } cases[] = {
        {kUtf8, "A\xE3\x81\x82", {'A', 0x3042}, 4},
        {kUtf8, "\xEF\xBB\xBF" "A", {'A'}, 4},              // the byte-order mark is skipped and counted
        {kUtf8, "\x80" "A", {0x3000, 'A'}, 2},             // a stray continuation byte
        {kUtf8, "A\xE3\x81", {'A'}, 1},                    // a truncated sequence ends the text
        {kUtf8, "\xFF", {0x3000}, 1},
        {kSjis, "\x82\xA0" "A", {0x3042, 'A'}, 3},
        {kSjis, "\xA1\xDF", {0xFF61, 0xFF9F}, 2},          // half-width katakana
        {kSjis, "A\x82", {'A'}, 1},                        // a lead byte without its trail ends the text
        {kSjis, "\x82\x7F" "A", {}, 0},                    // 0x7F is no trail byte
        {kSjis, "\x80\xA0\xFD", {0x3000, 0x3000, 0x3000}, 3},
        {kSjis, "A\xEF" "B", {'A'}, 2},                    // a lone 0xEF ends the text
        {kSjis, "\x81\x40", {0x3000}, 2},
    };
    for (const auto& c : cases) {
        std::int32_t out[16];
        std::int32_t bytes = -1;
        const std::int32_t written = c.decoder == kUtf8 ? m_mgr.decodeUtf8(out, c.text, 16, &bytes)
                                                        : m_mgr.decodeSjis(out, c.text, 16, &bytes);
        const std::string name = testing::PrintToString(std::string(c.text));
        ASSERT_EQ(written, static_cast<std::int32_t>(c.codes.size())) << name;
        for (std::size_t n = 0; n < c.codes.size(); ++n) {
            EXPECT_EQ(out[n], m_mgr.findGlyph(c.codes[n])) << name << " code " << n;
        }
        EXPECT_EQ(out[written], -1) << name;
        EXPECT_EQ(bytes, c.bytes) << name;
    }
}

TEST_F(TextDecode, CapacityCountsTheTerminator) {
    std::int32_t out[4] = {7, 7, 7, 7};
    std::int32_t bytes = 0;
    EXPECT_EQ(m_mgr.decodeUtf8(out, "AAAAAA", 3, &bytes), 2);
    EXPECT_EQ(out[2], -1);
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(m_mgr.decodeSjis(out, "\x82\xA0\x82\xA0\x82\xA0", 3, &bytes), 2);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(m_mgr.decodeUtf8(out, "A", 1, &bytes), 0);
    EXPECT_EQ(out[0], -1);
    out[0] = 7;
    EXPECT_EQ(m_mgr.decodeUtf8(out, "A", 0, &bytes), 0);
    EXPECT_EQ(out[0], 7) << "nothing is written without room";
    EXPECT_EQ(bytes, 0);
}

TEST_F(TextDecode, ShiftJisNeedsTheTableAndCodesPastItsCountReadAsIdeographicSpace) {
    std::int32_t out[8];
    EXPECT_EQ(m_mgr.decodeSjis(out, "\x82\xA0", 8, nullptr), 1);
    EXPECT_EQ(out[0], m_mgr.findGlyph(0x3042));
    FontMgr other;
    ASSERT_TRUE(other.init(m_shortTable.c_str(), nullptr, 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 100);
    EXPECT_EQ(m_mgr.decodeSjis(out, "\x81\x40\x82\xA0", 8, nullptr), 2);
    EXPECT_EQ(out[0], m_mgr.findGlyph(0x3000));
    EXPECT_NE(out[1], m_mgr.findGlyph(0x3042));
    EXPECT_EQ(out[1], m_mgr.findGlyph(0x3000)) << "hiragana A lies beyond 100 entries";
    other.terminate(true);
    std::int32_t bytes = 5;
    EXPECT_EQ(m_mgr.decodeSjis(out, "A", 8, &bytes), 0);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(m_mgr.measureTextSjis("A", 48.0f, nullptr, nullptr, nullptr, 1.0f), 0);
    EXPECT_EQ(m_mgr.decodeUtf8(out, "A", 8, nullptr), 1) << "UTF-8 needs no table";
}

TEST_F(TextDecode, NothingIsDecodedWithoutACurrentFont) {
    (void)m_mgr.selectFont(-1);
    std::int32_t out[4] = {7, 7, 7, 7};
    std::int32_t bytes = 9;
    EXPECT_EQ(m_mgr.decodeUtf8(out, "AB", 4, &bytes), 0);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(m_mgr.decodeSjis(out, "AB", 4, &bytes), 0);
}

}  // namespace
