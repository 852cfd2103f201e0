// Terrain maps on level files written by tools/terrain: the file and
// resident paths, the samplers, the failures of damaged files and sizes, and
// the upsampling rules of the splat map.
#include "engine/terrain/terrain_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/terrain/terrain_palette.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/terrain/terrain_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;
using ZizuzTools::TerrainMapLayout;

// Writes small terrain maps as level files and checks what the heightmap and splat map classes
// read, sample and refuse. Expected values come from the functions that generated the files; this
// ramp stays at or below 255 * 7 + 255 * 13 = 5100 on a 256 x 256 map, so the 16-bit mask changes
// nothing there. Setting a resident level loads that level into memory: the samplers work from it,
// and reads at its level or coarser are served from it, while finer reads go to the files. Logged
// errors are captured by a sink that has to exist before the failing call.
std::uint32_t rampHeight(std::uint32_t x, std::uint32_t y) {
    return (x * 7 + y * 13) & 0xFFFF;
}

class TerrainMaps : public TerrainTest::TerrainFolder {
protected:
    // The region is given in level-0 texels and the result has size >> level texels a side: 128 at
    // level 1 gives 64 x 64 texels, 8192 bytes of heights. The buffer starts as 0xEE so that a
    // test can tell whether a failed read wrote anything. Without a result pointer a failure fails
    // the test; with one, the caller judges the code.
    std::vector<std::uint8_t> read(PTerrainMapBase& map, std::uint32_t x, std::uint32_t y, std::uint32_t size,
                                   std::uint32_t level, PResult* result = nullptr) {
        const std::uint32_t side = size >> level;
        std::vector<std::uint8_t> bytes(std::size_t{side} * side * map.m_texelSize, 0xEE);
        const PResult got = map.readRegion({bytes.data(), side * map.m_texelSize}, x, y, size, size, level);
        if (result != nullptr) {
            *result = got;
        } else {
            EXPECT_EQ(got, ZE_RESULT_NO_ERROR);
        }
        return bytes;
    }
    // Heights are stored low byte first: the bytes 0x34, 0x12 give 0x1234.
    static std::uint16_t heightAt(const std::vector<std::uint8_t>& bytes, std::size_t index) {
        return static_cast<std::uint16_t>(bytes[index * 2] | bytes[index * 2 + 1] << 8);
    }

    // Heights of 2 bytes in pages of 64 with 2 texels of padding. Level 2 is 64 x 64, a single
    // page, and is the coarsest.
    const TerrainMapLayout m_layout{256, 256, 64, 2, 2};
};

TEST_F(TerrainMaps, FileAndResidentReadsGiveTheSameBytes) {
    // Two map objects over the same level files. Only the second gets a resident image, so the
    // same request takes a different path in each.
    PHeightmapChunked* fromFiles = writeHeightmap("h", m_layout, rampHeight);
    PHeightmapChunked* resident = writeHeightmap("h", m_layout, rampHeight);
    ASSERT_TRUE(fromFiles != nullptr && resident != nullptr);
    ASSERT_EQ(resident->setResidentMipLevel(0), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(resident->hasResidentImage());
    EXPECT_EQ(resident->getResidentData()->m_size, 256u * 256u * 2u);
    // Position and size are in level-0 texels. The first region is the page at (64, 64) grown by
    // its padding of 2 on every side: it starts at 62 and spans 64 + 4 = 68. The last is the whole
    // map, read as 64 x 64 texels.
    struct Region {
        std::uint32_t x, y, size, level;
    };
    // An interior page with its padding, page interiors at each level.
    const Region regions[] = {{62, 62, 68, 0}, {64, 128, 64, 0}, {128, 0, 128, 1}, {0, 0, 256, 2}};
    for (const Region& region : regions) {
        const std::vector<std::uint8_t> file = read(*fromFiles, region.x, region.y, region.size, region.level);
        const std::vector<std::uint8_t> memory = read(*resident, region.x, region.y, region.size, region.level);
        EXPECT_EQ(file, memory) << region.x << ", " << region.y << " level " << region.level;
        // Texel (i, j) of level L is the level-0 texel (i << L, j << L).
        const std::uint32_t side = region.size >> region.level;
        // Checks the far corner, where a wrong stride or shift shows most. For {128, 0, 128, 1}
        // the side is 64 and i is 63, which stands for level-0 texel (254, 126) of height 1778 +
        // 1638 = 3416.
        const std::uint32_t i = side - 1;
        EXPECT_EQ(heightAt(file, std::size_t{i} * side + i),
                  rampHeight(region.x + (i << region.level), region.y + (i << region.level)));
    }
}

TEST_F(TerrainMaps, ACoarserRequestOpensNoFile) {
    PHeightmapChunked* map = writeHeightmap("h", m_layout, rampHeight);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->setResidentMipLevel(1), ZE_RESULT_NO_ERROR);
    // With all three level files gone, a read that succeeds can only have come from memory.
    for (std::uint32_t level = 0; level <= 2; ++level) {
        std::filesystem::remove(path("h" + std::to_string(level)));
    }
    const std::vector<std::uint8_t> coarse = read(*map, 0, 0, 256, 2);
    // The level-2 region is 64 texels wide, so index 65 is texel (1, 1), which is level-0 texel
    // (4, 4) of height 28 + 52 = 80. It is picked out of the resident level-1 image.
    EXPECT_EQ(heightAt(coarse, 64 + 1), rampHeight(4, 4));
    // The resident level itself is served from memory too.
    const std::vector<std::uint8_t> resident = read(*map, 128, 128, 128, 1);
    EXPECT_EQ(heightAt(resident, 0), rampHeight(128, 128));
    // A finer one needs its file, which is gone.
    PResult result = ZE_RESULT_NO_ERROR;
    read(*map, 0, 0, 64, 0, &result);
    EXPECT_EQ(result, ZE_RESULT_FILE_NOT_FOUND);
}

TEST_F(TerrainMaps, TheResidentLevelIsClampedToTheCoarsestAndDropped) {
    PHeightmapChunked* map = writeHeightmap("h", m_layout, rampHeight);
    ASSERT_NE(map, nullptr);
    // The count equals the index of the coarsest level: levels 0, 1 and 2 exist, and a request for
    // 9 ends at 2.
    EXPECT_EQ(map->getMipCount(), 2u);
    ASSERT_EQ(map->setResidentMipLevel(9), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(map->m_residentMipLevel, 2);
    EXPECT_EQ(map->getResidentData()->m_size, 64u * 64u * 2u);
    // At level 2, (8, 4) falls exactly on texel (2, 1), so no blending takes part and the height
    // is 56 + 52 = 108.
    EXPECT_EQ(map->sampleHeight(8, 4), rampHeight(8, 4));
    // A negative level drops the image. The sampler then returns 0; it does not fall back to the
    // files.
    ASSERT_EQ(map->setResidentMipLevel(-1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(map->m_residentMipLevel, -1);
    EXPECT_FALSE(map->hasResidentImage());
    EXPECT_EQ(map->sampleHeight(8, 4), 0u);
}

TEST_F(TerrainMaps, HeightsAreSampledPointOrBilinearWithinTheImage) {
    PHeightmapChunked* map = writeHeightmap("h", m_layout, rampHeight);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->setResidentMipLevel(1), ZE_RESULT_NO_ERROR);
    // Level 1 holds the even level-0 texels.
    auto level1 = [](std::uint32_t i, std::uint32_t j) { return static_cast<float>(rampHeight(2 * i, 2 * j)); };
    // Coordinates are level-0 texels, halved for the resident level 1. Bilinear at x = 3 lies at
    // 1.5, midway between heights 14 and 28, giving 21; (3, 5) averages 66, 80, 92 and 106 to 86.
    // Point sampling rounds the half up, 1.5 to texel 2, but 127.5 stays at the last texel, 127. A
    // filter that is neither point nor bilinear yields 0.
    struct Case {
        std::uint32_t filter, x, y;
        float expected;
    };
    const Case cases[] = {
        {PTerrainMapBase::kFilterBilinear, 4, 6, level1(2, 3)},
        {PTerrainMapBase::kFilterBilinear, 3, 0, 0.5f * level1(1, 0) + 0.5f * level1(2, 0)},
        {PTerrainMapBase::kFilterBilinear, 3, 5, 0.25f * (level1(1, 2) + level1(2, 2) + level1(1, 3) + level1(2, 3))},
        // The last column is used twice rather than read past.
        {PTerrainMapBase::kFilterBilinear, 255, 0, level1(127, 0)},
        {PTerrainMapBase::kFilterBilinear, 255, 255, level1(127, 127)},
        {PTerrainMapBase::kFilterPoint, 3, 0, level1(2, 0)},
        {PTerrainMapBase::kFilterPoint, 255, 1, level1(127, 1)},
        {2, 4, 6, 0.0f},
    };
    for (const Case& entry : cases) {
        map->m_filterMode = entry.filter;
        EXPECT_EQ(map->sampleHeight(entry.x, entry.y), static_cast<std::uint16_t>(std::round(entry.expected)))
            << "filter " << entry.filter << " at " << entry.x << ", " << entry.y;
    }
    ZizuzTest::RecordingSink sink;
    // The limit is the level-0 size, although level 1 is resident, so 256 is the first coordinate
    // refused. The message names the offending coordinate, x in the first call and y in the
    // second.
    EXPECT_EQ(map->sampleHeight(256, 3), 0u);
    EXPECT_EQ(map->sampleHeight(3, 300), 0u);
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"Out of bounds read inside the heightmap data: 256>=256\n",
                                                      "Out of bounds read inside the heightmap data: 300>=256\n"}));
    EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{3, 3}));
}

TEST_F(TerrainMaps, SplatSamplesBlendByMaterialAndTiesKeepTheLowerIndex) {
    // Level-1 columns alternate material 3 and material 1, each at full weight.
    auto source = [](std::uint32_t x, std::uint32_t) {
        return ZizuzTools::terrainSplatElement(((x >> 1) & 1) != 0 ? 1 : 3, 2047, 0, 0);
    };
    PSplatmapChunked* map = writeSplatmap("s", {128, 128, 64, 2, 4}, source);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_residentMipLevel, -1);
    EXPECT_EQ(map->sampleElement(0, 0), 0u) << "nothing resident";
    ASSERT_EQ(map->setResidentMipLevel(1), ZE_RESULT_NO_ERROR);

    const PSplatElement whole = decodeSplatElement(map->sampleElement(0, 0));
    EXPECT_EQ(whole.m_primaryIndex, 3u);
    EXPECT_EQ(whole.m_primaryWeight, 2047u);
    EXPECT_EQ(whole.m_secondaryIndex, 0u);
    EXPECT_EQ(whole.m_secondaryWeight, 0u);
    // Half way between a 3 and a 1: equal totals, the lower index first.
    const PSplatElement tie = decodeSplatElement(map->sampleElement(1, 0));
    EXPECT_EQ(tie.m_primaryIndex, 1u);
    EXPECT_EQ(tie.m_secondaryIndex, 3u);
    EXPECT_EQ(tie.m_primaryWeight, 1023u);
    EXPECT_EQ(tie.m_secondaryWeight, 1023u);
    EXPECT_EQ(map->getElementPrimaryPaletteIndexAtLocation(1, 0), 1u);
    EXPECT_EQ(map->getElementPrimaryPaletteIndexAtLocation(2, 0), 1u);

    // Point sampling returns the stored element; the query takes the heavier pair.
    map->m_filterMode = PTerrainMapBase::kFilterPoint;
    EXPECT_EQ(map->sampleElement(0, 0), ZizuzTools::terrainSplatElement(3, 2047, 0, 0));
    // The stored primary is material 4 with weight 100 and the secondary is 9 with weight 2000, so
    // returning the first index unexamined would give 4.
    PSplatmapChunked* lighter =
        writeSplatmap("t", {128, 128, 64, 2, 4}, [](std::uint32_t, std::uint32_t) { return ZizuzTools::terrainSplatElement(4, 100, 9, 2000); });
    ASSERT_NE(lighter, nullptr);
    ASSERT_EQ(lighter->setResidentMipLevel(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(lighter->getElementPrimaryPaletteIndexAtLocation(5, 5), 9u);
    ZizuzTest::RecordingSink sink;
    // 0 is also a valid palette index, so only the logged message tells this failure from a real
    // material 0.
    EXPECT_EQ(lighter->getElementPrimaryPaletteIndexAtLocation(128, 0), 0u);
    EXPECT_TRUE(sink.contains(3, "Out of bounds read inside the splatmap data: 128>=128\n"));
}

TEST_F(TerrainMaps, ACutLevelFileIsRefusedInsteadOfHandingOutAnotherPage) {
    PHeightmapChunked* map = writeHeightmap("h", m_layout, rampHeight, ZizuzTools::TerrainLevelDamage::kCutLastPage);
    ASSERT_NE(map, nullptr);
    // A whole page first, so that the buffer holds its texels.
    const std::vector<std::uint8_t> first = read(*map, 0, 0, 64, 0);
    EXPECT_EQ(heightAt(first, 1), rampHeight(1, 0));
    ZizuzTest::RecordingSink sink;
    PResult result = ZE_RESULT_NO_ERROR;
    // This is the last of the 4 x 4 pages of level 0, the one the file was cut in. The page buffer
    // still holds page (0, 0), whose texels would look plausible if the short read went unnoticed.
    const std::vector<std::uint8_t> last = read(*map, 192, 192, 64, 0, &result);
    EXPECT_EQ(result, ZE_RESULT_INSUFFICIENT_DATA);
    EXPECT_TRUE(sink.contains(3, "Failed to read the heightmap data: " + path("h0") + "\n"));
    EXPECT_EQ(last, std::vector<std::uint8_t>(last.size(), 0xEE)) << "nothing is written";
    // Loading the whole level meets the same cut page, and no partly filled image is kept.
    EXPECT_EQ(map->setResidentMipLevel(0), ZE_RESULT_INSUFFICIENT_DATA);
    EXPECT_FALSE(map->hasResidentImage());

    PHeightmapChunked* missing = writeHeightmap("m", m_layout, rampHeight, ZizuzTools::TerrainLevelDamage::kMissingLevel0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->setResidentMipLevel(0), ZE_RESULT_FILE_NOT_FOUND);
    EXPECT_FALSE(missing->hasResidentImage());
    // Each level has its own file, and the failed attempt before does not stop the same map from
    // loading another level.
    EXPECT_EQ(missing->setResidentMipLevel(1), ZE_RESULT_NO_ERROR) << "the other levels are there";
}

TEST_F(TerrainMaps, SizesPastThirtyTwoBitsAndLongNamesAreRefusedBeforeAnythingIsRead) {
    PHeightmapChunked* map = writeHeightmap("h", m_layout, rampHeight);
    ASSERT_NE(map, nullptr);
    ZizuzTest::RecordingSink sink;
    // An image of 65536 x 65536 heights is 8 GiB.
    map->m_width = 65536;
    // 65536 * 65536 * 2 is 2^33, which would wrap to 0 in 32 bits and pass for a tiny image.
    map->m_height = 65536;
    map->m_pageSize = 256;
    EXPECT_EQ(map->setResidentMipLevel(0), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_FALSE(map->hasResidentImage());
    // Page (255, 255) of level 0 would start past 8 GiB into its file.
    PResult result = ZE_RESULT_NO_ERROR;
    read(*map, 255 * 256, 255 * 256, 256, 0, &result);
    // The files on disk still hold the small map, so this code, and not insufficient data, shows
    // that the offset is refused before a read is tried.
    EXPECT_EQ(result, ZE_RESULT_INVALID_ARGUMENT);
    // A page of 40000 splat elements a side is 6.4 GB.
    PSplatmapChunked splat;
    // Even without padding, 40000 * 40000 * 4 bytes would wrap in 32 bits to about 2.1 GB, a size
    // an allocation might accept. The buffer must stay null.
    splat.m_pageSize = 40000;
    EXPECT_EQ(splat.allocatePageBuffer(), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(splat.m_pageBuffer, nullptr);

    PHeightmapChunked* named = writeHeightmap("n", m_layout, rampHeight);
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(PString::assign(named->m_heightmapFilename.m_buffer, std::string(600, 'x').c_str()), ZE_RESULT_NO_ERROR);
    // The refusals above may have logged too; clearing leaves just the message for the long name.
    sink.clear();
    read(*named, 0, 0, 64, 0, &result);
    EXPECT_EQ(result, ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(sink.levels(), std::vector<std::uint32_t>{3});
}

TEST_F(TerrainMaps, TheSplatMapsUpsamplingFitsTheRenderNodes) {
    PHeightmapChunked heights;
    heights.m_width = 1024;
    heights.m_height = 1024;
    // With pages of 256 and nodes of 32 the ratio is 8, a shift of 3, so a far factor of 32
    // becomes 4 and the padding must exceed 4 / 4 = 1. A far factor of 4 shifts to 0 and is
    // refused. The rows for small pages and for the emptied factor carry a padding of 8, so that
    // the padding rule is not what rejects them.
    struct Case {
        const char* what;
        std::uint32_t near, far, page, padding, width, node;
        PResult expected;
    };
    const Case cases[] = {
        {"padding 2 over far 32 >> 3", 512, 32, 256, 2, 1024, 32, ZE_RESULT_NO_ERROR},
        {"padding 1 is not above 4 / 4", 512, 32, 256, 1, 1024, 32, ZE_RESULT_INVALID_ARGUMENT},
        {"near equal to far", 32, 32, 256, 2, 1024, 32, ZE_RESULT_NO_ERROR},
        {"near below far", 16, 32, 256, 2, 1024, 32, ZE_RESULT_INVALID_ARGUMENT},
        {"pages smaller than a node", 512, 32, 16, 8, 1024, 32, ZE_RESULT_INVALID_ARGUMENT},
        {"another size than the heightmap", 512, 32, 256, 2, 512, 32, ZE_RESULT_INVALID_ARGUMENT},
        {"a node of size 0", 512, 32, 256, 2, 1024, 0, ZE_RESULT_INVALID_ARGUMENT},
        {"far emptied by the shift", 512, 4, 256, 8, 1024, 32, ZE_RESULT_INVALID_ARGUMENT},
    };
    for (const Case& entry : cases) {
        // A new map for each row, so no value carries over. The height stays 1024, which leaves
        // the width as the only possible mismatch with the heightmap.
        PSplatmapChunked splat;
        splat.m_nearMaterialUpsamplingFactor = entry.near;
        splat.m_farMaterialUpsamplingFactor = entry.far;
        splat.m_pageSize = entry.page;
        splat.m_pagePadding = entry.padding;
        splat.m_width = entry.width;
        splat.m_height = 1024;
        EXPECT_EQ(checkMaterialUpsampling(splat, heights, entry.node), entry.expected) << entry.what;
    }
}

}  // namespace
