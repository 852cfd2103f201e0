// Effect searches over the slots, the stat records of one item and of a
// character's slots, and the ailment tiers.
#include "tests/game/missions/inventory_fixture.h"

#include "game/tables/magic_table.h"

namespace {

using namespace InventoryTest;

class StatsFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        writeRows("t_item",
                  {item(900, 150, 9, {{"stat0", N{10}}, {"stat2", N{10}}, {"stat8", N{300}}, {"range", N{3}},
                                      {"param", N{2}}, {"effect1Type", N{206}}, {"effect1Value0", N{7}}}),
                   item(900, 150, 9, {{"variant", N{1}}, {"stat0", N{50}}}),
                   item(901, 192, 9, {{"effect0Type", N{88}}, {"effect0Value0", N{4}}, {"effect3Type", N{88}}}),
                   item(902, 200, 9, {{"stat1", N{5}}, {"stat9", N{20}}, {"effect0Type", N{88}}}, "item_q"),
                   item(903, 195, 9, {{"effect4Type", N{88}}, {"effect4Value2", N{-6}}})});
        m_statItems = std::make_unique<ItemTable>();
        m_app.getTables().item = m_statItems.get();
    }
    void TearDown() override {
        m_app.getTables().item = nullptr;
        m_statItems.reset();
        InventoryFixture::TearDown();
    }
    std::unique_ptr<ItemTable> m_statItems;
};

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
    area().equipment[4][9] = 900;
    area().battleStyle[4] = 1;
    area().quartz[4][5] = 902;
    ItemStatTotals totals;
    items().sumEquipmentStats(4, totals);
    EXPECT_EQ(totals.str, 100) << "two style-1 weapons";
    EXPECT_EQ(totals.def, 5);
    EXPECT_EQ(totals.ep, 20);
    items().sumQuartzStats(4, totals);
    EXPECT_EQ(totals.str, 0);
    EXPECT_EQ(totals.def, 5);
}

TEST_F(StatsFixture, EffectSearches) {
    area().equipment[6][2] = 901;
    area().equipment[6][9] = 903;
    area().quartz[6][4] = 902;
    ItemEffectEntry found;
    EXPECT_TRUE(items().findEquipEffect(6, 88, 255, &found));
    EXPECT_EQ(found.value1, 4) << "the first hit";
    std::uint32_t hits = 0;
    EXPECT_TRUE(items().findEquipEffect(6, 88, 255, &found, &hits));
    EXPECT_EQ(hits, 2u) << "one per slot, over all ten";
    EXPECT_EQ(found.value3, -6) << "slot 9 is searched too";
    EXPECT_FALSE(items().findEquipEffect(6, 88, 3, &found));
    EXPECT_FALSE(items().findEquipEffect(6, 0, 255, &found)) << "effect 0 is nothing";
    EXPECT_FALSE(items().findEquipEffect(64, 88, 255, &found));
    EXPECT_TRUE(items().findQuartzEffect(6, 88, 4, &found));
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
    for (N serial = 0; serial <= 60; ++serial) {
        constants.push_back(row("btcalc", {{"serial", serial}, {"value", 1000 + serial}}));
    }
    writeRows("t_magic", constants);
    MagicTable magic;
    m_app.getTables().magic = &magic;
    EXPECT_EQ(items().resolveAilmentParam(0x10000, -999992, 0), -1047) << "minus the constant of row 47";
    EXPECT_EQ(items().resolveAilmentParam(0x8000, 999991, 0), 1040);
    EXPECT_EQ(items().resolveAilmentParam(0x100000, 999993, 0), 1057);
    EXPECT_EQ(items().resolveAilmentParam(0x8000, 55, 0), 55);
    EXPECT_EQ(items().resolveAilmentParam(0x4, 999992, 0), 999992);
    EXPECT_TRUE(m_log.contains(6, "(param:999992)"));
    m_app.getTables().magic = nullptr;
}

TEST_F(StatsFixture, MasterQuartzLevelsOfRecordsAndSlots) {
    EXPECT_EQ(items().getMasterQuartzLevel(kPotion), 1u) << "no record";
    area().findMasterQuartzRecord(3570)->level = 4;
    EXPECT_EQ(items().getMasterQuartzLevel(3570), 4u);
    std::uint32_t level = 9;
    EXPECT_FALSE(items().getEquippedMasterQuartzLevel(2, 0, 255, &level)) << "no table, no kind";
    EXPECT_EQ(level, 0u);
    EXPECT_FALSE(items().getEquippedMasterQuartzLevel(2, 0, 2, &level)) << "slots 0 and 1 only";
}

}  // namespace
