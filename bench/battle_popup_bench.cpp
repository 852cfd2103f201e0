// The battle popups' frame with all 56 groups showing (8-digit numbers over
// 56 fighters, the pool's 3584 glyphs walked) on the demo's battle tables and
// the null device, against a plain loop that projects 56 points and advances
// 3584 hop angles, in one run. The popups' clock stands (a step of 0) once
// the digits hold, so every repetition sees the same 56 showing groups.
// Prints both medians and their ratio (goal 3).
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/hud/battle_popup.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_services.h"
#include "tools/demo/demo_battle.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr std::uint32_t kGroups = BattlePopup::kGroups;

// Everything both benchmarks need, made once outside the timing. The member order counts: app is
// made first and destroyed last, and the popup goes before the table it points to.
struct Popups {
    Popups() {
        // The process id in the name keeps two runs at the same time out of each other's
        // directory.
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("battle_popup_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data/text/dat");
        const std::filesystem::path previous = std::filesystem::current_path();
        // The table file is written under a relative path, so the working directory moves here
        // first and stays until BattleTable has been made.
        std::filesystem::current_path(root);
        TblTool::writeFileBytes("data/text/dat/t_btlsys.tbl", DemoTool::demoBattleLayoutTable());
        table = std::make_unique<BattleTable>();
        std::filesystem::current_path(previous);
        // Only after the working directory has been put back, so the process does not stand in the
        // directory being removed.
        std::filesystem::remove_all(root);
        UIServices::setCameraView(&view);
        popup = std::make_unique<BattlePopup>(table.get(), nullptr);
        for (std::uint32_t n = 0; n < kGroups; ++n) {
            models.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(n + 1)));
            fighters.push_back(std::make_unique<BattleCharWork>(nullptr));
            fighters.back()->chara = models.back().get();
            // Eight columns from -0.9 to 0.9 and seven rows from -0.8 to 0.8. Number 55 is column
            // 7 of row 6 and stands at (0.9, 0.8).
            const float x = -0.9f + 1.8f * static_cast<float>(n % 8) / 7.0f;
            const float y = -0.8f + 1.6f * static_cast<float>(n / 8) / 6.0f;
            models.back()->setPosition(Zizuz::Math::Vector3(x, y, 0.0f));
            popup->add(fighters.back().get(), 1, 12345678, 0, false);
        }
        // The digits hop and come to their hold.
        for (int n = 0; n < 40; ++n) {
            (void)popup->update(1.0f / 60.0f);
        }
        // Positions are copied to bare floats so the plain loop does not go through the game
        // objects.
        for (std::uint32_t n = 0; n < kGroups; ++n) {
            const Zizuz::Math::Vector3 p = models[n]->getPosition();
            points.push_back({p.getX(), p.getY(), p.getZ()});
        }
        // 3584 angles for 56 groups, which is 64 glyphs each.
        angles.resize(kGroups * BattlePopupGroup::kGlyphs);
        for (LerpedValue<float>& a : angles) {
            a.set(90.0f, 0.0f, 0);
            a.set(270.0f, 1000.0f, 0);
        }
    }
    // UIServices was given the address of a member, so it is cleared before that member goes away.
    ~Popups() { UIServices::setCameraView(nullptr); }

    std::unique_ptr<KX3App> app = std::make_unique<KX3App>();
    UIServices::CameraView view;
    std::unique_ptr<BattleTable> table;
    std::unique_ptr<BattlePopup> popup;
    std::vector<std::unique_ptr<CharWork>> models;
    // Each fighter points into models. Being declared after it, the fighters are destroyed first.
    std::vector<std::unique_ptr<BattleCharWork>> fighters;
    std::vector<std::array<float, 3>> points;
    std::vector<LerpedValue<float>> angles;
};

Popups& popups() {
    static Popups made;
    return made;
}

void BM_PopupUpdate(benchmark::State& state) {
    Popups& p = popups();
    for (auto _ : state) {
        // No time passes here. The 40 steps in the constructor, two thirds of a second together,
        // have already brought the digits to their hold.
        benchmark::DoNotOptimize(p.popup->update(0.0f));
    }
    // A check on the measurement, read after the timed loop: 0 would mean the popups had ended and
    // the time was taken over nothing showing.
    state.counters["showing"] = p.popup->isBusy() ? 1.0 : 0.0;
}

// The same 56 projections and 3584 hop angles, plainly.
void BM_PopupPlainLoop(benchmark::State& state) {
    Popups& p = popups();
    // Allocated before the loop so that the allocation is not timed.
    std::vector<float> screen(2 * kGroups);
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < kGroups; ++n) {
            float out[3] = {};
            (void)worldToScreen(out, p.points[n].data(), p.view.viewProjection, false);
            // Only x and y are kept, side by side: point 55 fills entries 110 and 111.
            screen[2 * n] = out[0];
            screen[2 * n + 1] = out[1];
        }
        for (LerpedValue<float>& a : p.angles) {
            // Passing each result on keeps the compiler from dropping the update, which with a
            // step of 0 could look like no work.
            benchmark::DoNotOptimize(a.update(0.0f));
        }
        benchmark::DoNotOptimize(screen.data());
        // Together with the pointer above, this makes the compiler treat the buffer as read, so
        // the projections are really written in every iteration.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PopupUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PopupPlainLoop)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double popup = reporter.nanoseconds("BM_PopupUpdate", "");
    const double plain = reporter.nanoseconds("BM_PopupPlainLoop", "");
    // Printed even when a benchmark was filtered out; the ratio is then shown as 0 where there is
    // nothing to divide by.
    std::printf("Median: the popups' frame of 56 showing groups %.1f ns, the plain projections and hops %.1f ns, "
                "ratio %.2f (goal 3)\n",
                popup, plain, plain > 0.0 ? popup / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
