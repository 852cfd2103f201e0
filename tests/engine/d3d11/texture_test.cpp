// Textures: sizes and mip levels, the format name, the test pattern, the
// CPU write protocol on the null device and destruction while mapped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Checks how textures take their size and mip count, how they name their format, and how their
// copies are written and made current. The size, name and pattern tests run on plain objects with
// no device. The write tests make a device first, then set the copy count and size, create, map a
// copy, write it and unmap it, and the unmap makes that copy the current one. They read the pixels
// back through a staging texture, or watch the map state and the log where no pixels are involved.
PTextureFormatBase* format(const char* name) {
    return findBuiltInTextureFormat(name);
}

TEST(TextureDimensions, MipCountsFollowTheLargerSideOrTheRequest) {
    struct Case {
        // The mips field is the number passed in the call; maxMipLevel is the highest level index
        // expected from it, so 0 means the top level alone or a refused call.
        std::uint32_t width, height, mips;
        bool automatic;
        PResult result;
        std::uint32_t maxMipLevel;
    };
    // An automatic chain with a request of 0 goes down from the larger side: 640 lies between 512
    // and 1024, so level 9 is the last. A request n fits while 2 to the power n is no more than
    // the larger side: for 256, 8 passes and 9 (512) fails. The 1 x 1 row shows that a request is
    // checked in automatic mode too, since 2 is more than 1.
    const Case cases[] = {
        {4, 4, 0, true, ZE_RESULT_NO_ERROR, 2},
        {1, 1, 1, true, ZE_RESULT_ARGUMENT_OUT_OF_RANGE, 0},
        {2, 1, 1, true, ZE_RESULT_NO_ERROR, 1},
        {256, 64, 8, false, ZE_RESULT_NO_ERROR, 8},
        {256, 64, 9, false, ZE_RESULT_ARGUMENT_OUT_OF_RANGE, 0},
        {64, 64, 3, false, ZE_RESULT_NO_ERROR, 3},
        {640, 480, 0, true, ZE_RESULT_NO_ERROR, 9},
        {0, 0, 0, true, ZE_RESULT_NO_ERROR, 0},
        // 2 to the power 32 and more never fits, whatever the shift gives.
        {0xFFFFFFFFu, 1, 32, false, ZE_RESULT_ARGUMENT_OUT_OF_RANGE, 0},
        {0xFFFFFFFFu, 1, 33, false, ZE_RESULT_ARGUMENT_OUT_OF_RANGE, 0},
        {0xFFFFFFFFu, 1, 31, false, ZE_RESULT_NO_ERROR, 31},
    };
    for (const Case& c : cases) {
        PTexture2D texture;
        // A new texture has the automatic flag set, so only the other cases need to change it.
        if (!c.automatic) {
            texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        }
        EXPECT_EQ(texture.setDimensions(c.width, c.height, format("RGBA8"), c.mips), c.result) << c.width << " " << c.mips;
        // Checked for refused calls too: the texture is new for each case, so a level of 0 there
        // means that the call wrote nothing.
        EXPECT_EQ(texture.m_maxMipLevel, c.maxMipLevel) << c.width << " " << c.mips;
        if (c.result == ZE_RESULT_NO_ERROR) {
            EXPECT_EQ(texture.m_width, c.width);
            EXPECT_EQ(texture.m_mipmapCount, c.mips);
            EXPECT_EQ(texture.m_format, format("RGBA8"));
        } else {
            EXPECT_EQ(texture.m_width, 0u) << "a refused call changes nothing";
            EXPECT_EQ(texture.m_format, getUnknownTextureFormat());
        }
    }
}

TEST(TextureDimensions, ARepeatedCallChangesNothingUntilTheMipCountIsRecomputed) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(16, 8, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    // The larger side is 16, 2 to the power 4.
    EXPECT_EQ(texture.m_maxMipLevel, 4u);
    // Changing the flag by itself recomputes nothing. The next call has the same size, format and
    // request, so it too keeps the old level of 4.
    texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    ASSERT_EQ(texture.setDimensions(16, 8, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_maxMipLevel, 4u) << "same arguments: untouched";
    texture.updateMipCount();
    // With the automatic flag gone the request of 0 counts as it stands, which leaves the top
    // level only.
    EXPECT_EQ(texture.m_maxMipLevel, 0u);
    ASSERT_EQ(texture.setDimensions(16, 8, format("DXT1"), 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_format, format("DXT1")) << "a new format counts as a change";
}

TEST(TextureDimensions, TheDepthOfA3DTextureJoinsOnlyTheAutomaticChain) {
    PTexture3D texture;
    // A request is measured against width and height alone: 2 to the power 3 is 8, more than 4,
    // and the depth of 64 doesn't help.
    EXPECT_EQ(texture.setDimensions(4, 4, 64, format("RGBA8"), 3), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(texture.m_depth, 0u);
    ASSERT_EQ(texture.setDimensions(4, 4, 64, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    // With no request the automatic chain counts the depth: 64 is 2 to the power 6, although width
    // and height alone would give 2.
    EXPECT_EQ(texture.m_maxMipLevel, 6u);
    EXPECT_EQ(texture.m_depth, 64u);
    texture.m_textureFlags = 0;
    // The request 2 just fits, since 2 to the power 2 equals the side of 4.
    ASSERT_EQ(texture.setDimensions(4, 4, 32, format("RGBA8"), 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_maxMipLevel, 2u);
}

TEST(TextureFormatName, NamesTheFormatAndReadsNullAsUnknown) {
    PTextureCubeMap cube;
    EXPECT_STREQ(cube.getFormatName(), "UNKNOWN");
    cube.m_format = format("DEPTH24S8");
    EXPECT_STREQ(cube.getFormatName(), "DEPTH24S8");
    // A null format is a state the getters must bear: getFormatName and getFormat both answer with
    // the unknown format, so callers get no null from either.
    cube.m_format = nullptr;
    EXPECT_STREQ(cube.getFormatName(), "UNKNOWN");
    EXPECT_EQ(cube.getFormat(), getUnknownTextureFormat());
}

TEST(TextureCheckerPattern, GreenWhereTheCoordinatesSumEvenAndMagentaElsewhere) {
    // Four rows of 20 bytes: 16 bytes for four pixels and 4 bytes of padding. The zeros let the
    // last check see a write into the padding.
    std::uint8_t pixels[4 * 20] = {};
    fillCheckerPattern(pixels, 4, 4, 20);
    const std::uint8_t green[4] = {0, 255, 0, 255};
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    EXPECT_EQ(std::memcmp(pixels, green, 4), 0);
    // Byte 4 is pixel (1, 0), whose sum of 1 is odd. Byte 20 starts row 1, so (0, 1) is odd as
    // well, and byte 24 is (1, 1) with the even sum 2.
    EXPECT_EQ(std::memcmp(pixels + 4, magenta, 4), 0);
    EXPECT_EQ(std::memcmp(pixels + 20, magenta, 4), 0) << "(0, 1) on the next row";
    EXPECT_EQ(std::memcmp(pixels + 20 + 4, green, 4), 0);
    // Byte 16 is the first one after the four pixels of row 0.
    EXPECT_EQ(pixels[16], 0) << "the row's padding is left alone";
}

class TextureWrites : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override { ASSERT_EQ(makeDevice(16, 16, 1, nullptr), ZE_RESULT_NO_ERROR); }

    // The bytes of one level of a copy, read through a staging texture.
    std::vector<std::uint8_t> readBack(PTexture2D& texture, std::uint32_t copy, std::uint32_t level) {
        PDeviceContextLockGuard lock;
        // A copy of the description, so the changes below leave the texture's own record alone.
        D3D11_TEXTURE2D_DESC description = texture.m_description;
        // The staging texture has just the wanted level as its only one. Level 1 of a 4 x 4
        // texture makes it 2 x 2, and the limit of 1 keeps a side from reaching 0.
        description.Width = std::max(1u, description.Width >> level);
        description.Height = std::max(1u, description.Height >> level);
        description.MipLevels = 1;
        description.Usage = D3D11_USAGE_STAGING;
        description.BindFlags = 0;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ID3D11Texture2D* staging = nullptr;
        EXPECT_EQ(ri().m_device->CreateTexture2D(&description, nullptr, &staging), S_OK);
        // The level serves directly as the source subresource index, which holds because a 2D
        // texture here has one array slice. The null box copies the whole level.
        ri().m_context->CopySubresourceRegion(staging, 0, 0, 0, 0, texture.getTexture(copy), level, nullptr);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(ri().m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        // Sized for 4 bytes a texel, so the helper suits RGBA8 textures and not block-compressed
        // ones.
        std::vector<std::uint8_t> bytes(description.Width * 4 * description.Height);
        for (UINT row = 0; row < description.Height; ++row) {
            std::memcpy(bytes.data() + row * description.Width * 4,
                        static_cast<const std::uint8_t*>(mapped.pData) + row * mapped.RowPitch, description.Width * 4);
        }
        ri().m_context->Unmap(staging, 0);
        staging->Release();
        return bytes;
    }
};

TEST_F(TextureWrites, TheNextCopyIsMappedWrittenAndMadeCurrent) {
    PTexture2D texture;
    // The copy count is set before creation, so that both copies get a texture.
    ASSERT_EQ(texture.m_buffers.setCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.setDimensions(4, 4, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    PTextureMapping mapping{};
    // A start value that is no valid index proves that the call writes the index.
    std::uint32_t copy = 99;
    ASSERT_EQ(texture.mapNextCopy(mapping, &copy), ZE_RESULT_NO_ERROR);
    // Copy 0 is current at first, so the next is (0 + 1) mod 2 = 1. The current index moves only
    // at the unmap, which the check after it confirms.
    EXPECT_EQ(copy, 1u);
    EXPECT_EQ(texture.m_mapState, PTextureCommonBase::kMapStateWriting);
    ASSERT_EQ(mapping.m_levelCount, 1u) << "automatic mipmaps: the top level only";
    fillCheckerPattern(mapping.m_levels[0], 4, 4, mapping.m_rowPitches[0]);
    ASSERT_EQ(texture.unmapCopy(copy), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_currentBuffer, 1u);
    EXPECT_EQ(texture.m_mapState, 0);
    std::vector<std::uint8_t> bytes = readBack(texture, 1, 0);
    // Byte 1 is the green channel of pixel (0, 0). Bytes 4 and 5 are red and green of pixel (1,
    // 0), which magenta sets to 255 and 0.
    EXPECT_EQ(bytes[1], 255) << "(0, 0) green";
    EXPECT_EQ(bytes[4], 255) << "(1, 0) magenta";
    EXPECT_EQ(bytes[5], 0);
    ASSERT_EQ(texture.mapNextCopy(mapping, &copy), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy, 0u) << "wraps at the copy count";
    // The copy is unmapped again because destroying a texture that is still mapped logs an error.
    EXPECT_EQ(texture.unmapCopy(copy), ZE_RESULT_NO_ERROR);
}

TEST_F(TextureWrites, AFailedCreationLeavesTheTextureUncreatedAndIsTriedAgain) {
    // Larger than the device allows: refused; a fitting size then creates.
    PTexture2D texture;
    // setDimensions knows no device limits and takes a width of 65536. Direct3D 11 stops at 16384
    // for 2D and cube textures and at 2048 for a 3D texture's depth, so the refusal comes at
    // creation.
    ASSERT_EQ(texture.setDimensions(0x10000, 4, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    EXPECT_NE(texture.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(texture.isCreated());
    ASSERT_EQ(texture.setDimensions(4, 4, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    // The same object is used again, so the failed attempt must have left nothing behind that
    // blocks a second one.
    EXPECT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(texture.isCreated());

    PTexture3D volume;
    ASSERT_EQ(volume.setDimensions(4, 4, 0x10000, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    EXPECT_NE(volume.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(volume.isCreated());
    PTextureCubeMap cube;
    cube.m_size = 0x10000;
    cube.m_format = format("RGBA8");
    EXPECT_NE(cube.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(cube.isCreated());
}

TEST_F(TextureWrites, MapRefusesMissingCopiesAndCopiesWithoutTexture) {
    PTexture2D texture;
    PTextureMapping mapping{};
    // The index is judged before the texture: on this uncreated texture index 1 is out of range,
    // while index 0 exists and reports the lack of a texture.
    EXPECT_EQ(texture.map(1, mapping), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(texture.map(0, mapping), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(texture.unmap(0), ZE_RESULT_NOT_INITIALIZED);
    std::uint32_t copy = 0;
    EXPECT_EQ(texture.mapNextCopy(mapping, &copy), ZE_RESULT_NOT_INITIALIZED);
    // If the writing state stayed set after the failure, the destructor would take the texture for
    // a mapped one and log an error.
    EXPECT_EQ(texture.m_mapState, 0) << "a failed map leaves the texture unmapped";
}

TEST_F(TextureWrites, ATextureWithoutCpuAccessIsWrittenThroughMainMemoryWithAWarning) {
    PTexture2D texture;
    texture.m_textureFlags = 0;
    ASSERT_EQ(texture.setDimensions(4, 4, format("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    ZizuzTest::RecordingSink sink;
    PTextureMapping mapping{};
    ASSERT_EQ(texture.map(0, mapping), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mapping.m_levelCount, 2u);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].find("Performance warning: mapping 2D texture"), std::string::npos);
    EXPECT_EQ(mapping.m_rowPitches[1], 8u);
    // Level 1 is 2 x 2 texels: two rows of 8 bytes. It is written before level 0 to no effect on
    // the result, since both levels go to the device at the unmap.
    std::memset(mapping.m_levels[1], 0x7F, 8 * 2);
    fillCheckerPattern(mapping.m_levels[0], 4, 4, mapping.m_rowPitches[0]);
    ASSERT_EQ(texture.unmap(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(readBack(texture, 0, 1), std::vector<std::uint8_t>(16, 0x7F));
    // Byte 4 is the red channel of pixel (1, 0), magenta in the pattern.
    EXPECT_EQ(readBack(texture, 0, 0)[4], 255);
}

TEST_F(TextureWrites, AWriterOffTheRenderThreadWaitsForTheCopysPendingUses) {
    PTexture2D texture;
    ASSERT_EQ(texture.m_buffers.setCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.setDimensions(4, 4, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    // Copy 0 is current, so copy 1 is the one mapNextCopy will choose and its counter is the one
    // that must hold the call up.
    std::int32_t& uses = texture.getBuffer(1)->m_useCount;
    // Set before the thread starts, so this plain write can't race with the atomic store there.
    uses = 1;
    std::atomic<bool> lowered{false};
    std::thread renderer([&] {
        // The pause gives the main thread time to reach its wait while the counter is still 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The flag is raised before the counter falls. In the other order the waiting thread could
        // go on and test the flag before it was set.
        lowered = true;
        std::atomic_ref<std::int32_t>(uses).store(0);
    });
    PTextureMapping mapping{};
    std::uint32_t copy = 0;
    ASSERT_EQ(texture.mapNextCopy(mapping, &copy), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(lowered) << "mapped only after the counter fell to 0";
    // The thread uses locals by reference, so it must end before they go out of scope.
    renderer.join();
    EXPECT_EQ(texture.unmapCopy(copy), ZE_RESULT_NO_ERROR);
}

TEST_F(TextureWrites, DestroyingAMappedTextureLogsTheError) {
    // Declared outside the inner block so that it outlives the texture, whose destructor writes
    // the line this test looks for.
    ZizuzTest::RecordingSink sink;
    {
        PTexture2D texture;
        ASSERT_EQ(texture.setDimensions(4, 4, format("RGBA8"), 0), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
        PTextureMapping mapping{};
        std::uint32_t copy = 0;
        ASSERT_EQ(texture.mapNextCopy(mapping, &copy), ZE_RESULT_NO_ERROR);
    }
    // A fatal check, because back() on an empty list is undefined.
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines().back(), "A PTextureCommonBase object is being destroyed whilst still mapped");
    EXPECT_EQ(sink.levels().back(), 3u);
}

}  // namespace
