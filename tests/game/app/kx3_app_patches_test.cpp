// The repairs of older saves: each patch on a small state that needs it,
// and the state it leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_flags.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using TableTest::row;

// Each test puts a small state into m_app, runs applyPatch with one number and reads the state
// back. gtest makes a new fixture for each test, so flags, works and items set in one test do not
// reach the next.
class SavePatches : public TableTest::TableFixture {
protected:
    KX3App::SaveAreas& areas() { return *m_app.getSaveAreas(); }
    ItemManager& items() { return *m_app.getItemManager(); }
    // The endless dungeon's table with its cap constants and the items of
    // characters 0, 1 and 2 (material, then two further items).
    void useInfinityItems() {
        // The key is the character's id, and value0 to value2 are its items A, B and C. Character
        // 1 gets 9999 for B and C, which means that it has no such item.
        const auto chara = [](N id, N a, N b, N c) {
            return row("InfinityChara", {{"key", id}, {"value0", a}, {"value1", b}, {"value2", c}});
        };
        // The cap loses its fraction: 4.5 + 6.0 is 10.5, yet a work of 40 ends at 10 in the test
        // of patch 113.
        writeRows("t_infinity", {row("InfinityDefine", {{"key", N{196}}, {"value", 4.5}}),
                                 row("InfinityDefine", {{"key", N{197}}, {"value", 6.0}}),  // cap 10
                                 chara(0, 100, 101, 102), chara(1, 200, 9999, 9999), chara(2, 300, 301, 302)});
        m_app.getInfinity()->init(&m_app, nullptr);
    }
};

TEST_F(SavePatches, UnknownNumbersOnlyLog) {
    // This one setWork is the single change the tracker may have counted after the unknown patch.
    // A count of 2 would mean that patch 999 touched something.
    m_app.setWork(151, 4);
    m_app.applyPatch(999);
    EXPECT_TRUE(logged(1, "applyPatch: unknown version [999]\n"));
    EXPECT_EQ(m_app.getMissionTracker().getChangeCount(), 1u) << "only the set-up's work";
    m_app.getMissionTracker().setMasterState(19, 2);
    // Patch 101 clears work 151 only while mission 19 has state 0. It runs once with state 2,
    // where the 4 must stay, and once with state 0.
    m_app.applyPatch(101);
    EXPECT_EQ(m_app.getWork(151), 4) << "mission 19 has a state";
    m_app.getMissionTracker().setMasterState(19, 0);
    m_app.applyPatch(101);
    EXPECT_EQ(m_app.getWork(151), 0);
}

TEST_F(SavePatches, Patch113AddsTheMissingRewardItemsOnce) {
    // Flags 1525 and 24613 are the condition for handing out items in patch 113; the next test
    // runs without them.
    m_app.setFlag(1525);
    m_app.setFlag(24613);
    useInfinityItems();
    // Works 256, 257 and 258 hold the points of characters 0, 1 and 2. The patch brings each into
    // the range 0 to the cap, then makes the items held match the points, with an A counting 1.
    m_app.setWork(256, 10);
    m_app.setWork(257, 40);  // above the cap
    m_app.setWork(258, -3);
    useItemRows({100, 101, 102, 200, 300, 301, 302});
    (void)items().addPartyItem(101, 1);  // one B counts 3
    (void)items().addPartyItem(300, 5);
    SaveBytes::putU16(areas().secondPairTable, 77);

    m_app.applyPatch(113);
    // Character 0 has 10 points and the one B already covers 3 of them, so 10 - 3 = 7 of item A
    // are added.
    EXPECT_EQ(items().getPartyItemCount(100), 7u);
    EXPECT_EQ(m_app.getWork(257), 10);
    EXPECT_EQ(items().getPartyItemCount(200), 10u) << "an empty B or C holds nothing";
    EXPECT_EQ(m_app.getWork(258), 0);
    EXPECT_EQ(items().getPartyItemCount(300), 0u) << "the extra A removed";
    EXPECT_TRUE(m_app.checkFlag(1194));
    // The old value 77 gives way to 0xFFFF, the value an emptied entry of this table holds.
    EXPECT_EQ(SaveBytes::getU16(areas().secondPairTable), 0xFFFF);

    SaveBytes::putU16(areas().secondPairTable, 77);
    // With the seven A gone, a second run of the points would add them again. Flag 1194, set by
    // the first run, prevents that.
    items().subPartyItem(100, 7);
    m_app.applyPatch(113);
    EXPECT_EQ(items().getPartyItemCount(100), 0u) << "the points run once";
    EXPECT_EQ(SaveBytes::getU16(areas().secondPairTable), 0xFFFF) << "the table reset runs every time";
    // Flag 1195 is the separate guard of the table reset. Once it is set, the 77 written next
    // survives the patch.
    m_app.setFlag(1195);
    SaveBytes::putU16(areas().secondPairTable, 77);
    m_app.applyPatch(113);
    EXPECT_EQ(SaveBytes::getU16(areas().secondPairTable), 77);
}

TEST_F(SavePatches, Patch113WithoutItsFlagsOnlyMarksItselfDone) {
    useInfinityItems();
    m_app.setWork(256, 10);
    // Work 256 asks for 10 points, but neither flag 1525 nor 24613 is set. Flag 1194 is still set,
    // so setting those flags later would not make the patch hand out the items.
    m_app.applyPatch(113);
    EXPECT_TRUE(m_app.checkFlag(1194));
    EXPECT_EQ(items().getPartyItemCount(100), 0u);
}

TEST_F(SavePatches, Patch111DropsReceiptsWhoseGoodsAreGone) {
    // All four receipts start as received, so a false afterwards can only come from the patch.
    for (const std::uint32_t bit : {74u, 75u, 76u, 82u}) {
        m_app.setDlcReceived(bit, true);
    }
    useItemRows({2963, 2917});
    (void)items().addPartyItem(2963, 1);      // bit 74's item held
    // Goods fitted as a quartz are not in the party's item list, so the patch has to look in both
    // places before it drops a receipt.
    items().area().quartz[12][4] = 2917;  // bit 75's item as a quartz
    m_app.setFlag(9697);                  // bit 82 is a flag's
    m_app.applyPatch(111);
    EXPECT_TRUE(m_app.isDlcReceived(74));
    EXPECT_TRUE(m_app.isDlcReceived(75));
    EXPECT_FALSE(m_app.isDlcReceived(76));
    EXPECT_TRUE(m_app.isDlcReceived(82));
    // Bit 82 survived the first run through flag 9697 alone. Without the flag the same patch drops
    // it.
    m_app.resetFlag(9697);
    m_app.applyPatch(111);
    EXPECT_FALSE(m_app.isDlcReceived(82));
}

TEST_F(SavePatches, Patch114RenumbersTheFlagAndLowersTheCookingTotals) {
    // Recipe index 1 appears in two rows on purpose. Counting it per row would give 3 + 1 + 3 = 7
    // instead of 4, which equals the stored totals, and nothing would be lowered.
    writeRows("t_notecook", {row("QSCook", {{"recipeIndex", N{1}}}), row("QSCook", {{"recipeIndex", N{3}}}),
                             row("QSCook", {{"recipeIndex", N{1}}})});
    NoteCookTable table;
    m_app.getTables().noteCook = &table;
    // The cooking bytes start with three 32-bit totals. One 32-bit count per recipe index follows
    // from byte 12, so recipe 3 is at 12 + 4 * 3 = 24.
    std::uint8_t* cooking = areas().recipeBlockRest + KX3App::SaveAreas::kCookingBytes;
    const std::uint32_t totals[3] = {2, 0, 5};
    for (std::uint32_t n = 0; n < 3; ++n) {
        SaveBytes::putU32(cooking + 4 * n, totals[n]);
    }
    SaveBytes::putU32(cooking + 12 + 4 * 1, 3);
    SaveBytes::putU32(cooking + 12 + 4 * 3, 1);  // sum 4 (recipe 1 once)
    // Entries of this table are 8 bytes long with a flag number at byte 2. The patch has to
    // renumber it here as well as move the flag itself from 1252 to 1237.
    SaveBytes::putU16(areas().flagEntryTable + 8 * 5 + 2, 1252);
    m_app.setFlag(1252);

    m_app.applyPatch(114);
    // The totals 2 + 0 + 5 = 7 exceed the recipe sum of 4. They end as 0, 0 and 4, which add up to
    // that sum again.
    EXPECT_EQ(SaveBytes::getU32(cooking), 0u);
    EXPECT_EQ(SaveBytes::getU32(cooking + 4), 0u);
    EXPECT_EQ(SaveBytes::getU32(cooking + 8), 4u);
    EXPECT_EQ(SaveBytes::getU16(areas().flagEntryTable + 8 * 5 + 2), 1237);
    EXPECT_TRUE(m_app.checkFlag(1237));

    // Below the sum the second total makes up the difference.
    SaveBytes::putU32(cooking + 8, 1);
    m_app.applyPatch(114);
    // The totals are now 0, 0 and 1 against a sum of 4, so the second becomes 4 - 1 = 3.
    EXPECT_EQ(SaveBytes::getU32(cooking + 4), 3u);
    // The table is a local and the app outlives it, so the pointer is cleared before the test
    // ends.
    m_app.getTables().noteCook = nullptr;
}

TEST_F(SavePatches, Patch110SetsTheNotebookProgress) {
    const auto book = [](std::int64_t item, std::int64_t counts) {
        return row("QSBook", {{"id", N{1}}, {"itemId", N{item}}, {"collected", N{counts}}});
    };
    // Four books count; 700 is held, 701 in a further list, 702 only with
    // count 0, 703 not at all; 704 is held but does not count.
    writeRows("t_notebook", {book(700, 1), book(701, 2), book(702, 1), book(703, 1), book(704, 0)});
    // The constructor reads the rows, so they must be written first; the count of 5 confirms it.
    NoteBookTable table;
    ASSERT_EQ(table.books.count(), 5u);
    MissionMgr& missions = m_app.getMissionTracker();
    missions.tables().setConditionWork(MissionMgr::counterCode(24), 300);  // condition 24 counted in work 300
    m_app.applyPatch(110);
    EXPECT_EQ(missions.getCondValue(24), 0) << "without the notebook table nothing is set";

    m_app.getTables().noteBook = &table;
    m_app.applyPatch(110);
    EXPECT_EQ(missions.getCondValue(24), 0) << "nothing owned leaves the condition alone";

    useItemRows({700, 701, 702, 703, 704});
    (void)items().addPartyItem(700, 1);
    (void)items().addPartyItem(704, 1);
    // The second number of a store entry is the count held: 701 is owned with 3, while the 702
    // entry below has 0 and is not.
    ASSERT_EQ(items().area().itemStores[2].pushBack({701, 3, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(items().area().itemStores[0].pushBack({702, 0, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.applyPatch(110);
    // Owned and counting are 700 and 701, so 2 of 4 gives 50 percent. Counting 702 as well would
    // give 75. The 2 in the row of 701 weighs no more than a 1, or the result would be 60.
    EXPECT_EQ(missions.getCondValue(24), 2 * 100 / 4);
    EXPECT_EQ(m_app.getWork(300), 50);
    m_app.getTables().noteBook = nullptr;
}

TEST_F(SavePatches, Patch110RepairsTeamEightAndTeamTen) {
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    m_app.setFlag(26467);
    // The value goes straight into the image at 4 bytes per work, past setWork and the mission
    // tracking that goes with it.
    SaveBytes::putI32(m_app.getSaveImage() + SaveImage::kWorks.offset + 4 * 49, 7);
    m_app.applyPatch(110);
    // Team 8 is rebuilt with seven members in a fixed order. Its first, 29, also becomes the
    // team's leader and the field's player character.
    const CharacterList& team = m_app.getTeamList(8);
    EXPECT_EQ(std::vector<std::uint16_t>(team.m_ids, team.m_ids + team.m_count),
              (std::vector<std::uint16_t>{29, 30, 0, 10, 11, 12, 13}));
    EXPECT_EQ(field.getPlayerChrId(), 29);
    EXPECT_EQ(m_app.getTeamLeader(8), 29);
    EXPECT_EQ(m_app.getWork(205), 1);

    // Chapter 4: a return point just above the floor box stays.
    m_app.setWork(3, 4);
    m_app.setFlag(26325);
    // The height 0.2 is the second coordinate, so it is read back at byte 4 of the leader entry.
    m_app.setTeamReturnPoint(10, "d6010", 0.0f, 0.2f, 0.0f, 0.0f);
    m_app.applyPatch(110);
    const std::uint8_t* entry = m_app.getTeamRecord(10) + TeamRecord::kLeaderEntry;
    EXPECT_FLOAT_EQ(SaveBytes::getF32(entry + 4), 0.2f);
    // With height 0 the point lies inside the box, and the patch moves it to a new place starting
    // with 35 and -26.
    m_app.setTeamReturnPoint(10, "d6010", 0.0f, 0.0f, 0.0f, 0.0f);
    m_app.applyPatch(110);
    EXPECT_FLOAT_EQ(SaveBytes::getF32(entry), 35.0f);
    EXPECT_FLOAT_EQ(SaveBytes::getF32(entry + 4), -26.0f);
    m_app.m_currentScene = nullptr;
}

// In the endless dungeon outside its entrance maps the repair also resets
// the scramble raid, keeping its raid bits.
TEST_F(SavePatches, Patch110InTheDungeonResetsTheScrambleRaid) {
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    m_app.setFlag(26467);
    m_app.setFlag(29256);
    MazeMaker& maker = *m_app.getInfinity()->getMaker();
    for (const char* map : {"d8000", "d8104"}) {
        SCOPED_TRACE(map);
        m_app.setCurrentMapName(map);
        // The first pass leaves team 8 repaired, so the list is emptied again for each map.
        m_app.setTeamList(8, CharacterList());  // too small: the repair runs
        maker.runOptions = 0xFFFFFu;
        maker.raidParties[0][0] = 3;
        maker.houseKinds[9] = 2;
        m_log.clear();
        m_app.applyPatch(110);
        // The third character tells the two names apart: d8104 has a 1 there and expects the
        // reset, d8000 has a 0 and must stay untouched.
        const bool reset = map[2] == '1';
        EXPECT_EQ(logged(0, "reset scramble-raid setting\n"), reset);
        EXPECT_EQ(logged(0, "reset rand: SRAID\n"), reset);
        // Only the low four bits of the options are cleared; the sixteen above them are kept.
        EXPECT_EQ(maker.runOptions, reset ? 0xFFFF0u : 0xFFFFFu);
        EXPECT_EQ(maker.raidParties[0][0], reset ? MazeMaker::kNoChara : 3);
        EXPECT_EQ(maker.houseKinds[9], reset ? 0 : 2);
    }
    m_app.m_currentScene = nullptr;
}

}  // namespace
