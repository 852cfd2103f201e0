// A terrain drawn through the renderer on the Vulkan device (Mesa's
// software driver): a 1024 x 1024 map written by tools/terrain (a height
// bump rising and falling along x, material 0 red where z < 512 and
// material 1 blue below), streamed through the terrain thread, the page
// commits and the composite pass until its pages are resident, then seen
// from above and at a slant across level seams. The frames are kept as PNGs
// in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine_startup.h"
#include "engine/core/thread.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_bits.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_pages.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/terrain/utility_terrain.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/engine/terrain/terrain_test_support.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/terrain/level_file_writer.h"
#include "tools/terrain/terrain_effect.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

constexpr std::uint32_t kMapSize = 1024;
constexpr std::uint32_t kImageSize = 128;
constexpr int kSplitFrames = 10;
constexpr std::uint8_t kRed[4] = {220, 40, 40, 255};
constexpr std::uint8_t kBlue[4] = {40, 40, 220, 255};

// Up from 0 at both sides to 255 units in the middle, steepest half-way up.
std::uint32_t bump(std::uint32_t x, std::uint32_t) {
    const double rise = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(x) / kMapSize);
    return static_cast<std::uint32_t>(rise * 65535.0);
}

std::uint32_t splatHalves(std::uint32_t, std::uint32_t z) {
    return encodeSplatElement(z < kMapSize / 2 ? 0 : 1, 2047, 0, 0);
}

class TerrainDrawing : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::CubeDrawingFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(getUtilityTerrain().initialize(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(setMediaDirectory(nullptr), ZE_RESULT_NO_ERROR);
        // Builds and checkouts run this test at the same time: a folder each.
        m_folder = (std::filesystem::temp_directory_path() / ("korvane_terrain_drawing_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_folder);
        ASSERT_TRUE(std::filesystem::create_directories(m_folder));

        m_heights = writeMap<PHeightmapChunked>("heights", {kMapSize, kMapSize, 128, 4, 2}, &bump);
        m_splats = writeMap<PSplatmapChunked>("splats", {kMapSize, kMapSize, 64, 8, 4}, &splatHalves);
        ASSERT_NE(m_heights, nullptr);
        ASSERT_NE(m_splats, nullptr);
        m_splats->m_farMaterialUpsamplingFactor = 4;
        m_splats->m_nearMaterialUpsamplingFactor = 8;

        m_layers.m_textureFlags = 0;
        m_layers.m_format = PRendering::findTextureFormat("RGBA8");
        m_layers.m_width = 16;
        m_layers.m_height = 16;
        m_layers.m_slices = 2;
        std::vector<std::uint8_t> texels;
        for (const std::uint8_t* colour : {kRed, kBlue}) {
            for (std::uint32_t texel = 0; texel < 16 * 16; ++texel) {
                texels.insert(texels.end(), colour, colour + 4);
            }
        }
        {
            PDeviceContextLockGuard lock;
            ASSERT_EQ(m_layers.create(texels.data(), true, false, false), ZE_RESULT_NO_ERROR);
        }
        m_palette.m_array0 = &m_layers;

        m_grid = ZizuzTools::make<PGeometry::PMesh>(m_terrainCluster);
        ASSERT_NE(m_grid, nullptr);
        m_mesh.m_heightmap = m_heights;
        m_mesh.m_splatmap = m_splats;
        m_mesh.m_palette = &m_palette;
        m_mesh.m_mesh = m_grid;
        m_mesh.m_renderNodeSize = 16;
        PRendering::PEffectVariant* effect = ZizuzTools::buildTerrainEffect(m_terrainCluster);
        ASSERT_NE(effect, nullptr);
        m_mesh.m_defaultMaterial = effect->createMaterial(&m_terrainCluster);
        ASSERT_NE(m_mesh.m_defaultMaterial, nullptr);

        m_instance = std::make_unique<PTerrainDynamicMeshInstance>(&m_mesh);
        // Nodes of 256 texels from above, finer ones near a slanted camera:
        // what both views ask for fits the physical pages.
        m_instance->m_lodDistanceFactor = 0.75f;
        PTerrainInitSettings settings = buildTerrainInitSettings(kMapSize, kMapSize);
        // Room for every page a view of the whole map and its ancestors ask for.
        settings.m_heightmap.m_pagesAcross = 9;
        settings.m_heightmap.m_pagesDown = 9;
        settings.m_mask.m_pagesAcross = 8;
        settings.m_mask.m_pagesDown = 8;
        settings.m_composite.m_pagesAcross = 12;
        settings.m_composite.m_pagesDown = 12;
        settings.m_composite.m_uploadAcross = 2;
        settings.m_composite.m_uploadDown = 2;
        ASSERT_EQ(m_instance->initialize(&m_terrainCluster, settings), ZE_RESULT_NO_ERROR);
        // Heights and mask pages come in through the effect's flush pass.
        ASSERT_TRUE(m_instance->m_pageFlush.isReady());
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 1.0f, 1.0f, 4000.0f);
    }
    void TearDown() override {
        if (m_renderer.isInsideScene()) {
            (void)m_renderer.endScene();
        }
        run();
        m_instance.reset();
        {
            PDeviceContextLockGuard lock;
            m_layers.releaseResources();
            if (m_grid != nullptr) {
                m_grid->m_meshSegments.reset();
            }
        }
        // The effect's programs and the maps go before the device does.
        m_terrainCluster.releaseContents();
        EXPECT_EQ(getUtilityTerrain().terminate(), ZE_RESULT_NO_ERROR);
        std::filesystem::remove_all(m_folder);
        ZizuzTest::CubeDrawingFixture::TearDown();
    }

    template <class Map>
    Map* writeMap(const std::string& name, const ZizuzTools::TerrainMapLayout& layout, const ZizuzTools::TerrainTexelSource& source) {
        const std::string base = m_folder + "/" + name;
        std::string problem;
        EXPECT_TRUE(ZizuzTools::writeTerrainLevels(base, layout, source, ZizuzTools::TerrainLevelDamage::kNone, &problem)) << problem;
        auto* map = ZizuzTools::make<Map>(m_terrainCluster);
        if (map == nullptr) {
            return nullptr;
        }
        TerrainTest::describeMap(*map, layout.m_width, layout.m_height, layout.m_pageSize, layout.m_pagePadding);
        PString* file = nullptr;
        if constexpr (std::is_same_v<Map, PHeightmapChunked>) {
            file = &map->m_heightmapFilename;
        } else {
            file = &map->m_splatmapFilename;
        }
        EXPECT_EQ(PString::assign(file->m_buffer, base.c_str()), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(map->allocatePageBuffer(), ZE_RESULT_NO_ERROR);
        return map;
    }

    void look(const Math::Point3& eye, const Math::Point3& target) {
        const Math::Matrix4 view = Math::Matrix4::lookAt(eye, target, Math::Vector3(0.0f, 0.0f, -1.0f));
        m_camera.m_viewMatrix = PMatrix4x3(view);
        m_cameraWorld = Math::inverse(view);
    }

    // Whether every node of the view reads the pages of its own levels.
    bool resident(const PTerrainViewContext& view) const {
        const std::uint32_t heightShift = lowestSetBit(m_heights->m_pageSize / m_mesh.m_renderNodeSize);
        const std::uint32_t maskShift = lowestSetBit(m_splats->m_pageSize / m_mesh.m_renderNodeSize);
        for (std::uint32_t index = 0; index < view.m_renderNodeCount; ++index) {
            const PTerrainRenderNode& record = view.m_renderNodes[index];
            const float heightLevel = static_cast<float>(std::max(record.m_level, heightShift) - heightShift);
            const float maskLevel = static_cast<float>(std::max(record.m_textureLevel, maskShift) - maskShift);
            if (record.m_heightmapPage.m_texture == nullptr || record.m_heightmapPage.m_description[2] != heightLevel ||
                record.m_maskPage.m_texture == nullptr || record.m_maskPage.m_description[2] != maskLevel ||
                record.m_compositeCount == 0 ||
                record.m_compositeDescription[2] != static_cast<float>(record.m_textureLevel)) {
                return false;
            }
        }
        return view.m_renderNodeCount != 0;
    }

    // Frames of the terrain step (commits, composite passes), the view's
    // preparation and its draw, until the view's pages are all resident or
    // the frames run out; the last frame's picture.
    ZizuzTest::DrawnImage stream(int frames, bool& settled) {
        settled = false;
        ZizuzTest::DrawnImage image;
        for (int frame = 0; frame < frames && !settled; ++frame) {
            EXPECT_EQ(submitTerrainPages(m_renderer), ZE_RESULT_NO_ERROR);
            run();
            EXPECT_EQ(m_instance->updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
            // The quadtree splits a level a frame: the selection settles first.
            settled = frame >= kSplitFrames && resident(m_instance->m_views[(m_instance->m_writeIndex + 7) & 7]);
            image = drawFrame(kImageSize, [&] {
                EXPECT_EQ(PRendering::renderMeshInstance(m_renderer, m_instance->m_meshInstance, nullptr, nullptr, 1),
                          ZE_RESULT_NO_ERROR);
            });
            // Let the thread load what the frame asked for.
            Zizuz::sleep(2);
        }
        return image;
    }

    // Every resident page of the mask texture, read back from its physical
    // page: its interior is the splat map's level there.
    void expectResidentMaskPagesHoldTheMap() {
        PTerrain::PInternal::PPRTexture2D& masks = *m_instance->m_maskTexture;
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        PRendering::PTexture2D* pages = masks.physicalTextureOf(0, column, row);
        ASSERT_NE(pages, nullptr);
        PDeviceContextLockGuard lock;
        PRendering::PTextureMapping read{};
        ASSERT_EQ(pages->mapForRead(0, read), ZE_RESULT_NO_ERROR);
        const std::uint32_t stride = masks.getStride();
        std::uint32_t checked = 0;
        using PageDesc = PTerrain::PInternal::PPRTexture2DPageTable::PPageDesc;
        const std::function<void(PageDesc*, std::uint32_t, std::uint32_t, std::uint32_t)> walk =
            [&](PageDesc* page, std::uint32_t level, std::uint32_t x, std::uint32_t y) {
                if (page == nullptr) {
                    return;
                }
                if (page->m_resident != 0 && page->m_physicalPage >= 0) {
                    masks.physicalTextureOf(page->m_physicalPage, column, row);
                    std::uint32_t wrong = 0;
                    for (std::uint32_t j = 0; j < masks.m_pageSize; ++j) {
                        const std::uint8_t* line = read.m_levels[0] + (row * stride + masks.m_padding + j) * read.m_rowPitches[0];
                        for (std::uint32_t i = 0; i < masks.m_pageSize; ++i) {
                            std::uint32_t element = 0;
                            std::memcpy(&element, line + (column * stride + masks.m_padding + i) * 4, 4);
                            wrong += element != splatHalves(x + (i << level), y + (j << level)) ? 1 : 0;
                        }
                    }
                    EXPECT_EQ(wrong, 0u) << "mask page of level " << level << " at " << x << ", " << y;
                    ++checked;
                }
                if (level == 0) {
                    return;
                }
                // Children by quadrant: x < mid, y < mid first, then clockwise.
                const std::uint32_t half = (masks.m_pageSize << level) / 2;
                walk(page->m_children[0], level - 1, x, y);
                walk(page->m_children[1], level - 1, x + half, y);
                walk(page->m_children[2], level - 1, x + half, y + half);
                walk(page->m_children[3], level - 1, x, y + half);
            };
        walk(masks.m_pageTable.m_root, masks.m_topLevel, 0, 0);
        EXPECT_GT(checked, 1u);
        EXPECT_EQ(pages->unmapAfterRead(0), ZE_RESULT_NO_ERROR);
    }

    void keep(const ZizuzTest::DrawnImage& image, const char* name) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name;
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), kImageSize, kImageSize)) << path;
    }

    static const std::uint8_t* at(const ZizuzTest::DrawnImage& image, std::uint32_t x, std::uint32_t y) {
        return &image[(y * kImageSize + x) * 3];
    }
    static bool isBackground(const std::uint8_t* pixel) {
        return std::abs(pixel[0] - ZizuzTest::kDrawingBackground[0]) <= 2 &&
               std::abs(pixel[1] - ZizuzTest::kDrawingBackground[1]) <= 2 &&
               std::abs(pixel[2] - ZizuzTest::kDrawingBackground[2]) <= 2;
    }

    std::string m_folder;
    PCluster m_terrainCluster;
    PHeightmapChunked* m_heights = nullptr;
    PSplatmapChunked* m_splats = nullptr;
    PTerrainPalette m_palette;
    PRendering::PTexture2DArray m_layers;
    PGeometry::PMesh* m_grid = nullptr;
    PTerrainDynamicMesh m_mesh;
    std::unique_ptr<PTerrainDynamicMeshInstance> m_instance;
    Math::Matrix4 m_cameraWorld = Math::Matrix4::identity();
};

TEST_F(TerrainDrawing, AStreamedTerrainShowsItsHeightsAndItsPaletteColours) {
    // From above the middle: x grows to the right, z downwards.
    look(Math::Point3(512.0f, 900.0f, 512.0f), Math::Point3(512.0f, 0.0f, 512.0f));
    bool settled = false;
    const ZizuzTest::DrawnImage above = stream(200, settled);
    keep(above, "terrain_from_above.png");
    // The streamed mask pages hold the splat map's texels at their levels.
    expectResidentMaskPagesHoldTheMap();
    EXPECT_TRUE(settled) << "the view's pages never all became resident";
    ASSERT_EQ(above.size(), kImageSize * kImageSize * 3);

    for (std::uint32_t y = 0; y < kImageSize; ++y) {
        for (std::uint32_t x = 0; x < kImageSize; ++x) {
            ASSERT_FALSE(isBackground(at(above, x, y))) << "a crack or a missing node at " << x << ", " << y;
        }
    }
    // The upper half red, the lower half blue, away from their border.
    for (const std::uint32_t x : {10u, 64u, 118u}) {
        const std::uint8_t* upper = at(above, x, 20);
        const std::uint8_t* lower = at(above, x, 108);
        EXPECT_GT(upper[0], upper[2] + 60) << "red at x " << x;
        EXPECT_GT(lower[2], lower[0] + 60) << "blue at x " << x;
    }
    // The rising slope faces the light, the falling one turns away from it
    // and the flat top lies between.
    const std::uint8_t* top = at(above, 64, 20);
    const std::uint8_t* rising = at(above, 40, 20);
    const std::uint8_t* falling = at(above, 88, 20);
    EXPECT_GT(rising[0], top[0] + 15) << "the rising slope is lit";
    EXPECT_LT(falling[0] + 15, top[0]) << "the falling slope is shaded";

    // At a slant across the map the near nodes are finer than the far ones:
    // their seams stitch, so the ground below the horizon has no hole.
    look(Math::Point3(512.0f, 300.0f, 880.0f), Math::Point3(512.0f, 60.0f, 300.0f));
    const ZizuzTest::DrawnImage slant = stream(200, settled);
    keep(slant, "terrain_at_a_slant.png");
    EXPECT_TRUE(settled);
    ASSERT_EQ(slant.size(), kImageSize * kImageSize * 3);
    std::uint32_t levels = 0;
    const PTerrainViewContext& drawn = m_instance->m_drawList;
    for (std::uint32_t index = 0; index < drawn.m_renderNodeCount; ++index) {
        levels |= 1u << drawn.m_renderNodes[index].m_level;
    }
    EXPECT_GT(__builtin_popcount(levels), 1) << "nodes of one level only: no seams to cross";
    for (std::uint32_t y = kImageSize / 2; y < kImageSize; ++y) {
        for (std::uint32_t x = 0; x < kImageSize; ++x) {
            ASSERT_FALSE(isBackground(at(slant, x, y))) << "a crack at " << x << ", " << y;
        }
    }
}

}  // namespace
