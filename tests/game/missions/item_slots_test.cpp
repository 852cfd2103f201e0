// Equipment and quartz slots: which slot an item takes, the locks, every
// refusal of equipping and of setting a quartz in its order, the quartz
// lines and the slot queries.
#include "tests/game/missions/inventory_fixture.h"

#include <functional>

#include "game/tables/character_tables.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/text_tables.h"

namespace {

using namespace InventoryTest;

// Adds the quartz line table and opened quartz slots for character 5 to the inventory fixture. The
// other characters have no line header, which several tests use as a failing case.
class SlotFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Character 5: slot 2 fixed to element 5, slot 3 to element 4,
        // slots 4-8 any; line 0 is slots 2, 3, 4, line 1 slots 5, 6; 7 and 8
        // stand in no line.
        writeRows("t_orb", {row("BaseList", {{"chrId", N{5}}, {"lineCount", N{2}}, {"slotElement0", N{5}},
                                             {"slotElement1", N{4}}}),
                            row("OrbLineList", {{"chrId", N{5}}, {"lineNo", N{0}}, {"slot0", N{2}}, {"slot1", N{3}},
                                                {"slot2", N{4}}, {"slot3", N{-1}}, {"slot4", N{-1}}, {"slot5", N{-1}},
                                                {"slot6", N{-1}}}),
                            row("OrbLineList", {{"chrId", N{5}}, {"lineNo", N{1}}, {"slot0", N{5}}, {"slot1", N{6}},
                                                {"slot2", N{-1}}, {"slot3", N{-1}}, {"slot4", N{-1}}, {"slot5", N{-1}},
                                                {"slot6", N{-1}}})});
        // Built after the rows are written, since the constructor is given nothing else to read
        // from.
        m_lines = std::make_unique<LumicoreLineTable>();
        m_app.getTables().lumicoreLine = m_lines.get();
        // Level 1 opens a slot but does not admit every quartz: kQuartzFire has rarity 2 and is
        // refused with -8 until a test raises the level.
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            area().quartzSlotLevel[5][slot] = 1;
        }
    }
    // The application outlives neither table safely on its own pointers, so both are cleared
    // before the base class tears down. charData may point to a table that was local to a test
    // body and is already gone by now.
    void TearDown() override {
        m_app.getTables().lumicoreLine = nullptr;
        m_app.getTables().charData = nullptr;
        InventoryFixture::TearDown();
    }
    // Owns the line table; the application's table set is handed the plain pointer.
    std::unique_ptr<LumicoreLineTable> m_lines;
};

TEST_F(SlotFixture, SlotsOfCategories) {
    // 255 is the answer for a category that has no equipment slot, here quartz.
    const std::pair<std::uint8_t, std::uint32_t> table[] = {{150, 0}, {190, 1}, {191, 2}, {192, 3},
                                                            {193, 5}, {194, 6}, {195, 9}, {200, 255}};
    for (const auto& [category, slot] : table) {
        EXPECT_EQ(ItemManager::getEquipSlotOfCategory(category), slot) << int(category);
    }
    // Category 192 takes the free one of slots 3 and 4.
    const ItemData* ring = items().getItemData(kRing);
    EXPECT_EQ(items().getEquipSlotForItem(ring, 5), 3u);
    // Filling slot 3 pushes the ring to slot 4. Once slot 4 holds a ring as well, neither is free,
    // and the slot with the same item is preferred.
    area().equipment[5][3] = kAmulet1;
    EXPECT_EQ(items().getEquipSlotForItem(ring, 5), 4u);
    area().equipment[5][4] = kRing;
    EXPECT_EQ(items().getEquipSlotForItem(ring, 5), 4u) << "the slot that holds it";
    m_app.set_menu_chr_flag(5, 0x4000, -1);
    EXPECT_EQ(items().getEquipSlotForItem(ring, 5), 4u) << "slot 3 locked";
    // Category 194 takes the slot whose item shares an element bit.
    area().equipment[5][7] = kAmulet2;
    // kAmulet6 shares an element bit with the kAmulet2 in slot 7, so it must replace that one;
    // kAmulet1 shares none and takes slot 6, the first of the category.
    EXPECT_EQ(items().getEquipSlotForItem(items().getItemData(kAmulet6), 5), 7u);
    EXPECT_EQ(items().getEquipSlotForItem(items().getItemData(kAmulet1), 5), 6u);
    // An item without a slot gives -1 as an unsigned value, not the 255 that the category lookup
    // uses.
    EXPECT_EQ(items().getEquipSlotForItem(items().getItemData(kPotion), 5), static_cast<std::uint32_t>(-1));
}

TEST_F(SlotFixture, LocksCoverTheirSlots) {
    // One flag locks slots 6, 7 and 8 together, the three that accessories of category 194 can
    // take.
    m_app.set_menu_chr_flag(5, 0x20000, -1);
    for (std::uint32_t slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(items().isEquipSlotLocked(5, slot), slot >= 6 && slot <= 8) << slot;
    }
    EXPECT_FALSE(items().isEquipSlotLocked(5, 10));
    // This flag covers quartz slots 2 to 8. Slot 9 is out of range and answers false just like an
    // unlocked slot, so only the logged message tells them apart.
    m_app.set_menu_chr_flag(5, 0x800000, -1);
    EXPECT_FALSE(items().checkQuartzLock(5, 1));
    EXPECT_TRUE(items().checkQuartzLock(5, 2));
    EXPECT_TRUE(items().checkQuartzLock(5, 8));
    EXPECT_FALSE(items().checkQuartzLock(5, 9));
    EXPECT_EQ(countLogged(1, "ItemManager::checkQuartzLock スロットIDが正しくありません。\n"), 1u);
}

TEST_F(SlotFixture, EquippingRefusesInOrder) {
    (void)items().addPartyItem(kWeaponA, 1);
    // A character fits a group when their masks share a bit: character 6 has mask 2 like the group
    // and may equip, character 5 has mask 1 and gets -2. The group code 0xF105 is written as a
    // signed 16-bit number, 61701 - 65536 = -3835.
    writeRows("t_chrdata", {row("CheckEquipFlag", {{"id", N{5}}, {"mask", N{1}}}),
                            row("CheckEquipFlag", {{"id", N{6}}, {"mask", N{2}}}),
                            row("CheckEquipFlag", {{"id", N{static_cast<std::int16_t>(0xF105)}}, {"mask", N{2}}})});
    // Created here but not installed: the case for a missing character table must run first, and
    // the next case sets the pointer.
    CharDataTable chars;
    // The arrange step changes the shared state just before the check, and slot 255 leaves the
    // choice of slot to the manager.
    struct Case {
        const char* rule;
        std::function<void()> arrange;
        std::uint32_t character;
        std::uint16_t id;
        std::uint32_t slot;
        bool force;
        std::int32_t code;
    };
    // The cases build on one another: what one arranges stays in place for the next, so they
    // cannot be reordered or run alone. The force flag waives the need to hold the item, as
    // kStyled shows with -8 unforced and 1 forced, but the group and shared-element refusals still
    // apply to forced calls.
    const Case cases[] = {
        {"no such character", [] {}, 64, kWeaponA, 255, false, -1},
        {"no row", [] {}, 5, kNoRow, 255, false, -1},
        {"no equipment slot", [] {}, 5, kPotion, 255, false, -4},
        {"another character's", [] {}, 5, kOwnedByThree, 255, true, -4},
        {"a group without the character table", [] {}, 5, kAccessoryGroup, 6, true, -1},
        {"a group the character is not in", [&] { m_app.getTables().charData = &chars; }, 5, kAccessoryGroup, 6, true,
         -2},
        {"a group the character is in", [] {}, 6, kAccessoryGroup, 6, true, 1},
        {"an element shared within slots 6-8", [&] { area().equipment[5][8] = kAmulet2; }, 5, kAmulet6, 6, true, -5},
        {"a locked slot", [&] { m_app.set_menu_chr_flag(5, 0x800, -1); }, 5, kWeaponA, 255, false, -6},
        {"a held item without a row", [&] {
             // Lifts the lock left by the case before, which would otherwise answer -6 first.
             m_app.reset_menu_chr_flag(5, 0x800, -1);
             area().equipment[5][0] = kNoRow;
         },
         5, kWeaponA, 0, false, -1},
        {"a held item that would not fit back", [&] {
             // Equipping would send kWeaponB back to the inventory, where its stack already stands
             // at 99, so there is no room and the swap is refused.
             area().equipment[5][0] = kWeaponB;
             (void)party().pushBack({kWeaponB, 99, 0, 0});
         },
         5, kWeaponA, 0, false, -3},
        {"not in the inventory", [&] { area().equipment[5][0] = ItemArea::kNoItem; }, 5, kStyled, 0, false, -8},
        {"forced", [] {}, 5, kStyled, 0, true, 1},
        {"held", [] {}, 5, kWeaponA, 0, false, 1},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(items().canEquip(c.character, c.id, c.slot, c.force), c.code) << c.rule;
    }
    // The refusal comes from the missing slot and not from the owner, as character 3 is the owner;
    // the next test covers ownership with an item that does have a slot.
    EXPECT_EQ(items().canEquip(3, kOwnedByThree, 255, true), -4) << "an owned plain item has no slot";
}

TEST_F(SlotFixture, AnOwnerBelow64IsThatCharacterOnly) {
    // Category 150 gives item 800 a slot, so the owner is the one thing that separates the two
    // calls. Both are forced because the item is not in the inventory.
    writeRows("t_item", {item(800, 150, 9, {{"ownerId", N{3}}})});
    ItemTable owned;
    m_app.getTables().item = &owned;
    EXPECT_EQ(items().canEquip(4, 800, 255, true), -2);
    EXPECT_EQ(items().canEquip(3, 800, 255, true), 1);
    // Puts the fixture's table back before the local one is destroyed.
    m_app.getTables().item = m_items.get();
}

TEST_F(SlotFixture, SettingAQuartzRefusesInOrder) {
    // Two of each are held, so the last check, -11 for a quartz not in the inventory, cannot hide
    // the refusal a case is about.
    for (const std::uint16_t id : {kQuartzFire, kGroupA, kGroupB, kCompound12, kUniqueEffectA, kUniqueEffectB}) {
        (void)items().addPartyItem(id, 2);
    }
    struct Case {
        const char* rule;
        std::function<void()> arrange;
        std::uint32_t character;
        std::uint16_t id;
        std::uint32_t slot;
        std::int32_t code;
    };
    // As with equipping, the state carries over from case to case. Slots 0 and 1 are accepted
    // before anything else is looked at, even for character 64 or an id without a row. Compound 12
    // is made of 3, 5 and 1: slot 2 is fixed to 5 and takes it, slot 3 is fixed to 4 and does not,
    // and a slot of any element refuses it too. Three cases expect 65535, not -1, so a caller
    // testing for negative codes would miss them.
    const Case cases[] = {
        {"slot 0 whatever the quartz", [] {}, 64, kNoRow, 0, 1},
        {"slot 1 whatever the quartz", [] {}, 64, kPotion, 1, 1},
        {"no such character", [] {}, 64, kQuartzFire, 4, -1},
        {"no row", [] {}, 5, kNoRow, 4, -1},
        {"not a quartz", [] {}, 5, kPotion, 4, -6},
        {"no line header", [] {}, 6, kQuartzFire, 4, -1},
        {"a locked slot", [&] { m_app.set_menu_chr_flag(5, 0x800000, -1); }, 5, kQuartzFire, 4, -9},
        {"slot 9", [&] { m_app.reset_menu_chr_flag(5, 0x800000, -1); }, 5, kQuartzFire, 9, -7},
        {"a closed slot", [&] { area().quartzSlotLevel[5][8] = 0; }, 5, kQuartzFire, 8, -7},
        {"another fixed element", [] {}, 5, kQuartzFire, 2, -2},
        {"a compound of the slot's element", [&] { area().quartzSlotLevel[5][2] = 1; }, 5, kCompound12, 2, 1},
        {"a compound without it", [] {}, 5, kCompound12, 3, -2},
        {"a compound in a slot of any element", [] {}, 5, kCompound12, 4, -2},
        {"already set", [&] { area().quartz[5][7] = kQuartzFire; }, 5, kQuartzFire, 4, -3},
        {"a group quartz outside every line", [&] { area().quartz[5][7] = ItemArea::kNoItem; }, 5, kGroupA, 7, 65535},
        {"a group quartz beside another", [&] { area().quartz[5][6] = kGroupB; }, 5, kGroupA, 5, -4},
        {"a row-less quartz in the line", [&] { area().quartz[5][6] = kNoRow; }, 5, kGroupA, 5, 65535},
        {"two of one element with the unique effects", [&] {
             // Empties slot 6 so that the quartz without a row is gone, then sets the second
             // unique effect in slot 7, outside every line: this rule looks beyond the line of the
             // slot.
             area().quartz[5][6] = ItemArea::kNoItem;
             area().quartz[5][7] = kUniqueEffectB;
         },
         5, kUniqueEffectA, 4, -10},
        {"a slot below the rarity", [&] { area().quartz[5][7] = ItemArea::kNoItem; }, 5, kQuartzFire, 4, -8},
        {"a held quartz without a row", [&] {
             // Level 3 clears the rarity check for a quartz of rarity 2; without it the case would
             // stop at -8 and not reach the quartz being replaced.
             area().quartzSlotLevel[5][4] = 3;
             area().quartz[5][4] = kNoRow;
         },
         5, kQuartzFire, 4, 65535},
        {"a held quartz that would not fit back", [&] {
             // The inventory already has one kLonely, and a second does not fit, so the quartz in
             // the slot could not be returned.
             area().quartz[5][4] = kLonely;
             (void)party().pushBack({kLonely, 1, 0, 0});
         },
         5, kQuartzFire, 4, -5},
        {"not in the inventory", [&] { area().quartz[5][4] = ItemArea::kNoItem; }, 5, 4148, 4, -11},
        {"allowed", [] {}, 5, kQuartzFire, 4, 1},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(items().canSetQuartz(c.character, c.id, c.slot), c.code) << c.rule;
    }
}

TEST_F(SlotFixture, OpeningQuartzSlotsFollowsTheLines) {
    // Closes the slots that SetUp opened, so that the openable ones follow from the lines alone.
    for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
        area().quartzSlotLevel[5][slot] = 0;
    }
    // Slots 0 and 1 need nothing before them, and 2 and 5 are the first of their lines. Slots 3, 4
    // and 6 wait for the slot before them, and 7 and 8 belong to no line.
    const bool expected[9] = {true, true, true, false, false, true, false, false, false};
    for (std::uint32_t slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(items().isQuartzSlotOpenable(5, slot), expected[slot]) << slot;
    }
    area().quartzSlotLevel[5][2] = 1;
    EXPECT_TRUE(items().isQuartzSlotOpenable(5, 3)) << "the slot before it is open";
    EXPECT_FALSE(items().isQuartzSlotOpenable(5, 4));
    EXPECT_FALSE(items().isQuartzSlotOpenable(5, 9));
    EXPECT_FALSE(items().isQuartzSlotOpenable(64, 2));
    EXPECT_FALSE(items().isQuartzSlotOpenable(6, 2)) << "no line header";
}

TEST_F(SlotFixture, ElementMarks) {
    // Element names sit at text id 323 + element, so 3 is 326, fire. Texts 291 and 292 are the
    // brackets, used for compounds and not for a single element.
    writeRows("t_text", {row("TextTableData", {{"id", N{291}}, {"text", S("(")}}),
                         row("TextTableData", {{"id", N{292}}, {"text", S(")")}}),
                         row("TextTableData", {{"id", N{324}}, {"text", S("earth")}}),
                         row("TextTableData", {{"id", N{326}}, {"text", S("fire")}}),
                         row("TextTableData", {{"id", N{328}}, {"text", S("time")}})});
    TextTable texts;
    m_app.getTables().text = &texts;
    char mark[64];
    items().getElementMark(3, mark, sizeof mark);
    EXPECT_STREQ(mark, "#34I");
    items().getElementMark(12, mark, sizeof mark);
    EXPECT_STREQ(mark, "#338I(firetimeearth)") << "compound 12 is 3, 5, 1";
    items().getElementMark(14, mark, sizeof mark);
    EXPECT_STREQ(mark, "#47I(time)") << "14 is 5, 4, 7: only 5 has a text here";
    items().getElementMark(9, mark, sizeof mark);
    EXPECT_STREQ(mark, "#0I");
    // Eight bytes hold seven characters and the terminator, so the mark ends inside the first
    // name.
    char small[8];
    items().getElementMark(12, small, sizeof small);
    EXPECT_STREQ(small, "#338I(f") << "cut to the caller's buffer";
    std::uint8_t parts[3];
    EXPECT_EQ(ItemManager::getElementList(9, parts), 0u);
    m_app.getTables().text = nullptr;
}

TEST_F(SlotFixture, SlotQueries) {
    // Slots 9 and 8 are the last valid equipment and quartz slots, so the reads one further must
    // answer 9999.
    area().equipment[5][9] = kAccessoryOwn;
    area().quartz[5][8] = kQuartzFire;
    EXPECT_EQ(items().getEquip(5, 9), kAccessoryOwn);
    EXPECT_EQ(items().getEquip(5, 10), 9999);
    EXPECT_EQ(items().getQuartz(5, 8), kQuartzFire);
    EXPECT_EQ(items().getQuartz(5, 9), 9999);
    EXPECT_EQ(items().findEquipSlotIndex(5, kAccessoryOwn), 9);
    EXPECT_EQ(items().findEquipSlotIndex(5, kPotion), -1);
    std::uint32_t slot = 0;
    // The third argument names the slot to look in, and 255 means any: the quartz is in slot 8, so
    // asking for slot 7 fails.
    EXPECT_TRUE(items().findQuartzSlot(5, kQuartzFire, 255, &slot));
    EXPECT_EQ(slot, 8u);
    EXPECT_FALSE(items().findQuartzSlot(5, kQuartzFire, 7, &slot));
    std::uint16_t who = 0;
    EXPECT_TRUE(items().findCharacterWithQuartz(kQuartzFire, 255, &who));
    EXPECT_EQ(who, 5);
    EXPECT_FALSE(items().findCharacterWithQuartz(kGroupA, 255, &who));
    // A failed search overwrites the 5 from the call before with 0xFFFF, so the old result does
    // not linger.
    EXPECT_EQ(who, 0xFFFF);
    EXPECT_TRUE(items().hasEquipped(5, kAccessoryOwn));
    EXPECT_FALSE(items().hasEquippedOfKind(5, 0)) << "kind 0 never matches";
    EXPECT_TRUE(items().clearEquipSlot(5, 9));
    EXPECT_EQ(items().getEquip(5, 9), 9999);
    // Slot 9 was emptied just above and the row is still found, so this looks through the item
    // table by owner and category and not through what is worn.
    EXPECT_EQ(items().findOwnedItemRow(3, 194), items().getItemData(kAccessoryOwn));
    EXPECT_EQ(items().findOwnedItemRow(3, 193), nullptr);

    area().equipment[5][0] = kStyled;
    EXPECT_TRUE(items().hasStyleVariantEquip(5));
    area().equipment[5][0] = kWeaponA;
    EXPECT_FALSE(items().hasStyleVariantEquip(5));
    EXPECT_EQ(items().countQuartzEquipped(9999, true), 0u);
    // 9999 here means that the id has no row and is not a count; the empty id itself gives 0.
    EXPECT_EQ(items().countQuartzEquipped(kNoRow, true), 9999u);
}

TEST_F(SlotFixture, CountingEquippedItems) {
    (void)m_app.addPartyMember(5);
    // One item of each sort is placed in its own table, so a count of 1 shows that the right table
    // was searched.
    area().equipment[5][0] = kWeaponA;
    area().quartz[5][3] = kQuartzFire;
    area().vardanEquipment[1] = kVardanPart;
    EXPECT_EQ(items().countEquipped(kWeaponA, false), 1u);
    EXPECT_EQ(items().countEquipped(kQuartzFire, false), 1u) << "quartz count in quartz slots";
    EXPECT_EQ(items().countEquipped(kVardanPart, false), 1u);
    // 9999 marks an item that cannot be counted, so it must be tested for before the result is
    // added to other counts.
    EXPECT_EQ(items().countEquipped(kPotion, false), 9999u) << "no equipment slot";
    EXPECT_EQ(items().countEquipped(kNoRow, false), 9999u);
    EXPECT_EQ(items().countEquipped(9999, false), 9999u);
    // A member that the camp rules count as available counts twice.
    m_app.set_menu_chr_flag(5, 0x100, -1);
    // One weapon is counted once through the party and once through the available characters, 1 +
    // 1 = 2.
    EXPECT_EQ(items().countEquipped(kWeaponA, true), 2u);
}

}  // namespace
