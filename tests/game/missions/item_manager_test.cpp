/*
 * Drives a bare item manager through its own calls, with no game tables loaded. One test follows
 * the party list through adding, merging and removing; the other fills a plain list to capacity,
 * then probes table bounds, the counters and the reset. Both build their own manager, so no state
 * passes between them.
 */
#include "game/missions/item_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ItemManager, ThePartyInventoryKeepsNoEmptyEntryInsideItsList) {
    auto items = std::make_unique<ItemManager>();
    ASSERT_TRUE(items->addPartyItem(10, 2));
    ASSERT_TRUE(items->addPartyItem(20, 1));
    ASSERT_TRUE(items->addPartyItem(30, 4));
    // Item 10 is already held, so this merges 2 + 3 = 5 into its entry; a second entry would make
    // the list count below 3 instead of 2.
    ASSERT_TRUE(items->addPartyItem(10, 3));
    EXPECT_EQ(items->getPartyItemCount(10), 5);
    EXPECT_FALSE(items->addPartyItem(40, 0));
    EXPECT_FALSE(items->addPartyItem(ItemManager::kNoItem, 1));

    // Removing more than is held empties the entry and closes the gap.
    items->subPartyItem(20, 9);
    const ItemList& list = items->getList(ItemManager::kPartyList);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.at(0).item, 10);
    EXPECT_EQ(list.at(1).item, 30);
    EXPECT_EQ(items->getPartyItemCount(20), 0);
    items->subPartyItem(30, 1);
    EXPECT_EQ(items->getPartyItemCount(30), 3);
}

TEST(ItemManager, AFullListRefusesAndTablesIgnoreIdsBeyondTheirCharacters) {
    auto items = std::make_unique<ItemManager>();
    ItemList& list = items->getList(2);
    ItemEntry entry;
    entry.count = 1;
    for (std::uint32_t n = 0; n < ItemList::kCapacity; ++n) {
        entry.item = static_cast<std::uint16_t>(n);
        ASSERT_TRUE(list.append(entry));
    }
    EXPECT_FALSE(list.append(entry));

    // The setters report nothing, so a refused write shows up as the getter still answering
    // kNoItem.
    items->setQuartz(64, 0, 5);
    items->setEquip(3, 9, 5);
    EXPECT_EQ(items->getQuartz(64, 0), ItemManager::kNoItem);
    EXPECT_EQ(items->getEquip(3, 9), ItemManager::kNoItem);
    items->setEquip(3, 8, 77, true);
    EXPECT_EQ(items->getEquip(3, 8, true), 77);
    EXPECT_EQ(items->getEquip(3, 8), ItemManager::kNoItem) << "the carry-over copy is its own";
    items->setMoney(1234567);
    items->setAP(321);
    EXPECT_EQ(items->getMoney(), 1234567u);
    EXPECT_EQ(items->getAP(), 321);
    items->reset();
    EXPECT_EQ(items->getMoney(), 0u);
    EXPECT_EQ(items->getList(2).count(), 0u);
}

}  // namespace
