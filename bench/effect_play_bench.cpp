// 2,000 live node instances (20 play works of 100 sprites with position,
// scale and colour tracks) updated and collected into the draw lists once a
// frame, against a plain loop evaluating the same tracks into the same
// matrices and colours, in one run; and the draw list's sorted insertion of
// 1,600 entries against std::stable_sort of them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/rendering/camera.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// 20 works of 100 sprites make the 2,000 instances. The plain loop sizes its arrays from the same
// constants, so both sides change together.
constexpr std::uint32_t kWorks = 20;
constexpr std::uint32_t kSprites = 100;
constexpr float kStep = 1.0f / 30.0f;

using ZizuzTest::QuietSink;

// Writes the four components as floats into bytes 0 to 15 and the time into bytes 32 to 35; the
// bytes in between stay zero from the initialiser. memcpy is used because the key is a plain byte
// array.
EffectKey key(float time, const Vector4& value) {
    EffectKey k = {};
    for (int c = 0; c < 4; ++c) {
        const float v = value[c];
        std::memcpy(k.bytes + c * 4, &v, 4);
    }
    std::memcpy(k.bytes + 32, &time, 4);
    return k;
}

// Keys looping over 2 s so the tracks never run out.
struct Tracks {
    // The second key of each track lies at time 1000, which takes 30,000 steps of 1/30 to reach.
    // Until then each evaluation interpolates between two keys.
    EffectKey position[2] = {key(0.0f, Vector4(0, 0, -5, 0)), key(1000.0f, Vector4(100, 50, -5, 0))};
    EffectKey scale[2] = {key(0.0f, Vector4(1, 1, 1, 0)), key(1000.0f, Vector4(3, 3, 3, 0))};
    EffectKey colour[2] = {key(0.0f, Vector4(1, 0, 0, 1)), key(1000.0f, Vector4(0, 0, 1, 0))};
};

// Members are destroyed in reverse order, the camera and the effect before the manager that uses
// them. The destructor therefore stops the effects and detaches the camera before any member goes.
struct Scene {
    KX3EffectMgr manager;
    KX3EffectData effect;
    Zizuz::PCamera camera;

    Scene() {
        (void)allocateSpriteTemporaryBuffers();
        (void)manager.create(nullptr);
        manager.setEffectCamera(&camera, false);
        auto* node = new EffectNode();
        std::strcpy(node->name, "sprite");
        node->life = 0.0f;
        node->nodeFlags = 0x1;
        const Tracks tracks;
        // Key arrays 0, 2 and 4 take position, scale and colour, two keys each; the node's other
        // arrays are left empty.
        for (int n = 0; n < 2; ++n) {
            (void)node->keys[0].pushBack(tracks.position[n]);
            (void)node->keys[2].pushBack(tracks.scale[n]);
            (void)node->keys[4].pushBack(tracks.colour[n]);
        }
        (void)effect.nodes.pushBack(node);
        for (std::uint32_t w = 0; w < kWorks; ++w) {
            // Playing the effect accounts for the first sprite of a work, which is why the loop
            // below starts at 1 and adds 99 more. If no work is returned the loop is skipped, and
            // the shortfall shows up in live().
            EffectPlayWork* work = manager.playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0,
                                                      nullptr, nullptr, nullptr, 0, 0, 0.0f);
            for (std::uint32_t s = 1; work != nullptr && s < kSprites; ++s) {
                (void)work->createNode(0, nullptr, nullptr, nullptr, 0, nullptr, EffectNodeWork::kStartedByWork, 0,
                                       nullptr);
            }
        }
    }
    ~Scene() {
        manager.stopAllEffects(true);
        manager.setEffectCamera(nullptr, false);
        manager.destroy();
    }
    // Walks the manager's entire pool of node works, so it also counts instances that did not come
    // from this scene's loop.
    std::uint32_t live() {
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < KX3EffectMgr::kNodeWorkCount; ++i) {
            n += manager.getNodeWork(i).isAlive() ? 1u : 0u;
        }
        return n;
    }
};

void BM_ManagerFrame(benchmark::State& state) {
    // One scene serves all the repetitions, so its building is not timed and playback continues
    // from where the previous repetition stopped.
    static Scene* scene = new Scene();
    // With fewer instances than planned the frame would look cheaper than it is, so the run is
    // skipped unless all 2,000 are alive.
    if (scene->live() != kWorks * kSprites) {
        state.SkipWithError("not every instance is alive");
        return;
    }
    for (auto _ : state) {
        // The update comes first so that the lists are collected from this frame's state.
        scene->manager.update(kStep);
        scene->manager.collectDrawLists();
        benchmark::DoNotOptimize(scene->manager.getDrawList(0).used);
    }
}

// The same three tracks per instance, evaluated by hand into a matrix and a
// colour each.
void BM_PlainLoop(benchmark::State& state) {
    const Tracks tracks;
    std::vector<float> times(kWorks * kSprites, 0.0f);
    std::vector<Matrix4> matrices(kWorks * kSprites);
    std::vector<Vector4> colours(kWorks * kSprites);
    // Linear interpolation between the two keys. For the position track, t = 500 gives u = 0.5 and
    // (50, 25, -5). u is not clamped, so a time past the second key continues along the same line.
    auto value = [](const EffectKey* keys, float t) {
        const float u = (t - keys[0].time()) / (keys[1].time() - keys[0].time());
        Vector4 a, b;
        for (std::uint32_t c = 0; c < 4; ++c) {
            a[static_cast<int>(c)] = keys[0].valueAt(c);
            b[static_cast<int>(c)] = keys[1].valueAt(c);
        }
        return a + (b - a) * u;
    };
    for (auto _ : state) {
        for (std::size_t n = 0; n < times.size(); ++n) {
            // Advances the stored time and uses the new value, so the first evaluation is at 1/30
            // and not at 0.
            const float t = times[n] += kStep;
            const Vector4 p = value(tracks.position, t);
            const Vector4 s = value(tracks.scale, t);
            matrices[n] = Matrix4(Zizuz::Math::Matrix3::scale(s.getXYZ()), p.getXYZ());
            colours[n] = value(tracks.colour, t);
        }
        benchmark::DoNotOptimize(matrices.data());
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
    }
}

// The works point to the node in this same object, so it must stay where it was built. They are
// held through unique_ptr, which keeps their addresses fixed while the vector grows.
struct SortInput {
    EffectNode node;
    std::vector<std::unique_ptr<EffectNodeWork>> works;
    SortInput() {
        // The fixed seed gives both sorting benchmarks the same positions in each run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
        for (int n = 0; n < 1600; ++n) {
            works.push_back(std::make_unique<EffectNodeWork>());
            works.back()->node = &node;
            works.back()->worldPosition = Vector3(spread(random), spread(random), spread(random));
        }
    }
};
// The constness covers the vector and its pointers but not the works behind them, which is why
// BM_StableSort can still write their distances.
const SortInput& sortInput() {
    static const SortInput input;
    return input;
}

void BM_SortedInsertion(benchmark::State& state) {
    EffectDrawList list;
    (void)list.items.resize(1600);
    for (auto _ : state) {
        list.used = 0;
        for (const auto& work : sortInput().works) {
            // The zero vector stands for the camera position, matching the distances from the
            // origin that BM_StableSort computes.
            list.insertSorted(work.get(), Vector3::zero());
        }
        benchmark::DoNotOptimize(list.items[0]);
    }
}

void BM_StableSort(benchmark::State& state) {
    std::vector<EffectNodeWork*> sorted(1600);
    for (auto _ : state) {
        // The array is refilled in its original order in each iteration, otherwise all but the
        // first would sort input that is already sorted. Computing the distances here puts that
        // cost on this side too.
        for (std::size_t n = 0; n < sorted.size(); ++n) {
            EffectNodeWork* work = sortInput().works[n].get();
            // With the camera at the origin the squared distance is just the squared length: (3,
            // 4, 0) gives 25. Squares keep the order of the distances without a square root.
            work->cameraDistanceSq = Zizuz::Math::lengthSqr(work->worldPosition);
            sorted[n] = work;
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const EffectNodeWork* a, const EffectNodeWork* b) {
            // Greater comes first, so the farthest entry leads and the nearest ends the list;
            // entries at equal distance keep their input order.
            return a->cameraDistanceSq > b->cameraDistanceSq;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}

BENCHMARK(BM_ManagerFrame)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedInsertion)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSort)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double frame = reporter.nanoseconds("BM_ManagerFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainLoop", "");
    const double insertion = reporter.nanoseconds("BM_SortedInsertion", "");
    const double stable = reporter.nanoseconds("BM_StableSort", "");
    // All four medians must be positive, since two of them are divisors and a partial report would
    // mislead.
    if (frame <= 0 || plain <= 0 || insertion <= 0 || stable <= 0) {
        return;
    }
    std::printf("\nMedians: update and collection of 2,000 instances %.3f ms, plain loop %.3f ms, ratio %.2f "
                "(goal below 3); sorted insertion of 1,600 entries %.3f ms, stable_sort %.3f ms, ratio %.2f\n",
                frame / 1e6, plain / 1e6, frame / plain, insertion / 1e6, stable / 1e6, insertion / stable);
}

}  // namespace

int main(int argc, char** argv) {
    // The sink is installed before any benchmark runs, so log output from building the scene goes
    // to it as well.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: one frame of 20 play works of 100 sprites with position, scale and "
                                      "colour tracks (update plus draw-list collection), against a plain loop of the "
                                      "same tracks; the draw list's sorted insertion against std::stable_sort.\n\n");
}
