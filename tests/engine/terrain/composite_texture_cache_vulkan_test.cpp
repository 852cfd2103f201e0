// The composite pass on the Vulkan device (Mesa's software driver): a page
// of the cache composited from a mask page whose left half names palette
// layer 0 (red), whose right half names layer 1 (blue) and whose lowest
// quarter weighs both alike, read back as BC3 blocks, decoded, and kept as a
// PNG in the build folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/terrain/utility_terrain.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/terrain/terrain_test_support.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/terrain/terrain_effect.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

// The colour of texel (x, y) of a 4 x 4 block of a BC3 image.
void decodeBc3Texel(const std::uint8_t* block, std::uint32_t x, std::uint32_t y, std::uint8_t rgb[3]) {
    // Unpacks a little-endian 5:6:5 colour and stretches its channels to 0 to 255: 0xF800 has 31
    // in its red bits and gives 255, 0, 0.
    const auto endpoint = [&](std::uint32_t at, float out[3]) {
        const std::uint32_t packed = block[at] | (block[at + 1] << 8);
        out[0] = static_cast<float>((packed >> 11) & 31) * 255.0f / 31.0f;
        out[1] = static_cast<float>((packed >> 5) & 63) * 255.0f / 63.0f;
        out[2] = static_cast<float>(packed & 31) * 255.0f / 31.0f;
    };
    float c0[3];
    float c1[3];
    // In a BC3 block the first 8 bytes hold alpha, which is skipped here; the two end colours
    // follow at bytes 8 and 10 and the 32 bits of indices at byte 12.
    endpoint(8, c0);
    endpoint(10, c1);
    // The last byte is widened before its shift, because as a promoted int a value of 128 or more
    // would be shifted into the sign bit.
    const std::uint32_t indices = block[12] | (block[13] << 8) | (block[14] << 16) | (static_cast<std::uint32_t>(block[15]) << 24);
    // Two bits a texel, row by row from the lowest bit: texel (1, 1) is number 5 and has bits 10
    // and 11.
    const std::uint32_t code = (indices >> ((y * 4 + x) * 2)) & 3;
    const bool fourColours = (block[8] | (block[9] << 8)) > (block[10] | (block[11] << 8));
    for (int channel = 0; channel < 3; ++channel) {
        float value = c0[channel];
        if (code == 1) {
            value = c1[channel];
        } else if (code == 2) {
            value = fourColours ? (2.0f * c0[channel] + c1[channel]) / 3.0f : (c0[channel] + c1[channel]) / 2.0f;
        } else if (code == 3) {
            value = fourColours ? (c0[channel] + 2.0f * c1[channel]) / 3.0f : 0.0f;
        }
        // Adding a half rounds to the nearest value; the largest, 255.5, is still cut to 255.
        rgb[channel] = static_cast<std::uint8_t>(value + 0.5f);
    }
}

// The same terrain as on the null device, but on a device that runs the shader, so that texels can
// be read back. The device is chosen through an environment variable, which TearDown sets back to
// the null device for the tests that follow.
class CompositeCachesOnVulkan : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        // Taken before the device exists, so that errors raised during set-up count as well;
        // TearDown compares against this number and not against zero.
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        // Has to be set before the base SetUp, which makes the device. The check after it stops
        // the test if another device was made.
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        ZizuzTest::RenderingModuleFixture::SetUp();
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(renderInterface().m_device));
        registerTerrainClasses();
        TerrainTest::describeMap(m_heights, 1024, 1024, 128, 4);
        TerrainTest::describeMap(m_splats, 1024, 1024, 128, 4);
        m_mesh.m_heightmap = &m_heights;
        m_mesh.m_splatmap = &m_splats;
        m_mesh.m_mesh = &m_grid;
        m_mesh.m_renderNodeSize = 32;
        m_mesh.m_palette = &m_palette;
        PRendering::PEffectVariant* effect = ZizuzTools::buildTerrainEffect(m_cluster);
        ASSERT_NE(effect, nullptr);
        m_mesh.m_defaultMaterial = effect->createMaterial(&m_cluster);
        ASSERT_NE(m_mesh.m_defaultMaterial, nullptr);
        // Layer 0 red, layer 1 blue.
        m_layers.m_textureFlags = 0;
        m_layers.m_format = PRendering::findTextureFormat("RGBA8");
        m_layers.m_width = 16;
        m_layers.m_height = 16;
        m_layers.m_slices = 2;
        std::vector<std::uint8_t> texels;
        // The slices lie one after the other: 256 red texels, then 256 blue ones, 2048 bytes in
        // all.
        for (std::uint32_t slice = 0; slice < 2; ++slice) {
            for (std::uint32_t texel = 0; texel < 16 * 16; ++texel) {
                texels.insert(texels.end(), {static_cast<std::uint8_t>(slice == 0 ? 255 : 0), 0,
                                             static_cast<std::uint8_t>(slice == 0 ? 0 : 255), 255});
            }
        }
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(m_layers.create(texels.data(), true, false, false), ZE_RESULT_NO_ERROR);
        m_palette.m_array0 = &m_layers;
    }
    void TearDown() override {
        m_instance.reset();
        m_cluster.releaseContents();
        {
            // m_layers and m_grid are members and outlive TearDown, so their device resources are
            // given back here, under the lock and while the device still exists. The inner scope
            // drops the lock before the base fixture shuts down.
            Zizuz::PDeviceContextLockGuard lock;
            m_layers.releaseResources();
            // The render node's grid, bound by the instance's set-up.
            m_grid.m_meshSegments.reset();
        }
        ZizuzTest::RenderingModuleFixture::TearDown();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        // Compared after the base TearDown, so that errors from destroying the device's objects
        // are counted too.
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    PCluster m_cluster;
    PHeightmapChunked m_heights;
    PSplatmapChunked m_splats;
    PTerrainPalette m_palette;
    PRendering::PTexture2DArray m_layers;
    PGeometry::PMesh m_grid;
    PTerrainDynamicMesh m_mesh;
    std::unique_ptr<PTerrainDynamicMeshInstance> m_instance;
    std::uint64_t m_errorsBefore = 0;
};

// Fills the mask by hand, composites the cache's top page from it and decodes the result. Mask,
// descriptor and commit record must all be ready before compositePages, and the texels are there
// only once run() has played the list.
TEST_F(CompositeCachesOnVulkan, APageTakesThePaletteColoursWhereTheMaskPutsThem) {
    m_instance = std::make_unique<PTerrainDynamicMeshInstance>(&m_mesh);
    ASSERT_EQ(m_instance->initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    PTerrain::PInternal::PPRTexture2D& masks = *m_instance->m_maskTexture;
    PCompositeTextureCache& cache = *m_instance->m_compositeCache;

    // The mask's top page (the whole map at 8 texels a mask texel) in
    // physical page 0: the left half full weight on layer 0, the right half
    // on layer 1, the lowest quarter both, padding included.
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    PRendering::PTexture2D* maskPages = masks.physicalTextureOf(0, column, row);
    ASSERT_NE(maskPages, nullptr);
    const std::uint32_t stride = masks.getStride();
    {
        PRendering::PTextureMapping mapping{};
        ASSERT_EQ(maskPages->map(0, mapping), ZE_RESULT_NO_ERROR);
        // Writes the whole physical texture, although the descriptor points at page 0 alone, whose
        // stride x stride corner is what counts. Full weight is 2047 on one layer; 1024 on both
        // gives about half of each, hence the 128 expected below.
        for (std::uint32_t y = 0; y < maskPages->m_height; ++y) {
            for (std::uint32_t x = 0; x < maskPages->m_width; ++x) {
                // The lowest quarter blends both layers half and half.
                const std::uint32_t element = y >= stride * 3 / 4 ? encodeSplatElement(0, 1024, 1, 1024)
                                                                 : encodeSplatElement(x < stride / 2 ? 0 : 1, 2047, 0, 0);
                // Rows are m_rowPitches[0] bytes apart, which may be more than the width times 4.
                std::memcpy(mapping.m_levels[0] + y * mapping.m_rowPitches[0] + x * 4, &element, 4);
            }
        }
        ASSERT_EQ(maskPages->unmap(0), ZE_RESULT_NO_ERROR);
    }
    // The mask page is declared resident by hand once its texels are in place; otherwise the
    // record would come back as failed.
    masks.m_pageTable.m_root->m_physicalPage = 0;
    masks.m_pageTable.m_root->m_resident = 1;

    PTerrain::PInternal::PPRCommitRecord record{};
    record.m_physicalTexture = cache.physicalTextureOf(0, column, row);
    record.m_pageLevel = 5;
    record.m_pageSize = cache.m_pageSize;
    record.m_padding = cache.m_padding;
    ASSERT_EQ(compositePages(m_renderer, &record, 1, m_instance.get()), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_failed, 0);
    run();
    ASSERT_FALSE(HasFatalFailure());

    // The page's 1032 x 1032 texels, decoded at a quarter of their blocks.
    PRendering::PTexture2D& pages = *record.m_physicalTexture;
    PRendering::PTextureMapping read{};
    ASSERT_EQ(pages.mapForRead(0, read), ZE_RESULT_NO_ERROR);
    // 1032 / 4 = 258 blocks a side. One texel is decoded per block, so the picture is 258 x 258.
    const std::uint32_t side = cache.getStride() / 4;
    std::vector<std::uint8_t> picture(side * side * 3);
    for (std::uint32_t by = 0; by < side; ++by) {
        for (std::uint32_t bx = 0; bx < side; ++bx) {
            // The row pitch of a compressed texture counts a row of blocks, and a block takes 16
            // bytes.
            decodeBc3Texel(read.m_levels[0] + by * read.m_rowPitches[0] + bx * 16, 1, 1, &picture[(by * side + bx) * 3]);
        }
    }
    ASSERT_EQ(pages.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    // Without the variable the picture goes to the working directory. It is written before the
    // colours are checked, so a failing run leaves it to look at.
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/terrain_composite_page.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, picture.data(), side, side)) << path;

    // Takes positions in blocks. The tolerance of 8 leaves room for the 5-bit channels, whose
    // steps are about 8.2 apart, and for the rounding of the blend.
    const auto expectAt = [&](std::uint32_t bx, std::uint32_t by, int r, int g, int b, const char* what) {
        const std::uint8_t* texel = &picture[(by * side + bx) * 3];
        EXPECT_NEAR(texel[0], r, 8) << what;
        EXPECT_NEAR(texel[1], g, 8) << what;
        EXPECT_NEAR(texel[2], b, 8) << what;
    };
    // Of 258 blocks the halves meet at 129 and the lowest quarter starts near 193, so the probes
    // keep clear of both edges: 100 is still left, 160 right, 150 above the blend and 240 inside
    // it.
    expectAt(20, 128, 255, 0, 0, "left: layer 0");
    expectAt(100, 30, 255, 0, 0, "left, upper");
    expectAt(160, 128, 0, 0, 255, "right: layer 1");
    expectAt(240, 150, 0, 0, 255, "right, lower");
    expectAt(60, 240, 128, 0, 128, "the blended quarter");
    expectAt(200, 240, 128, 0, 128, "the blended quarter, right");
}

}  // namespace
