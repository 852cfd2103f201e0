// The camp menu's party row: eight compact status cards updated with
// values that do not change (their ring, colours and numbers rewritten from
// the live records each frame, no mesh rebuilt) against the snprintf and
// strcmp of the same 24 number texts in the same run. Prints both medians
// and their ratio (goal 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/median_reporter.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_num.h"

namespace {

// Both benchmarks loop over this count, so their medians cover the same row. With three numbers a
// card it gives the 24 texts named in the printed summary.
constexpr int kCards = 8;

// Holds the application, the sheet textures and the cards together. Members are destroyed in
// reverse order, so the cards go first, then the sheets, and the application last.
struct PartyRow {
    std::unique_ptr<KX3App> app = std::make_unique<KX3App>();
    std::unique_ptr<Zizuz::PRendering::PTexture2D> sheets[3];
    std::unique_ptr<UIItem_CharStatus> cards[kCards];

    PartyRow() {
        (void)allocateSpriteTemporaryBuffers();
        // Offsets from system texture slot 50, so the three sheets land in slots 56, 57 and 59.
        const std::int32_t slots[3] = {6, 7, 9};
        for (int n = 0; n < 3; ++n) {
            sheets[n] = std::make_unique<Zizuz::PRendering::PTexture2D>();
            // Only the dimensions are filled in, matching the 2048 by 1024 given to the slot
            // below. No pixels are loaded, as nothing here renders.
            sheets[n]->m_width = 2048;
            sheets[n]->m_height = 1024;
            *app->getSystemTextureSlot(nullptr, 50 + slots[n]) =
                KX3App::SystemImage{sheets[n].get(), 2048.0f, 1024.0f};
        }
        for (int n = 0; n < kCards; ++n) {
            // The values are written through the pointer into the application's own record. Each
            // card gets different ones, all below their maxima: card 3 has level 13, hp 803 of
            // 1000, ep 153 of 200 and cp 93.
            KX3App::CharacterStatus* status = app->getCharacterStatus(static_cast<std::uint32_t>(n));
            status->level = static_cast<std::uint16_t>(10 + n);
            status->hp = 800u + static_cast<std::uint32_t>(n);
            status->maxHp = 1000;
            status->ep = static_cast<std::uint16_t>(150 + n);
            status->maxEp = 200;
            status->cp = static_cast<std::uint16_t>(90 + n);
            cards[n].reset(UIItem_CharStatus::create(nullptr, 0));
            // Ties card n to record n. It is set before the first update below, which runs here so
            // that the timed updates find values already seen.
            cards[n]->charId = static_cast<std::int16_t>(n);
            cards[n]->moveTo(40.0f + 230.0f * static_cast<float>(n), 900.0f, 0.0f, 0);
            (void)cards[n]->update(1.0f / 60.0f);
        }
    }
};

// Built on first use and shared by both benchmarks. Each calls it ahead of its loop, so
// construction is not timed.
PartyRow& row() {
    static PartyRow made;
    return made;
}

void BM_PartyRowUpdate(benchmark::State& state) {
    PartyRow& party = row();
    for (auto _ : state) {
        for (auto& card : party.cards) {
            benchmark::DoNotOptimize(card->update(1.0f / 60.0f));
        }
    }
}

// Reads the same records the cards follow, without updating a card, so the texts it compares
// against stay as the last card update left them.
void BM_PartyRowTexts(benchmark::State& state) {
    PartyRow& party = row();
    for (auto _ : state) {
        for (int n = 0; n < kCards; ++n) {
            const KX3App::CharacterStatus* status = party.app->getCharacterStatus(static_cast<std::uint32_t>(n));
            const int values[3] = {static_cast<int>(status->hp), static_cast<int>(status->ep),
                                   static_cast<int>(status->cp)};
            // Indices into the card's numbers array, in the order of values above: hp goes with 1,
            // ep with 2 and cp with 5. The two arrays must be kept in step.
            const std::uint32_t numbers[3] = {1, 2, 5};
            for (int k = 0; k < 3; ++k) {
                char text[16];
                // Pads to five characters, so 803 becomes two spaces and 803. Sixteen bytes hold
                // any 32-bit int with its sign and terminator.
                std::snprintf(text, sizeof text, "%5d", values[k]);
                benchmark::DoNotOptimize(std::strcmp(text, party.cards[n]->numbers[numbers[k]]->shownText));
            }
        }
    }
}

BENCHMARK(BM_PartyRowUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PartyRowTexts)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Both figures are for a whole row, not for one card. If the text median is not above zero, the
// ratio prints as 0.00 instead of dividing by it.
void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double cards = reporter.nanoseconds("BM_PartyRowUpdate", "");
    const double texts = reporter.nanoseconds("BM_PartyRowTexts", "");
    std::printf("Median: eight unchanged compact cards %.1f ns, snprintf + strcmp of their 24 texts %.1f ns, "
                "ratio %.2f (goal 1.5)\n",
                cards, texts, texts > 0.0 ? cards / texts : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
