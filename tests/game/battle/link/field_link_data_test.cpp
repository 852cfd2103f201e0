// The field's link data: one entry per character, stepped together, dropped
// one character at a time or all at once, and refused when full.
#include <gtest/gtest.h>

#include "game/battle/link/field_link_data.h"

namespace {

// Adds, steps and forgets entries keyed by a character's address, so plain local variables can
// serve as characters. Adding one twice succeeds without a second entry or a fresh start for its
// held time: 0.5 + 0.25 gives 0.75. Forgetting null clears the whole set, whereas adding null is
// refused.
TEST(FieldLinkData, EntriesAreSteppedAndForgotten) {
    FieldLinkData links;
    int a = 0;
    int b = 0;
    ASSERT_TRUE(links.add(&a));
    links.update(0.5f);
    ASSERT_TRUE(links.add(&b));
    ASSERT_TRUE(links.add(&a)) << "a character has one entry";
    EXPECT_EQ(links.count(), 2u);
    links.update(0.25f);
    ASSERT_NE(links.find(&a), nullptr);
    EXPECT_FLOAT_EQ(links.find(&a)->heldTime, 0.75f);
    EXPECT_FLOAT_EQ(links.find(&b)->heldTime, 0.25f);
    links.forget(&a);
    EXPECT_EQ(links.find(&a), nullptr);
    ASSERT_NE(links.find(&b), nullptr);
    EXPECT_FLOAT_EQ(links.find(&b)->heldTime, 0.25f) << "the moved entry keeps its time";
    links.forget(&a);  // already gone
    EXPECT_EQ(links.count(), 1u);
    links.forget(nullptr);
    EXPECT_EQ(links.count(), 0u);
    EXPECT_FALSE(links.add(nullptr));
}

TEST(FieldLinkData, AFullSetRefusesAFurtherCharacter) {
    FieldLinkData links;
    // One more than the set can hold, so that the last address is new to it and cannot pass as a
    // repeat.
    char characters[FieldLinkData::kCapacity + 1];
    for (std::uint32_t n = 0; n < FieldLinkData::kCapacity; ++n) {
        ASSERT_TRUE(links.add(&characters[n]));
    }
    EXPECT_FALSE(links.add(&characters[FieldLinkData::kCapacity]));
    EXPECT_EQ(links.count(), FieldLinkData::kCapacity);
    // Forgetting an entry from the middle must free a place that the refused character can then
    // take.
    links.forget(&characters[3]);
    EXPECT_TRUE(links.add(&characters[FieldLinkData::kCapacity]));
}

}  // namespace
