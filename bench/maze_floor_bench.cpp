// MazeFloor::generate of 15 x 15 floors from eight fixed seeds, retries
// included, against a plain breadth-first flood fill (a flat visited array
// and an index queue) over the same finished floors, run as many times as
// the generation ran searches, in one run.
#include <array>
#include <cstdio>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "tests/game/modes/infinity/maze_half.h"
#include "tests/support/log_sinks.h"

namespace {

// Generates a floor from each seed once during setup, noting how many searches and attempts it
// took and copying the result into a flat grid. The first benchmark then repeats the generation
// from the same seeds, and the second repeats a simple flood fill over the grids as often as the
// recorded search counts say. The setup must therefore be complete before either loop starts,
// which the shared instance ensures by building itself on first use. The final ratio compares
// totals over all eight floors.
constexpr std::uint32_t kSide = 15;
constexpr std::uint32_t kSeeds[] = {0x1234567u, 0x89abcdefu, 0x2468ace0u, 0x13579bdfu,
                                    0x0badf00du, 0xfeedfaceu, 0x31415926u, 0x27182818u};

using ZizuzTest::QuietSink;

// A plain copy of a finished floor: the open masks by flat index, the
// entrance's index.
struct PlainGrid {
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t start = 0;
    std::vector<std::uint8_t> open;
};

// Owns the maze rig, the random stream and the figures recorded for each seed. The arrays share
// one index, that of the seed.
struct Bench {
    Bench() : rig(2.0f, 0, 0x10) {
        for (std::uint32_t n = 0; n < std::size(kSeeds); ++n) {
            prepare(n);
            MazeFloor& floor = MazeTest::halfFloor(*rig.maker, 0, 1, 0);
            // The queue's reset counter is used as the number of searches. It is read after
            // prepare and again after generate, so the difference covers the generation alone,
            // including its failed attempts.
            const std::uint64_t before = floor.searchQueue.resets;
            floor.generate(&stream, nullptr);
            searches[n] = floor.searchQueue.resets - before;
            // A floor accepted at the first try has an attemptCount of 0, so one is added to count
            // the tries.
            attempts[n] = static_cast<std::uint32_t>(floor.attemptCount) + 1;
            PlainGrid& grid = grids[n];
            grid.rows = floor.storedRows;
            grid.columns = floor.storedColumns;
            // The distance of the entrance from the first cell is its flat index, the same
            // numbering in which the loop below fills the masks.
            grid.start = static_cast<std::uint32_t>(floor.entranceCell - floor.cells.begin());
            for (const MazeCell& cell : floor.cells) {
                // A cell without a chip or marked as filler gets mask 0, which the flood fill
                // cannot leave. The low four bits are the sides: 1 is the previous column, 2 the
                // next row, 4 the next column and 8 the previous row. Mask 13 thus opens every
                // side but the next row.
                grid.open.push_back(cell.chip != nullptr && cell.isFiller == 0
                                        ? static_cast<std::uint8_t>(cell.chip->open & 15)
                                        : std::uint8_t{0});
            }
        }
    }

    // The floor set up afresh and the stream at the seed.
    void prepare(std::uint32_t n) {
        MazeTest::FloorPlan plan;
        plan.rows = kSide;
        plan.columns = kSide;
        RandMgr draws;
        // The plan is drawn from a generator of its own, so however many numbers it takes, the
        // generation stream still begins exactly at the seed.
        draws.seed(kSeeds[n] ^ 0x5a5a5a5au);
        MazeTest::drawPlan(plan, true, 2.0f, draws);
        stream.seed(kSeeds[n]);
        MazeTest::prepareHalf(*rig.maker, 0, 1, &plan, 1, stream);
    }

    MazeTest::MazeRig rig;
    // prepare leaves this positioned for generate, which goes on drawing from it. Calling generate
    // twice without prepare between them would continue the stream and build from other numbers.
    RandMgr stream;
    std::array<std::uint64_t, std::size(kSeeds)> searches{};
    std::array<std::uint32_t, std::size(kSeeds)> attempts{};
    std::array<PlainGrid, std::size(kSeeds)> grids;
};

Bench& bench() {
    static Bench b;
    return b;
}

// Cells reached from the start over open sides, as the searches step.
std::uint32_t floodFill(const PlainGrid& grid, std::vector<std::uint8_t>& visited, std::vector<std::uint16_t>& queue) {
    std::fill(visited.begin(), visited.end(), 0);
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    queue[tail++] = static_cast<std::uint16_t>(grid.start);
    visited[grid.start] = 1;
    while (head != tail) {
        const std::uint32_t at = queue[head++];
        const std::uint32_t row = at / grid.columns;
        const std::uint32_t column = at % grid.columns;
        const std::uint8_t open = grid.open[at];
        // A side that is closed or on the edge yields the cell itself, which is already visited
        // and so is ignored below. In a grid 15 columns wide, cell 0 with mask 6 gives {0, 1, 0,
        // 15}, and only 1 and 15 are queued.
        const std::uint32_t next[4] = {column > 0 && (open & 1) != 0 ? at - 1 : at,
                                       column + 1 < grid.columns && (open & 4) != 0 ? at + 1 : at,
                                       row > 0 && (open & 8) != 0 ? at - grid.columns : at,
                                       row + 1 < grid.rows && (open & 2) != 0 ? at + grid.columns : at};
        for (const std::uint32_t n : next) {
            if (visited[n] == 0) {
                // Marked when queued, not when taken out, so a cell reachable from two neighbours
                // enters once. The queue therefore never needs more places than there are cells,
                // and no wrap-around.
                visited[n] = 1;
                queue[tail++] = static_cast<std::uint16_t>(n);
            }
        }
    }
    // Each reached cell was queued once, the start included, so the tail is the number of cells
    // reached.
    return tail;
}

void BM_GenerateFloor(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < std::size(kSeeds); ++n) {
            // The clock is stopped for the setup of every floor, so an iteration's time is the sum
            // of eight generations.
            state.PauseTiming();
            b.prepare(n);
            state.ResumeTiming();
            MazeTest::halfFloor(*b.rig.maker, 0, 1, 0).generate(&b.stream, nullptr);
        }
    }
}

void BM_PlainFloodFill(benchmark::State& state) {
    Bench& b = bench();
    // 225 + 30 + 1 = 256 entries, as many as a 16 x 16 grid has. The queue keeps this size while
    // visited is resized to each grid, so a stored floor may not exceed 256 cells.
    std::vector<std::uint8_t> visited(kSide * kSide + 2 * kSide + 1);
    std::vector<std::uint16_t> queue(visited.size());
    for (auto _ : state) {
        std::uint32_t reached = 0;
        for (std::uint32_t n = 0; n < std::size(kSeeds); ++n) {
            visited.resize(b.grids[n].open.size());
            // Each finished floor is filled once for every search its generation made, so both
            // sides do the same number of searches.
            for (std::uint64_t k = 0; k < b.searches[n]; ++k) {
                reached += floodFill(b.grids[n], visited, queue);
            }
        }
        benchmark::DoNotOptimize(reached);
    }
}

BENCHMARK(BM_GenerateFloor)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFloodFill)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double generate = reporter.nanoseconds("BM_GenerateFloor", "");
    const double plain = reporter.nanoseconds("BM_PlainFloodFill", "");
    Bench& b = bench();
    std::uint64_t searches = 0;
    std::uint32_t attempts = 0;
    for (std::uint32_t n = 0; n < std::size(kSeeds); ++n) {
        searches += b.searches[n];
        attempts += b.attempts[n];
    }
    // Printed even without medians; if neither benchmark ran, the call to bench above does the
    // whole setup at this point.
    std::printf("\n%zu floors of 15 x 15: %u attempts, %llu searches\n", std::size(kSeeds), attempts,
                static_cast<unsigned long long>(searches));
    if (generate > 0 && plain > 0) {
        std::printf("generate %.2f ms, plain flood fills %.2f ms: ratio %.2f (goal at most 3)\n", generate / 1e6,
                    plain / 1e6, generate / plain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: MazeFloor::generate of eight 15 x 15 floors from fixed seeds, "
                                      "retries included, against a plain flood fill over the same finished floors "
                                      "repeated as many times as the generation searched.\n\n");
}
