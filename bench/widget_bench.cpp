// The widget library's per-frame costs: update and render of a 500-widget
// tree shaped like a menu screen (a root, 10 panels of 49 sprites each)
// against a plain loop composing the same 500 transforms from flat arrays,
// each parent's result reused; and a
// number widget given its unchanged value against the snprintf and strcmp
// that decide it. Prints the medians and their ratios (goals 3 and 1.2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr int kPanels = 10;
constexpr int kLeaves = 49;
constexpr int kWidgets = 1 + kPanels * (1 + kLeaves);

// Parent index of widget n (-1 for the root), in creation order.
std::vector<int> treeParents() {
    std::vector<int> parents{-1};
    for (int panel = 0; panel < kPanels; ++panel) {
        const int panelIndex = static_cast<int>(parents.size());
        parents.push_back(0);
        for (int leaf = 0; leaf < kLeaves; ++leaf) {
            parents.push_back(panelIndex);
        }
    }
    return parents;
}

// Sprites without a device: their draws end in the renderer at once, so the
// frame measures the widgets' own work.
struct Tree {
    std::vector<std::unique_ptr<UIItem_Sprite>> items;
    Tree() {
        const std::vector<int> parents = treeParents();
        for (std::size_t n = 0; n < parents.size(); ++n) {
            auto item = std::make_unique<UIItem_Sprite>();
            item->sprite = new CustomSprite(4101);
            item->parent = parents[n] >= 0 ? items[static_cast<std::size_t>(parents[n])].get() : nullptr;
            item->moveTo(static_cast<float>(n % 7) * 10.0f, static_cast<float>(n % 5) * 4.0f, 0.0f, 0);
            item->rotateTo(3.0f, 0.0f, 0);
            item->scaleTo(1.01f, 0.99f, 0.0f, 0);
            item->fadeTo(0.9f, 0.0f, 0);
            items.push_back(std::move(item));
        }
    }
};

void BM_WidgetTreeFrame(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) {
        for (auto& item : tree.items) {
            (void)item->update(1.0f / 60.0f);
        }
        for (auto& item : tree.items) {
            item->render();
        }
        benchmark::DoNotOptimize(tree.items.back()->sprite->m_position[0]);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

// The same composition written out: position through the parent's scale
// and rotation, rotation and scale summed and multiplied, alpha multiplied.
void BM_PlainComposition(benchmark::State& state) {
    struct Node {
        int parent;
        float x, y, degrees, sx, sy, alpha;
    };
    std::vector<Node> nodes;
    const std::vector<int> parents = treeParents();
    for (std::size_t n = 0; n < parents.size(); ++n) {
        nodes.push_back(Node{parents[n], static_cast<float>(n % 7) * 10.0f, static_cast<float>(n % 5) * 4.0f, 3.0f,
                             1.01f, 0.99f, 0.9f});
    }
    struct World {
        float x, y, degrees, sx, sy, alpha;
    };
    std::vector<World> world(nodes.size());
    for (auto _ : state) {
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Node& node = nodes[n];
            World w{node.x, node.y, node.degrees, node.sx, node.sy, node.alpha};
            if (node.parent >= 0) {
                const World& p = world[node.parent];
                const float x = node.x * p.sx;
                const float y = node.y * p.sy;
                const float theta = -p.degrees * 0.017453292f;
                w.x = x * std::cos(theta) - y * std::sin(theta) + p.x;
                w.y = x * std::sin(theta) + y * std::cos(theta) + p.y;
                w.degrees += p.degrees;
                w.sx *= p.sx;
                w.sy *= p.sy;
                w.alpha *= p.alpha;
            }
            world[n] = w;
        }
        benchmark::DoNotOptimize(world.back().x);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

void BM_NumberUnchanged(benchmark::State& state) {
    Zizuz::PRendering::PTexture2D sheet;
    sheet.m_width = 1024;
    sheet.m_height = 64;
    UIItem_Num number;
    number.sprite = new CustomSprite(4101);
    number.sprite->m_texture = &sheet;
    std::snprintf(number.shownText, sizeof(number.shownText), "%d", 123456);
    number.builtDimReference = number.dimReference;
    int value = 123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        number.setText("%d", value);
        benchmark::DoNotOptimize(number.shownText[0]);
    }
    number.sprite->m_texture = nullptr;
}

void BM_SnprintfStrcmp(benchmark::State& state) {
    char shown[16];
    std::snprintf(shown, sizeof(shown), "%d", 123456);
    int value = 123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        char text[16];
        std::snprintf(text, sizeof(text), "%d", value);
        benchmark::DoNotOptimize(std::strcmp(text, shown));
    }
}

BENCHMARK(BM_WidgetTreeFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainComposition)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberUnchanged)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SnprintfStrcmp)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double tree = reporter.nanoseconds("BM_WidgetTreeFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainComposition", "");
    const double number = reporter.nanoseconds("BM_NumberUnchanged", "");
    const double bare = reporter.nanoseconds("BM_SnprintfStrcmp", "");
    std::printf("\nMedian: 500-widget frame %.1f us, plain composition %.1f us, ratio %.2f (goal 3)\n", tree / 1000.0,
                plain / 1000.0, plain > 0.0 ? tree / plain : 0.0);
    std::printf("Median: unchanged number %.1f ns, snprintf + strcmp %.1f ns, ratio %.2f (goal 1.2)\n", number, bare,
                bare > 0.0 ? number / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
