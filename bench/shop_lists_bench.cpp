// The shop's sell list built over a full inventory (3,584 entries of items
// spread over the categories, the first sell tab's six among them) and the
// buy list's marking pass over the same items, against a plain loop that
// filters the same records by category and price, in one run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_list.h"
#include "tests/support/log_sinks.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Times two passes of the shop menu, building the sell list and marking the buy list, and divides
// the sum of their medians by that of a hand-written filter loop. One Shop fixture serves the
// three benchmarks: it writes item and shop tables to a temporary directory, loads them, fills the
// party inventory and opens the menu in its sell state. The timed loops then work over that fixed
// data, and printRatios() runs on the collected medians.
constexpr std::uint32_t kEntries = 3584;
constexpr std::uint8_t kFirstTab[] = {129, 211, 212, 213, 214, 215};

using ZizuzTest::QuietSink;
using N = std::int64_t;

struct Shop {
    Shop() {
        // The process id keeps two runs at the same time from deleting each other's directory.
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("shop_lists_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data/text/dat");
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        TblTool::Table items;
        for (std::uint32_t id = 0; id < kEntries; ++id) {
            // Every fourth item in a category of the first tab, the rest
            // scattered; prices below and above the sale's floor.
            const auto category = static_cast<N>(id % 4 == 0 ? kFirstTab[id / 4 % 6] : (id * 37) % 240);
            // Id 4 takes kFirstTab[1], 211, and id 5 takes 5 * 37 % 240 = 185. The scattered ids
            // can hit the first tab too: 237 gives 129. As 7919 and 300 share no factor, the
            // prices cover 0 to 299: id 1 costs 119, id 2 costs 238, id 3 costs 57.
            items.rows.push_back(TblTool::schemaRow("item", {{"id", N{id}},
                                                             {"ownerId", N{0xFFFF}},
                                                             {"flags", std::string(id % 3 == 0 ? "" : "S")},
                                                             {"category", category},
                                                             {"price", N{(id * 7919) % 300}},
                                                             {"stackMax", N{99}},
                                                             {"name", std::string("item")}}));
        }
        TblTool::Table shops;
        shops.rows.push_back(TblTool::schemaRow("ShopGoods", {{"kind", N{1}}, {"value0", N{0}}, {"value1", N{1}},
                                                              {"value2", N{0xFFFF}}}));
        shops.rows.push_back(TblTool::schemaRow("ShopTitle", {{"id", N{1}}, {"kind", N{1}}, {"convId", N{1}},
                                                              {"value0", N{100}}}));
        shops.rows.push_back(TblTool::schemaRow("ShopConv", {{"id", N{1}}}));
        TblTool::writeFileBytes("data/text/dat/t_item.tbl", TblTool::writeTable(items));
        TblTool::writeFileBytes("data/text/dat/t_shop.tbl", TblTool::writeTable(shops));
        // Both tables are constructed while the temporary directory is current and its files
        // exist, so the restore and the delete have to stay after them.
        itemTable.reset(new ItemTable());
        shopTable.reset(new ShopTable());
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        app.getTables().item = itemTable.get();
        app.getTables().shop = shopTable.get();
        ItemManager& manager = *app.getItemManager();
        for (std::uint32_t id = 0; id < kEntries; ++id) {
            (void)manager.addPartyItem(static_cast<std::uint16_t>(id), 1 + id % 50, false, false);
        }
        // The plain loop compares prices with this same 150; the two numbers have to change
        // together.
        manager.setVuve(150);
        menu.createUI();
        menu.open(1, 0, 0.0f);
        menu.setState(ShopState::Sell);
        // The buy list holding every item, for the marking pass.
        UIItem_List& goods = *menu.m_uiShopItemList;
        for (std::uint32_t id = 0; id < kEntries; ++id) {
            goods.menu.addItem("item", id, 0, 0);
        }
    }
    ~Shop() {
        (void)menu.release();
        // The app holds raw pointers to tables owned by this fixture, so they are cleared first.
        // Members go in reverse order, which destroys the menu, then the tables, then the app.
        app.getTables().item = nullptr;
        app.getTables().shop = nullptr;
    }

    KX3App app;
    std::unique_ptr<ItemTable> itemTable;
    std::unique_ptr<ShopTable> shopTable;
    ShopMenuScreen menu;
};

Shop& shop() {
    // Built at the first call, which the benchmarks make before their timed loops, so the set-up
    // is not measured and the log sink from main() is already in place.
    static Shop s;
    return s;
}

void BM_BuildSellList(benchmark::State& state) {
    Shop& s = shop();
    for (auto _ : state) {
        s.menu.buildItemList(static_cast<std::int32_t>(ShopState::Sell), false);
        benchmark::DoNotOptimize(s.menu.m_uiSellList->menu.getCount());
    }
}

void BM_MarkUnavailable(benchmark::State& state) {
    Shop& s = shop();
    for (auto _ : state) {
        s.menu.markUnavailableEntries(s.menu.m_uiShopItemList, true, false);
        benchmark::DoNotOptimize(s.menu.m_uiShopItemList->menu.getEntries());
    }
}

// The same records filtered by the first tab's categories, the sellable
// flag and the price's floor, and priced against the money.
void BM_PlainLoop(benchmark::State& state) {
    Shop& s = shop();
    const ItemList& inventory = s.app.getItemManager()->area().partyItems;
    for (auto _ : state) {
        std::uint32_t listed = 0;
        std::uint32_t greyed = 0;
        for (const ItemStack& stack : inventory) {
            const ItemData* row = s.itemTable->find(stack.itemId);
            if (row == nullptr) {
                continue;
            }
            // No category appears twice in the array, so a row is listed at most once even without
            // a break.
            for (const std::uint8_t c : kFirstTab) {
                if (row->action.category == c) {
                    ++listed;
                    // The scaled price is under 100 only for a price of 0; a price of 1 gives
                    // exactly 100 and passes.
                    greyed += (row->action.flags & 0x8000u) == 0 || 100u * row->price < 100 ? 1 : 0;
                }
            }
            // Stands for the marking pass, so it lies outside the category test and covers each
            // row found. A price of 150 passes and 151 is greyed; one row can add to greyed here
            // and above.
            greyed += 100u * row->price / 100u > 150u ? 1 : 0;
        }
        benchmark::DoNotOptimize(listed);
        benchmark::DoNotOptimize(greyed);
    }
}

BENCHMARK(BM_BuildSellList)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_MarkUnavailable)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    const double build = reporter.nanoseconds("BM_BuildSellList", "");
    const double mark = reporter.nanoseconds("BM_MarkUnavailable", "");
    const double loop = reporter.nanoseconds("BM_PlainLoop", "");
    // Also keeps a zero loop time out of the division.
    if (build > 0 && mark > 0 && loop > 0) {
        std::printf("\nsell list %.0f ns + marking %.0f ns, plain loop %.0f ns: ratio %.2f (goal at most 3)\n", build,
                    mark, loop, (build + mark) / loop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Constructed before the Shop static, so it is destroyed after it and still exists during the
    // fixture's teardown.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatios,
                                      "Measured: the shop's sell list built over a full inventory (3,584 entries) "
                                      "and the buy list's marking pass over the same items, against a plain loop "
                                      "filtering the same records by category and price.\n\n");
}
