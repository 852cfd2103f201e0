// Particle simulation and geometry against plain loops doing the same work.
// Run by hand: build/bench/zizuz_bench_particles [--workers=N] [benchmark flags]
// The simulation: 64 instances of 4,000 particles (ballistic, plane, 2D
// orientation) for one frame through the budget block's jobs, against one
// thread copying and moving the same records. The quads: camera-aligned
// quads of 100,000 particles against a loop writing the same vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/utility_particle.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"

namespace {

using namespace Zizuz::PParticle;

// 64 * 4,000 = 256,000 particles a frame, on both the job side and the plain side.
constexpr std::uint32_t kInstances = 64;
constexpr std::uint32_t kParticles = 4000;
constexpr float kStep = 1.0f / 60.0f;

// Registers the classes, sets up the particle utility and starts the thread pool, once per process
// through the static initializer, however many fixtures call it. The pool starts here, so the
// worker count has to be set before the first fixture is built.
void startEngine() {
    static const bool started = [] {
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PGeometry::PMaterialSet::getStaticClassDescriptor(),
            Zizuz::PGeometry::PMesh::getStaticClassDescriptor(),
            Zizuz::PGeometry::PDynamicMesh::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        getUtilityParticle().initialize();
        return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    if (!started) {
        std::abort();
    }
}

// The records every run starts from: alive for long, spread out, moving.
void seedRecords(unsigned char* records, std::uint32_t stride, std::uint32_t count) {
    for (std::uint32_t index = 0; index < count; ++index) {
        // 16 floats are 64 bytes, and stride bytes of them are copied below, so stride must not
        // exceed 64. With a stride of 48 the copy ends after float 11 and the orientation values
        // in 12 and 13 are left out.
        float record[16] = {};
        record[0] = static_cast<float>(index % 97);
        // Heights run from 5 to 17 with a downward speed of 2, so one step of 1/60 lowers a
        // particle by about 0.033. None reaches the plane at height 0 in a single frame: the
        // collision test runs, but the bounce doesn't.
        record[1] = 5.0f + static_cast<float>(index % 13);
        record[2] = static_cast<float>(index % 31);
        record[4] = 1.0f;
        record[5] = -2.0f;
        // Remaining time, inverse lifetime and lifetime agree with each other (1000 * 0.001 = 1),
        // and a step takes off only 1/60, so no particle dies while being measured.
        record[8] = 1000.0f;
        record[9] = 0.001f;
        record[10] = 1000.0f;
        record[12] = 0.5f;
        record[13] = 1.5f;
        std::memcpy(records + std::uint64_t{index} * stride, record, stride);
    }
}

struct Simulation {
    Simulation() {
        startEngine();
        emitter = static_cast<PEmitter*>(static_cast<Zizuz::PBase*>(cluster.create(1, PEmitter::getStaticClassDescriptor(), 0)));
        emitter->m_elements.pushBack(getPositionVelocityLifetimeElement());
        emitter->m_elements.pushBack(getOrientation2DElement());
        emitter->m_particleSystemSize = kParticles;
        // No emission, here or on the instances below: the population is set by refill() alone,
        // which keeps the load constant.
        emitter->m_emissionRate = 0;
        emitter->m_updates.resize(3);
        PParticleUpdateType* types[3] = {&getUpdateBallisticPositionVelocity(), &getUpdatePlaneCollision(),
                                         &getUpdateOrientation2D()};
        Zizuz::PClassDescriptor* classes[3];
        for (std::uint32_t index = 0; index < 3; ++index) {
            emitter->m_updates[index].m_type = types[index];
            // The state descriptors are gathered in the order of m_updates, so that entry n of the
            // state objects belongs to update n.
            classes[index] = types[index]->getStateDescriptor();
        }
        emitter->m_updateState = PStateObjects::createStateObjects(classes, 3, &cluster);
        for (std::uint32_t index = 0; index < kInstances; ++index) {
            auto* instance = static_cast<PEmitterInstance*>(emitter->createInstance(&cluster, nullptr));
            const float origin[3] = {0, 0, 0};
            instance->attachWithMaterialAt(&cluster, nullptr, origin, nullptr);
            instance->m_emissionRate = 0;
            block.addEmitterInstance(instance);
        }
        // The layout comes after all instances have been added. refill() then depends on the
        // buffers, stride and total capacity that the block holds.
        block.layOut(&cluster);
        // One frame runs during construction. The benchmark builds the simulation ahead of its
        // loop, so this first step is not timed.
        driveParticleBudgetBlocks(nullptr, &block, 1, kStep);
    }
    void refill() {
        // Seeds all the buffer sets, so whichever one the next step reads from holds the starting
        // records. The stride is taken from the block's own layout and has to respect the 64-byte
        // limit of seedRecords.
        for (PParticleBufferSet& set : block.m_buffers) {
            seedRecords(set.m_particleData.m_els, block.m_particleElements.m_stride, block.m_totalCapacity);
        }
        for (PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
            // Puts the population back to full, so a change made by the previous step can't shrink
            // the work of the next.
            portion.m_portionPopulation = kParticles;
        }
    }
    // Declared first and so destroyed last, after the block. The emitter and its instances are
    // created in this cluster, which is why emitter is a plain pointer that nothing here deletes.
    Zizuz::PCluster cluster;
    PParticleBudgetBlock block;
    PEmitter* emitter = nullptr;
};

void BM_SimulationThroughJobs(benchmark::State& state) {
    // Static because the library calls the function repeatedly while it settles on an iteration
    // count; the engine objects are built only on the first call.
    static Simulation simulation;
    for (auto _ : state) {
        state.PauseTiming();
        simulation.refill();
        state.ResumeTiming();
        driveParticleBudgetBlocks(nullptr, &simulation.block, 1, kStep);
    }
    // The library multiplies this value by the iterations and divides by seconds. Thousands of
    // particles per second equal particles per millisecond, hence the division by 1000: 256 per
    // iteration at 2 ms each gives 128,000.
    state.counters["particles_per_ms"] = benchmark::Counter(static_cast<double>(kInstances) * kParticles / 1000.0,
                                                            benchmark::Counter::kIsIterationInvariantRate);
    state.counters["workers"] = static_cast<double>(Zizuz::PThreadPool::getWorkerCount());
}
BENCHMARK(BM_SimulationThroughJobs)->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread: the copy into the other set, then the same three updates
// written out over the records.
void BM_SimulationPlainLoop(benchmark::State& state) {
    constexpr std::uint32_t stride = 64;
    std::vector<unsigned char> from(std::uint64_t{kInstances} * kParticles * stride);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        state.PauseTiming();
        seedRecords(from.data(), stride, kInstances * kParticles);
        state.ResumeTiming();
        // Timed on purpose, since the step through the jobs also moves records from one set to the
        // other. At 64 bytes a record this is 16,384,000 bytes.
        std::memcpy(to.data(), from.data(), from.size());
        const float dt = kStep;
        const float gravity = -9.81f * dt;
        for (std::uint32_t index = 0; index < kInstances * kParticles; ++index) {
            float r[16];
            std::memcpy(r, to.data() + std::uint64_t{index} * stride, sizeof(r));
            if (r[8] > 0.0f) {
                // The position moves with the old velocity before gravity changes it. A particle
                // at height 5 falling at 2 goes to about 4.967, and only then does its speed
                // become -2.1635. Swapping the steps would change the results.
                r[0] += dt * r[4];
                r[1] += dt * r[5];
                r[2] += dt * r[6];
                r[5] += gravity;
                r[8] -= dt;
                // The velocity test lets a particle that is below the plane but already rising go
                // on; without it the bounce would be reversed on the next frame. Taking off 1.9
                // times the velocity leaves -0.9 of it, so -2 becomes 1.8.
                if (r[1] <= 0.0f && r[5] < 0.0f) {
                    r[5] -= r[5] * 1.9f;
                }
            }
            r[12] += dt * r[13];
            // Brings the angle back within one turn of 2 pi. A loop and not a single subtraction,
            // so a rate of more than one turn per step is handled too. This runs for dead
            // particles as well, being outside the lifetime test.
            while (r[12] > 6.2831855f) {
                r[12] -= 6.2831855f;
            }
            std::memcpy(to.data() + std::uint64_t{index} * stride, r, sizeof(r));
        }
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["particles_per_ms"] = benchmark::Counter(static_cast<double>(kInstances) * kParticles / 1000.0,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulationPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr std::uint32_t kQuadParticles = 100000;

struct Quads {
    // Each particle has 48 bytes of input and six vertices of three floats as output, 1,800,000
    // floats in all. The stream's 12-byte stride below is those three floats.
    Quads() : records(std::uint64_t{kQuadParticles} * 48), vertices(std::uint64_t{kQuadParticles} * 6 * 3) {
        startEngine();
        seedRecords(records.data(), 48, kQuadParticles);
        elements.pushBack(getPositionVelocityLifetimeElement());
        const Zizuz::PArray<PParticleElementType*>* lists[] = {&elements};
        layout.collectElements(lists, 1);
        // The context and the stream point into this object's own vectors and layout, so a Quads
        // must stay where it was built and its vectors must keep their size.
        context.m_particles = records.data();
        context.m_layout = &layout;
        context.m_count = kQuadParticles;
        context.m_stride = 48;
        // Left is -x and up is +y, so the quads lie in the xy plane. That is what allows the plain
        // loop to add its corner offsets straight to x and y.
        context.crossLeftCamera[0] = -1.0f;
        context.crossUpCamera[1] = 1.0f;
        stream.m_stride = 12;
        stream.m_cpuData = vertices.data();
    }
    std::vector<unsigned char> records;
    std::vector<float> vertices;
    Zizuz::PArray<PParticleElementType*> elements;
    PParticleElementConfigs layout;
    PGeometryContext context;
    Zizuz::PGeometry::PDataBlockD3D11 stream;
};

void BM_QuadsKernel(benchmark::State& state) {
    static Quads quads;
    // The records hold a single element, at byte 0; the other three entries are -1.
    const std::int32_t offsets[4] = {0, -1, -1, -1};
    for (auto _ : state) {
        getGenerateCameraAlignedQuads().generate(quads.context, quads.stream, offsets, nullptr);
        benchmark::DoNotOptimize(quads.vertices.data());
    }
    state.counters["particles_per_ms"] =
        benchmark::Counter(kQuadParticles / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QuadsKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuadsPlainLoop(benchmark::State& state) {
    static Quads quads;
    for (auto _ : state) {
        float* out = quads.vertices.data();
        for (std::uint32_t index = 0; index < kQuadParticles; ++index) {
            float c[3];
            std::memcpy(c, quads.records.data() + std::uint64_t{index} * 48, sizeof(c));
            // Two triangles that share the diagonal from top left to bottom right, with corners 1
            // away from the centre. Particle 0 sits at (0, 5, 0), so its first two vertices are
            // (-1, 6, 0) and (1, 6, 0).
            const float corners[6][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}};
            for (const auto& corner : corners) {
                *out++ = c[0] + corner[0];
                *out++ = c[1] + corner[1];
                *out++ = c[2];
            }
        }
        benchmark::DoNotOptimize(quads.vertices.data());
    }
    state.counters["particles_per_ms"] =
        benchmark::Counter(kQuadParticles / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QuadsPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t workers = 1;
    std::vector<char*> rest;
    for (int index = 0; index < argc; ++index) {
        const std::string argument = argv[index];
        // Takes the program's own option out of the list before the benchmark library parses the
        // rest. The prefix is 10 characters long, hence the + 10; text that doesn't start with a
        // number makes strtoul return 0.
        if (argument.rfind("--workers=", 0) == 0) {
            workers = static_cast<std::uint32_t>(std::strtoul(argument.c_str() + 10, nullptr, 10));
        } else {
            rest.push_back(argv[index]);
        }
    }
    // Has to come before the benchmarks run, because the first fixture starts the pool.
    Zizuz::PThreadPool::setWorkerCount(workers);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
