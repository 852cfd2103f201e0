// The running AT bar of 64 fighters (128 icons) on the demo's battle tables:
// a turn (nextActor, the actor's new delay) and the bar's frame (its update),
// against a plain loop computing the same keys (delay plus extra delay,
// capped at 999) and a std::stable_sort of them, in one run. Both sides take
// the first key's fighter as the actor, take its key off every other key and
// give the actor its new delay. The bar's drawing (its render, without a
// device) is a case of its own.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "tests/support/log_sinks.h"
#include "tools/demo/demo_battle.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr std::uint16_t kFighters = 64;
constexpr float kFrame = 1.0f / 60.0f;

using ZizuzTest::QuietSink;

// The speed and action base of fighter n, and its first delays.
std::int16_t speedOf(std::uint16_t n) { return static_cast<std::int16_t>(8 + (n * 7) % 23); }
std::uint32_t baseOf(std::uint16_t n) { return 20u + (n * 13u) % 40u; }
std::int32_t firstDelay(std::uint16_t n, bool second) { return static_cast<std::int32_t>((n * 37 + (second ? 500 : 0)) % 997); }

struct Bar {
    Bar() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("battle_at_bar_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data/text/dat");
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        TblTool::writeFileBytes("data/text/dat/t_btlsys.tbl", DemoTool::demoBattleLayoutTable());
        TblTool::writeFileBytes("data/text/dat/t_battle.tbl", DemoTool::demoBattleBonusTable());
        table = std::make_unique<BattleTable>();
        battle.battleTable = table.get();
        battle.ui = &ui;
        bar = std::make_unique<BattleAtManager>(&battle);
        battle.atManager = bar.get();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        for (std::uint16_t n = 0; n < kFighters; ++n) {
            models.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(n + 1)));
            auto* work = new BattleCharWork(&battle);
            work->chara = models.back().get();
            models.back()->m_battleWork = work;
            (void)battle.chars.append(work);
            work->status.spd = speedOf(n);
            work->status.hp = work->status.maxHp = 100;
            work->stateFlags = n % 2 == 0 ? 0 : BattleCharWork::kEnemySide;
            (void)bar->addActor(work);
            bar->findIcon(work, false)->setDelay(firstDelay(n, false));
            bar->findIcon(work, true)->setDelay(firstDelay(n, true));
        }
        bar->show();
        bar->displayState = 1;
        for (int frame = 0; frame < 120; ++frame) {
            (void)bar->update(kFrame);
        }
    }
    ~Bar() {
        battle.atManager = nullptr;
        bar.reset();
        battle.releaseChars();
    }
    KX3App app;
    std::unique_ptr<BattleTable> table;
    BattleProc battle{nullptr};
    UIScript ui{32, "Battle"};
    std::unique_ptr<BattleAtManager> bar;
    std::vector<std::unique_ptr<CharWork>> models;
};

// One turn and one frame of the bar.
void barTurn(Bar& b) {
    BattleCharWork* actor = b.bar->nextActor(true);
    if (actor != nullptr) {
        const auto n = static_cast<std::uint16_t>(actor->getModelId() - 1);
        b.bar->moveIcon(actor, b.bar->delayFor(actor, baseOf(n)), false, false);
    }
    (void)b.bar->update(kFrame);
    benchmark::DoNotOptimize(actor);
}

// The same keys in plain arrays.
struct Plain {
    struct Entry {
        std::int32_t delay;
        std::int32_t extra;
        std::uint16_t fighter;
        std::uint8_t second;
        std::int32_t key;
    };
    Plain() {
        for (std::uint16_t n = 0; n < kFighters; ++n) {
            for (bool second : {false, true}) {
                entries.push_back({firstDelay(n, second), 0, n, static_cast<std::uint8_t>(second), 0});
            }
        }
    }
    std::vector<Entry> entries;
};

void plainTurn(Plain& p) {
    for (Plain::Entry& e : p.entries) {
        e.key = std::min(e.delay + e.extra, 999);
    }
    std::stable_sort(p.entries.begin(), p.entries.end(),
                     [](const Plain::Entry& a, const Plain::Entry& b) { return a.key < b.key; });
    Plain::Entry& first = p.entries.front();
    const std::int32_t elapsed = first.key;
    for (Plain::Entry& e : p.entries) {
        e.delay -= elapsed;
    }
    for (Plain::Entry& e : p.entries) {
        if (e.fighter == first.fighter && e.second == 0) {
            e.delay = static_cast<std::int32_t>(baseOf(first.fighter) * 100u) / speedOf(first.fighter);
        }
    }
    benchmark::DoNotOptimize(p.entries.data());
}

void BM_AtBarTurnAndFrame(benchmark::State& state) {
    static Bar b;
    for (auto _ : state) {
        barTurn(b);
    }
}

// A frame of the bar between turns, once every icon has settled: what each
// of the many frames without a turn costs.
void BM_AtBarSettledFrame(benchmark::State& state) {
    static Bar b;
    static const bool settled = [] {
        for (int frame = 0; frame < 120; ++frame) {
            (void)b.bar->update(kFrame);
        }
        return true;
    }();
    benchmark::DoNotOptimize(settled);
    for (auto _ : state) {
        (void)b.bar->update(kFrame);
    }
}

// The bar's drawing after a turn's frame, without a device: the draw calls
// its widgets hand over.
void BM_AtBarRender(benchmark::State& state) {
    static Bar b;
    for (auto _ : state) {
        b.bar->render();
    }
}

void BM_PlainKeysAndStableSort(benchmark::State& state) {
    Plain p;
    for (auto _ : state) {
        plainTurn(p);
    }
}

BENCHMARK(BM_AtBarTurnAndFrame)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_AtBarSettledFrame)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_AtBarRender)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainKeysAndStableSort)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

constexpr std::uint32_t kRounds = 41;
constexpr std::uint32_t kTurnsPerRound = 50;

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    Bar b;
    Plain p;
    const ZizuzBench::PairedRounds paired =
        ZizuzBench::pairedRounds(kRounds, kTurnsPerRound, [&] { barTurn(b); }, [&] { plainTurn(p); });
    std::printf("\nMedian: AT bar turn and frame %.2f us, plain keys and stable_sort %.2f us, ratio %.2f (goal at "
                "most 3), in %u rounds of %u turns each, the two back to back\n",
                paired.measured.median / 1000.0, paired.baseline.median / 1000.0, paired.ratio, kRounds,
                kTurnsPerRound);
    std::printf("  quickest rounds: AT bar %.2f us, plain %.2f us, ratio %.2f\n", paired.measured.quickest / 1000.0,
                paired.baseline.quickest / 1000.0, paired.measured.quickest / paired.baseline.quickest);
    // The parts' quads are written as they are drawn: the turn, the frame
    // and the drawing together, beside the same plain loop.
    Bar drawn;
    Plain plainDrawn;
    const ZizuzBench::PairedRounds withDrawing = ZizuzBench::pairedRounds(
        kRounds, kTurnsPerRound,
        [&] {
            barTurn(drawn);
            drawn.bar->render();
        },
        [&] { plainTurn(plainDrawn); });
    std::printf("With the bar's drawing (without a device): %.2f us, ratio %.2f\n", withDrawing.measured.median / 1000.0,
                withDrawing.ratio);
    const double bar = reporter.nanoseconds("BM_AtBarTurnAndFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainKeysAndStableSort", "");
    if (bar > 0.0 && plain > 0.0) {
        std::printf("Separate benchmarks' medians: AT bar %.2f us, plain %.2f us, ratio %.2f\n", bar / 1000.0,
                    plain / 1000.0, bar / plain);
    }
    const double settled = reporter.nanoseconds("BM_AtBarSettledFrame", "");
    if (settled > 0.0 && plain > 0.0) {
        std::printf("A frame between turns, every icon settled: %.2f us, ratio to the plain loop %.2f\n",
                    settled / 1000.0, settled / plain);
    }
    const double render = reporter.nanoseconds("BM_AtBarRender", "");
    if (render > 0.0) {
        std::printf("The bar's drawing without a device (not in the ratio): %.2f us\n", render / 1000.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: a turn of the running AT bar of 64 fighters (128 icons) with its "
                                      "frame (update; drawing apart), against a plain loop over the same keys and a std::stable_sort.\n\n");
}
