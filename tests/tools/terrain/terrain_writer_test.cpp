// The terrain writer against hand-written bytes and against the engine's
// reader: level files, the cluster of maps, heights from a PNG, and the
// command's write and check.
#include "tools/terrain/level_file_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/engine_startup.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/rendering/texture_format.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/terrain/terrain_test_support.h"
#include "tests/support/png_writer.h"
#include "tools/terrain/terrain_cluster.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;
using namespace ZizuzTools;

// Level files are written at path(name) and load() makes m_folder the media directory, so a spec
// that names hills_h finds the files written at path("hills_h").
class TerrainWriter : public TerrainTest::TerrainFolder {
protected:
    // A windowless device on which a loaded cluster makes its palette arrays
    // and a terrain instance its streaming textures.
    void SetUp() override {
        TerrainTest::TerrainFolder::SetUp();
        // The guard has to live as long as the render interface is in use, here until the end of
        // the scope.
        PDeviceContextLockGuard lock;
        PRendering::getRenderInterfaceLocked().releaseDevice();
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_EQ(PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr),
                  ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        TerrainTest::TerrainFolder::TearDown();
        PDeviceContextLockGuard lock;
        // A test's clusters are locals of its body, so they are destroyed before the device goes
        // away here.
        PRendering::getRenderInterfaceLocked().releaseDevice();
    }
    // Reads the cluster bytes as a load does: the lists, then the classes'
    // passes, which read the maps' resident levels under the media folder.
    PResult load(const std::vector<std::uint8_t>& bytes, PCluster& cluster) {
        // ASSERT macros need a function that returns void, so a failure here is recorded and the
        // load goes on. The directory stays set after the return; the tests that load put it back
        // with nullptr.
        EXPECT_EQ(setMediaDirectory(m_folder.c_str()), ZE_RESULT_NO_ERROR);
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        PResult result = PSerialization::readCluster(stream, cluster);
        // Fixups run only when the lists were read without error. The first failing step gives the
        // result, so a test can expect the exact code of a missing or short level file.
        if (result == ZE_RESULT_NO_ERROR) {
            result = cluster.runFixups();
        }
        return result;
    }
    // Gives the first object of class T, or null when the cluster has none. The cast down to T is
    // unchecked and relies on the iterator stopping at objects of T's class. The tests use the
    // pointer before they release the cluster's contents.
    template <class T>
    static T* first(PCluster& cluster) {
        PClusterObjectIterator iterator;
        PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
        return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<PBase*>(iterator.object()));
    }
};

TEST(TerrainLevelFiles, PagesArePaddedWithTheirClampedNeighbours) {
    // 4 x 2 heights x + 10 y, pages of 2 with a padding of 1: two pages of
    // 4 x 4 texels, written by hand.
    const TerrainMapLayout layout{4, 2, 2, 1, 2};
    // Page (1, 0) starts at x = 2 and with its padding covers x from 1 to 4 and y from -1 to 2.
    // Column 4 clamps to 3 and row -1 to 0, so its first row reads 1, 2, 3, 3.
    const std::vector<std::uint16_t> expected = {
        0,  0,  1,  2,  0,  0,  1,  2,  10, 10, 11, 12, 10, 10, 11, 12,  // page (0, 0)
        1,  2,  3,  3,  1,  2,  3,  3,  11, 12, 13, 13, 11, 12, 13, 13,  // page (1, 0)
    };
    // The height x + 10 y names its own source texel: a 13 in the output came from x = 3, y = 1.
    const std::vector<std::uint8_t> level0 = buildTerrainLevel(layout, 0, [](std::uint32_t x, std::uint32_t y) { return x + 10 * y; });
    ASSERT_EQ(level0.size(), expected.size() * 2);
    // Heights are stored low byte first, whatever the byte order of the host.
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(level0[at * 2], expected[at] & 0xFF) << at;
        EXPECT_EQ(level0[at * 2 + 1], expected[at] >> 8) << at;
    }
    EXPECT_EQ(terrainLevelCount(layout), 1u);
    // A page side is 2 + 2 * 1 = 4 texels, so a page takes 4 * 4 * 2 = 32 bytes, and page (1, 0)
    // follows page (0, 0) at that offset.
    EXPECT_EQ(terrainPageBytes(layout), 32u);
    EXPECT_EQ(terrainPageOffset(layout, 0, 1, 0), 32u);
    // Level 1's pages span 4 x 4 level-0 texels: none fits in 2 rows.
    EXPECT_TRUE(buildTerrainLevel(layout, 1, [](std::uint32_t, std::uint32_t) { return 0u; }).empty());
    // A splat element's bytes in order.
    EXPECT_EQ(terrainSplatElement(5, 0x4D2, 31, 7), 0x07F8D22Cu);
    // Lowest byte first, the element is 2C D2 F8 07. The first byte holds index 5 in its top five
    // bits and the weight's top three bits, 4, below them; the second holds D2, which gives 0x4D2
    // again.
    EXPECT_EQ(decodeSplatElement(0x07F8D22Cu).m_primaryWeight, 0x4D2u);
}

TEST_F(TerrainWriter, AWrittenTerrainLoadsWithItsMapsInMemory) {
    TerrainClusterSpec spec;
    spec.m_heightmapFile = "hills_h";
    spec.m_splatmapFile = "hills_s";
    spec.m_heights = {256, 256, 64, 2, 2};
    spec.m_splats = {256, 256, 64, 2, 4};
    // With level 0 resident, the index lookups at (10, 5) and (200, 5) below read full-size texels
    // on either side of the border at x = 128.
    spec.m_splatResidentLevel = 0;
    // The largest height is 255 * 200 + 255 = 51255, which still fits in 16 bits.
    const auto heights = [](std::uint32_t x, std::uint32_t y) { return x * 200 + y; };
    const auto splats = [](std::uint32_t x, std::uint32_t) {
        return x < 128 ? terrainSplatElement(1, 2047, 0, 0) : terrainSplatElement(2, 2047, 0, 0);
    };
    ASSERT_TRUE(writeTerrainLevels(path("hills_h"), spec.m_heights, heights));
    ASSERT_TRUE(writeTerrainLevels(path("hills_s"), spec.m_splats, splats));
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = writeTerrainCluster(spec, ByteOrder::kLittle, &problems);
    // The streamed text is evaluated only when the assertion fails, so problems[0] is not touched
    // on an empty list.
    ASSERT_TRUE(problems.empty()) << problems[0];
    PCluster cluster;
    ASSERT_EQ(load(bytes, cluster), ZE_RESULT_NO_ERROR);
    auto* mesh = first<PTerrainDynamicMesh>(cluster);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_renderNodeSize, 32u);
    ASSERT_NE(mesh->m_heightmap, nullptr);
    ASSERT_NE(mesh->m_splatmap, nullptr);
    // The palette's two arrays, one layer a material, made on the device
    // from the images behind the objects.
    ASSERT_NE(mesh->m_palette, nullptr);
    for (PRendering::PTexture2DArray* array : {mesh->m_palette->m_array0, mesh->m_palette->m_array1}) {
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->m_slices, 3u);
        EXPECT_EQ(array->m_width, 16u);
        EXPECT_EQ(array->m_format, PRendering::findTextureFormat("RGBA8"));
        EXPECT_NE(array->getShaderResourceView(0), nullptr) << "created from its image";
    }
    EXPECT_NE(mesh->m_palette->m_array0, mesh->m_palette->m_array1);
    const PHeightmapBase& map = *mesh->getHeightmap();
    EXPECT_EQ(map.m_width, 256u);
    EXPECT_EQ(map.m_pagePadding, 2u);
    ASSERT_TRUE(map.hasResidentImage());
    // The value crosses the file, the load and the page lookup unchanged: 37 * 200 + 91 = 7491.
    EXPECT_EQ(map.sampleHeight(37, 91), heights(37, 91));
    EXPECT_EQ(mesh->getSplatmap()->getElementPrimaryPaletteIndexAtLocation(10, 5), 1u);
    EXPECT_EQ(mesh->getSplatmap()->getElementPrimaryPaletteIndexAtLocation(200, 5), 2u);
    EXPECT_EQ(mesh->getSplatmap()->m_farMaterialUpsamplingFactor, 32u);
    // The contents are released while the device that made the palette arrays still exists.
    cluster.releaseContents();
    ASSERT_EQ(setMediaDirectory(nullptr), ZE_RESULT_NO_ERROR);
}

TEST_F(TerrainWriter, ATerrainWhoseLevelFileIsMissingOrCutIsRefused) {
    TerrainClusterSpec spec;
    // The level-file cache keeps files open by name for the process: a
    // repeat of the test (--gtest_repeat) writes files of another name.
    static int run = 0;
    // The first run uses gone_h; run is then 1, so the second uses gone_h2.
    const std::string name = "gone_h" + (run++ == 0 ? std::string() : std::to_string(run));
    spec.m_heightmapFile = name;
    spec.m_heights = {128, 128, 64, 2, 2};
    const auto flat = [](std::uint32_t, std::uint32_t) { return 7u; };
    struct Case {
        TerrainLevelDamage damage;
        PResult expected;
    };
    // Both cases share one name, so the missing file comes first: a level 0 opened for the cut
    // case could stay open in the cache and be found although it is gone from the disk.
    for (const Case& entry : {Case{TerrainLevelDamage::kMissingLevel0, ZE_RESULT_FILE_NOT_FOUND},
                              Case{TerrainLevelDamage::kCutLastPage, ZE_RESULT_INSUFFICIENT_DATA}}) {
        ASSERT_TRUE(writeTerrainLevels(path(name), spec.m_heights, flat, entry.damage));
        if (entry.damage == TerrainLevelDamage::kMissingLevel0) {
            // A level's file is the map's name followed by the level number. The result is
            // ignored, since there may be no such file to remove.
            std::remove(path(name + "0").c_str());
        }
        PCluster cluster;
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(load(writeTerrainCluster(spec, ByteOrder::kLittle), cluster), entry.expected);
        // A refused load may already have made objects before its fixups failed, so the contents
        // are released here too.
        cluster.releaseContents();
    }
    ASSERT_EQ(setMediaDirectory(nullptr), ZE_RESULT_NO_ERROR);
}

TEST_F(TerrainWriter, HeightsComeFromAPngAndTheCommandWritesWhatItChecks) {
    // An 8-bit grey picture: a ramp across 64 pixels.
    std::vector<std::uint8_t> rgb(64 * 64 * 3);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                // Equal channels make the pixel grey, and the largest value, 63 * 4 = 252, fits in
                // a byte.
                rgb[(y * 64 + x) * 3 + c] = static_cast<std::uint8_t>(x * 4);
            }
        }
    }
    ASSERT_TRUE(ZizuzTest::writeRgbPng(path("ramp.png"), rgb.data(), 64, 64));
    std::vector<std::uint16_t> heights;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string problem;
    ASSERT_TRUE(readHeightsFromPng(path("ramp.png"), heights, width, height, &problem)) << problem;
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    // Eight bits widen to sixteen by a factor of 257, so 255 would become 65535; pixel 10 holds 40
    // and becomes 10280.
    EXPECT_EQ(heights[10], 40 * 257);
    EXPECT_FALSE(readHeightsFromPng(path("absent.png"), heights, width, height, &problem));
    EXPECT_NE(problem.find("absent.png"), std::string::npos);

    const std::string tool = KORVANE_TERRAIN_TOOL;
    // After the folder and the map's name come the size, the page size and the padding, the same
    // 64, 32 and 2 that the check must report.
    const std::string write = tool + " write " + m_folder + " ramp 64 32 2 --png " + path("ramp.png") + " > " + path("out.txt");
    ASSERT_EQ(std::system(write.c_str()), 0);
    const std::string check = tool + " check " + path("ramp.clu") + " > " + path("check.txt") + " 2>/dev/null";
    ASSERT_EQ(std::system(check.c_str()), 0);
    std::FILE* report = std::fopen(path("check.txt").c_str(), "r");
    ASSERT_NE(report, nullptr);
    // One byte less than the buffer is read, so at most 511 bytes of the report are compared.
    char text[512] = {};
    const std::size_t length = std::fread(text, 1, sizeof(text) - 1, report);
    std::fclose(report);
    const std::string printed(text, length);
    EXPECT_NE(printed.find("heightmap 64x64 page 32 padding 2 resident level 0\n"), std::string::npos) << printed;
    // The centre pixel (32, 32) holds 128.
    EXPECT_NE(printed.find("height at the centre " + std::to_string(128 * 257)), std::string::npos) << printed;
    // Writing a damaged file on request counts as success, so this exits with 0; the failure has
    // to come from the check that follows.
    const std::string damaged = tool + " write " + m_folder + " cut 64 32 2 --damage cut > /dev/null";
    ASSERT_EQ(std::system(damaged.c_str()), 0);
    const std::string refused = tool + " check " + path("cut.clu") + " > /dev/null 2>&1";
    EXPECT_NE(std::system(refused.c_str()), 0);
}

TEST_F(TerrainWriter, ATerrainWithItsInstanceIsSetUpByTheLoad) {
    // The instance's streaming textures are made on the fixture's device.
    TerrainClusterSpec spec;
    spec.m_heightmapFile = "field_h";
    spec.m_heights = {1024, 1024, 128, 4, 2};
    // Each level halves the one before, so level 2 of this map is 1024 / 4 = 256 texels wide.
    spec.m_heightResidentLevel = 2;
    spec.m_withInstance = true;
    ASSERT_TRUE(writeTerrainLevels(path("field_h"), spec.m_heights, [](std::uint32_t x, std::uint32_t) { return x * 60; }));
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = writeTerrainCluster(spec, ByteOrder::kLittle, &problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    PCluster cluster;
    // The sink has to exist before the load, since the memory message checked below is logged
    // during it.
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(load(bytes, cluster), ZE_RESULT_NO_ERROR);
    auto* instance = first<PTerrainDynamicMeshInstance>(cluster);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isInitialized());
    EXPECT_NE(instance->m_heightmapTexture, nullptr);
    // The instance must point at the mesh object of its own cluster, not at a second one.
    EXPECT_EQ(instance->getTerrainMesh(), first<PTerrainDynamicMesh>(cluster));
    EXPECT_EQ(instance->m_root.m_width, 1024u);
    EXPECT_TRUE(sink.contains(2, "Terrain: allocated main memory: "));
    cluster.releaseContents();
    ASSERT_EQ(setMediaDirectory(nullptr), ZE_RESULT_NO_ERROR);
}

}  // namespace
