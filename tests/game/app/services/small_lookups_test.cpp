/*
 * Checks three small helpers: a colour built from a three-digit code, a fixed value per kind, and
 * appending id pairs to a list.
 */
#include "game/app/services/small_lookups.h"

#include <gtest/gtest.h>

namespace {

TEST(SmallLookups, ColoursFromCodes) {
    const struct {
        std::int32_t code;
        float brightness;
        float r, g, b;
    } cases[] = {
        {900, 1.0f, 1.0f, 0.0f, 0.0f},
        {999, 1.0f, 1.0f, 1.0f, 1.0f},
        {135, 1.0f, 28.0f / 255, 85.0f / 255, 141.0f / 255},
        {900, 0.5f, 127.0f / 255, 0.0f, 0.0f},
        {1900, 1.0f, 1.0f, 0.0f, 0.0f},  // only the last three digits
    };
    for (const auto& c : cases) {
        // Filled with -1 so that a channel left unwritten would show.
        float colour[4] = {-1, -1, -1, -1};
        EXPECT_EQ(makeColourFromCode(colour, c.code, c.brightness), colour);
        // Each digit scales 0 to 9 onto 0 to 255, rounded down: 3 gives 85 and 5 gives 141.
        // Brightness 0.5 turns 255 into 127.
        EXPECT_FLOAT_EQ(colour[0], c.r) << c.code;
        EXPECT_FLOAT_EQ(colour[1], c.g) << c.code;
        EXPECT_FLOAT_EQ(colour[2], c.b) << c.code;
        EXPECT_FLOAT_EQ(colour[3], 1.0f);
    }
}

TEST(SmallLookups, KindValuesAndIdPairs) {
    const std::int32_t expected[] = {999, 395, 395, 955, 955, 955, 599, 588, 899, 994, 999, 984, 999};
    for (std::int32_t kind = 0; kind <= 12; ++kind) {
        EXPECT_EQ(getKindValue(kind), expected[kind]) << kind;
    }
    EXPECT_EQ(getKindValue(-3), 999);

    Zizuz::PArray<IdPair> list;
    // The id needs more than 16 bits, and the next pair tries a negative id with the value 0xFFFF.
    EXPECT_EQ(appendIdPair(list, {70000, 9}), 0);
    EXPECT_EQ(appendIdPair(list, {-1, 0xFFFF}), 0);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0].id, 70000);
    EXPECT_EQ(list[1].value, 0xFFFF);
}

}  // namespace
