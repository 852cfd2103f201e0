// The inventory's sort after one addition to a full list (3,584 entries of
// items spread over the categories) against std::sort of the same (category,
// sort number) keys, and the held count of an item over that list against a
// plain loop, in one run.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "tests/support/log_sinks.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Builds one inventory on first use and shares it among four benchmarks, which come in pairs: the
// item manager's sort or count, and a standard-library or hand-written counterpart on the same
// data. The inventory is left already sorted, so the sort benchmarks measure placing one late
// entry and not ordering from scratch. Each sort iteration works on a fresh copy made while the
// clock is paused, and the shared lists stay unchanged. After the runs the medians are looked up
// by function name and printed as ratios.
constexpr std::uint32_t kEntries = 3584;

using ZizuzTest::QuietSink;

// Holds the item table, the application that points to it, and the same inventory in two forms:
// the game's list and a plain vector of sort keys. Both forms are sorted once here.
struct Inventory {
    Inventory() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("item_sort_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data/text/dat");
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        TblTool::Table items;
        // Runs to kEntries inclusive, so 3,585 rows exist. The inventory uses ids 0 to 3583, and
        // the row of id 3584 is kept for the item the benchmarks add. As 37 and 240 share no
        // factor, all 240 categories occur; id 1 gets category 37 and sort number 919.
        for (std::uint32_t id = 0; id <= kEntries; ++id) {
            // Categories and sort numbers scattered over the ids.
            const auto category = static_cast<std::int64_t>((id * 37) % 240);
            const auto sort = static_cast<std::int64_t>((id * 7919) % 1000);
            items.rows.push_back(TblTool::schemaRow("item", {{"id", std::int64_t{id}},
                                                             {"category", category},
                                                             {"aux1", sort},
                                                             {"stackMax", std::int64_t{99}},
                                                             {"name", std::string("item")}}));
        }
        TblTool::writeFileBytes("data/text/dat/t_item.tbl", TblTool::writeTable(items));
        // ItemTable is given no path, so it is built while the current directory is still the
        // temporary root with the file just written. Only then is the old directory restored and
        // the root removed.
        table.reset(new ItemTable());
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        app.getTables().item = table.get();
        for (std::uint32_t id = 0; id < kEntries; ++id) {
            // 1009 and 3584 share no factor, so the multiplication permutes the ids: each of 0 to
            // 3583 appears exactly once, out of order. For example, 1 gives 1009 and 4 gives 4036
            // - 3584 = 452. Counts run from 1 to 50, below the stack limit of 99.
            const ItemStack entry{static_cast<std::uint16_t>((id * 1009) % kEntries), 1 + id % 50, 0, 0};
            (void)full.pushBack(entry);
            const ItemData* row = table->find(entry.itemId);
            // The category sits above bit 16 and the sort number below it, so one integer
            // comparison orders by category first. Item 1 gives 37 * 65536 + 919 = 2425751. Sort
            // numbers stay under 1000 and cannot spill into the category.
            keys.push_back({std::uint32_t{row->action.category} << 16 | row->action.aux1, entry.itemId, entry.count});
        }
        app.getItemManager()->sortItem(full);
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    }
    // The application holds only a raw pointer to the table, and members are destroyed in reverse
    // order, so the table goes before the application. Clearing the pointer first keeps the
    // application from ending with a dangling one.
    ~Inventory() { app.getTables().item = nullptr; }

    // Only key is compared; the id and count ride along, so the standard sort moves whole records
    // as an inventory sort must.
    struct Key {
        std::uint32_t key;
        std::uint16_t id;
        std::uint32_t count;
    };
    KX3App app;
    std::unique_ptr<ItemTable> table;
    ItemList full;
    std::vector<Key> keys;
};

Inventory& inventory() {
    static Inventory inv;
    return inv;
}

// One new item appended at the end of the sorted list, then sorted again.
void BM_SortItem(benchmark::State& state) {
    Inventory& inv = inventory();
    ItemManager& items = *inv.app.getItemManager();
    for (auto _ : state) {
        state.PauseTiming();
        // sortItem changes its argument, so each iteration needs a new copy; reusing one would
        // time an already sorted list from the second iteration on.
        ItemList list;
        (void)list.assign(inv.full);
        (void)list.pushBack({static_cast<std::uint16_t>(kEntries), 1, 0, 0});
        state.ResumeTiming();
        items.sortItem(list);
        benchmark::DoNotOptimize(list.begin());
    }
}

void BM_StdSort(benchmark::State& state) {
    Inventory& inv = inventory();
    const ItemData* added = inv.table->find(static_cast<std::uint16_t>(kEntries));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Inventory::Key> keys = inv.keys;
        // Same packing as in the constructor. Id 3584 has category 128 and sort number 696, so its
        // key is 8389304. That falls near the middle of the 240 categories, and the entry must
        // travel past about half of the list.
        keys.push_back({std::uint32_t{added->action.category} << 16 | added->action.aux1,
                        static_cast<std::uint16_t>(kEntries), 1});
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(), [](const Inventory::Key& a, const Inventory::Key& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(keys.data());
    }
}

// The last id of the list: the whole list is walked.
void BM_GetPartyItemCount(benchmark::State& state) {
    Inventory& inv = inventory();
    ItemManager& items = *inv.app.getItemManager();
    // Taken from the list after sorting, so this is whichever id has the highest place, not id
    // 3583.
    const std::uint16_t id = inv.full[kEntries - 1].itemId;
    for (auto _ : state) {
        benchmark::DoNotOptimize(items.getItemCount(id, inv.full));
    }
}

void BM_PlainLoop(benchmark::State& state) {
    Inventory& inv = inventory();
    const std::uint16_t id = inv.full[kEntries - 1].itemId;
    for (auto _ : state) {
        std::uint32_t count = 0;
        for (const ItemStack& entry : inv.full) {
            if (entry.itemId == id) {
                count = entry.count;
                // Stopping at the first match gives the full count because no id occurs twice in
                // the list.
                break;
            }
        }
        benchmark::DoNotOptimize(count);
    }
}

// The repetitions are what make the library compute a median, the one figure the reporter keeps
// for the ratios.
BENCHMARK(BM_SortItem)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_StdSort)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_GetPartyItemCount)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

// The names must match the registered functions exactly. A benchmark left out by a filter reads as
// 0, so each ratio is printed only when both of its sides ran. The goal is only text: missing it
// does not change the exit status.
void printRatios(const ZizuzBench::MedianReporter& reporter) {
    const double sortItem = reporter.nanoseconds("BM_SortItem", "");
    const double stdSort = reporter.nanoseconds("BM_StdSort", "");
    const double count = reporter.nanoseconds("BM_GetPartyItemCount", "");
    const double loop = reporter.nanoseconds("BM_PlainLoop", "");
    if (sortItem > 0 && stdSort > 0) {
        std::printf("\nsortItem %.0f ns, std::sort of the keys %.0f ns: ratio %.2f (goal at most 2)\n", sortItem,
                    stdSort, sortItem / stdSort);
    }
    if (count > 0 && loop > 0) {
        std::printf("getItemCount %.0f ns, plain loop %.0f ns: ratio %.2f\n", count, loop, count / loop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Static and constructed before the inventory, so it is still there when the inventory is
    // destroyed at exit.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatios,
                                      "Measured: sortItem of a full inventory (3,584 entries) after one addition "
                                      "against std::sort of its (category, sort number) keys, and the held count "
                                      "over it against a plain loop.\n\n");
}
