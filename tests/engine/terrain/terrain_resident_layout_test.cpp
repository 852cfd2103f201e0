// The resident image is kept page by page: reads and samples that cross
// page edges, coarser levels taken from it, and maps whose last pages are
// not whole must give what the level files and the texel source give.
#include "engine/terrain/terrain_resident_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/terrain/terrain_map.h"
#include "tests/engine/terrain/terrain_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;
using ZizuzTools::TerrainMapLayout;

// Neighbouring texels differ in every bit pattern, so a texel fetched from
// the wrong page or row cannot pass for the right one.
std::uint32_t scrambled(std::uint32_t x, std::uint32_t y) {
    std::uint32_t value = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    value ^= value >> 15;
    return value * 0x2C1B3C6Du;
}

std::uint32_t texelValue(const std::vector<std::uint8_t>& bytes, std::size_t index, std::uint32_t texel) {
    std::uint32_t value = 0;
    for (std::uint32_t byte = 0; byte < texel; ++byte) {
        value |= static_cast<std::uint32_t>(bytes[index * texel + byte]) << (8 * byte);
    }
    return value;
}

class ResidentLayout : public TerrainTest::TerrainFolder {
protected:
    std::vector<std::uint8_t> read(PTerrainMapBase& map, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t level) {
        const std::uint32_t columns = width >> level;
        const std::uint32_t rows = height >> level;
        std::vector<std::uint8_t> bytes(std::size_t{columns} * rows * map.m_texelSize, 0xEE);
        EXPECT_EQ(map.readRegion({bytes.data(), columns * map.m_texelSize}, x, y, width, height, level), ZE_RESULT_NO_ERROR)
            << x << ", " << y << " level " << level;
        return bytes;
    }

    PTerrainMapBase* writeMap(const std::string& name, const TerrainMapLayout& layout) {
        if (layout.m_texelSize == 4) {
            return writeSplatmap(name, layout, scrambled);
        }
        return writeHeightmap(name, layout, scrambled);
    }
};

TEST_F(ResidentLayout, EveryPaddedPageReadsAsFromItsFile) {
    // Four pages across and two down, so rows and columns of pages differ;
    // heights and splat elements; levels read from a resident level 0 and
    // 1; pages and paddings of every run width a padded page's rows come in,
    // sides read from the pages' kept edges and sides too wide to be kept.
    struct Case {
        std::uint32_t texel;
        std::int32_t resident;
        std::uint32_t page;
        std::uint32_t padding;
    };
    for (const Case entry : {Case{2, 0, 64, 2}, Case{2, 1, 64, 2}, Case{4, 0, 64, 2}, Case{4, 1, 64, 2},
                             Case{2, 0, 128, 4}, Case{4, 0, 128, 4}, Case{4, 1, 256, 2}, Case{2, 0, 32, 3},
                             Case{2, 0, 64, 8}, Case{4, 0, 64, 5}}) {
        const std::uint32_t mapWidth = 4 * entry.page;
        const std::uint32_t mapHeight = 2 * entry.page;
        const TerrainMapLayout layout{mapWidth, mapHeight, entry.page, entry.padding, entry.texel};
        const std::string name = "m" + std::to_string(entry.texel) + std::to_string(entry.resident) +
                                 std::to_string(entry.page) + std::to_string(entry.padding);
        PTerrainMapBase* fromFiles = writeMap(name, layout);
        PTerrainMapBase* resident = writeMap(name, layout);
        ASSERT_TRUE(fromFiles != nullptr && resident != nullptr);
        ASSERT_EQ(resident->setResidentMipLevel(entry.resident), ZE_RESULT_NO_ERROR);
        for (std::uint32_t level = static_cast<std::uint32_t>(entry.resident); level <= 1; ++level) {
            const std::uint32_t extent = entry.page << level;
            const std::uint32_t border = entry.padding << level;
            for (std::uint32_t top = 0; top + extent <= mapHeight; top += extent) {
                for (std::uint32_t left = 0; left + extent <= mapWidth; left += extent) {
                    // The page and its padding, cut at the map's edges as the
                    // streamed texture asks for it.
                    const std::uint32_t x = left >= border ? left - border : 0;
                    const std::uint32_t y = top >= border ? top - border : 0;
                    const std::uint32_t width =
                        std::min(extent + 2 * border - (left >= border ? 0 : border - left), mapWidth - x);
                    const std::uint32_t height =
                        std::min(extent + 2 * border - (top >= border ? 0 : border - top), mapHeight - y);
                    EXPECT_EQ(read(*fromFiles, x, y, width, height, level), read(*resident, x, y, width, height, level))
                        << "texel " << entry.texel << " resident " << entry.resident << " page " << entry.page
                        << " padding " << entry.padding << " page at " << left << ", " << top << " level " << level;
                }
            }
        }
    }
}

TEST_F(ResidentLayout, RegionsAcrossPagesAndPartPagesReadTheirTexels) {
    // 288 x 200 in pages of 64: a column of part pages 32 wide on the right
    // and a band 8 high at the bottom, which stay zero in the image.
    const TerrainMapLayout layout{288, 200, 64, 2, 2};
    PTerrainMapBase* map = writeMap("p", layout);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->setResidentMipLevel(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(map->getResidentData()->m_size, 288u * 200u * 2u);
    auto expected = [](std::uint32_t x, std::uint32_t y) { return x < 256 && y < 192 ? scrambled(x, y) & 0xFFFF : 0u; };
    struct Region {
        std::uint32_t x, y, width, height, level;
    };
    const Region regions[] = {
        // Four pages meet inside it.
        {60, 60, 8, 8, 0},
        // The whole image: more pages across than are copied side by side
        // at once, the part pages among them.
        {0, 0, 288, 200, 0},
        // Every second texel across a page edge and into the part pages.
        {120, 56, 16, 16, 1},
        {200, 120, 88, 80, 1},
        // Every fourth.
        {0, 0, 288, 200, 2},
        // A padded page beside the part pages: its sides come from kept
        // edges, the right one of a part page, its last rows from the band.
        {190, 126, 68, 68, 0},
        // Only a page's last two columns, then its first two, down every band.
        {126, 0, 2, 200, 0},
        {128, 10, 2, 190, 0},
        // Three columns: no kept edge holds them.
        {125, 60, 3, 8, 0},
    };
    for (const Region& region : regions) {
        const std::vector<std::uint8_t> bytes = read(*map, region.x, region.y, region.width, region.height, region.level);
        const std::uint32_t columns = region.width >> region.level;
        const std::uint32_t rows = region.height >> region.level;
        std::uint32_t wrong = 0;
        for (std::uint32_t j = 0; j < rows; ++j) {
            for (std::uint32_t i = 0; i < columns; ++i) {
                const std::uint32_t x = region.x + (i << region.level);
                const std::uint32_t y = region.y + (j << region.level);
                if (texelValue(bytes, std::size_t{j} * columns + i, 2) != expected(x, y) && wrong++ < 3) {
                    ADD_FAILURE() << "texel " << x << ", " << y << " of the region at " << region.x << ", " << region.y
                                  << " level " << region.level;
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << "region at " << region.x << ", " << region.y << " level " << region.level;
    }
}

TEST_F(ResidentLayout, SamplesAcrossPageEdgesTakeTheirNeighbours) {
    const TerrainMapLayout layout{256, 256, 64, 2, 2};
    PHeightmapChunked* map = writeHeightmap("h", layout, scrambled);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->setResidentMipLevel(1), ZE_RESULT_NO_ERROR);
    // Level 1 holds the even level-0 texels; its pages meet at level-0 128.
    auto at = [](std::uint32_t i, std::uint32_t j) { return static_cast<double>(scrambled(2 * i, 2 * j) & 0xFFFF); };
    struct Case {
        std::uint32_t filter, x, y;
        double expected;
    };
    const Case cases[] = {
        {PTerrainMapBase::kFilterBilinear, 127, 64, (at(63, 32) + at(64, 32)) / 2},
        {PTerrainMapBase::kFilterBilinear, 64, 127, (at(32, 63) + at(32, 64)) / 2},
        {PTerrainMapBase::kFilterBilinear, 127, 127, (at(63, 63) + at(64, 63) + at(63, 64) + at(64, 64)) / 4},
        {PTerrainMapBase::kFilterBilinear, 255, 127, (at(127, 63) + at(127, 64)) / 2},
        {PTerrainMapBase::kFilterPoint, 127, 127, at(64, 64)},
        {PTerrainMapBase::kFilterPoint, 127, 126, at(64, 63)},
        {PTerrainMapBase::kFilterPoint, 126, 127, at(63, 64)},
        {PTerrainMapBase::kFilterPoint, 255, 255, at(127, 127)},
    };
    for (const Case& entry : cases) {
        map->m_filterMode = entry.filter;
        EXPECT_EQ(map->sampleHeight(entry.x, entry.y), static_cast<std::uint16_t>(std::round(entry.expected)))
            << "filter " << entry.filter << " at " << entry.x << ", " << entry.y;
    }

    // Splat elements by the nearest texel across the same edges.
    PSplatmapChunked* splat = writeSplatmap("s", TerrainMapLayout{256, 256, 64, 2, 4}, scrambled);
    ASSERT_NE(splat, nullptr);
    ASSERT_EQ(splat->setResidentMipLevel(0), ZE_RESULT_NO_ERROR);
    splat->m_filterMode = PTerrainMapBase::kFilterPoint;
    for (const std::uint32_t x : {63u, 64u, 127u, 128u, 255u}) {
        for (const std::uint32_t y : {0u, 63u, 64u, 191u, 192u}) {
            EXPECT_EQ(splat->sampleElement(x, y), scrambled(x, y)) << x << ", " << y;
        }
    }
}

TEST(ResidentLayoutOffsets, EveryTexelHasItsOwnPlaceInsideTheImage) {
    // Whole pages, a part column, a part band, and a map narrower than a page.
    struct Case {
        std::uint64_t columns, rows, side;
    };
    // Pages of a power-of-two side and of another.
    for (const Case entry : {Case{8, 8, 4}, Case{10, 7, 4}, Case{3, 5, 4}, Case{12, 4, 4}, Case{11, 8, 3}, Case{5, 5, 1}}) {
        const PResidentLayout layout = PResidentLayout::of(entry.columns, entry.rows, entry.side);
        std::vector<int> seen(entry.columns * entry.rows, 0);
        for (std::uint64_t row = 0; row < entry.rows; ++row) {
            for (std::uint64_t column = 0; column < entry.columns; ++column) {
                const std::uint64_t offset = layout.offset(column, row);
                ASSERT_LT(offset, seen.size()) << column << ", " << row;
                ++seen[offset];
                // Along a page's row the texels follow one another.
                if (column % entry.side != 0) {
                    EXPECT_EQ(offset, layout.offset(column - 1, row) + 1) << column << ", " << row;
                }
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }))
            << entry.columns << " x " << entry.rows << " in pages of " << entry.side;
    }
}

TEST(ResidentLayoutOffsets, PageEdgesHaveTheirOwnPlacesAfterTheImage) {
    struct Case {
        std::uint64_t columns, rows, side, edge, kept;
    };
    const Case cases[] = {
        {8, 8, 4, 2, 2},
        {10, 7, 4, 1, 1},
        {10, 7, 4, 2, 2},
        {11, 8, 3, 1, 1},
        // A part run narrower than the edge, and an edge over half a page:
        // nothing kept.
        {9, 7, 4, 2, 0},
        {8, 8, 4, 3, 0},
    };
    for (const Case& entry : cases) {
        const PResidentLayout layout = PResidentLayout::of(entry.columns, entry.rows, entry.side, entry.edge);
        EXPECT_EQ(layout.m_edge, entry.kept) << entry.columns << " x " << entry.rows << " edge " << entry.edge;
        if (layout.m_edge == 0) {
            EXPECT_EQ(layout.edgeTexels(), 0u);
            continue;
        }
        const std::uint64_t image = entry.columns * entry.rows;
        std::vector<int> seen(layout.edgeTexels(), 0);
        for (std::uint64_t row = 0; row < entry.rows; ++row) {
            const PResidentLayout::Band band = layout.bandOf(row);
            for (std::uint64_t left = 0; left < entry.columns; left += entry.side) {
                const PResidentLayout::Run run = layout.runOf(left);
                for (const bool last : {false, true}) {
                    const std::uint64_t first = last ? run.m_left + run.m_width - layout.m_edge : run.m_left;
                    for (std::uint64_t column = first; column < first + layout.m_edge; ++column) {
                        const std::uint64_t offset = layout.edgeOffset(band, run, last, column, row);
                        ASSERT_GE(offset, image) << column << ", " << row;
                        ASSERT_LT(offset - image, seen.size()) << column << ", " << row;
                        ++seen[offset - image];
                        if (column != first) {
                            EXPECT_EQ(offset, layout.edgeOffset(band, run, last, column - 1, row) + 1) << column << ", " << row;
                        }
                    }
                }
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }))
            << entry.columns << " x " << entry.rows << " in pages of " << entry.side << " edge " << entry.edge;
    }
}

}  // namespace
