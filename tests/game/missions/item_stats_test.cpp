// Effect searches over the slots, the stat records of one item and of a
// character's slots, and the ailment tiers.
#include "tests/game/missions/inventory_fixture.h"

#include <cstring>

#include "game/app/field_scene.h"
#include "game/battle/battle_proc.h"
#include "tests/game/battle/battle_fighter.h"
#include "game/field/field_map.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

using namespace InventoryTest;

// Replaces the item table with rows made for these tests, whose stats and effects are small
// distinct numbers, so that a total shows which rows went into it.
class StatsFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // The rows have to be written before the ItemTable is constructed below, since the table
        // takes its contents from them.
        writeRows("t_item",
                  {item(900, 150, 9, {{"stat0", N{10}}, {"stat2", N{10}}, {"stat8", N{300}}, {"range", N{3}},
                                      {"param", N{2}}, {"effect1Type", N{206}}, {"effect1Value0", N{7}}}),
                   item(900, 150, 9, {{"variant", N{1}}, {"stat0", N{50}}}),
                   item(901, 192, 9, {{"effect0Type", N{88}}, {"effect0Value0", N{4}}, {"effect3Type", N{88}}}),
                   item(902, 200, 9, {{"stat1", N{5}}, {"stat9", N{20}}, {"effect0Type", N{88}}}, "item_q"),
                   item(903, 195, 9, {{"effect4Type", N{88}}, {"effect4Value2", N{-6}}}),
                   // Cost multipliers: x1.5 in a quartz's first slot, the same
                   // in its second (not read), x1/2 and a zero divisor on
                   // equipment, and a negative one.
                   item(910, 200, 9, {{"effect0Type", N{214}}, {"effect0Value0", N{150}}, {"effect0Value1", N{100}}},
                        "item_q"),
                   item(911, 200, 9, {{"effect1Type", N{214}}, {"effect1Value0", N{150}}, {"effect1Value1", N{100}}},
                        "item_q"),
                   item(912, 150, 9,
                        {{"effect2Type", N{214}}, {"effect2Value0", N{1}}, {"effect2Value1", N{2}},
                         {"effect3Type", N{214}}, {"effect3Value0", N{9}}, {"effect3Value1", N{1}}}),
                   item(913, 190, 9, {{"effect0Type", N{214}}, {"effect0Value0", N{5}}}),
                   item(914, 191, 9, {{"effect0Type", N{214}}, {"effect0Value0", N{-1}}, {"effect0Value1", N{1}}}),
                   item(920, 200, 9, {{"stat4", N{6}}, {"stat5", N{-2}}, {"stat7", N{1}}}, "item_q"),
                   item(3603, 201, 1), item(3604, 201, 1)});
        m_statItems = std::make_unique<ItemTable>();
        m_app.getTables().item = m_statItems.get();
    }
    // The application holds only a plain pointer to the table, so it is cleared before the table
    // is destroyed.
    void TearDown() override {
        m_app.getTables().item = nullptr;
        m_statItems.reset();
        InventoryFixture::TearDown();
    }
    std::unique_ptr<ItemTable> m_statItems;
};

// One record is reused for all the calls, which shows that each call fills it afresh: DEF is 5
// after item 902 and back at 0 after the call with the invalid character 64.
TEST_F(StatsFixture, OneItemsStats) {
    ItemStatTotals one;
    items().getEquipStats(900, 0, one);
    EXPECT_EQ(one.str, 10);
    EXPECT_EQ(one.ats, 10);
    EXPECT_EQ(one.hp, 300);
    EXPECT_EQ(one.effect206, 7) << "value 1 of the first effect 206";
    EXPECT_EQ(one.extraA, 3);
    EXPECT_EQ(one.extraB, 2);
    items().getEquipStats(900, 1, one);
    EXPECT_EQ(one.str, 50) << "the style-1 row";
    items().getEquipStats(900, 2, one);
    EXPECT_EQ(one.str, 10) << "no style-2 row: variant 0";
    items().getQuartzStats(3, 902, one);
    EXPECT_EQ(one.def, 5);
    EXPECT_EQ(one.ep, 20);
    items().getQuartzStats(64, 902, one);
    EXPECT_EQ(one.def, 0) << "no such character";
}

TEST_F(StatsFixture, TotalsOfTheSlots) {
    area().equipment[4][0] = 900;
    // The same weapon in the first and the last of the ten slots checks both ends of the loop.
    // Style 1 selects the variant row with STR 50, so the sum is 50 + 50 = 100; the style-0 row
    // would give 20.
    area().equipment[4][9] = 900;
    area().battleStyle[4] = 1;
    area().quartz[4][5] = 902;
    ItemStatTotals totals;
    // The equipment total takes in the quartz slots as well: DEF 5 and EP 20 come from quartz 902,
    // since the style-1 weapon row sets STR alone.
    items().sumEquipmentStats(4, totals);
    EXPECT_EQ(totals.str, 100) << "two style-1 weapons";
    EXPECT_EQ(totals.def, 5);
    EXPECT_EQ(totals.ep, 20);
    // Quartz alone, on the same record: STR falls from 100 to 0, so the sum starts from zero and
    // does not add to what the record held.
    items().sumQuartzStats(4, totals);
    EXPECT_EQ(totals.str, 0);
    EXPECT_EQ(totals.def, 5);
}

// A style change reaches a fighting character's live status only while a
// battle runs on the map and the map lists the character.
TEST_F(StatsFixture, StyleChangeReloadsTheFightingCharacter) {
    // Weapon 900 gives STR 10 in style 0 and 50 in style 1, which makes a style change visible as
    // a difference of 40.
    area().equipment[4][0] = 900;
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    BattleProc battle(&field);
    field.setBattleProc(&battle);
    battle.setupBattle(0, 0);
    field.setBattleRunning(true);
    // The fighter's figure is the battle's own, not one of the map's list.
    CharWork figure(4);
    BattleCharWork* work = BattleTest::joinBattle(battle, figure);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(battle.findBattleChar(4), work);
    EXPECT_EQ(battle.findBattleChar(5), nullptr);
    const auto liveStr = [&] { return work->status.str; };
    m_app.refreshCharacterStatus(4);
    work->refreshFromGameData();
    const std::int32_t styleZeroStr = liveStr();
    // The revision serves as a count of reloads: it tells a reload that changed nothing from no
    // reload at all.
    const std::uint32_t revision = work->getStatusRevision();

    // Two statuses are involved, the game data's and the fighter's copy. Without the character on
    // the map only the first one follows the new style.
    items().setChrStyle(4, 1);
    EXPECT_EQ(work->getStatusRevision(), revision) << "the map does not list character 4";
    EXPECT_EQ(liveStr(), styleZeroStr);
    EXPECT_EQ(m_app.getCharacterStatus(4)->str, styleZeroStr + 40) << "the game data took the style-1 weapon";

    ASSERT_NE(field.addCharacter(4), nullptr);
    // The style is already 1 from the call above, so it goes back to 0 first; the two changes give
    // two reloads, and the fighter ends with the style-1 weapon.
    items().setChrStyle(4, 0);
    items().setChrStyle(4, 1);
    EXPECT_EQ(work->getStatusRevision(), revision + 2);
    EXPECT_EQ(liveStr(), styleZeroStr + 40);
    // The whole record but the fighter's own HP, EP and CP pools; a record
    // without experience starts at level 1 with that level's experience.
    KX3App::CharacterStatus expected = *m_app.getCharacterStatus(4);
    const KX3App::CharacterStatus& live = work->status;
    // The pools are copied from the fighter into the expected record, because they are the
    // fighter's own and would make the byte comparison fail without saying anything about the
    // reload.
    expected.hp = live.hp;
    expected.maxHp = live.maxHp;
    expected.ep = live.ep;
    expected.maxEp = live.maxEp;
    expected.cp = live.cp;
    expected.maxCp = live.maxCp;
    // The level and experience filled in next hold only for a record without experience, so this
    // is asserted before they are set.
    ASSERT_EQ(expected.exp, 0u);
    expected.level = 1;
    expected.exp = static_cast<std::uint32_t>(m_app.getExpForLevel(4, 1, true));
    // Comparing the bytes of the whole record covers fields that no check here names, and reading
    // it through findBattleCharStatus checks that lookup too.
    EXPECT_EQ(std::memcmp(battle.findBattleCharStatus(4), &expected, sizeof(KX3App::CharacterStatus)), 0)
        << "the whole record";

    struct Case {
        const char* what;
        bool running;
        bool active;
    };
    // Each case breaks one condition and keeps the other: first the battle is still active but the
    // map's running flag is off, then the flag is on but the battle has been finished.
    for (const Case& c : {Case{"no battle runs", false, true}, Case{"the battle has ended", true, false}}) {
        field.setBattleRunning(c.running);
        if (!c.active) {
            battle.finish(0);
            (void)battle.update(0.0f);
        }
        const std::uint32_t before = work->getStatusRevision();
        items().setChrStyle(4, 0);
        EXPECT_EQ(work->getStatusRevision(), before) << c.what;
        EXPECT_EQ(liveStr(), styleZeroStr + 40) << c.what;
    }
    // Setting up again clears the fighters, so the pointer in work must not be used from here on.
    battle.setupBattle(0, 0);
    EXPECT_EQ(battle.findBattleChar(4), nullptr) << "set-up clears the works";
    items().setChrStyle(64, 1);
    EXPECT_EQ(area().battleStyle[4], 0);
    // The battle and the map are locals of this test, so both pointers to them are cleared before
    // they go out of scope.
    field.setBattleProc(nullptr);
    m_app.m_currentScene = nullptr;
}

// The value numbers of a found entry count from 1 while the table columns count from 0: value1 is
// read from effect0Value0 of item 901, value3 from effect4Value2 of item 903.
TEST_F(StatsFixture, EffectSearches) {
    area().equipment[6][2] = 901;
    area().equipment[6][9] = 903;
    area().quartz[6][4] = 902;
    ItemEffectEntry found;
    // Slot 255 searches all the slots. Without a hit counter the search ends at the first match,
    // item 901 in slot 2.
    EXPECT_TRUE(items().findEquipEffect(6, 88, 255, &found));
    EXPECT_EQ(found.value1, 4) << "the first hit";
    std::uint32_t hits = 0;
    // Asking for the count makes the search run on to the last slot, so found ends with the last
    // match, item 903, instead of the first. Item 901 carries effect 88 twice but counts once.
    EXPECT_TRUE(items().findEquipEffect(6, 88, 255, &found, &hits));
    EXPECT_EQ(hits, 2u) << "one per slot, over all ten";
    EXPECT_EQ(found.value3, -6) << "slot 9 is searched too";
    // A slot number limits the search to that slot, and slot 3 is empty.
    EXPECT_FALSE(items().findEquipEffect(6, 88, 3, &found));
    EXPECT_FALSE(items().findEquipEffect(6, 0, 255, &found)) << "effect 0 is nothing";
    EXPECT_FALSE(items().findEquipEffect(64, 88, 255, &found));
    EXPECT_TRUE(items().findQuartzEffect(6, 88, 4, &found));
    // These two calls look at an item by its id, with no character or slot involved, and each one
    // accepts only its own kind of item.
    EXPECT_TRUE(items().findEquipItemEffect(901, 88, &found));
    EXPECT_FALSE(items().findEquipItemEffect(902, 88, &found)) << "a quartz is not category 192";
    EXPECT_TRUE(items().findQuartzItemEffect(902, 88, &found));
    (void)m_app.addPartyMember(6);
    EXPECT_TRUE(items().findPartyQuartzEffect(88, false, &found));
    Zizuz::PArray<ItemEffectEntry> list;
    items().getEffectList(items().getItemData(901), list);
    EXPECT_EQ(list.count(), 2u) << "empty slots skipped";
}

TEST_F(StatsFixture, AilmentTiers) {
    std::vector<TblTool::Row> constants;
    // Each constant is 1000 plus its row number, so a result names the row it was read from: 1040
    // is row 40 and 1057 is row 57.
    for (N serial = 0; serial <= 60; ++serial) {
        constants.push_back(row("btcalc", {{"serial", serial}, {"value", 1000 + serial}}));
    }
    writeRows("t_magic", constants);
    MagicTable magic;
    m_app.getTables().magic = &magic;
    // The row depends on both the ailment bit and the tier value, and a negative parameter negates
    // the constant: row 47 holds 1047, so the result is -1047.
    EXPECT_EQ(items().resolveAilmentParam(0x10000, -999992, 0), -1047) << "minus the constant of row 47";
    EXPECT_EQ(items().resolveAilmentParam(0x8000, 999991, 0), 1040);
    EXPECT_EQ(items().resolveAilmentParam(0x100000, 999993, 0), 1057);
    // An ordinary number such as 55 is no tier and comes back as it went in.
    EXPECT_EQ(items().resolveAilmentParam(0x8000, 55, 0), 55);
    // Bit 0x4 has no tiers, so the tier value itself is returned and the case is logged.
    EXPECT_EQ(items().resolveAilmentParam(0x4, 999992, 0), 999992);
    EXPECT_TRUE(m_log.contains(6, "(param:999992)"));
    m_app.getTables().magic = nullptr;
}

TEST_F(StatsFixture, MasterQuartzLevelsOfRecordsAndSlots) {
    EXPECT_EQ(items().getMasterQuartzLevel(kPotion), 1u) << "no record";
    // The lookup returns the stored record itself, so writing through the pointer changes the
    // level that the next call reads.
    area().findMasterQuartzRecord(3570)->level = 4;
    EXPECT_EQ(items().getMasterQuartzLevel(3570), 4u);
    // Level starts at 9 to show that a failed lookup still writes its output, as 0.
    std::uint32_t level = 9;
    EXPECT_FALSE(items().getEquippedMasterQuartzLevel(2, 0, 255, &level)) << "no table, no kind";
    EXPECT_EQ(level, 0u);
    EXPECT_FALSE(items().getEquippedMasterQuartzLevel(2, 0, 2, &level)) << "slots 0 and 1 only";
}

// Equipment and quartz now reach the status the application computes: the
// item rows' percentage stats go to DEX and AGL, range and display value to
// stats 13 and 14, effect 206 to stat 16; the pools keep within the maxima.
TEST_F(StatsFixture, EquipmentAndQuartzRaiseTheEffectiveStatus) {
    // Differences between two computed statuses are compared, so the character's base values do
    // not matter. AGL is the exception: it is checked as an absolute 0, because the clamp hides
    // the -2 that quartz 920 brings.
    KX3App::CharacterStatus before;
    m_app.getEffectiveStatus(4, 1, &before);
    area().equipment[4][0] = 900;
    area().quartz[4][3] = 902;
    area().quartz[4][4] = 920;
    KX3App::CharacterStatus after;
    m_app.getEffectiveStatus(4, 1, &after);
    EXPECT_EQ(after.str - before.str, 10);
    EXPECT_EQ(after.ats - before.ats, 10);
    EXPECT_EQ(after.def - before.def, 5);
    EXPECT_EQ(after.maxHp - before.maxHp, 300);
    EXPECT_EQ(after.maxEp - before.maxEp, 20);
    EXPECT_EQ(after.dex - before.dex, 6);
    EXPECT_EQ(after.agl, 0) << "a negative total is clamped at 0";
    EXPECT_EQ(after.mov - before.mov, 1);
    EXPECT_EQ(after.sizeA - before.sizeA, 3) << "the weapon's range";
    EXPECT_EQ(after.sizeB - before.sizeB, 2) << "its display value";
    EXPECT_EQ(after.extra[0] - before.extra[0], 7) << "effect 206";

    KX3App::CharacterStatus* live = m_app.getCharacterStatus(4);
    ASSERT_NE(live, nullptr);
    // HP is put at 250 by hand; refreshing after the weapon has raised the maximum by 300 does not
    // fill it up, it only keeps it within the new maximum.
    live->hp = 250;
    m_app.refreshCharacterStatus(4);
    EXPECT_EQ(live->maxHp, after.maxHp);
    EXPECT_EQ(live->hp, std::min(250, after.maxHp));
    // Without the weapon's 300 the maximum drops again, and the refresh has to pull HP down with
    // it or the character would hold more than the maximum.
    area().equipment[4][0] = ItemManager::kNoItem;
    m_app.refreshCharacterStatus(4);
    EXPECT_LE(live->hp, live->maxHp) << "taking the weapon off lowers HP to the new maximum";
    EXPECT_EQ(live->str, before.str);
}

// Each stat takes the highest single value among the blocks, not a sum: HP has 100, 90, 0 and 500
// in the four blocks, which gives 500.
TEST_F(StatsFixture, MasterQuartzMaximaOverTheLevelFifteenBlocks) {
    MasterQuartzTable table;
    // Fills only the last of the record's level blocks, index 14 for level 15. The 14 values run
    // through the main block's seven stats and then the sub block's seven.
    auto fill = [&](std::uint32_t index, std::uint16_t id, std::initializer_list<std::uint16_t> values) {
        MasterQuartzRecord& r = table.quartz[index];
        r.id = id;
        r.levels[14].level = 15;
        std::uint32_t n = 0;
        for (std::uint16_t v : values) {
            r.levels[14].statusValues[n++] = v;
        }
    };
    // HP EP STR DEF ATS ADF SPD of the main block, then of the sub block.
    fill(0, 3570, {100, 5, 30, 0, 0, 0, 2, 0, 0, 0, 40, 0, 0, 0});
    fill(1, 3571, {90, 9, 10, 0, 0, 7, 0, 500, 0, 0, 0, 0, 0, 1});
    // Record 3649 holds 9999 in all the main stats, so letting it into the general search would
    // show at once in the maxima.
    fill(2, 3649, {9999, 9999, 9999, 9999, 9999, 9999, 9999, 0, 0, 0, 0, 0, 0, 0});
    m_app.getTables().masterQuartz = &table;
    ItemStatTotals max;
    // With kNoItem the search goes over all the records in the id range; with an id it reads that
    // one record, and the range no longer applies.
    items().getMasterQuartzMaxStats(max, ItemManager::kNoItem);
    EXPECT_EQ(max.hp, 500) << "the sub block of 3571";
    EXPECT_EQ(max.ep, 9);
    EXPECT_EQ(max.str, 30);
    EXPECT_EQ(max.def, 40) << "3570's sub block";
    EXPECT_EQ(max.adf, 7);
    EXPECT_EQ(max.spd, 2);
    EXPECT_EQ(max.ats, 0) << "3649 lies outside 3570-3648";
    items().getMasterQuartzMaxStats(max, 3570);
    EXPECT_EQ(max.hp, 100);
    EXPECT_EQ(max.def, 40);
    items().getMasterQuartzMaxStats(max, 3649);
    EXPECT_EQ(max.ats, 9999) << "asked for by its id";
    m_app.getTables().masterQuartz = nullptr;
}

TEST_F(StatsFixture, AMasterQuartzRewardIsMissingWhenDueAndNowhere) {
    // Three conditions have to meet for 3604: work 14 at 3 and both flags. They are set one at a
    // time to show that the first flag alone is not enough.
    m_app.setWork(14, 3);
    EXPECT_FALSE(items().isMasterQuartzRewardMissing()) << "flags 1533 and 1525 not set";
    m_app.setFlag(1533);
    EXPECT_FALSE(items().isMasterQuartzRewardMissing());
    m_app.setFlag(1525);
    EXPECT_TRUE(items().isMasterQuartzRewardMissing()) << "work 14 at 3 makes 3604 due";
    items().addPartyItem(3604, 1);
    EXPECT_FALSE(items().isMasterQuartzRewardMissing()) << "held";
    items().subPartyItem(3604, 1, true);
    // Character 9 is not added to the party here, and a quartz in that character's slots still
    // counts as owned.
    area().quartz[9][1] = 3604;
    EXPECT_FALSE(items().isMasterQuartzRewardMissing()) << "carried";
    // Quest 5 reported or accepted (state bit 2) makes 3603 due.
    m_app.getSaveAreas()->questRecords[5 * 64 + 2] = 2;
    EXPECT_TRUE(items().isMasterQuartzRewardMissing());
    m_app.getSaveAreas()->questRecords[5 * 64 + 2] = 1;
    EXPECT_FALSE(items().isMasterQuartzRewardMissing()) << "only known";
}

TEST_F(StatsFixture, MagicCostsAndTheirMultipliers) {
    MagicRow art;
    art.action.category = 20;
    art.epCost = 40;
    const std::uint16_t ep = 77;
    // Without a magic row there is no cost at all, even though the caster's EP is given.
    EXPECT_EQ(ItemManager::getMagicCost(&ep, nullptr), 0u);
    EXPECT_EQ(ItemManager::getMagicCost(&ep, &art), 40u);
    art.action.category = 21;
    EXPECT_EQ(ItemManager::getMagicCost(&ep, &art), 77u) << "kind 21 costs the caster's EP";
    // Kind 21 needs the caster's EP; with a null pointer the row's own 40 is used instead.
    EXPECT_EQ(ItemManager::getMagicCost(nullptr, &art), 40u);

    EXPECT_EQ(items().scaleMagicCost(5, 40), 40);
    // Only the quartz in slot 3 counts: 40 * 150 / 100 = 60. Item 911 has its multiplier in the
    // second effect cell, and slot 0 is a master slot.
    area().quartz[5][3] = 910;
    area().quartz[5][4] = 911;
    area().quartz[5][0] = 910;
    EXPECT_EQ(items().scaleMagicCost(5, 40), 60) << "x1.5; the second slot and the master slots are not read";
    // Equipment is read differently from quartz: its first effect 214 counts in whichever cell it
    // stands, here the third. The 9/1 behind it is ignored, so 60 is halved to 30.
    area().equipment[5][0] = 912;
    area().equipment[5][1] = 913;
    EXPECT_EQ(items().scaleMagicCost(5, 40), 30) << "x1/2 from the first effect 214; divisor 0 skipped";
    EXPECT_EQ(items().scaleMagicCost(64, 40), 40);

    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    BattleProc battle(&field);
    field.setBattleProc(&battle);
    field.setBattleRunning(true);
    battle.setupBattle(0, 0);
    // A battle effect is set on the character before the character is on the field, which
    // separates the two conditions for reading it.
    ASSERT_TRUE(battle.setBattleEffect(5, 326, 200));
    EXPECT_EQ(items().scaleMagicCost(5, 40), 30) << "not on the field";
    EXPECT_EQ(items().scaleCostInBattle(5, 40), 40);
    battle.setOnField(5, true);
    // The factor is kept as a whole percentage: 150 halved is 75, times 200% is 150, and 40 at
    // 150% is 60. The battle-only function leaves the items out and simply doubles 40 to 80.
    EXPECT_EQ(items().scaleMagicCost(5, 40), 60) << "75 x 200%";
    EXPECT_EQ(items().scaleCostInBattle(5, 40), 80);
    // Effect 314 replaces 326 here instead of adding to it. The rounding goes down twice: 75 * 50%
    // is 37, and 40 * 37% is 14.8, which becomes 14.
    ASSERT_TRUE(battle.setBattleEffect(5, 314, 50));
    EXPECT_EQ(items().scaleMagicCost(5, 40), 14) << "314 before 326: 75 x 50% is 37";
    EXPECT_EQ(items().scaleCostInBattle(5, 40), 80) << "only 326 here";
    // With this bit set the 50 in the low part is not applied: the cost stays at 40 where 50%
    // would make it 20.
    ASSERT_TRUE(battle.setBattleEffect(5, 326, 0x2000000 | 50));
    EXPECT_EQ(items().scaleCostInBattle(5, 40), 40) << "the keep bit";
    // Once no battle runs the effects drop out, and only the items' 75% is left: 40 becomes 30.
    field.setBattleRunning(false);
    EXPECT_EQ(items().scaleCostInBattle(5, 40), 40) << "no battle runs";
    EXPECT_EQ(items().scaleMagicCost(5, 40), 30);

    // The -1/1 makes the whole factor negative, so the other multipliers are dropped along with it
    // and the result is the unscaled 40, not 30.
    area().equipment[5][2] = 914;
    EXPECT_EQ(items().scaleMagicCost(5, 40), 40) << "a negative factor leaves the cost";
    field.setBattleProc(nullptr);
    m_app.m_currentScene = nullptr;
}

}  // namespace
