// Equipping and unequipping with the inventory counts, the arts that follow
// the quartz, the slot levels and values, and the master-quartz records.
#include "tests/game/missions/inventory_fixture.h"

#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

using namespace InventoryTest;

// Gives character 5 a slot layout and usable slot levels, so that the tests can equip items,
// weapons and quartz through the item manager and compare slots, inventory counts and the arts
// list. Some tests write straight into area() to set up a state, and then call the manager to see
// how it reacts.
class EquipFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Character 5: line 0 is slots 2, 3, 4, line 1 slots 5, 6.
        writeRows("t_orb", {row("BaseList", {{"chrId", N{5}}, {"lineCount", N{2}}, {"slotElement2", N{3}}}),
                            row("OrbLineList", {{"chrId", N{5}}, {"lineNo", N{0}}, {"slot0", N{2}}, {"slot1", N{3}},
                                                {"slot2", N{4}}, {"slot3", N{-1}}, {"slot4", N{-1}}, {"slot5", N{-1}},
                                                {"slot6", N{-1}}}),
                            row("OrbLineList", {{"chrId", N{5}}, {"lineNo", N{1}}, {"slot0", N{5}}, {"slot1", N{6}},
                                                {"slot2", N{-1}}, {"slot3", N{-1}}, {"slot4", N{-1}}, {"slot5", N{-1}},
                                                {"slot6", N{-1}}})});
        m_lines = std::make_unique<LumicoreLineTable>();
        m_app.getTables().lumicoreLine = m_lines.get();
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            // Slots are opened at level 1 so that quartz can be set at all; a rarer quartz asks
            // for more, as the level 3 needed by kLonely shows.
            area().quartzSlotLevel[5][slot] = 1;
        }
    }
    void TearDown() override {
        // The slot, magic and master-quartz pointers are cleared here as well, because single
        // tests point them at tables that live on their own stack.
        m_app.getTables().lumicoreLine = nullptr;
        m_app.getTables().slot = nullptr;
        m_app.getTables().magic = nullptr;
        m_app.getTables().masterQuartz = nullptr;
        InventoryFixture::TearDown();
    }
    std::unique_ptr<LumicoreLineTable> m_lines;
};

TEST_F(EquipFixture, EquippingMovesOneBetweenInventoryAndSlot) {
    (void)items().addPartyItem(kWeaponB, 1);
    // Slot 255 leaves the choice to the manager, and the weapon lands in slot 0.
    ASSERT_TRUE(items().setEquip(5, kWeaponB, 255, false));
    EXPECT_EQ(items().getEquip(5, 0), kWeaponB);
    EXPECT_EQ(items().getPartyItemCount(kWeaponB), 0u);
    EXPECT_EQ(party().count(), 0u) << "the emptied entry went with the sort";

    // The old weapon cannot go back onto a full stack: nothing changes.
    (void)items().addPartyItem(kWeaponA, 99);
    (void)items().addPartyItem(kWeaponB, 99);
    // Putting on kWeaponA would have to return kWeaponB to a stack already at 99. The snapshot
    // proves that the refusal comes before anything is taken, so kWeaponA is still at 99 too.
    const auto before = entries(party());
    EXPECT_FALSE(items().setEquip(5, kWeaponA, 0, false));
    EXPECT_EQ(items().getEquip(5, 0), kWeaponB);
    EXPECT_EQ(entries(party()), before);

    items().subPartyItem(kWeaponA, 99, true);
    // With keep set the item is required but not held any more, so the call fails and logs the id.
    // The two calls after it fail for a character number out of range and for an item without a
    // row.
    EXPECT_FALSE(items().setEquip(5, kWeaponA, 0, true)) << "keep needs one held";
    EXPECT_EQ(countLogged(1, "setEquip(): アイテムID[150] は所持していません\n"), 1u);
    EXPECT_FALSE(items().setEquip(64, kWeaponA, 0, false));
    EXPECT_FALSE(items().setEquip(5, kNoRow, 0, false));
}

TEST_F(EquipFixture, UnequippingReportsItsReason) {
    // The code tells the refusals apart: 0 for success, -1 for a slot out of range or an item
    // without a row, -3 for a full stack and -6 for a locked slot. Callers that show a reason
    // depend on these values.
    std::int16_t code = 0;
    EXPECT_TRUE(items().unequipItem(5, 4, false, &code)) << "an empty slot";
    EXPECT_EQ(code, 0);
    m_app.set_menu_chr_flag(5, 0x20000, -1);  // locks slots 6-8
    // Slot 6 is empty, and an empty slot alone would succeed as slot 4 did. The lock is therefore
    // tested before emptiness.
    EXPECT_FALSE(items().unequipItem(5, 6, false, &code));
    EXPECT_EQ(code, -6) << "locked, though empty";
    m_app.reset_menu_chr_flag(5, 0x20000, -1);
    EXPECT_FALSE(items().unequipItem(5, 10, false, &code));
    EXPECT_EQ(code, -1);
    area().equipment[5][2] = kWeaponA;
    (void)items().addPartyItem(kWeaponA, 99);
    EXPECT_FALSE(items().unequipItem(5, 2, false, &code));
    EXPECT_EQ(code, -3);
    EXPECT_TRUE(items().unequipItem(5, 2, true, &code)) << "forced";
    EXPECT_EQ(items().getEquip(5, 2), ItemManager::kNoItem);
    // Forcing gets past the full stack above but not past an item that has no row.
    area().equipment[5][3] = kNoRow;
    EXPECT_FALSE(items().unequipItem(5, 3, true, &code));
    EXPECT_EQ(code, -1);

    // One part makes a round trip: taken off slot 1 it is counted in the inventory, and set into
    // slot 2 it leaves it again. The third call then finds none held and logs that.
    area().vardanEquipment[1] = kVardanPart;
    EXPECT_TRUE(items().unequipVardan(1, false, &code));
    EXPECT_EQ(items().getPartyItemCount(kVardanPart), 1u);
    EXPECT_TRUE(items().setVardanEquip(2, kVardanPart));
    EXPECT_EQ(items().getPartyItemCount(kVardanPart), 0u);
    EXPECT_FALSE(items().setVardanEquip(0, kVardanPart));
    EXPECT_EQ(countLogged(1, "setVardanEquip(): アイテムID[520] は所持していません\n"), 1u);
}

TEST_F(EquipFixture, QuartzAndMasterQuartzInTheirSlots) {
    // The sub master slot never touches the inventory.
    ASSERT_TRUE(items().setQuartz(5, kMaster, 1, false));
    EXPECT_EQ(items().getPartyItemCount(kMaster), 0u);
    ASSERT_TRUE(items().setQuartz(5, kMaster, 1, false)) << "replaced, still without the inventory";
    EXPECT_EQ(items().getPartyItemCount(kMaster), 0u);

    (void)items().addPartyItem(kMaster, 1);
    ASSERT_TRUE(items().setQuartz(5, kMaster, 0, false));
    EXPECT_EQ(items().getPartyItemCount(kMaster), 0u);
    (void)items().addPartyItem(kMaster, 1);  // a full stack of 1
    // An ordinary item is refused when its stack is full, as kLonely is below. A master quartz
    // comes off regardless, and the count stays at 1 rather than rising to 2.
    EXPECT_TRUE(items().unequipQuartz(5, 0, false, false)) << "a master quartz is not refused by a full stack";
    EXPECT_EQ(items().getPartyItemCount(kMaster), 1u) << "the stack limit holds the count at 1";

    (void)items().addPartyItem(kLonely, 1);
    area().quartzSlotLevel[5][5] = 3;  // rarity 2 needs level 3
    ASSERT_TRUE(items().setQuartz(5, kLonely, 5, false));
    (void)items().addPartyItem(kLonely, 1);
    EXPECT_FALSE(items().unequipQuartz(5, 5, false, false)) << "its stack is full";
    // Slot 1 still holds the master quartz set at the start of the test, and the last argument
    // protects it.
    EXPECT_FALSE(items().unequipQuartz(5, 1, false, true)) << "keep-special keeps master quartz";
    EXPECT_TRUE(items().unequipQuartz(5, 5, true, false));
    EXPECT_EQ(items().getQuartz(5, 5), ItemManager::kNoItem);
    EXPECT_FALSE(items().setQuartz(5, kLonely, 9, false));

    // Written directly into the slot, so the inventory never held it. Clearing only empties the
    // slot, while unequipping would hand the quartz back. An item without a row is refused here as
    // well.
    area().quartz[5][6] = kQuartzFire;
    EXPECT_TRUE(items().clearQuartzSlot(5, 6));
    EXPECT_EQ(items().getQuartz(5, 6), ItemManager::kNoItem);
    EXPECT_EQ(items().getPartyItemCount(kQuartzFire), 0u) << "cleared, not returned";
    area().quartz[5][6] = kNoRow;
    EXPECT_FALSE(items().clearQuartzSlot(5, 6));
}

TEST_F(EquipFixture, ArtsFollowTheQuartzCarried) {
    writeRows("t_magic", {row("magic", {{"id", N{30}}, {"category", N{20}}}),
                          row("magic", {{"id", N{31}}, {"category", N{21}}}),
                          row("magic", {{"id", N{32}}, {"category", N{22}}}),
                          row("magic", {{"id", N{40}}, {"category", N{23}}})});
    MagicTable magic;
    m_app.getTables().magic = &magic;
    MasterQuartzTable masters;
    MasterQuartzRecord& record = masters.quartz[0];
    record.id = kMaster;
    // Each pair holds the two arts of one level, with 0xFFFF for none. At level 3 the first three
    // pairs apply: 30, then 31 and 30 again, then 40. The repeated 30 is entered once and 40 is
    // left out for its category 23, so {30, 31} remains. Art 32 would need level 4.
    const std::uint16_t arts[4][2] = {{30, 0xFFFF}, {31, 30}, {40, 0xFFFF}, {32, 0xFFFF}};
    for (std::uint16_t k = 0; k < 4; ++k) {
        record.levels[k].level = static_cast<std::uint16_t>(k + 1);
        record.levels[k].dataA = arts[k][0];
        record.levels[k].dataB = arts[k][1];
    }
    m_app.getTables().masterQuartz = &masters;
    area().findMasterQuartzRecord(kMaster)->level = 3;
    (void)items().addPartyItem(kMaster, 1);
    ASSERT_TRUE(items().setQuartz(5, kMaster, 0, false));
    EXPECT_EQ(std::vector<std::uint16_t>(area().arts[5].begin(), area().arts[5].end()),
              (std::vector<std::uint16_t>{30, 31}))
        << "levels 1-3 each once; 40 is a craft and level 4 is not reached";
    // Taking off the only quartz that grants arts must empty the list, since the arts are derived
    // from what is worn.
    EXPECT_TRUE(items().unequipQuartz(5, 0, false, false));
    EXPECT_EQ(area().arts[5].count(), 0u);
}

TEST_F(EquipFixture, SlotLevelsValuesAndMasterQuartzRecords) {
    // Levels are held within 1 to 4: 0 is raised to 1 and 7 lowered to 4. A slot number out of
    // range reads as 0, which no valid slot returns after a set.
    items().setQuartzSlotLevel(5, 3, 0);
    EXPECT_EQ(items().getQuartzSlotLevel(5, 3), 1);
    items().setQuartzSlotLevel(5, 3, 7);
    EXPECT_EQ(items().getQuartzSlotLevel(5, 3), 4);
    EXPECT_EQ(items().getQuartzSlotLevel(5, 9), 0);

    EXPECT_EQ(items().getSlotLineIndex(5, 4), 2u);
    EXPECT_EQ(items().getSlotLineIndex(5, 6), 1u);
    EXPECT_EQ(items().getSlotLineIndex(5, 7), 7u) << "in no line";
    EXPECT_EQ(items().getSlotLineIndex(5, 1), 7u);
    // The three arrays run in parallel, one entry per slot. Slots outside both lines get line -1
    // but are still listed. Only the first seven entries are compared.
    std::int16_t slots[9] = {}, elements[9] = {}, lines[9] = {};
    items().getQuartzSlotLayout(5, slots, elements, lines);
    const std::int16_t wantSlots[7] = {0, 1, 2, 3, 4, 5, 6};
    const std::int16_t wantLines[7] = {-1, -1, 0, 0, 0, 1, 1};
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(slots[n], wantSlots[n]) << n;
        EXPECT_EQ(lines[n], wantLines[n]) << n;
    }
    EXPECT_EQ(elements[4], 3) << "slot 4's fixed element";

    // Rows: character, level, base value, then a value per line position.
    writeRows("t_slot", {row("SlotEp", {{"value0", N{5}}, {"value1", N{1}}, {"value2", N{60000}}, {"value3", N{100}},
                                         {"value4", N{7}}, {"value5", N{3000}}}),
                         row("SlotEp", {{"value0", N{5}}, {"value1", N{2}}, {"value3", N{1000}}, {"value5", N{4000}}})});
    SlotTable slotTable;
    m_app.getTables().slot = &slotTable;
    // The position in the line selects the column after the base value: slot 2 is position 0 and
    // reads value3, slot 3 is position 1 and reads value4. Slot 7 has no position and gives 0.
    EXPECT_EQ(items().getSlotValue(5, 2, 2), 1000);
    EXPECT_EQ(items().getSlotValue(5, 3, 1), 7);
    EXPECT_EQ(items().getSlotValue(5, 7, 1), 0);
    // A slot adds the values of every level up to its own, which is why slot 4 at level 2 counts
    // both 3000 and 4000. Level 0 adds nothing, and slots 0 and 1 add nothing for lack of a line.
    // The sum is 67100, which leaves 1564 after subtracting 65536.
    area().quartzSlotLevel[5][4] = 2;  // position 2: 3000 + 4000
    area().quartzSlotLevel[5][2] = 1;  // position 0: 100
    area().quartzSlotLevel[5][3] = 0;
    area().quartzSlotLevel[5][5] = 0;
    area().quartzSlotLevel[5][6] = 0;
    EXPECT_EQ(items().getSlotValueTotal(5), static_cast<std::uint16_t>(60000 + 100 + 3000 + 4000))
        << "wraps at 16 bits";
    EXPECT_EQ(items().getSlotValueTotal(6), 0) << "no level-1 row";

    // Master quartz levels are held within 1 to 15, and the getters show the value after that
    // limit. For an item that is no master quartz the experience getters return 0.
    items().setMasterQuartzLevel(kMaster, 0, false);
    EXPECT_EQ(items().getMasterQuartzLevel(kMaster), 1u);
    items().setMasterQuartzLevel(kMaster, 20, false);
    EXPECT_EQ(items().getMasterQuartzLevel(kMaster), 15u);
    items().setMasterQuartzExp(kMaster, 1234, false);
    EXPECT_EQ(items().getMasterQuartzExp(kMaster), 1234u);
    EXPECT_EQ(items().getMasterQuartzExp(kPotion), 0u);
    EXPECT_EQ(items().getMasterQuartzExpToNext(kPotion), 0u);
}

}  // namespace
