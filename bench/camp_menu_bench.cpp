// One frame of the camp menu's open main page settled on a party of four
// (its update with the page handler, the widgets and the stand-image cache,
// the busy test, and its render recorded into the null device's renderer as
// the game draws it) against a plain loop easing as many records of eight
// floats as the menu has widgets in its two lists. Prints both medians and
// their ratio (goal 4).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/sprite_setup.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::uint32_t countList(const UIItem* item) {
    std::uint32_t count = 0;
    for (; item != nullptr; item = item->m_next) {
        ++count;
    }
    return count;
}

// The application and a field with the camp menu made as the field makes
// it, every system sheet the menu cuts from a white texture, opened on the
// main page (no capture) and stepped until nothing moves.
struct Camp {
    explicit Camp(Zizuz::PRendering::PTexture2D* white) : field(0, &app) {
        app.m_currentScene = &field;
        for (std::int32_t slot = 0; slot < 30; ++slot) {
            *app.getSystemTextureSlot(nullptr, 50 + slot) = {white, 4.0f, 4.0f};
        }
        CharacterList party;
        for (std::uint16_t id = 0; id < 4; ++id) {
            (void)party.add(id);
        }
        app.setPartyList(party);
        field.setPlayerChr(0);
        installCampMenu();
        (void)menu.setup();
        menu.open(CampMenu::kMainPage, static_cast<std::int32_t>(CampMenu::kNoCapture));
        for (int n = 0; n < 120 && menu.isAnimating(); ++n) {
            menu.update(kFrame);
        }
        widgets = countList(menu.getUIItems()) + countList(menu.getBackItems());
    }
    ~Camp() {
        (void)menu.releaseResources();
        uninstallCampMenu();
        for (std::int32_t slot = 0; slot < 30; ++slot) {
            *app.getSystemTextureSlot(nullptr, 50 + slot) = KX3App::SystemImage();
        }
        app.m_currentScene = nullptr;
    }
    KX3App app;
    FieldMap field;
    CampMenu menu;
    std::uint32_t widgets = 0;
};

ZizuzBench::SpriteSetup& deviceSetup() {
    static ZizuzBench::SpriteSetup made;
    return made;
}

// The widgets' eased values written out: eight floats a record (position,
// rotation, scale, colour and alpha alike) moved a step towards their
// targets.
struct PlainEasing {
    struct Record {
        float current[8];
        float target[8];
    };
    explicit PlainEasing(std::uint32_t count) : records(count) {
        for (std::uint32_t n = 0; n < count; ++n) {
            for (int k = 0; k < 8; ++k) {
                records[n].current[k] = static_cast<float>(n + k);
                records[n].target[k] = static_cast<float>(n * 2 + k);
            }
        }
    }
    void frame() {
        for (Record& record : records) {
            for (int k = 0; k < 8; ++k) {
                record.current[k] += (record.target[k] - record.current[k]) * 0.1f;
            }
        }
        benchmark::DoNotOptimize(records.back().current[7]);
    }
    std::vector<Record> records;
};

std::uint32_t s_widgets = 0;

void BM_CampMainPageFrame(benchmark::State& state) {
    ZizuzBench::SpriteSetup& sprites = deviceSetup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    Camp camp(sprites.white());
    s_widgets = camp.widgets;
    for (auto _ : state) {
        double ns = 0.0;
        sprites.frame([&] {
            const auto start = std::chrono::steady_clock::now();
            camp.menu.update(kFrame);
            benchmark::DoNotOptimize(camp.menu.isAnimating());
            camp.menu.render();
            ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        });
        state.SetIterationTime(ns / 1e9);
    }
    if (!camp.menu.isOpen() || camp.menu.m_page != CampMenu::kMainPage) {
        state.SkipWithError("the menu left its main page");
    }
}

void BM_PlainEasing(benchmark::State& state) {
    PlainEasing plain(s_widgets != 0 ? s_widgets : 1);
    for (auto _ : state) {
        plain.frame();
    }
}

BENCHMARK(BM_CampMainPageFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainEasing)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double frame = reporter.nanoseconds("BM_CampMainPageFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainEasing", "");
    std::printf("Median: camp main page frame %.1f us, plain easing of %u eight-float records %.1f us, ratio %.2f "
                "(goal 4)\n",
                frame / 1000.0, s_widgets, plain / 1000.0, plain > 0.0 ? frame / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
