// The model controller's pose update per frame: 100 controllers over the
// model kit's 30-joint rig playing "walk", each with two leg chains and four
// hair spring joints, updated one after another as the field does; against
// the same 100 animation networks evaluated in one engine batch followed by a
// plain loop over the joint matrices (local to world down the hierarchy, then
// the skinning palette). The pool's worker count comes from
// ZIZUZ_BENCH_WORKERS (1 unless set). Prints the medians and their ratio;
// ZIZUZ_BENCH_POSES compares two builds instead (comparePoses below).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/animation/network_instance.h"
#include "engine/core/cluster.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/spring_joint.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

constexpr std::uint32_t kControllers = 100;
constexpr float kFrame = 1.0f / 60.0f;

struct Crowd {
    Crowd() {
        const char* workers = std::getenv("ZIZUZ_BENCH_WORKERS");
        Zizuz::PThreadPool::setWorkerCount(workers != nullptr ? static_cast<std::uint32_t>(std::atoi(workers)) : 1);
        Zizuz::PThreadPool::getDefault()->initialize();
        if (!startModelControllerAlone()) {
            std::fprintf(stderr, "the model controller's modules did not start\n");
            std::exit(1);
        }
        resetJointGlobals();
        ZizuzTools::ModelKitOptions options;
        options.m_rig = true;
        if (!ZizuzTools::buildModelKit(m_source, m_kit, options)) {
            std::fprintf(stderr, "the model kit could not be built\n");
            std::exit(1);
        }
        m_clusters = std::make_unique<Zizuz::PCluster[]>(kControllers);
        for (std::uint32_t n = 0; n < kControllers; ++n) {
            FDaeController* model = FDaeController::create(&m_source, &m_clusters[n], nullptr, 0, 2, 1, "rig");
            if (model == nullptr || !setUp(*model, n)) {
                std::fprintf(stderr, "controller %u could not be set up\n", n);
                std::exit(1);
            }
            m_models.push_back(model);
        }
        // The rig's instance in each controller and its bind inverses for the plain loop.
        const Zizuz::PGeometry::PMesh* mesh = m_kit.m_rig->getMesh();
        std::vector<Matrix4> bindWorld(ZizuzTools::kModelKitRigJoints);
        m_bindInverse.resize(ZizuzTools::kModelKitRigJoints);
        for (std::uint32_t j = 0; j < ZizuzTools::kModelKitRigJoints; ++j) {
            m_parents.push_back(mesh->m_matrixParents[j]);
            const Matrix4 local = mesh->m_defaultPose[j].toMatrix4();
            bindWorld[j] = m_parents[j] < 0 ? local : bindWorld[static_cast<std::uint32_t>(m_parents[j])] * local;
            m_bindInverse[j] = Zizuz::Math::affineInverse(bindWorld[j]);
        }
        m_world.resize(kControllers * ZizuzTools::kModelKitRigJoints);
        m_palette.resize(kControllers * ZizuzTools::kModelKitRigJoints);
    }

    bool setUp(FDaeController& model, std::uint32_t n) {
        model.m_ikEnabled = true;
        FAnimationController* slots = model.getAnimationController();
        if (slots == nullptr) {
            return false;
        }
        // Each figure at its own point of the clip, so no two take the same path.
        slots->play(slots->findClipIndex("walk"), 0.0f, 0, -1.0f, -1.0f, static_cast<float>(n) / kControllers, false,
                    false, false, false, 0);
        // ZIZUZ_BENCH_NO_IK and ZIZUZ_BENCH_NO_SPRINGS leave the joint drivers
        // out, to see what each costs.
        for (const char* side : {"L", "R"}) {
            if (std::getenv("ZIZUZ_BENCH_NO_IK") != nullptr) {
                break;
            }
            char foot[16];
            char thigh[16];
            std::snprintf(foot, sizeof foot, "%s_Foot", side);
            std::snprintf(thigh, sizeof thigh, "%s_Thigh", side);
            FDaeIkJoint* chain = model.createIkJoint(foot, thigh, true, 10);
            if (chain == nullptr) {
                return false;
            }
            chain->m_followRate = 1.0f;
            chain->setEnabled(true, 0.0f);
            // Feet on a step 0.3 above the animated ones and a little ahead.
            chain->m_target = Vector3(side[0] == 'L' ? 0.15f : -0.15f, 1.6f, 0.3f);
        }
        for (const char* hair : {"Hair0", "Hair1", "Hair2", "Hair3"}) {
            if (std::getenv("ZIZUZ_BENCH_NO_SPRINGS") != nullptr) {
                break;
            }
            FDaeSpringJoint* spring = model.createSpringJoint(hair);
            if (spring == nullptr) {
                return false;
            }
            spring->m_gravity = 1.0f;
        }
        std::uint32_t instance = 0;
        std::uint32_t joint = 0;
        if (!model.findJointByName("Pelvis", &instance, &joint)) {
            return false;
        }
        m_rigInstances.push_back(model.getModelInstance(instance));
        return true;
    }

    ~Crowd() {
        for (FDaeController* model : m_models) {
            model->release();
            delete model;
        }
        for (std::uint32_t n = 0; n < kControllers; ++n) {
            m_clusters[n].releaseContents();
        }
        m_source.releaseContents();
    }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::unique_ptr<Zizuz::PCluster[]> m_clusters;
    std::vector<FDaeController*> m_models;
    std::vector<Zizuz::PRendering::PMeshInstance*> m_rigInstances;
    std::vector<std::int32_t> m_parents;
    std::vector<Matrix4> m_bindInverse;
    std::vector<Matrix4> m_world;
    std::vector<Matrix4> m_palette;
};

Crowd& crowd() {
    static Crowd made;
    return made;
}

void BM_ControllerUpdates(benchmark::State& state) {
    Crowd& c = crowd();
    for (auto _ : state) {
        for (FDaeController* model : c.m_models) {
            model->update(kFrame);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_ControllerUpdates)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void baselineFrame(Crowd& c) {
    constexpr std::uint32_t kJoints = ZizuzTools::kModelKitRigJoints;
    {
        Zizuz::PAnimation::PAnimationNetworkBatch batch(Zizuz::PAnimation::PAnimationNetworkBatch::kMaxCapacity);
        for (FDaeController* model : c.m_models) {
            batch.add(model->getAnimationController()->getNetworkInstance());
        }
        batch.finish();
    }
    for (std::uint32_t n = 0; n < kControllers; ++n) {
        const Zizuz::PRendering::PMeshInstance* instance = c.m_rigInstances[n];
        Matrix4* world = &c.m_world[n * kJoints];
        Matrix4* palette = &c.m_palette[n * kJoints];
        for (std::uint32_t j = 0; j < kJoints; ++j) {
            const Matrix4 local = instance->m_currentPose[j].toMatrix4();
            const std::int32_t parent = c.m_parents[j];
            world[j] = parent < 0 ? local : world[static_cast<std::uint32_t>(parent)] * local;
            palette[j] = world[j] * c.m_bindInverse[j];
        }
    }
}

void BM_BatchAndPlainLoop(benchmark::State& state) {
    Crowd& c = crowd();
    for (auto _ : state) {
        baselineFrame(c);
        benchmark::DoNotOptimize(c.m_palette.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_BatchAndPlainLoop)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void summarize(const ZizuzBench::MedianReporter& reporter) {
    const double updates = reporter.nanoseconds("BM_ControllerUpdates", "");
    const double baseline = reporter.nanoseconds("BM_BatchAndPlainLoop", "");
    if (updates <= 0.0 || baseline <= 0.0) {
        return;
    }
    std::printf("\n%u controllers of %u joints, 2 chains, 4 springs on %u worker(s):\n", kControllers,
                ZizuzTools::kModelKitRigJoints, Zizuz::PThreadPool::getWorkerCount());
    std::printf("  controller updates %.1f us, one batch plus the plain loop %.1f us: ratio %.2f (goal below 2)\n",
                updates / 1000.0, baseline / 1000.0, updates / baseline);
    std::uint32_t steps = 0;
    std::uint32_t chains = 0;
    for (FDaeController* model : crowd().m_models) {
        for (const FDaeIkJoint* chain : model->m_ikChains) {
            steps += static_cast<std::uint32_t>(chain->m_iterationsDone);
            ++chains;
        }
    }
    if (chains != 0) {
        std::printf("  a chain's solve took %.1f link steps on the last frame\n", static_cast<double>(steps) / chains);
    }
}

// CPU microseconds of the quickest of frames calls of step: on a loaded
// machine the quickest frame is the one least disturbed.
template <class Step>
double quickestFrame(std::uint32_t frames, Step step) {
    double best = 0.0;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const std::clock_t start = std::clock();
        step(frame);
        const double us = static_cast<double>(std::clock() - start) * 1e6 / CLOCKS_PER_SEC;
        best = frame == 0 || us < best ? us : best;
    }
    return best;
}

// ZIZUZ_BENCH_POSES=file: instead of the benchmarks, the same frames from
// the start every run, the poses and world palettes of the first 40 written
// to file (to compare two builds' results byte for byte) and the quickest
// frame of each side printed. ZIZUZ_BENCH_FRAMES sets the frame count (400).
int comparePoses(const char* path) {
    Crowd& c = crowd();
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s cannot be written\n", path);
        return 1;
    }
    const char* count = std::getenv("ZIZUZ_BENCH_FRAMES");
    const std::uint32_t frames = count != nullptr ? static_cast<std::uint32_t>(std::atoi(count)) : 400;
    const double updates = quickestFrame(frames, [&](std::uint32_t frame) {
        for (FDaeController* model : c.m_models) {
            model->update(kFrame);
        }
        for (FDaeController* model : c.m_models) {
            for (std::uint32_t index = 0; frame < 40 && index < model->getModelInstanceCount(); ++index) {
                const Zizuz::PRendering::PMeshInstance* instance = model->getModelInstance(index);
                const std::uint32_t joints = instance->m_currentPose.count();
                std::fwrite(instance->m_currentPose.begin(), sizeof(Zizuz::PMatrix4), joints, file);
                if (const Matrix4* palette = model->getWorldPalette(index); palette != nullptr) {
                    std::fwrite(palette, sizeof(Matrix4), joints + 1, file);
                }
            }
        }
    });
    std::fclose(file);
    const double baseline = quickestFrame(frames, [&](std::uint32_t) { baselineFrame(c); });
    std::printf("quickest of %u frames: controller updates %.1f us, one batch plus the plain loop %.1f us: ratio %.2f\n",
                frames, updates, baseline, updates / baseline);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* poses = std::getenv("ZIZUZ_BENCH_POSES"); poses != nullptr) {
        return comparePoses(poses);
    }
    return ZizuzBench::runWithMedians(argc, argv, &summarize);
}
