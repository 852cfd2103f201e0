// The equipment, arts and craft commands on the application's real
// inventory with tables written by tools/tbl: equipment and Lumicore slots
// through the character's slot map, the master-quartz records and
// preference lists, arts and crafts, and a running battle's actor lists.
#include "game/app/kx3_app_save_areas.h"
#include "game/battle/battle_proc.h"
#include "tests/game/battle/battle_fighter.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptCommandFixture;
using N = std::int64_t;
using S = std::string;

// Both weapons get category 150 in SetUp. That the first weapon's id is 150 too is a coincidence,
// so the two numbers must not be mixed up when a script line is read.
constexpr std::uint16_t kWeapon = 150;
constexpr std::uint16_t kWeapon2 = 151;
constexpr std::uint16_t kQuartz = 4000;
constexpr std::uint16_t kQuartz2 = 4001;
constexpr std::uint16_t kCraftMaster = 3570;     // first of neither list
constexpr std::uint16_t kListAFirst = 3600;  // list A's first
constexpr std::uint16_t kListBFirst = 3602;  // list B's first
constexpr std::uint16_t kCharacter = 5;
constexpr std::uint16_t kCloneId = 200;  // resolves to character 5

TblTool::Row row(const char* kind, TblTool::NamedValues values) { return TblTool::schemaRow(kind, values); }

TblTool::Row craftItem(N id, N category, const char* kind = "item") {
    return row(kind, {{"id", id}, {"ownerId", N{0xFFFF}}, {"category", category}, {"stackMax", N{99}},
                      {"name", S("item ") + std::to_string(id)}});
}

// The learn value goes into magicValueA, which is compared with the character's level when crafts
// are learned by level. kind is the category that separates arts (20 to 22), crafts (23 and 30),
// S-crafts (31) and brave orders (32).
TblTool::Row magic(N id, N owner, N kind, N learn) {
    return row("magic", {{"id", id}, {"ownerId", owner}, {"category", kind}, {"magicValueA", learn},
                         {"name", S("magic ") + std::to_string(id)}});
}

// Builds one line of character 5's slot map. Unused places up to seven are filled with -1, so
// line(0, {4, 2}) gives 4, 2 and five times -1. The order given is the order in which mapped
// numbers are counted.
TblTool::Row line(N number, std::initializer_list<N> slots) {
    TblTool::NamedValues values = {{"chrId", N{kCharacter}}, {"lineNo", number}};
    int k = 0;
    for (N slot : slots) {
        values.emplace_back("slot" + std::to_string(k++), slot);
    }
    for (; k < 7; ++k) {
        values.emplace_back("slot" + std::to_string(k), N{-1});
    }
    return row("OrbLineList", values);
}

class EquipCraftCommandsTest : public ScriptCommandFixture {
protected:
    EquipCraftCommandsTest() : ScriptCommandFixture("equip") {}
    // The table files must be written before the table objects are made, because the objects are
    // built without arguments and receive no rows from here. The application then gets plain
    // pointers to them, while the fixture keeps ownership.
    void SetUp() override {
        ScriptFixture::SetUp();
        std::vector<TblTool::Row> items = {craftItem(kWeapon, 150), craftItem(kWeapon2, 150),
                                           craftItem(kQuartz, 200, "item_q"), craftItem(kQuartz2, 200, "item_q")};
        // These eighty ids, 3570 to 3649, are the master quartz and share category 201.
        for (N id = 3570; id <= 3649; ++id) {
            items.push_back(craftItem(id, 201));
        }
        writeTable("t_item", items);
        // The slot map of character 5: the master slots, then line 0's
        // slots 4 and 2, then line 1's slot 6.
        writeTable("t_orb", {row("BaseList", {{"chrId", N{kCharacter}}, {"lineCount", N{2}}}), line(0, {4, 2}),
                             line(1, {6})});
        writeTable("t_status", {row("status_p", {{"chrId", N{kCharacter}}, {"name", S("chr005")}})});
        writeTable("t_magic", {magic(20, 0xFFFF, 20, 0), magic(21, 0xFFFF, 22, 0), magic(23, 0xFFFF, 23, 0),
                               magic(145, 0xFFFF, 21, 0), magic(146, 0xFFFF, 20, 0),
                               magic(3000, kCharacter, 23, 5), magic(3010, kCharacter, 30, 20),
                               magic(5000, kCharacter, 31, 0), magic(5001, kCharacter, 31, 0),
                               magic(6000, kCharacter, 32, 1)});
        m_items = std::make_unique<ItemTable>();
        m_lines = std::make_unique<LumicoreLineTable>();
        m_status = std::make_unique<StatusTable>();
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().item = m_items.get();
        m_app.getTables().lumicoreLine = m_lines.get();
        m_app.getTables().status = m_status.get();
        m_app.getTables().magic = m_magic.get();
        // Only character 5 gets open slots at level 1. Other characters stay at 0, which the slot
        // state test relies on for character 4.
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            area().quartzSlotLevel[kCharacter][slot] = 1;
        }
        m_field.addCharacter(kCharacter);
        // With clone mode on, the field resolves id 200 to character 5, so scripts can name the
        // character by either number.
        m_field.m_cloneMode = true;
        m_field.m_clones[kCloneId] = kCharacter;
    }
    // The tables are members of this class and are destroyed before the members of the base class.
    // The application's pointers are therefore cleared first, so that it never holds a table that
    // is gone.
    void TearDown() override {
        m_app.getTables().item = nullptr;
        m_app.getTables().lumicoreLine = nullptr;
        m_app.getTables().status = nullptr;
        m_app.getTables().magic = nullptr;
        ScriptFixture::TearDown();
    }
    void writeTable(const char* name, std::vector<TblTool::Row> rows) {
        TblTool::Table table;
        table.rows = std::move(rows);
        writeFile(std::string("data/text/dat/") + name + ".tbl", TblTool::writeTable(table));
    }
    std::vector<std::uint16_t> list(const MagicIdList& ids) { return {ids.begin(), ids.end()}; }

    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<LumicoreLineTable> m_lines;
    std::unique_ptr<StatusTable> m_status;
    std::unique_ptr<MagicTable> m_magic;
};

TEST_F(EquipCraftCommandsTest, EquipmentSlotsThroughTheInventory) {
    (void)items().addPartyItem(kWeapon, 2);
    // A resolved field character above 63 stands for its own id.
    (void)run("  equip 0 200 150 255 0");
    EXPECT_EQ(items().getEquip(kCharacter, 0), kWeapon) << "slot 255: the category's slot";
    // Two were added and one is now worn.
    EXPECT_EQ(items().getPartyItemCount(kWeapon), 1u);
    // Sub-command 7 answers with the id worn in a slot; for an empty slot the script gets 9999, as
    // the later query shows.
    EXPECT_EQ(run("  equip 7 5 0"), kWeapon);
    EXPECT_EQ(run("  equip 2 65535 150"), 1) << "any character";
    // Character 4 wears nothing, so the same question that held for any character fails for this
    // one.
    EXPECT_EQ(run("  equip 2 4 150"), 0);
    (void)run("  equip 1 5 255");
    EXPECT_EQ(items().getEquip(kCharacter, 0), KX3App::kNoItem);
    EXPECT_EQ(items().getPartyItemCount(kWeapon), 2u) << "back into the inventory";
    EXPECT_EQ(run("  equip 7 5 0"), 9999);

    // With the ownership flag an item the party lacks is refused.
    (void)run("  equip 0 5 151 0 1");
    // The last operand asks for ownership. The party holds no 151, so the slot stays empty and no
    // item is created.
    EXPECT_EQ(items().getEquip(kCharacter, 0), KX3App::kNoItem);
    // 11 empties without giving back, for every character and slot.
    area().equipment[3][0] = kWeapon2;
    // The weapons are written straight into the save area, past the inventory. The party count is
    // therefore 0 before the command, and a count of 0 afterwards proves that nothing was handed
    // back.
    area().equipment[kCharacter][0] = kWeapon2;
    (void)run("  equip 11 65535 255");
    EXPECT_EQ(items().getEquip(3, 0), KX3App::kNoItem);
    EXPECT_EQ(items().getEquip(kCharacter, 0), KX3App::kNoItem);
    EXPECT_EQ(items().getPartyItemCount(kWeapon2), 0u);
}

TEST_F(EquipCraftCommandsTest, LumicoreSlotsGoThroughTheSlotMapWhenAsked) {
    (void)items().addPartyItem(kQuartz, 1);
    (void)items().addPartyItem(kQuartz2, 1);
    // Slot 2 mapped is the first slot of line 0: slot 4.
    (void)run("  equip 3 5 4000 2 0 1\n  equip 3 5 4001 2 0 0");
    // Mapped numbers count the two master slots first and then the lines: 2 is slot 4, 3 is slot
    // 2, 4 is slot 6, and 7 does not exist.
    EXPECT_EQ(items().getQuartz(kCharacter, 4), kQuartz);
    // Without the mapping flag the 2 is the slot itself, so the same number reaches two different
    // slots in one script.
    EXPECT_EQ(items().getQuartz(kCharacter, 2), kQuartz2);
    EXPECT_EQ(run("  equip 9 5 2 1"), kQuartz);
    EXPECT_EQ(run("  equip 9 5 2 0"), kQuartz2);
    EXPECT_EQ(run("  equip 9 5 7 1"), 9999) << "a slot the map lacks";
    // Sub-command 5 asks whether a quartz sits in a slot. 4000 is in slot 4, so it is found
    // through mapped number 2 and not through plain slot 2.
    EXPECT_EQ(run("  equip 5 5 4000 2 1"), 1);
    EXPECT_EQ(run("  equip 5 5 4000 2 0"), 0);
    // 65535 and 255 widen the question to any character and any slot.
    EXPECT_EQ(run("  equip 5 65535 4001 255 0"), 1);

    (void)run("  equip 4 5 2 1");
    EXPECT_EQ(items().getQuartz(kCharacter, 4), KX3App::kNoItem);
    EXPECT_EQ(items().getPartyItemCount(kQuartz), 1u) << "back into the inventory";
    // 254 keeps the master quartz; 255 takes it too.
    area().quartz[kCharacter][0] = kCraftMaster;
    (void)run("  equip 4 5 254 0");
    // Slot 0 is the master slot, and 254 passes over it.
    EXPECT_EQ(items().getQuartz(kCharacter, 0), kCraftMaster);
    (void)run("  equip 4 5 255 0");
    EXPECT_EQ(items().getQuartz(kCharacter, 0), KX3App::kNoItem);
    EXPECT_EQ(items().getQuartz(kCharacter, 2), KX3App::kNoItem);
    // 12 empties without giving back.
    area().quartz[kCharacter][6] = kQuartz;
    (void)run("  equip 12 5 4 1");
    EXPECT_EQ(items().getQuartz(kCharacter, 6), KX3App::kNoItem) << "slot 4 mapped is line 1's slot 6";
    EXPECT_EQ(items().getPartyItemCount(kQuartz), 1u) << "not given back";
}

TEST_F(EquipCraftCommandsTest, SlotStatesRiseUnlessForcedAndStayWithinOneToFour) {
    struct Case {
        const char* line;
        std::uint32_t slot;
        std::uint16_t before;
        std::uint16_t after;
    };
    // The operands are character, slot, level, force and mapping. In the fourth line level 9 is
    // forced into slot 3 and held at 4.
    const Case cases[] = {
        {"  equip 6 5 3 3 0 0", 3, 1, 3},     // raised
        {"  equip 6 5 3 2 0 0", 3, 3, 3},     // never lowered without force
        {"  equip 6 5 3 2 1 0", 3, 3, 2},     // forced
        {"  equip 6 5 3 9 1 0", 3, 3, 4},     // capped at 4
        {"  equip 6 5 3 0 1 0", 3, 3, 1},     // 0 gives 1
        {"  equip 6 5 2 3 0 1", 4, 1, 3},     // mapped: slot 4
        {"  equip 6 200 6 2 0 0", 6, 1, 2},   // a resolved character
        {"  equip 6 4 6 2 0 0", 6, 1, 1},     // character 4 has no status row (slot of 5 untouched)
    };
    for (const Case& c : cases) {
        // The starting level is set anew for each case, so no case depends on the one before it.
        area().quartzSlotLevel[kCharacter][c.slot] = c.before;
        (void)run(c.line);
        // Character 5 is read even when the line names character 4, which shows that a refused
        // character does not change another one's slot.
        EXPECT_EQ(items().getQuartzSlotLevel(kCharacter, c.slot), c.after) << c.line;
    }
    (void)run("  equip 6 65535 255 2 0 0");
    // Not every slot ends at exactly 2: slot 4 still has the 3 from the mapped case, and an
    // unforced 2 does not lower it.
    for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
        EXPECT_GE(items().getQuartzSlotLevel(kCharacter, slot), 2) << slot;
    }
    EXPECT_EQ(area().quartzSlotLevel[4][0], 0) << "no status row, no change";
}

TEST_F(EquipCraftCommandsTest, MasterQuartzRecordsAndTheBestMasterQuartz) {
    (void)run("  equip 8 3571 5 0");
    // Sub-command 8 takes the id, the level and the force flag; sub-command 10 further down takes
    // experience in the same way.
    EXPECT_EQ(items().getMasterQuartzLevel(3571), 5u);
    (void)run("  equip 8 3571 3 0");
    EXPECT_EQ(items().getMasterQuartzLevel(3571), 5u) << "never lowered without force";
    (void)run("  equip 8 3571 3 1");
    EXPECT_EQ(items().getMasterQuartzLevel(3571), 3u);
    (void)run("  equip 8 9999 2 0");
    EXPECT_EQ(items().getMasterQuartzLevel(3572), 2u) << "9999: every record";
    // The unforced 2 for every record leaves the 3 of this one alone.
    EXPECT_EQ(items().getMasterQuartzLevel(3571), 3u);
    (void)run("  equip 10 3573 500 0\n  equip 10 3573 200 0");
    EXPECT_EQ(items().getMasterQuartzExp(3573), 500u) << "never lowered without force";
    (void)run("  equip 10 3573 200 1");
    EXPECT_EQ(items().getMasterQuartzExp(3573), 200u);

    (void)run("  equip 13 0");
    EXPECT_TRUE(logged(6, "equip_best_master_quartz()はQuenvale no Torvik用に調整されていません\n"));

    // The first choice when held; else the list's first held id.
    struct Case {
        std::uint16_t list;
        std::uint16_t worn;
    };
    // Neither run holds the first choice, 3649, so the list decides. Both list heads are in the
    // inventory, and only the list value separates them: 1 takes list B, while 0 and 2 take list
    // A.
    for (const Case& c : {Case{0, kListAFirst}, Case{1, kListBFirst}, Case{2, kListAFirst}}) {
        area().quartz[kCharacter][0] = KX3App::kNoItem;
        // The slot and the inventory are emptied in each round, so a quartz from the round before
        // can neither stay worn nor be found.
        items().clearPartyItems();
        (void)items().addPartyItem(kListAFirst, 1);
        (void)items().addPartyItem(kListBFirst, 1);
        (void)run("  equip 15 5 3649 " + std::to_string(c.list));
        EXPECT_EQ(items().getQuartz(kCharacter, 0), c.worn) << "list value " << c.list;
    }
    area().quartz[kCharacter][0] = KX3App::kNoItem;
    (void)items().addPartyItem(3649, 1);
    (void)run("  equip 15 5 3649 1");
    // 3649 is now held and wins over list B, although that list's first entry is held too.
    EXPECT_EQ(items().getQuartz(kCharacter, 0), 3649);
    // 14: B into the second slot when A is worn first, else A.
    MasterQuartzTable masters;
    // This table is a local object, and TearDown does not reset its pointer. The test therefore
    // takes it back from the application before the object goes out of scope.
    masters.quartz[0].id = 3649;
    m_app.getTables().masterQuartz = &masters;
    (void)run("  equip 14 5 3649 3575");
    // 3649 is worn in slot 0 and is also the first id given, so the second id goes into slot 1.
    EXPECT_EQ(items().getQuartz(kCharacter, 1), 3575);
    (void)run("  equip 14 5 3600 3575");
    // Slot 0 still holds 3649, not 3600, so this time the first id itself goes into slot 1.
    EXPECT_EQ(items().getQuartz(kCharacter, 1), 3600);
    m_app.getTables().masterQuartz = nullptr;
}

TEST_F(EquipCraftCommandsTest, ArtsAreLearnedByCategoryAndCleared) {
    (void)run("  arts 0 5 20\n  arts 0 5 23\n  arts 0 5 20\n  arts 0 200 21");
    EXPECT_EQ(list(items().getArtList(kCharacter)), (std::vector<std::uint16_t>{20, 21}))
        << "categories 20-22 once; a craft is no art";
    (void)run("  arts 1 5 20");
    // Forgetting one art keeps the rest, and 21 alone remains.
    EXPECT_EQ(list(items().getArtList(kCharacter)), (std::vector<std::uint16_t>{21}));
    (void)run("  arts 2 5");
    EXPECT_TRUE(logged(0, "full_arts(chrid:5)\n"));
    // 21 is already held and keeps its place at the front. 23 is left out for its category, and
    // 146 because it lies past 145, although its category is that of an art.
    EXPECT_EQ(list(items().getArtList(kCharacter)), (std::vector<std::uint16_t>{21, 20, 145}))
        << "20-145 in id order after the arts held";
    (void)run("  arts 0 3 20\n  arts 3 65535");
    EXPECT_EQ(items().getArtList(kCharacter).count(), 0u);
    // Character 3 is given an art just before, so the clearing for 65535 has something to remove
    // on a second character.
    EXPECT_EQ(items().getArtList(3).count(), 0u);
}

TEST_F(EquipCraftCommandsTest, CraftsSCraftsAndBraveOrders) {
    // Level 10 lies between the learn values of the two crafts: 5 for 3000 and 20 for 3010.
    m_app.getCharacterStatus(kCharacter)->level = 10;
    (void)run("  craft 0 5 0");
    // 3010 needs level 20 and is left out, and so are the S-crafts, although their learn value is
    // 0.
    EXPECT_EQ(list(items().getCraftList(kCharacter)), (std::vector<std::uint16_t>{3000}))
        << "craft 0: the crafts of the character's level";
    (void)run("  craft 0 5 3010\n  craft 0 5 5000\n  craft 0 5 5001");
    // An id given explicitly is learned whatever the level: 3010 is held after this line too.
    // Sub-command 6 then answers whether a craft is held.
    EXPECT_EQ(run("  craft 6 5 5000"), 1);
    (void)run("  craft 4 5 5001");
    EXPECT_EQ(items().getSCraft(kCharacter), 5001);
    (void)run("  craft 4 5 3010");
    EXPECT_EQ(items().getSCraft(kCharacter), 5001) << "only an S-craft is selected";
    (void)run("  craft 5 5");
    EXPECT_EQ(items().getSCraft(kCharacter), 0xFFFF);
    (void)run("  craft 4 5 5000\n  craft 3 5");
    EXPECT_EQ(list(items().getCraftList(kCharacter)), (std::vector<std::uint16_t>{3000, 3010}))
        << "clearing the S-crafts keeps the crafts";
    // The selection is emptied together with the S-crafts, so it cannot point at a craft that is
    // no longer held; 0xFFFF stands for none.
    EXPECT_EQ(items().getSCraft(kCharacter), 0xFFFF);
    EXPECT_EQ(run("  craft 6 5 5000"), 0);
    (void)run("  craft 1 5 3000");
    EXPECT_EQ(list(items().getCraftList(kCharacter)), (std::vector<std::uint16_t>{3010}));

    // Sub-command 8 learns a brave order and answers whether it did, 10 asks whether it is held,
    // and 9 removes it.
    EXPECT_EQ(run("  craft 8 5 6000 0"), 1);
    EXPECT_EQ(run("  craft 10 5 6000"), 1);
    EXPECT_EQ(run("  craft 8 5 3000 0"), 0) << "not a brave order";
    (void)run("  craft 9 5 6000");
    EXPECT_EQ(run("  craft 10 5 6000"), 0);
    (void)run("  craft 11 5 0");
    // With 0 as the id the brave orders are learned by level again: 6000 needs level 1 and the
    // character has 10.
    EXPECT_EQ(run("  craft 10 5 6000"), 1);
    (void)run("  craft 7 5");
    EXPECT_EQ(area().braveOrders.count(), 0u);
}

TEST_F(EquipCraftCommandsTest, ABattleActorTakesTheCraftsAndItsLists) {
    // The battle is reached through the current scene's field, so the field is made first, becomes
    // the scene and is then given the battle.
    auto field = std::make_unique<FieldMap>(0, &m_app);
    m_app.m_currentScene = field.get();
    auto battle = std::make_unique<BattleProc>(field.get());
    field->setBattleProc(battle.get());
    // No battle: the battle lists stay as they are.
    (void)run("  craft 13 5 3000 7");
    battle->setupBattle(0, 0);
    EXPECT_EQ(battle->getExtraActionCount(0), 0u);
    // The model stays alive until finishBattle below, because the joined actor is built on it.
    CharWork model(kCharacter);
    BattleCharWork* work = BattleTest::joinBattle(*battle, model);
    ASSERT_NE(work, nullptr);

    (void)run("  craft 0 5 3010\n  craft 0 5 5000\n  craft 4 5 5000");
    // 3010 and 5000 were learned after the actor joined, so these two must have been copied to it
    // by the commands.
    ASSERT_EQ(work->craftIds.count(), 2u) << "every sub-command copies the crafts over";
    EXPECT_EQ(work->sBreakCraftId, 5000);
    (void)run("  craft 99 5");
    (void)run("  craft 13 5 3000 7\n  craft 18 5 3010 8");
    // Sub-command 13 adds to list 0 and sub-command 18 to list 1.
    EXPECT_EQ(battle->getExtraActionCount(0), 1u);
    EXPECT_EQ(battle->getExtraActionCount(1), 1u);
    EXPECT_EQ(run("  craft 14 5"), 0) << "the current action is none";
    battle->setCurrentActionMagic(3000);
    // 3000 is the action that sub-command 13 put into list 0. After sub-command 12 the same
    // question gives 0.
    EXPECT_EQ(run("  craft 14 5"), 1);
    (void)run("  craft 12 5");
    EXPECT_EQ(run("  craft 14 5"), 0);

    (void)run("  craft 15 5 40\n  craft 15 5 40");
    // The second 40 is not added again.
    EXPECT_EQ(work->extraCraftIds.count(), 1u);
    (void)run("  craft 16 5 65535\n  craft 17 5 3010");
    // 65535 sealed what may be used, the extra action 40 too.
    ASSERT_EQ(work->sealedCraftIds.count(), 2u);
    // Sealing everything gave 3010, 5000 and 40. Taking out 3010 moves the last entry, 40, into
    // its place, so the order of this list must not be relied on.
    EXPECT_EQ(work->sealedCraftIds[0], 40) << "the last entry took the removed one's place";
    EXPECT_EQ(work->sealedCraftIds[1], 5000);
    // The battle ends before the locals are destroyed, since the model goes first, then the battle
    // and then the field. The field and the application drop their pointers for the same reason.
    battle->finishBattle();
    field->setBattleProc(nullptr);
    m_app.m_currentScene = nullptr;
}

TEST_F(EquipCraftCommandsTest, EverySubCommandReadsItsOperands) {
    // The position in an array is the sub-command's number, so both arrays must stay in step with
    // the loop bounds, 17 and 20. The last equip entry is empty because that sub-command is given
    // no operands.
    const char* equipOperands[] = {" 5 150 0 0", " 5 0",     " 5 150",     " 5 4000 2 0 1", " 5 2 1",  " 5 4000 2 1",
                                   " 5 2 2 0 1", " 5 0",     " 3571 1 0",  " 5 2 1",        " 3571 10 0", " 5 0",
                                   " 5 2 1",     " 0",       " 5 3570 3571", " 5 3570 0",   ""};
    const char* craftOperands[] = {" 5 3000", " 5 3000", " 5 0",    " 5",      " 5 5000", " 5",
                                   " 5 5000", " 5",      " 5 6000 0", " 5 6000", " 5 6000", " 5 0",
                                   " 5",      " 5 1 2",  " 5",      " 5 1",    " 5 1",    " 5 1",
                                   " 5 1 2",  " 5"};
    // All commands go into one script on purpose: a wrong operand size in one of them would shift
    // the reading of those that follow.
    std::string lines;
    for (int sub = 0; sub < 17; ++sub) {
        lines += "  equip " + std::to_string(sub) + equipOperands[sub] + "\n";
    }
    for (int sub = 0; sub < 20; ++sub) {
        lines += "  craft " + std::to_string(sub) + craftOperands[sub] + "\n";
    }
    lines += "  arts 0 5 20\n  arts 1 5 20\n  arts 2 5\n  arts 3 5\n  arts 4 5\n";
    (void)run(lines);
    expectRoundTrip(lines);
    expectCutCommandEnds(m_script, m_thread, "equip 10 3571 10 0");
    expectCutCommandEnds(m_script, m_thread, "craft 13 5 1 2");
    expectCutCommandEnds(m_script, m_thread, "arts 0 5 20");
}

}  // namespace
