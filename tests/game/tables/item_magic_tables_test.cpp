/*
 * Checks how the item and magic tables turn file rows into records, and which record a lookup
 * picks. Two tests copy a stored binary row into the data folder and compare it field by field;
 * the others generate rows, with helpers that fill in the keys, to test duplicates, ranges,
 * variants and fallbacks. Files must be in place before ItemTable or MagicTable is constructed,
 * because loading and its log messages happen there. Flags set through m_app afterwards still
 * affect the craft replacement lookups.
 */
#include <filesystem>

#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// The directory has to exist first, as copy_file does not create it. Without options copy_file
// throws if the target is already there, so a table can be copied once per folder. The path is
// relative and depends on the current directory.
void copyFixture(const char* fixture, const char* table) {
    std::filesystem::create_directories("data/text/dat");
    std::filesystem::copy_file(TableTest::dataPath(fixture), std::string("data/text/dat/") + table + ".tbl");
}

// The bytes come from a stored file and not from writeRows, so an error shared by the writer and
// the reader cannot cancel itself out here.
TEST_F(TableFixture, HandWrittenItemRow) {
    copyFixture("item_row.tbl", "t_item");
    ItemTable table;
    const ItemData* item = table.find(42);
    ASSERT_NE(item, nullptr);
    const MagicData& a = item->action;
    EXPECT_EQ(a.ownerId, 0xFFFF);
    EXPECT_EQ(a.flags, 0x41u);
    EXPECT_EQ(a.flagNo, 7);
    EXPECT_EQ(a.category, 200);
    EXPECT_EQ(item->extraA, 3);
    EXPECT_EQ(item->extraB, 4);
    EXPECT_EQ(a.icon, 55);
    EXPECT_EQ(a.element, 6);
    // 127 is kept here, next to a 5. In ItemKindsIdsAndVariants a row with 127 in bytes 0 and 2
    // reads back as 0 in both.
    EXPECT_EQ(a.statusBytes[0], 127);
    EXPECT_EQ(a.statusBytes[1], 5);
    EXPECT_EQ(a.area, 8);
    EXPECT_EQ(a.param, 1234u);
    EXPECT_FLOAT_EQ(a.range, -3.0f);
    EXPECT_EQ(a.effects[0].type, 100);
    EXPECT_EQ(a.effects[4].type, 104);
    EXPECT_EQ(a.effects[4].values[1], -4);
    EXPECT_EQ(a.effects[4].values[2], 1004);
    EXPECT_EQ(a.effects[2].limitA, 999);
    // Entries 0 and 9 pin both ends of the stats, and price follows as a check that the reader is
    // still in step.
    EXPECT_EQ(item->stats[0], -5);
    EXPECT_EQ(item->stats[9], 4);
    EXPECT_EQ(item->price, 500u);
    EXPECT_EQ(item->stackMax, 99u);
    EXPECT_EQ(a.aux1, 11);
    EXPECT_EQ(a.aux2, 12);
    EXPECT_STREQ(a.name.c_str(), "Tear Balm");
    EXPECT_STREQ(a.help.c_str(), "Restores HP.");
    EXPECT_FLOAT_EQ(a.rangeParam2, 100.0f);
    EXPECT_FLOAT_EQ(a.rangeParam3, -100.0f);
    // rankValue1 is signed and rankValue2 is not, so they are compared with -1 and 255.
    EXPECT_EQ(a.rankValue1, -1);
    EXPECT_EQ(a.rankValue2, 0xFF);
    EXPECT_EQ(item->arts.count(), 0u);
    EXPECT_FALSE(logged(1, "shorter than its fields"));
}

TEST_F(TableFixture, HandWrittenMagicRow) {
    copyFixture("magic_row.tbl", "t_magic");
    MagicTable table;
    // The arguments are id, variant and owner, in that order, while the magic() helper below takes
    // the owner before the variant.
    const MagicRow* r = table.find(2001, 1, 3);
    ASSERT_NE(r, nullptr);
    const MagicData& a = r->action;
    EXPECT_EQ(a.flags, 0x80000004u);  // area 20 adds bit 31
    EXPECT_EQ(a.category, 32);
    EXPECT_EQ(r->magicKind, 6);
    EXPECT_EQ(a.element, 2);
    EXPECT_EQ(a.variant, 1);
    EXPECT_EQ(a.param, 77u);
    EXPECT_FLOAT_EQ(a.range, 5.0f);
    EXPECT_FLOAT_EQ(a.rangeParam1, 88.0f);
    EXPECT_FLOAT_EQ(a.rangeParam2, 1.5f);
    EXPECT_FLOAT_EQ(a.rangeParam3, -2.5f);
    // Category 32: the 300-329 effects move to the split record, the last one wins.
    EXPECT_EQ(a.effects[0].type, 0);
    // Type 0 marks the entry as empty; limitA can still hold a value, so the type is what to test.
    EXPECT_EQ(a.effects[0].limitA, 999);
    EXPECT_EQ(a.effects[1].type, 244);
    EXPECT_EQ(a.effects[3].type, 0);
    EXPECT_EQ(a.effects[4].type, 9);
    EXPECT_EQ(a.effects[4].values[2], 7);
    const SplitEffectData* split = table.findSplitEffect(2001);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->effect.type, 310);
    EXPECT_EQ(split->effect.values[0], 4);
    // Effect 244 stays in its place in the action and is only noted in the split record.
    EXPECT_EQ(split->hasEffect244, 1);
    // timeB moves along with the split effect and leaves 0 behind, while timeA stays in the
    // action.
    EXPECT_EQ(split->timeB, 9);
    EXPECT_EQ(a.timeB, 0);
    EXPECT_EQ(a.timeA, 4);
    EXPECT_EQ(r->magicFlagA, 1);
    EXPECT_EQ(r->epCost, 30);
    EXPECT_EQ(a.rankValue2, 2);
    EXPECT_EQ(a.rankValue1, -7);
    EXPECT_EQ(r->magicValueA, 66);
    EXPECT_EQ(a.aux1, 13);
    EXPECT_STREQ(r->magicText.c_str(), "extra");
    EXPECT_STREQ(a.name.c_str(), "Fire");
    EXPECT_STREQ(a.help.c_str(), "Burns.");
}

TblTool::Row item(const S& kind, int id, int variant, const S& name, TblTool::NamedValues more = {}) {
    more.push_back({"id", N{id}});
    more.push_back({"variant", N{variant}});
    more.push_back({"name", name});
    return row(kind, more);
}

TEST_F(TableFixture, ItemKindsIdsAndVariants) {
    TblTool::NamedValues arts = {{"quartzKind", N{3}}, {"quartzValue3", N{33}}};
    // Even positions get 0xFFFF, which means no art, so 2001, 2003 and 2005 remain. The reader
    // closes the gaps: arts[2] is 2005, not the third value of the row.
    for (int i = 0; i < 6; ++i) {
        arts.push_back({"art" + std::to_string(i), N{i % 2 == 0 ? 0xFFFF : 2000 + i}});
    }
    TblTool::NamedValues noArts = {};
    for (int i = 0; i < 6; ++i) {
        noArts.push_back({"art" + std::to_string(i), N{0xFFFF}});
    }
    TblTool::Row odd = item("item", 9, 0, "odd kind");
    // Renaming after the row is built keeps the "item" layout under a kind that merely contains
    // that word.
    odd.kind = "xitemy";
    writeRows("t_item",
              {item("item", 1, 0, "first", {{"status0", N{127}}, {"status2", N{127}}}), item("item", 1, 0, "duplicate"),
               item("item", 1, 2, "variant two"), item("item_q", 2, 0, "quartz", arts), item("item_q", 3, 0, "no arts", noArts),
               item("item_e", 4, 0, "extension", {{"quartzKind", N{8}}}), item("item", 5000, 0, "too high"),
               item("item", 4999, 0, "last"), odd, {"unknown", {1, 2}, -1}});
    ItemTable table;
    ASSERT_NE(table.find(1), nullptr);
    // The first row with a given id and variant is kept and a later one is only logged. Variant 2
    // of the same id is no duplicate.
    EXPECT_STREQ(table.find(1)->action.name.c_str(), "first");
    EXPECT_EQ(table.find(1)->action.statusBytes[0], 0);
    EXPECT_EQ(table.find(1)->action.statusBytes[2], 0);
    EXPECT_STREQ(table.find(1, 2)->action.name.c_str(), "variant two");
    // An unknown item variant gives null; there is no fallback to variant 0 as there is for magic.
    EXPECT_EQ(table.find(1, 3), nullptr);
    EXPECT_TRUE(logged(1, "itemid.h：アイテム番号が重複しています(ItemId:1)(duplicate)\n"));
    // Quartz rows read as quartz, their tails do not spill into the next row.
    const ItemData* quartz = table.find(2);
    ASSERT_NE(quartz, nullptr);
    EXPECT_EQ(quartz->quartzKind, 3);
    EXPECT_EQ(quartz->quartzValues[3], 33);
    ASSERT_EQ(quartz->arts.count(), 3u);
    EXPECT_EQ(quartz->arts[0], 2001);
    EXPECT_EQ(quartz->arts[2], 2005);
    EXPECT_EQ(table.find(3)->arts.count(), 0u);
    EXPECT_EQ(table.find(4)->quartzKind, 8);
    EXPECT_EQ(table.find(5000), nullptr);
    EXPECT_TRUE(logged(1, "item id 5000 is outside 0-4999"));
    EXPECT_STREQ(table.find(4999)->action.name.c_str(), "last");
    EXPECT_TRUE(logged(3, "ItemTable():どの構造体にも該当しません。(unknown)\n"));
    EXPECT_FALSE(logged(1, "shorter than its fields"));
}

TEST_F(TableFixture, ItemSets) {
    // The third value is derived from the item, so item 3 is stored with 4.
    auto set = [](int setId, int item, int count, const S& name) {
        return row("item_set", {{"setId", N{setId}}, {"itemId", N{item}}, {"count", N{count}}, {"third", N{item + 1}},
                                {"extra", N{5}}, {"name", name}});
    };
    TblTool::Table t;
    t.rows = {set(10000, 1, 2, "pack"), set(10000, 3, 4, "ignored"), set(9999, 1, 1, "low"), set(10999, 7, 1, "top")};
    TblTool::Row longer = set(10005, 1, 1, "longer kind");
    longer.kind = "item_sets";
    t.rows.push_back(longer);
    writeTable("t_itemset", t);
    ItemTable table;
    const ItemSetData* pack = table.findItemSet(10000);
    ASSERT_NE(pack, nullptr);
    EXPECT_STREQ(pack->name.c_str(), "pack");
    // Rows with the same set id are gathered into one set, one entry per row in file order. The
    // name comes from the first row, so "ignored" is dropped.
    ASSERT_EQ(pack->itemIds.count(), 2u);
    EXPECT_EQ(pack->itemIds[1], 3);
    EXPECT_EQ(pack->counts[1], 4);
    EXPECT_EQ(pack->thirds[1], 4);
    EXPECT_EQ(pack->extra, 5);
    // Set ids run from 10000 to 10999; 9999 is refused with a log line.
    EXPECT_NE(table.findItemSet(10999), nullptr);
    EXPECT_EQ(table.findItemSet(9999), nullptr);
    // Set rows need the exact kind: "item_sets" is reported as unknown, so its id 10005, though in
    // range, stays empty.
    EXPECT_EQ(table.findItemSet(10005), nullptr);
    EXPECT_TRUE(logged(1, "ItemTable():アイテムセットIDが範囲外です\n"));
    EXPECT_TRUE(logged(3, "(item_sets)"));
}

TblTool::Row magic(int id, int owner, int variant, int category, const S& name, TblTool::NamedValues more = {}) {
    more.push_back({"id", N{id}});
    more.push_back({"ownerId", N{owner}});
    more.push_back({"variant", N{variant}});
    more.push_back({"category", N{category}});
    more.push_back({"name", name});
    return row("magic", more);
}

TEST_F(TableFixture, MagicLookupsAndRules) {
    TblTool::Table t;
    t.rows = {magic(10, 1, 0, 1, "plain"), magic(10, 2, 1, 1, "owned variant"), magic(11, 0, 0, 34, "list34"),
              magic(12, 0, 0, 35, "list35"), row("btcalc", {{"serial", N{0}}, {"value", N{100}}}),
              row("btcalc", {{"serial", N{1}}, {"value", N{101}}}), row("btcalc", {{"serial", N{3}}, {"value", N{103}}}),
              row("replace_ex_craft", {{"chrId", N{1}}, {"craftId", N{20}}, {"replaceId", N{21}}, {"onFlag", N{0}}}),
              row("replace_ex_craft", {{"chrId", N{1}}, {"craftId", N{20}}, {"replaceId", N{22}}, {"onFlag", N{70}},
                                       {"offFlag", N{71}}}),
              {"stray", {}, -1}};
    writeTable("t_magic", t);
    MagicTable table;
    // Variant and owner narrow the choice. Owner 2 has no variant 0 and variant 7 does not exist,
    // so both of those calls fall back to the plain row.
    EXPECT_STREQ(table.find(10, 1, 2)->action.name.c_str(), "owned variant");
    EXPECT_STREQ(table.find(10, 0, 2)->action.name.c_str(), "plain");
    EXPECT_STREQ(table.find(10, 1)->action.name.c_str(), "owned variant");
    EXPECT_STREQ(table.find(10, 7)->action.name.c_str(), "plain");
    // Categories 34 and 35 are kept out of the normal lookup and are reached through their own
    // lists. There the last argument is the owner: 0xFFFF accepts any, 4 does not match a row of
    // owner 0.
    EXPECT_EQ(table.find(11), nullptr);
    EXPECT_EQ(table.find(12), nullptr);
    EXPECT_STREQ(table.findInCategoryList(34, 11, 0, 0xFFFF)->action.name.c_str(), "list34");
    EXPECT_STREQ(table.findInCategoryList(35, 12, 0, 0)->action.name.c_str(), "list35");
    EXPECT_EQ(table.findInCategoryList(35, 12, 0, 4), nullptr);
    EXPECT_EQ(table.findInCategoryList(34, 12, 0, 0xFFFF), nullptr);

    EXPECT_TRUE(logged(6, "MagicTable():btcalc は通し番号順に並べる必要があります。(3)\n"));
    EXPECT_TRUE(logged(3, "MagicTable():どの構造体にも該当しません。(stray)\n"));
    EXPECT_EQ(table.getBtCalc(1), 101);
    // Cleared so that the message checked below must come from the lookup and not from loading.
    m_log.clear();
    // Values are fetched by position: position 2 holds serial 3, so 103 is returned and the
    // mismatch logged. An index past the end gives the first value, 100, and a negative one gives
    // 0.
    EXPECT_EQ(table.getBtCalc(2), 103);
    EXPECT_TRUE(logged(1, "t_magic: btcalc id(2) is miss match.\n"));
    EXPECT_EQ(table.getBtCalc(3), 100);
    EXPECT_EQ(table.getBtCalc(-1), 0);

    // A replacement applies while its on flag is set and its off flag is not. The row with on flag
    // 0 never applies, so the craft itself comes back until flag 70 is set.
    EXPECT_EQ(table.getReplaceCraft(1, 20), 20);
    m_app.setFlag(70);
    EXPECT_EQ(table.getReplaceCraft(1, 20), 22);
    m_app.setFlag(71);
    EXPECT_EQ(table.getReplaceCraft(1, 20), 20);
}

TEST_F(TableFixture, BraveOrdersFromTheRowsOfKindSix) {
    TblTool::Table t;
    // This row has category 32, whose effects and timeB move to the split record. The order still
    // shows both effects and duration 3, so it has to be built from the values as they were before
    // that move.
    t.rows = {magic(500, 0, 0, 32, "order",
                    {{"magicKind", N{6}}, {"timeB", N{3}}, {"magicFlagA", N{3}}, {"effect0Type", N{301}},
                     {"effect0Value0", N{10}}, {"effect0Value1", N{20}}, {"effect1Type", N{5}}, {"effect1Value0", N{9}},
                     {"effect2Type", N{329}}, {"effect2Value0", N{7}}, {"effect3Type", N{300}}}),
              magic(501, 0, 0, 1, "lasting order", {{"magicKind", N{6}}, {"timeB", N{255}}, {"effect4Type", N{299}}}),
              magic(502, 0, 0, 1, "not an order", {{"magicKind", N{5}}, {"effect0Type", N{301}}})};
    writeTable("t_magic", t);
    MagicTable table;
    const BraveOrderRecord* order = table.findBraveOrder(500);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->orderId, 500);
    EXPECT_EQ(order->effects[0].effectKind, 301);
    EXPECT_EQ(order->effects[0].effectValue, 10u);
    EXPECT_EQ(order->effects[0].effectValue2, 20u);
    EXPECT_EQ(order->effects[1].effectKind, 329) << "the first two order effects, other kinds skipped";
    // Effect 300 in the fourth place is in range too, but an order holds two effects and both are
    // taken by then.
    EXPECT_EQ(order->effects[1].effectValue, 7u);
    EXPECT_EQ(order->duration, 3);
    EXPECT_EQ(order->side, 1) << "bit 0 of the row's flag byte";
    const BraveOrderRecord* lasting = table.findBraveOrder(501);
    ASSERT_NE(lasting, nullptr);
    EXPECT_EQ(lasting->effects[0].effectKind, 0) << "299 is not an order effect";
    EXPECT_EQ(lasting->duration, 255);
    EXPECT_EQ(lasting->side, 0);
    // Only magicKind 6 makes an order; an effect type in the order range is not enough.
    EXPECT_EQ(table.findBraveOrder(502), nullptr);
    EXPECT_EQ(table.findBraveOrder(0xFFFF), nullptr);
}

TEST_F(TableFixture, MagicWithoutRows) {
    MagicTable table;
    EXPECT_EQ(table.find(1), nullptr);
    // With no values loaded even index 0 gives 0, so the fallback to the first value needs at
    // least one row.
    EXPECT_EQ(table.getBtCalc(0), 0);
    EXPECT_EQ(table.getReplaceCraft(1, 5), 5);
}

}  // namespace
