#include "game/app/item_list_cache.h"

#include <gtest/gtest.h>

namespace {

struct Cache : ::testing::Test {
    ItemArea area;
    ItemListCache cache;
    int builds = 0;

    Cache() { (void)area.partyItems.pushBack({100, 2, 0, 0}); }
    const ItemList& get(std::int32_t character) {
        return cache.get(area, character, [this](ItemList& list) {
            ++builds;
            (void)list.assign(area.partyItems);
        });
    }
};

// Asked again for the same character with nothing changed, the list is the
// one built before; every input it was built from makes it build again.
TEST_F(Cache, BuildsAgainOnlyWhenTheCharacterOrWhatItWasBuiltFromChanges) {
    EXPECT_EQ(get(-1).count(), 1u);
    EXPECT_EQ(get(-1).count(), 1u);
    EXPECT_EQ(builds, 1) << "nothing changed";
    EXPECT_TRUE(cache.isBuilt());
    EXPECT_EQ(cache.character(), -1);

    struct Change {
        const char* what;
        void (*apply)(ItemArea&);
    };
    const Change changes[] = {
        {"a count", [](ItemArea& a) { a.partyItems[0].count = 7; }},
        {"an item id", [](ItemArea& a) { a.partyItems[0].itemId = 101; }},
        {"one more entry", [](ItemArea& a) { (void)a.partyItems.pushBack({102, 1, 0, 0}); }},
        {"an equipment slot", [](ItemArea& a) { a.equipment[5][2] = 300; }},
        {"a quartz slot", [](ItemArea& a) { a.quartz[63][8] = 400; }},
        {"the giant robot's equipment", [](ItemArea& a) { a.vardanEquipment[2] = 500; }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.apply(area);
        (void)get(-1);
        EXPECT_EQ(builds, ++expected) << change.what;
        (void)get(-1);
        EXPECT_EQ(builds, expected) << change.what << ", asked again";
    }
    EXPECT_EQ(get(-1).count(), 2u);
    EXPECT_EQ(get(-1)[0].count, 7u);

    (void)get(3);
    EXPECT_EQ(builds, ++expected) << "another character";
    EXPECT_EQ(cache.character(), 3);
    (void)get(-1);
    EXPECT_EQ(builds, ++expected) << "back to all characters";
}

TEST_F(Cache, ClearFreesTheListAndTheNextCallBuilds) {
    (void)get(-1);
    cache.clear();
    EXPECT_FALSE(cache.isBuilt());
    (void)get(-1);
    EXPECT_EQ(builds, 2);
}

// An inventory emptied after the list was built gives an empty list, not
// the one of before.
TEST_F(Cache, AnEmptiedInventoryGivesAnEmptyList) {
    EXPECT_EQ(get(-1).count(), 1u);
    (void)area.partyItems.reset();
    EXPECT_EQ(get(-1).count(), 0u);
}

}  // namespace
