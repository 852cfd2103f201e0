// The separation pass of 32 fighters (BattleProc::separatePairs over the
// 496 pairs) against a plain loop of the same circle
// tests, shares and pushes over arrays, in one run. Both sides start every
// pass from the same crowded ring, so each pass does the same work; the
// ratio is taken from rounds timing both back to back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;

// Every fighter meets every other once: 32 * 31 / 2 = 496 pairs.
constexpr std::uint32_t kFighters = 32;
constexpr float kFrame = 1.0f / 60.0f;

using ZizuzTest::QuietSink;

// Fighter n on a ring of radius 3 about the centre, radius 0.6 or 0.8.
Vector3 startOf(std::uint32_t n) {
    // Fighter 8 is a quarter turn round, at (3, 0, 0). Neighbours stand about 0.59 apart and those
    // two places off about 1.17. The smallest sum of two radii is 1.2, so each fighter starts out
    // overlapping two others on either side.
    const float angle = static_cast<float>(n) * 6.2831853f / static_cast<float>(kFighters);
    return Vector3(3.0f * std::sin(angle), 0.0f, 3.0f * std::cos(angle));
}
float radiusOf(std::uint32_t n) { return n % 3 == 0 ? 0.8f : 0.6f; }

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The game's side of the comparison. The models belong to this struct, while the fighters are
// handed to battle.chars and let go through releaseChars in the destructor, when the models are
// still there.
struct Field {
    Field() {
        for (std::uint32_t n = 0; n < kFighters; ++n) {
            models.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(n + 1)));
            auto* work = new BattleCharWork(&battle);
            work->chara = models.back().get();
            models.back()->m_battleWork = work;
            (void)battle.chars.append(work);
            work->statusRow.params[0] = bitsOf(1.0f);
            work->statusRow.params[2] = bitsOf(radiusOf(n));
            // Fighters 0, 5, 10 and so on to 30 are anchored. Plain uses the same rule, and the
            // two must change together.
            work->stateFlags = n % 5 == 0 ? BattleCharWork::kAnchored : 0;
        }
    }
    ~Field() { battle.releaseChars(); }
    void pass() {
        // Without this the crowd would spread out and later passes would find fewer overlaps. The
        // reset is inside the timing on both sides.
        for (std::uint32_t n = 0; n < kFighters; ++n) {
            battle.chars[n]->chara->setPosition(startOf(n));
        }
        battle.separatePairs(kFrame);
    }
    KX3App app;
    BattleProc battle{nullptr};
    std::vector<std::unique_ptr<CharWork>> models;
};

// The same crowd in flat arrays. Only pos is reset between passes; push starts at zero and is only
// ever scaled, so it costs work but never moves anyone.
struct Plain {
    Vector3 pos[kFighters];
    Vector3 push[kFighters];
    float radius[kFighters];
    bool anchored[kFighters];
    Plain() {
        for (std::uint32_t n = 0; n < kFighters; ++n) {
            radius[n] = radiusOf(n);
            anchored[n] = n % 5 == 0;
            push[n] = Vector3(0.0f, 0.0f, 0.0f);
        }
    }
    void pass() {
        for (std::uint32_t n = 0; n < kFighters; ++n) {
            pos[n] = startOf(n);
        }
        // At 1/60 s the quotient is 1 and k is 0.9. A frame of 1/30 s would give 0.45, and shorter
        // frames stay capped at 0.9.
        const float k = std::min(0.016666668f / kFrame * 0.9f, 0.9f);
        for (std::uint32_t a = 0; a < kFighters; ++a) {
            for (std::uint32_t b = a + 1; b < kFighters; ++b) {
                // Height is left out, so circles are compared on the ground plane.
                const Vector3 v(pos[b].getX() - pos[a].getX(), 0.0f, pos[b].getZ() - pos[a].getZ());
                const float length = Zizuz::Math::length(v);
                const float gap = length - (radius[a] + radius[b]);
                // Written as a negation so that circles that just touch are skipped and a NaN gap
                // is too.
                if (!(gap < 0.0f)) {
                    continue;
                }
                // Two fighters on the same spot have no direction between them; +Z is taken
                // instead of dividing by zero, and the depth becomes the full sum of the radii.
                const Vector3 dir = length > 0.0f ? v / length : Vector3(0.0f, 0.0f, 1.0f);
                const float depth = length > 0.0f ? -gap : radius[a] + radius[b];
                push[a] = push[a] * k;
                push[b] = push[b] * k;
                float fa = 0.5f;
                float fb = 0.5f;
                // An anchored fighter leaves the whole push to a free one. If both or neither are
                // anchored, as with 0 and 30, each takes half. For radii of 0.6 and centres 1.0
                // apart the depth is 0.2, so each moves 0.1.
                if (anchored[b] && !anchored[a]) {
                    fa = 1.0f;
                    fb = 0.0f;
                } else if (anchored[a] && !anchored[b]) {
                    fa = 0.0f;
                    fb = 1.0f;
                }
                // Positions change at once and later pairs see them, so the result depends on the
                // order of the pairs.
                pos[a] = pos[a] - dir * (depth * fa);
                pos[b] = pos[b] + dir * (depth * fb);
            }
        }
    }
};

void BM_SeparationPass(benchmark::State& state) {
    // Kept between calls, so building the fighters is not repeated for each repetition.
    static Field field;
    for (auto _ : state) {
        field.pass();
        benchmark::DoNotOptimize(field.battle.chars[0]);
    }
}

void BM_PlainSeparationLoop(benchmark::State& state) {
    static Plain plain;
    for (auto _ : state) {
        plain.pass();
        benchmark::DoNotOptimize(plain.pos);
    }
}

BENCHMARK(BM_SeparationPass)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainSeparationLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

constexpr std::uint32_t kRounds = 41;
// Over 41 rounds this makes 8200 passes for each side.
constexpr std::uint32_t kPassesPerRound = 200;

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    // Fresh objects, apart from the static ones the benchmarks used. Both sides are built before
    // any round starts.
    Field field;
    Plain loop;
    // The game's pass goes first as the measured side and the plain loop second as the baseline;
    // swapping them would turn the ratio over.
    const ZizuzBench::PairedRounds paired =
        ZizuzBench::pairedRounds(kRounds, kPassesPerRound, [&] { field.pass(); }, [&] { loop.pass(); });
    std::printf("\nMedian: separation pass %.2f us, plain loop %.2f us, ratio %.2f (goal below 2), in %u rounds of %u "
                "passes each, the two back to back\n",
                paired.measured.median / 1000.0, paired.baseline.median / 1000.0, paired.ratio, kRounds,
                kPassesPerRound);
    // Here the ratio is simply one quickest time over the other, unlike the line above, which
    // prints the ratio that came with the rounds.
    std::printf("  quickest rounds: separation %.2f us, plain %.2f us, ratio %.2f\n", paired.measured.quickest / 1000.0,
                paired.baseline.quickest / 1000.0, paired.measured.quickest / paired.baseline.quickest);
    const double pass = reporter.nanoseconds("BM_SeparationPass", "");
    const double plain = reporter.nanoseconds("BM_PlainSeparationLoop", "");
    if (pass > 0.0 && plain > 0.0) {
        std::printf("Separate benchmarks' medians: separation %.2f us, plain %.2f us, ratio %.2f\n", pass / 1000.0,
                    plain / 1000.0, pass / plain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any Field is made, and static so that it outlives the benchmark's static one.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: the separation pass of 32 fighters (496 pairs) against a plain loop "
                                      "of the same circle tests and pushes.\n\n");
}
