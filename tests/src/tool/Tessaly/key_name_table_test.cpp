/*
 * Pins the table that links stored key codes, their display names and Windows virtual keys.
 * Looking up a name works for any integer and falls back to an empty string, while looking up a
 * virtual key gives a code or -1. The label test covers the separate mapping from actions to
 * string numbers.
 */
#include "src/tool/Tessaly/key_name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names exist for the key codes 1 to 100 and the mouse codes 240 to 246. The cases sit on both
// sides of each edge, and include 255 and -1 as values outside the table.
TEST(KeyNameTable, NamesOfCodes) {
    const struct {
        int value;
        const char* name;
    } cases[] = {{0, ""}, {1, "↑"}, {5, "Shift"}, {24, "Numpad 0"}, {36, "／"}, {44, "F12"}, {54, "0"}, {58, "BackSpace"},
                 {84, "Delete"}, {85, "End"}, {91, "Numpad Enter"}, {93, "Tab"}, {94, "="}, {95, "'"}, {99, "R Alt"},
                 {100, "`"}, {101, ""}, {239, ""}, {240, "Mouse Left"}, {246, "Mouse WheelDown"}, {247, ""}, {255, ""},
                 {-1, ""}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(std::string(Tessaly::keyDisplayName(testCase.value)), testCase.name) << testCase.value;
    }
    for (int code = 1; code <= 100; ++code) {
        ASSERT_NE(Tessaly::kKeyNameTable[code].name, nullptr) << code;
        EXPECT_NE(std::string(Tessaly::kKeyNameTable[code].name), "") << code;
    }
}

TEST(KeyNameTable, VirtualKeysCaptureTheFirstCode) {
    const struct {
        int virtualKey;
        // Left and right Shift have codes of their own, 5 and 98, so the shared 0x10 gives none.
        // The same goes for mouse button 0x01.
        int code;
    } cases[] = {{0x27, 4}, {0x60, 24}, {0x0D, 7}, {0x1B, 9}, {0x20, 8}, {0xA0, 5}, {0xA1, 98}, {0xBB, 75},
                 {0x09, 93}, {'Q', 59}, {0x3D, 94}, {0x10, -1}, {0x01, -1}, {0xBA, -1}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(Tessaly::keyCodeForVirtualKey(testCase.virtualKey), testCase.code) << std::hex << testCase.virtualKey;
    }
    // Codes that share their virtual key with an earlier one are never captured.
    for (int virtualKey = 0; virtualKey < 256; ++virtualKey) {
        const int code = Tessaly::keyCodeForVirtualKey(virtualKey);
        EXPECT_TRUE(code != 95 && code != 100) << virtualKey;
    }
}

// The numbering has a gap: actions 0 to 11 start at 193, actions 12 to 23 start at 207, and the
// two numbers left between them, 205 and 206, belong to actions 24 and 25.
TEST(KeyNameTable, ActionLabels) {
    EXPECT_EQ(Tessaly::actionLabelString(0), 193);
    EXPECT_EQ(Tessaly::actionLabelString(11), 204);
    EXPECT_EQ(Tessaly::actionLabelString(12), 207);
    EXPECT_EQ(Tessaly::actionLabelString(23), 218);
    EXPECT_EQ(Tessaly::actionLabelString(24), 205);
    EXPECT_EQ(Tessaly::actionLabelString(25), 206);
}

}  // namespace
