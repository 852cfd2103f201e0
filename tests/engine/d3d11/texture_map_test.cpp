// CPU maps of 3D textures and cube maps, reads of 2D textures and the 2D
// copy count on the null device, read back through the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;

// Writes known bytes into cube maps, 3D textures, 2D textures and a 2D array, then compares them
// with what the device holds. Most tests go through the engine's own sequence of setting the size,
// creating, mapping, writing and unmapping, and that order matters because a map before creation
// is refused. The fixture makes a fresh 16 x 16 device and empties the command log, so a test can
// count the commands it caused. Device contents come back through a staging copy that shares no
// code path with the engine's mapping, except where the engine's own read mapping is under test.
PTextureFormatBase* rgba8() {
    return findBuiltInTextureFormat("RGBA8");
}

// The description as a staging texture the CPU reads.
template <class Description>
Description& readable(Description& description) {
    // Only the access fields change: size, format, mip and slice counts stay as GetDesc gave them,
    // which CopyResource needs, since it copies between resources of matching layout. Direct3D 11
    // refuses a staging resource with bind flags, and the mipmap generation flag needs bindings
    // that are gone here.
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    description.MiscFlags = 0;
    return description;
}

class TextureMaps : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // device.
        ASSERT_EQ(makeDevice(16, 16, 1, nullptr), ZE_RESULT_NO_ERROR);
        // Device creation may leave commands behind. Dropping them lets a later count or
        // last-command lookup speak for the test alone.
        log()->clear();
    }

    // Subresource bytes of any texture, rows packed, through a staging copy of
    // the whole resource.
    std::vector<std::uint8_t> readSubresource(ID3D11Resource* resource, UINT subresource, UINT rowBytes, UINT rows,
                                              UINT slices = 1) {
        PDeviceContextLockGuard lock;
        ID3D11Resource* staging = nullptr;
        D3D11_RESOURCE_DIMENSION dimension{};
        resource->GetType(&dimension);
        // A cube map takes the second branch, being a 2D texture with six array slices. Everything
        // that is not 3D is cast to a 2D texture, so callers must pass no buffer or 1D texture.
        if (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
            D3D11_TEXTURE3D_DESC description{};
            static_cast<ID3D11Texture3D*>(resource)->GetDesc(&description);
            // The checks in this helper are EXPECT and not ASSERT because ASSERT returns without a
            // value, which a function returning a vector can't do.
            EXPECT_EQ(ri().m_device->CreateTexture3D(&readable(description), nullptr,
                                                     reinterpret_cast<ID3D11Texture3D**>(&staging)),
                      S_OK);
        } else {
            D3D11_TEXTURE2D_DESC description{};
            static_cast<ID3D11Texture2D*>(resource)->GetDesc(&description);
            EXPECT_EQ(ri().m_device->CreateTexture2D(&readable(description), nullptr,
                                                     reinterpret_cast<ID3D11Texture2D**>(&staging)),
                      S_OK);
        }
        // The vector starts as zeros at its full size, so a failed staging creation returns bytes
        // of the right length and the caller's comparison fails instead of a null pointer being
        // used.
        std::vector<std::uint8_t> bytes(std::size_t{rowBytes} * rows * slices);
        if (staging == nullptr) {
            return bytes;
        }
        // All subresources are copied, so the index the caller gave names the same level and slice
        // in the staging copy.
        ri().m_context->CopyResource(staging, resource);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(ri().m_context->Map(staging, subresource, D3D11_MAP_READ, 0, &mapped), S_OK);
        for (UINT slice = 0; slice < slices; ++slice) {
            for (UINT row = 0; row < rows; ++row) {
                // The mapped side steps by the device's pitches, which may hold padding, and the
                // result side by packed rows. Slice 1, row 2 of a level with 4 rows of 16 bytes
                // lands at (1 * 4 + 2) * 16 = 96.
                std::memcpy(bytes.data() + (std::size_t{slice} * rows + row) * rowBytes,
                            static_cast<const std::uint8_t*>(mapped.pData) + slice * mapped.DepthPitch + row * mapped.RowPitch,
                            rowBytes);
            }
        }
        ri().m_context->Unmap(staging, subresource);
        staging->Release();
        return bytes;
    }
};

TEST_F(TextureMaps, ACubeMapIsWrittenFaceByFaceInFaceMajorOrder) {
    PTextureCubeMap cube;
    cube.m_textureFlags = 0;
    cube.m_format = rgba8();
    // The cube's fields are filled by hand, so the highest level has to be given as well. A side
    // of 4 with highest level 1 means two levels, 4 x 4 and 2 x 2, which the description check
    // below confirms.
    cube.m_size = 4;
    cube.m_mipmapCount = 1;
    cube.m_maxMipLevel = 1;
    ASSERT_EQ(cube.createResources(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(cube.m_description.MipLevels, 2u);
    ZizuzTest::RecordingSink sink;
    PCubeMapMapping mapping{};
    ASSERT_EQ(cube.map(0, mapping), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(sink.lines().empty()) << "cube maps warn of nothing";
    ASSERT_EQ(mapping.m_levelCount, 2u);
    EXPECT_EQ(mapping.m_rowPitches[0], 16u);
    EXPECT_EQ(mapping.m_rowPitches[1], 8u);
    // Each face and level gets its own value, 0x10 to 0x15 and 0x80 to 0x85, so swapped faces or
    // levels show. At 4 bytes a texel, level 0 is 4 * 4 * 4 = 64 bytes and level 1 is 2 * 2 * 4 =
    // 16.
    for (std::uint32_t face = 0; face < 6; ++face) {
        std::memset(mapping.m_faces[0][face], 0x10 + face, 64);
        std::memset(mapping.m_faces[1][face], 0x80 + face, 16);
    }
    EXPECT_EQ(mapping.m_faces[1][0], mapping.m_faces[0][0] + 64) << "each face holds its levels";
    // Face 1 starts after both levels of face 0: 64 + 16 = 80 bytes.
    EXPECT_EQ(mapping.m_faces[0][1], mapping.m_faces[0][0] + 80);
    // Cleared right before the unmap, so the uploads collected below are the unmap's own.
    log()->clear();
    ASSERT_EQ(cube.unmap(0), ZE_RESULT_NO_ERROR);
    std::vector<std::uint32_t> subresources;
    for (std::size_t index = 0; index < log()->size(); ++index) {
        if ((*log())[index].kind == NullCommandKind::UpdateSubresource) {
            subresources.push_back((*log())[index].args[0]);
        }
    }
    // Direct3D numbers a subresource as level + slice * level count. With two levels, face 2 level
    // 1 is 1 + 2 * 2 = 5, so the rising sequence means that both levels of a face go up before the
    // next face begins.
    EXPECT_EQ(subresources, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (std::uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(readSubresource(cube.getTexture(0), face * 2, 16, 4), std::vector<std::uint8_t>(64, 0x10 + face))
            << face;
        EXPECT_EQ(readSubresource(cube.getTexture(0), face * 2 + 1, 8, 2), std::vector<std::uint8_t>(16, 0x80 + face))
            << face;
    }
    PCubeMapMapping again{};
    ASSERT_EQ(cube.map(0, again), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(again.m_faces[0][0], mapping.m_faces[0][0]) << "the image is kept between maps";
    // The cube has a single copy, so index 1 is past the end. The uncreated cube below fails
    // differently: its index 0 is valid but has no texture behind it.
    EXPECT_EQ(cube.map(1, again), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    PTextureCubeMap uncreated;
    EXPECT_EQ(uncreated.map(0, again), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(uncreated.unmap(0), ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(TextureMaps, A3DTextureWithoutCpuAccessIsWrittenSliceBySliceWithItsWarning) {
    PTexture3D volume;
    // With no flags the highest level comes from the request alone: 1, so two levels.
    volume.m_textureFlags = 0;
    ASSERT_EQ(volume.setDimensions(4, 4, 2, rgba8(), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(volume.createResources(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(volume.m_description.CPUAccessFlags, 0u) << "two levels make a default texture";
    // The sink is made after creation, so the single line expected below is the map's warning.
    ZizuzTest::RecordingSink sink;
    PTextureMapping mapping{};
    ASSERT_EQ(volume.map(0, mapping), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0],
              "Performance warning: mapping 3D texture that was not created with D3D11_CPU_ACCESS_WRITE flag specified "
              "- main memory buffer will be allocated.\n");
    ASSERT_EQ(mapping.m_levelCount, 2u);
    EXPECT_EQ(mapping.m_rowPitches[0], 16u);
    EXPECT_EQ(mapping.m_depthPitches[0], 64u);
    // Level 0 takes 4 * 4 texels * 4 bytes * 2 slices = 128 bytes, so level 1 follows at that
    // offset.
    EXPECT_EQ(mapping.m_levels[1], mapping.m_levels[0] + 128) << "level 0 holds both depth slices";
    EXPECT_EQ(mapping.m_levels[2], nullptr) << "entries past the levels are zero";
    std::memset(mapping.m_levels[0], 0x11, 64);
    // The second depth slice starts one depth pitch, 64 bytes, into level 0.
    std::memset(mapping.m_levels[0] + 64, 0x22, 64);
    std::memset(mapping.m_levels[1], 0x33, 16);
    ASSERT_EQ(volume.unmap(0), ZE_RESULT_NO_ERROR);
    std::vector<std::uint8_t> expected(64, 0x11);
    expected.insert(expected.end(), 64, 0x22);
    ID3D11Resource* texture = volume.getBuffer(0)->m_texture;
    EXPECT_EQ(readSubresource(texture, 0, 16, 4, 2), expected);
    // Depth halves along with the sides, so level 1 is 2 x 2 x 1: one slice of two 8-byte rows.
    EXPECT_EQ(readSubresource(texture, 1, 8, 2, 1), std::vector<std::uint8_t>(16, 0x33));
}

TEST_F(TextureMaps, A3DTextureWithOneLevelIsMappedDirectly) {
    PTexture3D volume;
    // The flags keep their default and the mip request is 0, while a 2 x 2 x 2 volume could have
    // two levels. Direct3D 11 allows a dynamic texture only one level, which is what makes the
    // direct map possible.
    ASSERT_EQ(volume.setDimensions(2, 2, 2, rgba8(), 0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(volume.createResources(), ZE_RESULT_NO_ERROR);
    ASSERT_NE(volume.m_description.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE, 0u);
    ZizuzTest::RecordingSink sink;
    PTextureMapping mapping{};
    ASSERT_EQ(volume.map(0, mapping), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(sink.lines().empty());
    const Platform::D3D11::NullCommand* map = log()->last(NullCommandKind::Map);
    ASSERT_NE(map, nullptr);
    // A dynamic texture is mapped for writing with discard, which leaves the old contents
    // undefined. That is why the loop below writes each row of both slices.
    EXPECT_EQ(map->args[1], static_cast<std::uint32_t>(D3D11_MAP_WRITE_DISCARD));
    ASSERT_NE(mapping.m_levels[0], nullptr);
    for (std::uint32_t slice = 0; slice < 2; ++slice) {
        for (std::uint32_t row = 0; row < 2; ++row) {
            // This pointer is the device's memory, so rows and slices must be stepped by the
            // returned pitches and not by the 8 bytes a row of two texels fills.
            std::memset(mapping.m_levels[0] + slice * mapping.m_depthPitches[0] + row * mapping.m_rowPitches[0],
                        0x40 + slice, 8);
        }
    }
    ASSERT_EQ(volume.unmap(0), ZE_RESULT_NO_ERROR);
    // Counted before the read-back, because readSubresource unmaps a staging texture through the
    // same context.
    EXPECT_EQ(log()->count(NullCommandKind::Unmap), 1u);
    std::vector<std::uint8_t> expected(16, 0x40);
    expected.insert(expected.end(), 16, 0x41);
    EXPECT_EQ(readSubresource(volume.getBuffer(0)->m_texture, 0, 8, 2, 2), expected);
}

TEST_F(TextureMaps, A2DTextureIsReadThroughOneStagingCopy) {
    PTexture2D texture;
    texture.m_textureFlags = 0;
    ASSERT_EQ(texture.setDimensions(4, 4, rgba8(), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    // Creation alone makes no staging texture, so there is nothing to unmap until the first
    // mapForRead.
    EXPECT_EQ(texture.unmapAfterRead(0), ZE_RESULT_NOT_INITIALIZED) << "never read-mapped";
    PTextureMapping write{};
    ASSERT_EQ(texture.map(0, write), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(write.m_levelCount, 2u);
    // Both levels are filled in one run each, 4 * 4 * 4 = 64 and 2 * 2 * 4 = 16 bytes. This relies
    // on the packed rows of the main memory image.
    std::memset(write.m_levels[0], 0x5A, 64);
    std::memset(write.m_levels[1], 0xA5, 16);
    ASSERT_EQ(texture.unmap(0), ZE_RESULT_NO_ERROR);

    PTextureMapping read{};
    ASSERT_EQ(texture.mapForRead(0, read), ZE_RESULT_NO_ERROR);
    ID3D11Texture2D* staging = texture.getBuffer(0)->m_stagingTexture;
    ASSERT_NE(staging, nullptr);
    D3D11_TEXTURE2D_DESC description{};
    staging->GetDesc(&description);
    EXPECT_EQ(description.Usage, D3D11_USAGE_STAGING);
    EXPECT_EQ(description.BindFlags, 0u);
    EXPECT_EQ(description.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE));
    ASSERT_EQ(read.m_levelCount, 2u);
    EXPECT_EQ(read.m_levels[0][0], 0x5A);
    // The last bytes of both levels are checked through the returned pitches: row 3, byte 15 of
    // the 4 x 4 level here, and row 1, byte 7 of the 2 x 2 level next.
    EXPECT_EQ(read.m_levels[0][read.m_rowPitches[0] * 3 + 15], 0x5A);
    EXPECT_EQ(read.m_levels[1][read.m_rowPitches[1] + 7], 0xA5);
    ASSERT_EQ(texture.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
    PTextureMapping again{};
    ASSERT_EQ(texture.mapForRead(0, again), ZE_RESULT_NO_ERROR);
    // The same pointer after a second read map shows that the staging texture is kept with its
    // copy and used again.
    EXPECT_EQ(texture.getBuffer(0)->m_stagingTexture, staging) << "made once";
    ASSERT_EQ(texture.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.mapForRead(1, again), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    texture.releaseResources();
    // The copy's entry outlives the release and can still be asked for; its staging texture and
    // main memory image are gone and read as null.
    EXPECT_EQ(texture.getBuffer(0)->m_stagingTexture, nullptr);
    EXPECT_EQ(texture.getBuffer(0)->m_mainMemoryBuffer, nullptr);
}

TEST_F(TextureMaps, TheMainMemoryImageOfA2DTextureIsKeptUntilTheRelease) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(4, 4, rgba8(), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    PTextureMapping first{};
    ASSERT_EQ(texture.map(0, first), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.unmap(0), ZE_RESULT_NO_ERROR);
    EXPECT_NE(texture.getBuffer(0)->m_mainMemoryBuffer, nullptr);
    PTextureMapping second{};
    ASSERT_EQ(texture.map(0, second), ZE_RESULT_NO_ERROR);
    // The unmap keeps the buffer, so the second map hands out the same address.
    EXPECT_EQ(second.m_levels[0], first.m_levels[0]);
    ASSERT_EQ(texture.unmap(0), ZE_RESULT_NO_ERROR);
}

TEST_F(TextureMaps, TheCopyCountOfA2DTextureIsNeverZero) {
    PTexture2D texture;
    // Zero is refused and the earlier count of one stays, so the texture still has a copy 0.
    EXPECT_EQ(texture.setBufferCount(0), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(texture.m_buffers.loopCount(), 1u);
    ASSERT_EQ(texture.setBufferCount(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.setDimensions(2, 2, rgba8(), 0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    // Three copies have the indices 0 to 2. Asking for index 3 gives null and not an error code.
    EXPECT_NE(texture.getTexture(2), nullptr);
    EXPECT_EQ(texture.getTexture(3), nullptr);
}

TEST_F(TextureMaps, AnAutomaticMipmapTargetMapsItsTopLevelAndReadsThroughASingleSampledCopy) {
    PTexture2D texture;
    texture.m_textureFlags = PTextureCommonBase::kFlagRenderTarget | PTextureCommonBase::kFlagAutomaticMipmaps;
    ASSERT_EQ(texture.setDimensions(8, 8, rgba8(), 3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    // A side of 8 gives the levels 8, 4, 2 and 1, so the highest level is 3 and the count 4.
    ASSERT_EQ(texture.m_description.MipLevels, 4u);
    EXPECT_NE(texture.m_description.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS, 0u);
    PTextureMapping mapping{};
    ASSERT_EQ(texture.map(0, mapping), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mapping.m_levelCount, 1u) << "the device makes the other levels";
    EXPECT_EQ(mapping.m_levels[1], nullptr);
    ASSERT_EQ(texture.unmap(0), ZE_RESULT_NO_ERROR);
    PTextureMapping read{};
    ASSERT_EQ(texture.mapForRead(0, read), ZE_RESULT_NO_ERROR);
    D3D11_TEXTURE2D_DESC staging{};
    texture.getBuffer(0)->m_stagingTexture->GetDesc(&staging);
    EXPECT_EQ(staging.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS, 0u) << "a staging copy makes no mipmaps";
    EXPECT_EQ(staging.SampleDesc.Count, 1u);
    ASSERT_EQ(texture.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
}

TEST_F(TextureMaps, ANonSquareArrayLaysOutItsSmallestLevels) {
    PTexture2DArray array;
    array.m_textureFlags = 0;
    array.m_format = rgba8();
    array.m_width = 256;
    array.m_height = 64;
    array.m_slices = 2;
    array.m_mipmapCount = 8;
    // 256 is 2 to the power 8, so level 8 is the last and each slice has nine levels.
    array.m_maxMipLevel = 8;
    // Each slice's levels one after another; every texel holds its slice,
    // level and index.
    std::vector<std::uint8_t> image;
    for (std::uint32_t slice = 0; slice < 2; ++slice) {
        for (std::uint32_t level = 0; level < 9; ++level) {
            // The height reaches 1 at level 6 while the width goes on halving, so both are held at
            // 1 or more. Level 7 is max(1, 2) * max(1, 0) = 2 texels; without the limit it would
            // have none and later data would shift.
            const std::uint32_t texels = std::max(1u, 256u >> level) * std::max(1u, 64u >> level);
            for (std::uint32_t texel = 0; texel < texels; ++texel) {
                // The texel index is cut to 8 bits and repeats in the large levels. The levels
                // read back below have at most four texels, so their indices are exact.
                image.insert(image.end(), {static_cast<std::uint8_t>(slice), static_cast<std::uint8_t>(level),
                                           static_cast<std::uint8_t>(texel), 0xFF});
            }
        }
    }
    ASSERT_EQ(array.create(image.data(), true, false, false), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(array.m_description.MipLevels, 9u);
    ID3D11Resource* texture = array.getBuffer(0)->m_texture;
    // Slice 1 starts at subresource 9, after the nine levels of slice 0, so its level 7 is 9 + 7 =
    // 16. Two texels make a row of 8 bytes.
    EXPECT_EQ(readSubresource(texture, 9 + 7, 8, 1), (std::vector<std::uint8_t>{1, 7, 0, 0xFF, 1, 7, 1, 0xFF}))
        << "level 7 is 2 x 1";
    EXPECT_EQ(readSubresource(texture, 9 + 8, 4, 1), (std::vector<std::uint8_t>{1, 8, 0, 0xFF})) << "level 8 is 1 x 1";
    EXPECT_EQ(readSubresource(texture, 6, 16, 1), (std::vector<std::uint8_t>{0, 6, 0, 0xFF, 0, 6, 1, 0xFF, 0, 6, 2, 0xFF,
                                                                              0, 6, 3, 0xFF}))
        << "level 6 of slice 0 is 4 x 1";
}

}  // namespace
