// Recording post effects on the null device against as many bare
// full-screen draws of the same triangle and material, each frame kicked and
// waited for: a glow render (13 passes) against 13 draws, an ambient
// occlusion frame (a dispatch and 4 passes) against 4 draws, an atmospherics
// frame (its final pass, the tables kept) against 1 draw, each frame's work
// waited for on the device as well. Goal: a ratio
// below 1.3. A precomputing atmospherics frame (19 dispatches and the pass)
// is shown beside them.
// With KORVANE_D3D11_DEVICE=vulkan (VK_DRIVER_FILES naming the software
// driver's ICD, LP_NUM_THREADS=4) the same frames are drawn and waited for on
// the device; the empty frame is then each effect's "off" time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/median_reporter.h"
#include "bench/post_effect_setup.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh.h"
#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "engine/lighting/post_processing/atmospherics.h"
#include "engine/lighting/post_processing/glow.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

using ZizuzBench::PostEffectSetup;
using ZizuzBench::setup;

void BM_GlowRender(benchmark::State& state) {
    PostEffectSetup& s = setup();
    // A failed set-up and a failed build both end as a null variant, so one test covers them, and
    // the && form keeps the builder from running on a broken set-up. The other effect benchmarks
    // open in the same way.
    PEffectVariant* variant = s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::glowEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PGlow glow;
    // The material is created in the set-up's cluster and the effect only receives a pointer to
    // it, so nothing here releases it.
    glow.m_effectMaterial = variant->createMaterial(&s.m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = s.m_colour;
    for (auto _ : state) {
        (void)glow.render(s.renderer(), inputs, s.m_output);
        // Ends the frame inside the loop, so the time covers finishing the work as well as
        // recording it. The bare loops do the same, which is what makes the pairs comparable.
        s.frameEnd();
    }
}

// The baseline for BM_GlowRender, built from the same effect description so that it draws with the
// same kind of material.
void BM_BareGlowDraws(benchmark::State& state) {
    PostEffectSetup& s = setup();
    PEffectVariant* variant = s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::glowEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PMaterial* material = variant->createMaterial(&s.m_cluster);
    for (auto _ : state) {
        // One blur pass stands in for all the glow's passes. The count has to follow the number of
        // passes the glow records, and printSummary repeats it in its text; a stale number would
        // skew the ratio without any error.
        s.bareDraws(material, "RenderGaussianBlurX", 13);
        s.frameEnd();
    }
}

void BM_AmbientOcclusionFrame(benchmark::State& state) {
    PostEffectSetup& s = setup();
    PEffectVariant* variant =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::ambientOcclusionEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PScreenSpaceAmbientOcclusion ssao;
    ssao.m_effectMaterial = variant->createMaterial(&s.m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = s.m_colour;
    // Unlike the glow, this effect is given the depth buffer too, as are the atmospherics below.
    inputs.m_depth = s.m_depth;
    for (auto _ : state) {
        (void)ssao.render(s.renderer(), inputs, s.m_output);
        s.frameEnd();
    }
}

void BM_BareOcclusionDraws(benchmark::State& state) {
    PostEffectSetup& s = setup();
    PEffectVariant* variant =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::ambientOcclusionEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PMaterial* material = variant->createMaterial(&s.m_cluster);
    for (auto _ : state) {
        // Four draws for the four passes. The effect's dispatch has no counterpart here, so its
        // cost counts against the effect in the ratio.
        s.bareDraws(material, "SAO", 4);
        s.frameEnd();
    }
}

// The tables are made once; each frame then draws the final pass, or with
// precompute every frame a changed scattering setting precomputes first.
void atmosphericsFrames(benchmark::State& state, bool precompute) {
    PostEffectSetup& s = setup();
    PEffectVariant* variant = s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::atmosphericsEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PAtmospherics atmospherics;
    atmospherics.m_effectMaterial = variant->createMaterial(&s.m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = s.m_colour;
    inputs.m_depth = s.m_depth;
    (void)atmospherics.render(s.renderer(), inputs, s.m_output);
    // Finishes the frame that makes the tables before the timed loop begins; otherwise the
    // one-time precomputation would be averaged into the plain frames.
    s.frameEnd();
    for (auto _ : state) {
        if (precompute) {
            // Alternates between 0.8 and 0.9, so the setting differs from the last frame's on
            // every pass; a constant value would count as a change at most once. The exact float
            // comparison works because the value compared was assigned from the same literal.
            atmospherics.m_invHM = atmospherics.m_invHM == 0.8f ? 0.9f : 0.8f;
        }
        (void)atmospherics.render(s.renderer(), inputs, s.m_output);
        s.frameEnd();
    }
}

// Both atmospherics benchmarks run the same function and differ only in the flag, so the gap
// between their medians is the cost of precomputing.
void BM_AtmosphericsFrame(benchmark::State& state) {
    atmosphericsFrames(state, false);
}

void BM_AtmosphericsPrecomputeFrame(benchmark::State& state) {
    atmosphericsFrames(state, true);
}

void BM_BareAtmosphereDraw(benchmark::State& state) {
    PostEffectSetup& s = setup();
    PEffectVariant* variant = s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::atmosphericsEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PMaterial* material = variant->createMaterial(&s.m_cluster);
    for (auto _ : state) {
        // A single draw, the counterpart of the final pass. It is compared with the frame that
        // keeps its tables, not with the precomputing one.
        s.bareDraws(material, "RenderAtmosphere", 1);
        s.frameEnd();
    }
}

// A frame that draws nothing: kicked and waited for.
void BM_EmptyFrame(benchmark::State& state) {
    PostEffectSetup& s = setup();
    if (!s.m_ok) {
        state.SkipWithError("the set-up failed");
        return;
    }
    // Measures the fixed cost that the other loops also pay in each iteration. That cost sits on
    // both sides of a ratio and pulls it towards 1: with an empty frame of 50 us, 130 us against
    // 100 us prints x1.30, although the work beyond the frame itself is 80 against 50.
    for (auto _ : state) {
        s.frameEnd();
    }
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_GlowRender)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BareGlowDraws)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AmbientOcclusionFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BareOcclusionDraws)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AtmosphericsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BareAtmosphereDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AtmosphericsPrecomputeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    // Results are looked up by function name, so renaming a benchmark means changing the string
    // here as well.
    const double glow = reporter.nanoseconds("BM_GlowRender", "");
    const double bareGlow = reporter.nanoseconds("BM_BareGlowDraws", "");
    const double occlusion = reporter.nanoseconds("BM_AmbientOcclusionFrame", "");
    const double bareOcclusion = reporter.nanoseconds("BM_BareOcclusionDraws", "");
    // The reporter gives nanoseconds and the text shows microseconds, hence the division by 1000.
    // A bare median of zero prints x0.00 instead of dividing by it.
    std::printf("glow render %.1f us against 13 bare draws %.1f us: x%.2f (goal below 1.3)\n", glow / 1000.0, bareGlow / 1000.0,
                bareGlow > 0 ? glow / bareGlow : 0.0);
    std::printf("occlusion frame %.1f us against 4 bare draws %.1f us: x%.2f (goal below 1.3)\n", occlusion / 1000.0,
                bareOcclusion / 1000.0, bareOcclusion > 0 ? occlusion / bareOcclusion : 0.0);
    const double atmosphere = reporter.nanoseconds("BM_AtmosphericsFrame", "");
    const double bareAtmosphere = reporter.nanoseconds("BM_BareAtmosphereDraw", "");
    // The precomputing frame is printed as a time only, since no bare loop does matching
    // dispatches.
    std::printf("atmospherics frame %.1f us against 1 bare draw %.1f us: x%.2f (goal below 1.3); precomputing frame %.1f us\n",
                atmosphere / 1000.0, bareAtmosphere / 1000.0, bareAtmosphere > 0 ? atmosphere / bareAtmosphere : 0.0,
                reporter.nanoseconds("BM_AtmosphericsPrecomputeFrame", "") / 1000.0);
    // Printed last as the reference for the times above: subtracting it gives roughly what an
    // effect adds to a frame.
    std::printf("a frame without effects %.1f us\n", reporter.nanoseconds("BM_EmptyFrame", "") / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runPostEffectBenchmarks(argc, argv, &printSummary);
}
