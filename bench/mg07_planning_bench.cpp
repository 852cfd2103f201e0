// The planning frame of a level-2 CPU of the versus block puzzle (all 14
// candidate placements evaluated on a well 10 rows high) against memcpy of
// the 16 x 7 grid as many times as those evaluations copy it (counted on the
// board), in one run.
#include <cstdio>
#include <cstring>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/minigames/game07/mg07_board.h"
#include "tests/support/log_sinks.h"

namespace {

using ZizuzTest::QuietSink;

struct Wells {
    Wells() {
        board.game = &match;
        opponent.game = &match;
        setRandomCounter(7);
        board.reset(3, &opponent);
        opponent.reset(0, &board);
        board.setCharacter(14, 2, 1);
        Mg07Board::copyGrid(board.grid, Mg07Board::Grid{});
        // Ten rows of vertical pairs, the colours shifting along the row,
        // with a garbage block every few cells: groups of two everywhere,
        // so placements clear and chain.
        for (std::int32_t row = 6; row < Mg07Board::kRows; ++row) {
            for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
                const std::int32_t kind = (row * 7 + column) % 11 == 0 ? 5 : (row / 2 + column) % 4 + 1;
                board.grid[row][column] = Mg07Cell{kind, 0, 0, 0};
            }
        }
        board.bottom = Mg07Cell{2, 0, 0, 0};
        board.top = Mg07Cell{3, 0, 0, 0};
    }
    void plan() {
        board.resetEvaluation();
        for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
            for (std::int32_t o = 0; o < 2; ++o) {
                board.evaluatePlacement(15 - board.columnHeight(column), column, o);
            }
        }
    }
    Mg07Match match;
    Mg07Board board;
    Mg07Board opponent;
};

Wells& wells() {
    static Wells w;
    return w;
}

// The copies one planning frame makes.
std::uint64_t copiesPerPlan() {
    Wells& w = wells();
    const std::uint64_t before = w.board.gridCopies;
    w.plan();
    return w.board.gridCopies - before;
}

void BM_Level2PlanningFrame(benchmark::State& state) {
    Wells& w = wells();
    for (auto _ : state) {
        w.plan();
        benchmark::DoNotOptimize(w.board.evaluation);
    }
}

void BM_GridCopies(benchmark::State& state) {
    static const std::uint64_t copies = copiesPerPlan();
    static Mg07Board::Grid from = {};
    static Mg07Board::Grid to = {};
    for (auto _ : state) {
        for (std::uint64_t n = 0; n < copies; ++n) {
            std::memcpy(&to, &from, sizeof to);
            benchmark::DoNotOptimize(to);
            from[n % Mg07Board::kRows][0].kind = static_cast<std::int32_t>(n);
        }
    }
}

BENCHMARK(BM_Level2PlanningFrame)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_GridCopies)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double plan = reporter.nanoseconds("BM_Level2PlanningFrame", "");
    const double copies = reporter.nanoseconds("BM_GridCopies", "");
    if (plan > 0.0 && copies > 0.0) {
        std::printf("Separate benchmarks' medians: planning %.2f us, %llu grid copies %.2f us, ratio %.2f\n",
                    plan / 1000.0, static_cast<unsigned long long>(copiesPerPlan()), copies / 1000.0, plan / copies);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: a level-2 CPU's planning frame (14 evaluations on a well 10 rows "
                                      "high) against memcpy of the grid as often as they copy it.\n\n");
}
