// Depth and stencil texels on both devices: clears, initial data, staging
// copies and regions read back in Direct3D's interleaved layout for each
// depth format (odd sizes and mip levels put subresources at offsets that
// are not 4-byte aligned).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/d3d11/both_devices_fixture.h"

namespace {

using D3D11Test::Ref;

// Round-trips depth and stencil texels through staging textures for a table of four formats and
// compares them with values computed on the CPU. The first two tests loop over the table and use a
// texture of two mip levels and two slices, numbered slice by slice; the pattern functions build
// the expected bytes and the fixture's helpers copy a texture out and unpack its rows. A last test
// checks that region copies into a staging texture leave the other texels as they were. A staging
// texture is unmapped again before it takes part in a copy.
struct DepthFormat {
    const char* name;
    DXGI_FORMAT format;
    // The size of the interleaved texel, stencil and padding included: 8 for D32_FLOAT_S8X24_UINT,
    // with 4 bytes of depth, 1 of stencil and 3 unused.
    UINT bytes;
    UINT depthBits;  // 0 for a float depth
    bool stencil;
};

// The depthBits column steers the tests: 16 and 24 select integer codes, 0 a comparison of floats.
// The stencil byte sits at offset 3 in the 24-bit format and at offset 4 in the 8-byte one.
const DepthFormat kFormats[] = {
    {"D16_UNORM", DXGI_FORMAT_D16_UNORM, 2, 16, false},
    {"D24_UNORM_S8_UINT", DXGI_FORMAT_D24_UNORM_S8_UINT, 4, 24, true},
    {"D32_FLOAT", DXGI_FORMAT_D32_FLOAT, 4, 0, false},
    {"D32_FLOAT_S8X24_UINT", DXGI_FORMAT_D32_FLOAT_S8X24_UINT, 8, 0, true},
};

// Level 0 is 5 x 3 and level 1 is 2 x 1. With 2-byte texels level 0 takes 30 bytes, so tightly
// packed data after it begins off a 4-byte boundary.
constexpr UINT kWidth = 5;
constexpr UINT kHeight = 3;
constexpr UINT kMips = 2;
// Subresource s is mip s % kMips of slice s / kMips, four in total; the helpers below depend on
// that numbering.
constexpr UINT kSlices = 2;

// Texel i of subresource s of the test pattern, in Direct3D's layout.
void patternTexel(const DepthFormat& format, UINT s, UINT i, std::uint8_t* texel) {
    // The three padding bytes of the 8-byte format are never written below, yet they are compared,
    // so they have to start at zero.
    std::memset(texel, 0, format.bytes);
    // Wraps at 256: texel 14 of subresource 0 gives 519 - 512 = 7. The s term makes the same texel
    // differ between subresources, so mixed-up levels or slices are noticed.
    const std::uint8_t stencil = static_cast<std::uint8_t>(i * 37 + s * 5 + 1);
    if (format.depthBits == 16) {
        // Fits in 16 bits without wrapping: the largest value is 14 * 2111 + 2 * 7 = 29568.
        const std::uint16_t depth = static_cast<std::uint16_t>(i * 2111 + s * 7);
        std::memcpy(texel, &depth, 2);
    } else if (format.depthBits == 24) {
        // Depth goes into the low 24 bits and stencil into the top byte. The mask keeps a large
        // depth out of the stencil; the biggest one here, 14 * 524287 + 26, stays below it anyway.
        const std::uint32_t value = ((i * 524287u + s * 13u) & 0xFFFFFFu) | (static_cast<std::uint32_t>(stencil) << 24);
        std::memcpy(texel, &value, 4);
    } else {
        // Sums of 64ths and 256ths are exact in a float and stay between 0 and 1, so the bytes can
        // be compared without a tolerance.
        const float depth = static_cast<float>(i + 1) / 64.0f + static_cast<float>(s) / 256.0f;
        std::memcpy(texel, &depth, 4);
        if (format.stencil) {
            texel[4] = stencil;
        }
    }
}

class DepthTexels : public D3D11Test::BothDevices {
protected:
    static D3D11_TEXTURE2D_DESC depthDesc(const DepthFormat& format) {
        return texture2D(kWidth, kHeight, format.format, kMips, kSlices, D3D11_BIND_DEPTH_STENCIL);
    }

    // A staging twin of the texture with every subresource copied in.
    Ref<ID3D11Texture2D> stagingCopyOf(ID3D11Texture2D* texture, UINT access = D3D11_CPU_ACCESS_READ) {
        // Starting from the texture's own description keeps size, format, mips and slices equal,
        // which CopyResource demands.
        D3D11_TEXTURE2D_DESC desc;
        texture->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        // A staging resource may not have bind flags, so the depth-stencil flag has to go.
        desc.BindFlags = 0;
        desc.CPUAccessFlags = access;
        Ref<ID3D11Texture2D> staging;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. Callers
        // therefore test the returned reference before they use it.
        EXPECT_EQ(m_device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
        if (staging) {
            m_context->CopyResource(staging.get(), texture);
        }
        return staging;
    }

    // The subresource's texels, rows packed, as a map of the staging texture gives them.
    std::vector<std::uint8_t> mapped(ID3D11Texture2D* staging, UINT subresource, UINT texelBytes) {
        // Zeroed so that after a failed map the pointer is null; the function then returns zero
        // bytes instead of reading through it.
        D3D11_MAPPED_SUBRESOURCE map{};
        EXPECT_EQ(m_context->Map(staging, subresource, D3D11_MAP_READ, 0, &map), S_OK);
        // The remainder is the mip level, and each level halves the size down to at least 1: width
        // 5 becomes 2 and height 3 becomes 1.
        const UINT width = std::max(1u, kWidth >> (subresource % kMips));
        const UINT height = std::max(1u, kHeight >> (subresource % kMips));
        // The pitch has to be the tight one, with no rounding up: 5 * 2 = 10 bytes for D16_UNORM.
        EXPECT_EQ(map.RowPitch, width * texelBytes);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * texelBytes);
        if (map.pData != nullptr) {
            for (UINT row = 0; row < height; ++row) {
                // The source advances by the reported pitch and the result by the packed one, so
                // the rows are still read correctly if the expectation above fails.
                std::memcpy(&bytes[row * width * texelBytes], static_cast<const std::uint8_t*>(map.pData) + row * map.RowPitch,
                            width * texelBytes);
            }
        }
        m_context->Unmap(staging, subresource);
        return bytes;
    }

    // The pattern of every subresource, laid out as initial data.
    static std::vector<std::vector<std::uint8_t>> pattern(const DepthFormat& format) {
        std::vector<std::vector<std::uint8_t>> levels;
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            // 15 texels for level 0 and 2 for level 1.
            const UINT texels = std::max(1u, kWidth >> (s % kMips)) * std::max(1u, kHeight >> (s % kMips));
            std::vector<std::uint8_t> bytes(texels * format.bytes);
            for (UINT i = 0; i < texels; ++i) {
                patternTexel(format, s, i, &bytes[i * format.bytes]);
            }
            levels.push_back(bytes);
        }
        return levels;
    }
};

TEST_P(DepthTexels, ClearsReadBackInterleavedForEachSubresource) {
    for (const DepthFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        Ref<ID3D11Texture2D> depth;
        D3D11_TEXTURE2D_DESC desc = depthDesc(format);
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
            viewDesc.Format = format.format;
            viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
            // Mip, first slice, slice count: s = 3 selects mip 1 of slice 1. One view for each
            // subresource gives each its own clear value.
            viewDesc.Texture2DArray = {s % kMips, s / kMips, 1};
            Ref<ID3D11DepthStencilView> view;
            ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), &viewDesc, view.put()), S_OK);
            // Depths run from 0.125 to 0.5 and stencils from 0x40 to 0x43. The stencil flag is
            // passed for formats without stencil too; the checks below look at the stencil only
            // where there is one.
            m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.125f * static_cast<float>(s + 1),
                                             static_cast<UINT8>(0x40 + s));
        }
        Ref<ID3D11Texture2D> staging = stagingCopyOf(depth.get());
        ASSERT_TRUE(staging);
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            const std::vector<std::uint8_t> bytes = mapped(staging.get(), s, format.bytes);
            const double expected = 0.125 * (s + 1);
            for (std::size_t i = 0; i < bytes.size() / format.bytes; ++i) {
                const std::uint8_t* texel = &bytes[i * format.bytes];
                std::uint32_t raw = 0;
                // At most 4 bytes: a D16_UNORM texel fills the low two and leaves the upper ones
                // zero.
                std::memcpy(&raw, texel, std::min(format.bytes, 4u));
                if (format.depthBits != 0) {
                    // 2^bits - 1 is both the largest depth code and the mask for it: 65535 or
                    // 16777215.
                    const double scale = std::ldexp(1.0, static_cast<int>(format.depthBits)) - 1;
                    // The mask drops the stencil in the top byte. One code of tolerance allows
                    // either rounding: 0.125 * 65535 = 8191.875 may be stored as 8191 or 8192.
                    ASSERT_NEAR(static_cast<double>(raw & static_cast<std::uint32_t>(scale)), expected * scale, 1.0) << "subresource " << s << " texel " << i;
                } else {
                    float value = 0;
                    std::memcpy(&value, texel, 4);
                    // Multiples of 1/8 are exact in a float, so no tolerance is needed.
                    ASSERT_EQ(value, static_cast<float>(expected)) << "subresource " << s << " texel " << i;
                }
                if (format.depthBits == 24) {
                    ASSERT_EQ(texel[3], 0x40 + s) << "subresource " << s << " texel " << i;
                } else if (format.stencil) {
                    ASSERT_EQ(texel[4], 0x40 + s) << "subresource " << s << " texel " << i;
                    ASSERT_EQ(texel[5] | texel[6] | texel[7], 0) << "unused bytes stay zero";
                }
            }
        }
    }
}

TEST_P(DepthTexels, InitialDataAndStagingUploadsComeBackUnchanged) {
    for (const DepthFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        // data below holds pointers into these vectors, so they have to live until the texture has
        // been created.
        const std::vector<std::vector<std::uint8_t>> levels = pattern(format);
        std::vector<D3D11_SUBRESOURCE_DATA> data;
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            // One entry for each subresource, in subresource order, with the level's packed row
            // size as its pitch.
            data.push_back({levels[s].data(), std::max(1u, kWidth >> (s % kMips)) * format.bytes, 0});
        }
        D3D11_TEXTURE2D_DESC desc = depthDesc(format);
        Ref<ID3D11Texture2D> initial;
        ASSERT_EQ(m_device->CreateTexture2D(&desc, data.data(), initial.put()), S_OK);
        // The staging texture serves twice: it is read here and later becomes the source of the
        // upload.
        Ref<ID3D11Texture2D> readBack = stagingCopyOf(initial.get(), D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE);
        ASSERT_TRUE(readBack);
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            EXPECT_EQ(mapped(readBack.get(), s, format.bytes), levels[s]) << "initial data, subresource " << s;
        }
        // The same texels up from a staging texture into another depth texture and back.
        Ref<ID3D11Texture2D> uploaded;
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, uploaded.put()), S_OK);
        // Possible because mapped unmaps after each read; a mapped resource must not be used in a
        // copy.
        m_context->CopyResource(uploaded.get(), readBack.get());
        Ref<ID3D11Texture2D> again = stagingCopyOf(uploaded.get());
        ASSERT_TRUE(again);
        for (UINT s = 0; s < kMips * kSlices; ++s) {
            EXPECT_EQ(mapped(again.get(), s, format.bytes), levels[s]) << "staging upload, subresource " << s;
        }
    }
}

TEST_P(DepthTexels, RegionCopiesLeaveTheRestOfTheStagingTexture) {
    // A sampled texture of the R24G8 group is a depth image on the Vulkan device.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R24G8_TYPELESS);
    Ref<ID3D11Texture2D> depth;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    // The top byte is the stencil and the low three are the depth: 0x11223344 holds stencil 0x11
    // and depth 0x223344. No two values share a byte, so a swapped half or texel is visible.
    const std::uint32_t box[4] = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
    const D3D11_BOX update{1, 1, 0, 3, 3, 1};
    // The pitch of 8 is two 4-byte texels, the width of the box.
    m_context->UpdateSubresource(depth.get(), 0, &update, box, 8, 0);

    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    Ref<ID3D11Texture2D> staging;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    D3D11_MAPPED_SUBRESOURCE map{};
    ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_WRITE, 0, &map), S_OK);
    // A background that none of the box values contains. Filling 64 bytes in one go relies on rows
    // of 16 bytes.
    std::memset(map.pData, 0xAB, 4 * 4 * 4);
    m_context->Unmap(staging.get(), 0);
    // The updated square, moved to the top-right corner.
    const D3D11_BOX from{1, 1, 0, 3, 3, 1};
    // Lands on x 2 to 3 and y 0 to 1.
    m_context->CopySubresourceRegion(staging.get(), 0, 2, 0, 0, depth.get(), 0, &from);
    // And a second copy into the same subresource before any map.
    const D3D11_BOX corner{1, 1, 0, 2, 2, 1};
    // A single texel, (1, 1) of the source and so box[0], goes to (0, 3). The two copies do not
    // overlap, and the second must not discard the first.
    m_context->CopySubresourceRegion(staging.get(), 0, 0, 3, 0, depth.get(), 0, &corner);

    // Mapping for reading has to wait until both copies have finished.
    ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &map), S_OK);
    std::uint32_t texels[16];
    std::memcpy(texels, map.pData, sizeof texels);
    m_context->Unmap(staging.get(), 0);
    for (UINT y = 0; y < 4; ++y) {
        for (UINT x = 0; x < 4; ++x) {
            std::uint32_t expected = 0xABABABABu;
            if (x >= 2 && y < 2) {
                // Back from staging coordinates to the box's index: texel (3, 1) gives 1 * 2 + 1 =
                // 3, which is 0xDDEEFF00.
                expected = box[y * 2 + (x - 2)];
            } else if (x == 0 && y == 3) {
                expected = box[0];
            }
            EXPECT_EQ(texels[y * 4 + x], expected) << "texel " << x << ", " << y;
        }
    }
}

// Runs each test of the suite once for each string, which names the device.
INSTANTIATE_TEST_SUITE_P(Devices, DepthTexels, testing::Values("null", "vulkan"), D3D11Test::deviceName);

}  // namespace
