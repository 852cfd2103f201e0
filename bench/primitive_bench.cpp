// The per-frame cost of a dynamic primitive: updateDynamicPrimitive refilling
// 10,000 vertices of layout 0x1007 (position, normal, texture coordinates,
// colour; 48 bytes each) under the primitive mutex, publishing, and the
// render thread's fill de-interleaving the published copy into the draw's
// four streams; against memcpy of the same 480,000 bytes. Prints ns per
// vertex and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/memory.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/app/dynamic_primitive_mesh.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/primitive_util.h"

namespace {

// Together with kStride these fix the size of both sides of the comparison: 10,000 vertices of 48
// bytes are 480,000 bytes, or 120,000 floats.
constexpr std::uint32_t kVertices = 10000;
constexpr std::uint32_t kLayout = 0x1007;
constexpr std::uint32_t kStride = 48;

// The values climb in steps of 0.25 from 0 to 244 and start over after 977 floats. As 977 is no
// multiple of the 12 floats in a vertex, neighbouring repeats fall on different vertex members.
std::vector<float> sourceVertices() {
    std::vector<float> vertices(std::size_t{kVertices} * kStride / 4);
    for (std::size_t n = 0; n < vertices.size(); ++n) {
        vertices[n] = static_cast<float>(n % 977) * 0.25f;
    }
    return vertices;
}

// Update, publish and fill run one after the other on the bench's own thread, so the time is their
// sum and holds no wait for a render thread.
void BM_UpdateDynamicPrimitiveAndFill(benchmark::State& state) {
    const std::vector<float> vertices = sourceVertices();
    FDynamicMesh* dynamic = nullptr;
    Zizuz::PGeometry::PMesh* mesh =
        FPrimitiveUtil::CreateMesh(nullptr, kLayout, kVertices, 0, kPrimitiveTriangleList, 0, &dynamic);
    Zizuz::PRendering::PMeshInstance* instance = createPrimitiveInstance(nullptr, mesh, dynamic);
    if (instance == nullptr) {
        state.SkipWithError("the primitive mesh could not be made");
        return;
    }
    // The draw's blocks as the render interface places them: positions and
    // normals three floats, texture coordinates two, colours four.
    const std::uint32_t floats[4] = {3, 3, 2, 4};
    // These vectors own the memory the fill writes to: 30,000, 30,000, 20,000 and 40,000 floats,
    // which add up to the 120,000 of the source.
    std::vector<float> streams[4];
    Zizuz::PGeometry::PDataBlockD3D11 blocks[4];
    Zizuz::PGeometry::PDataBlockD3D11* placed[4];
    for (std::uint32_t stream = 0; stream < 4; ++stream) {
        streams[stream].resize(std::size_t{kVertices} * floats[stream]);
        // The block only borrows the vector's storage. The pointer stays good because the vector
        // has its full size by now and is not resized again.
        blocks[stream].m_cpuData = streams[stream].data();
        placed[stream] = &blocks[stream];
    }
    // The fill reads the published copy, so publish has to stand between the update and the fill
    // for each pass to carry its own refill.
    for (auto _ : state) {
        (void)updateDynamicPrimitive(instance, kLayout, vertices.data(), kVertices, nullptr, 0);
        (void)dynamic->publish();
        dynamic->fillSegment(0, nullptr, placed, 4, nullptr);
        benchmark::DoNotOptimize(streams[3].back());
        benchmark::ClobberMemory();
    }
    // The memory belongs to the vectors, so the blocks give up their pointers before they are
    // destroyed.
    for (Zizuz::PGeometry::PDataBlockD3D11& block : blocks) {
        block.m_cpuData = nullptr;
    }
    // This object is reached through the instance, so it has to be deleted before the instance is.
    delete static_cast<FDynamicMeshInstance*>(instance->m_dynamicMeshInstance);
    delete instance;
    delete dynamic;
    delete mesh;
}

void BM_MemcpyOfTheSameBytes(benchmark::State& state) {
    const std::vector<float> vertices = sourceVertices();
    std::vector<float> copy(vertices.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), vertices.data(), vertices.size() * sizeof(float));
        benchmark::DoNotOptimize(copy.back());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_UpdateDynamicPrimitiveAndFill)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_MemcpyOfTheSameBytes)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double refill = reporter.nanoseconds("BM_UpdateDynamicPrimitiveAndFill", "");
    const double copy = reporter.nanoseconds("BM_MemcpyOfTheSameBytes", "");
    // A median of zero or less prints nothing, which also keeps the divisor of the ratio above
    // zero. With 50,000 ns against 20,000 ns the line shows 5.00 and 2.00 ns per vertex and a
    // ratio of 2.50.
    if (refill <= 0 || copy <= 0) {
        return;
    }
    std::printf("\nMedian per frame of %u vertices of layout 0x%X (%u bytes each):\n", kVertices, kLayout, kStride);
    std::printf("  refill + publish + fill %.0f ns (%.2f ns per vertex), memcpy %.0f ns (%.2f ns per vertex), "
                "ratio %.2f\n",
                refill, refill / kVertices, copy, copy / kVertices, refill / copy);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(
        argc, argv, &printRatio,
        std::string("Measured: updateDynamicPrimitive of 10,000 vertices of layout 0x1007, its publish and the render\n"
                    "thread's fill into four streams, against memcpy of the same bytes. The heap of this build ") +
            (Zizuz::kHeapUsesSystemAllocator ? "is the system allocator (checked build).\n\n"
                                             : "is the engine's own.\n\n"));
}
