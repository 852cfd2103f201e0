// Gathering and choosing the frame's occluders among 1,000 occluder boxes
// seen by one camera, against a plain loop that projects their 8,000
// corners to clip space. Goal: a ratio below 2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/array.h"
#include "engine/core/cluster.h"
#include "engine/lighting/occluder_selection/occluder_selection.h"
#include "engine/rendering/camera.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using POccluderGeometry::POccluderGeometryInstance;

// Sizes the matrices, the instances and the candidate storage alike, so raising it also means
// changing the figures printed in the summary.
constexpr std::uint32_t kOccluders = 1000;

// 1,000 walls on a grid in front of a camera at the origin looking along -z.
struct Scene {
    Scene() {
        // The classes the scene's objects need, as the scene tests start them.
        ZizuzTest::ensureSceneTestsStarted();
        m_ok = POccluderGeometry::createOccluderCube(m_cluster, m_cube) == ZE_RESULT_NO_ERROR;
        m_camera.m_projectionMatrix = Matrix4::perspective(1.2f, 16.0f / 9.0f, 0.5f, 1000.0f);
        // The camera sits at the origin without rotation, so its view matrix is the identity and
        // the product equals the projection alone. The plain loop reads this field directly, so it
        // has to be filled here.
        m_camera.m_viewProjectionMatrix = m_camera.m_projectionMatrix;
        // Allocated once at full size and never moved, because each instance keeps a raw pointer
        // to its element.
        m_matrices.reset(new PWorldMatrix[kOccluders]);
        m_instances.reserve(kOccluders);
        for (std::uint32_t index = 0; index < kOccluders; ++index) {
            // 40 columns 6 apart and 25 rows 8 apart: index 0 lands at x -120, z -10, and index
            // 999 (column 39, row 24) at x 114, z -202.
            const float x = static_cast<float>(index % 40) * 6.0f - 120.0f;
            const float z = -10.0f - static_cast<float>(index / 40) * 8.0f;
            m_matrices[index].setMatrix(Matrix4::translation(Vector3(x, 0.0f, z)) * Matrix4::scale(Vector3(4.0f, 6.0f, 1.0f)));
            m_instances.emplace_back(m_cube);
            m_instances.back().m_localToWorldMatrix = &m_matrices[index];
        }
    }

    bool m_ok = false;
    PCluster m_cluster;
    POccluderGeometry::POccluderGeometryObject* m_cube = nullptr;
    PCamera m_camera;
    std::unique_ptr<PWorldMatrix[]> m_matrices;
    std::vector<POccluderGeometryInstance> m_instances;
};

// Kept until the process ends: the cube's classes go with the module.
Scene& scene() {
    // Built on the first call, which both benchmarks make before their timed loops, so the set-up
    // is not measured.
    static Scene* instance = new Scene();
    return *instance;
}

void BM_GatherAndSelect(benchmark::State& state) {
    Scene& s = scene();
    if (!s.m_ok) {
        state.SkipWithError("the occluder cube could not be made");
        return;
    }
    // One slot for each instance, allocated outside the loop so that the timing holds no heap work
    // for the candidates.
    std::vector<POccluderCandidate> room(kOccluders);
    POccluderSet set{};
    for (auto _ : state) {
        PArray<POccluderCandidate> candidates;
        // The array borrows the vector's memory; the flag joined to the capacity marks it as not
        // the array's to free.
        candidates.adopt(room.data(), kOccluders | PArray<POccluderCandidate>::kNotOwned);
        (void)gatherOccluderCandidates(candidates, s.m_instances.data(), kOccluders, sizeof(POccluderGeometryInstance), s.m_camera,
                                       nullptr);
        sortOccluderCandidates(candidates.begin(), candidates.count());
        selectOccluders(set, candidates.begin(), candidates.count(), s.m_camera);
        benchmark::DoNotOptimize(set.m_counts[0]);
        // Lets go of the borrowed storage before the array is destroyed at the end of the
        // iteration.
        candidates.adopt(nullptr, 0);
    }
}

void BM_PlainCornerProjection(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const POccluderGeometryInstance& instance : s.m_instances) {
            const Matrix4 toClip = s.m_camera.m_viewProjectionMatrix * instance.m_localToWorldMatrix->getMatrix().toMatrix4();
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of the corner number picks the sign on one axis: corner 5 (binary 101)
                // gives (0.5, -0.5, 0.5).
                const Math::Point3 point((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                                         (corner & 4) != 0 ? 0.5f : -0.5f);
                sum += (toClip * point).getW();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_GatherAndSelect)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PlainCornerProjection)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    // Medians are looked up by the registered function names, so renaming a benchmark means
    // changing its string here too.
    const double selection = reporter.nanoseconds("BM_GatherAndSelect", "");
    const double plain = reporter.nanoseconds("BM_PlainCornerProjection", "");
    // Nanoseconds are divided by 1,000 for display; medians of 30,000 and 20,000 print as 30.0 us,
    // 20.0 us and x1.50. A plain median of zero prints a ratio of 0 instead of dividing by it.
    std::printf("gathering and choosing among 1,000 occluders %.1f us against projecting 8,000 corners %.1f us: x%.2f (goal below 2)\n",
                selection / 1000.0, plain / 1000.0, plain > 0 ? selection / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
