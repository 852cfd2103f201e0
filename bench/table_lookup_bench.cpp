// Lookups of the data tables (linear scans, and the item table's direct
// index) on 5,000-row tables written by tools/tbl, against std::unordered_map
// and a sorted std::vector with lower_bound over the same keys, in one run.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/tables/item_table.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "tests/support/log_sinks.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Times the same 64 keys against a game table, an unordered_map and a sorted vector, for three
// kinds of table and for hits and misses. The first call of tables() writes the files, loads the
// tables and fills both containers with the same ids; the benchmarks then only read them. A pair
// of arguments, kind and hit, selects the case everywhere, and printRatios rebuilds that pair as
// text to find the medians.
constexpr int kRows = 5000;
// Keys looked up in one iteration; printRatios divides the medians by it to get the time of a
// single lookup.
constexpr int kLookups = 64;

using ZizuzTest::QuietSink;

// Text ids and status character ids are the even numbers below 10,000 (odd
// ones miss); item ids fill 0-4999 (ids from 5000 miss).
struct Tables {
    Tables() {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / ("table_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data/text/dat");
        const std::filesystem::path previous = std::filesystem::current_path();
        // The files are written under relative paths, so the working directory moves to the
        // temporary root first. The tables are built before it moves back, and the folder is
        // deleted only after that.
        std::filesystem::current_path(root);
        TblTool::Table text, status, items;
        for (int i = 0; i < kRows; ++i) {
            text.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{2 * i}}, {"text", std::string("text")}}));
            status.rows.push_back(TblTool::schemaRow("status_p", {{"chrId", std::int64_t{2 * i}}, {"name", std::string("s")}}));
            items.rows.push_back(TblTool::schemaRow("item", {{"id", std::int64_t{i}}, {"name", std::string("item")}}));
        }
        TblTool::writeFileBytes("data/text/dat/t_text.tbl", TblTool::writeTable(text));
        TblTool::writeFileBytes("data/text/dat/t_status.tbl", TblTool::writeTable(status));
        TblTool::writeFileBytes("data/text/dat/t_item.tbl", TblTool::writeTable(items));
        textTable.reset(new TextTable());
        statusTable.reset(new StatusTable());
        itemTable.reset(new ItemTable());
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        for (int kind = 0; kind < 3; ++kind) {
            for (int i = 0; i < kRows; ++i) {
                // Must follow the ids written to the rows above: items use the row number, the
                // other two kinds twice the row number.
                const int key = kind == 2 ? i : 2 * i;
                maps[kind][key] = i;
                sorted[kind].push_back(key);
            }
            // lower_bound needs ascending order. The keys are already added that way, so this only
            // secures the rule if the ids ever change.
            std::sort(sorted[kind].begin(), sorted[kind].end());
        }
    }
    // Spread over the whole table: a linear scan's cost depends on the position.
    std::vector<int> keys(int kind, bool hit) const {
        std::vector<int> out;
        for (int n = 0; n < kLookups; ++n) {
            // 7919 shares no factor with 5000, so the 64 rows are all different: 0, 2919, 838,
            // 3757 and so on.
            const int row = (n * 7919) % kRows;
            // Row 2919 gives item key 2919 for a hit and 7919 for a miss; for the other kinds it
            // gives 5838 and the odd 5839.
            out.push_back(kind == 2 ? (hit ? row : kRows + row) : (hit ? 2 * row : 2 * row + 1));
        }
        return out;
    }

    // Pointers, so that the tables can be built in the middle of the constructor, once their files
    // exist.
    std::unique_ptr<TextTable> textTable;
    std::unique_ptr<StatusTable> statusTable;
    std::unique_ptr<ItemTable> itemTable;
    // Both arrays are indexed by kind: 0 text, 1 status, 2 item, the order of the names in
    // printRatios.
    std::unordered_map<int, int> maps[3];
    std::vector<int> sorted[3];
};

Tables& tables() {
    // Declared before the tables, so the app exists while they are built and is destroyed after
    // them.
    static KX3App app;
    static Tables t;
    return t;
}

void BM_Table(benchmark::State& state) {
    Tables& t = tables();
    const int kind = static_cast<int>(state.range(0));
    const std::vector<int> keys = t.keys(kind, state.range(1) != 0);
    for (auto _ : state) {
        for (int key : keys) {
            // The kind is chosen inside the timed loop, so that small cost is part of each lookup.
            // The largest item key is 9999, which the 16-bit cast keeps whole.
            const void* found = kind == 0   ? static_cast<const void*>(t.textTable->find(key))
                                : kind == 1 ? static_cast<const void*>(t.statusTable->find(key))
                                            : static_cast<const void*>(t.itemTable->find(static_cast<std::uint16_t>(key)));
            benchmark::DoNotOptimize(found);
        }
    }
}

void BM_UnorderedMap(benchmark::State& state) {
    Tables& t = tables();
    const int kind = static_cast<int>(state.range(0));
    const std::vector<int> keys = t.keys(kind, state.range(1) != 0);
    for (auto _ : state) {
        for (int key : keys) {
            auto found = t.maps[kind].find(key);
            benchmark::DoNotOptimize(found);
        }
    }
}

void BM_SortedVector(benchmark::State& state) {
    Tables& t = tables();
    const int kind = static_cast<int>(state.range(0));
    const std::vector<int> keys = t.keys(kind, state.range(1) != 0);
    for (auto _ : state) {
        for (int key : keys) {
            auto found = std::lower_bound(t.sorted[kind].begin(), t.sorted[kind].end(), key);
            // The end has to be ruled out before the element is read: every missing item key is
            // 5000 or more, past the last key 4999, and so yields end.
            const bool hit = found != t.sorted[kind].end() && *found == key;
            benchmark::DoNotOptimize(hit);
        }
    }
}

// Registers six cases for each benchmark, hits before misses within a kind.
void arguments(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 3; ++kind) {
        for (int hit : {1, 0}) {
            b->Args({kind, hit});
        }
    }
}

BENCHMARK(BM_Table)->Apply(arguments)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_UnorderedMap)->Apply(arguments)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SortedVector)->Apply(arguments)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    static const char* names[] = {"TextTable::find", "StatusTable::find", "ItemTable::find"};
    std::printf("\nMedian per lookup (%d lookups per iteration), table against the two containers:\n", kLookups);
    for (int kind = 0; kind < 3; ++kind) {
        for (int hit : {1, 0}) {
            // Has to match the argument part of the benchmark's name: 2/0 stands for item misses.
            const std::string args = std::to_string(kind) + "/" + std::to_string(hit);
            const double table = reporter.nanoseconds("BM_Table", args) / kLookups;
            const double map = reporter.nanoseconds("BM_UnorderedMap", args) / kLookups;
            const double sorted = reporter.nanoseconds("BM_SortedVector", args) / kLookups;
            // A case without a usable median for all three is left out, which also keeps zero out
            // of the divisions.
            if (table <= 0 || map <= 0 || sorted <= 0) {
                continue;
            }
            std::printf("  %-18s %-5s table %9.1f ns, unordered_map %6.1f ns (ratio %7.1f), sorted vector %6.1f ns (ratio %7.1f)\n",
                        names[kind], hit != 0 ? "hit" : "miss", table, map, table / map, sorted, table / sorted);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Static, so the pointer handed over stays valid after main returns; it is set before the
    // first benchmark builds the tables.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatios,
                                      "Measured: the tables' lookups on 5,000-row tables (linear scans as built; the "
                                      "item table through its direct index) against std::unordered_map and a sorted "
                                      "std::vector with lower_bound.\n\n");
}
