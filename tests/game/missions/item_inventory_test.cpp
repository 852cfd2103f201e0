// Adding items and sets, the item flag words, the uniqueness and receiving
// tests, the owned-item list and the follow-ups of a gain.
#include "tests/game/missions/inventory_fixture.h"

#include "game/minigames/fish_record.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/title/minigame_record.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/small_tables.h"

namespace {

using namespace InventoryTest;

// Adds one item to a stack of known size and compares both the amount reported and the amount held
// afterwards. The return value is what fitted, not what was asked for, so a caller must use it
// when it tells the player what was gained.
TEST_F(InventoryFixture, AddingStopsAtTheStackMaximum) {
    struct Case {
        const char* what;
        std::uint32_t held;
        std::uint32_t count;
        bool dryRun;
        std::uint32_t added;
        std::uint32_t after;
    };
    // In the first case 97 + 5 would be 102, so only 2 fit. In the wrapping case 1 + 0xFFFFFFFF is
    // 0 in 32 bits, and comparing that sum with 99 would let it through; the right answer is 98
    // added.
    const Case cases[] = {
        {"room for 2 of 5", 97, 5, false, 2, 99},
        {"a dry run tells and keeps", 97, 5, true, 2, 97},
        {"a full stack takes nothing", 99, 1, false, 0, 99},
        // A script may pass 0xFFFFFFFF: the sum must not wrap below the cap.
        {"a count that would wrap", 1, 0xFFFFFFFFu, false, 98, 99},
        {"a new entry takes at most the maximum", 0, 0xFFFFFFFFu, false, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        party().reset();
        if (c.held != 0) {
            // The starting stack is pushed straight into the list, so that the call under test is
            // the only addition made.
            ASSERT_EQ(party().pushBack({kPotion, c.held, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(items().add_item(kPotion, c.count, party(), c.dryRun, false, true), c.added);
        EXPECT_EQ(items().getPartyItemCount(kPotion), c.after);
        EXPECT_LE(party().count(), 1u) << "one entry per item";
    }
    EXPECT_TRUE(m_app.isItemObtained(kPotion));
}

TEST_F(InventoryFixture, MissingRowsAreReportedOnlyWhenAskedAndNeverFor9999) {
    // The last argument asks for the message. It is written once for 777, not at all when the
    // argument is false, and not for 9999 even when it is true. Each of the calls adds nothing and
    // returns 0.
    EXPECT_EQ(items().add_item(kNoRow, 3, party(), false, false, true), 0u);
    EXPECT_EQ(countLogged(1, "add_item( 777 ): itemdata is not found\n"), 1u);
    EXPECT_EQ(items().add_item(kNoRow, 3, party(), false, false, false), 0u);
    EXPECT_EQ(items().add_item(9999, 3, party(), false, false, true), 0u);
    EXPECT_EQ(countLogged(1, "add_item( 777 ): itemdata is not found\n"), 1u);
    EXPECT_FALSE(m_log.contains(1, "add_item( 9999 )"));
    EXPECT_EQ(party().count(), 0u);
}

TEST_F(InventoryFixture, ShardelIdsAddToTheirCounterAndReturnOne) {
    // The result is 1 for an addition of 40, so for these ids it says that the gain was accepted,
    // not how large it was. The dry run returns the same 1 but leaves the counter at 40.
    EXPECT_EQ(items().add_item(kShardel2, 40, party(), false, false, true), 1u);
    EXPECT_EQ(items().add_item(kShardel2, 5, party(), true, false, true), 1u) << "a dry run changes nothing";
    EXPECT_EQ(items().getShardel(2), 40u);
    EXPECT_EQ(party().count(), 0u) << "Shardel are counters, not entries";
    (void)items().add_item(kShardel2, 0xFFFFFFFFu, party(), false, false, true);
    EXPECT_EQ(items().getShardel(2), ItemManager::kShardelCap) << "capped, not wrapped";
}

TEST_F(InventoryFixture, ASetWithAnOutArgumentIsAllOrNothing) {
    std::uint16_t out = 0;
    // kRareGem's stack is full: the set would add nothing of it.
    ASSERT_EQ(party().pushBack({kRareGem, 99, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    // The out argument turns the addition into a check of the whole set first. It receives the id
    // of the member that stops it, or 9999 when none does. Since kStarGem stays at 0, the check
    // comes before any member is added.
    EXPECT_EQ(items().addPartyItem(kSetRange, 1, false, true, &out), 0u);
    EXPECT_EQ(out, kRareGem);
    EXPECT_EQ(items().getPartyItemCount(kStarGem), 0u) << "no member was added";

    EXPECT_EQ(items().addPartyItem(kSetBroken, 1, false, true, &out), 0u);
    EXPECT_EQ(out, kNoRow) << "the member without a row is named";
    EXPECT_EQ(items().getPartyItemCount(kPotion), 0u);

    EXPECT_EQ(items().addPartyItem(kSetPlain, 1, false, true, &out), 1u) << "the last member's amount";
    EXPECT_EQ(out, 9999);
    EXPECT_EQ(items().addPartyItem(kSetPlain, 0, false, true, &out), 0u) << "a count of 0 adds nothing";
}

TEST_F(InventoryFixture, ASetAddsEachMembersOwnCountOnce) {
    // The members bring their own counts, 1 and 2, and the 3 passed in changes neither. The result
    // is the amount of the member added last, not a total.
    EXPECT_EQ(items().addPartyItem(kSetPlain, 3, true), 1u);
    EXPECT_EQ(entries(party()), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kTonic, 1}, {kPotion, 2}}))
        << "not multiplied by 3, and sorted by sort number";
    EXPECT_EQ(items().addPartyItem(10999, 1), 0u) << "a set id without a row";
}

TEST_F(InventoryFixture, AddingEveryItemOfACategory) {
    // The walk goes over table rows, not over distinct ids. kStyled has two rows in category 150
    // and receives 2 for each, hence 4.
    items().addItemsOfCategory(150, 2, true);
    EXPECT_EQ(entries(party()),
              (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kStyled, 4}, {kWeaponB, 2}, {kWeaponA, 2}}))
        << "kStyled's style-1 row is a row of the table too; its sort number 0 comes first";
}

TEST_F(InventoryFixture, ItemFlagWordsHoldEightyItems) {
    items().setItemInfoFlags(kPotion, 1);
    // Flags gather in one entry per item: setting 4 keeps the 1 set before.
    items().setItemInfoFlags(kPotion, 4);
    EXPECT_TRUE(items().testItemInfoFlags(kPotion, 4));
    EXPECT_FALSE(items().testItemInfoFlags(kPotion, 2));
    EXPECT_FALSE(items().testItemInfoFlags(kTonic, 1)) << "no entry";
    // The potion already took one entry, so this adds 79 more. The loop ends on the count, not on
    // the id, and relies on each new id making an entry of its own.
    for (std::uint16_t id = 1000; area().itemInfoCount < 80; ++id) {
        items().setItemInfoFlags(id, 1);
    }
    items().setItemInfoFlags(2000, 1);
    EXPECT_EQ(countLogged(6, "セーブできるアイテム情報数を超えました。80/80"), 1u);
    EXPECT_FALSE(items().testItemInfoFlags(2000, 1));
    // The full list is noticed before the existing entry is looked up, so even an item that is
    // already listed cannot gain a flag, and the message appears a second time.
    items().setItemInfoFlags(kPotion, 2);
    EXPECT_FALSE(items().testItemInfoFlags(kPotion, 2)) << "a full list changes no entry either";
    EXPECT_EQ(countLogged(6, "セーブできるアイテム情報数を超えました。80/80"), 2u);
    items().clearItemInfoFlags();
    EXPECT_FALSE(items().testItemInfoFlags(kPotion, 1));
}

TEST_F(InventoryFixture, UniqueItemsAndSets) {
    struct Case {
        std::uint16_t id;
        bool unique;
    };
    // A set is unique only if its members are, as the mixed set shows. An id without a row, the
    // 9999 and an unknown set all answer false rather than failing.
    const Case cases[] = {{kUniqueFlagged, true}, {kOwnedByThree, true}, {kSingle, true},  {kPotion, false},
                          {kSetUnique, true},     {kSetMixed, false},    {kNoRow, false},  {9999, false},
                          {10999, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(items().isUniqueItem(c.id), c.unique) << c.id;
    }
}

TEST_F(InventoryFixture, ReceivingAnItem) {
    // The second argument asks whether the item's owner is available, the third whether the stack
    // has room. Holding a unique item refuses it even with both switched off. A set is refused as
    // soon as one of its members is.
    EXPECT_TRUE(items().canReceiveItem(kSingle, false, true));
    (void)items().addPartyItem(kSingle, 1);
    EXPECT_FALSE(items().canReceiveItem(kSingle, false, false)) << "a unique item already held";
    EXPECT_FALSE(items().canReceiveItem(kSetUnique, false, false)) << "one member refuses";

    ASSERT_EQ(party().pushBack({kPotion, 99, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(items().canReceiveItem(kPotion, false, true)) << "at the stack maximum";
    EXPECT_TRUE(items().canReceiveItem(kPotion, false, false));

    EXPECT_FALSE(items().canReceiveItem(kOwnedByThree, true, false)) << "its owner is not available";
    // This flag alone makes character 3 count as available; the character joins the party only
    // further down.
    m_app.set_menu_chr_flag(3, 0x20000000, -1);
    EXPECT_TRUE(items().canReceiveItem(kOwnedByThree, true, false));
    EXPECT_FALSE(items().canReceiveItem(9999, false, false));
    EXPECT_FALSE(items().canReceiveItem(kNoRow, false, false));

    // A weapon the party carries counts as held.
    (void)m_app.addPartyMember(3);
    area().equipment[3][0] = kWeaponA;
    EXPECT_EQ(items().countEquipped(kWeaponA, false), 1u);
}

TEST_F(InventoryFixture, TheOwnedListAddsWhatIsEquipped) {
    (void)items().addPartyItem(kWeaponA, 2);
    area().equipment[4][0] = kWeaponA;
    area().equipment[5][1] = kWeaponB;
    area().quartz[5][3] = kQuartzFire;
    area().vardanEquipment[2] = kVardanPart;
    ItemList owned;
    items().buildOwnedItemList(owned, true, false, -1);
    // Two held and one worn make 3 of kWeaponA. With -1 the equipment of all characters is added,
    // although none of them is in the party.
    EXPECT_EQ(entries(owned), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                                  {kWeaponB, 1}, {kWeaponA, 3}, {kVardanPart, 1}, {kQuartzFire, 1}}));
    // Naming character 4 leaves out what character 5 wears, while the Vardan part stays in the
    // list for any choice. With the presence test switched on, no character's equipment is added,
    // so kWeaponA falls back to the 2 held.
    items().buildOwnedItemList(owned, true, false, 4);
    EXPECT_EQ(entries(owned), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kWeaponA, 3}, {kVardanPart, 1}}));
    items().buildOwnedItemList(owned, true, true, -1);
    EXPECT_EQ(entries(owned), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kWeaponA, 2}, {kVardanPart, 1}}))
        << "nobody is present";
    EXPECT_EQ(entries(party()), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kWeaponA, 2}}))
        << "the inventory is untouched";
}

TEST_F(InventoryFixture, AGainThroughTheApplicationIsObtainedAndReported) {
    // A treasure box gives its item through the application's inventory.
    MissionMgr& missions = m_app.getMissionTracker();
    // The mark has to be cleared first; otherwise the later check could not tell this gain from a
    // change made while the fixture was set up.
    missions.update(false);
    ASSERT_FALSE(missions.isMasterDirty()) << "a pass without a change clears the mark";
    m_app.setPartyItemCount(kTonic, 2);
    EXPECT_TRUE(m_app.isItemObtained(kTonic));
    EXPECT_TRUE(m_app.getSystemSaveData().isItemObtained(kTonic));
    EXPECT_TRUE(missions.isMasterDirty()) << "the gain (kind 49) asks for the item conditions again";

    // A quiet addition (the owned list) reports nothing.
    missions.update(false);
    (void)items().add_item(kPotion, 1, party(), false, false, true);
    EXPECT_FALSE(missions.isMasterDirty());
}

TEST_F(InventoryFixture, BooksCardsAndLuresHaveTheirFollowUps) {
    writeRows("t_notebook", {row("QSBook", {{"id", N{1}}, {"itemId", N{kBook}}, {"collected", N{1}}}),
                             row("QSBook", {{"id", N{2}}, {"itemId", N{kBook2}}, {"collected", N{1}}})});
    NoteBookTable books;
    m_app.getTables().noteBook = &books;
    MissionMgr& missions = m_app.getMissionTracker();
    // Binds the two conditions to work numbers the test can read: 300 takes the share of books in
    // percent, 301 the number of lures gained.
    missions.tables().setConditionWork(MissionMgr::counterCode(24), 300);
    missions.tables().setConditionWork(MissionMgr::counterCode(42), 301);

    (void)items().addPartyItem(kBook, 1);
    EXPECT_EQ(m_app.getWork(300), 50) << "one of two books";
    EXPECT_FALSE(m_app.isTrophyReported(10));
    // The second book is kept in store 1; it counts as held.
    ASSERT_EQ(area().itemStores[1].pushBack({kBook2, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    (void)items().addPartyItem(kBook, 1);
    EXPECT_TRUE(m_app.isTrophyReported(10));
    EXPECT_TRUE(m_store.storedAsAchieved(10));
    EXPECT_EQ(m_app.getWork(300), 100);

    (void)items().addPartyItem(kCard, 1);
    EXPECT_EQ(MinigameRecord(m_app.getSaveAreas()->cardDecks).getCardFlags(5), 1u);

    (void)items().addPartyItem(kFishLure, 3);
    (void)items().addPartyItem(kFishLure, 4);
    EXPECT_EQ(m_app.getWork(301), 7) << "condition 42 adds the counts";
    // The table is a local of this test, so the pointer is withdrawn before it goes out of scope.
    m_app.getTables().noteBook = nullptr;
}

// Condition 4 takes the highest level of the master quartz the party holds
// or a present character carries; a batch of level changes asks once.
TEST_F(InventoryFixture, TheMasterQuartzMissionTakesTheHighestCarriedLevel) {
    constexpr std::uint32_t kWork = 320;
    constexpr std::uint16_t kWorn = 3575;  // no item row: worn, not held
    MissionMgr& missions = m_app.getMissionTracker();
    missions.tables().setConditionWork(MissionMgr::counterCode(4), kWork);
    // Both levels exist as records before either quartz is carried. A record alone does not count,
    // so the work stays 0 until one is held or worn.
    items().setMasterQuartzLevel(kMaster, 4, false);
    items().setMasterQuartzLevel(kWorn, 9, false);
    EXPECT_EQ(m_app.getWork(kWork), 0) << "none carried";
    (void)items().addPartyItem(kMaster, 1);
    items().updateMasterQuartzMission();
    EXPECT_EQ(m_app.getWork(kWork), 4) << "held by the party";
    // Writing the slot directly tells nobody, which is why the mission is updated by hand. The 9
    // counts only after character 12 joins the party.
    area().quartz[12][1] = kWorn;
    items().updateMasterQuartzMission();
    EXPECT_EQ(m_app.getWork(kWork), 4) << "worn by a character who is not present";
    ASSERT_TRUE(m_app.addPartyMember(12));
    items().updateMasterQuartzMission();
    EXPECT_EQ(m_app.getWork(kWork), 9) << "worn by a party member";

    // Counts how often the work was written by going through the recorded changes. The final value
    // alone could not show whether the batch asked once or 80 times.
    const auto workChanges = [&] {
        std::uint32_t n = 0;
        for (std::uint32_t c = 0; c < missions.getChangeCount(); ++c) {
            const MissionMgr::Change& change = missions.getChange(c);
            n += change.kind == MissionMgr::kWorkChange && change.index == kWork ? 1 : 0;
        }
        return n;
    };
    // Drops the changes recorded so far, so that the count below covers the batch alone.
    missions.reset();
    items().beginMasterQuartzBatch();
    // The range holds 80 ids, 3570 to 3649, and includes the worn quartz 3575, whose level becomes
    // 12. Inside the batch the work keeps its old 9, and the end of the batch brings it to 12 with
    // a single write.
    for (std::uint16_t id = 3570; id < 3650; ++id) {
        items().setMasterQuartzLevel(id, 12, true);
    }
    EXPECT_EQ(m_app.getWork(kWork), 9) << "the mission waits for the batch's end";
    items().endMasterQuartzBatch();
    EXPECT_EQ(m_app.getWork(kWork), 12);
    EXPECT_EQ(workChanges(), 1u) << "asked once for 80 level changes";
    items().setMasterQuartzLevel(kWorn, 13, true);
    EXPECT_EQ(m_app.getWork(kWork), 13) << "outside a batch every change asks";
}

TEST_F(InventoryFixture, QuartzGainsCountTheOwnedSet) {
    MissionMgr& missions = m_app.getMissionTracker();
    missions.tables().setConditionWork(MissionMgr::counterCode(3), 310);
    // Five gains, ids 4148 to 4152, each counted as it happens. The trophy is not yet reported at
    // 5.
    for (std::uint16_t id = 4148; id < 4153; ++id) {
        (void)items().addPartyItem(id, 1);
    }
    EXPECT_EQ(m_app.getWork(310), 5);
    EXPECT_FALSE(m_app.isTrophyReported(14));
    // The sixth is equipped, not held: the owned list still counts it.
    area().quartz[7][4] = 4153;
    (void)items().addPartyItem(4154, 1);
    EXPECT_EQ(m_app.getWork(310), 7);
    EXPECT_TRUE(m_app.isTrophyReported(14));
    EXPECT_TRUE(m_store.storedAsAchieved(14)) << "the store client takes it";
    // The item is still added after this, but the work stays at 7 instead of moving to 8.
    m_app.setFlag(826);
    (void)items().addPartyItem(4155, 1);
    EXPECT_EQ(m_app.getWork(310), 7) << "flag 826 stops the report";
}

TEST_F(InventoryFixture, AMasterQuartzGainUpdatesTheLevelMission) {
    MissionMgr& missions = m_app.getMissionTracker();
    missions.tables().setConditionWork(MissionMgr::counterCode(4), 311);
    // The level is set on the record before the quartz is held, without going through the manager.
    // The gain itself must therefore bring the condition up to 6.
    area().findMasterQuartzRecord(kMaster)->level = 6;
    (void)items().addPartyItem(kMaster, 1);
    EXPECT_EQ(m_app.getWork(311), 6);
}

// Achievement 13 wants more than 54 kinds of master quartz owned; 3640 is
// not one of them and a stack of 0 is not held.
TEST_F(InventoryFixture, FiftyFiveMasterQuartzKindsReachTheStore) {
    std::uint16_t id = 3571;
    // id is captured by reference, so a later call goes on where the last one stopped and no kind
    // is entered twice. 3640 is stepped over without counting, because n rises only when an entry
    // was pushed.
    const auto hold = [&](std::uint32_t kinds) {
        for (std::uint32_t n = 0; n < kinds; ++id) {
            if (id != 3640) {
                ASSERT_EQ(area().partyItems.pushBack({id, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
                ++n;
            }
        }
    };
    // The 53 kinds are pushed directly and start no check. Neither 3640 nor the entry with count 0
    // may count, so gaining kMaster makes 54, which is one short.
    hold(53);
    ASSERT_EQ(area().partyItems.pushBack({3640, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(area().partyItems.pushBack({id++, 0, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    (void)items().addPartyItem(kMaster, 1);
    EXPECT_FALSE(m_app.isTrophyReported(13)) << "54 kinds";
    EXPECT_FALSE(m_store.storedAsAchieved(13));
    hold(1);
    // The master quartz is one to a stack: spent, it can be gained again.
    for (ItemStack& entry : area().partyItems) {
        // Emptying the stack makes room, so that kMaster can be gained again; only such a gain
        // repeats the count. By then hold(1) has added one more kind, and the total is 55.
        entry.count = entry.itemId == kMaster ? 0 : entry.count;
    }
    EXPECT_EQ(items().addPartyItem(kMaster, 1), 1u);
    EXPECT_TRUE(m_app.isTrophyReported(13)) << "55 kinds";
    EXPECT_TRUE(m_store.storedAsAchieved(13));
}

TEST_F(InventoryFixture, FishRecordsCountWhatWasCaught) {
    std::uint8_t* records = m_app.getSaveAreas()->applicationTables + KX3App::SaveAreas::kFishRecordsByte;
    // Counters 5000 and 5000 stop at 9999; 0 and 0 are no catch.
    records[22] = 5000 & 0xFF;
    records[23] = 5000 >> 8;
    records[24] = 5000 & 0xFF;
    records[25] = 5000 >> 8;
    EXPECT_EQ(getFishRecordTotal(records), 9999);
    // A single catch in a late counter of the second record is enough for that record to count, so
    // the walk has to go through all of its counters, not just the first ones.
    records[kFishRecordSize + 22 + 2 * 63] = 1;
    EXPECT_EQ(countNoteFishEntries(records), 2u);
    MissionMgr& missions = m_app.getMissionTracker();
    missions.tables().setConditionWork(MissionMgr::counterCode(23), 312);
    // Only kinds the notebook registers count, and this fixture has none.
    updateFishCollectionAchievement(m_app);
    EXPECT_EQ(m_app.getWork(312), 0);
    EXPECT_FALSE(m_app.isTrophyReported(9));
}

TEST_F(InventoryFixture, CardNumbersBeyondTheCollectionAreRefused) {
    // Valid card numbers run from 0 to 47, and 48 is refused with a message and no write. Flags
    // gather as bits: 2 followed by 1 reads back as 3.
    MinigameRecord record(m_app.getSaveAreas()->cardDecks);
    record.addCardFlags(48, 1);
    EXPECT_EQ(countLogged(1, "カード番号が不正です(48/48)\n"), 1u);
    EXPECT_EQ(record.getCardFlags(48), 0u);
    record.addCardFlags(47, 2);
    record.addCardFlags(47, 1);
    EXPECT_EQ(record.getCardFlags(47), 3u);
}

TEST_F(InventoryFixture, SetCountRanges) {
    // A null set is a valid argument and simply has no range, so the result of a lookup can be
    // passed on unchecked.
    EXPECT_TRUE(ItemManager::hasCountRange(m_items->findItemSet(kSetRange)));
    EXPECT_FALSE(ItemManager::hasCountRange(m_items->findItemSet(kSetPlain)));
    EXPECT_FALSE(ItemManager::hasCountRange(nullptr));
}

TEST_F(InventoryFixture, DlcItemsForAbsentCharacters) {
    // 9999 closes the item list of a row. Row 3 has one item tied to character 3 and one that is
    // not, while row 4 has only the latter.
    writeRows("t_dlc", {row("dlc", {{"number", N{3}}, {"item0", N{kOwnedByThree}}, {"item1", N{kPotion}},
                                    {"item2", N{9999}}}),
                        row("dlc", {{"number", N{4}}, {"item0", N{kPotion}}, {"item1", N{9999}}})});
    DlcTable dlc;
    dlc.appendFrom("t_dlc");
    m_app.getTables().dlc = &dlc;
    // The first item's owner is absent, which is enough for true although the potion belongs to
    // nobody. Once character 3 has joined, the same row gives false. A number without a row gives
    // true, yet 9999 gives false.
    EXPECT_TRUE(items().hasDlcItemForAbsentCharacter(3)) << "character 3 is not with the party";
    (void)m_app.addPartyMember(3);
    EXPECT_FALSE(items().hasDlcItemForAbsentCharacter(3));
    EXPECT_FALSE(items().hasDlcItemForAbsentCharacter(4));
    EXPECT_TRUE(items().hasDlcItemForAbsentCharacter(5)) << "no row";
    EXPECT_FALSE(items().hasDlcItemForAbsentCharacter(9999));
    m_app.getTables().dlc = nullptr;
}

}  // namespace

namespace {

using namespace InventoryTest;

// The application's item list is the owned list: what is equipped counts.
TEST_F(InventoryFixture, TheApplicationsItemListCountsWhatIsEquipped) {
    (void)items().addPartyItem(kWeaponA, 2);
    (void)items().addPartyItem(kPotion, 5);
    area().equipment[3][0] = kWeaponA;
    area().equipment[4][0] = kWeaponB;
    KX3App::ItemListEntry list[8];
    // The last argument chooses whose equipment is added, with 0xFFFF for everyone. kWeaponA comes
    // to 2 held + 1 worn = 3. Limited to character 3, the weapon worn by character 4 drops out.
    const std::uint32_t n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kWeaponA, list, n), 3);
    EXPECT_EQ(KX3App::getItemCount(kWeaponB, list, n), 1);
    EXPECT_EQ(KX3App::getItemCount(kPotion, list, n), 5);
    const std::uint32_t only3 = m_app.getItemList(list, 8, 1, 0, 3);
    EXPECT_EQ(KX3App::getItemCount(kWeaponB, list, only3), 0) << "character 3's equipment only";
    // The return value is the number of entries written, not the number that exist, so it can be
    // used directly as the length of the list.
    EXPECT_EQ(m_app.getItemList(list, 1, 1, 0, 0xFFFF), 1u) << "bounded by the room given";
}

// The list is kept between calls, yet what is bought, sold, unequipped or
// loaded shows at the next call; the sort switch alone builds nothing anew.
TEST_F(InventoryFixture, TheApplicationsCachedItemListFollowsTheItems) {
    KX3App::ItemListEntry list[8];
    (void)items().addPartyItem(kPotion, 5);
    std::uint32_t n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_TRUE(m_app.itemListCache().isBuilt());
    n = m_app.getItemList(list, 8, 1, 1, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kPotion, list, n), 5) << "another sort switch";

    (void)items().addPartyItem(kPotion, 2);
    n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kPotion, list, n), 7) << "added through the item manager";

    // This change does not pass through the item manager, so a cache refreshed only by the
    // manager's calls would still answer 7. The same holds for the equipment written below.
    area().partyItems[0].count = 1;  // as a loaded save or a script writes it
    n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kPotion, list, n), 1) << "written into the item data";

    area().equipment[2][1] = kWeaponB;
    n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kWeaponB, list, n), 1) << "equipped";
    area().equipment[2][1] = ItemArea::kNoItem;
    n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kWeaponB, list, n), 0) << "taken off";

    // Discards the kept list, and the next call builds it again with the same content. This shows
    // that the cache holds nothing that cannot be derived from the item data.
    m_app.clearPendingList();
    EXPECT_FALSE(m_app.itemListCache().isBuilt());
    n = m_app.getItemList(list, 8, 1, 0, 0xFFFF);
    EXPECT_EQ(KX3App::getItemCount(kPotion, list, n), 1);
}

}  // namespace
