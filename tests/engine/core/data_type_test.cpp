/*
 * Checks two lookups on data type codes, the byte size and the group base, against tables of
 * literal values that include codes past the last known one.
 */
#include "engine/core/data_type.h"

#include <gtest/gtest.h>

namespace {

TEST(DataType, SizeIsComponentWidthTimesComponents) {
    struct Case {
        std::uint32_t code, size;
    };
    // Codes 48 and 49 are the large ones, with 48 and 64 bytes; from 51 on the size is 0.
    const Case cases[] = {
        {0, 4},   {1, 8},   {2, 12},  {3, 16},  {4, 2},   {5, 4},   {6, 6},   {7, 8},   {8, 4},   {11, 16},
        {12, 2},  {14, 6},  {16, 1},  {18, 3},  {19, 4},  {20, 2},  {24, 1},  {26, 3},  {28, 4},  {31, 16},
        {32, 2},  {35, 8},  {36, 1},  {38, 3},  {40, 2},  {43, 8},  {44, 1},  {46, 3},  {47, 4},  {48, 48},
        {49, 64}, {50, 4},  {51, 0},  {52, 0},  {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zizuz::getDataTypeSize(c.code), c.size) << "code " << c.code;
    }
}

TEST(DataType, GroupBaseIsTheFirstCodeOfItsFour) {
    struct Case {
        std::uint32_t code, base;
    };
    // Up to 47 the base is the code rounded down to a multiple of four, so 7 gives 4 and 45 gives
    // 44. Codes from 48 on leave that rule: 48 and 49 give 0, and 50 gives 51.
    const Case cases[] = {{0, 0},  {2, 0},  {3, 0},  {4, 4},  {7, 4},   {8, 8},  {45, 44},
                          {47, 44}, {48, 0}, {49, 0}, {50, 51}, {51, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Zizuz::getDataTypeGroupBase(c.code), c.base) << "code " << c.code;
    }
}

}  // namespace
