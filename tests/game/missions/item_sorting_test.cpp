// Sorting and compacting item lists, taking items away, and merging route
// stores.
#include "tests/game/missions/inventory_fixture.h"

namespace {

using namespace InventoryTest;
using Entries = std::vector<std::pair<std::uint16_t, std::uint32_t>>;

// The result order is decided by category first, so the orb of category 140 comes before both
// weapons of 150, and within 150 the sort number puts weapon B (10) ahead of weapon A (20),
// whatever order they were pushed in.
TEST_F(InventoryFixture, SortingOrdersByCategoryThenSortNumber) {
    for (const ItemStack& entry : std::initializer_list<ItemStack>{
             {kWeaponA, 1, 7, 7}, {kNoRow, 2, 0, 0}, {kOrb, 3, 0, 0}, {kPotion, 0, 0, 0}, {kWeaponB, 4, 0, 0}}) {
        ASSERT_EQ(party().pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
    }
    items().sortItem(party());
    EXPECT_EQ(entries(party()), (Entries{{kOrb, 3}, {kWeaponB, 4}, {kWeaponA, 1}}))
        << "140 before 150; sort numbers 10 before 20; the empty entry and the one without a row dropped";
    EXPECT_EQ(countLogged(1, "sortItem : item data(777) none\n"), 1u);
    EXPECT_EQ(party()[2].reserved0, 0u) << "the reserved words are cleared";

    // Entries equal in both keys keep one fixed order: the replay reads it.
    ItemList again;
    for (std::uint16_t id : {kTonic, kRareGem, kPotion, kUniqueFlagged}) {
        ASSERT_EQ(again.pushBack({id, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    }
    items().sortItem(again);
    EXPECT_EQ(entries(again), (Entries{{kRareGem, 1}, {kUniqueFlagged, 1}, {kTonic, 1}, {kPotion, 1}}));
    // The sign means what the sort needs: 1 puts the first argument after the second, -1 before
    // it. An id without a row compares equal to weapon B, so the comparison alone cannot place
    // such an entry.
    EXPECT_EQ(items().compareItems({kWeaponA, 1}, {kWeaponB, 1}), 1);
    EXPECT_EQ(items().compareItems({kOrb, 1}, {kWeaponB, 1}), -1);
    EXPECT_EQ(items().compareItems({kNoRow, 1}, {kWeaponB, 1}), 0);

    ItemList orphans;
    ASSERT_EQ(orphans.pushBack({kNoRow, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    items().sortItem(orphans);
    EXPECT_EQ(orphans.count(), 0u);
}

TEST_F(InventoryFixture, TakingItemsAway) {
    (void)items().addPartyItem(kPotion, 3);
    (void)items().addPartyItem(kTonic, 2);
    // Taking 5 from a stack of 3 stops at 0; the count is unsigned, so a plain subtraction would
    // wrap to a huge stack.
    items().subPartyItem(kPotion, 5);
    EXPECT_EQ(entries(party()), (Entries{{kPotion, 0}, {kTonic, 2}})) << "the entry waits for the sort";
    // The third argument runs the sort after the removal, which also drops the potion entry that
    // the call before left at 0.
    items().subPartyItem(kTonic, 1, true);
    EXPECT_EQ(entries(party()), (Entries{{kTonic, 1}}));
    items().subPartyItem(kNoRow, 1, true);
    EXPECT_EQ(countLogged(1, "subItem: t_item [777] is notfound\n"), 1u);
    items().subPartyItem(kStarGem, 1);
    EXPECT_EQ(entries(party()), (Entries{{kTonic, 1}})) << "nothing held, nothing taken";

    (void)items().addPartyItem(kWeaponA, 4);
    (void)items().addPartyItem(kWeaponB, 1);
    // The 2 is taken from each entry of the category, not from their sum: weapon A goes from 4 to
    // 2, weapon B from 1 to 0, and the sort then drops B. The tonic, of another category, is
    // untouched.
    items().subItemsOfCategory(150, 2, true);
    EXPECT_EQ(entries(party()), (Entries{{kTonic, 1}, {kWeaponA, 2}}));
}

TEST_F(InventoryFixture, ResizingGivesEmptyEntries) {
    ASSERT_EQ(party().pushBack({kPotion, 3, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    // Resizing does not keep what was there: the three potions are gone and both entries hold the
    // empty id 9999 with count 0.
    EXPECT_EQ(items().resizeItemList(party(), 2), 0);
    EXPECT_EQ(entries(party()), (Entries{{9999, 0}, {9999, 0}}));
}

TEST_F(InventoryFixture, MergingLists) {
    ItemList target;
    ItemList source;
    ASSERT_EQ(target.pushBack({kPotion, 90, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    for (const ItemStack& entry : std::initializer_list<ItemStack>{
             {kPotion, 20, 0, 0}, {kSetPlain, 1, 0, 0}, {kNoRow, 1, 0, 0}, {kAccessoryOwn, 2, 0, 0}}) {
        ASSERT_EQ(source.pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
    }
    items().mergeItemList(target, source, 0);
    EXPECT_EQ(entries(target), (Entries{{kPotion, 110}, {kAccessoryOwn, 2}}))
        << "no stack maximum; sets skipped; a row-less entry dropped by the sort";
    // Filter 1 keeps categories 193 to 195, the edges included.
    for (const std::uint16_t id : {kRing, kBracelet, kBrooch, kCharm}) {
        ASSERT_EQ(source.pushBack({id, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ItemList filtered;
    // The source still holds its accessory after the first merge, so merging reads it without
    // emptying it.
    items().mergeItemList(filtered, source, 1);
    EXPECT_EQ(entries(filtered), (Entries{{kBracelet, 1}, {kAccessoryOwn, 2}, {kBrooch, 1}}))
        << "192 and 196 are left out";
}

TEST_F(InventoryFixture, MergingStoresWhileTheSourceIsInUse) {
    for (std::uint32_t work = 94; work <= 96; ++work) {
        m_app.setWork(work, 255);
    }
    // Work 93 holds the route being played and works 94 to 96 the store that routes 0 to 2 use,
    // 255 meaning none assigned. With route 1 active, the live inventory has to be saved before
    // store 1 can be merged.
    m_app.setWork(93, 1);
    (void)items().addPartyItem(kPotion, 5);
    items().setVuve(100);
    items().setShardel(2, 7);
    // Store 0 starts with goods and money of its own, so the checks can tell adding (50 + 100 =
    // 150) from overwriting.
    ASSERT_EQ(area().itemStores[0].pushBack({kTonic, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    area().storedVuve[0] = 50;

    items().mergeItemStores(0, 1, true, 0);
    EXPECT_EQ(entries(area().itemStores[1]), (Entries{{kPotion, 5}})) << "the live inventory saved into store 1";
    EXPECT_EQ(entries(area().itemStores[0]), (Entries{{kTonic, 1}, {kPotion, 5}}));
    EXPECT_EQ(area().storedVuve[0], 150u);
    EXPECT_EQ(area().storedShardel[0][2], 7u);
    EXPECT_EQ(m_app.getWork(95), 0) << "route 1 now shares store 0";
    EXPECT_EQ(entries(party()), (Entries{{kTonic, 1}, {kPotion, 5}})) << "the inventory in use is store 0's";
    EXPECT_EQ(items().getVuve(), 150u);

    // Clearing empties the store and its money and also puts the route's work back to 255.
    items().clearItemStore(1);
    EXPECT_EQ(m_app.getWork(95), 255);
    EXPECT_EQ(area().itemStores[1].count(), 0u);
    EXPECT_EQ(area().storedVuve[1], 0u);
    items().mergeItemStores(4, 0, true, 0);
    items().mergeItemStores(2, 2, true, 0);
    EXPECT_EQ(m_app.getWork(96), 255) << "bad and equal stores do nothing";
}

TEST_F(InventoryFixture, MergingCostumesOnlyLeavesTheMoney) {
    for (std::uint32_t work = 94; work <= 96; ++work) {
        m_app.setWork(work, 255);
    }
    // Work 93 does not name route 2 here, so store 2 is merged as filled below, without the live
    // inventory being saved over it.
    m_app.setWork(93, 3);
    ASSERT_EQ(area().itemStores[2].pushBack({kAccessoryOwn, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(area().itemStores[2].pushBack({kPotion, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    area().storedVuve[2] = 70;
    area().storedMedals[2] = 8;
    // Filter 1 lets the accessory through and holds back the potion, and with it the money and
    // medals stay behind too.
    items().mergeItemStores(0, 2, false, 1);
    EXPECT_EQ(entries(area().itemStores[0]), (Entries{{kAccessoryOwn, 1}}));
    EXPECT_EQ(area().storedVuve[0], 0u);
    EXPECT_EQ(area().storedMedals[0], 0u);
    EXPECT_EQ(area().storedVuve[2], 70u) << "the source keeps its own";
    EXPECT_EQ(m_app.getWork(96), 255) << "no reassignment asked";
}

}  // namespace
