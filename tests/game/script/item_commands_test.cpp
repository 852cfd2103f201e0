// The item command on the application's real inventory with an item table
// written by tools/tbl: each sub-command's effect and answer, the unique
// master-quartz guard, the Shardel kinds and the 80-entry line.
#include "game/app/kx3_app_save_areas.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptCommandFixture;
using N = std::int64_t;
using S = std::string;

constexpr std::uint16_t kPotion = 100;
constexpr std::uint16_t kTonic = 101;
constexpr std::uint16_t kMaster = 3570;
constexpr std::uint16_t kSet = 10000;  // a potion and a tonic

// Only id and category vary, because the sub-commands tested here address items by id or, for 14
// and 31, by category.
TblTool::Row item(N id, N category) {
    return TblTool::schemaRow("item", {{"id", id}, {"ownerId", N{0xFFFF}}, {"category", category},
                                       {"stackMax", N{99}}, {"name", S("item ") + std::to_string(id)}});
}

class ItemCommandsTest : public ScriptCommandFixture {
protected:
    ItemCommandsTest() : ScriptCommandFixture("items") {}
    // Both table files are written before the ItemTable is built: its constructor is handed no
    // rows, so they have to be in place by then. Items 200 and 201 share category 7, which lets
    // one command reach two items.
    void SetUp() override {
        ScriptFixture::SetUp();
        TblTool::Table items;
        items.rows = {item(kPotion, 0), item(kTonic, 0), item(kMaster, 201), item(200, 7), item(201, 7)};
        writeFile("data/text/dat/t_item.tbl", TblTool::writeTable(items));
        TblTool::Table sets;
        sets.rows = {TblTool::schemaRow("item_set", {{"setId", N{kSet}}, {"itemId", N{kPotion}}, {"count", N{1}}, {"third", N{0}}}),
                     TblTool::schemaRow("item_set", {{"setId", N{kSet}}, {"itemId", N{kTonic}}, {"count", N{1}}, {"third", N{0}}})};
        writeFile("data/text/dat/t_itemset.tbl", TblTool::writeTable(sets));
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
    }
    // The application holds a bare pointer to the table owned here, so it is cleared before the
    // table is freed and before the base class tears down.
    void TearDown() override {
        m_app.getTables().item = nullptr;
        m_items.reset();
        ScriptFixture::TearDown();
    }

    std::unique_ptr<ItemTable> m_items;
};

TEST_F(ItemCommandsTest, InventoryMoneyAndQueries) {
    EXPECT_EQ(run("  item 0 100 5"), 5);
    EXPECT_EQ(items().getPartyItemCount(kPotion), 5u);
    (void)run("  item 1 100 2\n  item 17 101 3\n  item 18 101 1");
    // 5 added less 2 removed leaves 3 potions; 17 and 18 move the tonics the same way, 3 less 1.
    EXPECT_EQ(items().getPartyItemCount(kPotion), 3u);
    EXPECT_EQ(items().getPartyItemCount(kTonic), 2u);
    // 2: the held count of the first member held; the equipped test only
    // with its flag.
    EXPECT_EQ(run("  item 2 101 0"), 2);
    EXPECT_EQ(run("  item 2 10000 0"), 3) << "a set answers for its first member held";
    EXPECT_EQ(run("  item 2 3570 1"), 0);
    // Worn quartz is written straight into the save area, so the inventory count stays 0 and only
    // the equipped test can find it.
    area().quartz[4][0] = kMaster;
    EXPECT_EQ(run("  item 2 3570 0"), 0);
    EXPECT_EQ(run("  item 2 3570 1"), 1) << "worn counts with the flag";
    // The unique master quartz worn in a first slot is not handed out again.
    EXPECT_EQ(run("  item 15 0 55\n  item 12 0 0\n  item 0 3570 1"), 55) << "the result is left alone";
    // The 55 is money: 15 sets it and 12 answers it, so the refused add shows by leaving that
    // answer standing.
    EXPECT_EQ(items().getPartyItemCount(kMaster), 0u);
    // Emptying the slot lifts the guard, and the same add now goes through.
    area().quartz[4][0] = KX3App::kNoItem;
    EXPECT_EQ(run("  item 0 3570 1"), 1);

    (void)run("  item 15 0 0\n  item 4 0 1000\n  item 5 0 300");
    EXPECT_EQ(run("  item 12 0 0"), 700);
    (void)run("  item 15 0 42\n  item 23 0 5\n  item 24 0 9");
    EXPECT_EQ(items().getVuve(), 42u);
    // 5 gained less 9 taken would be -4. The money of 42 is a separate count and does not move.
    EXPECT_EQ(items().getMedals(), 0u) << "medals floor at 0";
    (void)run("  item 14 7 4");
    EXPECT_EQ(items().getPartyItemCount(200), 4u) << "every item of category 7";
    EXPECT_EQ(items().getPartyItemCount(201), 4u);
    (void)run("  item 31 7 3");
    EXPECT_EQ(items().getPartyItemCount(201), 1u);
    (void)run("  item 3 0 0");
    EXPECT_EQ(area().partyItems.count(), 0u);

    (void)run("  item 10 100 0\n  item 10 101 0");
    // 10 clears both members' marks first; 9 then marks the tonic alone, so the set answers 1
    // while the potion still answers 0.
    EXPECT_EQ(run("  item 11 10000 0"), 0);
    (void)run("  item 9 101 0");
    EXPECT_EQ(run("  item 11 10000 0"), 1) << "a set is obtained when a member is";
    EXPECT_EQ(run("  item 11 100 0"), 0);
    EXPECT_EQ(run("  item 33 0 0"), 0);
    EXPECT_EQ(run("  item 25 0 0"), 0) << "no field, no last item";
}

TEST_F(ItemCommandsTest, ShardelKindsAndTheAllKind) {
    (void)run("  item 7 312 30\n  item 8 312 10\n  item 7 311 5");
    EXPECT_EQ(run("  item 13 312 0"), 20);
    (void)run("  item 16 565 9");
    // 16 sets and does not add: the kinds stood at different counts, 20 and 5 among them, and all
    // end at 9. Below, 9 less 4 leaves 5, and ids 309 and 330 lie outside the kinds.
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(items().getShardel(kind), 9u) << "kind 255 names all eight";
    }
    (void)run("  item 8 565 4\n  item 8 330 9\n  item 16 309 0\n  item 16 330 0");
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(items().getShardel(kind), 5u) << "other kinds do nothing";
    }
}

TEST_F(ItemCommandsTest, ItemInformationStopsAtEightyEntries) {
    std::string lines;
    // Ids 1000 to 1079 are all different and fill the 80 entries. None has a row in the item
    // table, while 100 does, so the last entry is turned away for want of room and not for its id.
    for (int id = 0; id < 80; ++id) {
        lines += "  item 21 " + std::to_string(1000 + id) + " 0\n";
    }
    (void)run(lines + "  item 21 100 0");
    EXPECT_TRUE(logged(6, "セーブできるアイテム情報数を超えました。80/80"));
    EXPECT_EQ(run("  item 22 1079 0"), 1);
    EXPECT_EQ(run("  item 22 100 0"), 0);
    (void)run("  item 20 0 0");
    EXPECT_EQ(run("  item 22 1079 0"), 0);
}

TEST_F(ItemCommandsTest, EverySubCommandReadsItsOperands) {
    std::string lines;
    for (int sub = 0; sub <= 35; ++sub) {
        // Two operands are the usual form, which 33 keeps; 34 and 35 take none. All run in one
        // script, so a sub-command that reads too few or too many bytes throws the following ones
        // out of step.
        std::string operands = " 0 0";
        if (sub == 27) {
            operands = " 1";
        } else if (sub == 28) {
            operands = " 0 1 1 0";
        } else if (sub == 29) {
            operands = " 0";
        } else if (sub == 30) {
            operands = " 1 0 0 0";
        } else if (sub == 32) {
            operands = " 7 0";
        } else if (sub > 33) {
            operands = "";
        }
        lines += "  item " + std::to_string(sub) + operands + "\n";
    }
    (void)run(lines);
    expectRoundTrip(lines);
    expectCutCommandEnds(m_script, m_thread, "item 30 1 0 0 0");
}

}  // namespace
