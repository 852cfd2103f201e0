// The widget library's per-frame costs: update and render of a 500-widget
// tree shaped like a menu screen (a root, 10 panels of 49 sprites each)
// against a plain loop composing the same 500 transforms from flat arrays,
// each parent's result reused, twice: without a device (the draws end in
// the renderer at once, so the frame is the widgets' own work) and with
// textured quads recorded into the null device's renderer as the game
// draws them (only the update and render timed, not the render thread's
// play of the frame), the sprites' quads gathered into the sprite
// renderer's batches and, as before there were batches, each drawn alone;
// and a number widget given its unchanged value against
// the snprintf and strcmp that decide it. Prints the medians and their
// ratios (goals 3 and 1.2), the tree's against the plain loop's from rounds
// that time the two back to back; ZIZUZ_BENCH_QUICKEST=frames prints the
// quickest frames instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/sprite_setup.h"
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

// Without a texture, sprites without a mesh and no device: their draws end
// in the renderer at once, so the frame measures the widgets' own work.
// With one, 32-pixel textured quads as the factory makes them, gathered
// into batches or each drawn alone.
struct Tree {
    std::vector<std::unique_ptr<UIItem_Sprite>> items;
    explicit Tree(Zizuz::PRendering::PTexture2D* texture = nullptr, bool gathered = true) {
        const std::vector<int> parents = treeParents();
        for (std::size_t n = 0; n < parents.size(); ++n) {
            UIItem* parent = parents[n] >= 0 ? items[static_cast<std::size_t>(parents[n])].get() : nullptr;
            std::unique_ptr<UIItem_Sprite> item;
            if (texture != nullptr) {
                item.reset(UIItem_Sprite::create(parent, 0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f,
                                                 texture, 1.0f));
            } else {
                item = std::make_unique<UIItem_Sprite>();
                item->sprite = new CustomSprite(4101);
                item->setParent(parent);
            }
            item->moveTo(static_cast<float>(n % 7) * 10.0f, static_cast<float>(n % 5) * 4.0f, 0.0f, 0);
            item->rotateTo(3.0f, 0.0f, 0);
            item->scaleTo(1.01f, 0.99f, 0.0f, 0);
            item->fadeTo(0.9f, 0.0f, 0);
            item->sprite->m_plainQuad = item->sprite->m_plainQuad && gathered;
            items.push_back(std::move(item));
        }
    }
};

void treeFrame(Tree& tree) {
    for (auto& item : tree.items) {
        (void)item->update(1.0f / 60.0f);
    }
    for (auto& item : tree.items) {
        item->render();
    }
    benchmark::DoNotOptimize(tree.items.back()->sprite->m_position[0]);
}

void BM_WidgetTreeFrame(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) {
        treeFrame(tree);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

// The null device's renderer: the frames' scenes begun, ended and played
// around the timed update and render.
ZizuzBench::SpriteSetup& deviceSetup() {
    static ZizuzBench::SpriteSetup made;
    return made;
}

// One frame on the device; the nanoseconds of the tree's update and render.
double timedDeviceFrame(ZizuzBench::SpriteSetup& sprites, Tree& tree) {
    double ns = 0.0;
    sprites.frame([&] {
        const auto start = std::chrono::steady_clock::now();
        treeFrame(tree);
        ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    });
    return ns;
}

void BM_WidgetTreeFrameOnDevice(benchmark::State& state) {
    ZizuzBench::SpriteSetup& sprites = deviceSetup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    Tree tree(sprites.white(), state.range(0) != 0);
    for (auto _ : state) {
        state.SetIterationTime(timedDeviceFrame(sprites, tree) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

// The same composition written out: position through the parent's scale
// and rotation, rotation and scale summed and multiplied, alpha multiplied.
struct PlainTree {
    struct Node {
        int parent;
        float x, y, degrees, sx, sy, alpha;
    };
    struct World {
        float x, y, degrees, sx, sy, alpha;
    };
    std::vector<Node> nodes;
    std::vector<World> world;
    PlainTree() {
        const std::vector<int> parents = treeParents();
        for (std::size_t n = 0; n < parents.size(); ++n) {
            nodes.push_back(Node{parents[n], static_cast<float>(n % 7) * 10.0f, static_cast<float>(n % 5) * 4.0f, 3.0f,
                                 1.01f, 0.99f, 0.9f});
        }
        world.resize(nodes.size());
    }
};

void plainFrame(PlainTree& tree) {
    for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
        const PlainTree::Node& node = tree.nodes[n];
        PlainTree::World w{node.x, node.y, node.degrees, node.sx, node.sy, node.alpha};
        if (node.parent >= 0) {
            const PlainTree::World& p = tree.world[node.parent];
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
        tree.world[n] = w;
    }
    benchmark::DoNotOptimize(tree.world.back().x);
}

void BM_PlainComposition(benchmark::State& state) {
    PlainTree tree;
    for (auto _ : state) {
        plainFrame(tree);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

// ZIZUZ_BENCH_QUICKEST=frames: instead of the benchmarks, the quickest of
// that many frames of the tree and of the plain loop.
int printQuickest(std::uint32_t frames) {
    Tree tree;
    PlainTree plain;
    const ZizuzBench::QuickestPair best = ZizuzBench::quickestFrames(
        frames, [&] { return treeFrame(tree), true; }, [&] { return plainFrame(plain), true; });
    std::printf("quickest of %u frames: 500-widget frame %.1f us, plain composition %.1f us, ratio %.2f (goal 3)\n",
                frames, best.measured / 1000.0, best.baseline / 1000.0, best.measured / best.baseline);
    ZizuzBench::SpriteSetup& sprites = deviceSetup();
    if (!sprites.ok()) {
        std::printf("the sprite renderer did not start: no frames on the device\n");
        return 1;
    }
    Tree deviceTree(sprites.white());
    double onDevice = 0.0;
    double baseline = 0.0;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double ns = timedDeviceFrame(sprites, deviceTree);
        onDevice = frame == 0 || ns < onDevice ? ns : onDevice;
        const auto start = std::chrono::steady_clock::now();
        plainFrame(plain);
        const double plainNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        baseline = frame == 0 || plainNs < baseline ? plainNs : baseline;
    }
    std::printf("quickest of %u frames on the null device: 500-widget frame %.1f us, plain composition %.1f us, "
                "ratio %.2f\n",
                frames, onDevice / 1000.0, baseline / 1000.0, onDevice / baseline);
    return 0;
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
BENCHMARK(BM_WidgetTreeFrameOnDevice)->Arg(1)->Arg(0)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainComposition)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberUnchanged)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SnprintfStrcmp)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The tree and the plain loop in the same rounds: the ratio of each round
// compares the two at one speed of the machine. Timed before the device
// benchmark starts the renderer, as the tree's own benchmark is (with a
// renderer every refused draw binds the default textures).
constexpr std::uint32_t kRounds = 2000;
constexpr std::uint32_t kFramesPerRound = 10;

ZizuzBench::PairedRounds timePairedRounds() {
    Tree tree;
    PlainTree plain;
    return ZizuzBench::pairedRounds(kRounds, kFramesPerRound, [&] { treeFrame(tree); }, [&] { plainFrame(plain); });
}

ZizuzBench::PairedRounds s_paired;

void printPairedRounds() {
    const ZizuzBench::PairedRounds& paired = s_paired;
    std::printf("\nMedian: 500-widget frame %.1f us, plain composition %.1f us, ratio %.2f (goal 3), in %u rounds of "
                "%u frames each, the two back to back\n",
                paired.measured.median / 1000.0, paired.baseline.median / 1000.0, paired.ratio, kRounds,
                kFramesPerRound);
    std::printf("  rounds with the plain loop within 15 %% of its quickest: %u, plain composition %.1f us, ratio %.2f; "
                "the slower: %u, plain composition %.1f us, ratio %.2f\n",
                paired.fast.rounds, paired.fast.baseline / 1000.0, paired.fast.ratio, paired.slow.rounds,
                paired.slow.baseline / 1000.0, paired.slow.ratio);
    std::printf("  quickest rounds: 500-widget frame %.1f us, plain composition %.1f us, ratio %.2f\n",
                paired.measured.quickest / 1000.0, paired.baseline.quickest / 1000.0,
                paired.measured.quickest / paired.baseline.quickest);
}

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double tree = reporter.nanoseconds("BM_WidgetTreeFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainComposition", "");
    const double number = reporter.nanoseconds("BM_NumberUnchanged", "");
    const double bare = reporter.nanoseconds("BM_SnprintfStrcmp", "");
    const double onDevice = reporter.nanoseconds("BM_WidgetTreeFrameOnDevice", "1");
    const double alone = reporter.nanoseconds("BM_WidgetTreeFrameOnDevice", "0");
    printPairedRounds();
    std::printf("Separate benchmarks' medians: 500-widget frame %.1f us, plain composition %.1f us, ratio %.2f\n",
                tree / 1000.0, plain / 1000.0, plain > 0.0 ? tree / plain : 0.0);
    std::printf("Median: 500-widget frame on the null device %.1f us, ratio %.2f (goal 30); each sprite drawn alone "
                "%.1f us, ratio %.2f\n",
                onDevice / 1000.0, plain > 0.0 ? onDevice / plain : 0.0, alone / 1000.0,
                plain > 0.0 ? alone / plain : 0.0);
    std::printf("Median: unchanged number %.1f ns, snprintf + strcmp %.1f ns, ratio %.2f (goal 1.2)\n", number, bare,
                bare > 0.0 ? number / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::uint32_t frames = ZizuzBench::quickestFramesAsked(); frames != 0) {
        return printQuickest(frames);
    }
    s_paired = timePairedRounds();
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
