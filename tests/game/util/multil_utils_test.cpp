#include "game/util/multil_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/draw/font_mgr.h"
#include "tests/game/draw/font_test_files.h"

namespace {

// The report lines the walks write.
class LineCatcher : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t level, const char* text) override {
        if (std::strstr(text, "MultilUtils") != nullptr) {
            lines.push_back(std::to_string(level) + ":" + text);
        }
    }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    std::vector<std::string> lines;
};

// The test font: A and B half width, hiragana A and U+3000 full width,
// U+FF61 half width; everything else is drawn as U+3000 (full width).
class MultilUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_fonts.init(nullptr, nullptr, 2, 2, 0));
        ASSERT_EQ(m_fonts.loadFont(m_files.testFont().c_str()), 0);
        (void)m_fonts.selectFont(0);
        MultilUtils::setFontMgr(&m_fonts);
        m_previous = Zizuz::setTTYCallback(&m_log);
    }
    void TearDown() override {
        (void)Zizuz::setTTYCallback(m_previous);
        MultilUtils::setFontMgr(nullptr);
        m_fonts.terminate(true);
    }
    std::vector<std::string> takeLines() {
        std::vector<std::string> lines;
        lines.swap(m_log.lines);
        return lines;
    }

    FontTest::Files m_files;
    FontMgr m_fonts;
    LineCatcher m_log;
    Zizuz::PTTYCallback* m_previous = nullptr;
};

std::string line(const char* function, const char* kind) {
    return std::string("2:@intl@:---error--- MultilUtils::") + function + "(" + kind + ")\n";
}

TEST_F(MultilUtilsTest, CountsCharactersAndWidthsByTheirLeadBytes) {
    const struct {
        const char* text;
        std::int32_t characters;
        std::int32_t width;
        std::vector<const char*> reports;  // the byte classes reported, in order
    } cases[] = {
        {"", 0, 0, {}},
        {"ABC", 3, 3, {}},
        {"Z", 1, 1, {}},                                // ASCII is 1 wide, with or without its glyph
        {"\xE3\x81\x82", 1, 2, {}},                     // full width
        {"\xEF\xBD\xA1", 1, 1, {}},                     // a glyph marked half width
        {"\xE4\xB8\x80", 1, 2, {}},                     // missing: the U+3000 glyph's width
        {"\xF0\x9F\x98\x80" "A", 2, 3, {}},             // a four-byte sequence
        {"A\xE3\x81", 2, 1, {}},                        // cut short by the end: 0 wide
        {"\xC3\x29", 1, 2, {}},                         // continuation bytes are not checked
        {"\x80", 1, 1, {"0x80"}},
        {"\xBF\xF8", 2, 2, {"0x80", "0xf8"}},
        {"\xFF\x80" "A", 3, 3, {"0xf8", "0x80"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultilUtils::StrnumUTF8(c.text), c.characters) << c.text;
        std::vector<std::string> expected;
        for (const char* kind : c.reports) {
            expected.push_back(line("StrnumUTF8", kind));
        }
        EXPECT_EQ(takeLines(), expected) << c.text;
        EXPECT_EQ(MultilUtils::StrlenUTF8(c.text), c.width) << c.text;
        expected.clear();
        for (const char* kind : c.reports) {
            expected.push_back(line("StrlenUTF8", kind));
        }
        EXPECT_EQ(takeLines(), expected) << c.text;
    }
    EXPECT_EQ(MultilUtils::StrnumUTF8(nullptr), 0);
    EXPECT_EQ(MultilUtils::StrlenUTF8(nullptr), 0);
}

TEST_F(MultilUtilsTest, EveryInvalidLeadIsReportedOnEveryCall) {
    const char text[] = "\x80Q\x80";
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(MultilUtils::StrlenUTF8(text), 3);
    }
    EXPECT_EQ(takeLines(), std::vector<std::string>(4, line("StrlenUTF8", "0x80")));
    EXPECT_EQ(MultilUtils::PointerForwardUTF8(text, 2), text + 2);
    EXPECT_EQ(takeLines(), std::vector<std::string>{line("PointerForwardUTF8", "0x80")});
}

TEST_F(MultilUtilsTest, ForwardPassesCharactersUntilTheWidthIsUsedUp) {
    const struct {
        const char* text;
        std::int32_t width;
        std::ptrdiff_t expected;
    } cases[] = {
        {"", 0, 0},
        {"", 5, 0},
        {"ABC", 0, 1},  // the first character always goes
        {"ABC", -3, 1},
        {"ABC", 2, 2},
        {"ABC", 10, 3},                           // stops at the NUL
        {"\xE3\x81\x82" "A", 1, 3},               // a full-width character uses up 1
        {"\xE3\x81\x82" "A", 2, 3},
        {"\xE3\x81\x82" "A", 3, 4},
        {"A\xE3\x81", 2, 3},                      // the cut sequence uses nothing, then the NUL
        {"\xE3\x81", 1, 2},
        {"\xEF\xBD\xA1\xEF\xBD\xA1" "B", 2, 6},  // two half-width characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultilUtils::PointerForwardUTF8(c.text, c.width) - c.text, c.expected)
            << c.text << " by " << c.width;
    }
    EXPECT_EQ(MultilUtils::PointerForwardUTF8(nullptr, 3), nullptr);
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(MultilUtilsTest, BackwardStepsBytesUntilTheWidthIsUsedUpAndLogsNothing) {
    const struct {
        const char* text;
        std::ptrdiff_t from;
        std::int32_t width;
        std::ptrdiff_t expected;
    } cases[] = {
        {"ABC", 3, 2, 1},
        {"ABC", 3, 10, 0},  // no further back than the beginning
        {"ABC", 3, 0, 2},   // one byte always goes
        {"AB\xE3\x81\x82", 5, 2, 2},
        {"AB\xE3\x81\x82", 5, 1, 2},
        {"AB\xE3\x81\x82", 5, 3, 1},
        {"A\xEF\xBD\xA1", 4, 1, 1},  // a half-width glyph
        {"\x80\x80Q", 3, 2, 0},      // stray continuation bytes count nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultilUtils::PointerBackwardUTF8(c.text + c.from, c.width, c.text) - c.text, c.expected)
            << c.text << " by " << c.width;
    }
    const char* text = "ABC";
    EXPECT_EQ(MultilUtils::PointerBackwardUTF8(text + 2, 1, nullptr), text + 2);
    EXPECT_EQ(MultilUtils::PointerBackwardUTF8(text + 2, 1, text + 2), text + 2);
    EXPECT_EQ(MultilUtils::PointerBackwardUTF8(text + 1, 1, text + 2), text + 1) << "a start after the text";
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(MultilUtilsTest, WidthsFollowTheCurrentFont) {
    // A second font in which hiragana A is half width.
    const std::string narrow =
        m_files.font("narrow_48.itf", 48, {FontTest::glyph(0x3042, 20, 40, 4, 2, 22, FontTest::kHalf, 3),
                                           FontTest::glyph(0x3000, 0, 0, 0, 0, 48, 0)});
    ASSERT_EQ(m_fonts.loadFont(narrow.c_str()), 1);
    const char* text = "\xE3\x81\x82\xE3\x81\x82";
    EXPECT_EQ(MultilUtils::StrlenUTF8(text), 4);
    (void)m_fonts.selectFont(1);
    EXPECT_EQ(MultilUtils::StrlenUTF8(text), 2);
    EXPECT_EQ(MultilUtils::PointerForwardUTF8(text, 1), text + 3);
    (void)m_fonts.selectFont(0);
    EXPECT_EQ(MultilUtils::StrlenUTF8(text), 4);
}

TEST_F(MultilUtilsTest, WithoutACurrentFontOnlyASCIIHasAWidth) {
    (void)m_fonts.selectFont(-1);
    EXPECT_EQ(MultilUtils::StrlenUTF8("A\xE3\x81\x82"), 1);
    MultilUtils::setFontMgr(nullptr);
    EXPECT_EQ(MultilUtils::StrlenUTF8("A\xE3\x81\x82" "\x80"), 2);
    EXPECT_EQ(MultilUtils::StrnumUTF8("A\xE3\x81\x82"), 2);
    // A character of width 0 uses up nothing: forward goes on to the NUL.
    const char* text = "\xE3\x81\x82\xE3\x81\x82";
    EXPECT_EQ(MultilUtils::PointerForwardUTF8(text, 1), text + 6);
}

}  // namespace
