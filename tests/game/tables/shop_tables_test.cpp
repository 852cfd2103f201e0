#include "framework/core/math_helpers.h"
#include "game/tables/infinity_item_data.h"
#include "game/tables/item_table.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/shop_tables.h"
#include "game/modes/infinity/infinity.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TblTool::Row shopItem(int shop, int item, TblTool::NamedValues more = {}) {
    more.push_back({"shopId", N{shop}});
    more.push_back({"itemId", N{item}});
    bool recipe = false;
    for (const auto& [name, value] : more) {
        recipe = recipe || name == "recipeIndex";
    }
    if (!recipe) {
        more.push_back({"recipeIndex", N{0xFFFF}});
    }
    return row("ShopItem", more);
}

TblTool::Row shop(int id, int kind) { return row("ShopTitle", {{"id", N{id}}, {"kind", N{kind}}}); }

std::vector<std::uint16_t> ids(const Zizuz::PArray<std::uint16_t>& list) { return {list.begin(), list.end()}; }

TEST_F(TableFixture, ShopItemListsAndIncludes) {
    writeRows("t_shop", {shop(1, 0), shop(2, 0), shop(3, 0), row("ShopGoods", {{"kind", N{0}}, {"value7", N{8}}}),
                         row("ShopConv", {{"id", N{4}}, {"rate7", N{-1}}}),
                         row("FPointItem", {{"id", N{1}}, {"itemId", N{77}}, {"price", N{300}}}),
                         shopItem(1, 10), shopItem(1, 11, {{"group", N{2}}}), shopItem(1, 0xFFF0, {{"link", N{2}}}),
                         shopItem(2, 20), shopItem(1, 12), shopItem(3, 0xFFF0, {{"link", N{3}}})});
    ShopTable table;
    EXPECT_EQ(table.findGoods(0)->values[7], 8);
    EXPECT_EQ(table.findConv(4)->rates[7], -1);
    EXPECT_EQ(table.findPointItem(77)->price, 300);
    EXPECT_EQ(table.findShopItem(2, 20)->shopId, 2);
    EXPECT_EQ(table.findShopItem(9, 20), nullptr);

    Zizuz::PArray<std::uint16_t> items;
    table.getShopItemData(1, 9999, items, &m_app, nullptr, false, 0);
    // Shop 1's first contiguous run only: item 12 after shop 2's row is not listed.
    EXPECT_EQ(ids(items), (std::vector<std::uint16_t>{10, 11, 20}));
    table.getShopItemData(1, 2, items, &m_app, nullptr, false, 0);
    EXPECT_EQ(ids(items), (std::vector<std::uint16_t>{11}));

    ShopItemRecordList records;
    table.getShopItemData(1, 9999, items, &m_app, &records, false, 0);
    EXPECT_EQ(ids(items), (std::vector<std::uint16_t>{10, 11, 0xFFF0}));
    EXPECT_EQ(records.records.count(), 3u);
    records.expand = 1;
    table.getShopItemData(1, 9999, items, &m_app, &records, false, 0);
    EXPECT_EQ(ids(items), (std::vector<std::uint16_t>{10, 11, 20}));

    // A shop that includes itself stops at depth 10 with its message.
    m_log.clear();
    table.getShopItemData(3, 9999, items, &m_app, nullptr, false, 0);
    EXPECT_TRUE(items.count() == 0);
    int depthLines = 0;
    for (const auto& line : m_log.lines()) {
        depthLines += line == "ShopTable::getShopItemData 階層が深すぎるようです。\n" ? 1 : 0;
    }
    EXPECT_EQ(depthLines, 1);
    table.getShopItemData(9, 9999, items, &m_app, nullptr, false, 0);
    EXPECT_EQ(items.count(), 0u);
}

TEST_F(TableFixture, ShopItemAvailability) {
    writeRows("t_shop", {shop(1, 0), shopItem(1, 10, {{"link", N{40}}}), shopItem(1, 11, {{"kind", N{2}}}),
                         shopItem(1, 12, {{"kind", N{3}}}), shopItem(1, 13, {{"hideFlag2", N{41}}}),
                         shopItem(1, 14, {{"recipeIndex", N{5}}}), shopItem(1, 15, {{"recipeIndex", N{0xFFFF}}})});
    writeRows("t_trade", {row("trade", {{"id", N{15}}, {"productId", N{150}}}), row("trade", {{"id", N{14}}, {"productId", N{9999}}})});
    ShopTable table;
    TradeTable trades;
    m_app.setTradeTable(&trades);
    useItemRows({11, 12});
    auto available = [&](int index, bool trade) {
        KX3App::ItemListEntry list[16];
        const std::uint32_t n = m_app.getItemList(list, 16, 1, 0, 0xFFFF);
        return table.isShopItemAvailable(table.shopItems[static_cast<std::uint32_t>(index)], &m_app, list, n, trade);
    };
    EXPECT_FALSE(available(0, false));
    m_app.setFlag(40);
    EXPECT_TRUE(available(0, false));
    EXPECT_TRUE(available(1, false));
    m_app.setPartyItemCount(11, 1);
    m_app.setPartyItemCount(11, 0);
    EXPECT_FALSE(available(1, false)) << "obtained once";
    EXPECT_TRUE(available(2, false));
    m_app.setPartyItemCount(12, 2);
    EXPECT_FALSE(available(2, false));
    m_app.setFlag(41);
    EXPECT_FALSE(available(3, false));
    // The recipe rule: group mask 1 (work 92) learns through bit 0x2000; the
    // groups' own works differ, so the mask is not widened.
    m_app.setWork(92, 1);
    m_app.setWork(94, 1);
    m_app.setWork(95, 2);
    m_app.setWork(96, 3);
    EXPECT_TRUE(available(4, false));
    m_app.setRecipeWord(5, 0x1000);
    EXPECT_TRUE(available(4, false));
    m_app.setRecipeWord(5, 0x2000);
    EXPECT_FALSE(available(4, false));
    EXPECT_TRUE(available(5, false));
    // Trade mode: the item id is a trade id.
    EXPECT_TRUE(available(5, true));
    EXPECT_FALSE(available(1, true));
    EXPECT_EQ(trades.findByProduct(150)->id, 15);
    EXPECT_EQ(trades.find(0xFFFF), nullptr);
}

TEST_F(TableFixture, BargainPicks) {
    writeRows("t_shop", {shop(46, 9), shop(47, 0), shopItem(46, 1, {{"weight", N{0}}}), shopItem(46, 2, {{"weight", N{30000}}}),
                         shopItem(46, 3, {{"weight", N{10}}}), shopItem(47, 4, {{"weight", N{10}}})});
    ShopTable table;
    EXPECT_TRUE(logged(1, "the bargain weight 30000 of item 2 is capped at 10000"));
    EXPECT_EQ(table.pickBargainItem(47, &m_app, nullptr), 9999);
    setRandomCounter(7);
    int counts[4] = {};
    for (int i = 0; i < 400; ++i) {
        const std::uint16_t item = table.pickBargainItem(46, &m_app, nullptr);
        ASSERT_TRUE(item == 2 || item == 3) << item;
        counts[item] += 1;
    }
    EXPECT_GT(counts[2], counts[3]);
    // The same seed gives the same picks.
    setRandomCounter(7);
    const std::uint16_t again = table.pickBargainItem(46, &m_app, nullptr);
    setRandomCounter(7);
    EXPECT_EQ(table.pickBargainItem(46, &m_app, nullptr), again);
    m_app.setBargainSlot(0, 2);
    EXPECT_EQ(table.pickBargainItem(46, &m_app, nullptr), 3);
    m_app.setBargainSlot(1, 3);
    EXPECT_EQ(table.pickBargainItem(46, &m_app, nullptr), 9999);
    ShopItemRecordList records;
    EXPECT_EQ(table.pickBargainItem(46, &m_app, &records), 9999);
    EXPECT_EQ(records.records.count(), 3u);
}

TEST_F(TableFixture, InfinityBargainNeverLoopsOnCheckedSlots) {
    ShopTable table;
    EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 9999);
    // The mode's item rows; rank 2 from progress 1 (flag 29432) on.
    const auto useRows = [&](int rank0Of501) {
        const auto item = [](int id, int flags, int rank0, int rank2) {
            return row("InfinityItem",
                       {{"itemId", N{id}}, {"flags", N{flags}}, {"rankValue0", N{rank0}}, {"rankValue2", N{rank2}}});
        };
        writeRows("t_infinity", {item(500, 0x4, 1, 0), item(501, 0x4, rank0Of501, 1), item(502, 0x4, 1, 0),
                                 item(503, 0x8, 1, 0),  // never a candidate
                                 row("InfinityItemRank", {{"value", N{2}}, {"rankCode", S{"2"}}})});
        m_app.getInfinity()->init(&m_app, nullptr);
    };
    useRows(1);
    // Candidates 500-502 all stand in the checked slots 6-8 while slot 15 is also filled:
    // the filled count (4) differs from the candidates (3), and no candidate is left to draw.
    m_app.setBargainSlot(6, 500);
    m_app.setBargainSlot(7, 501);
    m_app.setBargainSlot(8, 502);
    m_app.setBargainSlot(15, 600);
    EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 9999);
    m_app.setBargainSlot(7, 9999);
    m_app.setBargainSlot(15, 9999);
    setRandomCounter(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 501);
    }
    // Rank: a record whose rank values up to the current rank are all 0 is passed over.
    useRows(0);
    EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 9999);
    m_app.setFlag(29432);
    ASSERT_EQ(m_app.getItemRank(), 2);
    EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 501);
    useItemRows({501});
    m_app.setPartyItemCount(501, 1);
    EXPECT_EQ(table.pickInfinityBargainItem(&m_app, nullptr, nullptr), 9999);
}

// The candidates as the endless-dungeon mode hands them over: the item rows
// of its maze table, with the item table's extraA rule for equipment.
TEST_F(TableFixture, InfinityBargainFromTheMazeTable) {
    auto item = [](int id, int flags, const char* rank, int rank0) {
        return row("InfinityItem", {{"itemId", N{id}}, {"flags", N{flags}}, {"rankCode", S{rank}}, {"rankValue0", N{rank0}}});
    };
    writeRows("t_infinity", {item(700, 0x4, "1", 1), item(701, 0x1, "1", 1), item(702, 0x1, "1", 1),
                             item(703, 0x1000, "1", 1), item(10005, 0x4, "1", 1), item(704, 0x4, "1", 0),
                             item(700, 0x4, "1", 1)});
    writeRows("t_item", {row("item", {{"id", N{701}}, {"extraA", N{2}}}), row("item", {{"id", N{702}}, {"extraA", N{3}}})});
    auto* items = new ItemTable();
    // The mode reads its table in the data set-up and hands its rows over.
    m_app.getInfinity()->init(&m_app, nullptr);
    ShopTable shops;
    // 700 (once, though it has two rows) and 702: 701 is equipment below
    // extraA 3, 703 has bit 0x1000, 10005 is an item set, 704 has no rank value.
    setRandomCounter(11);
    bool seen[2] = {};
    for (int i = 0; i < 40; ++i) {
        const std::uint16_t picked = shops.pickInfinityBargainItem(&m_app, items, nullptr);
        ASSERT_TRUE(picked == 700 || picked == 702) << picked;
        seen[picked == 702 ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // Two candidates and two filled slots: nothing is left to offer.
    m_app.setBargainSlot(6, 700);
    m_app.setBargainSlot(9, 1);
    EXPECT_EQ(shops.pickInfinityBargainItem(&m_app, items, nullptr), 9999);
    m_app.setBargainSlot(9, 9999);
    EXPECT_EQ(shops.pickInfinityBargainItem(&m_app, items, nullptr), 702);
    ShopItemRecordList list;
    list.records.pushBack(ShopItemData{});
    shops.pickInfinityBargainItem(&m_app, items, &list);
    EXPECT_EQ(list.records.count(), 0u) << "a given list is only emptied";
    delete items;
}

}  // namespace
