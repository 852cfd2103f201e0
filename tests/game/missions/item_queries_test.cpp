// The item lookups: icons by category, rows with their style fallback,
// rarity and sort values of items and sets, quartz rarity, held counts,
// attribute bytes, the battle constants and the AP setter.
#include "tests/game/missions/inventory_fixture.h"

#include "game/app/field_scene.h"
#include "game/app/battle_proc_base.h"
#include "game/camp/charge_gauge.h"
#include "game/field/field_map.h"
#include "game/tables/magic_table.h"

namespace {

using namespace InventoryTest;

TEST_F(InventoryFixture, IconsByCategoryAndRow) {
    // One lookup and the icon it must give; id 0 passes a null row, which tests the category's own
    // default.
    struct Case {
        std::uint8_t category;
        std::uint16_t id;  // 0: no row given
        std::uint16_t icon;
    };
    const Case cases[] = {
        {129, 0, 467}, {130, 0, 468}, {222, 0, 468}, {230, 0, 468}, {131, 0, 469}, {132, 0, 469}, {133, 0, 469},
        {223, 0, 469}, {134, 0, 130}, {135, 0, 475}, {138, 0, 475}, {136, 0, 476}, {137, 0, 491}, {139, 0, 393},
        {140, 0, 481}, {141, 0, 480}, {190, 0, 460}, {191, 0, 461}, {192, 0, 462}, {193, 0, 463}, {195, 0, 466},
        {198, 0, 470}, {199, 0, 477}, {210, 0, 471}, {216, 0, 471}, {211, 0, 103}, {213, 0, 105}, {215, 0, 107},
        {220, 0, 153}, {221, 0, 472},
        // Restricted to a group code: 464; to a character: 479.
        {194, kAccessoryGroup, 464}, {194, kAccessoryOwn, 479}, {194, 0, 464},
        {197, kVardanPart, 77},
        // Quartz: element 3 at rarity 2 is 66 + 32; element 14 has no rarity step.
        {200, kQuartzFire, 98}, {200, kQuartzSpace, 63}, {200, kQuartzMix, 342}, {200, 0, 0},
        {201, kMaster, 49}, {201, 0, 0},
        // Other categories go by id: the Shardel, 318, else nothing.
        {0, 310, 87}, {0, kShardel2, 89}, {0, 317, 94}, {0, 318, 468}, {0, kPotion, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        const ItemData* row = c.id != 0 ? items().getItemData(c.id) : nullptr;
        // An id that lost its fixture row would otherwise be looked up as null and quietly test
        // the category default instead.
        ASSERT_TRUE(c.id == 0 || row != nullptr) << c.id;
        EXPECT_EQ(items().getItemIconId(c.category, row), c.icon) << int(c.category) << " " << c.id;
    }
    // A row's own icon wins.
    ItemData own = *items().getItemData(kQuartzFire);
    // The change is made on a copy, so the shared table row keeps its icon. Without the override
    // this quartz would give 66 + 32 = 98.
    own.action.icon = 1234;
    EXPECT_EQ(items().getItemIconId(200, &own), 1234);
}

TEST_F(InventoryFixture, RowsWithTheStyleFallback) {
    const ItemData* base = items().getItemData(kStyled, 0);
    const ItemData* styled = items().getItemData(kStyled, 1);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(styled, nullptr);
    EXPECT_NE(base, styled);
    EXPECT_EQ(styled->action.variant, 1);
    // The table holds variants 0 and 1 of this item, so asking for 2 lands on the very row that
    // base points to; the third argument turns that step off and yields null.
    EXPECT_EQ(items().getItemData(kStyled, 2), base) << "no variant-2 row: variant 0";
    EXPECT_EQ(items().getItemData(kStyled, 2, true), nullptr) << "unless the fallback is refused";
    EXPECT_EQ(items().getItemData(kNoRow), nullptr);
    EXPECT_EQ(items().getItemData(kStyled, 0x1FF), base) << "a key beyond a byte";
}

TEST_F(InventoryFixture, ExpandingItemsAndSets) {
    // The same array serves all the calls, which also shows that expanding replaces the old
    // content: the count goes from 2 to 1 to 0 rather than growing.
    Zizuz::PArray<std::uint16_t> out;
    EXPECT_TRUE(items().expandItem(kSetPlain, out));
    ASSERT_EQ(out.count(), 2u);
    EXPECT_EQ(out[0], kPotion);
    EXPECT_EQ(out[1], kTonic);
    // 4999 and 5000 straddle a bound: the first expands to a single entry, the second fails and
    // leaves the array empty. Set ids start at 10000, and being in that range is not enough, since
    // 10999 still fails for want of a row.
    EXPECT_TRUE(items().expandItem(4999, out));
    EXPECT_EQ(out.count(), 1u);
    EXPECT_FALSE(items().expandItem(5000, out));
    EXPECT_EQ(out.count(), 0u);
    EXPECT_FALSE(items().expandItem(10999, out)) << "a set id without a row";
    EXPECT_TRUE(ItemManager::isItemSetId(10000));
    EXPECT_FALSE(ItemManager::isItemSetId(9999));
}

TEST_F(InventoryFixture, RarityAndRankOfItemsAndSets) {
    struct Case {
        std::uint16_t id;
        std::uint32_t kindMax;
        std::uint32_t rank;
    };
    // The set kSetRange must report the same pair as kStarGem, 3 and 40. Ids that resolve to
    // nothing give a kind maximum of 0 and a rank of 999, so a missing item cannot be mistaken for
    // one of rank 0.
    const Case cases[] = {{kRareGem, 1, 0}, {kStarGem, 3, 40}, {kSetRange, 3, 40}, {kSetPlain, 0, 5},
                          {9999, 0, 999},   {kNoRow, 0, 999},  {10999, 0, 999}};
    for (const Case& c : cases) {
        EXPECT_EQ(items().getItemKindMax(c.id), c.kindMax) << c.id;
        EXPECT_EQ(items().getItemRank(c.id), c.rank) << c.id;
    }
}

TEST_F(InventoryFixture, QuartzRarity) {
    EXPECT_EQ(items().getQuartzRare(kQuartzFire), 2u);
    EXPECT_EQ(items().getQuartzRare(kQuartzSpace), 3u);
    // A weapon and an id without a row both answer 0, the same value, so the log is what tells the
    // two cases apart; each must leave its own message exactly once.
    EXPECT_EQ(items().getQuartzRare(kWeaponA), 0u);
    EXPECT_EQ(countLogged(1, "クオーツ以外のアイテムのレア度を参照しています。(item 150)"), 1u);
    EXPECT_EQ(items().getQuartzRare(kNoRow), 0u);
    EXPECT_EQ(countLogged(1, "getQuartzRare : item data(777) none \n"), 1u);
}

TEST_F(InventoryFixture, HeldCounts) {
    (void)items().addPartyItem(kPotion, 4);
    // Pushed straight into the list, so the entry exists with a count of 6 although its id has no
    // row; the lookup must still answer 0.
    ASSERT_EQ(party().pushBack({kNoRow, 6, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(items().getPartyItemCount(kPotion), 4u);
    EXPECT_EQ(items().getPartyItemCount(kNoRow), 0u) << "an entry without a row counts nothing";
    // The store is a separate list: the 4 held by the party must not leak into it.
    EXPECT_EQ(items().getItemCount(kPotion, area().itemStores[0]), 0u);
    (void)items().addPartyItem(300, 1);
    EXPECT_EQ(items().getItemCount300(), 0u) << "300 has no row here";

    // Category 150 of use kind 0: the inventory's counts and every slot.
    (void)items().addPartyItem(kWeaponA, 2);
    (void)items().addPartyItem(kWeaponB, 1);
    // Characters 9 and 60 are not added to the party here, so the count has to go through the
    // equipment rows of characters outside it too.
    area().equipment[9][0] = kWeaponA;
    area().equipment[60][0] = kWeaponB;
    // Inventory 2 + 1 plus the two equipped weapons makes 5.
    EXPECT_EQ(items().countOwnedOfKind(150, 0), 5u);
    EXPECT_EQ(items().countOwnedOfKind(150, 1), 0u);
}

TEST_F(InventoryFixture, BattleConstantsAndTheBattleMode) {
    // Constants 32-36 belong to kinds 5 down to 1.
    std::vector<TblTool::Row> constants;
    // The value is ten times the serial, so a result names the constant it came from: kind 1 reads
    // serial 36, value 360, and 360 / 100 = 3.6. Kind k uses serial 37 - k. Serial 31 has a row as
    // well, so the 0 expected for kind 6 comes from the range check and not from a missing
    // constant.
    for (N serial = 0; serial <= 36; ++serial) {
        constants.push_back(row("btcalc", {{"serial", serial}, {"value", 10 * serial}}));
    }
    writeRows("t_magic", constants);
    MagicTable magic;
    m_app.getTables().magic = &magic;
    EXPECT_FLOAT_EQ(items().getBtCalcPercent(1), 3.6f);
    EXPECT_FLOAT_EQ(items().getBtCalcPercent(3), 3.4f);
    EXPECT_FLOAT_EQ(items().getBtCalcPercent(5), 3.2f);
    EXPECT_FLOAT_EQ(items().getBtCalcPercent(0), 0.0f);
    EXPECT_FLOAT_EQ(items().getBtCalcPercent(6), 0.0f);
    // The table is a local of this test, so the pointer is dropped before it goes out of scope.
    m_app.getTables().magic = nullptr;

    EXPECT_TRUE(items().isOutsideBattleMode()) << "no field";
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    BattleProcBase battle;
    field.setBattleProc(&battle);
    field.setBattleRunning(true);
    battle.setupBattle(0, 0);
    EXPECT_TRUE(items().isOutsideBattleMode()) << "a battle, but no giant-robot battle";
    battle.setVardanBattle(true);
    // Compared with the battle's own state instead of a fixed value: with the flag set, the answer
    // is the opposite of isActive().
    EXPECT_EQ(items().isOutsideBattleMode(), !battle.isActive());
    // The battle is declared after the field and so is destroyed first; detaching it here keeps
    // the field from holding a dead pointer. The scene pointer is cleared for the same reason.
    field.setBattleProc(nullptr);
    m_app.m_currentScene = nullptr;
}

TEST_F(InventoryFixture, TheApSetterCapsAsSixteenBitValues) {
    // Work 92 picks the counter that setAP and getAP use: 1 is ap[0], 2 is ap[1] and 4 is ap[2].
    // The test stores a different value in each, so a wrong choice shows.
    m_app.setWork(121, 9);
    m_app.setWork(92, 1);
    items().setAP(70000, false);
    EXPECT_EQ(area().ap[0], 900) << "70000 taken to 16 bits is 4464, above the cap of 900";
    items().setAP(300, false);
    EXPECT_EQ(items().getAP(), 300);
    EXPECT_EQ(items().getMaxAP(), 900);
    m_app.setWork(92, 4);
    items().setAP(5, false);
    EXPECT_EQ(area().ap[2], 5);
    m_app.setWork(92, 2);
    items().setAP(6, false);
    EXPECT_EQ(area().ap[1], 6);
    // ap[0] holds 300, ap[1] 6 and ap[2] 5 by now, so reading 6 singles out ap[1].
    m_app.setWork(92, 7);
    EXPECT_EQ(items().getAP(), 6) << "any other route value reads the second counter";

    // With the field's gauge the set value is shown without a flash.
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    FieldChargeGauge gauge;
    field.setChargeGauge(&gauge);
    items().setAP(123, true);
    EXPECT_EQ(gauge.getShownAp(), 123);
    EXPECT_FALSE(gauge.isFlashing());
    // The counter moves to 50 while the gauge keeps 123, so the flag decides whether the display
    // follows.
    items().setAP(50, false);
    EXPECT_EQ(gauge.getShownAp(), 123) << "without the gauge flag";
    m_app.m_currentScene = nullptr;
}

TEST_F(InventoryFixture, CountersSetWithoutCaps) {
    items().setVuve(0xFFFFFFFFu);
    EXPECT_EQ(items().getVuve(), 0xFFFFFFFFu);
    // Kind 255 is stored under kind 0, as the read of kind 0 below shows, while reading kind 8
    // answers 0.
    items().setShardel(255, 7);
    items().setShardel(3, 200000);
    EXPECT_EQ(items().getShardel(0), 7u);
    EXPECT_EQ(items().getShardel(3), 200000u);
    EXPECT_EQ(items().getShardel(8), 0u) << "no ninth kind";
    // Nothing was put in these two places, and an empty one reads as 9999, not 0.
    EXPECT_EQ(items().getVardanEquip(3), 9999);
    EXPECT_EQ(items().getSpecialItem(64), 9999);
}

}  // namespace
