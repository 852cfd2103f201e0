// The notebook's entry list at rest with 900 entries (450 main, 450 in the
// groups' sub-lists): its update (recipe dimming, both updates of every row,
// the edge fade) against a plain loop over the same plate positions that
// computes the same edge fades, in one run. Prints both medians and their
// ratio (goal 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr int kMain = 450;
constexpr int kExtra = 450;

struct NoteList {
    std::unique_ptr<KX3App> app = std::make_unique<KX3App>();
    std::unique_ptr<Zizuz::PRendering::PTexture2D> sheet = std::make_unique<Zizuz::PRendering::PTexture2D>();
    std::unique_ptr<UIItem_NoteItemList> list = std::make_unique<UIItem_NoteItemList>();
    std::vector<float> ys;

    NoteList() {
        (void)allocateSpriteTemporaryBuffers();
        sheet->m_width = 2048;
        sheet->m_height = 2048;
        list->init(sheet.get());
        list->moveTo(0.0f, 64.0f, 0.0f, 0);
        for (int n = 0; n < kMain; ++n) {
            NoteListRow keys;
            keys.put(0, static_cast<std::uint16_t>(n));
            (void)list->addRow(0, "An entry of the notebook", n % 3 == 0 ? 1 : 5, &keys, false);
        }
        for (int n = 0; n < kExtra; ++n) {
            (void)list->addRow(1, "A member of a group", 4, nullptr, false, static_cast<std::uint16_t>(n / 10));
        }
        list->scrollMain(100, true, true);
        for (int n = 0; n < 4; ++n) {
            (void)list->update(1.0f / 60.0f);
        }
        for (std::uint32_t n = 0; n < list->entryCount; ++n) {
            ys.push_back(list->entries[n].plate->getWorldPosition(true, true).getY());
        }
    }
};

NoteList& notes() {
    static NoteList made;
    return made;
}

void BM_NoteListUpdate(benchmark::State& state) {
    NoteList& note = notes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(note.list->update(1.0f / 60.0f));
    }
}

// The same edge fades over the same positions, written to a plain array.
void BM_NoteListPlainFades(benchmark::State& state) {
    NoteList& note = notes();
    std::vector<float> alphas(note.ys.size());
    const float top = 64.0f;
    const float bottom = top + 56.0f * 11.0f;
    for (auto _ : state) {
        for (std::size_t n = 0; n < note.ys.size(); ++n) {
            const float y = note.ys[n];
            float f = 1.0f;
            if (y >= bottom) {
                f = (25.0f - (y - bottom)) / 25.0f;
            } else if (y < top) {
                f = std::max(0.0f, y - top + 25.0f) / 25.0f;
            }
            alphas[n] = std::max(0.0f, f);
        }
        benchmark::DoNotOptimize(alphas.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_NoteListUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_NoteListPlainFades)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double list = reporter.nanoseconds("BM_NoteListUpdate", "");
    const double plain = reporter.nanoseconds("BM_NoteListPlainFades", "");
    std::printf("Median: the 900-entry note list's update %.1f ns, the plain edge fades %.1f ns, ratio %.2f (goal 3)\n",
                list, plain, plain > 0.0 ? list / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
