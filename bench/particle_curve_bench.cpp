// The colour-envelope curve update against a plain loop computing the same
// curve over the same records.
// Run by hand: build-plain/bench/zizuz_bench_particle_curves
// 100,000 particles of PositionVelocityLifetime, Color and
// EnvelopeInterpolators at spread ages, Bézier curves A and B blended by the
// third factor. The plain loop works out the age mapping and the cubic
// weights of each particle once and applies them to the eight control
// colours, as the update does, but without its dispatch and state handling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/update_spline.h"

namespace {

using namespace Zizuz::PParticle;

constexpr std::uint32_t kParticles = 100000;
// Bytes per record, or 20 floats. Both loops and the constructor index records as floats, so the
// stride must stay a multiple of 4.
constexpr std::uint32_t kStride = 80;
// Byte offsets of the elements within a record, for the update. The plain loop uses the same
// places as float indices: 48 / 4 = 12 for the colour and 64 / 4 = 16 for the interpolators. Move
// one and the other has to follow.
const std::uint8_t kOffsets[4] = {0, 48, 64, 0};

// Owns the particle memory and a process block that points into it. The block holds a raw pointer,
// so m_floats must not be resized, and a copied Records would have a block that still points at
// the source's floats.
struct Records {
    Records() : m_floats(std::size_t{kParticles} * kStride / 4, 0.0f) {
        for (std::uint32_t index = 0; index < kParticles; ++index) {
            float* record = m_floats.data() + std::size_t{index} * kStride / 4;
            const float lifetime = 1.0f + static_cast<float>(index % 7);
            // Remaining time, chosen so that the remaining fraction is (index % 1000) / 1000
            // whatever the lifetime. Index 250 has lifetime 6 and remaining time 1.5; times the
            // stored inverse 1/6 that is 0.25, an age of 0.75. Ages run from 0.001 to 1, so all
            // parts of the curve are visited.
            record[8] = lifetime * static_cast<float>(index % 1000) / 1000.0f;
            record[9] = 1.0f / lifetime;
            record[10] = lifetime;
            for (int slot = 0; slot < 4; ++slot) {
                // Blend factors from 0 to 0.99 in steps of 0.01, different for the four slots:
                // index 1, slot 2 gives (37 + 22) % 100 / 100 = 0.59.
                record[16 + slot] = static_cast<float>((index * 37 + slot * 11) % 100) / 100.0f;
            }
        }
        m_block.m_stride = kStride;
        m_block.m_particles = reinterpret_cast<unsigned char*>(m_floats.data());
        m_block.m_particleCount = kParticles;
        m_block.m_particleCapacity = kParticles;
    }
    std::vector<float> m_floats;
    PParticleProcessBlock m_block;
};

// The curve both benchmarks evaluate. The times and the repeat count keep the state's defaults,
// and the plain loop reads them from this object instead of repeating them.
PUpdateColorFromSplineEnvelopeState envelope() {
    PUpdateColorFromSplineEnvelopeState state;
    state.m_colorA0 = Zizuz::Math::Vector4(1.0f, 0.9f, 0.2f, 1.0f);
    state.m_colorA1 = Zizuz::Math::Vector4(1.0f, 0.5f, 0.1f, 0.9f);
    state.m_colorA2 = Zizuz::Math::Vector4(0.6f, 0.2f, 0.1f, 0.5f);
    state.m_colorA3 = Zizuz::Math::Vector4(0.2f, 0.2f, 0.2f, 0.0f);
    state.m_colorB0 = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    state.m_colorB1 = Zizuz::Math::Vector4(0.8f, 0.8f, 0.9f, 0.8f);
    state.m_colorB2 = Zizuz::Math::Vector4(0.4f, 0.4f, 0.6f, 0.4f);
    state.m_colorB3 = Zizuz::Math::Vector4(0.1f, 0.1f, 0.2f, 0.0f);
    // Selects the third interpolator, counted from zero. The plain loop hard-codes the same choice
    // as record[16 + 2], so the two must change together.
    state.m_interpolatorSelect = 2;
    return state;
}

void BM_ColorEnvelopeUpdate(benchmark::State& state) {
    Records records;
    PUpdateColorFromSplineEnvelopeState curve = envelope();
    for (auto _ : state) {
        getUpdateColorFromSplineEnvelope().update(records.m_block, &curve, kOffsets);
        benchmark::DoNotOptimize(records.m_floats.data());
        // Together with DoNotOptimize on the buffer's address, this makes the compiler treat the
        // written colours as read, so the stores can't be dropped or moved out of the iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_PlainColorEnvelopeLoop(benchmark::State& state) {
    Records records;
    const PUpdateColorFromSplineEnvelopeState curve = envelope();
    const Zizuz::Math::Vector4* a[4] = {&curve.m_colorA0, &curve.m_colorA1, &curve.m_colorA2, &curve.m_colorA3};
    const Zizuz::Math::Vector4* b[4] = {&curve.m_colorB0, &curve.m_colorB1, &curve.m_colorB2, &curve.m_colorB3};
    // The default times: the same mapping the update works out.
    const float t1 = curve.m_time1;
    const float t2 = curve.m_time2;
    const float third = 1.0f / 3.0f;
    // Three straight segments map age to the curve parameter: 0 to t1 becomes 0 to 1/3, t1 to t2
    // becomes 1/3 to 2/3, and t2 to 1 becomes 2/3 to 1. The offsets make the segments meet. With
    // t1 = 0.25 and t2 = 0.5, slope3 is 2/3 and offset3 is 1/3, so age 0.75 maps to about 0.833.
    // The divisions need 0 < t1 < t2 < 1.
    const float slope1 = third / t1;
    const float slope2 = third / (t2 - t1);
    const float offset2 = third - slope2 * t1;
    const float slope3 = third / (1.0f - t2);
    const float offset3 = 2.0f * third - slope3 * t2;
    const float repeat = curve.m_repeatCount;
    for (auto _ : state) {
        for (std::uint32_t index = 0; index < kParticles; ++index) {
            float* record = records.m_floats.data() + std::size_t{index} * kStride / 4;
            // Age from 0 at birth to 1 at death, stretched by the number of times the curve
            // repeats over a life.
            float x = (1.0f - record[8] * record[9]) * repeat;
            const float whole = std::trunc(x);
            // Keeps the fraction within the current repeat, except at the very end of life. With
            // repeat 2, x = 1.5 becomes 0.5, but x = 2 has whole = 2, above 1.99, so only 1 is
            // subtracted and x stays 1. A plain fraction would give 0 and flash the curve's first
            // colour.
            x -= whole > repeat - 0.01f ? whole - 1.0f : whole;
            x = x < 1.0f ? x : 1.0f;
            const float u = x <= t1 ? x * slope1 : (x <= t2 ? x * slope2 + offset2 : x * slope3 + offset3);
            const float v = 1.0f - u;
            // Cubic Bernstein weights, which add up to 1: u = 0.5 gives 0.125, 0.375, 0.375,
            // 0.125. They are worked out once and shared by both curves.
            const float w[4] = {v * v * v, 3.0f * v * v * u, 3.0f * v * u * u, u * u * u};
            const float s = record[16 + 2];
            for (int component = 0; component < 4; ++component) {
                const float va = w[0] * a[0]->m_elements[component] + w[1] * a[1]->m_elements[component] +
                                 w[2] * a[2]->m_elements[component] + w[3] * a[3]->m_elements[component];
                const float vb = w[0] * b[0]->m_elements[component] + w[1] * b[1]->m_elements[component] +
                                 w[2] * b[2]->m_elements[component] + w[3] * b[3]->m_elements[component];
                // A factor of 0 gives curve A and 1 gives curve B. Only floats 12 to 15 are
                // written and none of them is read as input, so later iterations do the same work
                // without reseeding.
                record[12 + component] = va + (vb - va) * s;
            }
        }
        benchmark::DoNotOptimize(records.m_floats.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(BM_ColorEnvelopeUpdate)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainColorEnvelopeLoop)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double update = reporter.nanoseconds("BM_ColorEnvelopeUpdate", "");
    const double plain = reporter.nanoseconds("BM_PlainColorEnvelopeLoop", "");
    std::printf("\nMedians over %u particles (Bézier envelope of two colour curves):\n", kParticles);
    std::printf("  UpdateColorFromSplineEnvelope: %10.1f us\n", update / 1000.0);
    std::printf("  plain loop:                    %10.1f us\n", plain / 1000.0);
    // Without a plain median the ratio prints as 0.00 instead of dividing by zero.
    std::printf("  ratio: %.2f (goal at most 1.3)\n", plain > 0 ? update / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
