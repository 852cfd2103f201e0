// Sprites and terrain maps on the processor, each against a plain baseline
// in the same run:
// - unmap of a sorting collection of 10,000 sprites (upload copy, depth
//   sort, bounds) on the null device, against memcpy of the records plus
//   std::sort by depth;
// - updateForView of a 4096 x 4096 terrain whose list of 256 render nodes
//   the camera, close above it, fills (goal: under 0.5 ms);
// - readRegion of one padded page (132 x 132 heights) from a resident level
//   (kept page by page), against memcpy of as many bytes, and against the
//   same rows copied by hand out of an image kept row by row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_startup.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/rendering/camera.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/utility_terrain.h"
#include "tools/cluster/sprite_fixture.h"
#include "tools/terrain/level_file_writer.h"

namespace {

using namespace Zizuz;

// Times engine work and plain baselines as separate benchmark cases, then main hands the medians
// to printSummary, which turns them into ratios. The engine cases first go through
// startEngineParts, which sets the engine up once per process; the baselines need no engine start.
// Both sprite cases draw their records from randomSprites, and both region cases open a
// ResidentHeightmap of their own. printSummary finds the results by the benchmark functions'
// names, so renaming a function means changing its string there too.
constexpr std::uint32_t kSprites = 10000;
// One 128-texel page with 2 texels of padding on both sides: 128 + 2 * 2 = 132, matching the
// layout that ResidentHeightmap writes.
constexpr std::uint32_t kPaddedSide = 132;

// The static is initialised by the first call only, so later benches get the stored answer, a
// failure included. The && chain stops at the first failing step: no device is created unless the
// utility rendering and the rendering classes both succeeded.
bool startEngineParts() {
    static const bool started = [] {
        bool ok = PRendering::getUtilityRendering().initialize() == ZE_RESULT_NO_ERROR;
        ok = ok && PRendering::registerRenderingClasses() == ZE_RESULT_NO_ERROR;
        PTerrain::registerTerrainClasses();
        // Held until the lambda returns, so the device and swap chain are created under the lock.
        PDeviceContextLockGuard lock;
        return ok && PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr) ==
                         ZE_RESULT_NO_ERROR;
    }();
    return started;
}

// The seed is fixed, so every call gives the same records in the same order and the engine and
// std::sort start from equal input. Only the position and the depth are filled in; the other
// attributes keep their initial values.
std::vector<PSprite::PSpriteAttributes> randomSprites() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
    std::vector<PSprite::PSpriteAttributes> sprites(kSprites);
    for (PSprite::PSpriteAttributes& sprite : sprites) {
        sprite.m_posX = spread(random);
        sprite.m_posY = spread(random);
        sprite.m_depth = spread(random);
    }
    return sprites;
}

// The sprites are written once, before the timing. Each iteration then maps and unmaps without
// changing a record, so the cost of map is part of the figure and that of filling is not.
void BM_SpriteUnmap(benchmark::State& state) {
    if (!startEngineParts()) {
        state.SkipWithError("the engine parts did not start");
        return;
    }
    PCluster cluster;
    ZizuzTools::SpriteFixture fixture;
    PGeometry::PMesh quad;
    auto collection = std::make_unique<PSprite::PSpriteCollection>();
    // The order of the two operands matters: buildSpriteEffect fills the fixture whose material
    // and texture the second operand passes on, and || skips initialize when the effect failed.
    if (!ZizuzTools::buildSpriteEffect(cluster, fixture) ||
        collection->initialize(&cluster, kSprites, fixture.m_material, fixture.m_texture, &quad, true) != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    const std::vector<PSprite::PSpriteAttributes> sprites = randomSprites();
    collection->map();
    for (const PSprite::PSpriteAttributes& sprite : sprites) {
        // addSprite returns the index of the new sprite, and that index tells setSpriteAttributes
        // which record to write.
        collection->setSpriteAttributes(static_cast<std::uint32_t>(collection->addSprite()), sprite);
    }
    collection->unmap();
    for (auto _ : state) {
        collection->map();
        benchmark::DoNotOptimize(collection->unmap());
    }
    // Destroyed while the mesh, fixture and cluster it was initialised with still exist. On the
    // early return above, reverse order of declaration gives the same result.
    collection.reset();
}
BENCHMARK(BM_SpriteUnmap)->Unit(benchmark::kMicrosecond);

void BM_MemcpySortSprites(benchmark::State& state) {
    const std::vector<PSprite::PSpriteAttributes> sprites = randomSprites();
    std::vector<PSprite::PSpriteAttributes> copy(kSprites);
    for (auto _ : state) {
        // Puts the unsorted order back in each iteration; without it, every sort after the first
        // would run on sorted data and look cheaper than it is.
        std::memcpy(static_cast<void*>(copy.data()), sprites.data(), kSprites * sizeof(PSprite::PSpriteAttributes));
        std::sort(copy.begin(), copy.end(),
                  [](const PSprite::PSpriteAttributes& a, const PSprite::PSpriteAttributes& b) { return a.m_depth < b.m_depth; });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_MemcpySortSprites)->Unit(benchmark::kMicrosecond);

// A 1024 x 1024 heightmap written to a temporary folder with level 0 read
// resident, as both region benches read it; the folder goes with it.
struct ResidentHeightmap {
    // Empty until open has got past the engine start; the destructor takes empty to mean that
    // there is nothing to delete.
    std::string folder;
    PTerrain::PHeightmapChunked map;

    // Returns false after marking the state as skipped, so the caller only has to return. The
    // folder name is stored before anything is created, which lets the destructor clear up after a
    // failure in any later step.
    bool open(benchmark::State& state, const char* name) {
        if (!startEngineParts()) {
            state.SkipWithError("the engine parts did not start");
            return false;
        }
        // The process id keeps two runs at the same time out of each other's files, and the
        // caller's prefix separates the two benches within one run.
        folder = (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        // The map's size, page size and padding are copied from this layout below, so the written
        // files and their reader cannot drift apart.
        const ZizuzTools::TerrainMapLayout layout{1024, 1024, 128, 2, 2};
        (void)setMediaDirectory(nullptr);
        const std::string base = folder + "/h";
        // The height is the exclusive or of the coordinates, so 382, 254 gives 384. Coordinates
        // below 1024 give heights below 1024, which fit the 16-bit texels.
        if (!ZizuzTools::writeTerrainLevels(base, layout, [](std::uint32_t x, std::uint32_t y) { return x ^ y; })) {
            state.SkipWithError("the level files could not be written");
            return false;
        }
        map.m_width = layout.m_width;
        map.m_height = layout.m_height;
        map.m_pageSize = layout.m_pageSize;
        map.m_pagePadding = layout.m_pagePadding;
        PString::assign(map.m_heightmapFilename.m_buffer, base.c_str());
        // The sizes and the file name have to be set before these calls. The level is read only if
        // the page buffer was allocated.
        if (map.allocatePageBuffer() != ZE_RESULT_NO_ERROR || map.setResidentMipLevel(0) != ZE_RESULT_NO_ERROR) {
            state.SkipWithError("the heightmap could not be read");
            return false;
        }
        return true;
    }
    ~ResidentHeightmap() {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
};

void BM_ResidentPaddedPage(benchmark::State& state) {
    ResidentHeightmap heights;
    if (!heights.open(state, "korvane_bench_terrain_")) {
        return;
    }
    std::vector<std::uint16_t> page(kPaddedSide * kPaddedSide);
    // The second value is the length of a destination row in bytes: 132 texels of 2 bytes, 264.
    const PTerrain::PTerrainRegionDestination destination{page.data(), kPaddedSide * 2};
    for (auto _ : state) {
        // The corner is page column 3, row 2, less the padding: 3 * 128 - 2 = 382 and 2 * 128 - 2
        // = 254. The region covers x 382 to 513 and y 254 to 385, so it takes texels from nine
        // pages: one whole page and thin strips or corners of its eight neighbours.
        benchmark::DoNotOptimize(heights.map.readRegion(destination, 382, 254, kPaddedSide, kPaddedSide, 0));
    }
}
BENCHMARK(BM_ResidentPaddedPage)->Unit(benchmark::kNanosecond);

// A level-1 page interior (64 x 64 texels over 128 x 128 of level 0) served
// from the resident level 0 by taking every second texel: how the streaming
// thread reads coarser levels (no goal; shown for comparison with the page).
void BM_ResidentCoarserPage(benchmark::State& state) {
    ResidentHeightmap heights;
    if (!heights.open(state, "korvane_bench_coarse_")) {
        return;
    }
    std::vector<std::uint16_t> page(64 * 64);
    const PTerrain::PTerrainRegionDestination destination{page.data(), 64 * 2};
    for (auto _ : state) {
        // Position and size are in level 0 texels, while the destination is sized for level 1: 128
        // / 2 = 64 a side. 256 and 384 are multiples of 128, so the region starts on a page corner
        // and, unlike the padded page, stays within one page.
        benchmark::DoNotOptimize(heights.map.readRegion(destination, 256, 384, 128, 128, 1));
    }
}
BENCHMARK(BM_ResidentCoarserPage)->Unit(benchmark::kNanosecond);

void BM_MemcpyPaddedPage(benchmark::State& state) {
    std::vector<std::uint16_t> source(kPaddedSide * kPaddedSide, 3);
    std::vector<std::uint16_t> page(kPaddedSide * kPaddedSide);
    for (auto _ : state) {
        // 132 * 132 texels of 2 bytes make 34,848 bytes, in one unbroken copy.
        std::memcpy(page.data(), source.data(), page.size() * 2);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_MemcpyPaddedPage)->Unit(benchmark::kNanosecond);

// The same rows copied from a 1024-texel-wide image by hand: what a
// resident image kept row by row would cost at least.
void BM_StridedPaddedPage(benchmark::State& state) {
    std::vector<std::uint16_t> image(1024 * 1024, 5);
    std::vector<std::uint16_t> page(kPaddedSide * kPaddedSide);
    for (auto _ : state) {
        for (std::uint32_t row = 0; row < kPaddedSide; ++row) {
            // Starts at the same corner as the readRegion bench: row 0 reads from texel 254 * 1024
            // + 382 = 260,478. The last row is 385 and ends at column 513, well inside the image.
            std::memcpy(page.data() + row * kPaddedSide, image.data() + (254 + row) * 1024 + 382, kPaddedSide * 2);
        }
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_StridedPaddedPage)->Unit(benchmark::kNanosecond);

void BM_TerrainUpdateForView(benchmark::State& state) {
    if (!startEngineParts()) {
        state.SkipWithError("the engine parts did not start");
        return;
    }
    PCluster cluster;
    PTerrain::PHeightmapChunked heights;
    // Only the sizes are given: this bench names no height file and allocates no page buffer, so
    // it measures the update without any reading of heights.
    heights.m_width = heights.m_height = 4096;
    heights.m_pageSize = 128;
    heights.m_pagePadding = 4;
    heights.m_residentMipLevel = -1;
    PGeometry::PMesh grid;
    PTerrain::PTerrainDynamicMesh mesh;
    mesh.m_heightmap = &heights;
    mesh.m_mesh = &grid;
    mesh.m_renderNodeSize = 32;
    // The instance is given the mesh, which points to the heightmap and the grid. All three are
    // declared earlier and so outlive it.
    auto terrain = std::make_unique<PTerrain::PTerrainDynamicMeshInstance>(&mesh);
    if (terrain->initialize(&cluster, PTerrain::buildTerrainInitSettings(4096, 4096)) != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the terrain could not be set up");
        return;
    }
    PCamera camera;
    // The box spans 10,000 units on each axis, more than twice the 4096 given for the terrain's
    // sides.
    camera.m_projectionMatrix = Math::Matrix4::orthographic(-5000.0f, 5000.0f, -5000.0f, 5000.0f, -5000.0f, 5000.0f);
    camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::identity());
    const Math::Matrix4 cameraWorld = Math::Matrix4::translation(Math::Vector3(2000.0f, 40.0f, 2100.0f));
    // The tree grows a level an update: let it reach its shape first.
    for (int update = 0; update < 16; ++update) {
        terrain->updateForView(camera, cameraWorld);
        terrain->takeViewForDraw();
    }
    std::uint32_t records = 0;
    for (auto _ : state) {
        terrain->updateForView(camera, cameraWorld);
        // Each update is followed by a take, as in the warm-up, so the figure covers the pair. The
        // count of the last iteration is kept and shown as a counter, which tells whether the
        // camera really filled the list.
        records = terrain->takeViewForDraw().m_renderNodeCount;
    }
    state.counters["records"] = records;
    terrain.reset();
}
BENCHMARK(BM_TerrainUpdateForView)->Unit(benchmark::kMicrosecond);

// The medians are in nanoseconds and are divided by 1000 for microseconds, so the goal of 500 us
// is a median of 500,000. A baseline that is not above zero prints a ratio of 0.00 instead of
// being divided by.
void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double unmap = reporter.nanoseconds("BM_SpriteUnmap", "");
    const double sortBaseline = reporter.nanoseconds("BM_MemcpySortSprites", "");
    const double page = reporter.nanoseconds("BM_ResidentPaddedPage", "");
    const double copyBaseline = reporter.nanoseconds("BM_MemcpyPaddedPage", "");
    std::printf("\nMedians and ratios to the baselines:\n");
    std::printf("  updateForView of a 4096 x 4096 terrain %9.1f us (goal under 500 us)\n",
                reporter.nanoseconds("BM_TerrainUpdateForView", "") / 1000.0);
    std::printf("  unmap of %u sorted sprites %9.1f us, memcpy + sort %9.1f us, x%.2f\n", kSprites, unmap / 1000.0,
                sortBaseline / 1000.0, sortBaseline > 0 ? unmap / sortBaseline : 0.0);
    const double strided = reporter.nanoseconds("BM_StridedPaddedPage", "");
    std::printf("  resident padded page %9.1f ns, memcpy %9.1f ns, x%.2f (the same rows by hand %9.1f ns, x%.2f)\n", page,
                copyBaseline, copyBaseline > 0 ? page / copyBaseline : 0.0, strided, strided > 0 ? page / strided : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument, 0, leaves a value already in the environment alone, so another device can
    // be chosen from outside. It comes before the benchmarks because the first of them to need the
    // engine creates the device.
    setenv("KORVANE_D3D11_DEVICE", "null", 0);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
