// Clip sampling per frame: a clip of 64, 256 and 1,024 channels (half
// rotations, half translations, 100 keys on shared times) evaluated through
// startJob and runJob on one worker and through a batch of its own, against
// a plain loop of the same key search and lerp/slerp; and 100 animatable
// components of 2 to 64 channels through the world update's batch (up to 32
// run on the updating thread, more on the workers). The pool's worker count comes
// from ZIZUZ_BENCH_WORKERS (1 unless set), so the batch is compared by
// running the program twice.
// Prints ns per channel and the ratio at the end; ZIZUZ_BENCH_QUICKEST=frames
// prints the quickest frames instead, and ZIZUZ_BENCH_UPDATES=n the median,
// quickest and 90th percentile of n single updates of each batch, and
// ZIZUZ_BENCH_IDLE_US=t idles t microseconds before each of them, so the
// workers have fallen asleep as between the game's frames.
//
// The batch on 1 and on 4 workers is read from many turns of the second
// mode, alternated (bench/animation_batch_turns.sh): on this shared virtual
// machine the processors differ in speed, and one run's 1-worker median
// swings between 175 and 335 us (64 channels) with the processor it lands on.
// It needs real-time priority and its own processors (`chrt -f 5 taskset -c
// 1-10`): at normal priority a loaded machine keeps the workers off their
// processors and the updating thread runs nearly every job itself; without
// pinning the threads wander onto processors the builds use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/animation/animatable_component.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/animation/utility_animation.h"
#include "engine/animation/world_update.h"
#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/core/worker_pool.h"
#include "engine/core/world.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"

namespace {

using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

constexpr std::uint32_t kKeys = 100;
constexpr float kFrame = 1.0f / 60.0f;

void start() {
    static const bool started = [] {
        const char* workers = std::getenv("ZIZUZ_BENCH_WORKERS");
        Zizuz::PThreadPool::setWorkerCount(workers != nullptr ? static_cast<std::uint32_t>(std::atoi(workers)) : 1);
        Zizuz::PThreadPool::getDefault()->initialize();
        Zizuz::initializeObjectModelClasses();
        Zizuz::PClassDescriptor* classes[] = {PNode::getStaticClassDescriptor(),
                                              Zizuz::PComponent::getStaticClassDescriptor(),
                                              Zizuz::PEntity::getStaticClassDescriptor(),
                                              Zizuz::PInstancesComponent::getStaticClassDescriptor()};
        Zizuz::initializeClasses(classes);
        getUtilityAnimation().initialize();
        Zizuz::finishTypeSystem();
        static std::vector<unsigned char> ring(16 << 20);
        Zizuz::getPreprocessRingBuffer().setStorage(ring.data(), static_cast<std::uint32_t>(ring.size()));
        return setSlotElementCapacity(1 << 16) == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

template <class T>
T* make(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

// channels channels under nodes N0.., rotations on even nodes, translations on odd ones.
struct ClipScene {
    ClipScene(std::uint32_t channels) {
        start();
        m_root = make<PNode>(m_cluster);
        m_root->setName("Root");
        m_times = make<PAnimationChannelTimes>(m_cluster);
        m_times->m_timeKeys.resize(kKeys);
        for (std::uint32_t k = 0; k < kKeys; ++k) {
            m_times->m_timeKeys[k] = static_cast<float>(k) * 0.1f;
        }
        m_times->m_keyCount = kKeys;
        m_clip = make<PAnimationClip>(m_cluster);
        m_names.resize(channels);
        for (std::uint32_t c = 0; c < channels; ++c) {
            m_names[c] = "N" + std::to_string(c);
            PNode* node = make<PNode>(m_cluster);
            node->setName(m_names[c].c_str());
            m_root->addChild(*node);
            auto* channel = make<PAnimationChannel>(m_cluster);
            channel->m_type = kTargetSceneNode;
            channel->m_instanceObjectType = PNode::getStaticClassDescriptor();
            channel->setTargetName(m_names[c].c_str());
            bool rotation = c % 2 == 0;
            std::uint32_t width = rotation ? 4 : 3;
            channel->m_keyType = getKeyDataType(rotation ? kKeyRotation : kKeyTranslation);
            channel->m_interp = rotation ? kInterpRotation : kInterpLinear;
            channel->m_times = m_times;
            channel->m_keyCount = kKeys;
            channel->m_valueKeys.resize(kKeys * width);
            for (std::uint32_t k = 0; k < kKeys; ++k) {
                float angle = 0.05f * static_cast<float>(k + c);
                float* key = &channel->m_valueKeys[k * width];
                if (rotation) {
                    key[0] = 0.0f;
                    key[1] = std::sin(angle);
                    key[2] = 0.0f;
                    key[3] = std::cos(angle);
                } else {
                    key[0] = angle;
                    key[1] = 1.0f;
                    key[2] = -angle;
                }
            }
            m_clip->m_channels.pushBack(channel);
        }
        m_set = make<PAnimationSet>(m_cluster);
        m_set->appendAnimation(m_clip);
        m_set->compile(m_cluster);
        m_clock = make<PTimeIntervalController>(m_cluster);
        m_clock->m_localRange = 9.9f;
        m_sampler = make<PAnimationController>(m_cluster);
        m_sampler->m_animationSet = m_set;
        m_sampler->setAnimationClip(m_clip);
        m_sampler->m_timeController = m_clock;
        m_top = make<PAnimationTargetBlenderController>(m_cluster);
        m_top->m_animationSet = m_set;
        m_top->m_animDataSource = m_sampler;
        PAnimationChannelTargetBindScene bind(m_root);
        PAnimationChannelTargetBind* binds[] = {&bind};
        m_network.build(m_top, binds, 1);
    }

    Zizuz::PCluster m_cluster;
    PNode* m_root = nullptr;
    PAnimationChannelTimes* m_times = nullptr;
    PAnimationClip* m_clip = nullptr;
    PAnimationSet* m_set = nullptr;
    PTimeIntervalController* m_clock = nullptr;
    PAnimationController* m_sampler = nullptr;
    PAnimationTargetBlenderController* m_top = nullptr;
    PAnimationNetworkInstance m_network;
    std::vector<std::string> m_names;
};

void BM_NetworkPerFrame(benchmark::State& state) {
    ClipScene scene(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        PTimeController::advanceGlobalTime(kFrame);
        scene.m_network.startJob();
        scene.m_network.waitForJob();
    }
    state.counters["channels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NetworkPerFrame)->Arg(64)->Arg(256)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true);

// The same network through a batch of its own, as a character's controller
// evaluates it every frame: on the updating thread when its scratch fits
// there (64 and 256 channels), else on a worker.
void BM_NetworkAloneInBatch(benchmark::State& state) {
    ClipScene scene(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        PTimeController::advanceGlobalTime(kFrame);
        PAnimationNetworkBatch batch(16);
        (void)batch.add(&scene.m_network);
        batch.finish();
    }
    state.counters["channels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NetworkAloneInBatch)->Arg(64)->Arg(256)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true);

// The same search and interpolation written as a plain loop over the channels.
void plainFrame(const ClipScene& scene, std::uint32_t channels, std::vector<std::uint32_t>& cache,
                std::vector<float>& out) {
    float t = scene.m_clock->getTime();
    const float* times = scene.m_times->m_timeKeys.m_els;
    for (std::uint32_t c = 0; c < channels; ++c) {
        const PAnimationChannel* channel = scene.m_clip->m_channels[c];
        std::uint32_t width = c % 2 == 0 ? 4 : 3;
        std::uint32_t key = searchKey(times, kKeys, cache[c], t, width);
        cache[c] = key;
        const float* a = channel->m_valueKeys.m_els + key * width;
        if (key + 1 < kKeys && t > times[key]) {
            float u = (t - times[key]) / (times[key + 1] - times[key]);
            interpolateKeys(a, a + width, u, c % 2 == 0 ? kInterpRotation : kInterpLinear, width, &out[c * 4]);
        } else {
            for (std::uint32_t k = 0; k < width; ++k) {
                out[c * 4 + k] = a[k];
            }
        }
    }
    benchmark::DoNotOptimize(out.data());
}

void BM_PlainLoop(benchmark::State& state) {
    ClipScene scene(static_cast<std::uint32_t>(state.range(0)));
    const std::uint32_t channels = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::uint32_t> cache(channels, 0);
    std::vector<float> out(channels * 4);
    for (auto _ : state) {
        PTimeController::advanceGlobalTime(kFrame);
        plainFrame(scene, channels, cache, out);
    }
    state.counters["channels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PlainLoop)->Arg(64)->Arg(256)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true);

// entities entities, each with a node per channel and a component looping a
// clip of that many channels (two unless given).
struct ComponentWorld {
    explicit ComponentWorld(std::int64_t entities, std::uint32_t channels = 2) {
        start();
        m_world.prepareClassEntries();
        m_scene = std::make_unique<ClipScene>(channels);
        m_world.addCluster(&m_scene->m_cluster);
        for (std::int64_t e = 0; e < entities; ++e) {
            PNode* root = make<PNode>(m_scene->m_cluster);
            for (std::uint32_t c = 0; c < channels; ++c) {
                PNode* node = make<PNode>(m_scene->m_cluster);
                node->setName(m_scene->m_names[c].c_str());
                root->addChild(*node);
            }
            auto* entity = make<Zizuz::PEntity>(m_scene->m_cluster);
            auto* instances = make<Zizuz::PInstancesComponent>(m_scene->m_cluster);
            instances->addInstance(Zizuz::PTypedObject(root, PNode::getStaticClassDescriptor()));
            auto* component = make<PAnimatableComponent>(m_scene->m_cluster);
            entity->addComponent(*instances);
            entity->addComponent(*component);
            component->setAnimationSet(m_scene->m_set);
            component->playLooping(m_scene->m_clip);
        }
        // The free-standing network of the scene is not part of this measure.
        m_scene->m_network.clear();
    }
    ~ComponentWorld() { m_world.removeCluster(&m_scene->m_cluster); }
    ComponentWorld(const ComponentWorld&) = delete;
    ComponentWorld& operator=(const ComponentWorld&) = delete;

    Zizuz::PWorld m_world;
    std::unique_ptr<ClipScene> m_scene;
};

// Arguments: components, channels of each.
void BM_ComponentBatch(benchmark::State& state) {
    ComponentWorld components(state.range(0), static_cast<std::uint32_t>(state.range(1)));
    for (auto _ : state) {
        updateAnimationWorld(components.m_world, kFrame);
    }
}
// Two channels a component: the world update's own cost stands out; 64, about
// a character's skeleton: the workers' share of the batch.
BENCHMARK(BM_ComponentBatch)->Args({100, 2})->Args({100, 4})->Args({100, 8})->Args({100, 16})->Args({100, 32})->Args({100, 64})->Repetitions(5)->ReportAggregatesOnly(true);

// The same batch after the workers have fallen asleep, as between the game's
// frames: each update's first kick pays their wake-up. Only the update is timed.
void BM_ComponentBatchAfterIdle(benchmark::State& state) {
    ComponentWorld components(state.range(0), static_cast<std::uint32_t>(state.range(1)));
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto begin = std::chrono::steady_clock::now();
        updateAnimationWorld(components.m_world, kFrame);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}
BENCHMARK(BM_ComponentBatchAfterIdle)
    ->Args({100, 2})
    ->Args({100, 64})
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ZIZUZ_BENCH_QUICKEST=frames: instead of the benchmarks, the quickest of
// that many updates of the batch, and of frames of the 64-channel network
// and its plain loop: on a loaded machine the least disturbed ones.
int printQuickest(std::uint32_t frames) {
    ComponentWorld components(100);
    const ZizuzBench::QuickestPair batch = ZizuzBench::quickestFrames(
        frames, [&] { return updateAnimationWorld(components.m_world, kFrame), true; }, [] { return true; });
    ComponentWorld skeletons(100, 64);
    const ZizuzBench::QuickestPair skeletonBatch = ZizuzBench::quickestFrames(
        frames, [&] { return updateAnimationWorld(skeletons.m_world, kFrame), true; }, [] { return true; });
    ClipScene scene(64);
    std::vector<std::uint32_t> cache(64, 0);
    std::vector<float> out(64 * 4);
    const ZizuzBench::QuickestPair network = ZizuzBench::quickestFrames(
        frames,
        [&] {
            PTimeController::advanceGlobalTime(kFrame);
            scene.m_network.startJob();
            scene.m_network.waitForJob();
            return true;
        },
        [&] {
            plainFrame(scene, 64, cache, out);
            return true;
        });
    std::printf("quickest of %u frames on %u worker(s): 100 components through the batch %.0f ns (of 64 channels "
                "each %.0f ns); 64 channels: network %.0f ns, plain loop %.0f ns, ratio %.2f\n",
                frames, Zizuz::PThreadPool::getWorkerCount(), batch.measured, skeletonBatch.measured, network.measured,
                network.baseline,
                network.baseline > 0.0 ? network.measured / network.baseline : 0.0);
    return 0;
}

// The channel counts of the single updates: around the largest network the
// updating thread evaluates itself (kAnimationWorkRunHere), closely spaced.
constexpr std::uint32_t kUpdateChannels[] = {2, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 64};

// ZIZUZ_BENCH_UPDATES=n: n updates of each batch, each timed alone after
// 500 untimed ones, so that the spread shows (held-up updates, the ones the
// median leaves out, land in the last tenth).
int printUpdateTimes(std::uint32_t updates) {
    const char* idleText = std::getenv("ZIZUZ_BENCH_IDLE_US");
    const int idle = idleText != nullptr ? std::max(std::atoi(idleText), 0) : 0;
    for (const std::uint32_t channels : kUpdateChannels) {
        ComponentWorld components(100, channels);
        for (int warm = 0; warm < 500; ++warm) {
            updateAnimationWorld(components.m_world, kFrame);
        }
        std::vector<double> took(updates);
        for (double& microseconds : took) {
            if (idle != 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(idle));
            }
            const auto begin = std::chrono::steady_clock::now();
            updateAnimationWorld(components.m_world, kFrame);
            microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        }
        std::sort(took.begin(), took.end());
        std::printf("100 components of %u channels on %u worker(s), %u updates (%d us idle before each): median "
                    "%.1f us, quickest %.1f us, 90th percentile %.1f us\n",
                    channels, Zizuz::PThreadPool::getWorkerCount(), updates, idle, took[took.size() / 2],
                    took.front(), took[took.size() * 9 / 10]);
    }
    return 0;
}

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    std::printf("\nmedian ns per channel (network through startJob/runJob vs plain loop):\n");
    for (const char* channels : {"64", "256", "1024"}) {
        double network = reporter.nanoseconds("BM_NetworkPerFrame", channels);
        double plain = reporter.nanoseconds("BM_PlainLoop", channels);
        double n = std::atof(channels);
        std::printf("  %5s channels: network %8.2f  plain %8.2f  ratio %.2f\n", channels, network / n, plain / n,
                    plain > 0 ? network / plain : 0.0);
    }
    for (const char* channels : {"64", "256", "1024"}) {
        std::printf("  %5s channels alone in a batch on %u worker(s): %.0f ns a frame, startJob and waitForJob %.0f ns\n",
                    channels, Zizuz::PThreadPool::getWorkerCount(),
                    reporter.nanoseconds("BM_NetworkAloneInBatch", channels),
                    reporter.nanoseconds("BM_NetworkPerFrame", channels));
    }
    for (const char* channels : {"2", "64"}) {
        std::printf("100 components of %s channels through the batch on %u worker(s): %.0f ns per update, %.0f ns "
                    "after 1 ms idle\n",
                    channels, Zizuz::PThreadPool::getWorkerCount(),
                    reporter.nanoseconds("BM_ComponentBatch", std::string("100/") + channels),
                    reporter.nanoseconds("BM_ComponentBatchAfterIdle", std::string("100/") + channels));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::uint32_t frames = ZizuzBench::quickestFramesAsked(); frames != 0) {
        return printQuickest(frames);
    }
    if (const char* updates = std::getenv("ZIZUZ_BENCH_UPDATES"); updates != nullptr && std::atoi(updates) > 0) {
        return printUpdateTimes(static_cast<std::uint32_t>(std::atoi(updates)));
    }
    return ZizuzBench::runWithMedians(argc, argv, &printRatios);
}
