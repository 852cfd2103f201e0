// The enemy information store on a notebook with an alias, an excluded row
// and rows flagged for automatic analysis; defeat counting and the
// notebook's completion with its achievement and mission event.
#include "tests/game/missions/inventory_fixture.h"

#include <cstring>

#include "game/missions/mons_data_info_manager.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/status_table.h"

namespace {

using namespace InventoryTest;

// The flag bits the tests rely on: 1 keeps a row out of the listed enemies, 4 lets autoAnalyze
// work with argument 0, and 8 with argument 1.
TblTool::Row mons(const std::string& name, N flags, const std::string& aliasOf = "") {
    return row("QSMons", {{"name", name}, {"aliasOf", aliasOf}, {"flags", flags}});
}

// The fixture owns both tables and lends the application raw pointers to them, so the pointers
// have to be taken back before the tables are destroyed.
class MonsInfoFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Three rows count as listed enemies: wolf, bat and eel. The ghost and wolf_b carry bit 1,
        // and wolf_b also names wolf as its target.
        writeRows("t_notemons", {mons("wolf", 0), mons("bat", 4), mons("eel", 8), mons("ghost", 1),
                                 mons("wolf_b", 1, "wolf")});
        // The bat drops nothing; the wolf its first drop only.
        // The eel takes no level bonus; the ghost has a fixed level in the file.
        writeRows("t_status",
                  {row("status", {{"name", S("bat")}, {"drop0First", N{9999}}, {"drop0Second", N{9999}}}),
                   row("status", {{"name", S("wolf")}, {"drop0First", N{100}}, {"drop0Second", N{9999}},
                                  {"dwordB7", N{12}}}),
                   row("status", {{"name", S("eel")}, {"dwordB7", N{30}}, {"flags", S("e")}}),
                   row("status", {{"name", S("ghost")}, {"dwordB6", N{70}}, {"dwordB7", N{5}}})});
        // The tables are constructed after their rows have been written, and no separate load call
        // follows, so this order matters.
        m_notebook = std::make_unique<NoteMonsTable>();
        m_status = std::make_unique<StatusTable>();
        m_app.getTables().noteMons = m_notebook.get();
        m_app.getTables().status = m_status.get();
    }
    void TearDown() override {
        // The unique_ptr members outlive this function; clearing the pointers first keeps the base
        // teardown from reaching the tables through the application.
        m_app.getTables().noteMons = nullptr;
        m_app.getTables().status = nullptr;
        InventoryFixture::TearDown();
    }
    MonsDataInfoManager m_mons;
    std::unique_ptr<NoteMonsTable> m_notebook;
    std::unique_ptr<StatusTable> m_status;
};

TEST_F(MonsInfoFixture, RecordsAreAddedUnderTheirCanonicalName) {
    EXPECT_EQ(m_mons.findOrAdd("bat"), 0);
    EXPECT_EQ(m_mons.getInfoByIndex(0)->analyzeBits, 0x30) << "no drops: both drop bits at once";
    EXPECT_EQ(m_mons.findOrAdd("wolf_b"), 1);
    EXPECT_STREQ(m_mons.getInfoByIndex(1)->name, "wolf");
    // A drop column of 9999 means no drop, and the bit for it is given in advance: 0x10 for the
    // first drop, 0x20 for the second. The wolf has a first drop, 100, so it starts with 0x20
    // alone.
    EXPECT_EQ(m_mons.getInfoByIndex(1)->analyzeBits, 0x20);
    // The alias and its target share one record, so asking for wolf after wolf_b returns the same
    // index and adds nothing.
    EXPECT_EQ(m_mons.findOrAdd("wolf"), 1);
    EXPECT_EQ(m_mons.findOrAdd(""), -1);
    EXPECT_EQ(m_mons.findIndex("wolf_b"), -1) << "findIndex takes the name as it is";
    EXPECT_EQ(m_mons.getInfo("nobody"), nullptr);
    EXPECT_EQ(m_mons.getCount(), 2);

    // The record is handed over under the alias name, with a reserved byte set, to show which
    // fields setInfo carries across and which it leaves.
    MonsInfo saved;
    std::strcpy(saved.name, "wolf_b");
    saved.defeatCount = 9;
    saved.analyzeBits = 3;
    saved.level = 40;
    saved.reserved[0] = 7;
    m_mons.setInfo(&saved);
    EXPECT_EQ(m_mons.getInfo("wolf")->defeatCount, 9) << "an alias's values go to its target";
    EXPECT_EQ(m_mons.getInfo("wolf")->level, 40);
    EXPECT_EQ(m_mons.getInfo("wolf")->reserved[0], 0) << "the reserved bytes stay";
    m_mons.raiseValue("wolf", 30);
    EXPECT_EQ(m_mons.getInfo("wolf")->level, 40) << "only raised";
    m_mons.raiseValue("wolf", 41);
    EXPECT_EQ(m_mons.getInfo("wolf")->level, 41);

    // Filling starts at the two records already present, and the number in each name makes it
    // unique, so every call takes a new slot until kEntryCount is reached. The fillers have no
    // notebook row and are recorded all the same.
    for (std::uint32_t n = m_mons.getCount(); n < MonsDataInfoManager::kEntryCount; ++n) {
        ASSERT_GE(m_mons.findOrAdd(("filler " + std::to_string(n)).c_str()), 0);
    }
    EXPECT_EQ(m_mons.findOrAdd("eel"), -1) << "the 769th enemy is not recorded";
    // With no slot left there is no record to count in, so a defeat of a new enemy reports
    // nothing.
    EXPECT_FALSE(m_mons.countDefeat("eel"));
    m_mons.clear();
    EXPECT_EQ(m_mons.getCount(), 0);
    EXPECT_EQ(m_mons.getInfoByIndex(0), nullptr);
}

TEST_F(MonsInfoFixture, RecordsRoundTripThroughTheirSavedBytes) {
    MonsInfo record;
    std::strcpy(record.name, "wolf");
    record.defeatCount = 200;
    record.analyzeBits = 0x55;
    record.level = 0x1234;
    // Layout of the 48 bytes: the name in the first 32, then the defeat count, the analysis bits,
    // and the level in two bytes with the low one first, so 0x1234 is stored as 0x34, 0x12.
    std::uint8_t bytes[48];
    MonsDataInfoManager::writeRecord(record, bytes);
    EXPECT_EQ(bytes[32], 200);
    EXPECT_EQ(bytes[33], 0x55);
    EXPECT_EQ(bytes[34], 0x34);
    EXPECT_EQ(bytes[35], 0x12);
    // "wolf" fills bytes 0 to 3, so overwriting 4 to 31 removes every NUL from the name field.
    // readRecord has to end the name itself, which leaves 31 characters, and the level behind it
    // must be unharmed.
    std::memset(bytes + 4, 'x', 28);  // a name without its end
    const MonsInfo back = MonsDataInfoManager::readRecord(bytes);
    EXPECT_EQ(std::strlen(back.name), 31u);
    EXPECT_EQ(back.level, 0x1234);
}

TEST_F(MonsInfoFixture, AnalysisBitsAndTheirCompletion) {
    // Mission condition 26 kept in work 300.
    m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(26), 300);
    (void)m_mons.findOrAdd("bat");
    // The bat starts with 0x30 from its missing drops, and 0x4F | 0x30 = 0x7F, all seven bits. The
    // result is true just for the call that completes the record, so the same bits again give
    // false.
    EXPECT_TRUE(m_mons.applyAnalyzeBits("bat", 0x4F, false)) << "0x4F with the drop bits is complete";
    EXPECT_FALSE(m_mons.applyAnalyzeBits("bat", 0x4F, false)) << "already complete";
    // The last argument true replaces the bits instead of adding to them. The wolf becomes
    // complete with 127 even though the call returns false.
    EXPECT_FALSE(m_mons.setAnalyzeBits("wolf", 127, true)) << "replacing never reports";
    EXPECT_TRUE(m_mons.isFullyAnalysed("wolf_b"));
    // The argument true counts completed records, here the bat and the wolf.
    EXPECT_EQ(m_mons.countKnown(true), 2u);
    EXPECT_EQ(m_mons.countListedEnemies(), 3u) << "the ghost and the alias row do not count";
    // The name "all" goes through the notebook and adds missing records. Bit 1 alone does not
    // complete the eel, so two of three listed enemies stay complete.
    EXPECT_TRUE(m_mons.applyAnalyzeBits("all", 1, false));
    EXPECT_NE(m_mons.getInfo("ghost"), nullptr) << "all reaches excluded rows";
    EXPECT_TRUE(m_mons.updateAnalysisCompletion());
    // The percentage is cut, not rounded: 2 * 100 / 3 = 66. The achievement has to wait for the
    // full 100.
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(26), 66) << "2 of 3";
    EXPECT_FALSE(m_store.storedAsAchieved(5));
    EXPECT_FALSE(m_mons.autoAnalyze("eel", 0)) << "the eel's row has only bit 8";
    // Automatic analysis completes the eel and sets its defeat count to 255. That makes three of
    // three, so the condition and the achievement follow without another call to
    // updateAnalysisCompletion.
    EXPECT_TRUE(m_mons.autoAnalyze("eel", 1));
    EXPECT_EQ(countLogged(0, "敵キャラ [ eel ] を自動的にアナライズしました。\n"), 1u);
    EXPECT_EQ(m_mons.getInfo("eel")->defeatCount, 255);
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(26), 100);
    EXPECT_TRUE(m_store.storedAsAchieved(5)) << "every listed enemy analysed";
    // Unlike applyAnalyzeBits, a repeat on a complete record still returns true; false means the
    // row lacks the matching flag or does not exist.
    EXPECT_TRUE(m_mons.autoAnalyze("bat", 0)) << "analysed again, still true";
    EXPECT_FALSE(m_mons.autoAnalyze("nobody", 1));
}

TEST_F(MonsInfoFixture, DefeatsUnlockBitsStepByStep) {
    struct Step {
        std::uint32_t defeat;
        bool fresh;
        std::uint8_t bits;
    };
    // The eel has no status row, so no drop bits come by themselves.
    const Step steps[] = {{1, true, 0x01},  {2, false, 0x01},  {3, false, 0x01}, {4, true, 0x03},
                          {5, false, 0x03}, {8, true, 0x07},   {16, true, 0x0F}, {31, false, 0x0F},
                          {32, true, 0x3F}, {33, false, 0x3F}};
    std::uint32_t done = 0;
    // New bits come at defeats 1, 4, 8, 16 and 32; the last brings both drop bits, 0x30, at once.
    // Bit 0x40 is not earned by this count. The inner loop keeps the result of its last call, so
    // each step checks exactly the defeat it names.
    for (const Step& step : steps) {
        bool fresh = false;
        while (done < step.defeat) {
            fresh = m_mons.countDefeat("eel");
            ++done;
        }
        EXPECT_EQ(fresh, step.fresh) << step.defeat;
        EXPECT_EQ(m_mons.getInfo("eel")->analyzeBits, step.bits) << step.defeat;
    }
    // The saved count has one byte, so a further defeat must not wrap it round to 0.
    m_mons.setDefeatCount("eel", 255);
    EXPECT_FALSE(m_mons.countDefeat("eel"));
    EXPECT_EQ(m_mons.getInfo("eel")->defeatCount, 255) << "stays at 255";
}

}  // namespace

// Levels by name: the override (a map's level table or a script) before the
// file's levels, everything at most the cap; the bonus of the game's level
// option added and capped as 16-bit values.
TEST_F(MonsInfoFixture, EnemyLevelsTakeTheOverrideAndTheBonusWithinTheCap) {
    ItemManager& manager = items();
    m_app.setMaxLevel(250);
    EXPECT_EQ(manager.getEnemyLevel("wolf"), 12) << "the base level";
    // Column dwordB6 holds 70 and dwordB7 holds 5 for the ghost: a fixed level wins over the base
    // level, as an override wins over both.
    EXPECT_EQ(manager.getEnemyLevel("ghost"), 70) << "the file's fixed level before the base level";
    EXPECT_EQ(manager.getEnemyLevel("nobody"), 0);
    EXPECT_EQ(manager.getEnemyLevel(""), 0);
    manager.setEnemyLevel("wolf", 40);
    EXPECT_EQ(manager.getEnemyLevel("wolf"), 40);
    manager.setEnemyLevel("ghost", 300);
    EXPECT_EQ(manager.getEnemyLevel("ghost"), 250) << "an override above the cap is the cap";
    // The cap is applied on reading, not on storing: the override of 40 is kept, yet reads as 35
    // under the lower cap.
    m_app.setMaxLevel(35);
    EXPECT_EQ(manager.getEnemyLevel("wolf"), 35) << "the cap read when asked";
    // An override for a name without a status row has to be tolerated; nothing is read back.
    manager.setEnemyLevel("nobody", 9);
    // Overrides live with the status table's counters, so clearing those brings back the file's
    // level.
    m_status->clearCounters();
    m_app.setMaxLevel(250);
    EXPECT_EQ(manager.getEnemyLevel("wolf"), 12) << "cleared counters drop the override";

    const StatusData* wolf = m_status->findByName("wolf");
    const StatusData* eel = m_status->findByName("eel");
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(eel, nullptr);
    struct Case {
        std::int32_t option;
        const StatusData* row;
        std::uint16_t level;
        std::uint16_t expected;
    };
    // Option 1 adds 50 and option 2 adds 100, while 0 and 3 add nothing. 240 + 50 = 290 is cut to
    // the cap of 250. The eel's flag "e" refuses the bonus, and a null row returns the level as
    // given.
    const Case cases[] = {{0, wolf, 240, 240}, {1, wolf, 240, 250}, {1, wolf, 100, 150}, {2, wolf, 100, 200},
                          {2, eel, 100, 100},  {2, nullptr, 7, 7},  {3, wolf, 100, 100}};
    for (const Case& c : cases) {
        // The level option is read from work 27 at each call, so changing it needs no reload.
        m_app.setWork(27, c.option);
        EXPECT_EQ(manager.getScaledEnemyLevel(c.row, c.level), c.expected) << "option " << c.option << " level "
                                                                           << c.level;
    }
}
