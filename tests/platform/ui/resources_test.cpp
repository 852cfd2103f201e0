/*
 * Runs parseResources over scripts held as text and looks up the results in the ResourceSet it
 * fills. Two tests share one well-formed script, the first reading its dialog and icon and the
 * second its string tables. The last test goes through small scripts with one mistake in each.
 * Each parse gets a set of its own, so no state passes between the tests.
 */
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ui::ControlKind;
using Platform::Ui::ResourceSet;

// In a raw string the compiler leaves \" and \n as two characters each, so it is the parser that
// has to turn them into a quote and a line break. String 16 exists under two languages, so a
// lookup must honour both the id and the language.
const char* kResources = R"(# a comment
dialog 7 100 50 "Yu Gothic UI" 9 "Caption"
  group 1 2 3 40 20 "Box"
  label 2 4 5 30 8 right "Right \"quoted\""
  defbutton 3 50 30 40 14 notab "OK"
  list 4 5 5 60 80
  check 5 5 20 60 10 hidden
end
strings 0x0011
  15 "fifteen"
  16 "sixteen\nsecond line"
end
strings 0x0404
  16 "zh"
end
icon 128 2
  colour a 0xFF0000
  row "a."
  row ".a"
end
)";

TEST(Resources, ParsesTemplatesStringsAndIcons) {
    ResourceSet resources;
    std::string error;
    ASSERT_TRUE(Platform::Ui::parseResources(kResources, resources, error)) << error;
    const Platform::Ui::DialogTemplate* dialog = resources.findDialog(7);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fontName, "Yu Gothic UI");
    EXPECT_EQ(dialog->caption, "Caption");
    ASSERT_EQ(dialog->controls.size(), 5u);
    const Platform::Ui::ControlTemplate* label = dialog->findControl(2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, ControlKind::Label);
    EXPECT_EQ(label->text, "Right \"quoted\"");
    // The style is compared as a whole value and not bit by bit, so a stray extra flag fails as
    // well.
    EXPECT_EQ(label->style, Platform::Ui::kStyleAlignRight);
    EXPECT_EQ(dialog->findControl(3)->kind, ControlKind::DefaultPushButton);
    EXPECT_EQ(dialog->findControl(3)->style, Platform::Ui::kStyleNoTabStop);
    EXPECT_EQ(dialog->findControl(4)->height, 80);
    EXPECT_EQ(dialog->findControl(5)->style, Platform::Ui::kStyleHidden);
    const Platform::Ui::IconResource* icon = resources.findIcon(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->palette.at('a'), 0xFF0000u);
    EXPECT_EQ(icon->rows[1], ".a");
}

TEST(Resources, StringsAreFoundByLanguageAndBlock) {
    ResourceSet resources;
    std::string error;
    ASSERT_TRUE(Platform::Ui::parseResources(kResources, resources, error)) << error;
    std::string text = "unchanged";
    // 15 is the last entry of block 1, 16 the first of block 2.
    EXPECT_TRUE(resources.loadString(15, 0x0011, text));
    EXPECT_EQ(text, "fifteen");
    EXPECT_TRUE(resources.loadString(16, 0x0011, text));
    EXPECT_EQ(text, "sixteen\nsecond line");
    EXPECT_TRUE(resources.loadString(16, 0x0404, text));
    EXPECT_EQ(text, "zh");
    // Put back so that the last check proves that none of the three failing lookups wrote to the
    // output.
    text = "unchanged";
    EXPECT_FALSE(resources.loadString(15, 0x0404, text));  // no block 1 in that language
    // Blocks hold 16 ids, so 17 shares block 2 (16 to 31) with string 16. The block being there
    // must not make the lookup succeed.
    EXPECT_FALSE(resources.loadString(17, 0x0011, text));  // empty entry of a present block
    EXPECT_FALSE(resources.loadString(16, 0x0012, text));  // language absent
    EXPECT_EQ(text, "unchanged");
}

TEST(Resources, RejectsMalformedText) {
    const struct {
        const char* text;
        // Printed when a case is wrongly accepted or leaves no message.
        const char* what;
    } cases[] = {
        {"dialog 1 10 10 \"f\" 9 \"c\"\n  label 1 0 0 1 1\n", "missing end"},
        {"dialog 1 10 10 \"f\" 9 \"c\"\n  knob 1 0 0 1 1\nend\n", "unknown kind"},
        {"dialog 1 10 10 \"f\" 9 \"c\"\n  label 1 0 0 1 1\n  label 1 0 0 1 1\nend\n", "duplicate control"},
        {"strings 0x11\n  5 \"a\"\n  5 \"b\"\nend\n", "duplicate string"},
        {"strings 0x11\n  5 \"unterminated\nend\n", "unterminated text"},
        {"strings 0x11\n  5 \"bad \\q escape\"\nend\n", "bad escape"},
        {"icon 1 2\n  row \"ab\"\nend\n", "too few icon rows"},
        {"dialog 1 10 \"f\" 9 \"c\"\nend\n", "missing number"},
        {"end\n", "end outside a section"},
    };
    for (const auto& testCase : cases) {
        // A new set and message for each case, so that text left by one case cannot satisfy the
        // check of the next.
        ResourceSet resources;
        std::string error;
        EXPECT_FALSE(Platform::Ui::parseResources(testCase.text, resources, error)) << testCase.what;
        EXPECT_FALSE(error.empty()) << testCase.what;
    }
}

}  // namespace
