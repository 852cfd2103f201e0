// The mission texts' tag formatter: each tag's replacement (case ignored),
// the icon form, the emphasis styles, unknown and absent tags, an unclosed
// tag and the cut at the output's end.
#include "game/missions/mission_text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer has eight bytes more than the size handed over, all filled with 0x7F, so an intact
// byte at index size shows that the formatter stayed in its range. The result is read up to the
// first NUL, so it depends on the formatter ending its text.
std::string format(const char* text, const MissionTextParams* params, std::uint32_t size = 512) {
    std::string out(size + 8, '\x7f');
    formatMissionText(out.data(), size, text, params);
    EXPECT_EQ(out[size], '\x7f') << "written past the output";
    return out.c_str();
}

// Names 1, 2 and 6 are filled and the rest left alone, which gives the cases an absent name: tags
// count from one, so <c6> reads chr[5] and <c3> reads chr[2].
MissionTextParams sample(std::int32_t style) {
    MissionTextParams p;
    p.chr[0] = "Rean";
    p.chr[1] = "Alisa";
    p.chr[5] = "Sixth";
    p.groupName = "Class VII";
    p.memberCount = 4;
    p.targetCount = 5;
    p.magicName = "Flame";
    p.magicIcon = 12;
    setMissionTextStyle(p, style);
    return p;
}

TEST(MissionTextFormat, EachTagGivesItsValue) {
    const MissionTextParams p = sample(0);
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {
             Case{"defeat <n> foes", "defeat 5 foes"},
             Case{"defeat <c1> foes", "defeat Rean foes"},
             Case{"<C1> and <c2>", "Rean and Alisa"},
             Case{"<c6>/<c3>.", "Sixth/."},  // c3 is absent
             Case{"<gp> of <gn>", "Class VII of 4"},
             Case{"use <mg>", "use Flame"},
             Case{"use <MGI>!", "use #12IFlame!"},
             Case{"<f>twice</f>", "#984ctwice#10C"},
             Case{"<x><c7><>kept", "kept"},  // unknown tags vanish
             Case{"a <c1", "a "},           // an unclosed tag swallows the rest
             Case{"<", ""},
             Case{"1 > 0", "1 > 0"},
             Case{"<c1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx>end", "end"},
             Case{"", ""},
         }) {
        EXPECT_EQ(format(c.text, &p), c.expected) << c.text;
    }
}

TEST(MissionTextFormat, TheIconFormNeedsAnIconAndTheNumbersPrintZero) {
    MissionTextParams p = sample(2);
    // Zero means different things here: an icon of 0 drops the #...I prefix and leaves the bare
    // name, while counts of 0 still print as a digit.
    p.magicIcon = 0;
    p.memberCount = 0;
    p.targetCount = 0;
    EXPECT_EQ(format("<mgi>|<gn>|<n>", &p), "Flame|0|0");
    p.magicName = nullptr;
    p.magicIcon = 12;
    EXPECT_EQ(format("[<mgi>][<mg>]", &p), "[][]") << "an icon without a name gives nothing";
}

TEST(MissionTextFormat, StylesChooseTheEmphasisCodes) {
    struct Case {
        std::int32_t style;
        const char* expected;
    };
    for (const Case& c : {Case{0, "#984cX#10C"}, Case{1, "#955cX#10C"}, Case{2, "X"}, Case{3, "X"}, Case{-1, "X"}}) {
        const MissionTextParams p = sample(c.style);
        EXPECT_EQ(format("<f>X</f>", &p), c.expected) << c.style;
    }
}

TEST(MissionTextFormat, NullParamsLeaveOnlyThePlainText) {
    // The spaces around the two removed tags stay, hence three in a row before "times".
    EXPECT_EQ(format("go <c1> <n> times<f>!</f>", nullptr), "go   times!");
    EXPECT_EQ(format(nullptr, nullptr), "");
}

TEST(MissionTextFormat, AFullOutputIsCutOneByteShort) {
    const std::string long300(300, 'a');
    // One byte goes to the NUL, so 256 bytes hold 255 characters.
    EXPECT_EQ(format(long300.c_str(), nullptr, 256), std::string(255, 'a'));
    const MissionTextParams p = sample(0);
    // A replacement stops at the end: "ab" then "Rean" into 5 bytes.
    EXPECT_EQ(format("ab<c1>", &p, 5), "abRe");
    EXPECT_EQ(format("abc", &p, 4), "abc") << "exactly room for the text and its NUL";
    EXPECT_EQ(format("abc", &p, 1), "");

    // With size 0 not even a NUL is written, so format(), which relies on one, cannot be used for
    // this case.
    char untouched[2] = {'x', 'y'};
    formatMissionText(untouched, 0, "abc", &p);
    EXPECT_EQ(untouched[0], 'x') << "no room writes nothing";
    // Nothing is expected of this call except that it returns.
    formatMissionText(nullptr, 16, "abc", &p);
}

}  // namespace
