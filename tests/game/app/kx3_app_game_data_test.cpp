// Changing the game data: flags and works with their mission reports and
// counters, the three menu-character sets and their snapshot, first talks,
// notebook, help and counter bits, item bits, the notebook's state lists
// and the cook list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/field/field_map.h"
#include "game/tables/character_tables.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using TableTest::row;

// Copies the ids in use, so that one EXPECT_EQ compares length and order together and prints both
// sides when they differ. An empty list gives an empty vector.
std::vector<std::uint16_t> ids(const CharacterList& list) { return {list.m_ids, list.m_ids + list.m_count}; }

// Condition kinds 0, 1, 5, 6, 10, 28 and 45 counted in works 300 and up.
constexpr std::uint32_t kCondWork = 300;
// Gives each condition kind a work of its own by its place in the array: kind 10 stands at index 4
// and is counted in work 304. condWork spells out the same order by hand, so a kind added or moved
// here has to be changed there as well.
void mapConditions(MissionMgr& tracker) {
    const std::uint32_t kinds[] = {0, 1, 5, 6, 10, 28, 45};
    // The bound is the length of kinds written out; a longer array is mapped to its end only when
    // this number grows with it.
    for (std::uint32_t n = 0; n < 7; ++n) {
        tracker.tables().setConditionWork(MissionMgr::counterCode(kinds[n]), static_cast<std::int32_t>(kCondWork + n));
    }
}
// The way back from a kind to its work. Kind 45 has no case and comes out of the default as 306,
// and so would a kind that was never mapped, without any complaint.
std::int32_t condWork(std::uint32_t kind) {
    switch (kind) {
        case 0: return kCondWork;
        case 1: return kCondWork + 1;
        case 5: return kCondWork + 2;
        case 6: return kCondWork + 3;
        case 10: return kCondWork + 4;
        case 28: return kCondWork + 5;
        default: return kCondWork + 6;
    }
}

// Each test gets a fresh app with the works 300 to 306 already counting. The field map is made on
// demand, because some conditions depend on a current scene and the tests have to show both
// situations.
class GameDataChanges : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        mapConditions(m_app.getMissionTracker());
    }
    // The app holds plain pointers to objects the tests own. The scene pointer is cleared before
    // the map is destroyed, and the table pointers before the base tears down, since a table
    // declared inside a test body is already gone by now.
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        m_field.reset();
        m_app.getTables().noteCook = nullptr;
        m_app.setNameTable(nullptr);
        TableFixture::TearDown();
    }
    // The fixture owns the map and the app gets a bare pointer to it, so whoever resets m_field
    // has to clear m_currentScene first.
    void makeField() {
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_app.m_currentScene = m_field.get();
    }
    // Reads the counter of a kind. Works keep their values between calls within a test, so a test
    // with several steps compares against an earlier reading.
    std::int32_t cond(std::uint32_t kind) { return m_app.getWork(static_cast<std::uint32_t>(condWork(kind))); }
    std::unique_ptr<FieldMap> m_field;
};

// The rows share one app. Each row therefore measures the gain of its counter instead of the
// total, and takes its flag and its map back at the end.
TEST_F(GameDataChanges, SetFlagReportsThenCountsItsConditions) {
    struct Case {
        std::uint16_t flag;
        bool preset;
        bool field;
        std::uint32_t kind;
        std::int32_t gain;
    };
    const Case cases[] = {
        {34976, false, false, 0, 1}, {34976, true, false, 0, 1},  // every call counts
        {37535, false, false, 0, 0},                               // odd
        {37536, false, false, 0, 0},                               // past the range
        {28077, false, false, 28, 1}, {28105, true, false, 28, 0},  // first settings only
        {27885, false, false, 45, 1}, {27895, true, false, 45, 0},
        {5120, true, true, 1, 1},     {6062, false, true, 1, 1},
        {5121, false, true, 1, 0},    {5120, false, false, 1, 0},  // odd; no field map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Kind 1 counts only with the map as current scene: flag 5120 gains 1 with it and 0
        // without. The map has to stand before any flag of the row is written.
        if (c.field) {
            makeField();
        }
        // The preset may raise the counter by itself, which is why the starting value is read
        // after it. For 34976 the preset counts once and the call under test once more, and the
        // gain is still 1.
        if (c.preset) {
            m_app.setFlag(c.flag);
        }
        const std::int32_t before = cond(c.kind);
        // Drops the changes the preset left, so that entry 0 belongs to the call under test. The
        // mapping of kinds to works outlives this reset, as the gains below are still counted.
        m_app.getMissionTracker().reset();
        m_app.setFlag(c.flag);
        EXPECT_EQ(cond(c.kind) - before, c.gain);
        // A flag that was set already changes nothing to report.
        const MissionMgr& tracker = m_app.getMissionTracker();
        // Also the index at which the counter's own change is expected. For 28077 the flag change
        // is entry 0 and the work change entry 1; for 34976 with the preset there is no flag
        // change and the work change is entry 0.
        const std::uint32_t reported = c.preset ? 0u : 1u;
        if (!c.preset) {
            // An assertion that stops the test, since the lines after it read entry 0.
            ASSERT_GE(tracker.getChangeCount(), 1u);
            EXPECT_EQ(tracker.getChange(0).kind, MissionMgr::kFlagChange) << "the report comes first";
            EXPECT_EQ(tracker.getChange(0).index, c.flag);
            EXPECT_EQ(tracker.getChange(0).oldValue, 0);
            EXPECT_EQ(tracker.getChange(0).newValue, 1);
        }
        if (c.gain != 0) {
            ASSERT_EQ(tracker.getChangeCount(), reported + 1);
            EXPECT_EQ(tracker.getChange(reported).kind, MissionMgr::kWorkChange);
            EXPECT_EQ(tracker.getChange(reported).index, static_cast<std::uint32_t>(condWork(c.kind)));
        } else {
            EXPECT_EQ(tracker.getChangeCount(), reported);
        }
        // 34976 and 5120 occur in two rows with different presets, so a flag left set would turn a
        // later row without preset into one with it.
        m_app.resetFlag(c.flag);
        m_app.m_currentScene = nullptr;
        m_field.reset();
    }
}

// The area ends at flag 37887. The two numbers are the first one outside and the largest a 16-bit
// flag can hold; set, toggle and reset leave them alone, and a check answers false.
TEST_F(GameDataChanges, FlagsOutsideTheAreaTouchNothing) {
    for (const std::uint16_t flag : {std::uint16_t{37888}, std::uint16_t{0xFFFF}}) {
        m_app.setFlag(flag);
        m_app.toggleFlag(flag);
        m_app.resetFlag(flag);
        EXPECT_FALSE(m_app.checkFlag(flag));
    }
    EXPECT_EQ(m_app.getMissionTracker().getChangeCount(), 0u);
    EXPECT_TRUE(logged(1, "setFlag: flag 37888 is outside the scenario flags"));
    EXPECT_TRUE(logged(1, "resetFlag: flag 65535 is outside the scenario flags"));
    // The last flag inside the area still works, which fixes the limit from both sides.
    m_app.setFlag(37887);
    EXPECT_TRUE(m_app.checkFlag(37887));
}

// Four calls make three changes: toggling 900 twice goes from 0 to 1 and back to 0, while the
// second setFlag of 901 finds it set and reports nothing.
TEST_F(GameDataChanges, ResetAndToggleReportTheirChange) {
    m_app.toggleFlag(900);
    m_app.toggleFlag(900);
    m_app.setFlag(901);
    m_app.setFlag(901);
    const MissionMgr& tracker = m_app.getMissionTracker();
    ASSERT_EQ(tracker.getChangeCount(), 3u);
    // Flag, old value and new value, in the order of the calls.
    const std::int32_t expected[3][3] = {{900, 0, 1}, {900, 1, 0}, {901, 0, 1}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(tracker.getChange(n).kind, MissionMgr::kFlagChange);
        EXPECT_EQ(tracker.getChange(n).index, static_cast<std::uint32_t>(expected[n][0])) << n;
        EXPECT_EQ(tracker.getChange(n).oldValue, expected[n][1]) << n;
        EXPECT_EQ(tracker.getChange(n).newValue, expected[n][2]) << n;
    }
    EXPECT_TRUE(tracker.isMasterDirty());
}

// A write that leaves the value as it was is no change: the field clears
// its trap-area flags every frame, and a title that evaluates nothing for
// minutes keeps an empty list and no line.
TEST_F(GameDataChanges, WritesThatChangeNothingAreNoChanges) {
    // Ten thousand writes, each of a value that is there already. Were they recorded, the list
    // would grow with every frame; the checks after the loop look at the list, the dirty mark, the
    // drop mark and the log line.
    for (int frame = 0; frame < 5000; ++frame) {
        m_app.resetFlag(816);
        m_app.setWork(40, 0);
    }
    MissionMgr& tracker = m_app.getMissionTracker();
    EXPECT_EQ(tracker.getChangeCount(), 0u);
    EXPECT_FALSE(tracker.isMasterDirty());
    EXPECT_FALSE(tracker.changesDropped());
    EXPECT_FALSE(logged(1, "MissionMgr: more than"));
    // The low 16 bits of 0x10000 are 0, which is what work 40 holds, so this counts as no change.
    m_app.setWork(40, 0x10000);
    EXPECT_EQ(tracker.getChangeCount(), 0u) << "works compare in their low 16 bits";
    // The old value reported for this write is 0, so nothing of 0x10000 shows up in the report.
    m_app.setWork(40, 3);
    ASSERT_EQ(tracker.getChangeCount(), 1u);
    EXPECT_EQ(tracker.getChange(0).oldValue, 0);
    EXPECT_EQ(tracker.getChange(0).newValue, 3);
    EXPECT_TRUE(tracker.isMasterDirty());
}

// A write to work 512 leaves no report, while setDifficulty goes through the tracker and its
// change carries the index 13.
TEST_F(GameDataChanges, WorksDifficultyAndTheLevelOffsetOption) {
    m_app.setWork(512, 5);
    EXPECT_EQ(m_app.getMissionTracker().getChangeCount(), 0u);
    m_app.setDifficulty(3);
    EXPECT_EQ(m_app.getDifficulty(), 3);
    ASSERT_EQ(m_app.getMissionTracker().getChangeCount(), 1u);
    EXPECT_EQ(m_app.getMissionTracker().getChange(0).index, 13u);

    struct Case {
        std::int32_t option;
        bool flag1534;
        bool flag1535;
    };
    // The options run one after another without a reset between them. Going from 1 to 2 has to
    // clear 1534 as well as set 1535, and 3 has to clear what 2 left.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}, Case{0, false, false}}) {
        m_app.setLevelOffsetOption(c.option);
        EXPECT_EQ(m_app.getWork(27), c.option);
        EXPECT_EQ(m_app.checkFlag(1534), c.flag1534) << c.option;
        EXPECT_EQ(m_app.checkFlag(1535), c.flag1535) << c.option;
    }
}

// Each character has one word of bits in each of the three sets. A shared bit is written to all
// three words whichever set is named, a per-set bit to one; the character 0xFFFF stands for all
// characters.
TEST_F(GameDataChanges, SharedMenuBitsChangeEverySetAndPerSetBitsOnlyTheChosenOne) {
    // Bit 29 is shared: every character is a roster member in all three sets,
    // and the roster count is over the first 55 characters.
    m_app.set_menu_chr_flag(0xFFFF, KX3App::kRosterBit, 0);
    for (std::int32_t set = 0; set < 3; ++set) {
        EXPECT_EQ(m_app.getMenuChrFlagWord(0, set), KX3App::kRosterBit);
        EXPECT_EQ(m_app.getMenuChrFlagWord(63, set), KX3App::kRosterBit);
    }
    EXPECT_EQ(cond(10), 55);

    // Bits 24 and 0 belong to a set: named for set 1 they appear there, and the words of sets 0
    // and 2 keep the roster bit alone.
    m_app.set_menu_chr_flag(5, 0x01000001, 1);
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 0), KX3App::kRosterBit);
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 1), KX3App::kRosterBit | 0x01000001u);
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 2), KX3App::kRosterBit);
    // Set through set 2 and cleared through set 1, the shared 0x40 is gone from both. The mask
    // 0x41 mixes both sorts in one call, so it has to be split: 0x01 leaves set 1, whose bit 24
    // stays.
    m_app.set_menu_chr_flag(5, 0x40, 2);
    m_app.reset_menu_chr_flag(5, 0x41, 1);  // 0x40 shared, 0x01 per set
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 2), KX3App::kRosterBit);
    EXPECT_EQ(m_app.getMenuChrFlagWord(5, 1), KX3App::kRosterBit | 0x01000000u);

    // Selectors: negative the current set, 1 and 2 theirs, anything else 0.
    const std::pair<std::int32_t, std::uint32_t> selectors[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {99, 0}};
    // The current set is 0 here, so -1 resolves to 0.
    for (const auto& [selector, set] : selectors) {
        EXPECT_EQ(m_app.resolveMenuChrFlagSet(selector), set) << selector;
    }
    // 70 lies past the last character, 63, and is not the number for all, so both calls refuse it
    // with a line in the log.
    m_app.set_menu_chr_flag(70, 0x1, 0);
    m_app.reset_menu_chr_flag(70, 0x1, 0);
    EXPECT_TRUE(logged(1, "set_menu_chr_flag(): chrid(70) is invalid. (max chrid is 63) \n"));
    EXPECT_TRUE(logged(1, "reset_menu_chr_flag(): chrid(70) is invalid. (max chrid is 63) \n"));
}

// The levels are written before the roster bits because it is the change of the bits that
// refreshes the conditions. With levels 12 and 40, kind 5 ends at the lower one, kind 6 at the
// higher one, and kind 10 at the number of members.
TEST_F(GameDataChanges, RosterChangesRefreshThePartyLevelConditions) {
    m_app.getCharacterStatus(3)->level = 12;
    m_app.getCharacterStatus(9)->level = 40;
    m_app.set_menu_chr_flag(3, KX3App::kRosterBit, -1);
    m_app.set_menu_chr_flag(9, KX3App::kRosterBit, -1);
    EXPECT_EQ(cond(5), 12);
    EXPECT_EQ(cond(6), 40);
    EXPECT_EQ(cond(10), 2);
    // With this flag set the same roster call no longer reads the levels: kind 5 keeps 12 although
    // character 3 is now at level 2.
    m_app.setFlag(826);  // the alternative story leaves the levels alone
    m_app.getCharacterStatus(3)->level = 2;
    m_app.set_menu_chr_flag(3, KX3App::kRosterBit, -1);
    EXPECT_EQ(cond(5), 12);
}

// Loading replaces the words and does not merge them: the snapshot holds 0x10, so the 0x20 added
// after saving is gone again.
TEST_F(GameDataChanges, TheSnapshotLoadsTheSameWordsTwice) {
    m_app.set_menu_chr_flag(4, 0x10, 0);
    m_app.saveTempMenuChrFlag(0);
    m_app.set_menu_chr_flag(4, 0x20, 0);
    m_app.loadTempMenuChrFlag(0);
    EXPECT_EQ(m_app.getMenuChrFlagWord(4, 0), 0x10u);
    EXPECT_FALSE(logged(1, "loadTempMenuChrFlag::"));
    // The first load uses up the mark that something was saved, but not the words. A second load
    // still writes 0x10, this time into set 1, and logs that unsaved data was read.
    m_app.set_menu_chr_flag(4, 0x20, 0);
    m_app.loadTempMenuChrFlag(1);  // into another set
    EXPECT_EQ(m_app.getMenuChrFlagWord(4, 1), 0x10u);
    EXPECT_TRUE(logged(1, "loadTempMenuChrFlag::未保存のデータを読み込もうとしました。\n"));
}

TEST_F(GameDataChanges, FirstTalkFlagsComeFromTheNameTable) {
    // Character 5 has a usable flag, 1234. The 8703 of character 6 is refused: the check answers
    // -1 and setting it writes a log line.
    writeRows("t_name", {row("NameTableData", {{"id", N{5}}, {"presenceFlag", N{1234}}}),
                         row("NameTableData", {{"id", N{6}}, {"presenceFlag", N{8703}}})});
    // Made after the rows are written, since nothing later in the test asks it to load them.
    NameTable table;
    m_app.setNameTable(&table);
    m_app.set_talkchr_flag(5);
    EXPECT_TRUE(m_app.checkFlag(1234));
    // The check has three answers: 1 for set, 0 for clear and -1 when the character has no usable
    // flag. A caller that treats it as a truth value would take -1 for set.
    EXPECT_EQ(m_app.checkTalkChrFlag(5), 1);
    m_app.reset_talkchr_flag(5);
    EXPECT_EQ(m_app.checkTalkChrFlag(5), 0);
    EXPECT_EQ(m_app.checkTalkChrFlag(6), -1);

    m_app.set_talkchr_flag(6);
    EXPECT_TRUE(logged(1, "set_talkchr_flag( chrid:6 )"));
    // Id 1500 is passed over in silence, while 999, which has no row either, gets a log line.
    m_app.set_talkchr_flag(1500);
    EXPECT_FALSE(logged(1, "chrid:1500"));
    m_app.reset_talkchr_flag(999);
    EXPECT_TRUE(logged(1, "reset_talkchr_flag( chrid:999 )"));
}

// Three arrays with one pattern: writing adds bits or sets a value, an index one past the end is
// refused, and for help flags and counters 0xFFFF addresses the whole array.
TEST_F(GameDataChanges, NotebookHelpAndCounterBits) {
    m_app.set_noteflag_book(255, 0x3);
    // Bits are added to those already there: 0x3 and 0x8 make 0xB.
    m_app.set_noteflag_book(255, 0x8);
    m_app.set_noteflag_book(256, 0x1);
    EXPECT_EQ(m_app.getEntryState(255), 0xBu);
    EXPECT_TRUE(logged(1, "set_noteflag_book(256) is invalid\n"));

    m_app.set_help_flag(0xFFFF, true);
    // Follows the call for all flags, so that 7 is seen to go out by itself while 0 and 255 stay
    // on.
    m_app.set_help_flag(7, false);
    m_app.set_help_flag(256, true);
    EXPECT_EQ(m_app.getHelpFlag(0), 1u);
    EXPECT_EQ(m_app.getHelpFlag(255), 1u);
    EXPECT_EQ(m_app.getHelpFlag(7), 0u);
    EXPECT_TRUE(logged(1, "set_help_flag id is over. id:256\n"));

    m_app.setCounterBits(0xFFFF, 0x100);
    // Adds to what the call for all counters left: 0x100 and 0x1 make 0x101. There are 48
    // counters, so 48 is one too far and reads as 0.
    m_app.setCounterBits(47, 0x1);
    m_app.setCounterBits(48, 0x2);
    EXPECT_EQ(m_app.getCounter(0), 0x100u);
    EXPECT_EQ(m_app.getCounter(47), 0x101u);
    EXPECT_EQ(m_app.getCounter(48), 0u);

    // They lie where the save keeps them, away from the cooking totals.
    const KX3App::SaveAreas& areas = *m_app.getSaveAreas();
    // Entries are four bytes wide with the low byte first. Counter 47 starts 188 bytes into its
    // area and holds 0x101, so its first byte is 0x01; help flag 255 starts 1020 bytes into its
    // own.
    EXPECT_EQ(areas.recipeBlockRest[KX3App::SaveAreas::kCountersByte + 4 * 47], 0x01);
    EXPECT_EQ(areas.recipeBlockRest[KX3App::SaveAreas::kHelpFlagsByte + 4 * 255], 0x01);
    EXPECT_EQ(areas.recipeBlockRest[KX3App::SaveAreas::kCookingBytes], 0x00);
}

// Setting an item writes two copies, one in the game's data and one in the system save data;
// clearing it touches the first alone. Items run from 0 to 4999, and larger numbers change neither
// copy.
TEST_F(GameDataChanges, ItemBitsKeepTheirLastingCopyAndTheirRange) {
    m_app.setItemObtained(4999);
    m_app.setItemObtained(5000);
    m_app.setItemObtained(0xFFFFFFFF);
    EXPECT_TRUE(m_app.isItemObtained(4999));
    EXPECT_TRUE(m_app.getSystemSaveData().isItemObtained(4999));
    EXPECT_FALSE(m_app.getSystemSaveData().isItemObtained(5000));
    m_app.clearItemObtained(4999);
    EXPECT_FALSE(m_app.isItemObtained(4999));
    EXPECT_TRUE(m_app.getSystemSaveData().isItemObtained(4999)) << "the system copy outlives the game";

    m_app.setMarkedItem(12);
    m_app.setMarkedItem(5005);
    EXPECT_TRUE(m_app.checkMarkedItem(12));
    EXPECT_FALSE(m_app.checkMarkedItem(13));
    EXPECT_FALSE(m_app.checkMarkedItem(5005));

    // A purchase count stops at 15: reward 3 goes from 0 to 1, while reward 4 starts at 15 and
    // another purchase leaves it there.
    m_app.addRewardPurchase(3);
    m_app.setRewardPurchaseCount(4, 15);
    m_app.addRewardPurchase(4);
    m_app.addRewardPurchase(0);
    EXPECT_EQ(m_app.getRewardPurchaseCount(3), 1);
    EXPECT_EQ(m_app.getRewardPurchaseCount(4), 15);

    // The last number in range is 8191; 8192 is ignored and reads as not received.
    m_app.setDlcReceived(8191, true);
    m_app.setDlcReceived(8192, true);
    EXPECT_TRUE(m_app.isDlcReceived(8191));
    EXPECT_FALSE(m_app.isDlcReceived(8192));
    m_app.setDlcReceived(8191, false);
    EXPECT_FALSE(m_app.isDlcReceived(8191));
}

// A character entry is eight bytes with the id in the first two, and the id 0xFFFF marks it free.
// Monster entries follow another rule, with key 0 as free, so the same zeroed bytes mean taken in
// one list and free in the other.
TEST_F(GameDataChanges, CharacterNotesTakeAFreeEntryAndFreeItAgain) {
    KX3App::SaveAreas& areas = *m_app.getSaveAreas();
    // Points into the save area itself, so the test can prepare an entry and see what the methods
    // write to it.
    std::uint8_t* notes = areas.noteStates + KX3App::SaveAreas::kCharacterNotesByte;
    // Taken entries (id 0, as a game that was never reset holds them) leave
    // no room.
    m_app.setCharacterNoteBits(7, 0x1);
    EXPECT_EQ(m_app.findMappedId(7), 0u);
    // Entry 2 is free: the id goes there, and a second call adds to it.
    notes[2 * 8] = 0xFF;
    // With the byte before it this completes the id 0xFFFF of entry 2, which starts at byte 16.
    notes[2 * 8 + 1] = 0xFF;
    m_app.setCharacterNoteBits(7, 0x1);
    m_app.setCharacterNoteBits(7, 0x100);
    EXPECT_EQ(m_app.findMappedId(7), 0x101u);
    EXPECT_EQ(notes[2 * 8], 7);
    // The bits go in two steps: the entry keeps its id while 0x100 is left and becomes free when
    // the last bit is cleared.
    m_app.clearCharacterNoteBits(7, 0x1);
    EXPECT_EQ(m_app.findMappedId(7), 0x100u);
    m_app.clearCharacterNoteBits(7, 0x100);
    EXPECT_EQ(notes[2 * 8], 0xFF) << "an entry without bits is free again";
    EXPECT_EQ(notes[2 * 8 + 1], 0xFF);

    // Monster entries: key 0 is free, and an entry is never freed.
    m_app.setMonsterNoteBits(90, 0x1);
    // The second monster takes the next free entry, eight bytes on. Clearing 90 afterwards leaves
    // its key in entry 0, so the later call for 90 finds that entry and entry 2 stays unused.
    m_app.setMonsterNoteBits(91, 0x2);
    m_app.clearMonsterNoteBits(90, 0x1);
    EXPECT_EQ(areas.noteStates[0], 90);
    EXPECT_EQ(areas.noteStates[8], 91);
    EXPECT_EQ(m_app.findMonsterNoteValue(91), 0x2u);
    m_app.setMonsterNoteBits(90, 0x4);
    EXPECT_EQ(m_app.findMonsterNoteValue(90), 0x4u);
    EXPECT_EQ(areas.noteStates[16], 0) << "the kept entry was used again";
}

TEST_F(GameDataChanges, TheCookListFollowsThePartyAndTheCookBits) {
    // Character 1 has two rows and must be listed once. 70 is no valid character, and looking up
    // its bits leaves the log line checked at the end.
    writeRows("t_notecook", {row("QSCoolVoice", {{"charId", N{1}}}), row("QSCoolVoice", {{"charId", N{2}}}),
                             row("QSCoolVoice", {{"charId", N{3}}}), row("QSCoolVoice", {{"charId", N{4}}}),
                             row("QSCoolVoice", {{"charId", N{1}}}), row("QSCoolVoice", {{"charId", N{70}}})});
    NoteCookTable table;
    // Stops here when the rows did not load, which would otherwise show up as an empty cook list.
    ASSERT_EQ(table.coolVoices.count(), 6u);
    m_app.getTables().noteCook = &table;
    for (const std::uint16_t id : {1, 2, 3}) {
        (void)m_app.addPartyMember(id);
    }
    m_app.set_menu_chr_flag(2, 0x80, -1);  // left out
    m_app.set_menu_chr_flag(3, 0x01000000, -1);  // away, without the cook bit
    m_app.set_menu_chr_flag(4, 0x200, -1);  // outside the party, cooks anyway
    // Row by row: 1 is in the party and taken, 2 is left out by 0x80, 3 is away, 4 comes in
    // through 0x200, the second 1 is a repeat and 70 is refused. That leaves 1 and 4, in table
    // order.
    m_app.setCookCharacterList();
    const CharacterList& cooks = m_app.getCookCharacterList();
    ASSERT_EQ(cooks.m_count, 2u);
    EXPECT_EQ(cooks.m_ids[0], 1);
    EXPECT_EQ(cooks.m_ids[1], 4);
    EXPECT_TRUE(logged(1, "check_menu_chr_flag(): chrid(70) is invalid."));
}

}  // namespace

namespace {

TEST_F(GameDataChanges, TheGiantRobotPartyKeepsItsLimitAndTheExcludedInTableOrder) {
    std::vector<TblTool::Row> rows;
    // The order values of 20, 21 and 22 become 80, 79 and 78, so table order among them is 22, 21,
    // 20. That differs from both the order of the ids and the order in which they join. Pilot n
    // gets robot 800 + n.
    for (const std::int64_t id : {1, 2, 3, 4, 5, 6, 7, 20, 21, 22}) {
        // Order values run against the ids among 20-22.
        rows.push_back(row("CharData", {{"id", N{id}}, {"order", N{id >= 20 ? 100 - id : id}}}));
        rows.push_back(row("VardanPilotData", {{"pilotId", N{id}}, {"robotId", N{800 + id}}}));
    }
    writeRows("t_chrdata", rows);
    CharDataTable table;
    m_app.getTables().charData = &table;

    m_app.join_vardan_party(1, 800);
    m_app.join_vardan_party(2, 20);
    m_app.join_vardan_party(3, 22);
    m_app.join_vardan_party(4, 21);
    m_app.join_vardan_party(4, 21);  // the pilot is there already
    // Pilot 40 has no row. Together with the repeated pilot 4 this makes six calls and four
    // records.
    m_app.join_vardan_party(40, 1);
    EXPECT_TRUE(logged(1, "join_vardan_party(40) invalid pilot\n"));
    // A reference to the live list, so its count can be read again after the later joins.
    const KX3App::VardanList& party = m_app.getVardanParty();
    ASSERT_EQ(party.count, 4u);
    EXPECT_EQ(party.records[0].unit, 801);
    EXPECT_EQ(party.records[0].partner, 800);
    EXPECT_EQ(ids(m_app.getVardanPilotList()), (std::vector<std::uint16_t>{2, 3, 4})) << "partner 800 adds no pilot";
    EXPECT_EQ(ids(m_app.getVardanExcludedList()), (std::vector<std::uint16_t>{22, 21, 20})) << "in table order";
    m_app.join_vardan_party(5, 0xFFFF);
    m_app.join_vardan_party(6, 0xFFFF);
    // Four records and three more pilots would make seven; 5 and 6 fill the list and 7 is refused.
    m_app.join_vardan_party(7, 0xFFFF);
    EXPECT_EQ(party.count, 6u) << "a list with six records takes no more";

    // The extra list is separate from the party, and pilot 2 may stand in both.
    m_app.joinVardanPartyExtra(2);
    EXPECT_EQ(m_app.getVardanPartyExtra().count, 1u);
    EXPECT_FALSE(m_app.isVardanExcluded(2)) << "a pilot of the party is not excluded";
    // The pilot list is emptied along with the records.
    m_app.clearVardanParty();
    EXPECT_EQ(m_app.getVardanParty().count, 0u);
    EXPECT_EQ(m_app.getVardanPilotList().m_count, 0u);
    // The table is local to this test, and the fixture's own TearDown does not clear this pointer.
    m_app.getTables().charData = nullptr;
}

}  // namespace
