// Table texts used as formats: only the conversions the formatter knows
// take an argument, each of its own kind, and every append stays bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/missions/table_text_format.h"

namespace {

TEST(TableTextFormat, EachConversionTakesTheNextArgument) {
    struct Case {
        const char* format;
        std::string expected;
    };
    const Case cases[] = {
        {"%.1f cm", "12.3 cm"},
        {"%.0f", "12"},
        {"%f", "12.340000"},
        {"%d/%s", "12/"},
        {"%c%c", "A"},
        {"%x %5d %%", "%x    12 %"},
    };
    const TableTextArg args[] = {TableTextArg::of(12.34f), TableTextArg::of(65), TableTextArg::of(0)};
    for (const Case& c : cases) {
        BoundedText<64> text;
        // The bytes for "%c%c" (the second is 0 and gives nothing), else the real.
        const bool bytes = std::string(c.format) == "%c%c";
        text.appendFormat(c.format, bytes ? args + 1 : args, bytes ? 2 : 1);
        EXPECT_EQ(std::string(text.c_str()), c.expected) << c.format;
    }
}

TEST(TableTextFormat, KindsMeetTheirConversions) {
    BoundedText<64> text;
    text.appendf("%s|%d|%c|%f", 65, "name", 66, 2);
    EXPECT_EQ(std::string(text.c_str()), "65|name|B|2.000000");
    BoundedText<64> unbounded;
    unbounded.appendf("[%.2f][%f][%d]", std::nanf(""), -HUGE_VALF, std::nan(""));
    EXPECT_EQ(std::string(unbounded.c_str()), "[][][]") << "no number from a real that is not finite";
}

TEST(TableTextFormat, ARealIsCutAtTheRoomLeft) {
    BoundedText<8> text;
    text.appendf("size %.1f", 123.45f);
    EXPECT_EQ(std::string(text.c_str()), "size 12");
}

}  // namespace
