// 100 animator components stepped as the world update steps them (every
// two-state machine steps, then the networks go into one batch) against one
// evaluation batch of the same 100 networks. ZIZUZ_BENCH_QUICKEST prints
// the quickest frames instead (printQuickest below).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/network_instance.h"
#include "engine/core/log.h"
#include "engine/statemachine/animator.h"
#include "tests/support/log_sinks.h"

namespace {

using namespace Zizuz::PAnimationStateMachine;

// Builds 100 animators once and times two kinds of frame over them. One frame steps every
// component's machines and then submits the networks to a batch; the other adds the same
// components' networks straight to a batch. Both sides work on the one scene that scene() hands
// out, so state left by one frame is what the next starts from. The difference between the two is
// therefore the cost of the machine steps and of submitting through the component.
constexpr int kComponentCount = 100;

using QuietSink = ZizuzTest::DiscardingSink;

// One animator with its own machine of two clip states.
struct Animated {
    // Wires the members to each other by address: the machine points at m_a and m_b, the animator
    // at the machine, the component at the animator. An Animated must therefore stay where it was
    // built. bind comes last, once the set, the machine and its default state are in place.
    Animated(Zizuz::PAnimation::PAnimationSet& set) {
        for (auto* state : {&m_a, &m_b}) {
            (void)m_machine.m_states.pushBack(state);
        }
        m_machine.m_defaultState = &m_a;
        m_animator.m_animationSet = &set;
        (void)m_animator.m_stateMachines.pushBack(&m_machine);
        m_component.m_animator = &m_animator;
        (void)m_component.bind(nullptr);
    }
    PAnimStateMachine m_machine;
    PAnimationStateMachineStateClip m_a;
    PAnimationStateMachineStateClip m_b;
    Zizuz::PGameplay::PAnimator m_animator;
    Zizuz::PGameplay::PAnimatorComponent m_component;
};

struct Scene {
    // Declared before the animators that point at it, so it is destroyed after them.
    Zizuz::PAnimation::PAnimationSet set;
    // Held by pointer because the vector moves its elements as it grows; the objects themselves,
    // full of addresses of their own members, stay put.
    std::vector<std::unique_ptr<Animated>> animated;
    Scene() {
        for (int n = 0; n < kComponentCount; ++n) {
            animated.push_back(std::make_unique<Animated>(set));
        }
    }
};

Scene& scene() {
    static Scene s_scene;
    return s_scene;
}

void componentsFrame(Scene& s) {
    for (auto& a : s.animated) {
        benchmark::DoNotOptimize(a->m_component.stepMachines(1.0f / 60.0f));
    }
    Zizuz::PAnimation::PAnimationNetworkBatch batch(16);
    for (auto& a : s.animated) {
        benchmark::DoNotOptimize(a->m_component.submitNetwork(batch));
    }
    // Ends the batch inside the timed frame, as batchFrame does, so that both sides pay for it.
    batch.finish();
}

// Steps no machine: the networks are evaluated in whatever state the last componentsFrame left
// them.
void batchFrame(Scene& s) {
    Zizuz::PAnimation::PAnimationNetworkBatch batch(16);
    for (auto& a : s.animated) {
        benchmark::DoNotOptimize(batch.add(&a->m_component.m_networkInstance));
    }
    batch.finish();
}

void BM_AnimatorComponents(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        componentsFrame(s);
    }
}

void BM_OneEvaluationBatch(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        batchFrame(s);
    }
}

// ZIZUZ_BENCH_QUICKEST=frames: instead of the benchmarks, the quickest of
// that many frames of each side.
int printQuickest(std::uint32_t frames) {
    Scene& s = scene();
    const ZizuzBench::QuickestPair best = ZizuzBench::quickestFrames(
        frames, [&] { return componentsFrame(s), true; }, [&] { return batchFrame(s), true; });
    std::printf("quickest of %u frames: 100 animator components %.0f ns, one batch of their networks %.0f ns; ratio %.2f\n",
                frames, best.measured, best.baseline, best.measured / best.baseline);
    return 0;
}

// Real time decides the iteration count, since the main thread's CPU time would leave out work
// done on other threads.
BENCHMARK(BM_AnimatorComponents)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_OneEvaluationBatch)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double components = reporter.nanoseconds("BM_AnimatorComponents", "");
    const double batch = reporter.nanoseconds("BM_OneEvaluationBatch", "");
    // Without two positive medians there is nothing to compare, and a zero batch would be a zero
    // divisor. With 30,000 ns and 20,000 ns the line below shows 1.50x, just missing the goal.
    if (components <= 0.0 || batch <= 0.0) {
        return;
    }
    std::printf("\nmedians: 100 animator components %.0f ns, one batch of their networks %.0f ns; the components "
                "take %.2fx the batch (goal below 1.5)\n",
                components, batch, components / batch);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    // Set before the first call of scene(), so that messages logged while it is built go to the
    // sink.
    Zizuz::setTTYCallback(&sink);
    if (const std::uint32_t frames = ZizuzBench::quickestFramesAsked(); frames != 0) {
        return printQuickest(frames);
    }
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: 100 PAnimatorComponent updates (machine steps, then their "
                                      "networks in one batch) against one evaluation batch of the same networks.\n\n");
}
