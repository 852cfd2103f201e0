// Tagged texts as bytes: lengths, searches and copies that step over
// control-code payloads, and the keyboard rewriting of button tags, on
// exactly sized buffers so that the sanitizer build sees any over-read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/action_table.h"
#include "game/app/kx3_app.h"
#include "game/app/tagged_text_bytes.h"

namespace {

// No terminator is added, so the vector ends at the last byte given and a read one past it leaves
// the allocation.
std::vector<char> exact(const std::string& bytes) { return std::vector<char>(bytes.begin(), bytes.end()); }

// Each case gives its size explicitly because the bytes contain zeros. In the second one, code
// 0x10 at index 1 owns the bytes at 2 and 3, so the zero at 2 does not end the text, b is found at
// 4 and the length is 5. A code whose payload would pass the end stops the text before the code
// itself, which gives length 2 for ab followed by a lone 0x10.
TEST(TaggedTextBytes, LengthsFindsAndCopiesStepOverPayloads) {
    const struct {
        std::string bytes;  // the whole buffer
        std::size_t length;
        const char* pattern;
        std::ptrdiff_t found;  // -1 none
    } cases[] = {
        {std::string("ab#176Icd\0", 10), 9, "#176I", 2},
        {std::string("a\x10\0\x01" "b\0", 6), 5, "b", 4},                 // a zero inside a payload
        {std::string("a\x11\0\0\0\0" "#176I\0", 12), 11, "#176I", 6},
        {std::string("\x10#1" "76I\0", 7), 6, "#176I", -1},                // the pattern's start is payload
        {std::string("\x10" "#176I\0", 7), 6, "#176I", -1},
        {std::string("ab\x10", 3), 2, "b", 1},                               // a payload past the buffer ends it
        {std::string("ab\x11\x01\x02", 5), 2, "\x01", -1},
        {std::string("ab\x17\x01\x02", 5), 5, "a", 0},                       // a payload that just fits
        {std::string("abc", 3), 3, "c", 2},                                  // no terminator in the buffer
        {std::string("a\x01" "b\x1A" "c\0", 6), 5, "c", 4},
        {std::string("ab\0cd\0", 6), 2, "cd", -1},
    };
    for (const auto& c : cases) {
        const std::vector<char> text = exact(c.bytes);
        const std::string name = testing::PrintToString(c.bytes);
        EXPECT_EQ(taggedTextLength(text.data(), text.size()), c.length) << name;
        const char* found = findInTaggedText(text.data(), c.pattern, text.size());
        EXPECT_EQ(found != nullptr ? found - text.data() : -1, c.found) << name;
        // One byte more than the text is the smallest buffer that can hold it with its terminator,
        // and the z filling shows up if the terminator is not written.
        std::vector<char> copy(c.length + 1, 'z');
        EXPECT_TRUE(copyTaggedText(copy.data(), copy.size(), text.data(), text.size())) << name;
        EXPECT_EQ(std::string(copy.data(), c.length), c.bytes.substr(0, c.length)) << name;
        EXPECT_EQ(copy[c.length], '\0') << name;
        // One byte less must be refused as a whole, not cut short, because a cut could fall inside
        // a payload.
        std::vector<char> small(c.length, 'z');
        if (!small.empty()) {
            EXPECT_FALSE(copyTaggedText(small.data(), small.size(), text.data(), text.size())) << name;
            EXPECT_EQ(small[0], '\0') << "a text that does not fit leaves the buffer empty";
        }
    }
    // Codes 0x11 and 0x12 carry four bytes, while 0x13 carries none and, by the table above,
    // neither do 0x01 and 0x1A.
    EXPECT_EQ(taggedPayloadSize(0x10), 2u);
    EXPECT_EQ(taggedPayloadSize(0x19), 2u);
    EXPECT_EQ(taggedPayloadSize(0x12), 4u);
    EXPECT_EQ(taggedPayloadSize(0x13), 0u);
}

// The action table is shared by the whole process, so it is filled before each test and reset
// afterwards, or later tests would see these bindings.
class ButtonTags : public ::testing::Test {
protected:
    void SetUp() override {
        resetActionTable();
        // Keys 30 + action: icons 600 + action on the keyboard; pad codes 11 + (action mod 16).
        for (std::uint32_t a = 0; a < kActionCount; ++a) {
            // Action 12 gets key 42 and pad code 23, so its keyboard icon is 612. Every action has
            // its own key, which lets an icon number in a result be traced back to one action.
            actionTable()[a] = FActionBinding{static_cast<std::int32_t>(11 + a % 16), {static_cast<std::int32_t>(30 + a), 0, 0}};
        }
    }
    void TearDown() override { resetActionTable(); }
    // The returned string ends at the first zero byte, so this helper suits only texts without
    // zeros in a payload.
    std::string expand(const std::string& source, bool twoKeys, bool* replaced = nullptr, std::size_t outSize = 256) {
        std::vector<char> out(outSize, 'z');
        const std::vector<char> text = exact(source);
        const bool any = m_app.expandButtonTags(out.data(), out.size(), text.data(), twoKeys, text.size());
        if (replaced != nullptr) {
            *replaced = any;
        }
        return std::string(out.data());
    }
    KX3App m_app;
};

// The results show which actions a tag stands for: #176I gives 616, 619, 618 and 617, which are
// actions 16, 19, 18 and 17. With twoKeys set, #177I keeps only the first and third of its four
// icons.
TEST_F(ButtonTags, TheKeyboardGetsRowsOfKeyIcons) {
    m_app.setInputDeviceKind(3);
    const struct {
        std::string source;
        bool twoKeys;
        std::string result;
        bool replaced;
    } cases[] = {
        {"a#176Ib", false, "a#616I#619I#618I#617Ib", true},
        {"#177I", false, "#620I#623I#622I#621I", true},
        {"#177I", true, "#620I#622I", true},
        {"#188I#189I", false, "#612I#614I#615I#613I", true},
        {"#190I", false, "#612I#615I#614I#613I", true},
        {"#176I#176I", false, "#616I#619I#618I#617I#176I", true},   // the first occurrence only
        {"plain", false, "plain", false},
        {std::string("\x10\x01\0#188I", 8), false, std::string("\x10\x01\0#612I#614I", 13), true},
    };
    // Calls the function directly instead of through expand, because the last case has a zero
    // inside a payload and its result must be measured with taggedTextLength.
    for (const auto& c : cases) {
        bool replaced = false;
        const std::vector<char> text = exact(c.source);
        std::vector<char> out(256, 'z');
        replaced = m_app.expandButtonTags(out.data(), out.size(), text.data(), c.twoKeys, text.size());
        EXPECT_EQ(std::string(out.data(), taggedTextLength(out.data(), out.size())), c.result)
            << testing::PrintToString(c.source);
        EXPECT_EQ(replaced, c.replaced) << testing::PrintToString(c.source);
    }
}

TEST_F(ButtonTags, PadsKeepTheirCompositeIconsButNotTheBareDirections) {
    m_app.setInputDeviceKind(1);
    // Starts as true so that the check below proves the call reported false.
    bool replaced = true;
    EXPECT_EQ(expand("#176I#177I#190I", false, &replaced), "#176I#177I#190I");
    EXPECT_FALSE(replaced);
    // 188 and 189 on every device: pad codes 11 + 12 = 23 and 11 + 14 = 25 on table A.
    EXPECT_EQ(expand("#188I", false, &replaced), "#762I#763I");
    EXPECT_TRUE(replaced);
}

TEST_F(ButtonTags, TextsThatDoNotFitLeaveTheOutputEmpty) {
    m_app.setInputDeviceKind(3);
    // Four icons of five characters need 20 bytes and a terminator, so 10 are too few.
    EXPECT_EQ(expand("#176I", false, nullptr, 10), "");
    EXPECT_EQ(expand(std::string(2000, 'a'), false), "") << "beyond the 1600-byte work buffer";
    // 1599 characters and the terminator fill the 1600 bytes exactly, the longest text that
    // passes.
    EXPECT_EQ(expand(std::string(1599, 'a'), false, nullptr, 1600), std::string(1599, 'a'));
    // The source, at 1595 characters, would still fit; the tag growing from 5 to 20 characters
    // makes it 1610.
    EXPECT_EQ(expand(std::string(1590, 'a') + "#190I", false, nullptr, 1600), "")
        << "the rewritten text would pass 1600 bytes";
}

}  // namespace
