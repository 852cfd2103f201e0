/*
 * Checks the format lookup and the helpers that work on its entries: support flags, view
 * compatibility, and row pitch and row count. findFormat comes first throughout, returning a
 * pointer to an entry or null for formats it does not know, and the helpers take the entry by
 * reference. A parameterized test walks a table of formats and sizes, while the plain tests pin
 * down the edge cases.
 */
#include "platform/d3d11/format_info.h"

#include <gtest/gtest.h>

namespace {

using Platform::D3D11::familySupport;
using Platform::D3D11::findFormat;

// Every format of the engine's texture-format table, with its size as the
// interface defines it (bytes per texel, or per 4 x 4 block).
struct FormatSize {
    DXGI_FORMAT format;
    unsigned bytes;
    bool blockCompressed;
};

class EngineFormats : public testing::TestWithParam<FormatSize> {};

TEST_P(EngineFormats, HaveTheirTexelOrBlockSize) {
    const FormatSize& c = GetParam();
    const Platform::D3D11::FormatInfo* info = findFormat(c.format);
    // Has to be fatal, since the lines below dereference info.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bytes, c.bytes);
    EXPECT_EQ(info->blockCompressed, c.blockCompressed);
    // Asks for the family's support rather than the entry's own, because the table also holds
    // typeless formats, whose uses come from the typed formats of their group.
    EXPECT_NE(familySupport(*info) & Platform::D3D11::kSupportTexture, 0u);
}

// The size is per block where the last field is true: BC1 and BC4 pack 4 x 4 texels into 8 bytes,
// the other block formats listed into 16. A format added here needs an entry that findFormat can
// return.
INSTANTIATE_TEST_SUITE_P(
    FormatInfo, EngineFormats,
    testing::Values(FormatSize{DXGI_FORMAT_R8_UNORM, 1, false}, FormatSize{DXGI_FORMAT_R8G8_UNORM, 2, false},
                    FormatSize{DXGI_FORMAT_R16_UNORM, 2, false}, FormatSize{DXGI_FORMAT_R16G16_UINT, 4, false},
                    FormatSize{DXGI_FORMAT_R8G8B8A8_UNORM, 4, false}, FormatSize{DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 4, false},
                    FormatSize{DXGI_FORMAT_B8G8R8A8_UNORM, 4, false}, FormatSize{DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, 4, false},
                    FormatSize{DXGI_FORMAT_R10G10B10A2_UNORM, 4, false}, FormatSize{DXGI_FORMAT_R16G16B16A16_UINT, 8, false},
                    FormatSize{DXGI_FORMAT_R32G32B32A32_UINT, 16, false}, FormatSize{DXGI_FORMAT_BC1_UNORM, 8, true},
                    FormatSize{DXGI_FORMAT_BC1_UNORM_SRGB, 8, true}, FormatSize{DXGI_FORMAT_BC2_UNORM, 16, true},
                    FormatSize{DXGI_FORMAT_BC2_UNORM_SRGB, 16, true}, FormatSize{DXGI_FORMAT_BC3_UNORM, 16, true},
                    FormatSize{DXGI_FORMAT_BC3_UNORM_SRGB, 16, true}, FormatSize{DXGI_FORMAT_BC4_UNORM, 8, true},
                    FormatSize{DXGI_FORMAT_BC5_UNORM, 16, true}, FormatSize{DXGI_FORMAT_BC6H_UF16, 16, true},
                    FormatSize{DXGI_FORMAT_BC7_UNORM, 16, true}, FormatSize{DXGI_FORMAT_BC7_UNORM_SRGB, 16, true},
                    FormatSize{DXGI_FORMAT_R16G16B16A16_FLOAT, 8, false}, FormatSize{DXGI_FORMAT_R32G32B32A32_FLOAT, 16, false},
                    FormatSize{DXGI_FORMAT_R16_FLOAT, 2, false}, FormatSize{DXGI_FORMAT_R32_FLOAT, 4, false},
                    FormatSize{DXGI_FORMAT_R16G16_FLOAT, 4, false}, FormatSize{DXGI_FORMAT_R32G32_FLOAT, 8, false},
                    FormatSize{DXGI_FORMAT_R16_TYPELESS, 2, false}, FormatSize{DXGI_FORMAT_R24G8_TYPELESS, 4, false},
                    FormatSize{DXGI_FORMAT_R32_TYPELESS, 4, false}, FormatSize{DXGI_FORMAT_R32_UINT, 4, false}));

// The last two values are casts from plain integers, one past the BC7 formats and one negative, so
// the lookup has to cope with numbers outside its entries instead of indexing with them.
TEST(FormatInfo, UnknownAndUndeclaredFormatsAreNotFound) {
    EXPECT_EQ(findFormat(DXGI_FORMAT_UNKNOWN), nullptr);
    EXPECT_EQ(findFormat(DXGI_FORMAT_R8G8_B8G8_UNORM), nullptr);
    EXPECT_EQ(findFormat(static_cast<DXGI_FORMAT>(100)), nullptr);
    EXPECT_EQ(findFormat(static_cast<DXGI_FORMAT>(-1)), nullptr);
}

// Contrasts familySupport, which answers for a whole typeless group, with the support field of a
// single entry. The group R24G8 can be sampled although its member D24_UNORM_S8_UINT cannot, so
// using one in place of the other changes the answer.
TEST(FormatInfo, TypelessDepthGroupsCanBeDepthBuffersAndBeSampledButNotDrawnInto) {
    const std::uint32_t depth24 = familySupport(*findFormat(DXGI_FORMAT_R24G8_TYPELESS));
    EXPECT_NE(depth24 & Platform::D3D11::kSupportDepthStencil, 0u);
    EXPECT_NE(depth24 & Platform::D3D11::kSupportShaderResource, 0u);
    EXPECT_EQ(depth24 & Platform::D3D11::kSupportRenderTarget, 0u);
    // The typed depth format itself cannot be read by shaders.
    EXPECT_EQ(findFormat(DXGI_FORMAT_D24_UNORM_S8_UINT)->support & Platform::D3D11::kSupportShaderResource, 0u);
    // Block-compressed formats are only sampled.
    EXPECT_EQ(familySupport(*findFormat(DXGI_FORMAT_BC1_TYPELESS)) & (Platform::D3D11::kSupportRenderTarget | Platform::D3D11::kSupportUnorderedAccess),
              0u);
}

// Sharing a texel size is not enough: R8G8B8A8 and B8G8R8A8 both take 4 bytes, as do R32 and
// R16G16, yet neither pair is compatible. A typeless format matches the typed ones of its group,
// and a linear format matches its sRGB twin.
TEST(FormatInfo, ViewsMayOnlyLookAtTheirOwnGroup) {
    using Platform::D3D11::formatsCompatible;
    EXPECT_TRUE(formatsCompatible(*findFormat(DXGI_FORMAT_R24G8_TYPELESS), *findFormat(DXGI_FORMAT_R24_UNORM_X8_TYPELESS)));
    EXPECT_TRUE(formatsCompatible(*findFormat(DXGI_FORMAT_R8G8B8A8_UNORM), *findFormat(DXGI_FORMAT_R8G8B8A8_UNORM_SRGB)));
    EXPECT_FALSE(formatsCompatible(*findFormat(DXGI_FORMAT_R8G8B8A8_UNORM), *findFormat(DXGI_FORMAT_B8G8R8A8_UNORM)));
    EXPECT_FALSE(formatsCompatible(*findFormat(DXGI_FORMAT_R32_TYPELESS), *findFormat(DXGI_FORMAT_R16G16_FLOAT)));
}

TEST(FormatInfo, RowsOfBlockCompressedLevelsCountWholeBlocks) {
    // The entries are dereferenced without a check, so both formats must stay known to findFormat.
    const Platform::D3D11::FormatInfo& bc1 = *findFormat(DXGI_FORMAT_BC1_UNORM);
    const Platform::D3D11::FormatInfo& bc3 = *findFormat(DXGI_FORMAT_BC3_UNORM);
    EXPECT_EQ(Platform::D3D11::rowPitchOf(bc1, 6), 16u);  // two blocks of 8 bytes
    // Height 6 rounds up to two rows of blocks, so the count is in block rows, not texel rows.
    EXPECT_EQ(Platform::D3D11::rowCountOf(bc1, 6), 2u);
    // A single texel still takes a whole 16-byte block, as happens in the smallest mip levels.
    EXPECT_EQ(Platform::D3D11::rowPitchOf(bc3, 1), 16u);
    EXPECT_EQ(Platform::D3D11::rowCountOf(bc3, 1), 1u);
    // Without blocks the pitch is width times texel size, 5 * 8 = 40, with no alignment added.
    EXPECT_EQ(Platform::D3D11::rowPitchOf(*findFormat(DXGI_FORMAT_R16G16B16A16_FLOAT), 5), 40u);
}

}  // namespace
