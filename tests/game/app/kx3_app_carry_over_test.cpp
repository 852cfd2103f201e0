// Carry-over into a new game: the option byte's choices of kind 0, the
// vitals and points of kind 1, items and works of kind 3 and the new game
// of kind 4 from a cleared game's image, and the copies the clear stores.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/kx3_app_save_records.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_flags.h"
#include "game/app/save/save_image_layout.h"
#include "game/tables/item_table.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

// Moves data from a cleared game to a new one through a whole application object. The data takes
// two steps: storeClearData copies values from the save image and the live game into the carry
// areas, and applyCarryOver brings those copies, or values read straight from the image, into the
// live game. The kind picks the group of values, and option flags in the image narrow it. SetUp
// fills the carry areas by hand, so a test can apply without storing first. Both pointers lead
// into m_app and are valid only while it lives.
class CarryOver : public ::testing::Test {
protected:
    void SetUp() override {
        m_areas = m_app.getSaveAreas();
        m_image = m_app.getSaveImage();
        // A null pointer must end SetUp here, because the loop below writes through m_areas and
        // the helpers write through m_image.
        ASSERT_NE(m_areas, nullptr);
        ASSERT_NE(m_image, nullptr);
        // A cleared game's copies: every character carries level 30 and its
        // crafts, and the live game differs.
        for (std::uint32_t id = 0; id < KX3App::kCharacterCount; ++id) {
            // Level 30 and 777 HP stand apart from a new character's level of 1, so a test can
            // tell whether a record was carried.
            m_areas->carryStatus[id].level = 30;
            m_areas->carryStatus[id].hp = 777;
            m_areas->carryBonus[id].maxHp = 15;
            (void)m_areas->carryCraftLists[id].add(static_cast<std::uint16_t>(100 + id));
            m_areas->itemArea.sCraftSnapshot[id] = 55;
            m_areas->itemArea.quartzSlotLevelSnapshot[id][0] = 4;
        }
        m_areas->carryBraveOrderCount = 3;
    }
    // Since 190 * 8 = 1520, this byte covers flags 1520 to 1527 at eight flags to a byte. The
    // whole byte is replaced, so choices set in it earlier are lost.
    void setOptionByte(std::uint8_t byte) { m_image[SaveImage::kScenarioFlags.offset + 190] = byte; }
    // Works are 32-bit signed values in the image, so work 22 sits at byte 88 of the block. Only
    // the image changes here; the live work stays as it was until a carry-over or setWork.
    void setImageWork(std::uint32_t work, std::int32_t value) {
        SaveBytes::putI32(m_image + SaveImage::kWorks.offset + 4 * work, value);
    }

    // The folder and the sink are declared before m_app, so they are built before the application
    // and destroyed after it.
    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    KX3App m_app;
    KX3App::SaveAreas* m_areas = nullptr;
    std::uint8_t* m_image = nullptr;
};

// Each option byte runs on its own application, because a value carried by one case would
// otherwise still be there in the next. Character 5 stands for the rest.
TEST_F(CarryOver, KindZeroCarriesWhatTheOptionByteChooses) {
    struct Case {
        std::uint8_t byte;
        bool status;
        bool crafts;
        bool braveOrders;
        bool slotStates;
    };
    // 0x80 brings the crafts alone, 0x01 the status, crafts and brave orders, 0x04 the slot states
    // alone. The zero byte shows that nothing comes over unasked.
    const Case cases[] = {{0x80, false, true, false, false}, {0x01, true, true, true, false},
                          {0x04, false, false, false, true}, {0x00, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        KX3App app;
        KX3App::SaveAreas& areas = *app.getSaveAreas();
        // The fixture's copies belong to m_app, so the new application needs its own. The status
        // array is copied whole; the other copies are set by hand for the entries checked below.
        std::memcpy(areas.carryStatus, m_areas->carryStatus, sizeof areas.carryStatus);
        (void)areas.carryCraftLists[5].add(105);
        areas.itemArea.sCraftSnapshot[5] = 55;
        areas.itemArea.quartzSlotLevelSnapshot[5][0] = 4;
        areas.carryBraveOrderCount = 3;
        app.getSaveImage()[SaveImage::kScenarioFlags.offset + 190] = c.byte;
        app.applyCarryOver(0);
        EXPECT_EQ(app.getCharacterStatus(5)->level == 30, c.status);
        EXPECT_EQ(app.getCharacterStatus(5)->hp == 777, c.status) << "the vitals come only with the whole record";
        EXPECT_EQ(app.hasLearnedCraft(5, 105), c.crafts);
        EXPECT_EQ(areas.itemArea.sCraft[5] == 55, c.crafts) << "the S-craft that goes with the crafts";
        EXPECT_EQ(areas.itemArea.braveOrders.count() == 3, c.braveOrders);
        EXPECT_EQ(areas.itemArea.quartzSlotLevel[5][0] == 4, c.slotStates);
    }
}

// Uses route 2 and values on both sides of their limits: the stored 950 AP comes out as 500 in
// ap[2], while 6 brave points stay below the maximum of 9 and arrive unchanged.
TEST_F(CarryOver, KindOneCarriesVitalsAndPointsOnly) {
    m_areas->bravePointBytes[0] = 6;
    m_areas->itemArea.appValues[1] = 950;
    m_app.setWork(121, 5);  // AP capped at 500
    m_app.setWork(92, 4);   // route 2's counter
    m_app.setWork(120, 9);  // the brave points' maximum
    m_app.applyCarryOver(1);
    EXPECT_EQ(m_app.getCharacterStatus(0)->hp, 777);
    EXPECT_EQ(m_app.getCharacterStatus(0)->level, 1) << "not the whole record";
    EXPECT_EQ(getBravePoints(m_areas->linkData.bravePoints), 6);
    EXPECT_EQ(m_areas->bravePointBytes[3], 6) << "mode 4's byte";
    EXPECT_EQ(m_areas->itemArea.ap[2], 500);
    // Only the current route's entry receives the AP, so route 1 keeps 0.
    EXPECT_EQ(m_areas->itemArea.ap[1], 0);
    // SetUp put craft 100 into character 0's copy, so a kind that also carried crafts would fail
    // here.
    EXPECT_FALSE(m_app.hasLearnedCraft(0, 100));
}

TEST_F(CarryOver, TheCarriedApKeepsStoreTwosMedals) {
    // The AP a cleared game carries has its own place before the three
    // counters; it once overwrote the upper half of store 2's medals.
    ItemArea& items = m_areas->itemArea;
    // The four bytes all differ, so damage to either half of the value shows.
    items.storedMedals[2] = 0x12345678;
    // With work 92 at 1 the store reads the AP from ap[0], the entry of route 0, and puts it into
    // appValues[1].
    m_app.setWork(92, 1);
    items.ap[0] = 321;
    m_app.storeClearData();
    EXPECT_EQ(items.storedMedals[2], 0x12345678u);
    EXPECT_EQ(items.appValues[1], 321);

    std::uint8_t counters[SaveRecords::ItemCounters::kSize] = {};
    SaveRecords::putItemCounters(counters, items);
    // Store 2's medals take bytes 196 to 199, so the carried AP at 202 and route 0's AP at 204 lie
    // clear of them.
    EXPECT_EQ(SaveBytes::getU32(counters + 196), 0x12345678u) << "store 2's medals";
    EXPECT_EQ(SaveBytes::getU16(counters + 202), 321) << "the carried AP";
    EXPECT_EQ(SaveBytes::getU16(counters + 204), 321) << "route 0's AP";
    // Reading the bytes into a fresh ItemArea proves that the reader uses the same offsets as the
    // writer.
    ItemArea back;
    SaveRecords::getItemCounters(counters, back);
    EXPECT_EQ(back.storedMedals[2], 0x12345678u);
    EXPECT_EQ(back.ap[0], 321);
}

TEST_F(CarryOver, KindThreeAddsItemsWorksAndCappedMoney) {
    ItemTable table;
    ItemData row;
    row.stackMax = 99;
    table.itemIndex[300] = &row;
    // The application keeps only a pointer to this local table, which dies before m_app does. It
    // must therefore be set back to null at the end of the test.
    m_app.getTables().item = &table;
    ItemManager& items = m_areas->itemManager;
    (void)m_areas->itemArea.itemStores[3].pushBack({300, 4, 0, 0});
    (void)m_areas->itemArea.itemStores[3].pushBack({9999, 4, 0, 0});
    (void)items.addPartyItem(300, 1);
    setImageWork(256, 12);
    setImageWork(306, -4);
    // Work 306 is carried and 307 is not, so the pair marks the end of a carried range. A negative
    // value in 306 checks that the sign survives.
    setImageWork(307, 9);
    // 9999000 + 5000 = 10004000 is over the limit, so the money stops at 9999999.
    m_areas->itemArea.vuve = 9999000;
    m_areas->itemArea.storedVuve[3] = 5000;
    setSaveImageFlag(m_image, 1524);
    m_app.applyCarryOver(3);
    // The one item already held and the four carried ones add up to 5, within the stack limit of
    // 99.
    EXPECT_EQ(items.getPartyItemCount(300), 5u);
    EXPECT_EQ(m_app.getWork(256), 12);
    EXPECT_EQ(m_app.getWork(306), -4);
    EXPECT_EQ(m_app.getWork(307), 0);
    EXPECT_EQ(items.getVuve(), 9999999u);
    m_app.getTables().item = nullptr;
}

// Flag 1533 stays unset here, unlike in the next test. That is why flag 26432 and work 14 are set
// in the image and yet must not reach the new game.
TEST_F(CarryOver, KindFourWithoutTheAlternativeStory) {
    for (const std::uint32_t flag : {1520u, 1525u, 1535u, 1168u, 26432u}) {
        setSaveImageFlag(m_image, flag);
    }
    // Item 3604 obtained in the cleared game stands for flag 1528.
    m_image[SaveImage::kItemObtainedBits.offset + 3604 / 8] |= 1u << (3604 % 8);
    setImageWork(22, 8);
    setImageWork(14, 3);
    SaveBytes::putF64(m_image + SaveImage::kPlayTime.offset, 4321.5);
    // Help entries are 32-bit words. Entry 9 holds 1 and is carried, entry 10 holds 2 and comes
    // out as 0.
    SaveBytes::putU32(m_image + SaveImage::kRecipeBlock.offset + 192 + KX3App::SaveAreas::kHelpFlagsByte + 4 * 9, 1);
    SaveBytes::putU32(m_image + SaveImage::kRecipeBlock.offset + 192 + KX3App::SaveAreas::kHelpFlagsByte + 4 * 10, 2);

    m_app.applyCarryOver(4);
    // Flags 771, 844 and 1532 were not set in the image above; the carry-over sets them itself.
    for (const std::uint16_t flag : {1520, 1525, 1535, 1168, 1528, 771, 844, 1532}) {
        EXPECT_TRUE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_FALSE(m_app.checkFlag(26432)) << "the carried set needs the alternative story";
    EXPECT_FALSE(m_app.checkFlag(1529));
    EXPECT_EQ(m_app.getWork(22), 8);
    EXPECT_EQ(m_app.getWork(14), 0);
    EXPECT_EQ(m_app.getLevelOffsetOption(), 2);
    EXPECT_DOUBLE_EQ(m_app.getPlayTime(), 4321.5);
    EXPECT_EQ(m_app.getStatusBonus(0)->maxHp, 15);
    EXPECT_EQ(m_app.getHelpFlag(9), 1u);
    EXPECT_EQ(m_app.getHelpFlag(10), 0u) << "only unlocked help";
    EXPECT_FALSE(m_app.isItemObtainedInSaveImage(3604)) << "the image starts the new game without them";
    // The image is rewritten along with the live game: it loses the obtained items but holds the
    // new game's flag 771.
    EXPECT_TRUE(m_app.checkSaveImageFlag(771));
}

TEST_F(CarryOver, KindFourKeepsAFullTeamEightOfTheAlternativeStory) {
    setSaveImageFlag(m_image, 1533);
    setSaveImageFlag(m_image, 26432);
    setSaveImageFlag(m_image, 6070);  // needs 1520 or 1527
    // Each team has 64 slots of 16 bits, so team 8 starts at slot 512. Five members are filled in,
    // 40 to 44, and 0xFFFF marks the other slots as empty.
    for (std::uint32_t n = 0; n < 64; ++n) {
        SaveBytes::putU16(m_image + SaveImage::kTeamLists.offset + 2 * (8 * 64 + n), n < 5 ? 40 + n : 0xFFFF);
    }
    // The menu flags come in blocks of 64 characters with one 32-bit word each; this is character
    // 7 in the block with index 2.
    SaveBytes::putU32(m_image + SaveImage::kMenuChrFlags.offset + 4 * (2 * 64 + 7), 0x20000000);
    setImageWork(14, 3);
    // Work 21 follows the carried fish records, not the image's value.
    setImageWork(21, 30);
    // Fish records are 160 bytes apart, so this is byte 22 of record 5. With that one record
    // changed, work 21 becomes 1 instead of the image's 30.
    m_image[SaveImage::kApplicationTables.offset + KX3App::SaveAreas::kFishRecordsByte + 5 * 160 + 22] = 2;
    m_app.applyCarryOver(4);
    EXPECT_EQ(m_app.getWork(21), 1);
    const CharacterList& team = m_app.getTeamList(8);
    EXPECT_EQ(std::vector<std::uint16_t>(team.m_ids, team.m_ids + team.m_count),
              (std::vector<std::uint16_t>{40, 41, 42, 43, 44}));
    // The leader is the first member of the carried list.
    EXPECT_EQ(m_app.getTeamLeader(8), 40);
    EXPECT_TRUE(m_app.checkFlag(26432));
    // Neither 1520 nor 1527 is set, so this flag is dropped although the image has it.
    EXPECT_FALSE(m_app.checkFlag(6070));
    EXPECT_TRUE(m_app.check_menu_chr_flag(7, 0x20000000, -1));
    EXPECT_EQ(m_app.getWork(14), 3);
    EXPECT_TRUE(m_app.checkFlag(887));

    // Four members are too few: the image's alternative party, then the
    // fixed team.
    KX3App other;
    std::uint8_t* image = other.getSaveImage();
    setSaveImageFlag(image, 1533);
    SaveBytes::putI32(image + SaveImage::kWorks.offset + 4 * 49, 6);
    // Both lists must be filled with 0xFFFF, since a slot of 0 would name character 0, a real
    // member of the fixed team.
    for (std::uint32_t n = 0; n < 64; ++n) {
        SaveBytes::putU16(image + SaveImage::kTeamLists.offset + 2 * (8 * 64 + n), 0xFFFF);
        SaveBytes::putU16(image + SaveImage::kAltPartyList.offset + 2 * n, 0xFFFF);
    }
    other.applyCarryOver(4);
    const CharacterList& fixed = other.getTeamList(8);
    EXPECT_EQ(std::vector<std::uint16_t>(fixed.m_ids, fixed.m_ids + fixed.m_count),
              (std::vector<std::uint16_t>{29, 30, 0, 12, 44, 45}));
}

TEST_F(CarryOver, StoreClearDataTakesTheImagesCopiesAndTheLiveOnes) {
    // The cleared game's image: character 5 at level 42 with crafts 7 and 9,
    // two brave orders among empty entries, 4000 money and 3 medals.
    KX3App::CharacterStatus status = *m_app.getCharacterStatus(5);
    status.level = 42;
    // Status records are 80 bytes apart, so character 5 starts at byte 400.
    SaveRecords::putStatus(m_image + SaveImage::kCharacterStatus.offset + 80 * 5, status);
    for (std::uint32_t n = 0; n < 15; ++n) {
        // Slot 1 between the two crafts is left empty, so the copy has to close the gap: craft 9
        // moves from slot 2 to position 1.
        const std::uint16_t craft = n == 0 ? 7 : n == 2 ? 9 : 0xFFFF;
        SaveBytes::putU16(m_image + SaveImage::kCraftLists.offset + 30 * 5 + 2 * n, craft);
    }
    for (std::uint32_t n = 0; n < 64; ++n) {
        std::uint8_t* entry = m_image + SaveImage::kBraveOrderList.offset + 16 * n;
        // An order id of 0 is valid and 0xFFFF means empty. Entries 3 and 60 are in use, and each
        // entry's last word holds its own index so that the copy can be traced back.
        SaveBytes::putU16(entry + 2, n == 3 || n == 60 ? 0 : 0xFFFF);
        SaveBytes::putI32(entry + 12, static_cast<std::int32_t>(n));
    }
    std::uint8_t* saved = m_image + SaveImage::kItemCounters.offset;
    SaveBytes::putU32(saved + SaveRecords::ItemCounters::kVuve, 4000);
    SaveBytes::putU32(saved + SaveRecords::ItemCounters::kMedals, 3);
    ItemManager& items = m_areas->itemManager;
    // The live 100 differs from the image's 4000. The store must keep the image's amount and leave
    // the live one alone, or the sum at the end would not be 4100.
    items.setVuve(100);
    m_app.setWork(121, 0);

    m_app.storeClearData();
    EXPECT_EQ(m_areas->carryStatus[5].level, 42);
    ASSERT_EQ(m_areas->carryCraftLists[5].m_count, 2u) << "the old copy is replaced, empty ids skipped";
    EXPECT_EQ(m_areas->carryCraftLists[5].at(1), 9);
    ASSERT_EQ(m_areas->carryBraveOrderCount, 2u);
    // The word at byte 12 of the entry ends up in the upper 32 bits of reserved1, hence the shift.
    EXPECT_EQ(m_areas->carryBraveOrder[0].reserved1 >> 32, 3u) << "the entry's last word";
    EXPECT_EQ(m_areas->carryBraveOrder[1].reserved1 >> 32, 60u);

    // A kind-3 carry-over adds the stored money to the live money.
    setSaveImageFlag(m_image, 1524);
    m_app.applyCarryOver(3);
    EXPECT_EQ(items.getVuve(), 4100u);
    EXPECT_EQ(items.getMedals(), 3u);
}

TEST_F(CarryOver, TheClearedGamesBattleStylesComeBackWithKindTwoOnly) {
    SaveBytes::putU16(m_image + SaveImage::kBattleStyles.offset + 2 * 5, 3);
    m_app.storeClearData();
    ItemArea& items = m_areas->itemArea;
    // The live style is 1 while the stored one is 3, so both an early copy and a reset to 0 would
    // be noticed.
    items.battleStyle[5] = 1;
    // Every option is switched on, so a style left alone by kinds 0 and 1 is due to the kind and
    // not to a missing option.
    setOptionByte(0xFF);
    m_app.applyCarryOver(0);
    m_app.applyCarryOver(1);
    EXPECT_EQ(items.battleStyle[5], 1) << "kinds 0 and 1 never choose the style";
    m_app.applyCarryOver(2);
    EXPECT_EQ(items.battleStyle[5], 3);
    EXPECT_EQ(items.battleStyle[6], 0);
}

TEST_F(CarryOver, StoreClearDataWithOnlyOption1524CarriesOnlyItem300) {
    // Items 300, 301 and 1000 have rows, item 500 none; a leftover carried
    // entry goes.
    ItemTable table;
    ItemData rows[3];
    table.itemIndex[300] = &rows[0];
    table.itemIndex[301] = &rows[1];
    table.itemIndex[1000] = &rows[2];
    m_app.getTables().item = &table;
    ItemList& carried = m_areas->itemArea.itemStores[3];
    (void)carried.pushBack({1000, 2, 0, 0});
    // Item 300 is not first, and two ids without a row stand among the others, so the store has to
    // search past entries it does not take.
    const std::uint16_t saved[] = {301, 300, 500, 9999, 1000};
    for (std::uint32_t n = 0; n < 5; ++n) {
        std::uint8_t* entry = m_image + SaveImage::kInventory.offset + kInventoryEntrySize * n;
        SaveBytes::putU16(entry + InventoryEntry::kItemId, saved[n]);
        SaveBytes::putI32(entry + InventoryEntry::kCount, 3);
    }
    setSaveImageFlag(m_image, 1524);
    m_app.storeClearData();
    ASSERT_EQ(carried.count(), 1u);
    EXPECT_EQ(carried[0].itemId, 300);
    EXPECT_EQ(carried[0].count, 3u);

    // With 1525 as well the plain items with rows come too.
    setSaveImageFlag(m_image, 1525);
    m_app.storeClearData();
    // Items 300, 301 and 1000 make 3. The list is rebuilt by each store; appending to the earlier
    // result would give 4.
    EXPECT_EQ(carried.count(), 3u);
    m_app.getTables().item = nullptr;
}

// SetUp left level 30 in the carry copies, so a level of 1 shows that they were not touched by an
// unknown kind.
TEST_F(CarryOver, KindFiveDoesNothing) {
    m_app.applyCarryOver(5);
    EXPECT_EQ(m_app.getCharacterStatus(0)->level, 1);
    EXPECT_EQ(m_app.getMissionTracker().getChangeCount(), 0u);
}

}  // namespace
