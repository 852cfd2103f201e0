// The 42 texture formats against the table they are published in, and the
// registry by code and name.
#include "engine/rendering/texture_format.h"

#include <gtest/gtest.h>

#include "platform/d3d11/dxgi_format.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// One expected format. The four DXGI columns are separate because they differ within a row:
// block-compressed formats have no target or unordered format, and depth formats pair a typeless
// resource with a depth target and a readable shader format.
struct Row {
    // Counts from 1 and can't be derived from the row's place: R32 has order 37 but code 51, after
    // the depth formats with orders 38 to 41.
    std::uint32_t order;
    const char* name;
    // Codes have holes, 8 to 10 and 29 to 36, so a code is not an index into this table.
    std::uint32_t code;
    // Bits per pixel, not per block: a 4x4 DXT1 block takes 64 bits, and 64 / 16 pixels gives 4.
    std::uint32_t bits;
    // The complete flag word. It is compared for equality, so an extra bit fails as surely as a
    // missing one.
    std::uint32_t flags;
    DXGI_FORMAT resource;
    DXGI_FORMAT target;
    DXGI_FORMAT shader;
    DXGI_FORMAT unordered;
};

// Marks a view the format does not have, as in the target and unordered columns of the
// block-compressed rows.
constexpr DXGI_FORMAT U = DXGI_FORMAT_UNKNOWN;
// By code; the order column is the registration position.
const Row kRows[] = {
    {1, "L8", 0, 8, 0xFF8, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM},
    {2, "A8", 1, 8, 0x11F8, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM},
    {3, "LA8", 2, 16, 0x1FF8, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM},
    {4, "RG8", 3, 16, 0x7F8, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM},
    {5, "L16", 4, 16, 0xFF8, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM},
    {6, "A16", 5, 16, 0x11F8, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM},
    {7, "LA16", 6, 32, 0x1FF8, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT},
    {8, "RG16", 7, 32, 0x7F8, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT, DXGI_FORMAT_R16G16_UINT},
    {9, "RGBA8", 11, 32, 0x1FF8, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM},
    {10, "RGBA8_SRGB", 12, 32, 0x1FF8, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB},
    {11, "ARGB8", 13, 32, 0x1FF8, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM},
    {12, "ARGB8_SRGB", 14, 32, 0x1FF8, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB},
    {13, "A2RGB10", 15, 32, 0x1FF8, DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R10G10B10A2_UNORM},
    {14, "RGBA16", 16, 64, 0x1FF8, DXGI_FORMAT_R16G16B16A16_UINT, DXGI_FORMAT_R16G16B16A16_UINT, DXGI_FORMAT_R16G16B16A16_UINT, DXGI_FORMAT_R16G16B16A16_UINT},
    {15, "RGBA32", 17, 128, 0x1FF8, DXGI_FORMAT_R32G32B32A32_UINT, DXGI_FORMAT_R32G32B32A32_UINT, DXGI_FORMAT_R32G32B32A32_UINT, DXGI_FORMAT_R32G32B32A32_UINT},
    {16, "DXT1", 18, 4, 0x1E39, DXGI_FORMAT_BC1_UNORM, U, DXGI_FORMAT_BC1_UNORM, U},
    {17, "DXT1_SRGB", 19, 4, 0x1E39, DXGI_FORMAT_BC1_UNORM_SRGB, U, DXGI_FORMAT_BC1_UNORM_SRGB, U},
    {18, "DXT3", 20, 8, 0x1E39, DXGI_FORMAT_BC2_UNORM, U, DXGI_FORMAT_BC2_UNORM, U},
    {19, "DXT3_SRGB", 21, 8, 0x1E39, DXGI_FORMAT_BC2_UNORM_SRGB, U, DXGI_FORMAT_BC2_UNORM_SRGB, U},
    {20, "DXT5", 22, 8, 0x1E39, DXGI_FORMAT_BC3_UNORM, U, DXGI_FORMAT_BC3_UNORM, U},
    {21, "DXT5_SRGB", 23, 8, 0x1E39, DXGI_FORMAT_BC3_UNORM_SRGB, U, DXGI_FORMAT_BC3_UNORM_SRGB, U},
    {22, "BC4", 24, 4, 0x239, DXGI_FORMAT_BC4_UNORM, U, DXGI_FORMAT_BC4_UNORM, U},
    {23, "BC5", 25, 8, 0x1E39, DXGI_FORMAT_BC5_UNORM, U, DXGI_FORMAT_BC5_UNORM, U},
    {24, "BC6", 26, 8, 0x1E39, DXGI_FORMAT_BC6H_UF16, U, DXGI_FORMAT_BC6H_UF16, U},
    {25, "BC7", 27, 8, 0x1E39, DXGI_FORMAT_BC7_UNORM, U, DXGI_FORMAT_BC7_UNORM, U},
    {26, "BC7_SRGB", 28, 8, 0x1E39, DXGI_FORMAT_BC7_UNORM_SRGB, U, DXGI_FORMAT_BC7_UNORM_SRGB, U},
    {27, "RGBA16F", 37, 64, 0x1FFC, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT},
    {28, "RGBA32F", 38, 128, 0x1FFC, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {29, "R16F", 39, 16, 0x3FC, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT},
    {30, "L16F", 40, 16, 0xFFC, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16_FLOAT},
    {31, "R32F", 41, 32, 0x3FC, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT},
    {32, "L32F", 42, 32, 0xFFC, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT},
    {33, "RG16F", 43, 32, 0x7FC, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT},
    {34, "LA16F", 44, 32, 0x1FFC, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT},
    {35, "RG32F", 45, 64, 0x7FC, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT},
    {36, "LA32F", 46, 64, 0x1FFC, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT},
    {38, "DEPTH16", 47, 16, 0x207A, DXGI_FORMAT_R16_TYPELESS, DXGI_FORMAT_D16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM},
    {39, "DEPTH24", 48, 32, 0x207A, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_R24_UNORM_X8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS},
    {40, "DEPTH24S8", 49, 32, 0x607A, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_R24_UNORM_X8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS},
    {41, "DEPTH32", 50, 32, 0x207A, DXGI_FORMAT_R32_TYPELESS, DXGI_FORMAT_D32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT},
    {37, "R32", 51, 32, 0x3F8, DXGI_FORMAT_R32_UINT, DXGI_FORMAT_R32_UINT, DXGI_FORMAT_R32_UINT, DXGI_FORMAT_R32_UINT},
    {42, "UNKNOWN", 52, 0, 0, U, U, U, U},
};

class TextureFormats : public ::testing::Test {
protected:
    // The registry is shared by the tests, so each starts from a full one. A fatal failure here
    // makes gtest skip the test body.
    void SetUp() override { ASSERT_EQ(registerTextureFormats(), ZE_RESULT_NO_ERROR); }
    // Empties the registry so that the next SetUp can register the same names again; a name still
    // present would be refused.
    void TearDown() override { unregisterTextureFormats(); }
};

// Looks each format up by name, built-in index, code and list position and expects the same object
// from the four routes, then compares its fields with the row.
TEST_F(TextureFormats, EveryFormatMatchesItsRowAndRegistersInTheOrderColumn) {
    // Stops the build when a format is added without a row; the index arithmetic below relies on
    // the two counts being equal.
    static_assert(sizeof kRows / sizeof kRows[0] == kTextureFormatCount);
    PArray<PTextureFormatBase*> listed;
    ASSERT_EQ(listTextureFormats(listed), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(listed.count(), kTextureFormatCount);
    for (const Row& row : kRows) {
        PTextureFormatBase* format = findTextureFormat(row.name);
        // Fatal, because the pointer is dereferenced further down.
        ASSERT_NE(format, nullptr) << row.name;
        // The order counts from 1 and the index from 0, so R32 with order 37 is built-in format
        // 36.
        EXPECT_EQ(getBuiltInTextureFormat(row.order - 1), format) << row.name;
        EXPECT_EQ(getTextureFormatByCode(row.code), format) << row.name;
        // Newest first: the format registered last heads the list.
        EXPECT_EQ(listed[kTextureFormatCount - row.order], format) << row.name;
        EXPECT_EQ(format->m_code, row.code) << row.name;
        EXPECT_EQ(format->m_bitsPerPixel, row.bits) << row.name;
        EXPECT_EQ(format->m_flags, row.flags) << row.name;
        // Zero for each built-in format, which is why the table has no column for it.
        EXPECT_EQ(format->m_platformWord, 0u) << row.name;
        // The cast compares the enum's numeric value with the integer kept in the format.
        EXPECT_EQ(format->m_resourceFormat, static_cast<std::uint32_t>(row.resource)) << row.name;
        EXPECT_EQ(format->m_targetViewFormat, static_cast<std::uint32_t>(row.target)) << row.name;
        EXPECT_EQ(format->m_shaderViewFormat, static_cast<std::uint32_t>(row.shader)) << row.name;
        EXPECT_EQ(format->m_unorderedViewFormat, static_cast<std::uint32_t>(row.unordered)) << row.name;
    }
    EXPECT_STREQ(listed[0]->getName(), "UNKNOWN");
    EXPECT_STREQ(listed[kTextureFormatCount - 1]->getName(), "L8");
    // Must be the registered object itself, not an equal copy, since callers can compare format
    // pointers.
    EXPECT_EQ(findTextureFormat("UNKNOWN"), getUnknownTextureFormat());
}

TEST_F(TextureFormats, NamesAreExactAndCodesWithoutAFormatStayEmpty) {
    // The holes between the table's codes, then 53, one past the last code, and 1000, far beyond
    // it.
    for (std::uint32_t code : {8u, 9u, 10u, 29u, 30u, 31u, 32u, 33u, 34u, 35u, 36u, 53u, 1000u}) {
        EXPECT_EQ(getTextureFormatByCode(code), nullptr) << code;
    }
    // The registered name is RGBA8, so the lookup is case-sensitive.
    EXPECT_EQ(findTextureFormat("rgba8"), nullptr);
    EXPECT_EQ(findTextureFormat(nullptr), nullptr);
    // A non-null dummy that is not dereferenced. Finding null in it afterwards proves that a
    // failed resolve writes its output.
    PTextureFormatBase* found = reinterpret_cast<PTextureFormatBase*>(1);
    EXPECT_EQ(resolveTextureFormat(&found, "RGBA9"), ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(resolveTextureFormat(&found, "DXT5"), ZE_RESULT_NO_ERROR);
    // While the formats are registered, the registry and the built-in table lead to the same
    // object.
    EXPECT_EQ(found, findBuiltInTextureFormat("DXT5"));
}

// These functions work from the code alone and give answers even where a lookup by code returns
// null.
TEST_F(TextureFormats, PropertiesOfCodesWithoutAFormatStillFollowTheRules) {
    // Code 9 lies in the hole from 8 to 10, yet has a pixel size.
    EXPECT_EQ(getTextureFormatBitsPerPixel(9), 16u);
    // The hole from 29 to 36 is not uniform: 36 gives 0xE00 with the compressed flag, 31 gives
    // 0x1E00 with it, and 33 gives nothing. One code's flags say nothing about its neighbour's.
    EXPECT_EQ(getTextureFormatCodeFlags(36), PTextureFormatBase::kFlagBlockCompressed | 0xE00u);
    EXPECT_EQ(getTextureFormatCodeFlags(31), PTextureFormatBase::kFlagBlockCompressed | 0x1E00u);
    EXPECT_EQ(getTextureFormatCodeFlags(33), 0u);
    EXPECT_EQ(getTextureFormatBitsPerPixel(60), 0u);
    // Capability bits outside 0xFFFF81F8 are ignored; the code decides.
    PTextureFormatBase odd("ODD", 3, 0xFFFFFFFFu, 0, 0, 0, 0);
    // The mask drops 0x7E07 from the all-ones input. Code 3 then adds 0x600, as in the RG8 row,
    // giving 0xFFFF87F8.
    EXPECT_EQ(odd.m_flags, 0xFFFF81F8u | 0x600u);
}

TEST_F(TextureFormats, ADuplicateNameIsRefusedAfterItTookTheCodeEntry) {
    PTextureFormatBase* rgba8 = findTextureFormat("RGBA8");
    // A local object whose address enters the code table, so it has to be unregistered before the
    // test returns.
    PTextureFormatBase second("RGBA8", 11, PTextureFormatBase::kCapabilitiesColour, 0, 0, 0, 0);
    // Registering the very same object again also counts as a duplicate name.
    EXPECT_EQ(registerFormat(rgba8), ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(registerFormat(&second), ZE_RESULT_NAME_EXISTS);
    // The code entry is written before the name is checked, so code 11 and the name RGBA8 now lead
    // to different objects.
    EXPECT_EQ(getTextureFormatByCode(11), &second);
    EXPECT_EQ(findTextureFormat("RGBA8"), rgba8);
    // Code 30 has no built-in format, so the null lookup below shows that no entry for this object
    // stays behind.
    PTextureFormatBase nameless(nullptr, 30, 0, 0, 0, 0, 0);
    EXPECT_EQ(registerFormat(&nameless), ZE_RESULT_INSUFFICIENT_DATA);
    // Unregistering succeeds even for an object whose registration was refused.
    EXPECT_EQ(unregisterFormat(&nameless), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getTextureFormatByCode(30), nullptr);
    EXPECT_EQ(unregisterFormat(&second), ZE_RESULT_NO_ERROR);
    // Removal goes by object and not by name, otherwise the first RGBA8 would have vanished with
    // the second.
    EXPECT_EQ(findTextureFormat("RGBA8"), rgba8) << "the registered one stays listed";
}

TEST_F(TextureFormats, AfterUnregisteringNothingIsFoundByNameOrCode) {
    unregisterTextureFormats();
    EXPECT_EQ(findTextureFormat("L8"), nullptr);
    EXPECT_EQ(getTextureFormatByCode(0), nullptr);
    // This lookup reads the built-in table and does not depend on the registry.
    EXPECT_NE(findBuiltInTextureFormat("L8"), nullptr) << "the objects themselves live on";
    PArray<PTextureFormatBase*> listed;
    // Listing an empty registry is a success with a count of zero.
    ASSERT_EQ(listTextureFormats(listed), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(listed.count(), 0u);
    // Shows that no name was left behind, as that would be refused here, and gives TearDown a full
    // registry to empty.
    ASSERT_EQ(registerTextureFormats(), ZE_RESULT_NO_ERROR);
}

}  // namespace
