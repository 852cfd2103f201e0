// 1,000 simple particles: the manager's update plus the instance records'
// fill against a plain loop over a std::vector that moves the same
// particles along the same curves and writes the same 64-byte records, in
// one run (goal: under 3 times the plain loop).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/objects/simple_particles.h"
#include "tests/support/log_sinks.h"
#include "tools/inf/inf_writer.h"

namespace {

// Both benchmarks advance 1,000 particles by a sixtieth of a second per iteration and write into a
// buffer of 1,000 instance records. The manager takes its curves from a definition that is built
// as a document, turned into text and loaded into storage shared by the manager class. The plain
// loop carries the matching numbers as constants, so a change to one side belongs in the other.
// printRatio() then divides the two medians.
constexpr std::uint32_t kParticles = 1000;

using ZizuzTest::QuietSink;

void loadDefinition() {
    InfTool::Document document;
    document.add("particle").attr("id", "spark").attr("loop", 1);
    document.add("tex").attr("xy", {0.0, 0.0}).attr("wh", {16.0, 16.0});
    document.add("time").attr("min", 1.0).attr("max", 2.0);
    document.add("pos").attr("type", "sphere").attr("radius", 1.0);
    document.add("spd").attr("p0", 0.05).attr("p1", 0.0);
    document.add("force").attr("gravity", 0.2);
    document.add("scl").attr("p0", {1.0, 1.0}).attr("p1", {2.0, 2.0});
    document.add("rot").attr("p0", 0.0).attr("p1", 90.0);
    document.add("rgb").attr("p0", {1.0, 1.0, 1.0}).attr("p1", {1.0, 0.5, 0.0});
    document.add("alpha").attr("in", 0.1).attr("out", 0.8);
    const std::string text = InfTool::writeDocument(document);
    // The definitions are static and the library may call the benchmark several times, so an
    // earlier load is dropped first.
    SimpleParticleManager::freeDefinitions();
    SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));
}

void BM_ManagerUpdateAndFill(benchmark::State& state) {
    loadDefinition();
    // Only the size is filled in. The definition's 16-pixel cell on 64 pixels gives 16 / 64 =
    // 0.25, the value the plain loop writes to m_transform2.
    Zizuz::PRendering::PTexture2D texture;
    texture.m_width = 64;
    texture.m_height = 64;
    SimpleParticleManager manager;
    (void)manager.setup(&texture, kParticles, false);
    SimpleParticleEmitRequest request;
    // Has to match the id given in loadDefinition().
    std::strcpy(request.m_name, "spark");
    // At a sixtieth per update, this would take 60 billion updates to run out, so the emitter
    // lasts through the timing.
    request.m_duration = 1e9f;
    request.m_count = kParticles;
    request.m_burstCount = 1;
    (void)manager.emit(request);
    // A step of zero lets the manager handle the new request before the timing starts, without
    // moving time on.
    manager.update(0.0f);
    std::vector<ParticleInstanceRecord> records(kParticles);
    for (auto _ : state) {
        manager.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(manager.writeRecords(records.data(), kParticles));
        benchmark::ClobberMemory();
    }
    // The manager is emptied before the definitions its particles came from are freed.
    manager.clear();
    SimpleParticleManager::freeDefinitions();
}

struct Plain {
    float position[3], offset[3], direction[3], base[3];
    float drift;
    float age, life;
};

float lerp(float s, float a, float b) { return a + (b - a) * s; }

void BM_PlainLoop(benchmark::State& state) {
    std::vector<Plain> particles(kParticles);
    for (std::uint32_t n = 0; n < kParticles; ++n) {
        Plain& p = particles[n];
        p = {};
        p.direction[1] = 1.0f;
        // Lives spread over the definition's range of 1 to 2: particle 0 gets 1.0 and particle 500
        // gets 1.5, so they do not all wrap in the same iteration.
        p.life = 1.0f + static_cast<float>(n) / kParticles;
    }
    std::vector<ParticleInstanceRecord> records(kParticles);
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        std::uint32_t written = 0;
        for (Plain& p : particles) {
            // Age is capped and then wrapped to 0, so t below stays under 1. A life of 1.5 wraps
            // about every 90 steps.
            p.age = std::fmin(p.age + dt, p.life);
            if (p.age >= p.life) {
                p.age = 0.0f;
            }
            const float t = p.age / p.life;
            const float speed = lerp(t, 0.05f, 0.0f);
            for (int k = 0; k < 3; ++k) {
                p.offset[k] += p.direction[k] * speed;
            }
            p.offset[1] += p.drift;
            // drift is a distance per step and not a speed, hence dt twice: each step takes off
            // about 0.00054.
            p.drift -= 9.8f * 0.2f * dt * dt;
            const float size = lerp(t, 1.0f, 2.0f);
            // Fades in over the first tenth and out over the last fifth: t = 0.05 gives 0.5, t =
            // 0.5 gives 1 and t = 0.9 gives 0.5.
            const float alpha = t < 0.1f ? lerp(t / 0.1f, 0.0f, 1.0f) : t > 0.8f ? lerp((t - 0.8f) / 0.2f, 1.0f, 0.0f) : 1.0f;
            ParticleInstanceRecord& r = records[written++];
            r.m_transform0[0] = p.offset[0] + p.base[0];
            r.m_transform0[1] = p.offset[1] + p.base[1];
            r.m_transform0[2] = p.offset[2] + p.base[2];
            r.m_transform0[3] = 1.0f;
            r.m_transform1[0] = size;
            r.m_transform1[1] = size;
            // Degrees to radians: halfway through life, 45 degrees become about 0.785.
            r.m_transform1[2] = lerp(t, 0.0f, 90.0f) * 0.017453292f;
            r.m_transform1[3] = 0.0f;
            r.m_transform2[0] = 0.25f;
            r.m_transform2[1] = 0.25f;
            r.m_transform2[2] = 0.0f;
            r.m_transform2[3] = 0.75f;
            r.m_colour[0] = 1.0f;
            r.m_colour[1] = lerp(t, 1.0f, 0.5f);
            r.m_colour[2] = lerp(t, 1.0f, 0.0f);
            r.m_colour[3] = alpha;
        }
        benchmark::DoNotOptimize(written);
        // Makes the compiler treat the records as read, so their stores stay in the loop.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ManagerUpdateAndFill)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double manager = reporter.nanoseconds("BM_ManagerUpdateAndFill", "");
    const double plain = reporter.nanoseconds("BM_PlainLoop", "");
    // Without both medians there is no ratio to print, and a zero plain time would divide by zero.
    if (manager > 0 && plain > 0) {
        std::printf("\nupdate + fill %.0f ns, plain loop %.0f ns: ratio %.2f (goal under 3)\n", manager, plain,
                    manager / plain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: 1,000 simple particles, the manager's update and fill against a "
                                      "plain loop over a std::vector writing the same 64-byte records.\n\n");
}
